// The window-test kit: pumping messages until a condition holds, finding windows and dialogs, a host window for
// a test's controls, and a driver that acts on modal dialogs from inside their own loops.
//
//     testing_support::HostWindow host(L"List");
//     kit::ListView list = host.AddControl(WC_LISTVIEWW, LVS_REPORT, RECT{0, 0, 300, 200}, 100);
//     ASSERT_TRUE(testing_support::PumpUntil([&] { return list.IsVisible(); }));
//
//     testing_support::ModalDriver driver([](HWND box) { testing_support::PressButton(box, IDNO); });
//     EXPECT_EQ(ShowMessageBox(L"Save?", MB_YESNO), IDNO);   // answered inside the box's loop
//     EXPECT_TRUE(driver.AllRan());
//
// Every wait has a time-out; a dialog still open when the driver's time-out passes is ended and fails the test.
// Rendering windows and screenshots: support/Screenshot.h.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// How long a test waits for a window to appear or a condition to hold before it fails.
constexpr DWORD kWindowTimeoutMs = 10000;

// Dispatches every message already waiting for this thread. With a kit::MessageLoop on the thread the messages
// pass its filter first and the idle handler runs when the queue is empty, as in the program.
void PumpPending();
// Pumps until done() answers true (checked before each message); false when timeoutMs passed first.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = kWindowTimeoutMs);
// Pumps for the given time (for a test that shows something does NOT happen).
void PumpFor(DWORD ms);

std::wstring WindowText(HWND window);
std::wstring ClassNameOf(HWND window);

// Matching: a null class or title matches any; the class is compared without case, the title exactly.
// The first top-level window of any process on the desktop.
HWND FindTopLevel(const wchar_t* className, const wchar_t* title = nullptr);
std::vector<HWND> FindTopLevels(const wchar_t* className, const wchar_t* title = nullptr);
// The first top-level window of a thread (this one by default), shown or not.
HWND FindThreadWindow(const wchar_t* className, const wchar_t* title = nullptr, DWORD threadId = 0);
// The first descendant of parent (children, their children, ...) in the order EnumChildWindows gives.
HWND FindChild(HWND parent, const wchar_t* className, const wchar_t* title = nullptr);
HWND FindChildById(HWND parent, int id);

// The dialog (class "#32770") now up on this thread: shown and enabled, so the one on top when dialogs are
// nested; with an owner, only a dialog that owner owns. Null when there is none.
HWND FindOpenDialog(HWND owner = nullptr);
// The text of a dialog's static control showing the message of a message box (id 0xFFFF).
std::wstring MessageBoxText(HWND box);

// Acts like a click: posts WM_COMMAND with the id (and the button's handle when the dialog has that control),
// so the dialog handles it in its own loop after the step returns.
void PressButton(HWND dialog, int id);

// Closes the menu being tracked on this thread (a popup or context menu in its own loop) after ms, once.
void CloseMenuAfter(DWORD ms);

// Runs steps on the modal dialogs that code under test opens on this thread, from a thread timer that every
// modal loop (dialogs, message boxes, the common dialogs, property sheets) dispatches. Each step runs once, on
// the next dialog that is up (shown and enabled) and was neither open when the driver was made nor given to an
// earlier step; a step may open another dialog, and the next step then runs in that dialog's loop.
//
// When timeoutMs has passed since the driver was made and a dialog it did not find open at the start is still
// open, the test fails and the dialog is ended (EndDialog, then IDCANCEL and WM_CLOSE), as is any menu being
// tracked, so that the call under test returns. Only one driver is armed at a time.
class ModalDriver {
public:
    using Step = std::function<void(HWND dialog)>;

    explicit ModalDriver(DWORD timeoutMs = kWindowTimeoutMs);
    explicit ModalDriver(Step first, DWORD timeoutMs = kWindowTimeoutMs);
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    // Adds a step after the others.
    ModalDriver& Then(Step step);
    // Only dialogs whose window class is this (default "#32770") are driven and ended.
    ModalDriver& ForClass(const wchar_t* className);

    // A driver is armed on this thread now.
    static bool IsArmed() { return s_current != nullptr; }

    int StepsRun() const { return m_stepsRun; }
    bool AllRan() const { return m_stepsRun == static_cast<int>(m_steps.size()); }
    bool TimedOut() const { return m_timedOut; }
    // The dialogs the steps ran on, in order.
    const std::vector<HWND>& Dialogs() const { return m_dialogs; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void Tick();
    bool IsNew(HWND window) const;
    std::vector<HWND> OpenDialogs() const;
    void EndLeftovers();

    static ModalDriver* s_current;
    std::vector<Step> m_steps;
    std::vector<HWND> m_before;
    std::vector<HWND> m_dialogs;
    std::wstring m_className = L"#32770";
    DWORD m_start = 0;
    DWORD m_timeoutMs;
    UINT_PTR m_timer = 0;
    int m_stepsRun = 0;
    int m_endRounds = 0;
    bool m_inStep = false;
    bool m_timedOut = false;
};

// A plain top-level window on the test display for a test's controls (the common controls are registered with
// the first one); destroyed with the object. It records
// the notifications (WM_NOTIFY) its children send and answers them through onNotify when that is set.
class HostWindow {
public:
    explicit HostWindow(const wchar_t* title = L"Test window", RECT rect = RECT{40, 40, 680, 520},
                        bool visible = true);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    operator HWND() const { return m_hWnd; }

    // A child control in client coordinates; WS_CHILD | WS_VISIBLE are added to the style.
    HWND AddControl(const wchar_t* className, DWORD style, const RECT& rect, int id, const wchar_t* text = L"",
                    DWORD exStyle = 0);

    std::function<LRESULT(NMHDR*)> onNotify;
    // The codes of the notifications received, in order.
    std::vector<UINT> notifyCodes;
    bool Received(UINT code) const;

private:
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    HWND m_hWnd = nullptr;
};

// Another window, on a thread of its own, that opens the clipboard and keeps it open until the holder goes: the
// clipboard as a program holding it leaves it to this one.
class ClipboardHolder {
public:
    ClipboardHolder();
    ~ClipboardHolder();
    ClipboardHolder(const ClipboardHolder&) = delete;
    ClipboardHolder& operator=(const ClipboardHolder&) = delete;
    bool Holding() const { return m_holding; }

private:
    HANDLE m_opened;
    HANDLE m_release;
    bool m_holding = false;
    std::thread m_thread;
};

} // namespace testing_support
