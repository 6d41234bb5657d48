// The main window's close, exit and end of session, the save when it loses the focus, its tray icon and its
// autosave timer: what happens to the window, the plan file and "RestorePath", and that a close or a save never
// runs under a box of the program.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "core/Options.h"
#include "model/Category.h"
#include "resources/resource.h"
#include "shell/CMainFrame.h"
#include "shell/CTrayIconImpl.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/shell/MainFrameTestSupport.h"

namespace {

using main_frame_test::CopyPlan;
using main_frame_test::MainFrame;
using main_frame_test::RecordingView;
using testing_support::FileExists;
using testing_support::PumpFor;
using testing_support::PumpUntil;
using testing_support::ReadFileBytes;

const wchar_t kAddedName[] = L"Added before the close";
const wchar_t kStoredRecovery[] = L"C:\\plans\\earlier.qrv.auto";

// A change the plan file shows once it is saved.
void ChangePlan(CQuorvelantDoc& doc, const wchar_t* name = kAddedName)
{
    Category category(name, L"", 0, 0);
    ASSERT_EQ(doc.AddCategory(0, category), 1);
    ASSERT_TRUE(doc.IsModified());
}

bool Holds(const std::string& bytes, const std::string& text)
{
    return bytes.find(text) != std::string::npos;
}

void SendTray(HWND frame, UINT event)
{
    SendMessageW(frame, TrayCallbackMessage(), IDR_TRAY_MENU, event);
}

void CloseBox(HWND frame)
{
    SendMessageW(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Pumps until the closes posted to the window (an Exit posts one) have arrived, as they do in the loop of a box
// that is up.
void PumpPostedCloses(HWND window)
{
    MSG msg;
    EXPECT_TRUE(PumpUntil([&] { return !PeekMessageW(&msg, window, WM_CLOSE, WM_CLOSE, PM_NOREMOVE); }));
}

class MainFrameClose : public MainFrame {
protected:
    // A copy of the plan, open in the frame.
    std::wstring OpenPlan(const wchar_t* name)
    {
        std::wstring path = CopyPlan(testing_support::MakeTempFolder(L"close"), name);
        EXPECT_EQ(frame->GetDocument().OpenDocument(path), 1);
        return path;
    }
};

TEST_F(MainFrameClose, EachWayOfClosingHidesOrEndsAsItShouldAndAsksOnce)
{
    enum How { kCloseBox, kExit, kTrayExit, kTrayExitWhileHidden };
    struct Case {
        const char* what;
        int minimizeToTray;
        How how;
        bool modified;
        int answer;       // to "Save changes?"; 0: no prompt expected
        bool destroyed;
        bool saved;       // the change is in the file
    };
    const Case cases[] = {
        {"close box hides", 1, kCloseBox, false, 0, false, false},
        {"close box hides a modified plan", 1, kCloseBox, true, 0, false, false},
        {"close box without the tray closes", 0, kCloseBox, false, 0, true, false},
        {"exit", 1, kExit, false, 0, true, false},
        {"tray exit", 1, kTrayExit, false, 0, true, false},
        {"exit, yes", 1, kExit, true, IDYES, true, true},
        {"exit, no", 1, kExit, true, IDNO, true, false},
        {"exit, cancel", 1, kExit, true, IDCANCEL, false, false},
        {"tray exit, cancel", 1, kTrayExit, true, IDCANCEL, false, false},
        {"tray exit while hidden, cancel", 1, kTrayExitWhileHidden, true, IDCANCEL, false, false},
        {"tray exit while hidden, yes", 1, kTrayExitWhileHidden, true, IDYES, true, true},
        {"close box without the tray, no", 0, kCloseBox, true, IDNO, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!frame || !frame->m_hWnd)
            frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
        HWND window = *frame;
        std::wstring path = OpenPlan(L"Close.qrv");
        std::string before = ReadFileBytes(path);
        if (c.modified)
            ChangePlan(frame->GetDocument());
        Options::SetMinimizeToTrayIcon(c.minimizeToTray);
        if (c.how == kTrayExitWhileHidden) {
            Options::SetMinimizeToTrayIcon(1);
            CloseBox(window);
            ASSERT_FALSE(IsWindowVisible(window));
        }
        bool visibleBefore = IsWindowVisible(window) != FALSE;
        Options::SetRestorePath(kStoredRecovery);
        ui.messages.clear();
        ui.answers.clear();
        if (c.answer)
            ui.answers.push_back(c.answer);

        switch (c.how) {
        case kCloseBox: CloseBox(window); break;
        case kExit: SendMessageW(window, WM_COMMAND, ID_APP_EXIT, 0); break;
        case kTrayExit:
        case kTrayExitWhileHidden: SendMessageW(window, WM_COMMAND, ID_TRAY_EXIT, 0); break;
        }
        // A forced close is posted; it has run once the prompt was asked or the window is gone.
        if (c.destroyed) {
            EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window); }));
        } else {
            PumpPostedCloses(window);
            PumpFor(100);
        }

