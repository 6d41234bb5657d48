/*
 * Lets the user manage one kind of customisable file: its files fill a list view, and the buttons,
 * double-click and in-place label editing act on the selected row. Two parallel vectors, m_paths
 * and m_features, hold each listed file's path and feature, and a row's item data is its index in
 * both. FillList rebuilds the vectors and the rows together, while AddFile appends one entry to
 * each vector and inserts a row carrying the new index. The CustomFiles object comes from
 * CreateFileKind on first use; it lists, names, renames and copies the files. Each of the four
 * subclasses here supplies its editor, its open-file filter and its kind.
 */
#include "features/CCustomizeDialog.h"

#include <commctrl.h>
#include "kit/ComError.h"
#include "core/FileSystem.h"
#include "core/Locale.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "features/FileListView.h"
#include "features/Flow.h"
#include "features/Report.h"
#include "features/Template.h"
#include "kit/ImageList.h"
#include "kit/ListView.h"
#include "kit/Resources.h"
#include "ui/ChooseFile.h"

namespace {

kit::ListView FileList(HWND dialog)
{
    return kit::ListView(::GetDlgItem(dialog, IDC_FILE_LIST));
}

// The filter of the open-file dialog: the kind's own entry, then all files.
EString MakeFilter(const wchar_t* description, const wchar_t* pattern)
{
    // Each part is followed by its own zero character; the string's terminator after the last one
    // makes the double zero that ends an open-file filter list.
    EString filter = description;
    filter += L'\0';
    filter += pattern;
    filter += L'\0';
    filter += L"All Files (*.*)";
    filter += L'\0';
    filter += L"*.*";
    filter += L'\0';
    return filter;
}

const wchar_t kScriptFilter[] = L"Script Files (*.vbs; *.js; *.wsf)";
const wchar_t kScriptPatterns[] = L"*.vbs; *.js; *.wsf";
// AddFile tries the numbers 0 through 49, so at most 50 copies of one source's title can exist.
const int kNumberedNames = 50;

} // namespace

CCustomizeDialog::~CCustomizeDialog() = default;

// ---- Opening and filling -------------------------------------------------------------------------------------------

LRESULT CCustomizeDialog::OnInitDialog(kit::Msg& m)
{
    ::SetWindowTextW(m_hWnd, GetTitle().c_str());
    kit::ListView list = FileList(m_hWnd);
    // The list owns its image list (it is not shared), so it goes with the control.
    m_images = ImageList_Create(16, 16, ILC_COLOR8 | ILC_MASK, 1, 4);
    if (m_images) {
        ImageList_SetBkColor(m_images, CLR_NONE);
        // The list keeps a copy of the icon.
        if (HICON icon = kit::LoadIconResource(GetIconId())) {
            // Index -1 appends the icon, so it becomes image 0.
            ImageList_ReplaceIcon(m_images, -1, icon);
            ::DestroyIcon(icon);
        }
        list.SetImageList(m_images, LVSIL_SMALL);
    }
    list.SetColumnWidth(0, 1000);
    FillList();
    // Unhandled so the chained base dialog also sees WM_INITDIALOG; TRUE lets the system set the
    // default focus.
    m.handled = false;
    return TRUE;
}

EString CCustomizeDialog::GetTitle()
{
    return Resource::Translate(GetTitleKey());
}

CustomFiles& CCustomizeDialog::GetFileKind()
{
    if (!m_kind)
        m_kind.reset(CreateFileKind());
    return *m_kind;
}

EString CCustomizeDialog::GetUserFolder()
{
    return GetFileKind().GetUserFolder();
}

void CCustomizeDialog::FillList()
{
    kit::ListView list = FileList(m_hWnd);
    list.DeleteAllItems();
    // The vectors are emptied before the listing so the positions found from the paths start again
    // at 0.
    m_paths.clear();
    m_features.clear();
    CustomFiles& kind = GetFileKind();
    kind.ListFiles(m_paths);
    std::vector<EString> names;
    // Names and features are derived from the same m_paths, so they share its order and indexes.
    kind.GetDisplayNames(m_paths, names);
    kind.GetFeatures(m_paths, m_features);
    FillFileListView(list, names);
    // An empty list selects nothing, so no change says the buttons must go off.
    UpdateButtons(SelectedPosition());
}

int CCustomizeDialog::PositionOfRow(int row) const
{
    if (row < 0)
        return -1;
    LPARAM data = FileList(m_hWnd).ItemData(row);
    // Item data outside the paths vector, such as data on a row the vector does not know, counts
    // as no file.
    if (data < 0 || data >= static_cast<LPARAM>(m_paths.size()))
        return -1;
    return static_cast<int>(data);
}

int CCustomizeDialog::SelectedPosition() const
{
    std::optional<int> row = FileList(m_hWnd).FirstSelected();
    return row ? PositionOfRow(*row) : -1;
}

