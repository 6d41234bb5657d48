/*
 * Exercises the plan document's open, save, autosave, startup-recovery, new-document and
 * error-reporting paths against real files in a temporary folder and in the sandboxed documents
 * folder. Each fixture test drives a TestPlanDoc, whose factory override installs a TestStore.
 * That store lets a test throw during a load, run code in the middle of a save, or fail disk
 * writes. A ScriptedUI records the message boxes and dialogs the document asks for and hands back
 * scripted answers, and a RecordingWindow stands in for the main frame so its title and received
 * messages can be checked. Results are read back from the store's in-memory XML, the log file and
 * the bytes on disk.
 */
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/Options.h"
#include "kit/PrivateMessages.h"
#include "model/TaskCard.h"
#include "resources/resource.h"
#include "document/CQuorvelantDoc.h"
#include "support/Sandbox.h"
#include "tests/features/ReportTestSupport.h"
#include "tests/document/DocumentTestSupport.h"

using document_test::RecordingWindow;
using document_test::ScriptedUI;
using testing_support::FileExists;
using testing_support::MakeTempFolder;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

namespace {

// The plan store, failing its after-load step for a plan with an ID starting with x (as a file that parses but
// cannot be used would fail it; the real step only logs such an ID), and letting a test run code inside a save.
class TestStore : public DataManager {
public:
    // Runs before the base save does any work, so a test can lock the target file or re-enter the
    // document in the middle of a save; left empty, Save behaves as the base does.
    std::function<void()> onSave;
    // Called with the path before the base read; a test throws from it to make the load fail with
    // any XmlLoadError it builds, without needing a file that produces that error.
    std::function<void(const EString&)> onLoad;

    // The hook runs first, so a throw from it skips the real read entirely.
    XmlDocument ReadFile(const EString& path) override
    {
        if (onLoad)
            onLoad(path);
        return DataManager::ReadFile(path);
    }

    // The base step runs first so the loaded XML is in place; only then is the ID check made, so
    // the throw carries DISP_E_TYPEMISMATCH as the status that the bad-ID cases look for in the
    // log.
    void OnLoaded() override
    {
        DataManager::OnLoaded();
        // A plain text search of the XML: kBadId's ID="x1" matches, while the numeric IDs in
        // kPlanA and kPlanB do not.
        if (GetXml().find(L"ID=\"x") != std::wstring::npos)
            throw ComError(DISP_E_TYPEMISMATCH);
    }
    // The hook runs before the base save, so anything it does (holding the file open, a nested
    // end-of-session save) is in effect while the base writes.
    void Save(const EString& path) override
    {
        if (onSave)
            onSave();
        DataManager::Save(path);
    }
    // A disk that takes no more bytes, when set.
    DWORD failWritesWith = 0;

protected:
    // A nonzero failWritesWith is returned as the write's result in place of calling the base, so
    // no bytes reach the file; the tests set ERROR_DISK_FULL and expect the disk-space message.
    DWORD WriteToDisk(HANDLE file, const void* bytes, DWORD count) override
    {
        return failWritesWith ? failWritesWith : DataManager::WriteToDisk(file, bytes, count);
    }
};

// Document under test whose only change is the store it creates; Store() gives typed access to
// that store's hooks.
class TestPlanDoc : public CQuorvelantDoc {
public:
    // The static_cast holds only because CreateDataManager below is the override that makes the
    // store.
    TestStore& Store() { return static_cast<TestStore&>(GetDataManager()); }
    using CQuorvelantDoc::OpenStartupPath;

protected:
    std::unique_ptr<DataManager> CreateDataManager() override { return std::make_unique<TestStore>(); }
};

// Two markers the tests search for: "Alpha" in the category name and "a task" in the task name.
const char kPlanA[] = "<ROOT><CATEGORY ID=\"1\" NAME=\"Alpha\"><TASK ID=\"7\" NAME=\"a task\"/></CATEGORY></ROOT>";
// A second valid plan, told apart by the name "Beta".
const char kPlanB[] = "<ROOT><CATEGORY ID=\"2\" NAME=\"Beta\"/></ROOT>";
// Parses as XML but fails TestStore::OnLoaded because its ID starts with x.
const char kBadId[] = "<ROOT><CATEGORY ID=\"x1\" NAME=\"Broken\"/></ROOT>";
// Fails at the parser: the root tag is never closed.
const char kNotXml[] = "this is not <ROOT";

// Joins with a single backslash and no normalising, so the folder must not end in a separator.
std::wstring Join(const std::wstring& folder, const wchar_t* name)
{
    return folder + L"\\" + name;
}

// Searches the file's raw bytes for narrow text, which suits the ASCII markers the tests write and
// look for.
bool Holds(const std::wstring& path, const char* name)
{
    return ReadFileBytes(path).find(name) != std::string::npos;
}

// Moves a file's last-write time by the given number of seconds from now.
void SetAge(const std::wstring& path, int secondsAgo)
{
    // FILE_WRITE_ATTRIBUTES is enough for SetFileTime; the sharing flags let the call succeed even
    // while another handle has the file open.
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    // ASSERT in a void helper only returns from the helper, not from the test.
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t;
    t.LowPart = now.dwLowDateTime;
    t.HighPart = now.dwHighDateTime;
    // FILETIME counts 100-nanosecond ticks, so 10 seconds ago subtracts 10 × 10,000,000 =
    // 100,000,000 ticks from now.
    t.QuadPart -= static_cast<ULONGLONG>(secondsAgo) * 10000000ULL;
    FILETIME when{t.LowPart, t.HighPart};
    // The null creation and access times stay as they were; only the last-write time moves, and
    // that is the time startup recovery compares.
    SetFileTime(file, nullptr, nullptr, &when);
    CloseHandle(file);
}

class PlanDocument : public ::testing::Test {
protected:
    // Each step clears state an earlier test could leave behind: the application's per-user key,
    // the log, and the default plan names in the documents folder.
    void SetUp() override
    {
        // Deleting the whole key means nothing an earlier run stored under it carries over into
        // this test.
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quorvelant");
        // With the log removed, Log() shows only the lines written by this test.
        DeleteFileW(GetLogFilePath().c_str());
        // These are all the default names the tests create, so numbering always starts again from
        // plan.qrv.
        for (const wchar_t* name : {L"plan.qrv", L"plan1.qrv", L"plan2.qrv", L"plan.qrv.auto", L"plan1.qrv.auto"})
            DeleteFileW(Join(documents, name).c_str());
        folder = MakeTempFolder(L"plans");
        pathA = Join(folder, L"a.qrv");
        pathB = Join(folder, L"b.qrv");
        WriteFileBytes(pathA, kPlanA);
        WriteFileBytes(pathB, kPlanB);
        // The recorder's handle is set on the UI before the document takes the UI.
        ui.mainWindow = main.hwnd();
        doc.SetUserInterface(&ui);
    }