        EXPECT_EQ(IsWindow(window) == FALSE, c.destroyed);
        ASSERT_EQ(ui.messages.size(), c.answer ? 1u : 0u)
            << "exactly one prompt, or none; box open " << (IsWindow(window) && frame->IsProgramBoxOpen())
            << ", enabled " << IsWindowEnabled(window) << ", closing " << (IsWindow(window) && frame->IsClosing());
        if (c.answer)
            EXPECT_EQ(ui.messages[0], L"Save changes to " + path + L" ?");
        std::string after = ReadFileBytes(path);
        if (c.saved)
            EXPECT_TRUE(Holds(after, "Added before the close"));
        else
            EXPECT_EQ(after, before) << "the file is as it was";
        // Only a close that goes ahead clears the recovery path.
        EXPECT_EQ(std::wstring(Options::GetRestorePath()), c.destroyed ? L"" : kStoredRecovery);
        if (!c.destroyed) {
            bool hides = c.how == kCloseBox;
            EXPECT_EQ(IsWindowVisible(window) != FALSE, hides ? false : visibleBefore) << "as it was";
            EXPECT_EQ(frame->GetDocument().IsModified() != 0, c.modified);
            DestroyWindow(window);
        }
        frame.reset();
    }
}

TEST_F(MainFrameClose, AfterACancelledCloseTheWindowWorksAsBefore)
{
    std::wstring path = OpenPlan(L"Cancelled.qrv");
    ChangePlan(frame->GetDocument());
    ui.answers = {IDCANCEL};
    SendMessageW(*frame, WM_COMMAND, ID_APP_EXIT, 0);
    ASSERT_TRUE(PumpUntil([&] { return ui.messages.size() == 1; }));
    PumpFor(100);
    ASSERT_TRUE(frame->IsVisible());
    EXPECT_FALSE(frame->IsClosing());
    testing_support::SaveScreenshot(*frame);

    // The panes are all still there for the toggles and the keys.
    EXPECT_EQ(frame->PaneCount(), 4);
    SendMessageW(*frame, WM_COMMAND, ID_VIEW_PEOPLE_PANE, 0);
    EXPECT_FALSE(frame->IsPaneVisible(CMainFrame::kPanePeople));
    SendMessageW(*frame, WM_COMMAND, ID_VIEW_PEOPLE_PANE, 0);
    EXPECT_TRUE(frame->IsPaneVisible(CMainFrame::kPanePeople));
    BYTE keys[256];
    GetKeyboardState(keys);
    BYTE saved[256];
    memcpy(saved, keys, sizeof(saved));
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    MSG key{};
    key.hwnd = frame->GetTaskList();
    key.message = WM_KEYDOWN;
    key.wParam = VK_F4;
    EXPECT_TRUE(frame->PreTranslateMessage(&key)) << "Ctrl+F4";
    EXPECT_FALSE(frame->IsPaneVisible(CMainFrame::kPaneDailyPlan));
    SetKeyboardState(saved);

    // And a later close asks again and goes ahead.
    HWND window = *frame;
    ui.answers = {IDNO};
    SendMessageW(window, WM_COMMAND, ID_APP_EXIT, 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window); }));
    EXPECT_EQ(ui.messages.size(), 2u);
}

