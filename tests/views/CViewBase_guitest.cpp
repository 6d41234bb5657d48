// The view base on the real main frame (activation and command states, forwarded messages, Enter, context
// menus, the drag start) and one drag between two test windows through the registered drop target.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include "kit/ListView.h"
#include "model/IdList.h"
#include "resources/resource.h"
#include "shell/CMainFrame.h"
#include "ui/CAtlDropSource.h"
#include "ui/CTreeDropTarget.h"
#include "ui/Clipboard.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/shell/MainFrameTestSupport.h"
#include "tests/views/ViewBaseTestMenus.h"
#include "views/CViewBase.h"

namespace {

using main_frame_test::MainFrame;
using main_frame_test::SentMessageLog;

// A view on the base that records what reaches it, reports two commands, and takes drops of the program's own
// drags into its list.
class RecordingBaseView : public CViewBase<RecordingBaseView, CQuorvelantDoc>, public ISimpleDropCallback {
public:
    DECLARE_WND_SUPERCLASS(L"QuorTestBaseView", WC_LISTVIEWW)
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | LVS_REPORT | LVS_NOCOLUMNHEADER;
    static constexpr DWORD kExStyle = WS_EX_CLIENTEDGE;

    HWND Create(HWND parent) override { return WindowImpl::Create(parent); }

    BEGIN_MSG_MAP(RecordingBaseView)
        MESSAGE_HANDLER(WM_COMMAND, OnCommand)
        MESSAGE_HANDLER(WM_CHAR, OnChar)
        CHAIN_MSG_MAP(CViewBase)
    END_MSG_MAP()

    LRESULT OnCommand(kit::Msg& m)
    {
        commands.push_back(m.Id());
        commandLParams.push_back(m.lParam);
        auto answer = answers.find(m.Id());
        return answer == answers.end() ? 0 : answer->second;
    }
    // A key the view itself takes and answers non-zero.
    LRESULT OnChar(kit::Msg&)
    {
        ++chars;
        return 1;
    }

    void UpdateUI(int flag) override
    {
        updates.push_back(flag);
        CommandUIState add(ID_TASK_ADD);
        add.SetEnabled(flag ? 1 : 0);
        SendCommandState(add);
        CommandUIState remove(ID_TASK_DELETE);
        remove.SetEnabled(flag ? 1 : 0);
        remove.SetCheck(flag ? 1 : 0);
        SendCommandState(remove);
    }

    // ISimpleDropCallback
    bool CanAccept(IDataObject* data) override
    {
        bool ours = Clipboard::HasFormat(data);
        accepted.push_back(ours);
        return ours;
    }
    void OnDragLeave() override { ++leaves; }
    void OnDragOver(int x, int y) override { overs.push_back(POINT{x, y}); }
    bool OnDrop(IDataObject* data, int x, int y, DWORD effect) override
    {
        dropped.push_back(ReadIdList(data, Clipboard::GetFormat()));
        dropEffects.push_back(effect);
        dropPoint = POINT{x, y};
        // What arrived, as rows of the list (what the screenshot shows).
        kit::ListView list(m_hWnd);
        if (list.ColumnCount() == 0)
            list.InsertColumn(0, L"Dropped", 260);
        for (int id : dropped.back().ids)
            list.InsertItem(list.ItemCount(), L"Task " + std::to_wstring(id) +
                                                  (effect == DROPEFFECT_COPY ? L" (copied)" : L" (moved)"));
        return true;
    }

