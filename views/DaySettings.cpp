/*
 * Holds the planner's state: zoom and slot length, clock style, working hours, the shown days and
 * current slot, the entries and their selection, and the fonts, measures and colours. Setters that
 * change what rows or layout depend on recompute the metrics through SetTextMeasures or set
 * m_layoutDirty, so the next paint arranges again. GridTime keeps a day number plus whole seconds
 * and converts to and from day-fraction dates. The free functions load work hours and clock style
 * from the options and locale, and step the zoom while saving it.
 */
#include "views/DaySettings.h"

#include <algorithm>
#include <cmath>
#include "core/Locale.h"
#include "core/Options.h"
#include "core/TimeParser.h"
#include "model/DateHelpers.h"
#include "model/TaskPlanEntry.h"
#include "views/Color.h"

namespace {

// Slot lengths in minutes, indexed by zoom index 0 to 3.
const int kSlotMinutes[] = {30, 20, 15, 10};

// Measures of the usual fonts, until the planner measures its own: nothing divides by a zero row.
PlannerTextMeasures TypicalMeasures()
{
    PlannerTextMeasures measures;
    measures.controlHeight = 13;
    measures.bigHeight = 23;
    measures.smallHeight = 12;
    measures.bigTwoDigits = 26;
    measures.smallTwoDigits = 12;
    return measures;
}

} // namespace

GridTime GridTime::At(long long day, int hour, int minute, int second)
{
    GridTime time;
    time.day = day;
    // Nothing is normalised: an hour of 24 or more gives a second count of 86400 or more on the
    // same day.
    time.second = hour * 3600 + minute * 60 + second;
    return time;
}

GridTime GridTime::FromDate(double dateTime)
{
    GridTime time;
    double day = std::floor(dateTime);
    // Rounds to whole seconds. A time within half a second of midnight rounds to 86400 and becomes
    // second 0 of the next day.
    long long seconds = std::llround((dateTime - day) * 86400.0);
    time.day = static_cast<long long>(day);
    if (seconds >= 86400) {
        ++time.day;
        seconds = 0;
    }
    time.second = static_cast<int>(seconds);
    return time;
}

double GridTime::ToDate() const
{
    return static_cast<double>(day) + second / 86400.0;
}

PlannerItem MakePlannerItem(const TaskPlanEntry& entry, double date)
{
    PlannerItem item;
    GridTime start = GridTime::FromDate(entry.GetStart());
    // The item is placed on the given date's day, whatever day the entry's start holds.
    item.start.day = static_cast<long long>(std::floor(date));
    item.start.second = start.day > 0 ? 86399 : start.second;
    // Whole seconds first, so that an hour held as day fractions is not cut to 59 minutes.
    long long seconds = std::llround(entry.GetDurationMinutes() * 60.0);
    // Example: 59.99999 minutes rounds to 3600 seconds, a length of 60. A negative duration gives
    // 0.
    item.length = static_cast<int>(std::max(0LL, seconds / 60));
    TaskCard task = entry.GetTask();
    item.fillColour = static_cast<COLORREF>(task.GetColor());
    item.textColour = Color::TextOn(item.fillColour);
    item.name = entry.GetName();
    item.description = entry.GetDescription();
    item.completed = entry.IsCompleted();
    item.fixedTime = entry.IsFixedTime();
    item.entryId = entry.GetId();
    return item;
}

CDaySettings::CDaySettings()
{
    // Starts at the current time, with today as the first shown day. The typical measures give a
    // nonzero row before any font is measured.
    m_current = GridTime::FromDate(GetCurrentDateTime());
    m_firstDay = m_current.day;
    SetTextMeasures(TypicalMeasures());
}

CDaySettings::~CDaySettings() = default;

bool CDaySettings::SetDayCount(int days)
{
    if (days < 1 || days > kMaxDays)
        return false;
    if (days != m_dayCount) {
        m_dayCount = days;
        // A new day count moves the first shown day back to the current slot's day. A count out of
        // range leaves everything unchanged.
        SetFirstDay(m_current.day);
    }
    return true;
}

bool CDaySettings::SetZoomIndex(int index)
{
    index = std::clamp(index, 0, 3);
    int minutes = kSlotMinutes[index];
    bool changed = index != m_zoomIndex || minutes != m_slotMinutes;
    m_zoomIndex = index;
    m_slotMinutes = minutes;
    if (changed) {
        // Row height depends on the labels per hour, so the metrics are recomputed from the stored
        // measures.
        SetTextMeasures(m_measures);
        m_layoutDirty = true;
    }
    return changed;
}

