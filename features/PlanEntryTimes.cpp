#include "features/PlanEntryTimes.h"
#include "core/EString.h"
#include "model/DateHelpers.h"

PlanEntryTimes::~PlanEntryTimes() = default;

namespace {
constexpr double kHalfHour = 0.5;
}

double PlanEntryTimes::FinishFromDuration(double start, double duration)
{
    double finish = start + duration / 24.0;
    ClampToEndOfDay(finish);
    return finish;
}

double PlanEntryTimes::DurationFromTimes(double start, double finish)
{
    return AdvMath::Round((finish - start) * 24.0, 2);
}

double PlanEntryTimes::NewEntryDuration(const TaskCard& task)
{
    double estimation = task.GetEstimation();
    if (task.HasRecurrence())
        return estimation;
    double allocated = task.GetAllocatedHours();
    return allocated < estimation ? estimation - allocated : kHalfHour;
}

double PlanEntryTimes::PresenceFromHours(double hoursPerDay, double regularHours)
{
    return regularHours > 0 ? hoursPerDay / regularHours * 100.0 : 0;
}

double PlanEntryTimes::HoursFromPresence(double presence, double regularHours)
{
    return regularHours * presence / 100.0;
}
