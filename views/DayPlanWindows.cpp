/*
 * Supplies one shared instance of the base seam, whose methods do nothing.
 */
#include "views/DayPlanWindows.h"

DayPlanWindows& DayPlanWindows::None()
{
    static DayPlanWindows none;
    return none;
}
