/*
 * Helps tests drive Win32 UI on the test thread. The pumping functions feed messages through the
 * current kit::MessageLoop when there is one, so its filter and idle work run as they do in the
 * program. The Find functions share one enumeration callback, fed by a Search record passed
 * through LPARAM. ModalDriver relies on a thread timer that any modal loop dispatches: on each
 * tick it gives the next step to a newly shown dialog, and once its time runs out it closes
 * leftovers. HostWindow hosts controls and records their WM_NOTIFY codes, and ClipboardHolder
 * keeps the clipboard open from another thread.
 */
#include "support/WindowTest.h"

#include <gtest/gtest.h>
#include <commctrl.h>
#include <algorithm>
#include "kit/MessageLoop.h"

namespace testing_support {
namespace {

// PumpUntil rechecks its condition at least this often when no messages come.
constexpr DWORD kPumpSliceMs = 20;
// The driver looks for dialogs from a thread timer. Measured under Wine with message boxes, dialog boxes and
// the file dialog, a CBT hook (HCBT_ACTIVATE) also sees every one, but before it is shown; the timer sees it
// shown and enabled, inside its loop, 30 to 80 ms later (the file dialog ~450 ms after the call).
constexpr UINT kDriverTickMs = 30;

// One message through the thread's loop (its filter, and its idle handler when nothing waits), waiting at most
// waitMs for one to come.
void PumpOne(DWORD waitMs)
{
    // With a kit loop current, PumpOnce does the work, so its filter and idle handler run.
    if (kit::MessageLoop* loop = kit::MessageLoop::Current()) {
        loop->PumpOnce(waitMs);
        return;
    }
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        MsgWaitForMultipleObjectsEx(0, nullptr, waitMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

// The class is compared without case and the title exactly; a null argument matches anything.
bool Matches(HWND window, const wchar_t* className, const wchar_t* title)
{
    if (className && lstrcmpiW(ClassNameOf(window).c_str(), className) != 0)
        return false;
    return !title || WindowText(window) == title;
}

// A nonzero id matches by control id alone and ignores class and title; when all is false the
// enumeration stops at the first match.
struct Search {
    const wchar_t* className;
    const wchar_t* title;
    int id;
    std::vector<HWND> found;
    bool all;
};

BOOL CALLBACK Collect(HWND window, LPARAM param)
{
    auto* s = reinterpret_cast<Search*>(param);
    bool match = s->id ? GetDlgCtrlID(window) == s->id : Matches(window, s->className, s->title);
    if (match) {
        s->found.push_back(window);
        // Returning FALSE stops the enumeration, so a search that is not collecting all windows
        // stops at its first match.
        return s->all;
    }
    return TRUE;
}

HWND First(const Search& s)
{
    return s.found.empty() ? nullptr : s.found.front();
}

std::vector<HWND> ThreadWindows(const wchar_t* className)
{
    Search s{className, nullptr, 0, {}, true};
    EnumThreadWindows(GetCurrentThreadId(), Collect, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

// A dialog that is created but not yet shown, or that is disabled, is left for a later tick.
bool IsUp(HWND window)
{
    return IsWindow(window) && IsWindowVisible(window) && IsWindowEnabled(window);
}

} // namespace

// Drains what is already queued without waiting, gives the loop's PreTranslate the first chance at
// each message, and runs its idle work once at the end.
void PumpPending()
{
    MSG msg;
    kit::MessageLoop* loop = kit::MessageLoop::Current();
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Left for the loop that is meant to see it.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (!loop || !loop->PreTranslate(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    if (loop)
        loop->RunIdle();
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    while (!done()) {
        // Unsigned subtraction still works across the tick counter's wrap: a start of 0xFFFFFFF0
        // and a current count of 0x10 give 0x20.
        if (GetTickCount() - start > timeoutMs)
            return false;
        PumpOne(kPumpSliceMs);
    }
    return true;
}

// Pumps for at least ms, waiting at most 10 ms for each message.
void PumpFor(DWORD ms)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms)
        PumpOne(10);
}

std::wstring WindowText(HWND window)
{
    int length = GetWindowTextLengthW(window);
    if (length <= 0)
        return std::wstring();
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    int copied = GetWindowTextW(window, &text[0], length + 1);
    // The length reported can be more than what is copied, so the text is cut to the count
    // actually copied.
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

std::wstring ClassNameOf(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

HWND FindTopLevel(const wchar_t* className, const wchar_t* title)
{
    Search s{className, title, 0, {}, false};
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&s));
    return First(s);
}

std::vector<HWND> FindTopLevels(const wchar_t* className, const wchar_t* title)
{
    Search s{className, title, 0, {}, true};
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

HWND FindThreadWindow(const wchar_t* className, const wchar_t* title, DWORD threadId)
{
    Search s{className, title, 0, {}, false};
    // A threadId of 0 means the calling thread.
    EnumThreadWindows(threadId ? threadId : GetCurrentThreadId(), Collect, reinterpret_cast<LPARAM>(&s));
    return First(s);
}

HWND FindChild(HWND parent, const wchar_t* className, const wchar_t* title)
{
    Search s{className, title, 0, {}, false};
    EnumChildWindows(parent, Collect, reinterpret_cast<LPARAM>(&s));
    return First(s);
}

HWND FindChildById(HWND parent, int id)
{
    Search s{nullptr, nullptr, id, {}, false};
    EnumChildWindows(parent, Collect, reinterpret_cast<LPARAM>(&s));
    return First(s);
}

// Returns the first shown and enabled dialog-class window of this thread, limited to the given
// owner when one is passed.
HWND FindOpenDialog(HWND owner)
{
    for (HWND dialog : ThreadWindows(L"#32770")) {
        if (IsUp(dialog) && (!owner || GetWindow(dialog, GW_OWNER) == owner))
            return dialog;
    }
    return nullptr;
}

std::wstring MessageBoxText(HWND box)
{
    return WindowText(GetDlgItem(box, 0xFFFF));
}

void PressButton(HWND dialog, int id)
{
    // Posted rather than sent, so the click is handled later in the dialog's own loop, after this
    // returns; lParam carries the button handle, as a real click's notification does.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void CloseMenuAfter(DWORD ms)
{
    // A thread timer that kills itself so it fires once; EndMenu then ends a menu loop that would
    // otherwise keep the test waiting.
    SetTimer(nullptr, 0, ms, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        EndMenu();
    });
}

// ModalDriver

ModalDriver* ModalDriver::s_current = nullptr;

ModalDriver::ModalDriver(DWORD timeoutMs) : m_timeoutMs(timeoutMs)
{
    // s_current is the only path from the static timer callback to the driver, so two drivers
    // cannot run at once.
    EXPECT_EQ(s_current, nullptr) << "only one modal driver at a time";
    s_current = this;
    // Dialogs that are already open are remembered, so only dialogs opened later get steps.
    m_before = OpenDialogs();
    m_start = GetTickCount();
    // A thread timer is dispatched by whichever loop is pumping, including a modal dialog's loop.
    m_timer = SetTimer(nullptr, 0, kDriverTickMs, OnTimer);
}

ModalDriver::ModalDriver(Step first, DWORD timeoutMs) : ModalDriver(timeoutMs)
{
    Then(std::move(first));
}

ModalDriver::~ModalDriver()
{
    KillTimer(nullptr, m_timer);
    if (s_current == this)
        s_current = nullptr;
}

ModalDriver& ModalDriver::Then(Step step)
{
    m_steps.push_back(std::move(step));
    return *this;
}

// m_before depends on the class, so it is taken again for the new one.
ModalDriver& ModalDriver::ForClass(const wchar_t* className)
{
    m_className = className;
    m_before = OpenDialogs();
    return *this;
}

std::vector<HWND> ModalDriver::OpenDialogs() const
{
    return ThreadWindows(m_className.c_str());
}

bool ModalDriver::IsNew(HWND window) const
{
    return std::find(m_before.begin(), m_before.end(), window) == m_before.end();
}

void CALLBACK ModalDriver::OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (s_current)
        s_current->Tick();
}

void ModalDriver::Tick()
{
    // Once time is up, ticks no longer run steps and only close leftovers.
    if (GetTickCount() - m_start > m_timeoutMs) {
        EndLeftovers();
        return;
    }
    if (AllRan())
        return;
    for (HWND dialog : OpenDialogs()) {
        if (!IsUp(dialog) || !IsNew(dialog))
            continue;
        // Each dialog gets at most one step, even if it stays open across ticks.
        if (std::find(m_dialogs.begin(), m_dialogs.end(), dialog) != m_dialogs.end())
            continue;
        // Taken before the step runs: a step that opens another dialog meets the next step in that one's loop.
        Step& step = m_steps[static_cast<size_t>(m_stepsRun)];
        m_dialogs.push_back(dialog);
        ++m_stepsRun;
        // The step runs inside the timer callback; if it opens a modal dialog, this call returns
        // only when that dialog closes, and later ticks meanwhile reach the driver through
        // s_current.
        step(dialog);
        return;
    }
}

void ModalDriver::EndLeftovers()
{
    std::vector<HWND> open;
    // Only visible dialogs opened after the driver started are closed; the failure is reported
    // once.
    for (HWND dialog : OpenDialogs())
        if (IsNew(dialog) && IsWindowVisible(dialog))
            open.push_back(dialog);
    if (open.empty())
        return;
    if (!m_timedOut) {
        m_timedOut = true;
        std::wstring titles;
        for (HWND dialog : open)
            titles += L" \"" + WindowText(dialog) + L"\"";
        ADD_FAILURE() << "a modal window was still open after " << m_timeoutMs << " ms (" << m_stepsRun << " of "
                      << m_steps.size() << " steps ran); ending:" << titles;
    }
    // The menu is ended first so that a menu loop does not block the dialogs.
    EndMenu();
    // The kinder ways first; each further tick tries the next.
    for (HWND dialog : open) {
        // Rounds cycle through EndDialog, a posted IDCANCEL and WM_CLOSE, then start over.
        switch (m_endRounds % 3) {
        case 0:
            EndDialog(dialog, IDCANCEL);
            break;
        case 1:
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            break;
        default:
            PostMessageW(dialog, WM_CLOSE, 0, 0);
            break;
        }
    }
    ++m_endRounds;
}

// HostWindow

namespace {
const wchar_t kHostClass[] = L"QuorTestHostWindow";
}

HostWindow::HostWindow(const wchar_t* title, RECT rect, bool visible)
{
    // The class is registered, and common controls set up, once per process.
    static ATOM atom = 0;
    if (!atom) {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_USEREX_CLASSES |
                                                            ICC_COOL_CLASSES | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kHostClass;
        atom = RegisterClassExW(&wc);
    }
    // this goes in as the creation parameter, which WindowProc stores on WM_NCCREATE.
    m_hWnd = CreateWindowExW(0, kHostClass, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | (visible ? WS_VISIBLE : 0),
                             rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                             GetModuleHandleW(nullptr), this);
    EXPECT_NE(m_hWnd, nullptr) << "the test window is created (is there a display?)";
    if (m_hWnd && visible)
        UpdateWindow(m_hWnd);
}

HostWindow::~HostWindow()
{
    if (m_hWnd && IsWindow(m_hWnd)) {
        // The user data is cleared first, so messages sent during destruction no longer reach this
        // object.
        SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hWnd);
    }
}

HWND HostWindow::AddControl(const wchar_t* className, DWORD style, const RECT& rect, int id, const wchar_t* text,
                            DWORD exStyle)
{
    HWND control = CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                                   rect.right - rect.left, rect.bottom - rect.top, m_hWnd,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                                   nullptr);
    EXPECT_NE(control, nullptr) << "the control is created";
    if (control)
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return control;
}

bool HostWindow::Received(UINT code) const
{
    return std::find(notifyCodes.begin(), notifyCodes.end(), code) != notifyCodes.end();
}

LRESULT CALLBACK HostWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Messages that come before WM_NCCREATE find no pointer and go straight to the default
    // handling.
    auto* self = reinterpret_cast<HostWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        self->notifyCodes.push_back(header->code);
        // The codes are always recorded; when onNotify is set, its result replaces the default
        // handling.
        if (self->onNotify)
            return self->onNotify(header);
    }
    if (message == WM_NCDESTROY && self)
        self->m_hWnd = nullptr;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// ClipboardHolder

ClipboardHolder::ClipboardHolder()
{
    // Manual-reset events: each one stays set once it has been signalled.
    m_opened = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_thread = std::thread([this] {
        HWND window = CreateWindowExW(0, L"STATIC", L"holder", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
        // The clipboard is opened by another thread's window, so the test thread finds it held by
        // someone else.
        m_holding = OpenClipboard(window) != FALSE;
        SetEvent(m_opened);
        WaitForSingleObject(m_release, kWindowTimeoutMs);
        if (m_holding)
            CloseClipboard();
        DestroyWindow(window);
    });
    // Returns only once the other thread has tried to open the clipboard, or the wait has timed
    // out, so m_holding is settled by then.
    WaitForSingleObject(m_opened, kWindowTimeoutMs);
}

ClipboardHolder::~ClipboardHolder()
{
    // Signalled before the join; otherwise the join would wait out the helper thread's full
    // timeout.
    SetEvent(m_release);
    m_thread.join();
    CloseHandle(m_opened);
    CloseHandle(m_release);
}

} // namespace testing_support
