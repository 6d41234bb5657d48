// The file dialog of import (open) and export (save): the platform's explorer-style dialog whose types are the
// converters of the flow (the program's XML, then one per script). Changing the type remembers it at once, so it
// is preselected next time even when the dialog is cancelled. The import dialog adds a strip (dialog template
// 226) with the check box "IncludeActivitiesHistory": take over the plan entries of the imported tasks.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include <memory>
#include <vector>
#include "features/Flow.h"

class CExportDialog {
public:
    // isImport 1: the open dialog of import, else the save dialog of export. The default extension is the one
    // the flow gives for the preselected type (the one chosen last); fileName may be null.
    CExportDialog(int isImport, const wchar_t* defaultExtension, const wchar_t* fileName, DWORD flags, HWND owner);
    CExportDialog(const CExportDialog&) = delete;
    CExportDialog& operator=(const CExportDialog&) = delete;
    virtual ~CExportDialog() = default;

    // IDOK when the user chose a file, else IDCANCEL.
    INT_PTR DoModal();

    // The import check box: set before DoModal (0 or 1), read after.
    void SetImportSchedules(int value) { m_importSchedules = value ? 1 : 0; }
    int GetImportSchedules() const { return m_importSchedules; }
    // The script of the chosen type; "" for the program's XML.
    EString GetScriptPath();
    EString GetPathName() const { return EString(m_file.data()); }
    int GetFilterIndex() const { return static_cast<int>(m_ofn.nFilterIndex); }
    EString GetDefaultExtension() const { return m_defaultExtension; }
    Flow& GetFlow() { return *m_flow; }
    // While the dialog runs: its window (for tests that drive it); null otherwise.
    HWND GetDialogWindow() const { return m_dialog; }

private:
    static UINT_PTR CALLBACK HookProc(HWND hook, UINT message, WPARAM wParam, LPARAM lParam);
    void OnNotify(HWND hook, const OFNOTIFYW& notify);

    std::unique_ptr<Flow> m_flow;
    int m_isImport;
    EString m_filter;
    EString m_title;
    EString m_defaultExtension;
    int m_importSchedules = 0;
    std::vector<wchar_t> m_file;
    OPENFILENAMEW m_ofn = {};
    HWND m_dialog = nullptr;
};