bool CDaySettings::SetSlotMinutes(int minutes)
{
    for (int index = 0; index < 4; ++index) {
        // Only 30, 20, 15 and 10 are accepted; any other value answers false and changes nothing.
        if (kSlotMinutes[index] == minutes) {
            SetZoomIndex(index);
            return true;
        }
    }
    return false;
}

void CDaySettings::Set24HourClock(bool on)
{
    if (on == m_24Hour)
        return;
    m_24Hour = on;
    // The 12-hour clock adds a designator line to the row height, so the metrics are recomputed.
    SetTextMeasures(m_measures);
}

bool CDaySettings::SetWorkHours(int start, int end)
{
    // Valid hours satisfy 0 <= start < end <= 24; other values are refused and the old hours are
    // kept.
    if (start < 0 || start >= end || end > 24)
        return false;
    m_workStart = start;
    m_workEnd = end;
    return true;
}

void CDaySettings::SetFirstDay(long long day)
{
    if (day == m_firstDay)
        return;
    m_firstDay = day;
    m_layoutDirty = true;
}

SlotChange CDaySettings::SetCurrentSlot(const GridTime& slot)
{
    SlotChange change;
    if (slot == m_current)
        return change;
    m_current = slot;
    change.changed = true;
    // When the new slot's day is not shown, the view jumps to start on that day.
    if (!IsShownDay(slot.day)) {
        SetFirstDay(slot.day);
        change.firstDayChanged = true;
    }
    return change;
}

const PlannerItem* CDaySettings::SelectedItem() const
{
    return m_selected >= 0 ? &m_items[static_cast<size_t>(m_selected)] : nullptr;
}

int CDaySettings::SelectedEntryId() const
{
    const PlannerItem* item = SelectedItem();
    return item ? item->entryId : -1;
}

bool CDaySettings::Select(int index)
{
    // Any index out of range deselects.
    int selected = index >= 0 && static_cast<size_t>(index) < m_items.size() ? index : -1;
    if (selected == m_selected)
        return false;
    m_selected = selected;
    // The zones belong to the box of the entry that was selected; the next placing sets them again.
    std::fill(std::begin(edgeZones), std::end(edgeZones), RECT{});
    return true;
}

bool CDaySettings::SelectEntry(int entryId)
{
    for (size_t index = 0; index < m_items.size(); ++index) {
        if (m_items[index].entryId == entryId) {
            Select(static_cast<int>(index));
            return true;
        }
    }
    return false;
}

void CDaySettings::SetItems(std::vector<PlannerItem> items)
{
    // Indexes change with the new list, so the selection is carried over by entry id. If that id
    // is gone, nothing stays selected.
    int selectedId = SelectedEntryId();
    m_items = std::move(items);
    layout.clear();
    m_layoutDirty = true;
    m_selected = -1;
    std::fill(std::begin(edgeZones), std::end(edgeZones), RECT{});
    if (selectedId != -1)
        SelectEntry(selectedId);
}

void CDaySettings::AddItem(const PlannerItem& item)
{
    m_items.push_back(item);
    m_layoutDirty = true;
}

void CDaySettings::ClearItems()
{
    SetItems({});
}

void CDaySettings::UpdateMetrics(HDC dc)
{
    // The fonts are remade before measuring, so the measures belong to the fonts painting will
    // use.
    m_fonts.Recreate();
    SetTextMeasures(m_fonts.Measure(dc));
    colours = ComputeColours(SystemColours::Current());
}

void CDaySettings::SetTextMeasures(const PlannerTextMeasures& measures)
{
    m_measures = measures;
    m_metrics = ComputeMetrics(measures, m_slotMinutes, !m_24Hour);
    m_layoutDirty = true;
}

void ApplyWorkHours(CDaySettings& settings)
{
    EString begin = Options::GetDayBegin();
    int hour = GridTime::FromDate(TimeParser::ParseTime(begin)).Hour();
    int hours = static_cast<int>(std::trunc(Options::GetRegularHours()));
    // Example: a day beginning at 9:00 with 8 regular hours sets the work hours to 9 and 16. With
    // one regular hour or fewer, start is not below end, so SetWorkHours keeps the old hours.
    settings.SetWorkHours(hour, hour + hours - 1);
    settings.Set24HourClock(Locale::Is24HourFormat());
}

int StepZoom(CDaySettings& settings, int step)
{
    int index = std::clamp(settings.ZoomIndex() + step, 0, 3);
    settings.SetZoomIndex(index);
    // The clamped zoom index is also stored in the options.
    Options::SetDayLayoutInterval(index);
    return index;
}
