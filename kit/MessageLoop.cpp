/*
 * Runs the thread's message loop: each message taken is counted when it is a key or button press,
 * offered to the registered filter, and otherwise translated and dispatched. A loop registers
 * itself in a thread-local slot when made and restores the previous one when destroyed, so nested
 * loops stack. Run calls the idle handler while the queue is empty until it answers false, and
 * rearms it after any message IsIdleMessage counts; PumpOnce does one turn with a bounded wait.
 */
#include "kit/MessageLoop.h"

namespace kit {
namespace {

MessageLoop*& ThreadLoop()
{
    static thread_local MessageLoop* loop = nullptr;
    return loop;
}

constexpr UINT kCaretBlink = 0x0118; // the system timer that blinks the caret

} // namespace

MessageLoop::MessageLoop() : m_previous(ThreadLoop())
{
    ThreadLoop() = this;
}

MessageLoop::~MessageLoop()
{
    // Only a loop that is still current restores the slot; one destroyed out of order leaves it
    // alone.
    if (ThreadLoop() == this)
        ThreadLoop() = m_previous;
}

MessageLoop* MessageLoop::Current()
{
    return ThreadLoop();
}

bool MessageLoop::PreTranslate(MSG* msg)
{
    return m_filter && m_filter->PreTranslateMessage(msg);
}

bool MessageLoop::RunIdle()
{
    return m_idle && m_idle->OnIdle();
}

bool MessageLoop::IsIdleMessage(const MSG& msg)
{
    switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: {
        POINT pt = msg.pt;
        // A mouse move to the same point as the last one does not rearm idle processing.
        bool moved = pt.x != m_lastMouse.x || pt.y != m_lastMouse.y;
        m_lastMouse = pt;
        return moved;
    }
    case WM_PAINT:
    case kCaretBlink:
        return false;
    default:
        return true;
    }
}

bool MessageLoop::IsUserAction(const MSG& msg)
{
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

int MessageLoop::Run()
{
    bool idle = true;
    MSG msg = {};
    for (;;) {
        // PM_NOREMOVE only peeks, so the message stays queued for GetMessageW below.
        while (idle && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!RunIdle())
                idle = false;
        }
        BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        // An error answer (-1) skips the turn instead of ending the loop.
        if (got == -1)
            continue;
        if (!got)
            break;
        if (IsUserAction(msg))
            ++m_userActions;
        if (!PreTranslate(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (IsIdleMessage(msg))
            idle = true;
    }
    // WM_QUIT's wParam carries the exit code given to PostQuitMessage.
    return static_cast<int>(msg.wParam);
}

bool MessageLoop::PumpOnce(DWORD timeoutMs)
{
    // m_quit stays set, so every call after WM_QUIT answers false at once.
    if (m_quit)
        return false;
    MSG msg = {};
    if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        RunIdle();
        ::MsgWaitForMultipleObjectsEx(0, nullptr, timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            return true;
    }
    if (msg.message == WM_QUIT) {
        m_quit = true;
        return false;
    }
    if (IsUserAction(msg))
        ++m_userActions;
    if (!PreTranslate(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return true;
}

} // namespace kit
