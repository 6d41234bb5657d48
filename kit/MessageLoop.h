// The user-interface thread's message loop, with the one message filter and the one idle handler the
// program registers (its main window).
#pragma once
#include <windows.h>

namespace kit {

// Sees every message the loop takes before it is translated and dispatched; true takes it.
class MessageFilter {
public:
    virtual ~MessageFilter() = default;
    virtual BOOL PreTranslateMessage(MSG* msg) = 0;
};

// Runs when the queue is empty; answering TRUE asks to be called again before the loop waits.
class IdleHandler {
public:
    virtual ~IdleHandler() = default;
    virtual BOOL OnIdle() = 0;
};

class MessageLoop {
public:
    // The new loop becomes the loop of this thread until it is destroyed.
    MessageLoop();
    ~MessageLoop();
    MessageLoop(const MessageLoop&) = delete;
    MessageLoop& operator=(const MessageLoop&) = delete;

    // The loop of the calling thread, null when none is made.
    static MessageLoop* Current();

    void SetMessageFilter(MessageFilter* filter) { m_filter = filter; }
    void SetIdleHandler(IdleHandler* handler) { m_idle = handler; }
    MessageFilter* GetMessageFilter() const { return m_filter; }
    IdleHandler* GetIdleHandler() const { return m_idle; }

    // Runs until WM_QUIT; answers its exit code.
    int Run();
    // One turn for a loop of one's own (a test waiting for a condition): true while WM_QUIT has not come.
    // Waits at most timeoutMs for a message.
    bool PumpOnce(DWORD timeoutMs);

    // Passes the message to the filter; true when the filter took it.
    bool PreTranslate(MSG* msg);
    // Runs the idle handler once; answers what it answered.
    bool RunIdle();
    // Messages after which the idle handler runs again (not mouse moves that do not move, paints or
    // the caret's blink).
    bool IsIdleMessage(const MSG& msg);

    // How many times the user pressed a key or a mouse button in a window of the loop so far: what the program
    // did between two of them was asked for once. Presses inside another loop (a message box's, a menu's) are
    // not counted.
    unsigned GetUserActionCount() const { return m_userActions; }
    // A key or mouse button going down (client or non-client area).
    static bool IsUserAction(const MSG& msg);

private:
    MessageFilter* m_filter = nullptr;
    IdleHandler* m_idle = nullptr;
    MessageLoop* m_previous = nullptr;
    POINT m_lastMouse{-1, -1};
    bool m_quit = false;
    unsigned m_userActions = 0;
};

} // namespace kit
