// The customise dialogs on the display, each on a file set of its own (a folder beside the test program and the
// same folder in the sandboxed user folder): adding and copying files under free names with their includes,
// buttons and in-place renaming by the row's owner, removing, and starting the editor with the selected file.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <dlgs.h>
#include <functional>
#include <string>
#include <vector>
#include "core/FileSystem.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "features/CCustomizeDialog.h"
#include "features/Flow.h"
#include "features/Report.h"
#include "features/Template.h"
#include "kit/ListView.h"
#include "resources/resource.h"
#include "support/GuiObjects.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"

using testing_support::FileExists;
using testing_support::ModalDriver;
using testing_support::WriteFileBytes;

namespace {

// The opening tag with the XSLT namespace, which every test stylesheet shares.
const char kStylesheetOpen[] =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">";

// A report stylesheet shown as name; includes are hrefs of xsl:include elements.
std::string Stylesheet(const std::string& name, const std::vector<std::string>& includes = {})
{
    std::string text = kStylesheetOpen;
    for (const std::string& href : includes)
        text += "<xsl:include href=\"" + href + "\"/>";
    // The dialog shows this Report meta content as the row's text, so name is what the tests look
    // for in the list.
    text += "<xsl:template match=\"/\"><html><head><meta name=\"Report\" content=\"" + name +
            "\"/></head><body/></html></xsl:template></xsl:stylesheet>";
    return text;
}

// The kinds on folders of this test process's own, so the program's shipped files are never touched.
template <class Kind>
class SandboxKind : public Kind {
public:
    // Only the folder name is overridden, so the listing, copying and renaming of the real kind
    // all happen in this test's own folders.
    explicit SandboxKind(EString folder) : m_folder(std::move(folder)) {}
    EString GetFolderName() override { return m_folder; }

private:
    EString m_folder;
};

template <class Dialog, class Kind>
class SandboxDialog : public Dialog {
public:
    explicit SandboxDialog(EString folder) : m_folder(std::move(folder)) {}
    // Each dialog builds its kind through this override, so its files come from the sandbox
    // folders.
    CustomFiles* CreateFileKind() override { return new SandboxKind<Kind>(m_folder); }
    // Where a test points it, the program the dialog edits with.
    EString GetEditorPath() override { return editor.empty() ? Dialog::GetEditorPath() : editor; }
    // Left empty, it keeps the dialog's own editor lookup.
    EString editor;

private:
    EString m_folder;
};

using ReportsDialog = SandboxDialog<CCustomizeReportsDialog, Report>;
using ExportDialog = SandboxDialog<CCustomizeExportDialog, Export>;
using TemplatesDialog = SandboxDialog<CCustomizeTemplatesDialog, Template>;

class CustomizeDialog : public testing::Test {
protected:
    void SetUp() override
    {
        // The English texts must load (1 is success), since the tests compare window titles and
        // "Copy of" names.
        ASSERT_EQ(1, Resource::Load(EString(testing_support::ExecutableFolder().c_str()) + L"\\Language\\English.txt"));
        Options::SetUiLanguage(LANG_ENGLISH);
        folderName = L"Customize" + std::to_wstring(GetCurrentProcessId());
        shared = FileSystem::GetProgramPath(folderName);
        user = FileSystem::JoinPath(FileSystem::GetAppDataFolder(), folderName);
        // Both folders are created up front, so every dialog opens on two existing, empty folders.
        FileSystem::CreateFolder(shared);
        FileSystem::CreateFolder(user);
        // Source files for Add and the editor recorder live here, outside either file set.
        sources = testing_support::MakeTempFolder(L"customize");
    }
    void TearDown() override
    {
        // Open keeps the modeless window here, so whatever a test leaves open is destroyed.
        if (window)
            DestroyWindow(window);
        Options::SetUiLanguage(0);
        testing_support::RemoveFolderTree(shared);
        testing_support::RemoveFolderTree(user);
    }

    // Opens the dialog without a loop of its own, so a test drives it step by step.
    template <class Dialog>
    HWND Open(Dialog& dialog)
    {
        // Create with no owner gives a modeless dialog, and pumping the pending messages lets it
        // fill its list before a test reads it.
        window = dialog.Create(nullptr);
        EXPECT_NE(nullptr, window);
        ShowWindow(window, SW_SHOW);
        testing_support::PumpPending();
        return window;
    }

