// File sets: listing the shared files beside the executable and then the user's own, the language sub-folders,
// the user-file test, renaming within the folder only, and copying a file's dependants without leaving the
// target folder or following an include cycle for ever.
#include <gtest/gtest.h>
#include <algorithm>
#include "core/CTFile.h"
#include "core/FileSystem.h"
#include "core/Language.h"
#include "core/Options.h"
#include "features/CustomFiles.h"
#include "features/Report.h"
#include "support/Sandbox.h"

using testing_support::FileExists;
using testing_support::MakeTempFolder;
using testing_support::WriteFileBytes;

namespace {

// A kind of its own, so the folder beside the test executable is this test's alone.
class ScriptKind : public CustomFiles {
public:
    // The folder name is the one given here; the base class places it beside the executable and in
    // the user's app-data folder.
    explicit ScriptKind(const wchar_t* folder) : m_folder(folder) {}
    EString GetFolderName() override { return m_folder; }
    // The pattern order is the listing order within each folder: every *.js file before any *.vbs
    // file.
    void GetPatterns(std::vector<EString>& list) override
    {
        list.push_back(L"*.js");
        list.push_back(L"*.vbs");
    }

private:
    EString m_folder;
};

class FileSets : public testing::Test {
protected:
    void SetUp() override
    {
        // English is set so that no language sub-folder takes the place of the folders unless a
        // test chooses another language.
        Options::SetUiLanguage(LANG_ENGLISH);
        // The process ID in the name keeps concurrent runs from sharing, or removing, each other's
        // folders.
        folderName = L"ScriptKind" + std::to_wstring(GetCurrentProcessId());
        shared = FileSystem::GetProgramPath(folderName);
        user = FileSystem::JoinPath(FileSystem::GetAppDataFolder(), folderName);
    }
    void TearDown() override
    {
        // Zero clears the UI language again so that the next test starts from a known setting.
        Options::SetUiLanguage(0);
        // Only the language test writes a language file, and it must not outlast that test.
        if (!languageFile.empty())
            DeleteFileW(languageFile.c_str());
        testing_support::RemoveFolderTree(shared);
        testing_support::RemoveFolderTree(user);
    }
    // Only the file's existence matters to these tests, so a single byte is enough.
    static void Touch(const std::wstring& path) { WriteFileBytes(path, "x"); }

    EString folderName, shared, user, languageFile;
};

} // namespace

TEST_F(FileSets, SharedFilesComeFirstThenTheUsersInPatternOrder)
{
    ScriptKind kind(folderName.c_str());
    std::vector<EString> files;
    kind.ListFiles(files);
    // Fresh folders match nothing, and listing them is what creates them.
    EXPECT_TRUE(files.empty());
    // Both folders are made on the way.
    EXPECT_TRUE(FileSystem::Exists(shared));
    EXPECT_TRUE(FileSystem::Exists(user));

    // The files are made out of listing order, and same.js exists in both folders, so the expected
    // list tests ordering and duplicate titles.
    Touch(shared + L"\\b.vbs");
    Touch(shared + L"\\a.js");
    Touch(shared + L"\\notes.txt");
    CreateDirectoryW((shared + L"\\folder.js").c_str(), nullptr);  // a folder is not a file of the set
    Touch(user + L"\\same.js");
    Touch(shared + L"\\same.js");
    Touch(user + L"\\c.vbs");

    kind.ListFiles(files);
    // notes.txt matches neither pattern, and folder.js is a directory, so both are left out; the
    // two same.js files both appear, so equal titles are not merged.
    std::vector<EString> expected = {shared + L"\\a.js", shared + L"\\same.js", shared + L"\\b.vbs",
                                     user + L"\\same.js", user + L"\\c.vbs"};
    EXPECT_EQ(expected, files);

    std::vector<EString> names;
    kind.GetDisplayNames(files, names);
    // Display names are file titles without their extension; the two "same" entries stay apart.
    EXPECT_EQ((std::vector<EString>{L"a", L"same", L"b", L"same", L"c"}), names);
    std::vector<Feature> features;
    kind.GetFeatures(files, features);
    ASSERT_EQ(5u, features.size());
    std::vector<int> userFlags;
    for (const Feature& f : features) {
        userFlags.push_back(f.IsUserFile());
        EXPECT_EQ(0, f.UsesCategory());
        EXPECT_EQ(0, f.UsesPeriod());
    }
    // Only the last two paths, the ones under the user folder, are flagged as user files; neither
    // category nor period is used.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 1, 1}), userFlags);
}

