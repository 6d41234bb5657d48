// The document's login and goal commands with the program's real dialogs: a refused login shows why and opens
// the dialog again with what was typed; the goal picker offers the default goals and the chosen ones become the
// "Goals" category, which the views are told to select.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "core/MessageBox.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "kit/ListView.h"
#include "model/Category.h"
#include "model/FilterInfo.h"
#include "model/TaskCard.h"
#include "resources/resource.h"
#include "shell/DocumentUI.h"
#include "document/CQuorvelantDoc.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/TestHttpServer.h"
#include "support/WindowTest.h"
#include "tests/shell/MainFrameTestSupport.h"

namespace {

using testing_support::TestHttpServer;
using testing_support::WindowText;

// Keeps every hint the document sends, unlike RecordingView, which drops the task-order notice.
// The goal test compares the whole list, so any extra notice fails it.
class HintRecorder : public IObserver {
public:
    std::vector<int> hints;
    void OnUpdate(ISubject*, int hint) override { hints.push_back(hint); }
};

// A bare document with no main frame, asking the local test server, with an empty user name, a new
// unchanged plan and a recorder listening. It runs the program's real dialogs.
class OnlineCommands : public testing::Test {
protected:
    void SetUp() override
    {
        // The English texts must load first: the dialogs and boxes take their strings from
        // Resource, and the checks compare against Resource::Translate.
        ASSERT_EQ(1, Resource::Load(EString(testing_support::ExecutableFolder().c_str()) + L"\\Language\\English.txt"));
        // The host window is set as the main window for the test; TearDown clears it again.
        SetMainWindow(host);
        // Every service request goes to the local server, whose answers each test scripts.
        // TearDown puts back a fixed public address, not whatever was set before.
        Options::SetServiceAddress(server.Address().c_str());
        // The login test checks this is still empty after a refused login, which shows nothing was
        // stored.
        Options::SetUserName(L"");
        Options::SetCustomToolBarButtons(L"");
        Options::SetResetCookie(0);
        // With the program's own document UI, the document's questions open real dialogs, which
        // the ModalDriver answers.
        doc.SetUserInterface(&DocumentUI::Instance());
        doc.GetDataManager().New();
        // New marks the store as changed; clearing the flag starts each test from an unchanged
        // plan.
        doc.SetModified(0);
        // Attached after the plan is made, so the recorder holds only what the command under test
        // sends. TearDown detaches it before doc and observer are destroyed.
        doc.Attach(&observer);
    }
    void TearDown() override
    {
        doc.Detach(&observer);
        SetMainWindow(nullptr);
        Options::SetServiceAddress(L"https://www.quorvelant.example");
    }

    testing_support::HostWindow host{L"Quorvelant"};
    TestHttpServer server;
    CQuorvelantDoc doc;
    HintRecorder observer;
};

} // namespace

TEST_F(OnlineCommands, ARefusedLoginIsShownAndTheDialogReopensWithTheLastValues)
{
    // One scripted answer whose value is an empty string; the test expects the document to treat
    // it as a refused login.
    server.Answer(TestHttpServer::Response(
        200, "<methodResponse><params><param><value><string></string></value></param></params></methodResponse>"));
    std::wstring shown, userAgain, passwordAgain;
    // The steps run in order, each on the next modal window: the login dialog, the box saying why,
    // then the login dialog again.
    testing_support::ModalDriver driver([&](HWND login) {
        SetDlgItemTextW(login, IDC_LOGIN_USER_NAME, L"anna");
        SetDlgItemTextW(login, IDC_LOGIN_PASSWORD, L"wrong");
        // OK sends the typed name and password to the server, which is the single request counted
        // below.
        testing_support::PressButton(login, IDOK);
    });
    driver.Then([&](HWND box) {
        shown = testing_support::MessageBoxText(box);
        testing_support::PressButton(box, IDOK);
    });
    // The reopened dialog is read before Cancel: it must hold what was typed, not blank fields.
    driver.Then([&](HWND login) {
        userAgain = WindowText(GetDlgItem(login, IDC_LOGIN_USER_NAME));
        passwordAgain = WindowText(GetDlgItem(login, IDC_LOGIN_PASSWORD));
        testing_support::SaveScreenshot(login);
        testing_support::PressButton(login, IDCANCEL);
    });
    // The command goes straight to the document's message map, as the frame would route it; true
    // means the document handled it.
    kit::Msg command;
    command.message = WM_COMMAND;
    command.wParam = MAKEWPARAM(ID_TOOLS_LOGIN, 0);
    LRESULT result = 0;
    ASSERT_TRUE(doc.ProcessWindowMessage(command, result));
    EXPECT_TRUE(driver.AllRan());
    EXPECT_EQ(std::wstring(Resource::Translate(L"InvalidPasswordPrompt")), shown);
    EXPECT_EQ(L"anna", userAgain);
    EXPECT_EQ(L"wrong", passwordAgain);
    // One request only: cancelling the second dialog asks the server nothing.
    EXPECT_EQ(1u, server.Requests().size());
    EXPECT_EQ(L"", Options::GetUserName());
}

