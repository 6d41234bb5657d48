/*
 * A stopwatch over whole seconds: m_counted holds the finished runs and m_runStart the OLE moment
 * the current run began. Each Stop, and each Start with keep, adds the current run into m_counted.
 */
#include "features/TrackingClock.h"
#include <cmath>
#include <cstdio>

namespace {
// OLE dates count days, so a difference of dates times this number gives seconds.
constexpr double kSecondsPerDay = 86400.0;
} // namespace

void TrackingClock::Start(double now, bool keep)
{
    // With keep while already running, the run so far is added to the count and a new run begins
    // at now.
    if (!keep)
        m_counted = 0;
    else if (m_running)
        m_counted += RunSeconds(m_runStart, now);
    m_runStart = now;
    m_running = true;
}

void TrackingClock::Stop(double now)
{
    if (!m_running)
        return;
    m_counted += RunSeconds(m_runStart, now);
    m_running = false;
}

void TrackingClock::Reset()
{
    m_runStart = 0.0;
    m_counted = 0;
    m_running = false;
}

long long TrackingClock::ElapsedSeconds(double now) const
{
    return m_counted + (m_running ? RunSeconds(m_runStart, now) : 0);
}

long long TrackingClock::RunSeconds(double from, double to)
{
    // Rounded to the nearest second to absorb floating-point error in day fractions: 45000.0 to
    // 45000.5 gives 43200.
    long long seconds = std::llround((to - from) * kSecondsPerDay);
    return seconds > 0 ? seconds : 0;
}

EString TrackingClock::Format(long long seconds)
{
    if (seconds < 0)
        seconds = 0;
    wchar_t text[32];
    // For example, 90061 seconds gives 25:01:01.
    std::swprintf(text, 32, L"%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return EString(text);
}
