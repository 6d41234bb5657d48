/*
 * Wraps the platform's open or save dialog for import and export. The constructor takes the
 * filter, title, last-used type and its extension from the flow and fills an OPENFILENAMEW that
 * points into members, with lCustData set to this. HookProc recovers the object on WM_INITDIALOG
 * and forwards notifications to OnNotify. OnNotify translates the window, updates the default
 * extension when the type changes and reads the import check box when the user confirms.
 */
#include "features/ExportDialog.h"

#include <algorithm>
#include "core/ResourceModule.h"
#include "core/Translator.h"
#include "resources/resource.h"

CExportDialog::CExportDialog(int isImport, const wchar_t* defaultExtension, const wchar_t* fileName, DWORD flags,
                             HWND owner)
    : m_flow(CreateFlow(isImport == 1 ? 1 : 0)), m_isImport(isImport == 1 ? 1 : 0),
      m_defaultExtension(defaultExtension), m_file(4096, L'\0')
{
    m_filter = m_flow->GetFilter();
    // The flow separates its filter pairs with '|', but the dialog wants NUL-separated strings.
    std::replace(m_filter.begin(), m_filter.end(), L'|', L'\0');
    m_title = m_flow->GetDialogTitle();
    int type = m_flow->GetRecentType();
    m_defaultExtension = m_flow->OnTypeChanged(type);
    if (fileName)
        wcsncpy(m_file.data(), fileName, m_file.size() - 1);

    HMODULE module = GetResourceModule();
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.hwndOwner = owner;
    m_ofn.hInstance = module ? module : GetModuleHandleW(nullptr);
    m_ofn.lpstrFilter = m_filter.c_str();
    // Filter indices start at 1, so a recent type of 0 or less selects the first type.
    m_ofn.nFilterIndex = static_cast<DWORD>(type > 0 ? type : 1);
    m_ofn.lpstrFile = m_file.data();
    m_ofn.nMaxFile = static_cast<DWORD>(m_file.size());
    m_ofn.lpstrTitle = m_title.empty() ? nullptr : m_title.c_str();
    m_ofn.lpstrDefExt = m_defaultExtension.empty() ? nullptr : m_defaultExtension.c_str();
    m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    if (m_isImport) {
        m_ofn.Flags |= OFN_ENABLETEMPLATE | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
        m_ofn.lpTemplateName = MAKEINTRESOURCEW(IDD_IMPORT_OPTIONS);
    }
    m_ofn.lpfnHook = HookProc;
    m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
}

INT_PTR CExportDialog::DoModal()
{
    // The strings the structure points to may have moved since it was set up.
    m_ofn.lpstrFilter = m_filter.c_str();
    m_ofn.lpstrTitle = m_title.empty() ? nullptr : m_title.c_str();
    m_ofn.lpstrDefExt = m_defaultExtension.empty() ? nullptr : m_defaultExtension.c_str();
    BOOL chosen = m_isImport ? GetOpenFileNameW(&m_ofn) : GetSaveFileNameW(&m_ofn);
    // The dialog window no longer exists once the call returns.
    m_dialog = nullptr;
    return chosen ? IDOK : IDCANCEL;
}

EString CExportDialog::GetScriptPath()
{
    return m_flow->GetScriptPath(GetFilterIndex());
}

UINT_PTR CALLBACK CExportDialog::HookProc(HWND hook, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* ofn = reinterpret_cast<OPENFILENAMEW*>(lParam);
        // Messages arriving before WM_INITDIALOG find no stored pointer and are ignored below.
        auto* self = reinterpret_cast<CExportDialog*>(ofn->lCustData);
        SetWindowLongPtrW(hook, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
        // The hook is a child of the real dialog window, and the CDM_ messages go to that parent.
        self->m_dialog = GetParent(hook);
        if (self->m_isImport)
            CheckDlgButton(hook, IDC_INCLUDE_ACTIVITIES_HISTORY, self->m_importSchedules ? BST_CHECKED : BST_UNCHECKED);
        return 0;
    }
    auto* self = reinterpret_cast<CExportDialog*>(GetWindowLongPtrW(hook, DWLP_USER));
    if (self && message == WM_NOTIFY)
        self->OnNotify(hook, *reinterpret_cast<const OFNOTIFYW*>(lParam));
    return 0;
}

void CExportDialog::OnNotify(HWND hook, const OFNOTIFYW& notify)
{
    switch (notify.hdr.code) {
    case CDN_INITDONE:
        Translator::TranslateWindow(hook);
        break;
    case CDN_TYPECHANGE: {
        int index = notify.lpOFN ? static_cast<int>(notify.lpOFN->nFilterIndex) : 1;
        // The pointer sent with CDM_SETDEFEXT refers to the member string, which outlives the
        // dialog.
        m_defaultExtension = m_flow->OnTypeChanged(index);
        SendMessageW(GetParent(hook), CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(m_defaultExtension.c_str()));
        break;
    }
    case CDN_FILEOK:
        if (m_isImport)
            m_importSchedules = IsDlgButtonChecked(hook, IDC_INCLUDE_ACTIVITIES_HISTORY) == BST_CHECKED ? 1 : 0;
        break;
    default:
        break;
    }
}