    // Reads the whole log on each call, so a check sees everything logged so far in the test.
    std::string Log() { return ReadFileBytes(GetLogFilePath()); }
    // Looks at the store's in-memory XML, which is the document's current content and not what is
    // on disk.
    bool StoreHolds(const wchar_t* text) { return doc.GetDataManager().GetXml().find(text) != std::wstring::npos; }
    std::vector<std::wstring> Recent()
    {
        return std::vector<std::wstring>(doc.GetRecentList().GetEntries().begin(),
                                         doc.GetRecentList().GetEntries().end());
    }

    // Declared first, so it is ready before the other members are built.
    std::wstring documents = testing_support::SandboxDocuments();
    std::wstring folder, pathA, pathB;
    RecordingWindow main;
    ScriptedUI ui;
    // Declared last, so the document is destroyed before the UI and window it points at.
    TestPlanDoc doc;
};

TEST_F(PlanDocument, OpenAndSaveRoundTripThroughTheStoreLeavingNoTemporaryFile)
{
    ASSERT_EQ(doc.OpenDocument(pathA), 1);
    EXPECT_TRUE(StoreHolds(L"a task"));
    EXPECT_EQ(doc.IsModified(), 0);
    doc.SetModified(1);
    DataManager& store = doc.GetDataManager();
    // Gives the saved file a marker, "saved", that the original file does not hold.
    store.SetAttribute(store.GetFirstChild(), L"MARK", Variant(L"saved"));
    ASSERT_EQ(doc.Save(), 1);
    EXPECT_EQ(doc.IsModified(), 0);
    EXPECT_TRUE(Holds(pathA, "saved"));
    // Only a.qrv and b.qrv remain, so the save left no temporary file in the folder.
    EXPECT_EQ(report_test::FilesIn(folder).size(), 2u);
    EXPECT_TRUE(ui.messages.empty());
}

// A file that fails to load, whatever the reason, leaves the open document, its path and its content in
// place, and nothing that follows writes over the failed file.
TEST_F(PlanDocument, AFileThatFailsToLoadIsNeverSavedOver)
{
    struct Case {
        const char* name;
        const char* bytes; // null: the file does not exist
    } cases[] = {{"missing", nullptr}, {"not XML", kNotXml}, {"bad ID", kBadId}};
    // The same bad path is used in every case, and it is deleted first so the "missing" case
    // really has no file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring bad = Join(folder, L"bad.qrv");
        DeleteFileW(bad.c_str());
        if (c.bytes)
            WriteFileBytes(bad, c.bytes);
        // Reopening and marking the document modified each time means every case starts from the
        // same document with unsaved changes.
        ASSERT_EQ(doc.OpenDocument(pathA), 1);
        doc.SetModified(1);
        ui.messages.clear();

        EXPECT_EQ(doc.OpenDocument(bad), 0);
        EXPECT_EQ(doc.GetPathName(), pathA);
        EXPECT_EQ(doc.IsModified(), 1);
        EXPECT_TRUE(StoreHolds(L"a task"));
        EXPECT_FALSE(StoreHolds(L"Broken"));
        // Exactly one box per failed open.
        EXPECT_EQ(ui.messages.size(), 1u);

        // The autosave copy goes beside the open document (a.qrv.auto), never beside the file that
        // failed.
        doc.AutoSave();
        EXPECT_TRUE(Holds(pathA + L".auto", "a task"));
        doc.SaveToDefaultPath();
        EXPECT_TRUE(Holds(pathA, "a task"));
        // The failed file is byte-for-byte unchanged, or still absent if it was missing.
        if (c.bytes) {
            EXPECT_EQ(ReadFileBytes(bad), c.bytes);
        } else {
            EXPECT_FALSE(FileExists(bad));
        }
        EXPECT_FALSE(FileExists(bad + L".auto"));
    }
}