TEST_F(MainFrameClose, ClosesAndDeactivationsArrivingUnderTheSavePromptDoNothing)
{
    Options::SetSaveOnFocusLost(1);
    std::wstring path = OpenPlan(L"Reentry.qrv");
    std::string before = ReadFileBytes(path);
    ChangePlan(frame->GetDocument());
    HWND window = *frame;
    int visits = 0;
    ui.whileMessageUp = [&](const std::wstring&) {
        ++visits;
        // The close box, the tray's and the menu's Exit, a second start's "exit", and deactivations of every
        // kind: none may start a second prompt or save what the prompt is asking about.
        CloseBox(window);
        SendMessageW(window, WM_CLOSE, 1, 0);
        SendMessageW(window, WM_COMMAND, ID_TRAY_EXIT, 0);
        SendMessageW(window, WM_COMMAND, ID_APP_EXIT, 0);
        SendMessageW(window, WM_ACTIVATE, WA_INACTIVE, 0);
        SendMessageW(window, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(GetDesktopWindow()));
        SendMessageW(window, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0);
        SendMessageW(window, WM_ACTIVATEAPP, FALSE, 0);
        // The posted forced closes arrive while the prompt is up, as in its own loop.
        PumpPostedCloses(window);
        EXPECT_TRUE(IsWindow(window));
        EXPECT_TRUE(frame->IsClosing());
    };
    ui.answers = {IDNO};
    SendMessageW(window, WM_COMMAND, ID_TRAY_EXIT, 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window); }));
    PumpFor(200);
    EXPECT_EQ(visits, 1);
    EXPECT_EQ(ui.messages.size(), 1u) << "one prompt";
    EXPECT_EQ(ReadFileBytes(path), before) << "No means the file stays as it was";
    Options::SetSaveOnFocusLost(0);
}

TEST_F(MainFrameClose, ACloseUnderADialogOfTheProgramDoesNothing)
{
    Options::SetSaveOnFocusLost(1);
    std::wstring path = OpenPlan(L"Dialog.qrv");
    std::string before = ReadFileBytes(path);
    ChangePlan(frame->GetDocument());
    HWND window = *frame;
    frameUI.whileDialogUp = [&] {
        CloseBox(window);
        SendMessageW(window, WM_COMMAND, ID_TRAY_EXIT, 0);
        SendMessageW(window, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(GetDesktopWindow()));
        PumpPostedCloses(window);
    };
    for (UINT command : {ID_TOOLS_OPTIONS, ID_APP_ABOUT, ID_TOOLS_CUSTOMIZE_REPORTS}) {
        SendMessageW(window, WM_COMMAND, command, 0);
        PumpFor(100);
        ASSERT_TRUE(IsWindow(window)) << command;
        EXPECT_TRUE(IsWindowVisible(window)) << command;
    }
    EXPECT_TRUE(ui.messages.empty()) << "no prompt under a dialog: " << (ui.messages.empty() ? L"" : ui.messages[0]);
    EXPECT_EQ(ReadFileBytes(path), before) << "no save under a dialog";
    EXPECT_TRUE(frame->GetDocument().IsModified());
    // A modal window that disabled the frame counts as well.
    frameUI.whileDialogUp = nullptr;
    EnableWindow(window, FALSE);
    SendMessageW(window, WM_COMMAND, ID_APP_EXIT, 0);
    PumpPostedCloses(window);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(ui.messages.empty());
    EnableWindow(window, TRUE);
    Options::SetSaveOnFocusLost(0);
}