    std::vector<UINT> commands;
    std::vector<LPARAM> commandLParams;
    std::map<UINT, LRESULT> answers;
    std::vector<int> updates;
    int chars = 0;
    std::vector<bool> accepted;
    int leaves = 0;
    std::vector<POINT> overs;
    std::vector<IdList> dropped;
    std::vector<DWORD> dropEffects;
    POINT dropPoint{};
    CTreeDropTarget dropTarget;
};

MSG Forwarded(HWND window, UINT message, WPARAM wParam, LPARAM lParam = 0)
{
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    return msg;
}

LRESULT Forward(HWND view, MSG msg)
{
    return SendMessageW(view, WM_FORWARDMSG, 0, reinterpret_cast<LPARAM>(&msg));
}

// Where each of the frame's received messages of interest stands in the log, in order.
std::vector<UINT> MessagesTo(const SentMessageLog& log, HWND frame)
{
    std::vector<UINT> messages;
    for (const auto& e : log.entries)
        if (e.hwnd == frame && (e.message == UM_DISABLE_DYNAMIC || e.message == UM_REFRESH_UI ||
                                e.message == UM_COMMAND_STATE || e.message == UM_UPDATE_POPUP ||
                                e.message == UM_TRACK_POPUP))
            messages.push_back(e.message);
    return messages;
}

std::vector<int> StatesTo(const SentMessageLog& log, HWND frame)
{
    std::vector<int> ids;
    for (const auto& e : log.To(frame, UM_COMMAND_STATE))
        ids.push_back(e.state.commandId);
    return ids;
}

class ViewBaseOnFrame : public MainFrame {
protected:
    void SetUp() override
    {
        MainFrame::SetUp();
        ASSERT_NE(static_cast<ICreatableWindow&>(view).Create(*frame), nullptr);
        MoveWindow(view, 0, 0, 120, 80, FALSE);
        frame->AddView(&view);
    }
    void TearDown() override
    {
        if (frame)
            frame->GetDocument().Detach(&view);
        MainFrame::TearDown();
    }
    RecordingBaseView view;
};

TEST_F(ViewBaseOnFrame, TheViewsAreMadeThroughTheirInterfaceAndTheTaskListIsActiveAfterStartUp)
{
    CQuorvelantDoc& doc = frame->GetDocument();
    ASSERT_TRUE(testing_support::PumpUntil([&] { return doc.GetActiveView() == frame->GetTaskList().m_hWnd; }))
        << "the task list becomes the active view once the start-up document is there";

    // Every view has its window (made through ICreatableWindow) and its document (from the first notification),
    // and they hear the document in order, the test's view last.
    ICreatableWindow* views[] = {&frame->GetTaskList(), &frame->GetCategoryTree(), &frame->GetDailyPlan(),
                                 &frame->GetCalendar(), &frame->GetPeople()};
    for (ICreatableWindow* v : views)
        EXPECT_TRUE(IsWindow(v->GetHwnd()));
    EXPECT_EQ(frame->GetTaskList().GetDocument(), &doc);
    EXPECT_EQ(frame->GetCategoryTree().GetDocument(), &doc);
    EXPECT_EQ(frame->GetDailyPlan().GetDocument(), &doc);
    EXPECT_EQ(frame->GetCalendar().GetDocument(), &doc);
    EXPECT_EQ(frame->GetPeople().GetDocument(), &doc);
    const std::vector<IObserver*> order = {&frame->GetTaskList(), &frame->GetCategoryTree(), &frame->GetDailyPlan(),
                                           &frame->GetCalendar(), &frame->GetPeople(), &view};
    EXPECT_EQ(doc.GetObservers(), order);

    // The interface's operations reach the view's window.
    ICreatableWindow& calendar = frame->GetCalendar();
    EXPECT_EQ(calendar.SendMessage(WM_GETDLGCODE, 0, 0), DefWindowProcW(calendar.GetHwnd(), WM_GETDLGCODE, 0, 0));
    EXPECT_EQ(calendar.SetTimer(IDT_AUTO_SCROLL, 10000), static_cast<UINT_PTR>(IDT_AUTO_SCROLL));
    EXPECT_TRUE(calendar.KillTimer(IDT_AUTO_SCROLL));
    EXPECT_FALSE(calendar.KillTimer(IDT_AUTO_SCROLL)) << "no such timer any more";
    EXPECT_TRUE(calendar.PostMessage(WM_NULL, 0, 0));

    // The frame with its five views on the base (the test's own view hidden).
    view.Show(SW_HIDE);
    testing_support::SaveScreenshot(*frame);
}

TEST_F(ViewBaseOnFrame, FocusMakesTheViewActiveOnlyOnceItKnowsTheDocument)
{
    CQuorvelantDoc& doc = frame->GetDocument();
    ASSERT_TRUE(testing_support::PumpUntil([&] { return doc.GetActiveView() == frame->GetTaskList().m_hWnd; }));
    ASSERT_EQ(view.GetDocument(), nullptr);

    {
        SentMessageLog log;
        view.SetFocus();
        ASSERT_EQ(GetFocus(), view.m_hWnd);
        SendMessageW(view, UM_ACTIVATE_VIEW, 0, 0);
        EXPECT_EQ(doc.GetActiveView(), frame->GetTaskList().m_hWnd) << "no document yet: nothing changes";
        EXPECT_TRUE(MessagesTo(log, *frame).empty());
        EXPECT_TRUE(view.updates.empty());
    }

    doc.Notify(nullptr, HintTasksChanged);
    EXPECT_EQ(view.GetDocument(), &doc);
    frame->GetTaskList().SetFocus();
    testing_support::PumpPending();

    SentMessageLog log;
    view.SetFocus();
    EXPECT_EQ(doc.GetActiveView(), view.m_hWnd);
    // The frame first disables what views report, then refreshes its own states (and the document reports
    // its own), and last hears the view's records.
    std::vector<UINT> messages = MessagesTo(log, *frame);
    ASSERT_GE(messages.size(), 4u);
    EXPECT_EQ(messages[0], UM_DISABLE_DYNAMIC);
    EXPECT_EQ(messages[1], UM_REFRESH_UI);
    std::vector<int> states = StatesTo(log, *frame);
    ASSERT_GE(states.size(), 5u);
    EXPECT_EQ(std::vector<int>(states.end() - 5, states.end()),
              (std::vector<int>{ID_VIEW_TRANSPARENT_CATEGORIES, ID_FILE_IMPORT, ID_FILE_EXPORT, ID_TASK_ADD,
                                ID_TASK_DELETE}))
        << "the document's records, then the view's in its order";
    EXPECT_EQ(std::count(states.begin(), states.end(), ID_VIEW_TOOLBAR), 1) << "the frame's own came before";
    EXPECT_EQ(view.updates, std::vector<int>{1});
    EXPECT_TRUE(frame->UIGetEnabled(ID_TASK_ADD));
    EXPECT_EQ(frame->UIGetCheck(ID_TASK_DELETE), 1);

    // The frame now routes commands to it.
    SendMessageW(*frame, WM_COMMAND, ID_TASK_ADD, 0);
    EXPECT_EQ(view.commands, std::vector<UINT>{ID_TASK_ADD});

    // A refresh request (what the document posts after a change) reports again; with flag 0 every record is
    // disabled and the document is not asked.
    log.Clear();
    SendMessageW(view, UM_REFRESH_UI, 0, 0);
    EXPECT_EQ(StatesTo(log, *frame).back(), ID_TASK_DELETE);
    log.Clear();
    view.UpdateCommandUI(0);
    EXPECT_EQ(MessagesTo(log, *frame), (std::vector<UINT>{UM_DISABLE_DYNAMIC, UM_COMMAND_STATE, UM_COMMAND_STATE}));
    EXPECT_FALSE(frame->UIGetEnabled(ID_TASK_ADD));
    EXPECT_EQ(frame->UIGetCheck(ID_TASK_DELETE), 0);
}

TEST_F(ViewBaseOnFrame, OnlyForwardedCommandsRunAndTheirAnswerDecides)
{
    // A key the view would take with a non-zero answer is not the view's to take when forwarded.
    EXPECT_EQ(Forward(view, Forwarded(view, WM_CHAR, 'a')), 0);
    EXPECT_EQ(view.chars, 0);
    EXPECT_EQ(Forward(view, Forwarded(view, WM_KEYDOWN, VK_RETURN)), 0);
    EXPECT_EQ(Forward(view, Forwarded(view, WM_KEYDOWN, VK_DELETE)), 0);
    testing_support::PumpPending();
    EXPECT_TRUE(view.commands.empty()) << "a forwarded Enter is not run either";

    // A command handled with 0 answers 0 (routing goes on), with 1 answers 1; one nobody handles answers 0.
    EXPECT_EQ(Forward(view, Forwarded(*frame, WM_COMMAND, ID_TASK_SPLIT)), 0);
    view.answers[ID_TASK_SPLIT] = 1;
    EXPECT_EQ(Forward(view, Forwarded(*frame, WM_COMMAND, ID_TASK_SPLIT)), 1);
    EXPECT_EQ(view.commands, (std::vector<UINT>{ID_TASK_SPLIT, ID_TASK_SPLIT}));
    EXPECT_EQ(SendMessageW(view, WM_FORWARDMSG, 0, 0), 0) << "no record";
    EXPECT_EQ(Forward(frame->GetCalendar().GetHwnd(), Forwarded(*frame, WM_COMMAND, ID_TASK_ADD)), 0)
        << "a pane view that serves no command";
    MSG none{};
    EXPECT_FALSE(view.PreTranslateMessage(nullptr));
    EXPECT_FALSE(view.PreTranslateMessage(&none));
}

TEST_F(ViewBaseOnFrame, EnterPostsTheEditCommandAndTheControlStillGetsTheKey)
{
    SentMessageLog log;
    SendMessageW(view, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    // The list view told its parent of the key: its own handling ran.
    bool listSawKey = false;
    for (const auto& e : log.To(*frame, WM_NOTIFY)) {
        const auto* header = reinterpret_cast<const NMLVKEYDOWN*>(e.lParam);
        if (header && header->hdr.hwndFrom == view.m_hWnd && header->hdr.code == LVN_KEYDOWN &&
            header->wVKey == VK_RETURN)
            listSawKey = true;
    }
    EXPECT_TRUE(listSawKey);
    EXPECT_TRUE(view.commands.empty()) << "posted, not sent";
    testing_support::PumpPending();
    EXPECT_EQ(view.commands, std::vector<UINT>{ID_TASK_EDIT});
    EXPECT_EQ(view.commandLParams, std::vector<LPARAM>{0});

    view.commands.clear();
    SendMessageW(view, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageW(view, WM_KEYDOWN, VK_F2, 0);
    testing_support::PumpPending();
    EXPECT_TRUE(view.commands.empty()) << "only Enter";
}

TEST_F(ViewBaseOnFrame, AContextMenuIsShownOnlyFromASubMenuThatExists)
{
    frame->GetDocument().Notify(nullptr, HintTasksChanged);
    POINT at{200, 200};
    ClientToScreen(*frame, &at);
    {
        SentMessageLog log;
        view.ShowContextMenu(&at, IDR_TEST_MISSING_MENU);
        view.ShowContextMenu(&at, IDR_TEST_FLAT_MENU);
        view.ShowContextMenu(nullptr, IDR_TEST_CONTEXT_MENU);
        EXPECT_TRUE(MessagesTo(log, *frame).empty()) << "nothing shown, nothing asked";
    }

    testing_support::PumpPending();
    SentMessageLog log;
    testing_support::CloseMenuAfter(300);
    view.ShowContextMenu(&at, IDR_TEST_CONTEXT_MENU);
    // Up to the tracking (the menu's own loop runs whatever else is posted meanwhile).
    std::vector<UINT> messages = MessagesTo(log, *frame);
    auto tracking = std::find(messages.begin(), messages.end(), UM_TRACK_POPUP);
    ASSERT_NE(tracking, messages.end());
    messages.erase(tracking + 1, messages.end());
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages.front(), UM_DISABLE_DYNAMIC) << "the states are refreshed first";
    EXPECT_EQ(messages[messages.size() - 2], UM_UPDATE_POPUP) << "then the sub-menu takes them";
    std::vector<SentMessageLog::Entry> tracked = log.To(*frame, UM_TRACK_POPUP);
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(log.To(*frame, UM_UPDATE_POPUP)[0].wParam, tracked[0].wParam) << "the same sub-menu";
    EXPECT_NE(tracked[0].wParam, 0u);
    EXPECT_FALSE(IsMenu(reinterpret_cast<HMENU>(tracked[0].wParam))) << "the loaded menu is destroyed after";
}

TEST_F(ViewBaseOnFrame, AStartDragWithoutAnObjectDoesNothing)
{
    int loops = 0;
    auto previous = CAtlDropSource::SetDragLoopFunction([&](IDataObject*, IDropSource*, DWORD, DWORD*) {
        ++loops;
        return DRAGDROP_S_CANCEL;
    });
    int before = CAtlDropSource::LiveCount();
    EXPECT_EQ(SendMessageW(view, UM_START_DRAG, 0, 0), 0);
    int notADragObject = 7;
    EXPECT_EQ(SendMessageW(view, UM_START_DRAG, reinterpret_cast<WPARAM>(&notADragObject), 0), 0);
    EXPECT_EQ(loops, 0);

    // A posted drag object runs once the message arrives, and goes with its loop.
    PostMessageW(view, UM_START_DRAG,
                 reinterpret_cast<WPARAM>(CAtlDropSource::Make(Clipboard::GetFormat(),
                                                               IdList(IdList::Tasks, {1}).ToGlobal())),
                 0);
    EXPECT_EQ(CAtlDropSource::LiveCount(), before + 1);
    EXPECT_TRUE(testing_support::PumpUntil([&] { return loops == 1; }));
    EXPECT_EQ(CAtlDropSource::LiveCount(), before);
    CAtlDropSource::SetDragLoopFunction(std::move(previous));
}

TEST_F(ViewBaseOnFrame, ADragObjectPostedToAViewThatGoesFirstGoesWithIt)
{
    int loops = 0;
    auto previous = CAtlDropSource::SetDragLoopFunction([&](IDataObject*, IDropSource*, DWORD, DWORD*) {
        ++loops;
        return DRAGDROP_S_CANCEL;
    });
    int before = CAtlDropSource::LiveCount();
    RecordingBaseView doomed;
    ASSERT_NE(static_cast<ICreatableWindow&>(doomed).Create(*frame), nullptr);
    for (int i = 0; i < 2; ++i)
        PostMessageW(doomed, UM_START_DRAG,
                     reinterpret_cast<WPARAM>(CAtlDropSource::Make(Clipboard::GetFormat(),
                                                                   IdList(IdList::Tasks, {1, 2}).ToGlobal())),
                     0);
    EXPECT_EQ(CAtlDropSource::LiveCount(), before + 2);
    DestroyWindow(doomed);
    testing_support::PumpPending();
    EXPECT_EQ(CAtlDropSource::LiveCount(), before) << "the objects and their blocks went with the view";
    EXPECT_EQ(loops, 0) << "no drag ran for a view that is gone";
    CAtlDropSource::SetDragLoopFunction(std::move(previous));
}

// ---- One drag between two windows ----------------------------------------------------------------------------------

class DragBetweenWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        ASSERT_NE(source.Create(sourceHost), nullptr);
        ASSERT_NE(target.Create(targetHost), nullptr);
        MoveWindow(source, 10, 10, 260, 200, TRUE);
        MoveWindow(target, 10, 10, 260, 200, TRUE);
        ASSERT_TRUE(target.dropTarget.Register(target, &target));
    }
    void TearDown() override
    {
        CAtlDropSource::SetDragLoopFunction(nullptr);
        if (IsWindow(target))
            DestroyWindow(target);
        if (IsWindow(source))
            DestroyWindow(source);
        OleUninitialize();
    }

