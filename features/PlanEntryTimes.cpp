/*
 * Times here are fractions of a day and durations are hours, so each conversion goes through a
 * factor of 24.
 */
#include "features/PlanEntryTimes.h"
#include <cstdio>
#include "core/EString.h"
#include "core/Locale.h"
#include "model/DateHelpers.h"

PlanEntryTimes::~PlanEntryTimes() = default;

namespace {
constexpr double kHalfHour = 0.5;
}

double PlanEntryTimes::FinishFromDuration(double start, double duration)
{
    // Hours become a fraction of a day: start 0.5 (noon) plus 3 hours gives 0.625, which is 15:00.
    double finish = start + duration / 24.0;
    ClampToEndOfDay(finish);
    return finish;
}

double PlanEntryTimes::DurationFromTimes(double start, double finish)
{
    return AdvMath::Round((finish - start) * 24.0, 2);
}

std::wstring PlanEntryTimes::DurationText(double hours)
{
    wchar_t digits[64];
    std::swprintf(digits, 64, L"%.2f", hours < 0 ? 0.0 : hours);
    EString text(digits);
    size_t point = text.find(L'.');
    if (point != EString::npos)
        text[point] = Locale::GetDecimalSeparator();
    return Locale::FormatNumberTrim(text);
}

double PlanEntryTimes::NewEntryDuration(const TaskCard& task)
{
    double estimation = task.GetEstimation();
    if (task.HasRecurrence())
        return estimation;
    double allocated = task.GetAllocatedHours();
    // An estimation of 4 with 1.5 allocated gives 2.5; with 4 or more allocated, it gives 0.5.
    return allocated < estimation ? estimation - allocated : kHalfHour;
}

double PlanEntryTimes::PresenceFromHours(double hoursPerDay, double regularHours)
{
    // A regular day of 0 gives 0 instead of dividing by zero; 6 hours of 8 gives 75.
    return regularHours > 0 ? hoursPerDay / regularHours * 100.0 : 0;
}

double PlanEntryTimes::HoursFromPresence(double presence, double regularHours)
{
    return regularHours * presence / 100.0;
}