void CCustomizeDialog::SelectRow(int row)
{
    kit::ListView list = FileList(m_hWnd);
    list.SelectOnly(row);
    list.EnsureVisible(row);
}

// ---- Buttons -------------------------------------------------------------------------------------------------------

void CCustomizeDialog::UpdateButtons(int position)
{
    // Copy works for any listed file; Remove and Edit only for the user's own file, checked
    // through its feature.
    bool selected = position >= 0 && position < static_cast<int>(m_features.size());
    bool user = selected && m_features[static_cast<size_t>(position)].IsUserFile();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CUSTOMIZE_REMOVE), user);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CUSTOMIZE_EDIT), user);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CUSTOMIZE_COPY), selected);
}

LRESULT CCustomizeDialog::OnItemChanged(kit::Msg& m)
{
    const auto* change = m.Notify<NMLISTVIEW>();
    // Only a change that flips the selected bit matters; focus and other state changes leave the
    // buttons alone.
    if (!(change->uChanged & LVIF_STATE) || !((change->uOldState ^ change->uNewState) & LVIS_SELECTED))
        return 0;
    // A row losing its selection passes -1, which turns all three buttons off.
    UpdateButtons((change->uNewState & LVIS_SELECTED) ? PositionOfRow(change->iItem) : -1);
    return 0;
}

void CCustomizeDialog::OnAdd()
{
    EString chosen = ChooseFile(GetFilterText(), m_hWnd);
    if (!chosen.empty())
        AddAndSelect(chosen);
}

void CCustomizeDialog::OnCopy()
{
    int position = SelectedPosition();
    if (position >= 0)
        AddAndSelect(m_paths[static_cast<size_t>(position)]);
}

void CCustomizeDialog::AddAndSelect(const EString& sourcePath)
{
    int row = AddFile(sourcePath);
    if (row < 0)
        return;
    // Naming may move the row in the sorted list; its item data still finds it.
    LPARAM position = FileList(m_hWnd).ItemData(row);
    MakeUniqueName(row);
    std::optional<int> now = FileList(m_hWnd).FindItemByData(position);
    if (now)
        SelectRow(*now);
}

void CCustomizeDialog::OnEdit()
{
    int position = SelectedPosition();
    if (position < 0 || !m_features[static_cast<size_t>(position)].IsUserFile())
        return;
    EString command = MakeEditCommand(GetEditorPath(), m_paths[static_cast<size_t>(position)]);
    // The command is built first; with CloseAfterEdit the dialog is closed through a simulated OK
    // click before the editor starts.
    if (CloseAfterEdit())
        ::SendMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDOK)));
    try {
        FileSystem::RunCommand(command, false);
    } catch (const ComError&) {
        // An editor that cannot be started leaves everything as it was.
    }
}

EString CCustomizeDialog::MakeEditCommand(const EString& editor, const EString& file)
{
    // A setting written in quotation marks loses them: each part is quoted once, by the platform's rules.
    EString program = editor;
    // A setting of "C:\Tools\ed.exe" with its quotes becomes C:\Tools\ed.exe before quoting; a
    // lone quote character (size 1) is kept as it is.
    if (program.size() >= 2 && program.front() == L'"' && program.back() == L'"')
        program = EString(program.substr(1, program.size() - 2));
    return FileSystem::QuoteArgument(program) + L" " + FileSystem::QuoteArgument(file);
}

LRESULT CCustomizeDialog::OnDoubleClick(kit::Msg& m)
{
    int row = m.Notify<NMITEMACTIVATE>()->iItem;
    int position = PositionOfRow(row);
    // Clicking empty space gives row -1 and position -1, so only a double-click on the user's own
    // file opens the editor.
    if (position >= 0 && m_features[static_cast<size_t>(position)].IsUserFile())
        OnEdit();
    return 0;
}

void CCustomizeDialog::OnRemove()
{
    int position = SelectedPosition();
    if (position < 0 || !m_features[static_cast<size_t>(position)].IsUserFile())
        return;
    const EString& path = m_paths[static_cast<size_t>(position)];
    // A file that is already gone leaves the list as it is; otherwise the list is refilled from
    // the folder.
    if (!FileSystem::Exists(path))
        return;
    ::DeleteFileW(path.c_str());
    FillList();
}

// ---- Copies and names ----------------------------------------------------------------------------------------------

