// The main frame's test fixture and doubles: the frame on the test display with every question of the document
// answered by a script (ScriptedUI), its dialogs, help and web pages recorded (RecordingFrameUI), its tray icon
// calls recorded instead of reaching the shell, a view that records what reaches it, and a log of the messages
// sent to windows of this thread.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "core/CommandLine.h"
#include "core/Options.h"
#include "kit/CommandUIState.h"
#include "kit/MessageLoop.h"
#include "kit/WindowImpl.h"
#include "shell/CMainFrame.h"
#include "shell/CTrayIconImpl.h"
#include "shell/FrameUI.h"
#include "support/Sandbox.h"
#include "support/WindowTest.h"
#include "tests/document/DocumentTestSupport.h"

namespace main_frame_test {

inline const wchar_t kProductKey[] = L"Software\\Quorvelant\\Quorvelant";

// The frame's dialogs answer at once and say what was asked; help and web pages open nothing.
class RecordingFrameUI : public IFrameUI {
public:
    // "About", "Tip", "Options", "Customize 0" ... "Customize 3", in the order asked, with their owners.
    std::vector<std::wstring> dialogs;
    std::vector<HWND> owners;
    std::vector<std::wstring> helpTargets;
    std::vector<std::wstring> webAddresses;
    bool helpAnswer = true;
    bool webAnswer = true;
    // Runs while a dialog is "up".
    std::function<void()> whileDialogUp;

    void ShowAbout(HWND owner) override { Record(L"About", owner); }
    void ShowTipOfTheDay(HWND owner) override { Record(L"Tip", owner); }
    bool RunOptions(HWND owner) override
    {
        Record(L"Options", owner);
        return true;
    }
    void RunCustomize(Customize which, HWND owner) override
    {
        Record(L"Customize " + std::to_wstring(static_cast<int>(which)), owner);
    }
    bool ShowHelp(HWND, const EString& target) override
    {
        helpTargets.push_back(target);
        return helpAnswer;
    }
    bool OpenWebPage(const EString& address) override
    {
        webAddresses.push_back(address);
        return webAnswer;
    }

private:
    void Record(const std::wstring& what, HWND owner)
    {
        dialogs.push_back(what);
        owners.push_back(owner);
        if (whileDialogUp)
            whileDialogUp();
    }
};

// A view as the frame sees one: commands forwarded to it are recorded and answered (0 unless told), the
// document's notifications and the tab-order provider it was handed are kept.
class RecordingView : public kit::WindowImpl<RecordingView>, public IObserver {
public:
    DECLARE_WND_CLASS(L"QuorTestRecordingView")
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE;

    std::vector<UINT> commands;
    std::map<UINT, LRESULT> answers;
    std::vector<int> hints;
    TabOrderProvider* provider = nullptr;

    BEGIN_MSG_MAP(RecordingView)
        MESSAGE_HANDLER(WM_FORWARDMSG, OnForwardMsg)
        MESSAGE_HANDLER(WM_COMMAND, OnCommand)
    END_MSG_MAP()

    LRESULT OnForwardMsg(kit::Msg& m) { return RunThroughMap(reinterpret_cast<const MSG*>(m.lParam)) ? 1 : 0; }
    LRESULT OnCommand(kit::Msg& m)
    {
        commands.push_back(m.Id());
        auto answer = answers.find(m.Id());
        return answer == answers.end() ? 0 : answer->second;
    }
    bool Received(UINT command) const
    {
        for (UINT c : commands)
            if (c == command)
                return true;
        return false;
    }
    // The task list answers most changes by re-sorting and telling the other views so; that notice is the list's,
    // not the change's, and is left out so a test sees what the change itself told the views.
    void OnUpdate(ISubject*, int hint) override
    {
        if (hint != HintTaskOrderChanged)
            hints.push_back(hint);
    }
    void SetTabOrderProvider(TabOrderProvider* given) override { provider = given; }
};

// The messages sent (not posted) to windows of this thread while the log exists, as the windows received them.
class SentMessageLog {
public:
    struct Entry {
        HWND hwnd;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        CommandUIState state; // for UM_COMMAND_STATE
        // For UM_TRACK_POPUP: the screen point and the popup's items (command ids, 0 for a separator, and texts).
        POINT point{0, 0};
        std::vector<UINT> menuIds;
        std::vector<std::wstring> menuTexts;
    };

    SentMessageLog()
    {
        s_current = this;
        m_hook = SetWindowsHookExW(WH_CALLWNDPROC, Hook, nullptr, GetCurrentThreadId());
        EXPECT_NE(m_hook, nullptr);
    }
    ~SentMessageLog()
    {
        if (m_hook)
            UnhookWindowsHookEx(m_hook);
        s_current = nullptr;
    }
    SentMessageLog(const SentMessageLog&) = delete;
    SentMessageLog& operator=(const SentMessageLog&) = delete;

    std::vector<Entry> To(HWND window, UINT message) const
    {
        std::vector<Entry> found;
        for (const Entry& e : entries)
            if (e.hwnd == window && e.message == message)
                found.push_back(e);
        return found;
    }
    void Clear() { entries.clear(); }

