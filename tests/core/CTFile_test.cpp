/*
 * Tests the file wrapper: reading text by its mark, its open rules, whole-file writes that replace
 * the target only when complete, and its UTC write time. It also tests the log's line format and
 * its silence on failure. Each test works in its own temporary folder and checks the bytes on disk
 * directly. Counting the files there shows that no temporary file was left behind.
 */
#include <gtest/gtest.h>
#include <stdexcept>
#include "core/CTFile.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "kit/ComError.h"
#include "support/Sandbox.h"

using testing_support::MakeTempFolder;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

namespace {

// Opens an existing file for shared reading only, so reading never creates the file.
EString ReadUtf8Of(const EString& path)
{
    CTFile file(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    return file.ReadUtf8();
}

// Counts plain files, not folders, and answers 0 for a folder that cannot be listed. The write
// tests expect 1, the target alone, so any leftover temporary file fails them.
int CountFiles(const EString& folder)
{
    int count = 0;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(FileSystem::JoinPath(folder, L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ++count;
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return count;
}

TEST(CTFile, ReadsUtf8WithAndWithoutTheMark)
{
    EString folder = MakeTempFolder(L"utf8");
    struct {
        std::string bytes;
        std::wstring text;
    } cases[] = {
        {"", L""},
        {"\xEF\xBB\xBF", L""},
        {"\xEF\xBB\xBFkey=value", L"key=value"},
        {"caf\xC3\xA9 \xE4\xB8\xAD", L"caf\u00e9 \u4e2d"},
        {"ab", L"ab"},
    };
    // Each case gets its own numbered file, so no case reads another's bytes. An empty file and a
    // file holding only the mark both read as empty text.
    int i = 0;
    for (const auto& c : cases) {
        EString path = FileSystem::JoinPath(folder, L"f" + std::to_wstring(i++) + L".txt");
        WriteFileBytes(path, c.bytes);
        EXPECT_EQ(c.text, ReadUtf8Of(path)) << c.bytes;
    }
}

TEST(CTFile, ReadTextDecodesByTheMark)
{
    EString folder = MakeTempFolder(L"text");
    EString unicode = FileSystem::JoinPath(folder, L"u.txt");
    // The length 8 is given explicitly because the embedded zeros would otherwise end the literal:
    // 2 bytes of mark, then 2 for each of three characters.
    WriteFileBytes(unicode, std::string("\xFF\xFE" "a\0b\0\xE9\0", 8));
    CTFile u(unicode, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_EQ(1, u.IsUnicode());
    EXPECT_EQ(std::wstring(L"ab\u00e9"), u.ReadText(0));

    EString ansi = FileSystem::JoinPath(folder, L"a.txt");
    WriteFileBytes(ansi, "hello");
    CTFile a(ansi, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_EQ(0, a.IsUnicode());
    // On "hello", ReadText(2) answers "llo", the text after two characters. A fresh object asked
    // for 99, past the end, still answers the whole text.
    EXPECT_EQ(std::wstring(L"llo"), a.ReadText(2));
    CTFile beyond(ansi, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_EQ(std::wstring(L"hello"), beyond.ReadText(99));
}

TEST(CTFile, OpenAnswersZeroWhenOpenOrMissing)
{
    EString folder = MakeTempFolder(L"open");
    CTFile file;
    EXPECT_EQ(0, file.Open(FileSystem::JoinPath(folder, L"missing.txt"), GENERIC_READ, 0, OPEN_EXISTING));
    EString path = FileSystem::JoinPath(folder, L"x.txt");
    WriteFileBytes(path, "x");
    EXPECT_EQ(1, file.Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    // A second Open on an object that is already open answers 0 rather than reopening. A
    // never-opened object throws ComError when read.
    EXPECT_EQ(0, file.Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    CTFile closed;
    EXPECT_THROW(closed.ReadUtf8(), ComError);
}

TEST(CTFile, WriteUnicodeTextWritesTheMarkAndUtf16)
{
    EString folder = MakeTempFolder(L"unicode");
    EString path = FileSystem::JoinPath(folder, L"report.htm");
    CTFile::WriteUnicodeFile(path, L"<p>\u00e9</p>");
    // 18 bytes: the 2-byte mark, then 8 characters of 2 bytes each, low byte first.
    EXPECT_EQ(std::string("\xFF\xFE<\0p\0>\0\xE9\0<\0/\0p\0>\0", 18), ReadFileBytes(path));
    EXPECT_EQ(1, CountFiles(folder));
}

TEST(CTFile, AWholeFileWriteReplacesTheTargetOnlyWhenComplete)
{
    EString folder = MakeTempFolder(L"safe");
    EString path = FileSystem::JoinPath(folder, L"plan.qrv");
    WriteFileBytes(path, "previous");

    // A writer that fails half-way leaves the previous file and no temporary file.
    try {
        // The file is opened with CREATE_ALWAYS over an existing file, then abandoned by an
        // exception before the write is complete. Destroying the object must drop what it wrote
        // and keep the earlier content.
        CTFile file(path, GENERIC_WRITE, 0, CREATE_ALWAYS);
        file.WriteBytes("half", 4);
        throw std::runtime_error("interrupted");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ("previous", ReadFileBytes(path));
    EXPECT_EQ(1, CountFiles(folder));

    // A completed write replaces it.
    CTFile::WriteUtf8File(path, L"new \u00e9", false);
    EXPECT_EQ("new \xC3\xA9", ReadFileBytes(path));
    EXPECT_EQ(1, CountFiles(folder));
}

TEST(CTFile, AReplaceThatCannotHappenIsReportedAndKeepsTheTarget)
{
    EString folder = MakeTempFolder(L"locked");
    EString path = FileSystem::JoinPath(folder, L"plan.qrv");
    WriteFileBytes(path, "previous");
    // Another process holding the file without sharing stops the replacement.
    HANDLE holder = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    EXPECT_THROW(CTFile::WriteUtf8File(path, L"new", false), ComError);
    CloseHandle(holder);
    // Checked only after the holder is closed. The failed replacement must also have removed its
    // temporary file.
    EXPECT_EQ("previous", ReadFileBytes(path));
    EXPECT_EQ(1, CountFiles(folder));
}

TEST(CTFile, LastWriteTimeIsAnOleDateInUtc)
{
    EString folder = MakeTempFolder(L"time");
    EString path = FileSystem::JoinPath(folder, L"t.txt");
    WriteFileBytes(path, "t");
    HANDLE h = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // The same SYSTEMTIME feeds both the file time and the expected OLE date. SystemTimeToFileTime
    // does no zone conversion, so the two match only if GetLastWriteTime answers UTC. The
    // tolerance of 1e-6 days is under a tenth of a second.
    SYSTEMTIME st = {2026, 3, 0, 15, 12, 30, 0, 0};
    FILETIME ft;
    SystemTimeToFileTime(&st, &ft);
    SetFileTime(h, nullptr, nullptr, &ft);
    CloseHandle(h);
    CTFile file(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    DATE expected = 0;
    SystemTimeToVariantTime(&st, &expected);
    EXPECT_NEAR(expected, file.GetLastWriteTime(), 1e-6);
}

TEST(Log, AppendsWholeLinesInTheDocumentsFolder)
{
    EString path = GetLogFilePath();
    EXPECT_EQ(testing_support::SandboxDocuments() + L"\\QuorvelantLog.txt", std::wstring(path));
    // Deleting first leaves only this test's two lines in the file; each "\n" is written as
    // "\r\n".
    DeleteFileW(path.c_str());
    LogMessage(L"CATCH 0x%x: %s\n", 0x80004003u, L"Zeiger \u4e2d ung\u00fcltig");
    LogMessage(L"OnNewPlan(%d)\n", 5);
    // Characters outside the code page become a replacement character; the rest of the line stays.
    EXPECT_EQ("CATCH 0x80004003: Zeiger ? ung\xFCltig\r\nOnNewPlan(5)\r\n", ReadFileBytes(path));
}

TEST(Log, AnUnwritableLogIsSilent)
{
    EString path = GetLogFilePath();
    DeleteFileW(path.c_str());
    // A folder at the log's path makes the file impossible to create. LogMessage must neither
    // throw nor leave a file once the folder is removed.
    CreateDirectoryW(path.c_str(), nullptr);  // a folder where the log file should be
    LogMessage(L"dropped\n");
    RemoveDirectoryW(path.c_str());
    EXPECT_FALSE(FileSystem::Exists(path));
}

} // namespace
