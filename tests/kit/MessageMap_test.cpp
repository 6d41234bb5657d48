// Message maps: entry kinds, the handled flag, chaining, and the window objects behind handles. Windows
// here are message-only, which need no display.
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>
#include "kit/MessageLoop.h"
#include "kit/WindowImpl.h"
#include "resources/resource.h"

namespace {

// Each id sits above WM_APP and tests one route. kPing goes to a direct handler and kPass to a
// handler that declines. kBaseOnly reaches the chained base map, kMember the chained member's
// default map, and kAlt the member's alternate map 1.
constexpr UINT kPing = WM_APP + 1;
constexpr UINT kPass = WM_APP + 2;
constexpr UINT kBaseOnly = WM_APP + 3;
constexpr UINT kMember = WM_APP + 4;
constexpr UINT kAlt = WM_APP + 5;

// One shared log. Every map below holds a reference to the same Recorder, so a test can see which
// handlers ran and in what order.
class Recorder {
public:
    std::vector<std::string> calls;
};

class MemberMap : public kit::MessageMap {
public:
    // The default map answers kMember and command 700. Alternate map 1 answers only kAlt, so
    // kMember sent with map id 1 goes unhandled, as the end of the first test checks.
    explicit MemberMap(Recorder& r) : rec(r) {}
    BEGIN_MSG_MAP(MemberMap)
        MESSAGE_HANDLER(kMember, OnMember)
        COMMAND_ID_HANDLER(700, OnMemberCommand)
    ALT_MSG_MAP(1)
        MESSAGE_HANDLER(kAlt, OnAlt)
    END_MSG_MAP()

    LRESULT OnMember(kit::Msg&)
    {
        rec.calls.push_back("member");
        return 44;
    }
    // A handler that returns void leaves the result at 0, which is what the WM_COMMAND cases
    // expect.
    void OnMemberCommand() { rec.calls.push_back("member-command"); }
    LRESULT OnAlt(kit::Msg&)
    {
        rec.calls.push_back("alt");
        return 5;
    }
    Recorder& rec;
};

class BaseMap : public kit::MessageMap {
public:
    // DerivedMap reaches these entries only through CHAIN_MSG_MAP, after every entry above that
    // chain line has passed the message by.
    explicit BaseMap(Recorder& r) : rec(r) {}
    BEGIN_MSG_MAP(BaseMap)
        MESSAGE_HANDLER(kBaseOnly, OnBaseOnly)
        MESSAGE_HANDLER(kPass, OnBasePass)
    END_MSG_MAP()

    LRESULT OnBaseOnly(kit::Msg&)
    {
        rec.calls.push_back("base-only");
        return 3;
    }
    LRESULT OnBasePass(kit::Msg&)
    {
        rec.calls.push_back("base-pass");
        return 9;
    }
    Recorder& rec;
};

class DerivedMap : public BaseMap {
public:
    explicit DerivedMap(Recorder& r) : BaseMap(r), member(r) {}
    // Entries are tried top to bottom, and the first match that keeps handled set wins.
    // COMMAND_HANDLER(100, 5) comes before COMMAND_ID_HANDLER(100), so id 100 with code 5 goes to
    // OnCodeFive and any other code goes to OnHundred. Id 211 with code 9 falls past the 200..210
    // range to the code handler. The chains are tried last: the base map, then the member's
    // default map, then its map 1.
    BEGIN_MSG_MAP(DerivedMap)
        MESSAGE_HANDLER(kPing, OnPing)
        MESSAGE_HANDLER(kPass, OnPass)
        COMMAND_HANDLER(100, 5, OnCodeFive)
        COMMAND_ID_HANDLER(100, OnHundred)
        COMMAND_RANGE_HANDLER(200, 210, OnRange)
        COMMAND_CODE_HANDLER(9, OnCodeNine)
        NOTIFY_HANDLER(300, 17, OnNotifyIdCode)
        NOTIFY_CODE_HANDLER(18, OnNotifyCode)
        NOTIFY_ID_HANDLER(301, OnNotifyId)
        REFLECTED_NOTIFY_CODE_HANDLER(19, OnReflected)
        CHAIN_MSG_MAP(BaseMap)
        CHAIN_MSG_MAP_MEMBER(member)
        CHAIN_MSG_MAP_ALT_MEMBER(member, 1)
    END_MSG_MAP()

