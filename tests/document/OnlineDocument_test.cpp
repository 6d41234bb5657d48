// The document's online commands without a window: the login loop through IDocumentUI against a small HTTP server
// of the test, the goal command turning goals into tasks, and the people operations feeding the sync queue.
#include <gtest/gtest.h>
#include <deque>
#include <string>
#include <vector>
#include "core/Options.h"
#include "core/Resource.h"
#include "kit/Base64.h"
#include "kit/XmlRpc.h"
#include "model/Category.h"
#include "model/FilterInfo.h"
#include "model/Person.h"
#include "model/TaskCard.h"
#include "document/CQuorvelantDoc.h"
#include "support/Sandbox.h"
#include "support/TestHttpServer.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/document/HintRecorder.h"

using document_test::ScriptedUI;
using testing_support::TestHttpServer;

namespace {

std::string SessionReply(const std::string& value)
{
    return TestHttpServer::Response(200, "<?xml version=\"1.0\"?><methodResponse><params><param><value><string>" +
                                             value + "</string></value></param></params></methodResponse>");
}

// One run of the login dialog: what it was given, and how the user ends it.
struct LoginRun {
    std::wstring userName;
    std::wstring password;
    int remember = -1;
};

struct LoginAnswer {
    bool ok = false;
    std::wstring userName;
    std::wstring password;
    int remember = 0;
};

class OnlineUI : public ScriptedUI {
public:
    std::deque<LoginAnswer> loginAnswers; // a run with none left is "Work offline"
    std::vector<LoginRun> loginRuns;
    // The goal picker: the positions of the offered goals the user picks; cancelled when empty.
    std::vector<size_t> goalPicks;
    std::vector<Goal> offeredGoals;
    int goalDialogs = 0;

