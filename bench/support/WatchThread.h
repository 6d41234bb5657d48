// A watch over the program's windows from a thread of its own, as another process would keep it, while the
// benchmark's window thread goes on pumping messages until Done(). A class that derives does its watching in
// Watch() and joins the thread in its own destructor, so the thread never outlives the members it reads.
#pragma once
#include <windows.h>
#include <atomic>

namespace bench {

class WatchThread {
public:
    WatchThread() = default;
    WatchThread(const WatchThread&) = delete;
    WatchThread& operator=(const WatchThread&) = delete;
    virtual ~WatchThread() { Join(); }

    bool Done() const { return m_done.load(); }
    // Asks the watch to end without waiting for its condition (the step failed).
    void Stop() { m_stop.store(true); }
    void Join()
    {
        if (m_thread) {
            WaitForSingleObject(m_thread, INFINITE);
            CloseHandle(m_thread);
            m_thread = nullptr;
        }
    }

protected:
    // Runs Watch() on a new thread; Done() holds once it has returned.
    void StartThread()
    {
        Join();
        m_done.store(false);
        m_thread = CreateThread(nullptr, 0, [](void* self) -> DWORD {
            auto* watch = static_cast<WatchThread*>(self);
            watch->Watch();
            watch->m_done.store(true);
            return 0;
        }, this, 0, nullptr);
    }
    bool Stopping() const { return m_stop.load(); }
    virtual void Watch() = 0;

private:
    HANDLE m_thread = nullptr;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_stop{false};
};

} // namespace bench
