#include "core/Clock.h"
#include <oleauto.h>
#include <cmath>

namespace {

bool g_fixed = false;
SYSTEMTIME g_fixedTime{};

} // namespace

Clock::~Clock() = default;

SYSTEMTIME Clock::LocalTime()
{
    if (g_fixed)
        return g_fixedTime;
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return now;
}

void Clock::Fix(double localDateTime)
{
    // Whole seconds, so a reading gives back exactly the moment that was set.
    double seconds = std::floor(localDateTime * 86400.0 + 0.5);
    SYSTEMTIME time{};
    if (!::VariantTimeToSystemTime(seconds / 86400.0, &time))
        return;
    time.wMilliseconds = 0;
    g_fixedTime = time;
    g_fixed = true;
}

void Clock::Release()
{
    g_fixed = false;
}

bool Clock::IsFixed()
{
    return g_fixed;
}
