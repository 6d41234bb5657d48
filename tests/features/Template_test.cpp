// New-document templates: shown by the title of their properties, renamed by writing that title, the shipped
// templates, and the choice of a template when the user makes a new document.
#include <gtest/gtest.h>
#include <algorithm>
#include "core/FileSystem.h"
#include "features/Template.h"
#include "model/DataManager.h"
#include "model/DocProperties.h"
#include "support/Sandbox.h"

using testing_support::MakeTempFolder;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

namespace {

// Each test gets a fresh temporary folder, and Write puts the given bytes there as a template
// file. Title reads a file's title back through DataManager and DocProperties, without Template,
// so a rename can be checked apart from the code that did it. The choosing test replaces the
// template dialog with SetTemplatesDialogRunner, and TearDown removes that replacement so it does
// not reach later tests.
class Templates : public testing::Test {
protected:
    void SetUp() override { folder = MakeTempFolder(L"templates"); }
    void TearDown() override { SetTemplatesDialogRunner(nullptr); }
    EString Write(const wchar_t* name, const char* text)
    {
        EString path = FileSystem::JoinPath(folder, name);
        WriteFileBytes(path, text);
        return path;
    }
    static EString Title(const EString& path)
    {
        DataManager store;
        store.Load(path);
        DocProperties properties;
        store.GetProperties(properties);
        return properties.GetTitle();
    }

    EString folder;
};

} // namespace

TEST_F(Templates, DisplayNameIsThePropertiesTitleElseTheFileTitle)
{
    struct Case {
        const wchar_t* file;
        const char* text;
        const wchar_t* expected;
    } cases[] = {
        {L"Titled.qrv", "<ROOT><PROPERTIES TITLE=\"Weekly plan\" AUTHOR=\"A\"/></ROOT>", L"Weekly plan"},
        {L"Empty title.qrv", "<ROOT><PROPERTIES TITLE=\"\" AUTHOR=\"A\"/></ROOT>", L"Empty title"},
        {L"No properties.qrv", "<ROOT><CATEGORY ID=\"1\" NAME=\"x\"/></ROOT>", L"No properties"},
        {L"Broken.qrv", "<ROOT><PROPERTIES TITLE=\"Never\">", L"Broken"},
    };
    Template templates;
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, templates.GetDisplayName(Write(c.file, c.text))) << c.file;
    // A file that does not exist is still named after its file name.
    EXPECT_EQ(L"Missing", templates.GetDisplayName(FileSystem::JoinPath(folder, L"Missing.qrv")));
}

TEST_F(Templates, RenameWritesTheTitleAndKeepsTheRest)
{
    Template templates;
    EString path = Write(L"Plan.qrv", "<ROOT><CATEGORY ID=\"4\" NAME=\"Kept\"><TASK ID=\"9\" NAME=\"Also kept\"/>"
                                      "</CATEGORY><PROPERTIES AUTHOR=\"Ann\" TITLE=\"Old\"/></ROOT>");
    // A rename answers the same path.
    EXPECT_EQ(path, templates.Rename(path, L"New title"));
    EXPECT_EQ(L"New title", templates.GetDisplayName(path));
    std::string bytes = ReadFileBytes(path);
    // The task and the author outlast the rewrite.
    EXPECT_NE(std::string::npos, bytes.find("Also kept"));
    EXPECT_NE(std::string::npos, bytes.find("AUTHOR=\"Ann\""));

    // A file with no properties element gains a title.
    EString bare = Write(L"Bare.qrv", "<ROOT><CATEGORY ID=\"1\" NAME=\"x\"/></ROOT>");
    EXPECT_EQ(bare, templates.Rename(bare, L"Named"));
    EXPECT_EQ(L"Named", Title(bare));

    // An empty title answers "" and writes nothing.
    EXPECT_EQ(L"", templates.Rename(bare, L""));
    EXPECT_EQ(L"Named", Title(bare));
    // Load errors go to the caller, and the file stays as it was.
    EString broken = Write(L"Broken.qrv", "<ROOT><PROPERTIES");
    EXPECT_THROW(templates.Rename(broken, L"Name"), ComError);
    EXPECT_EQ("<ROOT><PROPERTIES", ReadFileBytes(broken));
}

TEST_F(Templates, ShippedTemplatesAreListedByTitleAndLoadAsPlans)
{
    Template templates;
    std::vector<EString> paths;
    templates.ListFiles(paths);
    std::vector<EString> names;
    templates.GetDisplayNames(paths, names);
    for (const wchar_t* title : {L"Software project", L"Work and personal planner"})
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), EString(title))) << title;
    for (const EString& path : paths) {
        // Only the shipped templates are loaded; the user's own files are skipped.
        if (templates.IsUserFile(path))
            continue;
        DataManager store;
        store.Load(path);
        store.OnLoaded();
        // Each shipped template loads as a plan that has at least one category.
        EXPECT_TRUE(store.GetFirstChild().SelectSingleNode(L"CATEGORY")) << path.c_str();
    }
}

TEST_F(Templates, ChoosingATemplateForANewDocument)
{
    Template templates;
    std::vector<EString> paths;
    templates.ListFiles(paths);
    std::vector<EString> names;
    templates.GetDisplayNames(paths, names);
    ASSERT_FALSE(paths.empty());

    TemplateChoice seen;
    INT_PTR answer = IDOK;
    int pick = 0;
    // Stands in for the dialog: it records the choice offered, selects pick and answers answer.
    SetTemplatesDialogRunner([&](HWND, TemplateChoice& choice) {
        seen = choice;
        choice.selected = pick;
        return answer;
    });
    EString path = L"stale";
    // Pick 0 with OK chooses the first listed template, and the answer is 1.
    EXPECT_EQ(1, ChooseNewDocumentTemplate(path));
    EXPECT_EQ(paths[0], path);
    EXPECT_EQ(names, seen.names);

    struct Case {
        INT_PTR answer;
        int pick;
        int result;
    } cases[] = {{IDOK, -1, 1}, {IDOK, static_cast<int>(paths.size()), 1}, {IDCANCEL, 0, 0}};
    for (const Case& c : cases) {
        answer = c.answer;
        pick = c.pick;
        path = L"stale";
        EXPECT_EQ(c.result, ChooseNewDocumentTemplate(path)) << c.pick;
        EXPECT_EQ(L"", path) << c.pick;  // a blank document, or nothing when cancelled
    }

    // Without a dialog every new document starts blank.
    SetTemplatesDialogRunner(nullptr);
    path = L"stale";
    EXPECT_EQ(1, ChooseNewDocumentTemplate(path));
    EXPECT_EQ(L"", path);
}