    // The target's screen point of a client point.
    POINTL ScreenPoint(int x, int y)
    {
        POINT p{x, y};
        ClientToScreen(target, &p);
        return POINTL{p.x, p.y};
    }

    testing_support::HostWindow sourceHost{L"Drag source", RECT{40, 40, 340, 300}};
    testing_support::HostWindow targetHost{L"Drop target", RECT{400, 40, 700, 300}};
    RecordingBaseView source;
    RecordingBaseView target;
};

// What the platform's drag loop does for a drag from the source to the target, played through the drop target
// the target registered (driving the platform's own loop with synthetic input is unreliable on the test
// display): enter with Ctrl held, two moves (Ctrl released), drop.
HRESULT PlayDragOnto(IDropTarget* registered, IDataObject* data, POINTL enter, POINTL drop, DWORD* effect)
{
    DWORD shown = DROPEFFECT_MOVE | DROPEFFECT_COPY;
    HRESULT result = registered->DragEnter(data, MK_LBUTTON | MK_CONTROL, enter, &shown);
    if (FAILED(result))
        return result;
    registered->DragOver(MK_LBUTTON, enter, &shown);
    registered->DragOver(MK_LBUTTON, drop, &shown);
    if (shown == DROPEFFECT_NONE) {
        registered->DragLeave();
        *effect = DROPEFFECT_NONE;
        return DRAGDROP_S_CANCEL;
    }
    *effect = DROPEFFECT_MOVE | DROPEFFECT_COPY;
    registered->Drop(data, 0, drop, effect);
    return DRAGDROP_S_DROP;
}