TEST_F(FileSets, LanguageSubFoldersReplaceTheFolders)
{
    // The Dutch language file is written before Dutch is chosen; TearDown deletes it.
    languageFile = Language(LANG_DUTCH).GetFilePath();
    WriteFileBytes(languageFile, "Sun=Zon\n");
    ScriptKind kind(folderName.c_str());
    FileSystem::CreateFolder(shared);
    Touch(shared + L"\\english.js");

    // Dutch without a shared Dutch folder: the shared folder itself, and the user's Dutch folder, made now.
    Options::SetUiLanguage(LANG_DUTCH);
    std::vector<EString> files;
    kind.ListFiles(files);
    // With no shared Dutch folder the shared root is still listed, and the user's Dutch folder is
    // created even though it stays empty.
    EXPECT_EQ((std::vector<EString>{shared + L"\\english.js"}), files);
    EXPECT_TRUE(FileSystem::Exists(user + L"\\Dutch"));

    CreateDirectoryW((shared + L"\\Dutch").c_str(), nullptr);
    Touch(shared + L"\\Dutch\\dutch.js");
    Touch(user + L"\\Dutch\\mine.vbs");
    Touch(user + L"\\english-mine.vbs");
    files.clear();
    kind.ListFiles(files);
    // Once shared\Dutch exists, english.js is no longer listed, and english-mine.vbs in the user
    // root is hidden by user\Dutch.
    EXPECT_EQ((std::vector<EString>{shared + L"\\Dutch\\dutch.js", user + L"\\Dutch\\mine.vbs"}), files);
    EXPECT_TRUE(kind.IsUserFile(user + L"\\Dutch\\mine.vbs"));

    // English replaces nothing.
    Options::SetUiLanguage(LANG_ENGLISH);
    files.clear();
    kind.ListFiles(files);
    // Going back to English lists the roots again, so a language only changes where files are
    // looked for and never moves them.
    EXPECT_EQ((std::vector<EString>{shared + L"\\english.js", user + L"\\english-mine.vbs"}), files);
}

TEST_F(FileSets, UserFileTestComparesTheFolderExactly)
{
    ScriptKind kind(folderName.c_str());
    EString folder = kind.GetUserFolder();
    EXPECT_EQ(user, folder);
    EString upper = folder;
    std::transform(upper.begin(), upper.end(), upper.begin(), towupper);
    // The comparison is exact: letter case counts, the folder name must be followed by a
    // backslash, the folder itself is not a user file, and its sub-folders do hold user files.
    struct Case {
        EString path;
        bool expected;
    } cases[] = {
        {folder + L"\\x.js", true},
        {folder + L"\\Dutch\\x.js", true},
        {upper + L"\\x.js", false},        // other letter case
        {folder + L" old\\x.js", false},   // a sibling folder that only begins with the name
        {folder, false},                   // the folder itself
        {shared + L"\\x.js", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, kind.IsUserFile(c.path)) << c.path.c_str();
        // GetFeature must agree with IsUserFile, giving 1 or 0.
        EXPECT_EQ(c.expected ? 1 : 0, kind.GetFeature(c.path).IsUserFile()) << c.path.c_str();
    }
}

TEST_F(FileSets, RenameTakesAPlainFileNameAndKeepsTheExtension)
{
    ScriptKind kind(folderName.c_str());
    EString folder = kind.GetUserFolder();
    EString old = folder + L"\\Old.vbs";
    Touch(old);
    Touch(folder + L"\\Taken.vbs");

    // Each name here is refused: separators, drive or UNC prefixes, a stream colon, "..", a
    // trailing dot or blank, wildcards, angle brackets, device names (with or without an extension
    // or blank), the existing Taken, and a tab.
    const wchar_t* refused[] = {L"", L"..\\Escaped", L"..", L"sub\\New", L"sub/New", L"C:New", L"C:\\x\\New",
                                L"\\\\server\\share\\New", L"New:stream", L"a..b", L"New.", L"New ", L"Ne*w",
                                L"Ne?w", L"<New>", L"nul", L"CON", L"com1", L"LPT9.txt", L"aux .x", L"Taken",
                                L"Tab\tName"};
    for (const wchar_t* name : refused) {
        EXPECT_EQ(L"", kind.Rename(old, name)) << name;
        // A refusal returns an empty string and leaves the old file where it was.
        EXPECT_TRUE(FileExists(old)) << name;
    }
    EXPECT_TRUE(FileExists(folder + L"\\Taken.vbs"));
    // This is where "..\Escaped" would have put the file, one level above the user folder.
    EXPECT_FALSE(FileExists(FileSystem::GetDirectory(folder) + L"Escaped.vbs"));

    // Only the title is replaced; the .vbs extension comes from the old path.
    EString renamed = kind.Rename(old, L"New name");
    EXPECT_EQ(folder + L"\\New name.vbs", renamed);
    EXPECT_TRUE(FileExists(renamed));
    EXPECT_FALSE(FileExists(old));
    // Renaming a file to its own name returns the same path.
    EXPECT_EQ(renamed, kind.Rename(renamed, L"New name"));  // the same name: nothing to move
    // A source file that does not exist gives an empty result.
    EXPECT_EQ(L"", kind.Rename(folder + L"\\Missing.vbs", L"Other"));

    struct Case {
        const wchar_t* name;
        bool plain;
    } names[] = {{L"Report 2", true}, {L"caf\u00e9", true}, {L"a.b", true}, {L"console", true},
                 {L"COM10", true},    {L".hidden", true},   {L"..", false},  {L"CONOUT$", false}};
    for (const Case& c : names)
        EXPECT_EQ(c.plain, CustomFiles::IsPlainFileName(c.name)) << c.name;
}

