#include "document/Observer.h"
#include "core/Log.h"
#include "kit/TimingProbe.h"
#include <algorithm>

void ISubjectImpl::Attach(IObserver* observer)
{
    if (observer)
        m_observers.push_back(observer);
}

void ISubjectImpl::Detach(IObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                   [observer](const auto& pending) { return pending.first == observer; }),
                    m_pending.end());
}

void ISubjectImpl::Notify(IObserver* sender, int hint)
{
    ++m_depth;
    // Indexed walk: an observer may notify again from inside OnUpdate, which must not invalidate this loop.
    for (size_t i = 0; i < m_observers.size(); ++i) {
        IObserver* observer = m_observers[i];
        if (observer == sender)
            continue;
        try {
            kit::TimingProbe probe(observer, nullptr);
            observer->OnUpdate(this, hint);
        } catch (...) {
            // The other observers must still hear of the change; this one's failure is only logged.
            LogCaughtException(L"a view's update");
        }
    }
    if (--m_depth == 0)
        RunPendingWork();
}

void ISubjectImpl::RunOncePerChange(IObserver* observer, std::function<void()> work)
{
    if (m_depth == 0) {
        try {
            kit::TimingProbe probe(observer, nullptr);
            work();
        } catch (...) {
            LogCaughtException(L"a view's update");
        }
        return;
    }
    for (const auto& pending : m_pending)
        if (pending.first == observer)
            return;
    m_pending.emplace_back(observer, std::move(work));
}

void ISubjectImpl::RunAfterChange(const void* key, std::function<void()> work)
{
    if (!IsInChange()) {
        try {
            work();
        } catch (...) {
            LogCaughtException(L"a view's update");
        }
        return;
    }
    for (const auto& pending : m_final)
        if (pending.first == key)
            return;
    m_final.emplace_back(key, std::move(work));
}

void ISubjectImpl::RunPendingWork()
{
    // Work that notifies starts a delivery of its own, which runs what it asks when it ends. The work waiting for
    // all of it runs last, from the outermost run.
    bool outermost = !m_runningWork;
    m_runningWork = true;
    RunOncePerChangeWork();
    if (!outermost)
        return;
    while (m_depth == 0 && !m_final.empty()) {
        std::pair<const void*, std::function<void()>> last = std::move(m_final.front());
        m_final.erase(m_final.begin());
        try {
            last.second();
        } catch (...) {
            LogCaughtException(L"a view's update");
        }
        RunOncePerChangeWork();
    }
    m_runningWork = false;
}

void ISubjectImpl::RunOncePerChangeWork()
{
    while (m_depth == 0 && !m_pending.empty()) {
        std::pair<IObserver*, std::function<void()>> next = std::move(m_pending.front());
        m_pending.erase(m_pending.begin());
        try {
            kit::TimingProbe probe(next.first, nullptr);
            next.second();
        } catch (...) {
            LogCaughtException(L"a view's update");
        }
    }
}

ISubjectImpl::~ISubjectImpl()
{
    while (!m_observers.empty())
        m_observers.pop_back();
}

void ISubjectImpl::DetachAll()
{
    m_observers.clear();
    m_pending.clear();
    m_final.clear();
}
