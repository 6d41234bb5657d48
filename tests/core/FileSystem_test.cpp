/*
 * Exercises the FileSystem helpers, CommandLine parsing and the registry migration against real
 * files, processes and registry keys, using the sandbox from the test support library. Path tests
 * are string checks only. The later tests each make a fresh folder with MakeTempFolder, write
 * inputs with WriteFileBytes and read results with ReadFileBytes. RunProgram is checked end to end
 * by starting this same test executable with --qv-echo-args, which writes the arguments after the
 * output path one per line. The stale-file test keeps a suspended child process alive through a
 * scope guard so that a live writer's ID is on hand.
 */
#include <gtest/gtest.h>
#include "core/FileSystem.h"
#include "core/CommandLine.h"
#include "core/AppRegistry.h"
#include "kit/ComError.h"
#include "support/Sandbox.h"

using testing_support::MakeTempFolder;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

namespace {

// JoinPath leaves exactly one backslash between the parts, whether either side brings one. An
// empty folder still yields a leading backslash ("\b").
TEST(FileSystem, PathArithmetic)
{
    struct {
        const wchar_t* folder;
        const wchar_t* name;
        const wchar_t* joined;
    } joins[] = {
        {L"C:\\a", L"b", L"C:\\a\\b"},
        {L"C:\\a\\", L"b", L"C:\\a\\b"},
        {L"C:\\a", L"\\b", L"C:\\a\\b"},
        {L"C:\\a\\", L"\\b", L"C:\\a\\b"},
        {L"", L"b", L"\\b"},
    };
    for (const auto& c : joins)
        EXPECT_EQ(std::wstring(c.joined), FileSystem::JoinPath(c.folder, c.name)) << c.folder << " + " << c.name;

    // Only the text after the last dot is the extension, so "plan.qrv.auto" has title "plan.qrv"
    // and extension "auto". The directory keeps its trailing backslash. A name without a dot has
    // an empty extension and keeps its whole text.
    struct {
        const wchar_t* path;
        const wchar_t* directory;
        const wchar_t* title;
        const wchar_t* extension;
        const wchar_t* withoutExtension;
    } parts[] = {
        {L"C:\\docs\\plan.qrv", L"C:\\docs\\", L"plan", L"qrv", L"C:\\docs\\plan"},
        {L"C:\\docs\\plan.qrv.auto", L"C:\\docs\\", L"plan.qrv", L"auto", L"C:\\docs\\plan.qrv"},
        {L"C:\\docs\\x.tar.gz", L"C:\\docs\\", L"x.tar", L"gz", L"C:\\docs\\x.tar"},
        {L"C:\\docs\\README", L"C:\\docs\\", L"README", L"", L"C:\\docs\\README"},
    };
    for (const auto& c : parts) {
        EXPECT_EQ(std::wstring(c.directory), FileSystem::GetDirectory(c.path)) << c.path;
        EXPECT_EQ(std::wstring(c.title), FileSystem::GetFileTitle(c.path)) << c.path;
        EXPECT_EQ(std::wstring(c.extension), FileSystem::GetExtension(c.path)) << c.path;
        EXPECT_EQ(std::wstring(c.withoutExtension), FileSystem::RemoveExtension(c.path)) << c.path;
    }
    // MakeNumberedName puts the number between title and extension and drops the folder, and 0
    // adds no number. MakeNumberedPath builds folder, title, number and extension into a full
    // path.
    EXPECT_EQ(std::wstring(L"plan3.qrv"), FileSystem::MakeNumberedName(L"C:\\x\\plan.qrv", 3));
    EXPECT_EQ(std::wstring(L"plan.qrv"), FileSystem::MakeNumberedName(L"C:\\x\\plan.qrv", 0));
    EXPECT_EQ(std::wstring(L"C:\\x\\plan2.qrv"), FileSystem::MakeNumberedPath(L"C:\\x", L"plan", L"qrv", 2));
    EXPECT_TRUE(FileSystem::IsFullPath(L"C:\\x\\plan.qrv"));
    EXPECT_FALSE(FileSystem::IsFullPath(L"plan.qrv"));
}

TEST(FileSystem, ExistsAndUnusedNumberedPath)
{
    // GetUnusedNumberedPath tries the bare name first, then 1, 2 and on. With plan.qrv and
    // plan1.qrv present it answers plan2.qrv. Exists is false for an empty path and also accepts a
    // wildcard pattern.
    EString folder = MakeTempFolder(L"numbered");
    EXPECT_FALSE(FileSystem::Exists(L""));
    EXPECT_TRUE(FileSystem::Exists(folder));
    EXPECT_EQ(FileSystem::JoinPath(folder, L"plan.qrv"), FileSystem::GetUnusedNumberedPath(folder, L"plan", L"qrv"));
    WriteFileBytes(FileSystem::JoinPath(folder, L"plan.qrv"), "a");
    WriteFileBytes(FileSystem::JoinPath(folder, L"plan1.qrv"), "b");
    EXPECT_EQ(FileSystem::JoinPath(folder, L"plan2.qrv"), FileSystem::GetUnusedNumberedPath(folder, L"plan", L"qrv"));
    EXPECT_TRUE(FileSystem::Exists(FileSystem::JoinPath(folder, L"plan*.qrv")));
}

// Sets only the last-write time. FILETIME ticks are 100 ns, and the 64-bit count is split into its
// low and high DWORDs.
void SetWriteTime(const EString& path, ULONGLONG ticks)
{
    HANDLE h = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME time = {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SetFileTime(h, nullptr, nullptr, &time);
    CloseHandle(h);
}

// On equal write times GetNewerFile answers its second argument. A missing file counts as older
// than any existing one, in either position. The later stamp is base + 10000000 ticks, one second
// on.
TEST(FileSystem, NewerFileAnswersTheSecondOnEqualTimesAndTreatsMissingAsOldest)
{
    EString folder = MakeTempFolder(L"newer");
    EString a = FileSystem::JoinPath(folder, L"a.qrv"), b = FileSystem::JoinPath(folder, L"b.qrv");
    WriteFileBytes(a, "a");
    WriteFileBytes(b, "b");
    const ULONGLONG base = 133000000000000000ULL;
    SetWriteTime(a, base);
    SetWriteTime(b, base);
    EXPECT_EQ(b, FileSystem::GetNewerFile(a, b));
    SetWriteTime(a, base + 10000000);
    EXPECT_EQ(a, FileSystem::GetNewerFile(a, b));
    EXPECT_EQ(b, FileSystem::GetNewerFile(FileSystem::JoinPath(folder, L"missing"), b));
    EXPECT_EQ(a, FileSystem::GetNewerFile(a, FileSystem::JoinPath(folder, L"missing")));
}

// The destination comes first and the source second. The call answers false for the same path, or
// when the target exists and overwrite is false. It answers true after a copy, as the file
// contents show.
TEST(FileSystem, CopyUnlessSame)
{
    EString folder = MakeTempFolder(L"copy");
    EString a = FileSystem::JoinPath(folder, L"a.txt"), b = FileSystem::JoinPath(folder, L"b.txt");
    WriteFileBytes(a, "one");
    EXPECT_FALSE(FileSystem::CopyFileUnlessSame(a, a, true));
    EXPECT_TRUE(FileSystem::CopyFileUnlessSame(b, a, false));
    EXPECT_EQ("one", ReadFileBytes(b));
    WriteFileBytes(a, "two");
    EXPECT_FALSE(FileSystem::CopyFileUnlessSame(b, a, false));
    EXPECT_TRUE(FileSystem::CopyFileUnlessSame(b, a, true));
    EXPECT_EQ("two", ReadFileBytes(b));
}

// Folders resolve against the sandbox. GetAppDataFolder creates its folder, which is why Exists
// holds. GetTempFileName creates the file it names, so the test deletes it. GetTempDirectory ends
// in a backslash.
TEST(FileSystem, ProgramAndUserFolders)
{
    EXPECT_EQ(testing_support::ExecutableFolder() + L"\\Language",
              std::wstring(FileSystem::GetProgramPath(L"Language")));
    EXPECT_EQ(testing_support::SandboxDocuments(), std::wstring(FileSystem::GetDocumentsFolder()));
    EString appData = FileSystem::GetAppDataFolder();
    EXPECT_EQ(testing_support::SandboxAppData() + L"\\Quorvelant", std::wstring(appData));
    EXPECT_TRUE(FileSystem::Exists(appData));
    EString temp = FileSystem::GetTempFileName();
    EXPECT_TRUE(FileSystem::Exists(temp));
    EXPECT_EQ(0u, FileSystem::GetFileTitle(temp).find(L"quo"));
    DeleteFileW(temp.c_str());
    EXPECT_EQ(L'\\', FileSystem::GetTempDirectory().back());
}

// QuoteArgument always adds the surrounding quotes, even for plain or empty text, and puts a
// backslash before each inner quote. Backslashes are doubled only in a run that ends at a quote,
// including the closing quote it adds: "A\" becomes "A\\" inside quotes. "C:\a b\c" keeps single
// backslashes. These match the argument-splitting rules of the Windows C runtime.
TEST(FileSystem, QuoteArgumentFollowsThePlatformRules)
{
    struct {
        const wchar_t* argument;
        const wchar_t* quoted;
    } cases[] = {
        {L"plain", L"\"plain\""},
        {L"", L"\"\""},
        {L"a b", L"\"a b\""},
        {L"Say \"hi\"", L"\"Say \\\"hi\\\"\""},
        {L"A\\", L"\"A\\\\\""},
        {L"C:\\x\\", L"\"C:\\x\\\\\""},
        {L"a\\\"b", L"\"a\\\\\\\"b\""},
        {L"C:\\a b\\c", L"\"C:\\a b\\c\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.quoted), FileSystem::QuoteArgument(c.argument)) << c.argument;
}

TEST(FileSystem, RunProgramKeepsEveryArgumentBoundary)
{
    EString folder = MakeTempFolder(L"run");
    EString out = FileSystem::JoinPath(folder, L"args.txt");
    // The arguments cover an inner quote, a trailing backslash, a space, an empty argument and
    // non-ASCII text. Each must come back as its own line, written as UTF-8.
    std::vector<EString> args = {L"--qv-echo-args", out, L"Say \"hi\"", L"A\\", L"two words", L"",
                                 L"\u00e9t\u00e9 /x:\"y\""};
    DWORD code = FileSystem::RunProgram(FileSystem::GetModulePath(), args, true);
    EXPECT_EQ(7u, code);
    EXPECT_EQ("Say \"hi\"\nA\\\ntwo words\n\n\xc3\xa9t\xc3\xa9 /x:\"y\"\n", ReadFileBytes(out));
}

// A program that cannot start raises ComError with a failing HRESULT and a description naming the
// file. RunCommand does the same for a quoted missing program.
TEST(FileSystem, AProgramThatCannotStartIsReported)
{
    EString folder = MakeTempFolder(L"nostart");
    try {
        FileSystem::RunProgram(FileSystem::JoinPath(folder, L"missing.exe"), {L"x"}, true);
        FAIL() << "no error raised";
    } catch (const ComError& e) {
        EXPECT_TRUE(FAILED(e.Error()));
        EXPECT_NE(std::wstring::npos, e.Description().find(L"missing.exe"));
    }
    EXPECT_THROW(FileSystem::RunCommand(L"\"" + FileSystem::JoinPath(folder, L"none.exe") + L"\"", false), ComError);
}

// A path names one file only when no current folder takes part in it: the second start's hand-over and the
// first start's own argument depend on it.
TEST(FileSystem, FullyQualifiedPathsNeedADriveRootOrAServerAndShare)
{
    struct Case {
        const wchar_t* path;
        bool qualified;
    } cases[] = {
        {L"C:\\plan.qrv", true},
        {L"c:/plans/plan.qrv", true},
        {L"C:\\a\\..\\plan.qrv", true},
        {L"Z:plan.qrv", false},          // relative to drive Z's current folder
        {L"Z:sub\\plan.qrv", false},
        {L"Z:", false},
        {L"\\folder\\plan.qrv", false},  // relative to the current drive
        {L"/folder/plan.qrv", false},
        {L"plan.qrv", false},
        {L".\\plan.qrv", false},
        {L"..\\plan.qrv", false},
        {L"", false},
        {L"1:\\plan.qrv", false},
        {L"\\\\server\\share\\plan.qrv", true},
        {L"\\\\server\\share", true},
        {L"//server/share/plan.qrv", true},
        {L"\\\\server", false},
        {L"\\\\server\\", false},
        {L"\\\\\\share\\plan.qrv", false},
        {L"\\\\?\\C:\\plan.qrv", true},
        {L"\\\\?\\UNC\\server\\share\\plan.qrv", true},
        {L"\\\\?\\plan.qrv", false},
        {L"\\\\.\\COM1", false},
        {L"\\\\.\\C:\\plan.qrv", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.qualified, FileSystem::IsFullyQualified(c.path)) << testing::PrintToString(std::wstring(c.path));
}

// A name the system keeps for a device is told, and what is said of such a file names it as the user gave it,
// not as the device the system makes of it (\\.\CON).
TEST(FileSystem, DeviceNamesAreToldAndKeptAsGiven)
{
    struct Case {
        const wchar_t* path;
        bool device;
        const wchar_t* full;
    } cases[] = {
        {L"C:\\Plans\\plan.qrv", false, L"C:\\Plans\\plan.qrv"},
        {L"C:\\Plans\\old\\..\\plan.qrv", false, L"C:\\Plans\\plan.qrv"},
        {L"C:\\Plans\\CON.qrv", true, L"C:\\Plans\\CON.qrv"},
        {L"C:\\Plans\\old\\..\\nul.qrv", true, L"C:\\Plans\\nul.qrv"},
        {L"C:\\Plans\\AUX", true, L"C:\\Plans\\AUX"},
        {L"C:\\Plans\\CONSOLE.qrv", false, L"C:\\Plans\\CONSOLE.qrv"},
        {L"C:\\Plans\\CON\\plan.qrv", false, L"C:\\Plans\\CON\\plan.qrv"},
        {L"\\\\.\\COM1", true, L"\\\\.\\COM1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        EXPECT_EQ(c.device, FileSystem::NamesDevice(c.path));
        EXPECT_EQ(std::wstring(c.full), std::wstring(FileSystem::GetFullFilePath(c.path)));
    }
    // GetFileName returns the last component with either kind of separator.
    EXPECT_EQ(L"CON.qrv", std::wstring(FileSystem::GetFileName(L"C:\\Plans\\CON.qrv")));
    EXPECT_EQ(L"plan.qrv", std::wstring(FileSystem::GetFileName(L"C:/Plans/plan.qrv")));
}

// A save that is killed after it wrote its temporary file leaves that file beside the plan, named after the
// process that wrote it. Once that process is gone the file is removed; nothing else is touched.
TEST(FileSystem, StaleTemporaryFilesOfEndedWritersAreRemoved)
{
    EString folder = MakeTempFolder(L"stale");
    EString plan = FileSystem::JoinPath(folder, L"plan.qrv");
    WriteFileBytes(plan, "<ROOT/>");

    // Another process that runs (held suspended for the test) and an ID that names no process.
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION child = {};
    std::wstring commandLine = L"\"" + FileSystem::GetModulePath() + L"\" --qv-echo-args nothing";
    // Started suspended, the child holds a real process ID without running any code. Ender's
    // destructor ends and closes it even when an ASSERT leaves the test early.
    ASSERT_TRUE(CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                               nullptr, &startup, &child));
    struct Ender {
        PROCESS_INFORMATION& process;
        ~Ender()
        {
            TerminateProcess(process.hProcess, 0);
            WaitForSingleObject(process.hProcess, 5000);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
    } ender{child};
    // Counts down in steps of 4 until OpenProcess fails, giving an ID that no running process
    // answers to.
    DWORD gone = 0x7FFFFFFC;
    for (HANDLE h; (h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, gone)) != nullptr; gone -= 4)
        CloseHandle(h);

    // Builds a name in the writer's form: title, '~', the process ID in hex, a fixed middle part,
    // a hex counter and ".tmp".
    auto name = [](const wchar_t* title, DWORD process, int n, const wchar_t* form = L"%ls~%lx-1a2b-%x.tmp") {
        wchar_t text[128];
        swprintf(text, 128, form, title, process, n);
        return std::wstring(text);
    };
    auto make = [&](const std::wstring& file) { WriteFileBytes(FileSystem::JoinPath(folder, file), "partial"); };
    const std::wstring stale[] = {
        name(L"plan", gone, 1),
        name(L"PLAN", gone, 2, L"%ls~%lX-1A2B-%X.TMP"),                   // names and hex ignore case
        name(L"plan", child.dwProcessId, 3),                              // the ID was given again since
    };
    for (const std::wstring& file : stale)
        make(file);
    {
        // A file last written a day ago cannot have come from a process started minutes ago.
        HANDLE file = CreateFileW(FileSystem::JoinPath(folder, stale[2]).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
        // One day in FILETIME ticks: 24 × 3600 seconds × 10^7 ticks per second.
        t.QuadPart -= 24ull * 3600 * 10000000;
        FILETIME dayAgo{t.LowPart, t.HighPart};
        EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &dayAgo));
        CloseHandle(file);
    }
    // Each of these differs from the stale form in one way: a writer still alive, this process,
    // another title, a longer title, a decimal ID, an extra suffix, or no ID part at all.
    const std::wstring kept[] = {
        L"plan.qrv",
        name(L"plan", child.dwProcessId, 4),           // its writer still runs
        name(L"plan", GetCurrentProcessId(), 5),       // this process's own
        name(L"other", gone, 6),                       // another plan's
        name(L"plan.qrv", gone, 7),                    // the autosave copy's (plan.qrv.auto)
        L"plan~" + std::to_wstring(gone) + L"-1.tmp",  // not the program's form
        name(L"plan", gone, 8) + L".bak",
        L"plan~notes.tmp",
        L"plan~zz-1-1.tmp",
        L"plan notes.tmp",
    };
    for (const std::wstring& file : kept) {
        if (file != L"plan.qrv")
            make(file);
    }
    // A folder that matches the pattern must survive, because only files are removed.
    std::wstring folderNamedLikeOne = FileSystem::JoinPath(folder, name(L"plan", gone, 9));
    ASSERT_TRUE(CreateDirectoryW(folderNamedLikeOne.c_str(), nullptr));

    // The return value counts the files removed: exactly the three stale ones. A second run finds
    // nothing.
    EXPECT_EQ(3, FileSystem::RemoveStaleTempFiles(plan));
    for (const std::wstring& file : stale)
        EXPECT_FALSE(FileSystem::Exists(FileSystem::JoinPath(folder, file))) << testing::PrintToString(file);
    for (const std::wstring& file : kept)
        EXPECT_TRUE(FileSystem::Exists(FileSystem::JoinPath(folder, file))) << testing::PrintToString(file);
    EXPECT_TRUE(FileSystem::Exists(folderNamedLikeOne));
    EXPECT_EQ(0, FileSystem::RemoveStaleTempFiles(plan));

    // The autosave copy's own temporary files go with it; a target in a missing folder finds nothing.
    EXPECT_EQ(1, FileSystem::RemoveStaleTempFiles(plan + L".auto"));
    EXPECT_FALSE(FileSystem::Exists(FileSystem::JoinPath(folder, name(L"plan.qrv", gone, 7))));
    EXPECT_EQ(0, FileSystem::RemoveStaleTempFiles(FileSystem::JoinPath(folder, L"missing\\plan.qrv")));
}

TEST(CommandLine, ParseTrimsQuotationMarks)
{
    // Parse returns 1 and sets hasPath when it finds a path, with surrounding quotation marks
    // removed. A pair of bare quotes counts as no path. Any single word, even "exit", is taken as
    // the path.
    CommandLine empty;
    EXPECT_EQ(0, empty.Parse(L"\"\""));
    EXPECT_EQ(0, empty.hasPath);
    EXPECT_EQ(0, empty.Parse(L""));
    CommandLine quoted;
    EXPECT_EQ(1, quoted.Parse(L"\"C:\\My Plans\\plan.qrv\""));
    EXPECT_EQ(1, quoted.hasPath);
    EXPECT_EQ(std::wstring(L"C:\\My Plans\\plan.qrv"), quoted.path);
    CommandLine word;
    EXPECT_EQ(1, word.Parse(L"exit"));
    EXPECT_EQ(std::wstring(L"exit"), word.path);
}

// Reads a REG_SZ value under the app key in HKEY_CURRENT_USER. Any failure gives "<missing>", so
// an absent value cannot be mistaken for an empty one. The size is in bytes, as RegGetValueW
// expects.
std::wstring ReadString(const wchar_t* subKey, const wchar_t* name)
{
    wchar_t buffer[512] = {};
    DWORD size = sizeof(buffer);
    if (RegGetValueW(HKEY_CURRENT_USER, GetAppKeyPath(subKey).c_str(), name, RRF_RT_REG_SZ, nullptr, buffer,
                     &size) != ERROR_SUCCESS)
        return L"<missing>";
    return buffer;
}

// Without an old "Recent File List" key, the migration creates nothing. With one, only File1
// moves, as Document1; File2 is dropped and DocumentCount is set to 4. The sizeof values include
// the terminating null that REG_SZ data carries.
TEST(AppRegistry, MigratesTheFirstOldRecentEntryOnce)
{
    EXPECT_EQ(std::wstring(L"Software\\Quorvelant\\Quorvelant\\Options"), GetAppKeyPath(L"Options"));
    MigrateRecentFileList();  // nothing to migrate: no key is made
    EXPECT_FALSE(AppKeyExists(L"Recent Document List"));

    HKEY old = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, GetAppKeyPath(L"Recent File List").c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                    &old, nullptr);
    const wchar_t first[] = L"C:\\plans\\first.qrv";
    const wchar_t second[] = L"C:\\plans\\second.qrv";
    RegSetValueExW(old, L"File1", 0, REG_SZ, reinterpret_cast<const BYTE*>(first), sizeof(first));
    RegSetValueExW(old, L"File2", 0, REG_SZ, reinterpret_cast<const BYTE*>(second), sizeof(second));
    RegCloseKey(old);

    MigrateRecentFileList();
    EXPECT_EQ(std::wstring(first), ReadString(L"Recent Document List", L"Document1"));
    EXPECT_EQ(std::wstring(L"<missing>"), ReadString(L"Recent Document List", L"Document2"));
    DWORD count = 0, size = sizeof(count);
    EXPECT_EQ(ERROR_SUCCESS, RegGetValueW(HKEY_CURRENT_USER, GetAppKeyPath(L"Recent Document List").c_str(),
                                          L"DocumentCount", RRF_RT_REG_DWORD, nullptr, &count, &size));
    EXPECT_EQ(4u, count);

    // A second run leaves a changed list alone.
    const wchar_t mine[] = L"C:\\plans\\mine.qrv";
    RegSetKeyValueW(HKEY_CURRENT_USER, GetAppKeyPath(L"Recent Document List").c_str(), L"Document1", REG_SZ, mine,
                    sizeof(mine));
    MigrateRecentFileList();
    EXPECT_EQ(std::wstring(mine), ReadString(L"Recent Document List", L"Document1"));
}

} // namespace