    bool RunLoginDialog(EString& userName, EString& password, int& remember) override
    {
        loginRuns.push_back({userName, password, remember});
        if (loginAnswers.empty())
            return false;
        LoginAnswer answer = loginAnswers.front();
        loginAnswers.pop_front();
        if (answer.ok) {
            userName = answer.userName;
            password = answer.password;
            remember = answer.remember;
        }
        return answer.ok;
    }
    bool RunGoalsDialog(const std::vector<Goal>& offered, std::vector<Goal>& chosen) override
    {
        ++goalDialogs;
        offeredGoals = offered;
        for (size_t pick : goalPicks)
            chosen.push_back(offered.at(pick));
        return !goalPicks.empty();
    }
};

class OnlineDocument : public testing::Test {
protected:
    void SetUp() override
    {
        static bool loaded = false;
        if (!loaded)
            loaded = Resource::Load(EString(testing_support::ExecutableFolder().c_str()) +
                                    L"\\Language\\English.txt") == 1;
        ASSERT_TRUE(loaded);
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quorvelant");
        Options::SetServiceAddress(server.Address().c_str());
        doc.SetUserInterface(&ui);
        doc.GetDataManager().New();
        doc.SetModified(0);
        doc.Attach(&observer);
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quorvelant"); }

    bool RunCommand(int id)
    {
        kit::Msg command;
        command.message = WM_COMMAND;
        command.wParam = MAKEWPARAM(id, 0);
        LRESULT result = 0;
        return doc.ProcessWindowMessage(command, result);
    }

    TestHttpServer server;
    OnlineUI ui;
    CQuorvelantDoc doc;
    HintRecorder observer;
};

} // namespace

TEST_F(OnlineDocument, ARefusalIsShownAndTheDialogReturnsWithWhatWasTyped)
{
    server.Answer(SessionReply(""));
    ui.loginAnswers.push_back({true, L"anna", L"wrong", 1});
    ASSERT_TRUE(RunCommand(ID_TOOLS_LOGIN));

    // First the stored (empty) values, then, after the refusal, the ones last typed; then "Work offline".
    ASSERT_EQ(2u, ui.loginRuns.size());
    EXPECT_EQ(L"", ui.loginRuns[0].userName);
    EXPECT_EQ(L"", ui.loginRuns[0].password);
    EXPECT_EQ(0, ui.loginRuns[0].remember);
    EXPECT_EQ(L"anna", ui.loginRuns[1].userName);
    EXPECT_EQ(L"wrong", ui.loginRuns[1].password);
    EXPECT_EQ(1, ui.loginRuns[1].remember);
    ASSERT_EQ(1u, ui.messages.size());
    EXPECT_EQ(Resource::Translate(L"InvalidPasswordPrompt"), EString(ui.messages[0]));
    EXPECT_EQ(UINT(MB_OK | MB_ICONWARNING), ui.styles[0]);
    EXPECT_EQ(0, doc.GetSession().IsLoggedIn());
    EXPECT_EQ(1u, server.Requests().size());
}

TEST_F(OnlineDocument, AnAcceptedLoginEndsTheCommandAndIsOfferedNextTime)
{
    server.Answer(SessionReply("session-1"));
    ui.loginAnswers.push_back({true, L"anna", L"secret", 1});
    doc.OnLogin();
    EXPECT_EQ(1u, ui.loginRuns.size());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(1, doc.GetSession().IsLoggedIn());
    EXPECT_EQ(0, doc.IsModified()) << "a login is no change to the plan";

    // The next login shows the user name and the remembered password with the box ticked; unticking it and
    // logging in again forgets the password.
    ui.loginAnswers.push_back({true, L"anna", L"secret", 0});
    doc.OnLogin();
    ASSERT_EQ(2u, ui.loginRuns.size());
    EXPECT_EQ(L"anna", ui.loginRuns[1].userName);
    EXPECT_EQ(L"secret", ui.loginRuns[1].password);
    EXPECT_EQ(1, ui.loginRuns[1].remember);
    EXPECT_EQ(L"", Options::GetCustomToolBarButtons());

    doc.OnLogin();
    ASSERT_EQ(3u, ui.loginRuns.size());
    EXPECT_EQ(L"anna", ui.loginRuns[2].userName);
    EXPECT_EQ(L"", ui.loginRuns[2].password);
    EXPECT_EQ(0, ui.loginRuns[2].remember);
}

TEST_F(OnlineDocument, AnEarlierFormPasswordIsShownAndSealedEvenWhenTheUserWorksOffline)
{
    Options::SetUserName(L"anna");
    Options::SetCustomToolBarButtons(Base64::EncodeText(L"secret").c_str());
    doc.OnLogin();
    ASSERT_EQ(1u, ui.loginRuns.size());
    EXPECT_EQ(L"secret", ui.loginRuns[0].password);
    EXPECT_EQ(1, ui.loginRuns[0].remember);
    EString stored = Options::GetCustomToolBarButtons();
    EXPECT_NE(Base64::EncodeText(L"secret"), std::wstring(stored));
    EString password;
    bool earlierForm = true;
    ASSERT_TRUE(CRpcSession::ReadStoredPassword(stored, password, earlierForm));
    EXPECT_FALSE(earlierForm);
    EXPECT_EQ(L"secret", password);
    EXPECT_TRUE(server.Requests().empty());

    // Garbage is no password.
    Options::SetCustomToolBarButtons(L"#garbage#");
    doc.OnLogin();
    EXPECT_EQ(L"", ui.loginRuns[1].password);
    EXPECT_EQ(0, ui.loginRuns[1].remember);
}

TEST_F(OnlineDocument, WithoutTheProgramsDialogsBothCommandsCountAsCancelled)
{
    CQuorvelantDoc plain;
    plain.GetDataManager().New();
    plain.SetModified(0);
    plain.OnLogin();
    plain.OnFindGoals();
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(0, plain.IsModified());
}

TEST_F(OnlineDocument, TwoChosenGoalsBecomeOneGoalsCategoryWithTwoOneTaskCategories)
{
    ui.goalPicks = {0, 3};
    ASSERT_TRUE(RunCommand(ID_TOOLS_FIND_GOALS));
    ASSERT_EQ(1, ui.goalDialogs);
    // No goals stored: the default goals are offered, in order.
    ASSERT_EQ(45u, ui.offeredGoals.size());
    EXPECT_EQ(Resource::Translate(L"BuyAHouse"), ui.offeredGoals[0].GetName());

    DataManager& store = doc.GetDataManager();
    int goals = store.FindGoalsCategory();
    ASSERT_NE(0, goals);
    EXPECT_EQ(1, doc.IsModified());
    // The views are told the "Goals" category, which the category tree selects.
    EXPECT_EQ((std::vector<int>{goals}), observer.hints);

    std::vector<Category> sub;
    store.GetSubCategories(goals, sub);
    ASSERT_EQ(2u, sub.size());
    EXPECT_EQ(ui.offeredGoals[0].GetName(), sub[0].GetName());
    EXPECT_EQ(ui.offeredGoals[3].GetName(), sub[1].GetName());
    for (const Category& category : sub) {
        std::vector<TaskCard> tasks;
        store.GetTasks(category.GetId(), tasks, FilterInfo(), 0, 1, 0);
        ASSERT_EQ(1u, tasks.size());
        EXPECT_EQ(L"Thinking about: " + category.GetName(), tasks[0].GetName());
    }

    // Cancelling the picker changes nothing.
    doc.SetModified(0);
    observer.hints.clear();
    ui.goalPicks.clear();
    doc.OnFindGoals();
    EXPECT_EQ(2, ui.goalDialogs);
    EXPECT_EQ(0, doc.IsModified());
    EXPECT_TRUE(observer.hints.empty());
    sub.clear();
    store.GetSubCategories(goals, sub);
    EXPECT_EQ(2u, sub.size());
}

TEST_F(OnlineDocument, PeopleOperationsFeedTheSyncQueueAndNeverFailBecauseOfIt)
{
    Person ann(0, L"Ann", L"", L"", L"", 0);
    ASSERT_EQ(1, doc.AddPerson(0, ann));
    ann.SetFullName(L"Ann Smith");
    ASSERT_EQ(1, doc.UpdatePerson(ann));
    Person bert(0, L"Bert", L"", L"", L"", 0);
    ASSERT_EQ(1, doc.AddPerson(0, bert));
    doc.DeletePerson(bert.GetId());

    CSyncQueue& queue = doc.GetSyncQueue();
    EXPECT_EQ((std::vector<int>{ann.GetId(), ann.GetId(), bert.GetId()}), queue.GetPendingIds());
    ASSERT_EQ(1u, queue.GetPendingNames().size());
    EXPECT_EQ(L"Bert", queue.GetPendingNames()[0]);
    EXPECT_TRUE(ui.messages.empty());

    // A person the queue cannot read is skipped; the store's own error is reported as always.
    doc.DeletePerson(9999);
    EXPECT_EQ(1u, queue.GetPendingNames().size());
    EXPECT_EQ(1u, ui.messages.size());
}