    LRESULT OnPing(kit::Msg& m)
    {
        rec.calls.push_back("ping");
        // With wParam 41 this returns 42, as the first case expects.
        return static_cast<LRESULT>(m.wParam) + 1;
    }
    LRESULT OnPass(kit::Msg& m)
    {
        rec.calls.push_back("pass");
        // Clearing handled makes the map keep looking. BaseMap's OnBasePass answers next, and its
        // 9 replaces this 1 as the result.
        m.handled = false;
        return 1;
    }
    void OnCodeFive() { rec.calls.push_back("code-five"); }
    void OnHundred() { rec.calls.push_back("hundred"); }
    LRESULT OnRange(kit::Msg& m)
    {
        // Id() takes the command id from wParam. Both ends of the inclusive range, 200 and 210,
        // reach this handler.
        rec.calls.push_back("range " + std::to_string(m.Id()));
        return 0;
    }
    void OnCodeNine() { rec.calls.push_back("code-nine"); }
    LRESULT OnNotifyIdCode(kit::Msg& m)
    {
        rec.calls.push_back("notify-id-code");
        // Answers with the code from the NMHDR record, so the idCode record with code 17 gives 17.
        return static_cast<LRESULT>(m.NotifyCode());
    }
    void OnNotifyCode() { rec.calls.push_back("notify-code"); }
    void OnNotifyId() { rec.calls.push_back("notify-id"); }
    void OnReflected() { rec.calls.push_back("reflected"); }
    MemberMap member;
};

struct Routed {
    bool handled;
    LRESULT result;
};

// The Msg carries no window handle, and result starts at -1. An unhandled message therefore shows
// -1, and any handler's answer overwrites it.
Routed Route(kit::MessageMap& map, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    kit::Msg m{nullptr, message, wParam, lParam};
    LRESULT result = -1;
    bool handled = map.ProcessWindowMessage(m, result);
    return {handled, result};
}

TEST(MessageMap, EntriesMatchInOrderAndTheHandledFlagLetsMessagesGoOn)
{
    Recorder rec;
    DerivedMap map(rec);
    // Each record is {hwndFrom, idFrom, code}. idCode fits the id-with-code entry. codeOnly fits
    // only the code entry, since id 999 is unknown, and idOnly fits only the id entry, since code
    // 55 is unknown. other fits nothing.
    NMHDR idCode{nullptr, 300, 17}, codeOnly{nullptr, 999, 18}, idOnly{nullptr, 301, 55}, other{nullptr, 5, 5};
    NMHDR reflected{nullptr, 1, 19};
    // In the last cases, code 19 reaches OnReflected only when the message is wrapped by
    // kit::Reflected. The same record in a plain WM_NOTIFY goes unhandled, and WM_APP + 50 matches
    // no entry anywhere in the chain.
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool handled;
        LRESULT result;
        std::vector<std::string> calls;
    } cases[] = {
        {kPing, 41, 0, true, 42, {"ping"}},
        // The first entry leaves it unhandled, so the base map's entry answers.
        {kPass, 0, 0, true, 9, {"pass", "base-pass"}},
        {kBaseOnly, 0, 0, true, 3, {"base-only"}},
        {kMember, 0, 0, true, 44, {"member"}},
        {kAlt, 0, 0, true, 5, {"alt"}},
        // Id with code beats the plain id entry only for that code.
        {WM_COMMAND, MAKEWPARAM(100, 5), 0, true, 0, {"code-five"}},
        {WM_COMMAND, MAKEWPARAM(100, 0), 0, true, 0, {"hundred"}},
        {WM_COMMAND, MAKEWPARAM(200, 0), 0, true, 0, {"range 200"}},
        {WM_COMMAND, MAKEWPARAM(210, 0), 0, true, 0, {"range 210"}},
        {WM_COMMAND, MAKEWPARAM(211, 9), 0, true, 0, {"code-nine"}},
        {WM_COMMAND, MAKEWPARAM(700, 0), 0, true, 0, {"member-command"}},
        {WM_COMMAND, MAKEWPARAM(211, 0), 0, false, -1, {}},
        {WM_NOTIFY, 300, reinterpret_cast<LPARAM>(&idCode), true, 17, {"notify-id-code"}},
        {WM_NOTIFY, 999, reinterpret_cast<LPARAM>(&codeOnly), true, 0, {"notify-code"}},
        {WM_NOTIFY, 301, reinterpret_cast<LPARAM>(&idOnly), true, 0, {"notify-id"}},
        {WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&other), false, -1, {}},
        // A WM_NOTIFY without a record never matches a notification entry.
        {WM_NOTIFY, 300, 0, false, -1, {}},
        {kit::Reflected(WM_NOTIFY), 0, reinterpret_cast<LPARAM>(&reflected), true, 0, {"reflected"}},
        {WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&reflected), false, -1, {}},
        {WM_APP + 50, 0, 0, false, -1, {}},
    };
    for (const Case& c : cases) {
        // The log is cleared before each case, so it holds only what that one message triggered.
        rec.calls.clear();
        Routed r = Route(map, c.message, c.wParam, c.lParam);
        SCOPED_TRACE(c.message);
        EXPECT_EQ(r.handled, c.handled);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(rec.calls, c.calls);
    }
    rec.calls.clear();
    kit::Msg alt{nullptr, kMember, 0, 0};
    LRESULT result = 0;
    // The third argument picks the map to run. Map 1 holds only kAlt, and 7 names no map at all.
    EXPECT_FALSE(map.member.ProcessWindowMessage(alt, result, 1)) << "the alternate map has its own entries";
    EXPECT_FALSE(map.member.ProcessWindowMessage(alt, result, 7)) << "an unknown map handles nothing";
}