TEST_F(PlanDocument, ARecentEntryWithABadIdKeepsTheDocumentAndLeavesTheList)
{
    std::wstring bad = Join(folder, L"bad.qrv");
    WriteFileBytes(bad, kBadId);
    ASSERT_EQ(doc.OpenDocument(bad), 0);
    ASSERT_EQ(doc.OpenDocument(pathA), 1);
    // The bad file is added after a.qrv; the expected list below shows that the entry opened is
    // the bad file and that the failed open drops it.
    doc.GetRecentList().AddToList(bad);
    doc.OpenRecent(ID_FILE_MRU_FIRST);
    EXPECT_EQ(doc.GetPathName(), pathA);
    EXPECT_TRUE(StoreHolds(L"a task"));
    EXPECT_EQ(Recent(), (std::vector<std::wstring>{pathA}));
}

TEST_F(PlanDocument, AFailingStartupDocumentLeavesAnUntitledDocumentThatSavesElsewhere)
{
    std::wstring bad = Join(folder, L"bad.qrv");
    WriteFileBytes(bad, kBadId);
    CommandLine line;
    // The quotes keep the full path as one argument.
    line.Parse(L"\"" + bad + L"\"");
    doc.ChooseStartupDocument(line);
    doc.StartupOpen(nullptr);
    EXPECT_EQ(doc.GetPathName(), L"");
    EXPECT_EQ(doc.IsModified(), 0);
    // The failure falls back to a plain untitled document without showing the template dialog.
    EXPECT_EQ(ui.templateDialogs, 0);
    EXPECT_TRUE(Recent().empty());

    doc.AutoSave();
    // Because the document is untitled, its copy goes to the default name in the documents folder,
    // not to bad.qrv.auto.
    EXPECT_EQ(Options::GetRestorePath(), Join(documents, L"plan.qrv.auto"));
    doc.SaveToDefaultPath();
    EXPECT_EQ(ReadFileBytes(bad), kBadId);
    EXPECT_TRUE(FileExists(Join(documents, L"plan.qrv")));
}

TEST_F(PlanDocument, ErrorPatternLogsTheCodeAndShowsTheText)
{
    std::wstring none = Join(folder, L"none.qrv");
    EXPECT_EQ(doc.OpenDocument(none), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.styles[0], static_cast<UINT>(MB_OK));
    // Shape of every open failure: "Cannot open", the quoted path, a blank line, then the reason.
    EXPECT_EQ(ui.messages[0], L"Cannot open \"" + none + L"\".\r\n\r\nThe file does not exist.");
    // One line in the log, with the status callers know a failed load by.
    std::string line = "CATCH 0x80070002: Cannot open \"" + std::string(none.begin(), none.end()) +
                       "\". The file does not exist.\r\n";
    // 0x80070002 is HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND); the log keeps the message on one
    // line, with a space in place of the box's blank line.
    EXPECT_NE(Log().find(line), std::string::npos) << Log();

    // A direct report logs its code with the text, and the box shows the text alone, without the
    // "Cannot open" heading.
    doc.ReportError(ComError(E_POINTER, L"No such record"));
    EXPECT_NE(Log().find("CATCH 0x80004003: No such record\r\n"), std::string::npos);
    EXPECT_EQ(ui.messages.back(), L"No such record");
}

// A plan that does not open is reported with the file and the reason: missing, unreadable, or not a valid plan
// with the parser's line and reason (or the store's, for a file that parses but holds no usable plan). The
// status stays the one the load raised.
TEST_F(PlanDocument, AFailedOpenTellsWhichFileAndWhy)
{
    WriteFileBytes(Join(folder, L"corrupt.qrv"), "<ROOT>\n<CATEGORY ID=\"1\">\n</ROOT>");
    WriteFileBytes(Join(folder, L"empty.qrv"), "");
    WriteFileBytes(Join(folder, L"badid.qrv"), kBadId);
    // A folder carrying a plan's name.
    ASSERT_TRUE(CreateDirectoryW(Join(folder, L"folder.qrv").c_str(), nullptr));
    // Every failure the load itself raises is logged with this status, whatever its cause; only
    // the bad-ID case keeps the DISP_E_TYPEMISMATCH thrown by the after-load step.
    const HRESULT loadFailed = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    struct Case {
        const wchar_t* file;
        const wchar_t* says;
        bool reasonFollows;
        HRESULT status;
    } cases[] = {
        {L"missing.qrv", L"The file does not exist.", false, loadFailed},
        {L"folder.qrv", L"It is a folder, not a file.", false, loadFailed},
        // The parser's line and reason follow where it names them (MSXML 4 does); see the next test.
        {L"corrupt.qrv", L"The file is not a valid plan", true, loadFailed},
        {L"empty.qrv", L"The file is empty: it is not a valid plan.", false, loadFailed},
        {L"badid.qrv", L"The file is not a valid plan: ", true, DISP_E_TYPEMISMATCH},
    };
    // Opened once; every failing case after it must leave this document in place.
    ASSERT_EQ(doc.OpenDocument(pathA), 1);
    for (const Case& c : cases) {
        std::wstring path = Join(folder, c.file);
        SCOPED_TRACE(testing::PrintToString(path));
        ui.messages.clear();
        EXPECT_EQ(doc.OpenDocument(path), 0);
        ASSERT_EQ(ui.messages.size(), 1u);
        const std::wstring head = L"Cannot open \"" + path + L"\".\r\n\r\n";
        EXPECT_EQ(ui.messages[0].substr(0, head.size()), head);
        std::wstring detail = ui.messages[0].substr(head.size());
        std::wstring says = c.says;
        // Where the parser's own words follow, only the prefix is fixed, and something must come
        // after it; otherwise the whole detail must match.
        if (c.reasonFollows) {
            EXPECT_EQ(detail.substr(0, says.size()), says);
            EXPECT_GT(detail.size(), says.size());
        } else {
            EXPECT_EQ(detail, says);
        }
        char status[32];
        // %x prints lowercase hex, as in "CATCH 0x80070002: Cannot open".
        snprintf(status, sizeof(status), "CATCH 0x%x: Cannot open", static_cast<unsigned>(c.status));
        EXPECT_NE(Log().find(status), std::string::npos) << status;
        EXPECT_EQ(doc.GetPathName(), pathA);
        EXPECT_TRUE(StoreHolds(L"a task"));
    }
}