TEST_F(MainFrameClose, TheEndOfTheSessionUnderThePromptSavesAnUntitledPlanAsTheFirstFreePlanFile)
{
    ChangePlan(frame->GetDocument());
    std::wstring target = frame->GetDocument().GetDefaultDocumentPath();
    ASSERT_FALSE(FileExists(target));
    HWND window = *frame;
    ui.whileMessageUp = [&](const std::wstring&) {
        EXPECT_TRUE(SendMessageW(window, WM_QUERYENDSESSION, 0, 0)) << "Windows may end the session";
    };
    ui.answers = {IDCANCEL};
    SendMessageW(window, WM_COMMAND, ID_APP_EXIT, 0);
    ASSERT_TRUE(PumpUntil([&] { return ui.messages.size() >= 1; }));
    PumpFor(100);
    EXPECT_EQ(ui.messages.size(), 1u) << "the save shows no box";
    ASSERT_TRUE(FileExists(target));
    EXPECT_TRUE(Holds(ReadFileBytes(target), "Added before the close"));
    EXPECT_EQ(std::wstring(frame->GetDocument().GetPathName()), target);
    EXPECT_TRUE(IsWindow(window)) << "the prompt was cancelled";
    DeleteFileW(target.c_str());
}

TEST_F(MainFrameClose, LosingTheFocusToAnotherProgramSavesATitledPlanOnceAndNeverUnderABox)
{
    HWND desktop = GetDesktopWindow();
    DWORD desktopProcess = 0;
    GetWindowThreadProcessId(desktop, &desktopProcess);
    ASSERT_NE(desktopProcess, GetCurrentProcessId()) << "the desktop window belongs to another process";
    auto leaveFor = [&](HWND other) {
        SendMessageW(*frame, WM_ACTIVATE, WA_ACTIVE, 0);
        SendMessageW(*frame, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(other));
    };
    CQuorvelantDoc& doc = frame->GetDocument();
    Options::SetSaveOnFocusLost(1);

    // Untitled: nothing is saved and nothing is asked.
    ChangePlan(doc);
    leaveFor(desktop);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(ui.saveDialogs, 0);

    // Titled: saved when the focus goes to another program.
    std::wstring path = OpenPlan(L"FocusLost.qrv");
    ChangePlan(doc, L"First change");
    leaveFor(desktop);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(Holds(ReadFileBytes(path), "First change"));

    // Not when the focus goes to a window of the program; saved when it goes to no window of it (none named),
    // and for every activation change while the window is minimised, an activation included.
    struct Activation {
        const char* what;
        WPARAM state;
        HWND other;
        bool saves;
    } activations[] = {
        {"deactivated for a window of the program", WA_INACTIVE, frame->GetTaskList(), false},
        {"deactivated, no window named", WA_INACTIVE, nullptr, true},
        {"deactivated for another program", WA_INACTIVE, desktop, true},
        {"activated", WA_ACTIVE, desktop, false},
        {"minimised, deactivated", MAKEWPARAM(WA_INACTIVE, 1), nullptr, true},
        {"minimised, deactivated for a window of the program", MAKEWPARAM(WA_INACTIVE, 1), frame->GetTaskList(), true},
        {"minimised, activated", MAKEWPARAM(WA_ACTIVE, 1), nullptr, true},
        {"minimised, activated by a click", MAKEWPARAM(WA_CLICKACTIVE, 1), desktop, true},
    };
    for (const Activation& a : activations) {
        ChangePlan(doc, L"Another change");
        SendMessageW(*frame, WM_ACTIVATE, WA_ACTIVE, 0);
        SendMessageW(*frame, WM_ACTIVATE, a.state, reinterpret_cast<LPARAM>(a.other));
        EXPECT_EQ(doc.IsModified() == 0, a.saves) << a.what;
    }
    // An activation while minimised starts a new time with the focus: leaving it again saves again.
    SendMessageW(*frame, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 1), 0);
    ChangePlan(doc, L"Second change");
    SendMessageW(*frame, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(desktop));
    EXPECT_FALSE(doc.IsModified());
    // Once per loss of the focus: the application's deactivation that follows saves nothing more.
    ChangePlan(doc, L"Third change");
    SendMessageW(*frame, WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_TRUE(doc.IsModified());
    SendMessageW(*frame, WM_ACTIVATE, WA_ACTIVE, 0);
    SendMessageW(*frame, WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_FALSE(doc.IsModified()) << "another program activated";

    // A file that cannot be written: one error box, and the deactivations it brings save nothing more.
    ChangePlan(doc, L"Fourth change");
    std::string before = ReadFileBytes(path);
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    ui.messages.clear();
    ui.whileMessageUp = [&](const std::wstring&) {
        SendMessageW(*frame, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(desktop));
        SendMessageW(*frame, WM_ACTIVATEAPP, FALSE, 0);
    };
    leaveFor(desktop);
    ui.whileMessageUp = nullptr;
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(ReadFileBytes(path), before);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);

    // Switched off: nothing.
    Options::SetSaveOnFocusLost(0);
    leaveFor(desktop);
    EXPECT_TRUE(doc.IsModified());
}