// A window object on a message-only window.
class Probe : public kit::WindowImpl<Probe> {
public:
    // This is the registered class name, which the first WindowImpl test reads back with
    // GetClassNameW.
    DECLARE_WND_CLASS(L"QuorKitTestProbe")
    static constexpr DWORD kStyle = 0;

    BEGIN_MSG_MAP(Probe)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(kPing, OnPing)
        MESSAGE_HANDLER(kPass, OnPass)
        MESSAGE_HANDLER(WM_APP + 10, OnDestroySelf)
        MESSAGE_HANDLER(WM_APP + 11, OnThrow)
        COMMAND_ID_HANDLER(ID_TASK_ADD, OnAdd)
        COMMAND_ID_HANDLER(ID_TASK_EDIT, OnEditAnswersOne)
        REFLECTED_COMMAND_CODE_HANDLER(EN_CHANGE, OnReflectedChange)
    END_MSG_MAP()

    HWND Make() { return Create(HWND_MESSAGE, nullptr, L"probe", 0); }

    LRESULT OnCreate(kit::Msg& m)
    {
        // WM_CREATE already finds m_hWnd set. Clearing handled lets the default procedure see
        // WM_CREATE too.
        created = true;
        sawHandleInCreate = (m.hwnd == m_hWnd);
        m.handled = false;
        return 0;
    }
    // kPing with 21 answers 42.
    LRESULT OnPing(kit::Msg& m) { return static_cast<LRESULT>(m.wParam * 2); }
    LRESULT OnPass(kit::Msg& m)
    {
        m.handled = false;
        return 77;
    }
    LRESULT OnDestroySelf(kit::Msg&)
    {
        // DestroyWindow runs inside this handler. finalCount is copied right after it, and the
        // test expects 0, which shows that OnFinalMessage waits until the handler has returned.
        DestroyWindow(m_hWnd);
        finalBeforeReturn = finalCount;
        return 5;
    }
    // The window procedure catches this, so SendMessageW gets 0 and the window stays alive.
    LRESULT OnThrow(kit::Msg&) { throw std::runtime_error("handler failed"); }
    void OnAdd() { ++adds; }
    // This is the only handled non-zero answer in the map, which RunThroughMap reports as true.
    LRESULT OnEditAnswersOne(kit::Msg&) { return 1; }
    void OnReflectedChange() { ++reflectedChanges; }
    void OnFinalMessage(HWND) override { ++finalCount; }

    bool created = false;
    bool sawHandleInCreate = false;
    int adds = 0;
    int reflectedChanges = 0;
    int finalCount = 0;
    // Stays -1 until OnDestroySelf runs.
    int finalBeforeReturn = -1;
};