    kit::ListView List() const { return kit::ListView(GetDlgItem(window, IDC_FILE_LIST)); }
    // Returns -1 when no row has the text, which is why callers assert that the result is not
    // negative.
    int RowOf(const std::wstring& text) const
    {
        kit::ListView list = List();
        for (int row = 0; row < list.ItemCount(); ++row)
            if (list.ItemText(row) == text)
                return row;
        return -1;
    }
    std::vector<std::wstring> Rows() const
    {
        std::vector<std::wstring> rows;
        kit::ListView list = List();
        for (int row = 0; row < list.ItemCount(); ++row)
            rows.push_back(list.ItemText(row));
        return rows;
    }
    bool Enabled(int id) const { return IsWindowEnabled(GetDlgItem(window, id)) != FALSE; }
    // Sends the click directly, so a test can also press a button that is disabled, as the
    // shared-row test does with Remove.
    void Command(int id) { SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

    // Adds the file through the open-file dialog that Add shows.
    void AddThroughChooser(const std::wstring& file)
    {
        // Fills in both file-name controls that the open-file dialog may use, then posts IDOK so
        // the chooser closes from within its own loop.
        ModalDriver driver([&](HWND chooser) {
            SendMessageW(chooser, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(file.c_str()));
            SendMessageW(chooser, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(file.c_str()));
            PostMessageW(chooser, WM_COMMAND, IDOK, 0);
        });
        Command(IDC_CUSTOMIZE_ADD);
        // Fails if the chooser never appeared, since then the callback never ran.
        EXPECT_TRUE(driver.AllRan());
    }

    // Renames the row in place: the edit gets the text and ends when the focus leaves it.
    void RenameInPlace(int row, const std::wstring& text)
    {
        // A list view starts a label edit only while it has the focus, and moving the focus to OK
        // afterwards ends the edit and commits the text.
        kit::ListView list = List();
        SetFocus(list);
        kit::Window edit = list.EditLabel(row);
        ASSERT_TRUE(edit.IsWindow());
        edit.SetText(text);
        SetFocus(GetDlgItem(window, IDOK));
        testing_support::PumpPending();
        EXPECT_FALSE(edit.IsWindow());
    }

    // A copy of the argument recorder in a folder whose name has a blank; its record goes to recordPath.
    std::wstring MakeRecorder()
    {
        // Blanks in both the folder and the program name check that the launch command quotes the
        // editor path.
        std::wstring folder = sources + L"\\Editor Folder";
        CreateDirectoryW(folder.c_str(), nullptr);
        std::wstring program = folder + L"\\record args.exe";
        EXPECT_TRUE(CopyFileW((testing_support::ExecutableFolder() + L"\\qv_record_args.exe").c_str(),
                              program.c_str(), FALSE));
        recordPath = sources + L"\\recorded.txt";
        DeleteFileW(recordPath.c_str());
        // The child process inherits this variable, which tells the recorder where to write.
        SetEnvironmentVariableW(L"QV_RECORD_ARGS_TO", recordPath.c_str());
        return program;
    }
    // The recorded arguments once the recorder has run.
    std::vector<std::string> RecordedArguments()
    {
        // The editor runs on its own, so messages are pumped for up to 20 seconds until the record
        // file appears.
        EXPECT_TRUE(testing_support::PumpUntil([&] { return FileExists(recordPath); }, 20000));
        std::string text = testing_support::ReadFileBytes(recordPath);
        std::vector<std::string> lines;
        // Splits the record into lines ending in a newline; a final line without one is left out.
        for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        // The first recorded line is dropped, and the tests compare only the lines after it.
        if (!lines.empty())
            lines.erase(lines.begin());
        return lines;
    }
    static std::string Narrow(const std::wstring& text)
    {
        // The size counts the terminating zero, which is cut off again after the conversion.
        int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
        std::string bytes(static_cast<size_t>(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), size, nullptr, nullptr);
        bytes.resize(bytes.size() - 1);
        return bytes;
    }

    EString folderName;
    std::wstring shared, user, sources, recordPath;
    HWND window = nullptr;
};

} // namespace

TEST_F(CustomizeDialog, OpeningAndClosingLeavesNoIconBehind)
{
    // Each opening loaded its kind's icon for the list and never destroyed it.
    ReportsDialog reports(folderName);
    ExportDialog exports(folderName);
    TemplatesDialog templates(folderName);
    struct Kind {
        const char* what;
        std::function<HWND()> open;
    } kinds[] = {{"reports", [&] { return Open(reports); }},
                 {"export scripts", [&] { return Open(exports); }},
                 {"templates", [&] { return Open(templates); }}};
    for (const Kind& kind : kinds) {
        auto openAndClose = [&] {
            kind.open();
            DestroyWindow(window);
            window = nullptr;
            testing_support::PumpPending();
        };
        openAndClose();  // what a first opening makes once (and keeps) is not counted
        long icons = testing_support::IconCount();
        // Four more openings of the same kind must leave the icon count unchanged, so no opening
        // leaks its icon.
        for (int i = 0; i < 4; ++i)
            openAndClose();
        EXPECT_EQ(testing_support::IconCount(), icons) << kind.what;
    }
}

TEST_F(CustomizeDialog, AddingOneStylesheetTwiceGivesANumberedCopyWithACopyOfName)
{
    std::wstring source = sources + L"\\Weekly.xsl";
    WriteFileBytes(source, Stylesheet("Weekly hours"));
    ReportsDialog dialog(folderName);
    Open(dialog);
    EXPECT_EQ(L"Customize Reports", testing_support::WindowText(window));
    EXPECT_EQ(0, List().ItemCount());
    EXPECT_FALSE(Enabled(IDC_CUSTOMIZE_COPY));

    // The second add of the same file lands as Weekly1.xsl, and its shown name gains "Copy of".
    AddThroughChooser(source);
    AddThroughChooser(source);

    EXPECT_TRUE(FileExists(user + L"\\Weekly.xsl"));
    EXPECT_TRUE(FileExists(user + L"\\Weekly1.xsl"));
    EXPECT_EQ((std::vector<std::wstring>{L"Copy of Weekly hours", L"Weekly hours"}), Rows());
    // The new copy is the selected row, and its name is stored in its own file.
    kit::ListView list = List();
    int copy = RowOf(L"Copy of Weekly hours");
    ASSERT_GE(copy, 0);
    EXPECT_TRUE(list.IsSelected(copy));
    ASSERT_EQ(2u, dialog.GetPaths().size());
    // A row's item data is its index into GetPaths, which is how the selected row finds its file.
    EXPECT_EQ(EString(user + L"\\Weekly1.xsl"), dialog.GetPaths()[static_cast<size_t>(list.ItemData(copy))]);
    EXPECT_EQ(L"Copy of Weekly hours", Report().GetDisplayName(user + L"\\Weekly1.xsl"));
    EXPECT_EQ(L"Weekly hours", Report().GetDisplayName(user + L"\\Weekly.xsl"));
    EXPECT_TRUE(Enabled(IDC_CUSTOMIZE_EDIT));
    EXPECT_TRUE(Enabled(IDC_CUSTOMIZE_REMOVE));
    testing_support::SaveScreenshot(window);
}

TEST_F(CustomizeDialog, ASharedRowOffersOnlyCopyAndItsCopyTakesTheIncludesAlong)
{
    CreateDirectoryW((shared + L"\\parts").c_str(), nullptr);
    WriteFileBytes(shared + L"\\Summary.xsl", Stylesheet("Summary", {"parts/common.xsl"}));
    WriteFileBytes(shared + L"\\parts\\common.xsl", Stylesheet("Common parts"));
    ReportsDialog dialog(folderName);
    Open(dialog);
    int row = RowOf(L"Summary");
    ASSERT_GE(row, 0);
    kit::ListView list = List();
    // The buttons follow the selected row: for a shared file only Copy and Add are enabled.
    list.SelectOnly(row);
    EXPECT_TRUE(Enabled(IDC_CUSTOMIZE_COPY));
    EXPECT_FALSE(Enabled(IDC_CUSTOMIZE_EDIT));
    EXPECT_FALSE(Enabled(IDC_CUSTOMIZE_REMOVE));
    EXPECT_TRUE(Enabled(IDC_CUSTOMIZE_ADD));

    // A shared file keeps its name: the label edit does not even begin.
    SetFocus(list);
    EXPECT_FALSE(list.EditLabel(row).IsWindow());
    testing_support::PumpPending();
    EXPECT_EQ(L"Summary", list.ItemText(row));

    // Remove and Edit do nothing on it even when asked.
    Command(IDC_CUSTOMIZE_REMOVE);
    EXPECT_TRUE(FileExists(shared + L"\\Summary.xsl"));

    Command(IDC_CUSTOMIZE_COPY);
    // The copy also brings along parts\common.xsl, the file Summary includes, unchanged, at the
    // same relative place under the user folder.
    EXPECT_TRUE(FileExists(user + L"\\Summary.xsl"));
    EXPECT_TRUE(FileExists(user + L"\\parts\\common.xsl"));
    EXPECT_EQ(testing_support::ReadFileBytes(shared + L"\\parts\\common.xsl"),
              testing_support::ReadFileBytes(user + L"\\parts\\common.xsl"));
    // Both rows showed the same name, so the user's copy is told apart.
    EXPECT_EQ((std::vector<std::wstring>{L"Copy of Summary", L"Summary"}), Rows());
    int copy = RowOf(L"Copy of Summary");
    EXPECT_TRUE(list.IsSelected(copy));
    EXPECT_TRUE(Enabled(IDC_CUSTOMIZE_EDIT));
}

TEST_F(CustomizeDialog, AUserScriptIsRenamedInPlaceAndANameWithASeparatorIsRefused)
{
    WriteFileBytes(user + L"\\Tasks.vbs", "WScript.Echo 1");
    ExportDialog dialog(folderName);
    Open(dialog);
    EXPECT_EQ(L"Customize Export Scripts", testing_support::WindowText(window));
    int row = RowOf(L"Tasks");
    ASSERT_GE(row, 0);

    // A good name renames the file on disk, keeping the .vbs extension, and updates the row and
    // its path.
    RenameInPlace(row, L"Weekly tasks");
    EXPECT_FALSE(FileExists(user + L"\\Tasks.vbs"));
    EXPECT_TRUE(FileExists(user + L"\\Weekly tasks.vbs"));
    row = RowOf(L"Weekly tasks");
    ASSERT_GE(row, 0);
    EXPECT_EQ(EString(user + L"\\Weekly tasks.vbs"), dialog.GetPaths()[static_cast<size_t>(List().ItemData(row))]);

    // Both names contain a separator, so the row keeps its text, the file stays, and no row is
    // added.
    for (const wchar_t* refused : {L"..\\Outside", L"sub/name"}) {
        RenameInPlace(row, refused);
        EXPECT_EQ(L"Weekly tasks", List().ItemText(row)) << refused;
        EXPECT_TRUE(FileExists(user + L"\\Weekly tasks.vbs")) << refused;
    }
    EXPECT_EQ(1, List().ItemCount());
}

TEST_F(CustomizeDialog, RemoveDeletesTheUsersFileAndFillsTheListAgain)
{
    WriteFileBytes(shared + L"\\Shared.vbs", "WScript.Echo 1");
    WriteFileBytes(user + L"\\Mine.vbs", "WScript.Echo 2");
    WriteFileBytes(user + L"\\Other.vbs", "WScript.Echo 3");
    ExportDialog dialog(folderName);
    Open(dialog);
    ASSERT_EQ(3, List().ItemCount());
    List().SelectOnly(RowOf(L"Mine"));
    // Removing refills the list from disk, so the row order and the item-data indexes are rebuilt.
    Command(IDC_CUSTOMIZE_REMOVE);
    EXPECT_FALSE(FileExists(user + L"\\Mine.vbs"));
    EXPECT_TRUE(FileExists(user + L"\\Other.vbs"));
    EXPECT_EQ((std::vector<std::wstring>{L"Other", L"Shared"}), Rows());
    EXPECT_EQ(2u, dialog.GetPaths().size());
    // The refilled list selects its first row again, and the buttons follow it.
    EXPECT_TRUE(List().IsSelected(0));
    EXPECT_TRUE(Enabled(IDC_CUSTOMIZE_REMOVE));
    // Each row still finds its own file by its item data.
    for (int row = 0; row < List().ItemCount(); ++row)
        EXPECT_EQ(EString(List().ItemText(row)),
                  FileSystem::GetFileTitle(dialog.GetPaths()[static_cast<size_t>(List().ItemData(row))]));
}

TEST_F(CustomizeDialog, EditStartsTheEditorWithTheSelectedPathAsItsOneArgument)
{
    std::wstring file = user + L"\\My report.xsl";
    WriteFileBytes(file, Stylesheet("Mine"));
    std::wstring recorder = MakeRecorder();
    Options::SetReportEditor(recorder.c_str());
    CCustomizeReportsDialog* real = nullptr;
    ReportsDialog dialog(folderName);
    real = &dialog;
    // Calling the base GetEditorPath directly, past the override, shows that it returns the
    // setting just stored.
    EXPECT_EQ(EString(recorder), real->CCustomizeReportsDialog::GetEditorPath());
    Open(dialog);
    List().SelectOnly(RowOf(L"Mine"));
    Command(IDC_CUSTOMIZE_EDIT);
    // The editor gets exactly one argument, the whole path despite its blank, compared in UTF-8.
    EXPECT_EQ((std::vector<std::string>{Narrow(file)}), RecordedArguments());
    EXPECT_TRUE(IsWindowVisible(window)) << "reports stay open while edited";

    // A setting in quotation marks is the same program.
    DeleteFileW(recordPath.c_str());
    // The quotation marks already around the setting are not doubled, and the same program still
    // starts.
    Options::SetReportEditor((L"\"" + recorder + L"\"").c_str());
    Command(IDC_CUSTOMIZE_EDIT);
    EXPECT_EQ((std::vector<std::string>{Narrow(file)}), RecordedArguments());

    // An editor that cannot be started changes nothing.
    Options::SetReportEditor((sources + L"\\missing editor.exe").c_str());
    Command(IDC_CUSTOMIZE_EDIT);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(1, List().ItemCount());
    // Puts the setting back to notepad.exe rather than leaving the missing program set.
    Options::SetReportEditor(L"notepad.exe");
}

TEST_F(CustomizeDialog, EditCommandQuotesTheEditorAndTheFile)
{
    struct Case {
        const wchar_t* editor;
        const wchar_t* file;
        const wchar_t* command;
    } cases[] = {
        {L"notepad.exe", L"C:\\x\\a.xsl", L"\"notepad.exe\" \"C:\\x\\a.xsl\""},
        {L"C:\\Program Files\\Ed\\ed.exe", L"C:\\My Reports\\a b.xsl",
         L"\"C:\\Program Files\\Ed\\ed.exe\" \"C:\\My Reports\\a b.xsl\""},
        {L"\"C:\\Program Files\\Ed\\ed.exe\"", L"C:\\x\\a.xsl", L"\"C:\\Program Files\\Ed\\ed.exe\" \"C:\\x\\a.xsl\""},
        {L"ed.exe", L"C:\\x\\say \"hi\".vbs", L"\"ed.exe\" \"C:\\x\\say \\\"hi\\\".vbs\""},
    };
    // Both parts are always quoted, an already-quoted editor keeps one pair of quotes, and a
    // quotation mark inside the file name gets a backslash before it.
    for (const Case& c : cases)
        EXPECT_EQ(EString(c.command), CCustomizeDialog::MakeEditCommand(c.editor, c.file)) << c.editor;
}

TEST_F(CustomizeDialog, EditingATemplateClosesTheDialogAndOpensItInTheProgram)
{
    std::wstring file = user + L"\\Starter.qrv";
    testing_support::WriteFileBytes(file, testing_support::ReadFileBytes(testing_support::ExecutableFolder() +
                                                                         L"\\fixtures\\HandWrittenPlan.qrv"));
    TemplatesDialog dialog(folderName);
    // For templates the base editor is this program's own module, so editing a template opens it
    // in the program.
    EXPECT_EQ(FileSystem::GetModulePath(), dialog.CCustomizeTemplatesDialog::GetEditorPath());
    dialog.editor = MakeRecorder();
    std::wstring title;
    // The dialog runs modally here, so every step inside it happens in this callback while DoModal
    // waits.
    ModalDriver driver([&](HWND shown) {
        title = testing_support::WindowText(shown);
        kit::ListView list(GetDlgItem(shown, IDC_FILE_LIST));
        ASSERT_EQ(1, list.ItemCount());
        list.SelectOnly(0);
        testing_support::SaveScreenshot(shown);
        testing_support::PressButton(shown, IDC_CUSTOMIZE_EDIT);
    });
    // Edit on a template ends the dialog with IDOK instead of leaving it open, as the reports
    // dialog does.
    EXPECT_EQ(IDOK, dialog.DoModal(nullptr));
    EXPECT_TRUE(driver.AllRan());
    EXPECT_EQ(L"Customize Templates", title);
    EXPECT_EQ((std::vector<std::string>{Narrow(file)}), RecordedArguments());
    // Its place is kept under its own name.
    EXPECT_NE(-1, Options::GetKeyDword(L"CustomizeDialog", L"Right", -1));
}