TEST_F(DragBetweenWindows, TheTargetGetsTheIdListWithTheEffectFixedAtEntryAndTheObjectGoes)
{
    XDropTarget* registered = target.dropTarget.GetTarget();
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(RegisterDragDrop(target, registered), DRAGDROP_E_ALREADYREGISTERED) << "the window is registered";

    // A test-made object offering the same blob under the same format is not the program's drag.
    CAtlDropSource* foreign = CAtlDropSource::Make(Clipboard::GetFormat(), IdList(IdList::Tasks, {5, 8}).ToGlobal());
    foreign->AddRef();
    DWORD effect = DROPEFFECT_NONE;
    EXPECT_EQ(PlayDragOnto(registered, foreign, ScreenPoint(20, 20), ScreenPoint(40, 50), &effect),
              DRAGDROP_S_CANCEL);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(target.accepted, std::vector<bool>{false});
    EXPECT_EQ(target.dropped.size(), 0u);
    DWORD straightDrop = DROPEFFECT_MOVE;
    registered->Drop(foreign, 0, ScreenPoint(40, 50), &straightDrop);
    EXPECT_EQ(straightDrop, static_cast<DWORD>(DROPEFFECT_NONE)) << "nor does a drop without an accepted entry";
    EXPECT_EQ(target.dropped.size(), 0u);
    foreign->Release();

    // The source view starts the program's own drag; the loop plays it onto the target.
    int before = CAtlDropSource::LiveCount();
    bool ranLoop = false;
    bool runningWasOurs = false;
    CAtlDropSource::SetDragLoopFunction([&](IDataObject* data, IDropSource* dropSource, DWORD allowed, DWORD* out) {
        ranLoop = true;
        runningWasOurs = Clipboard::HasFormat(data) && allowed == (DROPEFFECT_MOVE | DROPEFFECT_COPY);
        EXPECT_EQ(dropSource->QueryContinueDrag(FALSE, MK_LBUTTON), S_OK);
        return PlayDragOnto(registered, data, ScreenPoint(20, 20), ScreenPoint(40, 50), out);
    });
    CAtlDropSource* drag = CAtlDropSource::Make(Clipboard::GetFormat(), IdList(IdList::Tasks, {5, 8}).ToGlobal());
    source.PostMessage(UM_START_DRAG, reinterpret_cast<WPARAM>(drag), 0);
    ASSERT_TRUE(testing_support::PumpUntil([&] { return ranLoop; }));
    testing_support::PumpPending();

    EXPECT_TRUE(runningWasOurs) << "HasFormat accepts the running drag's object";
    EXPECT_EQ(target.accepted, (std::vector<bool>{false, true}));
    ASSERT_EQ(target.dropped.size(), 1u);
    EXPECT_EQ(target.dropped[0].kind, IdList::Tasks);
    EXPECT_EQ(target.dropped[0].ids, (std::vector<int>{5, 8}));
    EXPECT_EQ(target.dropEffects, std::vector<DWORD>{DROPEFFECT_COPY}) << "Ctrl was held at entry";
    EXPECT_EQ(target.dropPoint.x, 40);
    EXPECT_EQ(target.dropPoint.y, 50) << "in the target's client coordinates";
    ASSERT_GE(target.overs.size(), 2u);
    EXPECT_EQ(target.overs.back().x, 40);
    EXPECT_EQ(CAtlDropSource::LiveCount(), before) << "the drag object and its block went with the loop";
    EXPECT_EQ(CAtlDropSource::GetRunningDrag(), nullptr);
    EXPECT_FALSE(Clipboard::HasFormat(nullptr));

    testing_support::SaveScreenshot(targetHost);
}

