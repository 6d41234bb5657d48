#include "ui/ChooseFile.h"

#include <commdlg.h>
#include <vector>

EString ChooseFile(const EString& filter, HWND parent)
{
    std::vector<wchar_t> buffer(kFileDialogPathLength, L'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    HWND active = ::GetActiveWindow();
    ofn.hwndOwner = active ? active : parent;
    // A filter must end in two zeros; the text's own terminator gives the second.
    ofn.lpstrFilter = filter.IsEmpty() ? nullptr : filter.c_str();
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.Flags = OFN_ENABLESIZING | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    if (!::GetOpenFileNameW(&ofn))
        return EString();
    return EString(buffer.data());
}