TEST_F(OnlineCommands, TwoDefaultGoalsBecomeTheGoalsCategoryWhichTheViewsSelect)
{
    int rows = 0;
    std::wstring first;
    bool okAtFirst = true;
    // The picker is read before anything is chosen: its row count, the first row's text, and
    // whether OK is enabled with no choice made.
    testing_support::ModalDriver driver([&](HWND picker) {
        kit::ListView list(GetDlgItem(picker, IDC_GOALS_LIST));
        rows = list.ItemCount();
        first = list.ItemText(0);
        okAtFirst = IsWindowEnabled(GetDlgItem(picker, IDOK)) != FALSE;
        // Rows 0 and 4 are chosen. The checks below expect them as the two sub-categories, in row
        // order.
        list.Select(0);
        list.Select(4);
        list.EnsureVisible(4);
        testing_support::SaveScreenshot(picker);
        testing_support::PressButton(picker, IDOK);
    });
    kit::Msg command;
    command.message = WM_COMMAND;
    command.wParam = MAKEWPARAM(ID_TOOLS_FIND_GOALS, 0);
    LRESULT result = 0;
    ASSERT_TRUE(doc.ProcessWindowMessage(command, result));
    EXPECT_TRUE(driver.AllRan());
    EXPECT_EQ(45, rows);
    EXPECT_EQ(std::wstring(Resource::Translate(L"BuyAHouse")), first);
    EXPECT_FALSE(okAtFirst);

    DataManager& store = doc.GetDataManager();
    // A result of 0 means there is no Goals category; the frame test below expects 0 after a
    // cancelled picker.
    int goals = store.FindGoalsCategory();
    ASSERT_NE(0, goals);
    // Exactly one notice, whose hint is the new category's id; this is how the views are told to
    // select it.
    EXPECT_EQ((std::vector<int>{goals}), observer.hints);
    std::vector<Category> sub;
    store.GetSubCategories(goals, sub);
    ASSERT_EQ(2u, sub.size());
    EXPECT_EQ(std::wstring(Resource::Translate(L"BuyAHouse")), std::wstring(sub[0].GetName()));
    EXPECT_EQ(std::wstring(Resource::Translate(L"ExerciseRegularly")), std::wstring(sub[1].GetName()));
    for (const Category& category : sub) {
        std::vector<TaskCard> tasks;
        // Each chosen goal brings one task of its own into its category.
        store.GetTasks(category.GetId(), tasks, FilterInfo(), 0, 1, 0);
        EXPECT_EQ(1u, tasks.size());
    }
}

// ---- From the main window ------------------------------------------------------------------------------------------

namespace {

// The main-frame fixture: a real frame on the test display with a new untitled document.
class OnlineFromTheFrame : public main_frame_test::MainFrame {};

// Keeps only the grayed and disabled bits, so 0 means the item can be chosen.
UINT MenuFlags(HMENU menu, UINT command)
{
    return GetMenuState(menu, command, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED);
}

} // namespace

TEST_F(OnlineFromTheFrame, F4AndTheMenuOpenTheRealDialogsOwnedByTheMainWindowWhichCountsThem)
{
    ASSERT_EQ(1, Resource::Load(EString(testing_support::ExecutableFolder().c_str()) + L"\\Language\\English.txt"));
    // Without the scripted answers, the login and goal dialogs that come up are the program's real
    // ones, driven below.
    frame->SetUserInterface(nullptr);
    HMENU menu = GetMenu(*frame);
    // Each top-level popup gets the message it gets when opened, so the frame sets its items'
    // state before they are read.
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        if (HMENU sub = GetSubMenu(menu, i))
            SendMessageW(*frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(i, FALSE));
    EXPECT_EQ(0u, MenuFlags(menu, ID_TOOLS_LOGIN));
    EXPECT_EQ(0u, MenuFlags(menu, ID_TOOLS_FIND_GOALS));

    std::vector<std::wstring> captions;
    std::vector<HWND> owners;
    std::vector<bool> counted;
    auto record = [&](HWND dialog) {
        captions.push_back(WindowText(dialog));
        owners.push_back(GetWindow(dialog, GW_OWNER));
        // Read while the dialog is up: the frame must count the dialog as one of the program's
        // open boxes.
        counted.push_back(frame->IsProgramBoxOpen());
        testing_support::PressButton(dialog, IDCANCEL);
    };
    testing_support::ModalDriver driver(record);
    driver.Then(record);
    // F4 goes to the task list through PreTranslateMessage, as the message loop would send it;
    // true means the frame took the key.
    MSG key{};
    key.hwnd = frame->GetTaskList();
    key.message = WM_KEYDOWN;
    key.wParam = VK_F4;
    EXPECT_TRUE(frame->PreTranslateMessage(&key));
    SendMessageW(*frame, WM_COMMAND, ID_TOOLS_LOGIN, 0);
    EXPECT_TRUE(driver.AllRan());
    // F4 opened Find Goals and the menu command opened Log In, in that order.
    EXPECT_EQ((std::vector<std::wstring>{L"Find Goals", L"Log In"}), captions);
    EXPECT_EQ((std::vector<HWND>{*frame, *frame}), owners);
    EXPECT_EQ((std::vector<bool>{true, true}), counted);
    // With both dialogs closed, none is counted as open.
    EXPECT_FALSE(frame->IsProgramBoxOpen());
    // The cancelled picker made no Goals category.
    EXPECT_EQ(0, frame->GetDocument().GetDataManager().FindGoalsCategory());
}