// The parser's line and reason, as the load reports them, reach the user.
TEST_F(PlanDocument, AnInvalidPlanIsShownWithTheParsersLineAndReason)
{
    using Kind = XmlLoadError::Kind;
    // No file is ever written here: the onLoad hook throws before any read, so the path only
    // shapes the message.
    std::wstring path = Join(folder, L"plan.qrv");
    struct Case {
        XmlLoadError error;
        const wchar_t* detail;
    } cases[] = {
        {XmlLoadError(Kind::NotWellFormed, path, L"End tag 'ROOT' does not match the start tag 'TASK'.", 3),
         L"The file is not a valid plan (line 3): End tag 'ROOT' does not match the start tag 'TASK'."},
        {XmlLoadError(Kind::NotWellFormed, path, L"Invalid at the top level of the document.", 0),
         L"The file is not a valid plan: Invalid at the top level of the document."},
        {XmlLoadError(Kind::Unreadable, path, L"Access denied.", 0), L"The file cannot be read: Access denied."},
        // Some errors have no words on some systems: the text never stops at the colon.
        {XmlLoadError(Kind::Unreadable, path, L"", 0), L"The file cannot be read: the system gave no reason."},
        {XmlLoadError(Kind::CommentTooLong, path, L"", 0, 11000000),
         L"The file cannot be read: it holds a comment of 11000000 characters, longer than the XML reader can read."},
        {XmlLoadError(Kind::InstructionTooLong, path, L"", 0, 10000001),
         L"The file cannot be read: it holds a processing instruction of 10000001 characters, longer than the XML "
         L"reader can read."},
        {XmlLoadError(Kind::CDataTooLong, path, L"", 0, 10000001),
         L"The file cannot be read: it holds a CDATA section of 10000001 characters, longer than the XML reader can "
         L"read."},
        {XmlLoadError(Kind::DeviceName, path, L"CON.qrv", 0),
         L"The name \"CON.qrv\" is reserved by Windows for a device: no file can be opened by that name."},
        {XmlLoadError(Kind::Folder, path, L"", 0), L"It is a folder, not a file."},
        {XmlLoadError(Kind::Pipe, path, L"", 0), L"The file cannot be read: it is a pipe, not a file on a disk."},
        {XmlLoadError(Kind::Device, path, L"", 0), L"The file cannot be read: it is a device, not a file on a disk."},
        {XmlLoadError(Kind::TooLarge, path, L"", 0, 3221225472ull),
         L"The file is too large to be a plan: it holds 3,221,225,472 bytes, and a plan can have at most 256 MB."},
        {XmlLoadError(Kind::TooLarge, path, L"", 0, 268435457),
         L"The file is too large to be a plan: it holds 268,435,457 bytes, and a plan can have at most 256 MB."},
        {XmlLoadError(Kind::NotMarkup, path, L"00 00 00 00 00 00 00 00", 0),
         L"The file is not a plan: XML begins with \"<\", and this file begins with the bytes 00 00 00 00 00 00 00 "
         L"00."},
    };
    for (const Case& c : cases) {
        // The lambda holds c by reference and is replaced on each pass, so each open throws a copy
        // of that case's error.
        doc.Store().onLoad = [&](const EString&) { throw c.error; };
        ui.messages.clear();
        EXPECT_EQ(doc.OpenDocument(path), 0);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0], L"Cannot open \"" + path + L"\".\r\n\r\n" + c.detail);
    }
}

// A save killed half-way left its temporary file beside the plan; opening and saving that plan clear it away.
TEST_F(PlanDocument, OpeningAndSavingClearAKilledSavesTemporaryFile)
{
    // Counts down from a high process ID in steps of 4 until OpenProcess fails, so the temporary
    // name below carries the ID of a process that could not be opened.
    DWORD gone = 0x7FFFFFFC;
    for (HANDLE h; (h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, gone)) != nullptr; gone -= 4)
        CloseHandle(h);
    wchar_t name[64];
    // The name embeds that ID in hex, in the shape the killed save would have left beside a.qrv.
    swprintf(name, 64, L"a~%lx-77-1.tmp", gone);
    std::wstring stale = Join(folder, name);

    // A plan cut off mid-attribute, as an interrupted write would leave it.
    WriteFileBytes(stale, "<ROOT><CATEGORY ID=\"1\" NAME=\"Al");
    ASSERT_EQ(doc.OpenDocument(pathA), 1);
    EXPECT_FALSE(FileExists(stale));

    // The stale file is written again so that the save, and not the open, is what must clear it
    // this time.
    WriteFileBytes(stale, "<ROOT><CATEGORY ID=\"1\" NAME=\"Al");
    doc.SetModified(1);
    ASSERT_EQ(doc.Save(), 1);
    EXPECT_FALSE(FileExists(stale));
    // Only a.qrv and b.qrv remain: neither the stale file nor a new temporary file is left.
    EXPECT_EQ(report_test::FilesIn(folder).size(), 2u);
}

