// Shared by the day planner's tests: days by their dates, pinned text measures, items, and a planner laid out
// at a fixed size.
#pragma once
#include <windows.h>
#include <ostream>
#include "core/DateTime.h"
#include "views/DayPlannerGeometry.h"
#include "views/DaySettings.h"

inline void PrintTo(const GridTime& time, std::ostream* out)
{
    *out << "day " << time.day << " " << time.Hour() << ":" << time.Minute() << ":" << time.second % 60;
}

namespace planner_test {

inline long long Day(int year, int month, int day)
{
    return static_cast<long long>(DateTime(year, month, day, 0, 0, 0).GetValue());
}

// Typical measures of the fonts: control 13 high, big 27 ("99" 26 wide), small 14 ("99" 12 wide). Header 21,
// ruler 50; rows 33, 48, 64, 96 pixels at 30, 20, 15, 10 minutes a slot.
inline PlannerTextMeasures PinnedMeasures()
{
    PlannerTextMeasures measures;
    measures.controlHeight = 13;
    measures.bigHeight = 27;
    measures.smallHeight = 14;
    measures.bigTwoDigits = 26;
    measures.smallTwoDigits = 12;
    return measures;
}

inline PlannerItem Item(long long day, int hour, int minute, int length, int entryId = 0)
{
    PlannerItem item;
    item.start = GridTime::At(day, hour, minute);
    item.length = length;
    item.entryId = entryId;
    item.fillColour = RGB(255, 230, 150);
    item.name = L"entry";
    return item;
}

// Pinned measures at the zoom index; current slot and first day on the day, the given day count.
inline void Prepare(CDaySettings& settings, long long day, int days = 1, int zoom = 0)
{
    settings.SetTextMeasures(PinnedMeasures());
    settings.SetZoomIndex(zoom);
    settings.SetCurrentSlot(GridTime::At(day, 9));
    settings.SetFirstDay(day);
    settings.SetDayCount(days);
}

// Arranges, and places the cells and boxes at the drawing width, as a paint does.
inline void Place(CDaySettings& settings, int width)
{
    day_planner::Arrange(settings);
    day_planner::PlaceCells(settings, width);
    day_planner::PlaceBoxes(settings, width);
}

inline const PlannerLayoutRecord* RecordOf(const CDaySettings& settings, int item)
{
    for (const PlannerLayoutRecord& record : settings.layout) {
        if (record.item == item)
            return &record;
    }
    return nullptr;
}

} // namespace planner_test