// The tray menu as it shows: its items are read and it is saved as a picture, then closed.
struct TrayMenuSeen {
    std::vector<std::wstring> texts;
    std::vector<UINT> ids;
    UINT defaultItem = 0;
    bool shown = false;
};
TrayMenuSeen* g_trayMenu = nullptr;

void CALLBACK LookAtTrayMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND popup = testing_support::FindThreadWindow(L"#32768");
    if (!popup || !IsWindowVisible(popup))
        return;
    KillTimer(nullptr, timer);
    auto menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
    if (menu && g_trayMenu) {
        g_trayMenu->shown = true;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            wchar_t text[64] = {};
            GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
            g_trayMenu->texts.push_back(text);
            g_trayMenu->ids.push_back(GetMenuItemID(menu, i));
        }
        g_trayMenu->defaultItem = GetMenuDefaultItem(menu, FALSE, 0);
    }
    testing_support::SaveScreenshot(popup, L"tray-menu");
    EndMenu();
}

TEST_F(MainFrameClose, TheTrayIconComesAndGoesWithTheWindowAndBringsItBack)
{
    HWND window = *frame;
    std::vector<main_frame_test::TrayCall> adds = TrayCalls(NIM_ADD);
    ASSERT_EQ(adds.size(), 1u);
    const NOTIFYICONDATAW& record = adds[0].record;
    EXPECT_EQ(record.cbSize, static_cast<DWORD>(NOTIFYICONDATAW_V1_SIZE));
    if (sizeof(void*) == 8)
        EXPECT_EQ(record.cbSize, 168u) << "the oldest record, as a 64-bit program lays it out";
    EXPECT_EQ(record.hWnd, window);
    EXPECT_EQ(record.uID, static_cast<UINT>(IDR_TRAY_MENU));
    EXPECT_EQ(record.uFlags, static_cast<UINT>(NIF_ICON | NIF_MESSAGE));
    EXPECT_EQ(record.uCallbackMessage, RegisterWindowMessageW(L"WM_TRAYICON"));
    EXPECT_NE(record.hIcon, nullptr);
    EXPECT_STREQ(record.szTip, L"Quorvelant");
    EXPECT_TRUE(frame->IsTrayIconInstalled());

    // A right click shows the menu: Restore (bold, the default), a line, Exit.
    TrayMenuSeen seen;
    g_trayMenu = &seen;
    UINT_PTR timer = SetTimer(nullptr, 0, 100, LookAtTrayMenu);
    testing_support::CloseMenuAfter(testing_support::kWindowTimeoutMs);
    SendTray(window, WM_RBUTTONUP);
    KillTimer(nullptr, timer);
    g_trayMenu = nullptr;
    ASSERT_TRUE(seen.shown) << "the menu showed";
    EXPECT_EQ(seen.texts, (std::vector<std::wstring>{L"&Restore", L"", L"E&xit"}));
    EXPECT_EQ(seen.ids[0], static_cast<UINT>(ID_TRAY_RESTORE));
    EXPECT_EQ(seen.ids[2], static_cast<UINT>(ID_TRAY_EXIT));
    EXPECT_EQ(seen.defaultItem, static_cast<UINT>(ID_TRAY_RESTORE));

    // The close box hides the window; a double click on the icon brings it back.
    Options::SetMinimizeToTrayIcon(1);
    CloseBox(window);
    ASSERT_FALSE(IsWindowVisible(window));
    SendTray(window, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(IsWindowVisible(window));

    // A new taskbar (Explorer restarted) gets the icon again.
    SendMessageW(window, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    adds = TrayCalls(NIM_ADD);
    ASSERT_EQ(adds.size(), 2u);
    EXPECT_EQ(adds[1].record.uID, static_cast<UINT>(IDR_TRAY_MENU));

    // The window goes, and its icon with it.
    EXPECT_TRUE(TrayCalls(NIM_DELETE).empty());
    DestroyWindow(window);
    std::vector<main_frame_test::TrayCall> deletes = TrayCalls(NIM_DELETE);
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0].record.hWnd, window);
    EXPECT_EQ(deletes[0].record.uID, static_cast<UINT>(IDR_TRAY_MENU));
}