// A file that cannot be written (here a folder stands where the file should be).
TEST_F(PlanDocument, AFailedSaveReportsOnceAndKeepsTheStar)
{
    ASSERT_EQ(doc.OpenDocument(pathA), 1);
    std::wstring blocked = Join(folder, L"blocked.qrv");
    // A folder stands at the save path, so the write cannot succeed.
    CreateDirectoryW(blocked.c_str(), nullptr);
    doc.SetPathName(blocked);
    doc.SetModified(1);
    ui.messages.clear();
    EXPECT_EQ(doc.Save(), 0);
    EXPECT_EQ(ui.messages.size(), 1u);
    // The title keeps the star, so the plan still shows as unsaved.
    EXPECT_EQ(main.Text(), blocked + L"* - Quorvelant");
    std::string log = Log();
    size_t first = log.find("CATCH");
    EXPECT_NE(first, std::string::npos);
    // A second "CATCH" after the first would mean the failure was logged more than once.
    EXPECT_EQ(log.find("CATCH", first + 1), std::string::npos);
    EXPECT_EQ(report_test::FilesIn(folder).size(), 2u);
}

TEST_F(PlanDocument, ASaveInterruptedBetweenWriteAndReplaceLeavesTheFileAsItWas)
{
    ASSERT_EQ(doc.OpenDocument(pathA), 1);
    doc.SetModified(1);
    DataManager& store = doc.GetDataManager();
    store.SetAttribute(store.GetFirstChild(), L"MARK", Variant(L"new"));
    // Another program holds the file while the save runs: the new text is written beside it, and the
    // replacement cannot happen.
    HANDLE held = INVALID_HANDLE_VALUE;
    // The file is opened with no sharing while the save runs, so the new text can be written
    // beside it but cannot take its place.
    doc.Store().onSave = [&] {
        held = CreateFileW(pathA.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    };
    EXPECT_EQ(doc.Save(), 0);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    CloseHandle(held);
    // The original bytes remain, and the line below checks that no temporary file is left over.
    EXPECT_EQ(ReadFileBytes(pathA), kPlanA);
    EXPECT_EQ(report_test::FilesIn(folder).size(), 2u);
    EXPECT_EQ(doc.IsModified(), 1);
    EXPECT_EQ(ui.messages.size(), 1u);

    // With the hook cleared and the handle closed, the same save now goes through.
    doc.Store().onSave = nullptr;
    EXPECT_EQ(doc.Save(), 1);
    EXPECT_TRUE(Holds(pathA, "new"));
}

TEST_F(PlanDocument, AutosaveTargetsAndNumbering)
{
    // An empty restore path means no earlier copy exists.
    Options::SetRestorePath(L"");
    doc.SetModified(1);
    // An untitled document's copy goes to the documents folder; the document stays untitled and
    // modified, and only the restore path changes.
    doc.AutoSave();
    std::wstring copy = Join(documents, L"plan.qrv.auto");
    EXPECT_TRUE(FileExists(copy));
    EXPECT_EQ(Options::GetRestorePath(), copy);
    EXPECT_EQ(doc.GetPathName(), L"");
    EXPECT_EQ(doc.IsModified(), 1);
    EXPECT_EQ(main.Text(), L"Untitled* - Quorvelant");

    // Once plan.qrv exists, the next untitled copy moves to the next number.
    WriteFileBytes(Join(documents, L"plan.qrv"), kPlanB);
    doc.AutoSave();
    EXPECT_EQ(Options::GetRestorePath(), Join(documents, L"plan1.qrv.auto"));
    EXPECT_TRUE(FileExists(Join(documents, L"plan1.qrv.auto")));

    // After opening a titled plan, the copy goes beside its file, and the path and modified flag
    // stay as they are.
    ASSERT_EQ(doc.OpenDocument(pathA), 1);
    doc.AutoSave();
    EXPECT_EQ(Options::GetRestorePath(), pathA + L".auto");
    EXPECT_TRUE(Holds(pathA + L".auto", "a task"));
    EXPECT_EQ(doc.IsModified(), 0);
    EXPECT_EQ(doc.GetPathName(), pathA);
}

TEST_F(PlanDocument, RestorePathNamesOnlyACopyThatWasWritten)
{
    Options::SetRestorePath(L"C:\\earlier.qrv.auto");
    // The folder does not exist, so no copy can be written, and the earlier restore path must
    // survive.
    doc.SetPathName(Join(folder, L"no such folder\\x.qrv"));
    doc.AutoSave();
    EXPECT_EQ(Options::GetRestorePath(), L"C:\\earlier.qrv.auto");
}

// A save that fails says which file and why, as a failed open does; the plan stays modified, the file and its
// folder as they were.
TEST_F(PlanDocument, AFailedSaveTellsWhichFileAndWhy)
{
    // This folder is never created.
    std::wstring gone = Join(folder, L"gone");
    std::wstring readOnly = Join(folder, L"readonly.qrv");
    std::wstring held = Join(folder, L"held.qrv");
    std::wstring full = Join(folder, L"full.qrv");
    WriteFileBytes(readOnly, kPlanB);
    WriteFileBytes(held, kPlanB);
    WriteFileBytes(full, kPlanB);
    ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    struct Case {
        std::wstring path;
        std::wstring detail;
        HRESULT status;
    } cases[] = {
        // The folder was removed since the plan was opened from it.
        {gone + L"\\plan.qrv", L"The folder \"" + gone + L"\" does not exist.",
         HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)},
        {readOnly, L"Access is denied: the file or its folder is read-only, or you may not write there.",
         HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)},
        {held, L"Another program is using the file.", HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION)},
        {full, L"There is not enough space on the disk.", HRESULT_FROM_WIN32(ERROR_DISK_FULL)},
    };
    ASSERT_EQ(doc.OpenDocument(pathA), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.path));
        doc.SetPathName(c.path);
        doc.SetModified(1);
        // Only the disk-full case fails writes; the setting is reset on every pass so that other
        // cases write normally.
        doc.Store().failWritesWith = c.path == full ? ERROR_DISK_FULL : 0;
        // A handle opened with no sharing stands for another program that is using the file.
        HANDLE holder = c.path == held ? CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)
                                       : INVALID_HANDLE_VALUE;
        ui.messages.clear();
        EXPECT_EQ(doc.Save(), 0);
        // Closed straight after the save so that later cases and the final byte check can reach
        // the file.
        if (holder != INVALID_HANDLE_VALUE)
            CloseHandle(holder);
        ASSERT_EQ(ui.messages.size(), 1u);
        // The same shape as a failed open, with "Cannot save" and a reason for each Win32 error.
        EXPECT_EQ(ui.messages[0], L"Cannot save \"" + c.path + L"\".\r\n\r\n" + c.detail);
        EXPECT_EQ(doc.IsModified(), 1);
        char status[32];
        snprintf(status, sizeof(status), "CATCH 0x%x: Cannot save", static_cast<unsigned>(c.status));
        EXPECT_NE(Log().find(status), std::string::npos) << status;
    }
    doc.Store().failWritesWith = 0;
    // A failed save never creates the missing folder.
    EXPECT_FALSE(FileExists(gone));
    for (const std::wstring& path : {readOnly, held, full})
        EXPECT_EQ(ReadFileBytes(path), kPlanB);
    // a.qrv, b.qrv and the three plans: no temporary file is left behind.
    EXPECT_EQ(report_test::FilesIn(folder).size(), 5u) << "a, b and the three plans; no temporary file";
    SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(PlanDocument, EndOfSessionSavesUntitledToTheNextFreeDefaultFileWithoutABox)
{
    // plan.qrv and plan1.qrv are taken, so the next free default name is plan2.qrv.
    WriteFileBytes(Join(documents, L"plan.qrv"), kPlanB);
    WriteFileBytes(Join(documents, L"plan1.qrv"), kPlanB);
    doc.SetModified(1);
    doc.SaveToDefaultPath();
    std::wstring target = Join(documents, L"plan2.qrv");
    EXPECT_TRUE(FileExists(target));
    EXPECT_EQ(doc.GetPathName(), target);
    EXPECT_EQ(doc.IsModified(), 0);
    EXPECT_EQ(Recent().front(), target);
    // No save dialog and no message box: an end-of-session save has to finish without asking the
    // user.
    EXPECT_EQ(ui.saveDialogs, 0);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PlanDocument, EndOfSessionFallsBackWhenTheSaveFailsLogsAndIsNotReentered)
{
    ASSERT_EQ(doc.OpenDocument(pathA), 1);
    std::wstring blocked = Join(folder, L"blocked.qrv");
    CreateDirectoryW(blocked.c_str(), nullptr);
    doc.SetPathName(blocked);
    doc.SetModified(1);
    int saves = 0;
    // Counts each save the store starts and re-enters the end-of-session save from inside it.
    doc.Store().onSave = [&] {
        ++saves;
        doc.SaveToDefaultPath(); // a second end-of-session message arriving during the save
    };
    doc.SaveToDefaultPath();
    // Traced through: the blocked save counts 1 and its nested call does nothing; the fallback
    // save to plan.qrv counts 2 and its nested call does nothing either. Had a nested call saved,
    // the count would be higher.
    EXPECT_EQ(saves, 2);
    // During the session save the failure goes to the log, not to a box.
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_NE(Log().find("CATCH"), std::string::npos);
    EXPECT_EQ(doc.GetPathName(), Join(documents, L"plan.qrv"));
    EXPECT_TRUE(Holds(Join(documents, L"plan.qrv"), "a task"));
    EXPECT_EQ(Recent().front(), Join(documents, L"plan.qrv"));

    // Later errors are shown again.
    doc.Store().onSave = nullptr;
    // After the session save, reporting shows boxes again.
    doc.ReportError(ComError(E_FAIL, L"shown"));
    EXPECT_EQ(ui.messages.size(), 1u);
}

