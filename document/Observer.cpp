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
}

void ISubjectImpl::Notify(IObserver* sender, int hint)
{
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
}

ISubjectImpl::~ISubjectImpl()
{
    while (!m_observers.empty())
        m_observers.pop_back();
}

void ISubjectImpl::DetachAll()
{
    m_observers.clear();
}