TEST(WindowImpl, MessagesReachTheObjectFromCreationToTheFinalMessage)
{
    Probe probe;
    HWND hwnd = probe.Make();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_TRUE(probe.created);
    EXPECT_TRUE(probe.sawHandleInCreate);
    // While the window lives, FromHandle maps its handle back to the owning object.
    EXPECT_EQ(kit::WindowImplBase::FromHandle(hwnd), &probe);
    WCHAR name[64] = {};
    GetClassNameW(hwnd, name, 64);
    EXPECT_STREQ(name, L"QuorKitTestProbe");

    EXPECT_EQ(SendMessageW(hwnd, kPing, 21, 0), 42);
    // Left unhandled: the default procedure answers (0 for an unknown message), not the handler's 77.
    EXPECT_EQ(SendMessageW(hwnd, kPass, 0, 0), 0);
    // The high word of wParam is 0 here, so the command code is 0 and only the id entry applies.
    SendMessageW(hwnd, WM_COMMAND, ID_TASK_ADD, 0);
    EXPECT_EQ(probe.adds, 1);
    // The default procedure still works for what the map leaves.
    SetWindowTextW(hwnd, L"renamed");
    EXPECT_EQ(probe.Text(), L"renamed");

    // An exception in a handler stays inside the window procedure.
    EXPECT_EQ(SendMessageW(hwnd, WM_APP + 11, 0, 0), 0);
    EXPECT_TRUE(IsWindow(hwnd));

    // Destroying the window from its own handler: the final message comes after the handler returns.
    EXPECT_EQ(SendMessageW(hwnd, WM_APP + 10, 0, 0), 5);
    // The final message had not run when DestroyWindow returned inside the handler. It had run
    // exactly once by the time SendMessageW returned.
    EXPECT_EQ(probe.finalBeforeReturn, 0);
    EXPECT_EQ(probe.finalCount, 1);
    EXPECT_FALSE(IsWindow(hwnd));
    // After the final message the object drops its handle and its handle mapping, which is what
    // lets Make create a new window below.
    EXPECT_EQ(probe.m_hWnd, nullptr);
    EXPECT_EQ(kit::WindowImplBase::FromHandle(hwnd), nullptr);
    // The object can make a new window afterwards.
    ASSERT_NE(probe.Make(), nullptr);
}

// Throws from a command handler and from a plain message handler.
class Failing : public kit::WindowImpl<Failing> {
public:
    DECLARE_WND_CLASS(L"QuorKitTestFailing")
    static constexpr DWORD kStyle = 0;
    BEGIN_MSG_MAP(Failing)
        COMMAND_ID_HANDLER(ID_TASK_ADD, OnAdd)
        MESSAGE_HANDLER(WM_APP + 1, OnPlain)
        MESSAGE_HANDLER(WM_APP + 2, OnFine)
    END_MSG_MAP()
    void OnAdd() { throw ComError(E_ACCESSDENIED, L"the store refused"); }
    // A std::runtime_error, unlike OnAdd's ComError, so the sink reports isComError as false for
    // it.
    LRESULT OnPlain(kit::Msg&) { throw std::runtime_error("out of range"); }
    LRESULT OnFine(kit::Msg&) { return 9; }
};