TEST_F(DragBetweenWindows, TheRegistrationEndsWithTheWindow)
{
    XDropTarget* registered = target.dropTarget.GetTarget();
    ASSERT_NE(registered, nullptr);
    // The platform holds references while the window is registered; they go when the window does.
    registered->AddRef();
    ULONG whileRegistered = registered->Release();
    DestroyWindow(target);
    EXPECT_FALSE(target.dropTarget.IsRegistered());
    registered->AddRef();
    ULONG afterwards = registered->Release();
    EXPECT_LT(afterwards, whileRegistered);
    EXPECT_EQ(afterwards, 1u) << "only the drop target's own reference is left";

    // A window registered again and then left to the drop target's destructor is revoked there.
    HWND other = CreateWindowExW(0, WC_STATICW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, sourceHost, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    {
        CTreeDropTarget scoped;
        ASSERT_TRUE(scoped.Register(other, &source));
        EXPECT_EQ(RegisterDragDrop(other, scoped.GetTarget()), DRAGDROP_E_ALREADYREGISTERED);
    }
    XDropTarget* fresh = new XDropTarget(other, &source);
    fresh->AddRef();
    EXPECT_EQ(RegisterDragDrop(other, fresh), S_OK) << "the old registration is gone";
    RevokeDragDrop(other);
    fresh->Release();
    DestroyWindow(other);
    EXPECT_FALSE(target.dropTarget.Register(nullptr, &target));
}

// The registration watches its window's end from in front of the window's own procedure. Another procedure put
// in front after it must keep working through a revoke, a second registration and the window's end.
WNDPROC g_beforeFront = nullptr;
int g_frontMessages = 0;

LRESULT CALLBACK FrontProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ++g_frontMessages;
    return CallWindowProcW(g_beforeFront, hwnd, message, wParam, lParam);
}

