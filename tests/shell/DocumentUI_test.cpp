// The program's own user interface of the document: a new document starts from the template the user picks.
#include <gtest/gtest.h>
#include <algorithm>
#include "core/FileSystem.h"
#include "core/MessageBox.h"
#include "features/Template.h"
#include "shell/DocumentUI.h"
#include "document/CQuorvelantDoc.h"
#include "support/Sandbox.h"
#include "tests/document/DocumentTestSupport.h"

using document_test::RecordingWindow;
using testing_support::ReadFileBytes;

namespace {

TEST(DocumentUITemplates, ANewDocumentStartsFromTheChosenTemplate)
{
    Template templates;
    std::vector<EString> paths;
    templates.ListFiles(paths);
    auto project = std::find(paths.begin(), paths.end(),
                             FileSystem::JoinPath(templates.GetSharedFolder(), L"Project.qrv"));
    ASSERT_NE(paths.end(), project);
    int pick = static_cast<int>(project - paths.begin());
    // The dialog runner answers IDOK with that index chosen, so NewDocument picks the template
    // without the real dialog.
    SetTemplatesDialogRunner([pick](HWND, TemplateChoice& choice) {
        choice.selected = pick;
        return static_cast<INT_PTR>(IDOK);
    });
    // The template's bytes, taken before, show that starting a document from it leaves the file
    // itself unchanged.
    std::string before = ReadFileBytes(*project);

    CQuorvelantDoc doc;
    doc.SetUserInterface(&DocumentUI::Instance());
    doc.NewDocument();
    EXPECT_NE(std::wstring::npos, doc.GetDataManager().GetXml().find(L"Collect the requirements"));
    EXPECT_EQ(L"", doc.GetPathName());
    EXPECT_EQ(0, doc.IsModified());
    EXPECT_EQ(before, ReadFileBytes(*project));
    // Clearing the runner keeps it from reaching later tests.
    SetTemplatesDialogRunner(nullptr);
}

// The real interface reaches the program's main window, once the frame has published it.
TEST(DocumentUserInterface, FollowsTheProgramsMainWindow)
{
    DocumentUI real;
    EXPECT_EQ(real.GetMainWindow(), nullptr);
    // With no main window published, ShowMessage answers IDCANCEL.
    EXPECT_EQ(real.ShowMessage(L"not shown", MB_OK), IDCANCEL);
    RecordingWindow window;
    SetMainWindow(window.hwnd());
    CQuorvelantDoc doc;
    doc.SetUserInterface(&real);
    // Marking the document changed retitles the published window, with a star after "Untitled".
    doc.SetModified(1);
    EXPECT_EQ(window.Text(), L"Untitled* - Quorvelant");
    // Unpublishing the window keeps it from outliving the recording window.
    SetMainWindow(nullptr);
}

} // namespace