TEST(WindowImpl, AHandlerThatThrowsIsToldToTheSinkAndTheWindowGoesOn)
{
    std::vector<kit::HandlerError> heard;
    // The previous sink is returned and put back at the end, so later tests keep it. Each reported
    // error is copied into heard.
    kit::HandlerErrorSink previous = kit::SetHandlerErrorSink([&](const kit::HandlerError& e) { heard.push_back(e); });
    Failing window;
    HWND hwnd = window.Create(HWND_MESSAGE, nullptr, L"failing", 0);
    ASSERT_NE(hwnd, nullptr);

    // A throwing handler makes SendMessageW return 0 and reports to the sink.
    EXPECT_EQ(SendMessageW(hwnd, WM_COMMAND, ID_TASK_ADD, 0), 0);
    EXPECT_EQ(SendMessageW(hwnd, WM_APP + 1, 5, 0), 0);
    EXPECT_EQ(SendMessageW(hwnd, WM_APP + 2, 0, 0), 9) << "the window goes on";
    // Through a view's map as the frame forwards a command.
    MSG forwarded{hwnd, WM_COMMAND, ID_TASK_ADD, 0, 0, {}};
    // The same throw through RunThroughMap gives false and a third report, heard[2].
    EXPECT_FALSE(window.RunThroughMap(&forwarded));

    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].window, hwnd);
    EXPECT_EQ(heard[0].message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(LOWORD(heard[0].wParam), ID_TASK_ADD);
    EXPECT_EQ(heard[0].windowClass, L"QuorKitTestFailing");
    // A ComError carries its status and text. The runtime_error in heard[1] carries only its text.
    EXPECT_TRUE(heard[0].error.isComError);
    EXPECT_EQ(heard[0].error.status, E_ACCESSDENIED);
    EXPECT_EQ(heard[0].error.text, L"the store refused");
    EXPECT_EQ(heard[1].message, static_cast<UINT>(WM_APP + 1));
    EXPECT_FALSE(heard[1].error.isComError);
    EXPECT_EQ(heard[1].error.text, L"out of range");
    EXPECT_EQ(heard[2].message, static_cast<UINT>(WM_COMMAND));

    // Without a sink the error still stays inside.
    kit::SetHandlerErrorSink(nullptr);
    // With no sink set, the exception is still caught, and heard stays at 3.
    EXPECT_EQ(SendMessageW(hwnd, WM_COMMAND, ID_TASK_ADD, 0), 0);
    EXPECT_EQ(heard.size(), 3u);
    kit::SetHandlerErrorSink(previous);
    DestroyWindow(hwnd);
}

TEST(WindowImpl, AnObjectThatGoesFirstDestroysItsWindowWithoutBeingCalled)
{
    HWND hwnd = nullptr;
    {
        Probe probe;
        hwnd = probe.Make();
        ASSERT_NE(hwnd, nullptr);
    }
    // When the object goes out of scope, its window goes with it, and the handle no longer maps to
    // an object.
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(kit::WindowImplBase::FromHandle(hwnd), nullptr);
}

TEST(WindowImpl, RunThroughMapAnswersTrueOnlyForAHandledNonZeroResult)
{
    Probe probe;
    ASSERT_NE(probe.Make(), nullptr);
    MSG add{probe.m_hWnd, WM_COMMAND, ID_TASK_ADD, 0, 0, {}};
    MSG edit{probe.m_hWnd, WM_COMMAND, ID_TASK_EDIT, 0, 0, {}};
    MSG unknown{probe.m_hWnd, WM_COMMAND, 32999, 0, 0, {}};
    // add is handled but answers 0, so the result is false even though OnAdd ran. edit answers 1
    // and gives true. An unknown id and a null MSG both give false.
    EXPECT_FALSE(probe.RunThroughMap(&add)) << "handled, but its answer is 0";
    EXPECT_EQ(probe.adds, 1);
    EXPECT_TRUE(probe.RunThroughMap(&edit));
    EXPECT_FALSE(probe.RunThroughMap(&unknown));
    EXPECT_FALSE(probe.RunThroughMap(nullptr));
}

TEST(WindowImpl, SubclassingRoutesThroughTheMapThenTheOldProcedure)
{
    // A system STATIC window. Its own procedure is saved below so the test can check that it comes
    // back.
    HWND plain = CreateWindowExW(0, L"STATIC", L"before", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    WNDPROC original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(plain, GWLP_WNDPROC));
    {
        Probe probe;
        ASSERT_TRUE(probe.SubclassWindow(plain));
        // The window already has an object, so a second one is refused.
        EXPECT_FALSE(Probe().SubclassWindow(plain)) << "a window has one object";
        // The map answers first: 4 * 2 = 8. SetWindowTextW is not in the map and falls through to
        // the STATIC procedure.
        EXPECT_EQ(SendMessageW(plain, kPing, 4, 0), 8);
        SetWindowTextW(plain, L"after");
        EXPECT_EQ(probe.Text(), L"after");
        EXPECT_EQ(probe.UnsubclassWindow(), plain);
        EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(plain, GWLP_WNDPROC)), original);
        // Once unsubclassed, kPing goes to the STATIC procedure alone, which answers 0.
        EXPECT_EQ(SendMessageW(plain, kPing, 4, 0), 0);
        ASSERT_TRUE(probe.SubclassWindow(plain));
    }
    // The object went without unsubclassing: the window lives on with its own procedure.
    EXPECT_TRUE(IsWindow(plain));
    // The destroyed object put the original procedure back on its own.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(plain, GWLP_WNDPROC)), original);
    DestroyWindow(plain);
}

