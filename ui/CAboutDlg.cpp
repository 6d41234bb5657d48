/*
 * Builds the About box's product line by reading the running module's fixed version resource and
 * appending the product version to the text the dialog resource gives the version control. OK and
 * Cancel both end the dialog.
 */
#include "ui/CAboutDlg.h"
#include <vector>
#include "core/FileSystem.h"

EString CAboutDlg::GetVersion()
{
    EString module = FileSystem::GetModulePath();
    DWORD ignored = 0;
    DWORD size = ::GetFileVersionInfoSizeW(module.c_str(), &ignored);
    // A size of 0 means the module has no version resource. Every failure answers an empty string,
    // so the line keeps its resource text as it is.
    if (size == 0)
        return EString();
    std::vector<BYTE> block(size);
    if (!::GetFileVersionInfoW(module.c_str(), 0, size, block.data()))
        return EString();
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root query "\\" yields the VS_FIXEDFILEINFO block. The length check rejects a block too
    // short to read.
    if (!::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || !fixed ||
        length < sizeof(VS_FIXEDFILEINFO))
        return EString();
    EString version;
    version.Format(L"%u.%u.%u.%u", HIWORD(fixed->dwProductVersionMS), LOWORD(fixed->dwProductVersionMS),
                   HIWORD(fixed->dwProductVersionLS), LOWORD(fixed->dwProductVersionLS));
    return version;
}

LRESULT CAboutDlg::OnInitDialog(kit::Msg&)
{
    HWND line = ::GetDlgItem(m_hWnd, IDC_ABOUT_VERSION);
    if (line) {
        // The existing text is read into 128 characters, so any longer resource text is cut before
        // the version is appended.
        wchar_t text[128] = {};
        ::GetWindowTextW(line, text, 128);
        EString product = text;
        product += GetVersion();
        ::SetWindowTextW(line, product.c_str());
    }
    return TRUE;
}

LRESULT CAboutDlg::OnCloseCommand(kit::Msg& m)
{
    // The clicked id (IDOK or IDCANCEL) becomes the value DoModal returns.
    EndDialog(static_cast<INT_PTR>(m.Id()));
    return 0;
}