TEST_F(DragBetweenWindows, AProcedurePutInFrontOfTheWatchKeepsWorking)
{
    HWND other = CreateWindowExW(0, WC_STATICW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, sourceHost, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    CTreeDropTarget watching;
    ASSERT_TRUE(watching.Register(other, &source));
    SetWindowTextW(other, L"passed on");
    wchar_t text[32] = L"";
    GetWindowTextW(other, text, 32);
    EXPECT_STREQ(text, L"passed on") << "the watch passes messages on to the window's own procedure";

    g_frontMessages = 0;
    g_beforeFront = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(other, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FrontProcedure)));
    watching.Revoke();
    EXPECT_FALSE(watching.IsRegistered());
    SetWindowTextW(other, L"after the revoke");
    GetWindowTextW(other, text, 32);
    EXPECT_STREQ(text, L"after the revoke");
    EXPECT_GT(g_frontMessages, 0);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(other, GWLP_WNDPROC)), FrontProcedure)
        << "the procedure in front stays where it was put";

    // Registered again behind the procedure in front: the window's end still ends the registration.
    ASSERT_TRUE(watching.Register(other, &source));
    XDropTarget* registered = watching.GetTarget();
    registered->AddRef();
    ULONG whileRegistered = registered->Release();
    DestroyWindow(other);
    EXPECT_FALSE(watching.IsRegistered());
    registered->AddRef();
    EXPECT_LT(registered->Release(), whileRegistered);
}

} // namespace