TEST(WindowImpl, ReflectionReachesOnlyKitWindowsAndReportsWhetherTheyKeptIt)
{
    Probe parent, child;
    ASSERT_NE(parent.Make(), nullptr);
    ASSERT_NE(child.Make(), nullptr);
    // Set up like a control's notice: lParam holds the child's handle and the high word of wParam
    // holds EN_CHANGE. The child's REFLECTED_COMMAND_CODE_HANDLER takes it.
    kit::Msg change{parent.m_hWnd, WM_COMMAND, MAKEWPARAM(5, EN_CHANGE), reinterpret_cast<LPARAM>(child.m_hWnd)};
    LRESULT result = -1;
    EXPECT_TRUE(kit::ReflectNotification(change, result));
    EXPECT_EQ(child.reflectedChanges, 1);

    kit::Msg other{parent.m_hWnd, WM_COMMAND, MAKEWPARAM(5, EN_KILLFOCUS), reinterpret_cast<LPARAM>(child.m_hWnd)};
    // Probe has no reflected entry for EN_KILLFOCUS.
    EXPECT_FALSE(kit::ReflectNotification(other, result)) << "the child did not handle it";

    HWND plain = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
    kit::Msg toPlain{parent.m_hWnd, WM_COMMAND, MAKEWPARAM(5, EN_CHANGE), reinterpret_cast<LPARAM>(plain)};
    // A window without a kit object gets nothing reflected. A command with lParam 0, like a menu
    // command, names no child.
    EXPECT_FALSE(kit::ReflectNotification(toPlain, result));
    kit::Msg menuCommand{parent.m_hWnd, WM_COMMAND, ID_TASK_ADD, 0};
    EXPECT_FALSE(kit::ReflectNotification(menuCommand, result));
    DestroyWindow(plain);
}

class CountingIdle : public kit::IdleHandler, public kit::MessageFilter {
public:
    BOOL OnIdle() override
    {
        // The first idle posts a quit with code 7, so Run returns 7. Later idles do nothing.
        if (++idles == 1)
            PostQuitMessage(7);
        return FALSE;
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        // Returning TRUE takes kPing out before dispatch. Every other message returns FALSE and is
        // dispatched.
        if (msg->message == kPing) {
            ++filtered;
            return TRUE;
        }
        return FALSE;
    }
    int idles = 0;
    int filtered = 0;
};

TEST(MessageLoop, TheFilterTakesMessagesBeforeDispatchAndTheIdleHandlerRunsWhenTheQueueIsEmpty)
{
    // No loop is current before one is built. Building a loop makes it current, a nested loop
    // replaces it, and destroying the nested loop restores the outer one.
    EXPECT_EQ(kit::MessageLoop::Current(), nullptr);
    kit::MessageLoop loop;
    EXPECT_EQ(kit::MessageLoop::Current(), &loop);
    CountingIdle handler;
    loop.SetMessageFilter(&handler);
    loop.SetIdleHandler(&handler);
    Probe probe;
    ASSERT_NE(probe.Make(), nullptr);
    // The filter takes kPing, and the WM_COMMAND reaches the probe. Only after both does the queue
    // empty and the idle handler run.
    PostMessageW(probe.m_hWnd, kPing, 1, 0);
    PostMessageW(probe.m_hWnd, WM_COMMAND, ID_TASK_ADD, 0);
    // The idle handler ends the loop the first time the queue is empty.
    EXPECT_EQ(loop.Run(), 7);
    EXPECT_EQ(handler.filtered, 1);
    EXPECT_EQ(probe.adds, 1) << "what the filter leaves is dispatched";
    EXPECT_EQ(handler.idles, 1);
    {
        kit::MessageLoop nested;
        EXPECT_EQ(kit::MessageLoop::Current(), &nested);
    }
    EXPECT_EQ(kit::MessageLoop::Current(), &loop);
}

} // namespace