TEST_F(FileSets, DependentFilesAreCopiedInsideTheTargetOnce)
{
    std::wstring source = MakeTempFolder(L"depsource");
    // The target one level deeper than the source, so that "../" from it names a place of its own.
    std::wstring target = MakeTempFolder(L"deptarget") + L"\\inner";
    CreateDirectoryW(target.c_str(), nullptr);
    std::wstring outside = MakeTempFolder(L"depoutside");
    // Builds an XSLT stylesheet with one xsl:include element for each href, in the order given.
    auto stylesheet = [](const std::vector<std::wstring>& includes) {
        std::wstring text = L"<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">";
        for (const std::wstring& href : includes)
            text += L"<xsl:include href=\"" + href + L"\"/>";
        return text + L"</xsl:stylesheet>";
    };
    CreateDirectoryW((source + L"\\Common").c_str(), nullptr);
    CreateDirectoryW((source + L"\\Common\\Deep").c_str(), nullptr);
    // Seen from target, "../" plus this path names a file beside inner, which the copy must never
    // write.
    std::wstring escapee = FileSystem::GetFileTitle(outside) + L"\\Secret.xsl";
    // Main mixes good includes with an upward path, an absolute path, a rooted path, a
    // drive-relative path, a URL, an empty href, and Common/../B.xsl, which resolves to B.xsl once
    // more.
    CTFile::WriteUtf8File(source + L"\\Main.xsl",
                          stylesheet({L"Common/A.xsl", L"B.xsl", L"../" + escapee, outside + L"\\Secret.xsl",
                                      L"\\Rooted.xsl", L"C:Drive.xsl", L"http://example.com/x.xsl", L"",
                                      L"Common/../B.xsl"}),
                          false);
    CTFile::WriteUtf8File(source + L"\\Common\\A.xsl", stylesheet({L"Deep/C.xsl", L"../B.xsl"}), false);
    // A self-include and the cycle B to Main to B must both end the walk, not loop.
    CTFile::WriteUtf8File(source + L"\\Common\\Deep\\C.xsl", stylesheet({L"C.xsl"}), false);  // includes itself
    CTFile::WriteUtf8File(source + L"\\B.xsl", stylesheet({L"Main.xsl", L"Common/A.xsl"}), false);  // a cycle
    CTFile::WriteUtf8File(outside + L"\\Secret.xsl", stylesheet({}), false);

    Report reports;
    std::vector<EString> written = reports.CopyDependentFiles(source + L"\\Main.xsl", target);
    std::sort(written.begin(), written.end());
    // Exactly three files, each written once, although B.xsl is reached from Main, from A and
    // through Common/../B.xsl.
    std::vector<EString> expected = {target + L"\\B.xsl", target + L"\\Common\\A.xsl",
                                     target + L"\\Common\\Deep\\C.xsl"};
    EXPECT_EQ(expected, written);
    for (const EString& path : expected)
        EXPECT_TRUE(FileExists(path)) << path.c_str();
    EXPECT_FALSE(FileExists(target + L"\\Main.xsl"));  // the source itself is the caller's to copy
    EXPECT_FALSE(FileExists(FileSystem::GetDirectory(target) + escapee));

    // Copying again replaces the copies.
    CTFile::WriteUtf8File(target + L"\\B.xsl", L"stale", false);
    reports.CopyDependentFiles(source + L"\\Main.xsl", target);
    EXPECT_NE(std::string::npos, testing_support::ReadFileBytes(target + L"\\B.xsl").find("Main.xsl"));
}
