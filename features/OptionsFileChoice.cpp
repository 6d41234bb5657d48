/*
 * Shows the system open-file dialog for one existing file. It answers the chosen path, or "" when
 * the dialog is cancelled or fails.
 */
#include "features/OptionsFileChoice.h"
#include <commdlg.h>
#include <vector>

EString ChooseOptionsFile(const wchar_t* filter, HWND owner)
{
    // The buffer is zero-filled, so the dialog opens with no preset name.
    std::vector<wchar_t> file(MAX_PATH * 4, L'\0');
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.Flags = OFN_ENABLESIZING | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
    if (!::GetOpenFileNameW(&ofn))
        return EString();
    return EString(file.data());
}