    std::vector<Entry> entries;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HC_ACTION && s_current) {
            const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
            Entry e{sent->hwnd, sent->message, sent->wParam, sent->lParam, CommandUIState(), {0, 0}, {}, {}};
            if (sent->message == UM_COMMAND_STATE && sent->lParam)
                e.state = *reinterpret_cast<const CommandUIState*>(sent->lParam);
            if (sent->message == UM_TRACK_POPUP && sent->lParam)
                e.point = *reinterpret_cast<const POINT*>(sent->lParam);
            if (sent->message == UM_TRACK_POPUP && IsMenu(reinterpret_cast<HMENU>(sent->wParam))) {
                HMENU popup = reinterpret_cast<HMENU>(sent->wParam);
                for (int i = 0; i < GetMenuItemCount(popup); ++i) {
                    wchar_t text[128] = {};
                    GetMenuStringW(popup, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
                    UINT id = GetMenuItemID(popup, i);
                    e.menuIds.push_back(id == static_cast<UINT>(-1) ? 0 : id);
                    e.menuTexts.push_back(text);
                }
            }
            s_current->entries.push_back(e);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline SentMessageLog* s_current = nullptr;
    HHOOK m_hook = nullptr;
};

// One call the tray icon made to the notification area.
struct TrayCall {
    DWORD message;
    NOTIFYICONDATAW record;
};

// A copy of the hand-written plan under a name of the test's choosing.
inline std::wstring CopyPlan(const std::wstring& folder, const wchar_t* name)
{
    std::wstring target = folder + L"\\" + name;
    std::wstring source = testing_support::ExecutableFolder() + L"\\fixtures\\HandWrittenPlan.qrv";
    EXPECT_TRUE(CopyFileW(source.c_str(), target.c_str(), FALSE)) << "the plan fixture is beside the tests";
    return target;
}

class MainFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES | ICC_COOL_CLASSES | ICC_LISTVIEW_CLASSES |
                                                  ICC_TREEVIEW_CLASSES};
        InitCommonControlsEx(&icc);
        RegDeleteTreeW(HKEY_CURRENT_USER, kProductKey);
        Options::SetFilterField(2);
        Options::SetDeadlineFilterField(3);
        Options::SetPriorityFilterField(1);
        // No tip of the day at start: a test that wants it turns it on before it makes its own frame.
        Options::SetShowTipOnSturtup(0);
        // The test display has no taskbar: the icon's calls are recorded and answered here.
        previousTray = SetTrayNotifyFunction([this](DWORD message, NOTIFYICONDATAW* record) {
            trayCalls.push_back(TrayCall{message, *record});
            return message == NIM_ADD ? trayAddAnswer : TRUE;
        });
        frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        if (frame && frame->m_hWnd)
            DestroyWindow(*frame);
        frame.reset();
        SetTrayNotifyFunction(std::move(previousTray));
        RegDeleteTreeW(HKEY_CURRENT_USER, kProductKey);
    }

    // A frame on the screen with a new untitled document; every question it asks is answered by the test,
    // never by a box on the screen, and its loop never ends the test process. Its own dialogs are recorded, or
    // with realDialogs they open (a test then drives them).
    std::unique_ptr<CMainFrame> MakeFrame(bool realDialogs = false)
    {
        // Without recent documents the start makes a new one.
        RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(kProductKey) + L"\\Recent Document List").c_str());
        auto made = std::make_unique<CMainFrame>();
        if (!made->CreateMainWindow()) {
            ADD_FAILURE() << "the main window is made";
            return nullptr;
        }
        ui.mainWindow = *made;
        made->SetUserInterface(&ui);
        made->SetFrameUI(realDialogs ? nullptr : &frameUI);
        made->SetQuitOnDestroy(-1);
        CMainFrame* f = made.get();
        EXPECT_TRUE(testing_support::PumpUntil(
            [&] { return f->IsVisible() && testing_support::WindowText(*f) == L"Untitled - Quorvelant"; }))
            << "the layout restore shows the window and the start-up open makes a new document";
        return made;
    }

    // The frame made anew as the program's start makes it for the given command line (empty: the recent list's
    // first plan, or a new one), its questions answered by the test; the caller waits for what it expects.
    void StartFrameWith(const std::wstring& commandLine)
    {
        auto made = std::make_unique<CMainFrame>();
        CommandLine line;
        line.Parse(commandLine);
        made->GetDocument().ChooseStartupDocument(line);
        ASSERT_NE(made->CreateMainWindow(), nullptr);
        ui.mainWindow = *made;
        made->SetUserInterface(&ui);
        made->SetFrameUI(&frameUI);
        made->SetQuitOnDestroy(-1);
        frame = std::move(made);
    }

    // The frame made again with no filter, so every task of a plan shows, and the plan copied from the fixtures
    // into a folder of its own and opened in it.
    void RemakeUnfilteredWithPlan(const wchar_t* folder, const wchar_t* plan)
    {
        DestroyWindow(*frame);
        frame.reset();
        Options::SetFilterField(0);
        Options::SetDeadlineFilterField(0);
        Options::SetPriorityFilterField(0);
        frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
        std::wstring path = CopyPlan(testing_support::MakeTempFolder(folder), plan);
        ASSERT_EQ(frame->GetDocument().OpenDocument(path), 1);
    }

    // The tray calls of one kind.
    std::vector<TrayCall> TrayCalls(DWORD message) const
    {
        std::vector<TrayCall> found;
        for (const TrayCall& call : trayCalls)
            if (call.message == message)
                found.push_back(call);
        return found;
    }

    kit::MessageLoop loop;
    document_test::ScriptedUI ui;
    RecordingFrameUI frameUI;
    std::unique_ptr<CMainFrame> frame;
    std::vector<TrayCall> trayCalls;
    BOOL trayAddAnswer = TRUE;
    TrayNotifyFunction previousTray;
};

} // namespace main_frame_test
