// Customising one kind of file (report stylesheets, new-document templates, export or import scripts): the
// shared files and the user's own in one list, sorted by name. The user adds a copy of any file, copies a listed
// one, and edits, renames in place or removes his own; shared files can only be copied. Failures say nothing: the
// list simply stays as it was.
//
//     CCustomizeReportsDialog dialog;
//     dialog.DoModal(frame);
//
// Rows are sorted by their text, so a row is known by its item data, the file's position in the list of paths.
#pragma once
#include <windows.h>
#include <memory>
#include <vector>
#include "core/EString.h"
#include "features/CustomFiles.h"
#include "features/Feature.h"
#include "resources/resource.h"
#include "ui/CQuorDialogImpl.h"

class CCustomizeDialog : public CQuorDialogImpl<CCustomizeDialog> {
public:
    enum { IDD = IDD_CUSTOMIZE };
    // Posted after a rename in place, with the row's item data: the row takes its place once the edit ended.
    static constexpr UINT kPlaceRow = WM_APP + 31;

    CCustomizeDialog() = default;
    CCustomizeDialog(const CCustomizeDialog&) = delete;
    CCustomizeDialog& operator=(const CCustomizeDialog&) = delete;
    virtual ~CCustomizeDialog();

    BEGIN_MSG_MAP(CCustomizeDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_ID_HANDLER(IDC_CUSTOMIZE_ADD, OnAdd)
        COMMAND_ID_HANDLER(IDC_CUSTOMIZE_COPY, OnCopy)
        COMMAND_ID_HANDLER(IDC_CUSTOMIZE_EDIT, OnEdit)
        COMMAND_ID_HANDLER(IDC_CUSTOMIZE_REMOVE, OnRemove)
        NOTIFY_HANDLER(IDC_FILE_LIST, LVN_ITEMCHANGED, OnItemChanged)
        NOTIFY_HANDLER(IDC_FILE_LIST, LVN_BEGINLABELEDITW, OnBeginLabelEdit)
        NOTIFY_HANDLER(IDC_FILE_LIST, LVN_ENDLABELEDITW, OnEndLabelEdit)
        NOTIFY_HANDLER(IDC_FILE_LIST, NM_DBLCLK, OnDoubleClick)
        MESSAGE_HANDLER(kPlaceRow, OnPlaceRow)
        CHAIN_MSG_MAP(CQuorDialogImpl<CCustomizeDialog>)
    END_MSG_MAP()

    const wchar_t* GetDialogName() const override { return L"CustomizeDialog"; }
    // The program that edits a file of the kind: a path or a bare name found on the search path.
    virtual EString GetEditorPath() = 0;
    // The open-file dialog's filter: description and pattern pairs, each ending in a zero.
    virtual EString GetFilterText() = 0;
    // Copies what the source needs into the target folder, at the same relative places.
    virtual void CopyDependentFiles(const EString& targetFolder, const EString& sourcePath);
    virtual EString GetUserFolder();
    virtual int GetIconId() = 0;
    virtual CustomFiles* CreateFileKind() = 0;
    // The kind, made on first use.
    virtual CustomFiles& GetFileKind();
    // Enables the buttons for the file at position (-1: no row selected).
    virtual void UpdateButtons(int position);
    virtual EString GetTitle();
    virtual const wchar_t* GetTitleKey() = 0;
    // Whether Edit closes the dialog first (a template opens in the running program).
    virtual bool CloseAfterEdit() { return false; }

    // The list's files and their features, by position (a row's item data).
    const std::vector<EString>& GetPaths() const { return m_paths; }
    const std::vector<Feature>& GetFeatures() const { return m_features; }

    // Copies the source into the user's folder of the kind under the first free name of the source's title
    // followed by nothing, 1, ..., 49, with what it needs, and lists it; answers its row, -1 when nothing was
    // copied.
    int AddFile(const EString& sourcePath);
    // Gives the row the "Copy of" prefix while another row shows the same text.
    void MakeUniqueName(int row);
    // Renames the row's file; false (the row unchanged) when the kind refuses the name. The row keeps its
    // place; PlaceRow moves it to where its new name belongs.
    bool RenameRow(int row, const EString& newName);
    // Puts the row where its text belongs in the sorted list, keeping its data and selection; answers its row.
    int PlaceRow(int row);
    // The command line of Edit: the editor and the file, each a quoted argument.
    static EString MakeEditCommand(const EString& editor, const EString& file);

private:
    LRESULT OnInitDialog(kit::Msg& m);
    void OnAdd();
    void OnCopy();
    void OnEdit();
    void OnRemove();
    LRESULT OnItemChanged(kit::Msg& m);
    LRESULT OnBeginLabelEdit(kit::Msg& m);
    LRESULT OnEndLabelEdit(kit::Msg& m);
    LRESULT OnDoubleClick(kit::Msg& m);
    LRESULT OnPlaceRow(kit::Msg& m);

    void FillList();
    // The selected row's position in the paths, -1 when none is selected.
    int SelectedPosition() const;
    int PositionOfRow(int row) const;
    void SelectRow(int row);
    void AddAndSelect(const EString& sourcePath);

    std::unique_ptr<CustomFiles> m_kind;
    HIMAGELIST m_images = nullptr;
    std::vector<EString> m_paths;
    std::vector<Feature> m_features;
};

class CCustomizeReportsDialog : public CCustomizeDialog {
public:
    EString GetEditorPath() override;
    EString GetFilterText() override;
    int GetIconId() override { return IDI_REPORT_FILE; }
    CustomFiles* CreateFileKind() override;
    const wchar_t* GetTitleKey() override { return L"CUSTOMIZE_REPORTS"; }
};

class CCustomizeTemplatesDialog : public CCustomizeDialog {
public:
    // The program itself: a template opens in the running program through the single-instance hand-over.
    EString GetEditorPath() override;
    EString GetFilterText() override;
    int GetIconId() override { return IDI_TEMPLATE_FILE; }
    CustomFiles* CreateFileKind() override;
    const wchar_t* GetTitleKey() override { return L"CUSTOMIZE_TEMPLATES"; }
    bool CloseAfterEdit() override { return true; }
};

class CCustomizeExportDialog : public CCustomizeDialog {
public:
    EString GetEditorPath() override;
    EString GetFilterText() override;
    int GetIconId() override { return IDI_EXPORT; }
    CustomFiles* CreateFileKind() override;
    const wchar_t* GetTitleKey() override { return L"CUSTOMIZE_EXPORTS"; }
};

class CCustomizeImportDialog : public CCustomizeDialog {
public:
    EString GetEditorPath() override;
    EString GetFilterText() override;
    int GetIconId() override { return IDI_IMPORT; }
    CustomFiles* CreateFileKind() override;
    const wchar_t* GetTitleKey() override { return L"CUSTOMIZE_IMPORTS"; }
};