// Cases: a newer copy wins; a newer document wins; a broken newer copy falls back to the document;
// a broken newer document falls back to the copy, with no path; a copy with no document stays
// untitled.
TEST_F(PlanDocument, StartupRecoversFromTheNewerFileAndFallsBackToTheOther)
{
    struct Case {
        const char* name;
        const char* document; // null: no document file
        const char* copy;
        bool copyNewer;
        const char* expectedContent;
        bool expectUntitled;
        int expectedModified;
    } cases[] = {
        {"copy newer", kPlanA, kPlanB, true, "Beta", false, 1},
        {"document newer", kPlanA, kPlanB, false, "Alpha", false, 0},
        {"newer copy broken", kPlanA, kNotXml, true, "Alpha", false, 0},
        {"newer document broken", kBadId, kPlanB, false, "Beta", true, 1},
        {"copy of an untitled document", nullptr, kPlanB, true, "Beta", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring document = Join(folder, L"r.qrv");
        std::wstring copy = document + L".auto";
        DeleteFileW(document.c_str());
        if (c.document)
            WriteFileBytes(document, c.document);
        WriteFileBytes(copy, c.copy);
        // The newer file is 10 seconds old and the other 100, so only the comparison picks the
        // winner.
        SetAge(copy, c.copyNewer ? 10 : 100);
        if (c.document)
            SetAge(document, c.copyNewer ? 100 : 10);
        Options::SetRestorePath(copy.c_str());

        // A new document for each case, so startup runs from nothing.
        TestPlanDoc fresh;
        fresh.SetUserInterface(&ui);
        // An empty command line leaves the restore path to decide what opens.
        fresh.ChooseStartupDocument(CommandLine());
        fresh.StartupOpen(nullptr);
        std::wstring text = fresh.GetDataManager().GetXml();
        EXPECT_NE(text.find(std::wstring(c.expectedContent, c.expectedContent + strlen(c.expectedContent))),
                  std::wstring::npos);
        EXPECT_EQ(fresh.GetPathName(), c.expectUntitled ? L"" : document);
        EXPECT_EQ(fresh.IsModified(), c.expectedModified);

        // A save after recovery goes to the document, never into the copy, nor over a document that failed.
        std::string copyBefore = ReadFileBytes(copy);
        std::string documentBefore = c.document ? ReadFileBytes(document) : std::string();
        // A save is checked only where recovery gave a titled, modified document, as in the "copy
        // newer" case.
        if (!c.expectUntitled && c.expectedModified) {
            EXPECT_EQ(fresh.Save(), 1);
            EXPECT_TRUE(Holds(document, c.expectedContent));
        }
        // Untitled results must save to some other file, never onto the document that failed or
        // the missing one.
        if (c.expectUntitled) {
            fresh.AutoSave();
            fresh.SaveToDefaultPath();
            EXPECT_NE(fresh.GetPathName(), document);
        }
        // The copy is never written by any of the saves above.
        EXPECT_EQ(ReadFileBytes(copy), copyBefore);
        if (c.expectUntitled && c.document) {
            EXPECT_EQ(ReadFileBytes(document), documentBefore);
        }
    }
}

TEST_F(PlanDocument, TheCommandLineWinsOverTheRestorePath)
{
    // A valid copy is offered through the restore path, so only the command line can explain a.qrv
    // winning.
    Options::SetRestorePath((pathB + L".auto").c_str());
    WriteFileBytes(pathB + L".auto", kPlanB);
    CommandLine line;
    line.Parse(pathA);
    doc.ChooseStartupDocument(line);
    // The path is chosen before StartupOpen performs the load.
    EXPECT_EQ(doc.GetPathName(), pathA);
    doc.StartupOpen(nullptr);
    EXPECT_TRUE(StoreHolds(L"Alpha"));
    EXPECT_EQ(doc.IsModified(), 0);
}

TEST_F(PlanDocument, RestorePathIsClearedOnlyWhenACloseGoesAhead)
{
    ASSERT_EQ(doc.OpenDocument(pathA), 1);
    doc.AutoSave();
    doc.SetModified(1);
    // Cancelling the save prompt stops the close, and the copy stays named for recovery.
    ui.answers = {IDCANCEL};
    EXPECT_FALSE(doc.QueryClose());
    EXPECT_EQ(Options::GetRestorePath(), pathA + L".auto");
    // Answering No discards the changes; the close goes ahead and the restore path is cleared.
    ui.answers = {IDNO};
    EXPECT_TRUE(doc.QueryClose());
    EXPECT_EQ(Options::GetRestorePath(), L"");
}

TEST_F(PlanDocument, NewDocumentFromATemplateBlankOrCancelled)
{
    ASSERT_EQ(doc.OpenDocument(pathA), 1);
    ui.templatePath = pathB;
    // The template's content is loaded, but the new document has no path and no unsaved changes.
    doc.NewDocument();
    EXPECT_TRUE(StoreHolds(L"Beta"));
    EXPECT_EQ(doc.GetPathName(), L"");
    EXPECT_EQ(doc.IsModified(), 0);

    // An empty template path gives a blank document.
    ui.templatePath.clear();
    doc.NewDocument();
    EXPECT_FALSE(StoreHolds(L"Beta"));

    // Cancelled: no store operation, the document still becomes untitled.
    ASSERT_EQ(doc.OpenDocument(pathA), 1);
    doc.SetModified(1);
    // IDNO answers the save prompt for the modified plan; the template dialog is then cancelled.
    ui.answers = {IDNO};
    ui.templateChosen = false;
    doc.NewDocument();
    EXPECT_TRUE(StoreHolds(L"Alpha"));
    EXPECT_EQ(doc.GetPathName(), L"");
    // The content stays and the star stays, but the path is gone.
    EXPECT_EQ(main.Text(), L"Untitled* - Quorvelant");

    // A template that cannot be used gives a blank document.
    ui.templateChosen = true;
    std::wstring bad = Join(folder, L"bad template.qrv");
    WriteFileBytes(bad, kBadId);
    // A template that fails its load falls back to a blank, unmodified document.
    ui.templatePath = bad;
    ui.answers = {IDNO};
    doc.NewDocument();
    EXPECT_FALSE(StoreHolds(L"Alpha"));
    EXPECT_FALSE(StoreHolds(L"Broken"));
    EXPECT_EQ(doc.IsModified(), 0);
}

TEST_F(PlanDocument, ReportSourceIsTheFileOrATemporaryCopy)
{
    ASSERT_EQ(doc.OpenDocument(pathA), 1);
    // With no unsaved changes, reports read the file itself.
    EXPECT_EQ(doc.GetReportSourcePath(), pathA);
    doc.SetModified(1);
    // With unsaved changes, the current content is written to temp.qrv in the temp folder, and the
    // document's path and flag are left alone.
    EString temp = doc.GetReportSourcePath();
    EXPECT_EQ(temp, FileSystem::JoinPath(FileSystem::GetTempDirectory(), L"temp.qrv"));
    EXPECT_TRUE(Holds(temp, "Alpha"));
    EXPECT_EQ(doc.GetPathName(), pathA);
    EXPECT_EQ(doc.IsModified(), 1);
}

TEST_F(PlanDocument, AfterLoadStepResetsStateNotifiesAndTellsTheFrame)
{
    struct View : IObserver {
        std::vector<int> hints;
        void OnUpdate(ISubject*, int hint) override { hints.push_back(hint); }
    } view;
    doc.Attach(&view);
    // Set before the open, to show that the load reads the option into the document.
    Options::SetTransparentCategories(1);
    // A category chosen before the load; the load must reset it to 0.
    doc.SetCurrentCategory(5);
    ASSERT_EQ(doc.OpenDocument(pathA), 1);
    EXPECT_EQ(doc.GetCurrentCategory(), 0);
    EXPECT_EQ(doc.GetTransparentCategories(), 1);
    // Observers are told in this order: save the view state, then the load, then a full refresh.
    EXPECT_EQ(view.hints, (std::vector<int>{HintSaveViewState, HintDocumentLoaded, HintRefreshAll}));
    EXPECT_EQ(main.Received(UM_DOCUMENT_LOADED).size(), 1u);

    // The document's own commands: transparent categories, checked as set; File > Import and Export on the
    // current category, which after the load is "All Categories" (nothing to export); with flag 0 all disabled.
    doc.UpdateCommandUI(1);
    doc.SetCurrentCategory(1);
    doc.UpdateCommandUI(1);
    doc.UpdateCommandUI(0);
    auto states = main.Received(UM_COMMAND_STATE);
    ASSERT_EQ(states.size(), 9u);
    const struct {
        int command, enabled, check;
    } expected[] = {{ID_VIEW_TRANSPARENT_CATEGORIES, 1, 1}, {ID_FILE_IMPORT, 1, 0}, {ID_FILE_EXPORT, 0, 0},
                    {ID_VIEW_TRANSPARENT_CATEGORIES, 1, 1}, {ID_FILE_IMPORT, 1, 0}, {ID_FILE_EXPORT, 1, 0},
                    {ID_VIEW_TRANSPARENT_CATEGORIES, 0, 0}, {ID_FILE_IMPORT, 0, 0}, {ID_FILE_EXPORT, 0, 0}};
    for (size_t i = 0; i < states.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(states[i].commandId, expected[i].command);
        EXPECT_EQ(states[i].enabled, expected[i].enabled);
        EXPECT_EQ(states[i].check, expected[i].check);
    }
}

TEST_F(PlanDocument, KeyboardGoesToNoWindowThatIsNotShown)
{
    struct Filter : kit::MessageFilter {
        int calls = 0;
        // The comma operator counts the call and then returns TRUE.
        BOOL PreTranslateMessage(MSG*) override { return ++calls, TRUE; }
    } filter;
    RecordingWindow hidden;
    // The recorder's window is never shown and never takes the focus here, so the filter must not
    // be asked.
    doc.SetPlanDialog(hidden.hwnd(), &filter);
    MSG msg = {};
    msg.message = WM_KEYDOWN;
    EXPECT_EQ(doc.PreTranslateMessage(&msg), 0);
    EXPECT_EQ(filter.calls, 0);
}

// The real store: every load and every new document resets the ID counters to the document's largest IDs, and
// a file that fails to load leaves them as the open document set them.
TEST(PlanDocumentStore, CountersFollowTheDocumentThatIsOpen)
{
    std::wstring folder = MakeTempFolder(L"counters");
    std::wstring plan = Join(folder, L"41.qrv");
    // The largest ID in this plan is 41, so after the load the next task ID is 42.
    WriteFileBytes(plan, "<ROOT><CATEGORY ID=\"3\" NAME=\"c\"><TASK ID=\"41\" NAME=\"t\"/></CATEGORY></ROOT>");
    std::wstring broken = Join(folder, L"broken.qrv");
    WriteFileBytes(broken, kNotXml);
    ScriptedUI ui;
    CQuorvelantDoc doc;
    doc.SetUserInterface(&ui);
    ASSERT_EQ(doc.OpenDocument(plan), 1);
    // The broken file fails its load, so the counters stay at the values a load of 41.qrv set: 41
    // + 1 = 42.
    EXPECT_EQ(doc.OpenDocument(broken), 0);
    EXPECT_EQ(TaskCard::NextId(), 42);
    ui.templatePath.clear();
    // A blank new document has no IDs, so numbering starts again at 1.
    doc.NewDocument();
    EXPECT_EQ(TaskCard::NextId(), 1);
}

} // namespace