TEST_F(MainFrameClose, WithoutAnIconTheCloseBoxClosesUntilTheTaskbarTakesTheIcon)
{
    DestroyWindow(*frame);
    frame.reset();
    trayCalls.clear();
    trayAddAnswer = FALSE;
    frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->IsTrayIconInstalled());
    Options::SetMinimizeToTrayIcon(1);

    // The taskbar comes (it refuses no more): the icon is added and the close box hides again.
    trayAddAnswer = TRUE;
    SendMessageW(*frame, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(frame->IsTrayIconInstalled());
    CloseBox(*frame);
    EXPECT_TRUE(IsWindow(*frame));
    EXPECT_FALSE(IsWindowVisible(*frame));
    DestroyWindow(*frame);
    frame.reset();

    // Refused: the close box never hides the window where nothing could bring it back; nothing is removed.
    trayCalls.clear();
    trayAddAnswer = FALSE;
    frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    HWND window = *frame;
    CloseBox(window);
    EXPECT_FALSE(IsWindow(window)) << "closed";
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(TrayCalls(NIM_DELETE).empty());
}

TEST_F(MainFrameClose, AutosaveSetToZeroLetsTheArmedTimerFireOnceMoreThenNone)
{
    std::wstring path = OpenPlan(L"Autosave.qrv");
    std::wstring copy = path + L".auto";
    RecordingView view;
    ASSERT_NE(view.Create(*frame, RECT{0, 0, 40, 40}), nullptr);
    frame->AddView(&view);
    Options::SetAutoSave(1);
    frame->SetAutoSaveMinute(300);

    // The options sheet closes: the views are told and the timer follows the current minutes.
    SendMessageW(*frame, WM_COMMAND, ID_TOOLS_OPTIONS, 0);
    EXPECT_EQ(view.hints, std::vector<int>{HintTasksChanged});
    ASSERT_TRUE(PumpUntil([&] { return FileExists(copy); })) << "the first autosave";
    EXPECT_EQ(std::wstring(Options::GetRestorePath()), copy);
    EXPECT_FALSE(frame->GetDocument().IsModified());
    DeleteFileW(copy.c_str());
    ASSERT_TRUE(PumpUntil([&] { return FileExists(copy); })) << "armed again after each autosave";
    DeleteFileW(copy.c_str());

    // Switched off in the options: the timer already armed still fires once, and is not armed again.
    Options::SetAutoSave(0);
    SendMessageW(*frame, WM_COMMAND, ID_TOOLS_OPTIONS, 0);
    EXPECT_TRUE(PumpUntil([&] { return FileExists(copy); }, 3000)) << "one more";
    DeleteFileW(copy.c_str());
    PumpFor(1200);
    EXPECT_FALSE(FileExists(copy)) << "then none";
    frame->GetDocument().Detach(&view);
}

TEST_F(MainFrameClose, AnAutosavePeriodTooLongForTheTimerIsTheLongestItCanHoldNotAShortOne)
{
    std::wstring path = OpenPlan(L"LongAutosave.qrv");
    std::wstring copy = path + L".auto";
    // 4096 "minutes" of 2^20 ms each are 2^32 ms: the period once wrapped round to nothing and saved at once.
    frame->SetAutoSaveMinute(1u << 20);
    Options::SetAutoSave(4096);
    SendMessageW(*frame, WM_COMMAND, ID_TOOLS_OPTIONS, 0);
    bool early = PumpUntil([&] { return FileExists(copy); }, 3000);
    EXPECT_FALSE(early) << "no autosave long before its time";
    Options::SetAutoSave(0);
    DeleteFileW(copy.c_str());
}

} // namespace