int CCustomizeDialog::AddFile(const EString& sourcePath)
{
    EString userFolder = GetUserFolder();
    // A kind without a user folder gets no copy, and the caller sees -1.
    if (userFolder.empty())
        return -1;
    EString folder = Locale::GetLocalizedFolder(userFolder, true);
    EString target;
    bool copied = false;
    // The loop stops at the first name the copy succeeds under; after 50 failures nothing was
    // copied.
    for (int n = 0; n < kNumberedNames && !copied; ++n) {
        target = FileSystem::JoinPath(folder, FileSystem::MakeNumberedName(sourcePath, n));
        copied = FileSystem::CopyFileUnlessSame(target, sourcePath, false);
    }
    if (!copied)
        return -1;
    // Dependent files go to the localized folder, next to the copy.
    CopyDependentFiles(folder, sourcePath);
    CustomFiles& kind = GetFileKind();
    // The new file's index is the old vector size, and it becomes the row's item data; the
    // returned row may differ because the list is sorted.
    int position = static_cast<int>(m_paths.size());
    m_paths.push_back(target);
    m_features.push_back(kind.GetFeature(target));
    return InsertFileListItem(FileList(m_hWnd), kind.GetDisplayName(target), position);
}

void CCustomizeDialog::CopyDependentFiles(const EString& targetFolder, const EString& sourcePath)
{
    GetFileKind().CopyDependentFiles(sourcePath, targetFolder);
}

void CCustomizeDialog::MakeUniqueName(int row)
{
    kit::ListView list = FileList(m_hWnd);
    EString text = list.ItemText(row);
    EString name = text;
    EString prefix = Resource::Translate(L"COPY_OF");
    // Each clash adds the translated prefix again and rechecks every row: "Weekly" becomes "Copy
    // of Weekly", and becomes "Copy of Copy of Weekly" if that is taken too.
    for (bool taken = true; taken;) {
        taken = false;
        for (int other = 0, count = list.ItemCount(); other < count && !taken; ++other)
            taken = other != row && list.ItemText(other) == name;
        if (taken)
            name = prefix + L" " + name;
    }
    // A name that was already unique renames no file.
    if (name != text)
        RenameRow(row, name);
}

bool CCustomizeDialog::RenameRow(int row, const EString& newName)
{
    int position = PositionOfRow(row);
    if (position < 0)
        return false;
    EString renamed;
    try {
        renamed = GetFileKind().Rename(m_paths[static_cast<size_t>(position)], newName);
    } catch (const ComError&) {
        // A rename that throws is treated like a refused name, as an empty answer.
        renamed.clear();
    }
    if (renamed.empty())
        return false;
    // The path is replaced in place, so the row's item data still points at the same position.
    m_paths[static_cast<size_t>(position)] = renamed;
    FileList(m_hWnd).SetItemText(row, 0, newName);
    return true;
}

LRESULT CCustomizeDialog::OnBeginLabelEdit(kit::Msg& m)
{
    // Only the user's own files can be renamed; TRUE stops the edit.
    int position = PositionOfRow(m.Notify<NMLVDISPINFOW>()->item.iItem);
    // Nonzero cancels the edit: for shared files and for rows without a known position.
    return position < 0 || !m_features[static_cast<size_t>(position)].IsUserFile();
}

LRESULT CCustomizeDialog::OnEndLabelEdit(kit::Msg& m)
{
    const auto* info = m.Notify<NMLVDISPINFOW>();
    // A null text means the user cancelled the edit, so nothing is renamed.
    if (!info->item.pszText)
        return FALSE;
    // FALSE gives the row its old label back.
    return RenameRow(info->item.iItem, EString(info->item.pszText)) ? TRUE : FALSE;
}

// ---- The four kinds ------------------------------------------------------------------------------------------------

EString CCustomizeReportsDialog::GetEditorPath()
{
    return Options::GetReportEditor();
}

EString CCustomizeReportsDialog::GetFilterText()
{
    return MakeFilter(L"Report Template Files (*.xsl)", L"*.xsl");
}

CustomFiles* CCustomizeReportsDialog::CreateFileKind()
{
    return new Report;
}

EString CCustomizeTemplatesDialog::GetEditorPath()
{
    // Templates are edited by running this program's own module with the file as its argument.
    return FileSystem::GetModulePath();
}

EString CCustomizeTemplatesDialog::GetFilterText()
{
    return MakeFilter(L"New Document Template Files (*.qrv)", L"*.qrv");
}

CustomFiles* CCustomizeTemplatesDialog::CreateFileKind()
{
    return new Template;
}

EString CCustomizeExportDialog::GetEditorPath()
{
    return Options::GetScriptEditor();
}

EString CCustomizeExportDialog::GetFilterText()
{
    return MakeFilter(kScriptFilter, kScriptPatterns);
}

CustomFiles* CCustomizeExportDialog::CreateFileKind()
{
    return new Export;
}

EString CCustomizeImportDialog::GetEditorPath()
{
    return Options::GetScriptEditor();
}

EString CCustomizeImportDialog::GetFilterText()
{
    return MakeFilter(kScriptFilter, kScriptPatterns);
}

CustomFiles* CCustomizeImportDialog::CreateFileKind()
{
    return new Import;
}
