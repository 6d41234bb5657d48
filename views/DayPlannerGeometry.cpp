/*
 * Computes the planner's geometry from a CDaySettings without any window. It splits the width into
 * day columns and maps minutes to pixels. Arrange packs items into lanes as layout records, then
 * PlaceCells and PlaceBoxes store cells, boxes and the selected entry's edge zones back into the
 * settings. The hit tests, click, drag and drop helpers read those stored cells, boxes and zones,
 * so they need the placement done first for the current width. The text helpers format header
 * dates, ruler labels and tooltips.
 */
#include "views/DayPlannerGeometry.h"

#include <algorithm>
#include <cmath>
#include "core/DateTime.h"
#include "core/TimeParser.h"
#include "model/DayLayout.h"
#include "model/TimeRange.h"

namespace day_planner {

namespace {

const int kMinutesPerDay = 1440;
// 23:59, the minute the whole-minute day layout ends in.
const int kLastMinute = day_layout::kLastMinute;
// The narrowest lane that still draws entries.
const int kMinimumLaneWidth = 8;

// PtInRect counts the left and top sides as inside, but the right and bottom sides as outside.
bool Contains(const RECT& rect, POINT point)
{
    return PtInRect(&rect, point) != FALSE;
}

} // namespace

// ---- Columns, minutes and pixels ------------------------------------------------------------------------------

std::vector<DayColumn> Columns(const CDaySettings& settings, int width)
{
    std::vector<DayColumn> columns;
    int left = settings.RulerWidth();
    int count = settings.DayCount();
    // Example: width 700, a 60-pixel ruler and 3 days give 640 / 3 = 213 pixels each. The columns
    // start at 60, 273 and 486, and the last one runs to 700, taking the leftover pixel.
    int columnWidth = std::max(0, width - left) / count;
    for (int index = 0; index < count; ++index) {
        DayColumn column;
        column.day = settings.FirstDay() + index;
        column.left = left + index * columnWidth;
        // The max keeps right no smaller than left when the width is narrower than the ruler.
        column.right = index == count - 1 ? std::max(column.left, width) : column.left + columnWidth;
        columns.push_back(column);
    }
    return columns;
}

double PixelsPerMinute(const CDaySettings& settings)
{
    // Example: a 1440-pixel pane gives exactly 1 pixel per minute.
    return settings.PaneHeight() / static_cast<double>(kMinutesPerDay);
}

double MinuteToY(const CDaySettings& settings, double minute)
{
    return minute * PixelsPerMinute(settings);
}

int BoxEdgeY(const CDaySettings& settings, int minute)
{
    return static_cast<int>(MinuteToY(settings, minute));
}

double TimeAtY(const CDaySettings& settings, double y)
{
    // The y is measured against 24 rows of RowHeight, giving a fraction of a day. Example: with
    // 40-pixel rows, y 480 gives 480 / 40 / 24 = 0.5, which is noon.
    return y / settings.RowHeight() / 24.0;
}

double VisibleFraction(const CDaySettings& settings, int clientHeight)
{
    // Example: a 320-pixel client area with 40-pixel rows shows 8 hours, so 1/3 of a day.
    return TimeAtY(settings, clientHeight);
}

bool IsOffHours(const CDaySettings& settings, bool holiday, int hour)
{
    // Only hours strictly after WorkEnd are off. With WorkStart 9 and WorkEnd 17, 17:00 to 17:59
    // is still a working hour.
    return holiday || hour < settings.WorkStart() || hour > settings.WorkEnd();
}

// ---- Arrangement, boxes and cells -------------------------------------------------------------------------------

void Arrange(CDaySettings& settings)
{
    std::vector<PlannerLayoutRecord>& layout = settings.layout;
    // The layout is rebuilt from scratch. Each record refers to its item by its index in Items(),
    // so records go stale if the items change without a new Arrange.
    layout.clear();
    const std::vector<PlannerItem>& items = settings.Items();
    int slot = settings.SlotMinutes();
    for (int offset = 0; offset < settings.DayCount(); ++offset) {
        long long day = settings.FirstDay() + offset;
        // Each shown day is a window of absolute minutes, day * 1440 through day * 1440 + 1439,
        // with both ends included.
        long long windowStart = day * kMinutesPerDay;
        long long windowEnd = windowStart + kLastMinute;
        // The lanes hold indices into layout and are rebuilt for every day, so overlaps are tested
        // only among records of the same day.
        std::vector<size_t> lanes[CDaySettings::kLanes];
        for (size_t index = 0; index < items.size(); ++index) {
            const PlannerItem& item = items[index];
            int length = item.length;
            // A minimumLength of zero leaves lengths as they are. Otherwise, shorter items are
            // lengthened to it for layout.
            if (settings.minimumLength != 0 && length < settings.minimumLength)
                length = settings.minimumLength;
            long long start = item.start.day * kMinutesPerDay + item.start.MinuteOfDay();
            // Both ends are included: an hour from 9:00 ends in the minute 9:59. An empty entry still takes
            // its minute.
            long long end = std::max(start, start + length - 1);
            // An item crossing midnight is clipped to each day it touches, so it gets one record
            // per shown day.
            if (end < windowStart || start > windowEnd)
                continue;
            int startMinute = static_cast<int>(std::max(start, windowStart) - windowStart);
            int endMinute = static_cast<int>(std::min(end, windowEnd) - windowStart);
            if (settings.style & kPlannerWholeSlots) {
                // Example with 30-minute slots: start 550 (9:10) becomes 540 (9:00), and end 610
                // (10:10) becomes 629 (10:29). An end lying exactly on a slot start, such as 600,
                // is left as it is.
                startMinute = startMinute / slot * slot;
                if (endMinute % slot != 0)
                    endMinute = (endMinute / slot + 1) * slot - 1;
            }

            // The first lane without an overlap takes the record. An entry it overlaps in a lane before that
            // one is narrowed (the new one lies to its right); overlapping one further right narrows the new one.
            int freeLane = -1;
            bool narrow = false;
            // Every lane is scanned, even after a free one is found, so that overlaps in lanes to
            // its right can mark the new record narrow. Example: A is 9:00-9:59 in lane 0. B is
            // 9:30-10:29: it overlaps A, narrows A, and goes to lane 1. C is 9:45 and narrows both
            // A and B, then takes lane 2.
            for (int lane = 0; lane < CDaySettings::kLanes; ++lane) {
                bool overlap = false;
                for (size_t at : lanes[lane]) {
                    PlannerLayoutRecord& other = layout[at];
                    // Because both ends are included, 9:00-9:59 and 10:00-10:59 do not overlap,
                    // but two ranges sharing the minute 9:59 do.
                    if (endMinute < other.startMinute || other.endMinute < startMinute)
                        continue;
                    overlap = true;
                    if (freeLane < 0)
                        other.narrow = true;
                    else
                        narrow = true;
                }
                if (!overlap && freeLane < 0)
                    freeLane = lane;
            }
            // When every lane overlaps, the item gets no record for this day.
            if (freeLane < 0)
                continue;
            PlannerLayoutRecord record;
            record.item = static_cast<int>(index);
            record.visible = true;
            record.narrow = narrow;
            record.day = day;
            record.startMinute = startMinute;
            record.endMinute = endMinute;
            record.length = length;
            record.lane = freeLane;
            // The record's future position is pushed before the record itself, so the index equals
            // layout.size() at this moment.
            lanes[freeLane].push_back(layout.size());
            layout.push_back(record);
        }
    }
    // Marking the layout clean makes ArrangeIfDirty skip rearranging until the settings are marked
    // dirty again.
    settings.SetLayoutClean();
}

bool ArrangeIfDirty(CDaySettings& settings)
{
    if (!settings.IsLayoutDirty())
        return false;
    Arrange(settings);
    return true;
}

void PlaceCells(CDaySettings& settings, int width)
{
    settings.cells.clear();
    int row = settings.RowHeight();
    for (const DayColumn& column : Columns(settings, width)) {
        for (int hour = 0; hour < 24; ++hour) {
            PlannerCell cell;
            // Each cell's bottom is one pixel above the next row's top. With 40-pixel rows, hour 9
            // spans 360 to 399, and PtInRect leaves y 399 outside it.
            cell.rect = RECT{column.left, hour * row, column.right, (hour + 1) * row - 1};
            cell.slot = GridTime::At(column.day, hour);
            settings.cells.push_back(cell);
        }
    }
}

void PlaceBoxes(CDaySettings& settings, int width)
{
    // Clearing the zones means EdgeAt finds nothing unless the selected record is placed again
    // below.
    std::fill(std::begin(settings.edgeZones), std::end(settings.edgeZones), RECT{});
    for (PlannerLayoutRecord& record : settings.layout) {
        // Records of a day whose lanes are too narrow, or of a day not shown, keep drawn false,
        // and RecordAt and TipTools skip them.
        record.drawn = false;
        record.box = RECT{};
    }
    for (const DayColumn& column : Columns(settings, width)) {
        int lastLane = 0;
        for (const PlannerLayoutRecord& record : settings.layout) {
            if (record.visible && record.day == column.day)
                lastLane = std::max(lastLane, record.lane);
        }
        // The lane count is the highest lane used that day plus one. Example: a 213-pixel column
        // with lanes 0 to 2 gives 71-pixel lanes.
        int laneWidth = (column.right - column.left) / (lastLane + 1);
        if (laneWidth < kMinimumLaneWidth)
            continue;
        for (PlannerLayoutRecord& record : settings.layout) {
            if (!record.visible || record.day != column.day)
                continue;
            // A record nobody overlapped from the right stretches to the column's right end.
            // Example: lane 1 of lanes 0 to 2 at 71 pixels is (2 - 1 + 1) * 71 = 142 wide.
            int boxWidth = record.narrow ? laneWidth : (lastLane - record.lane + 1) * laneWidth;
            RECT painted;
            // The box is inset by 4 pixels on each side, hence the 8 taken off the width.
            painted.left = column.left + record.lane * laneWidth + 4;
            painted.right = painted.left + boxWidth - 8;
            painted.top = BoxEdgeY(settings, record.startMinute);
            painted.bottom = BoxEdgeY(settings, record.endMinute);
            // The edge zones are taken from the painted box, before the one-pixel trim of the
            // stored box.
            if (record.item == settings.SelectedIndex())
                EdgeZonesOf(painted, settings.edgeZones);
            record.drawn = true;
            record.box = painted;
            record.box.bottom -= 1;
        }
    }
}

RECT PaintedBox(const PlannerLayoutRecord& record)
{
    RECT box = record.box;
    box.bottom += 1;
    return box;
}

RECT CompletedBox(const RECT& box)
{
    // A 10 by 10 square inset 2 pixels from the top right corner. Its bottom is cut to the box's
    // bottom when the box is shorter than 12 pixels.
    return RECT{box.right - 12, box.top + 2, box.right - 2, std::min(box.top + 12, box.bottom)};
}

void EdgeZonesOf(const RECT& box, RECT zones[4])
{
    // The index order must match PlannerEdge, because EdgeAt casts the index of the zone hit to
    // that enum.
    zones[0] = RECT{box.left, box.top - 3, box.right, box.top + 3};
    zones[1] = RECT{box.left, box.bottom - 3, box.right, box.bottom + 3};
    zones[2] = RECT{box.left - 3, box.top, box.left + 3, box.bottom};
    zones[3] = RECT{box.right - 3, box.top, box.right + 3, box.bottom};
}

// ---- Hit tests ----------------------------------------------------------------------------------------------------

const PlannerCell* CellAt(const CDaySettings& settings, POINT content)
{
    // Cells are searched in column order and then hour order; the first hit wins.
    for (const PlannerCell& cell : settings.cells) {
        if (Contains(cell.rect, content))
            return &cell;
    }
    return nullptr;
}

std::optional<GridTime> SlotAt(const CDaySettings& settings, POINT content)
{
    const PlannerCell* cell = CellAt(settings, content);
    if (!cell)
        return std::nullopt;
    // The minute comes from the point's offset within the hour row. Example: with 40-pixel rows,
    // 20 pixels below the top gives 20 * 60 / 40 = 30. The max guards against a zero row height,
    // and the clamp keeps the result between 0 and 59.
    int minute = std::clamp(static_cast<int>(content.y - cell->rect.top) * 60 / std::max(1, settings.RowHeight()), 0, 59);
    return GridTime::At(cell->slot.day, cell->slot.Hour(), minute);
}

const PlannerLayoutRecord* RecordAt(const CDaySettings& settings, POINT content)
{
    // Where boxes overlap, the record earlier in layout order wins.
    for (const PlannerLayoutRecord& record : settings.layout) {
        if (record.visible && record.drawn && Contains(record.box, content))
            return &record;
    }
    return nullptr;
}

PlannerEdge EdgeAt(const CDaySettings& settings, POINT content)
{
    // Stale zones are ignored when nothing is selected.
    if (settings.SelectedIndex() < 0)
        return PlannerEdge::none;
    for (int kind = 0; kind < 4; ++kind) {
        if (Contains(settings.edgeZones[kind], content))
            return static_cast<PlannerEdge>(kind);
    }
    return PlannerEdge::none;
}

LPCWSTR EdgeCursor(PlannerEdge edge)
{
    switch (edge) {
    case PlannerEdge::top:
    case PlannerEdge::bottom: return IDC_SIZENS;
    case PlannerEdge::left:
    case PlannerEdge::right: return IDC_SIZEWE;
    default: return nullptr;
    }
}

ClickOutcome SelectAtPoint(CDaySettings& settings, POINT content, bool leftButton)
{
    ClickOutcome outcome;
    // A click outside every cell leaves the current slot and the selected time unchanged.
    if (std::optional<GridTime> slot = SlotAt(settings, content)) {
        outcome.cellHit = true;
        outcome.firstDayChanged = settings.SetCurrentSlot(*slot).firstDayChanged;
        settings.selectedTime = slot->ToDate();
    }
    int before = settings.SelectedIndex();
    const PlannerLayoutRecord* record = RecordAt(settings, content);
    // A click on empty space selects nothing (-1).
    settings.Select(record ? record->item : -1);
    // The completed box is tested against the hit record's painted box, and that record has just
    // been selected.
    if (record && leftButton && Contains(CompletedBox(PaintedBox(*record)), content))
        outcome.completedBox = true;
    outcome.selectionChanged = settings.SelectedIndex() != before;
    return outcome;
}

std::optional<long long> HeaderDayAt(const CDaySettings& settings, int x, int width)
{
    for (const DayColumn& column : Columns(settings, width)) {
        // Columns are half-open, so x over the ruler, or at or past the width, finds no day.
        if (x >= column.left && x < column.right)
            return column.day;
    }
    return std::nullopt;
}

std::optional<GridTime> HeaderClickSlot(const CDaySettings& settings, int x, int width)
{
    std::optional<long long> day = HeaderDayAt(settings, x, width);
    if (!day || (settings.style & kPlannerReadOnly))
        return std::nullopt;
    return GridTime::At(*day, settings.CurrentSlot().Hour());
}

// ---- Mouse drags ------------------------------------------------------------------------------------------------

bool IsDragMove(POINT press, POINT point)
{
    long long dx = point.x - press.x;
    long long dy = point.y - press.y;
    // The test compares squared distances. A move of (3, 4) is exactly 5 pixels and is not yet a
    // drag; (4, 4) is.
    return dx * dx + dy * dy > 25;
}

PlannerEdge BeginEdgeDrag(CDaySettings& settings, POINT content)
{
    PlannerEdge kind = EdgeAt(settings, content);
    if (kind == PlannerEdge::none)
        return kind;
    // Resetting the edit keeps the delta of an earlier drag from carrying over.
    settings.edgeEdit = EdgeEdit{};
    settings.edgeEdit.kind = kind;
    settings.edgeEdit.targetDay = settings.SelectedItem()->start.day;
    return kind;
}

EdgeEdit EndEdgeDrag(CDaySettings& settings, int pressY, POINT content)
{
    EdgeEdit& edit = settings.edgeEdit;
    // Example: with 40-pixel rows, a 60-pixel drag down gives 60 / 960 = 0.0625 of a day, which is
    // 1.5 hours.
    edit.delta = (content.y - pressY) / (settings.RowHeight() * 24.0);
    // A release outside every cell keeps the entry's own day as the target.
    if (const PlannerCell* cell = CellAt(settings, content))
        edit.targetDay = cell->slot.day;
    return edit;
}

bool ApplyEdgeEdit(TimeRange& range, const EdgeEdit& edit)
{
    switch (edit.kind) {
    case PlannerEdge::top:
        // Dragged above the first row the start stops at midnight, below the end at the end: a time of day
        // past either would wrap into the other end of the day.
        range.SetStart(std::clamp(range.GetStart() + edit.delta, 0.0, range.GetEnd()));
        return true;
    case PlannerEdge::bottom:
        // A bottom edit stops only at 0 here; any further bounds on the end rest with TimeRange.
        range.SetEnd(std::max(0.0, range.GetEnd() + edit.delta));
        return true;
    // A side edit changes no times; the caller copies the entry to the days given by
    // CopyTargetDays.
    default:
        return false;
    }
}

std::vector<long long> CopyTargetDays(long long shownDay, long long targetDay)
{
    std::vector<long long> days;
    if (targetDay > shownDay) {
        // Example: shown day 10 and target 13 give 11, 12 and 13. Target 8 gives 8 and 9. Target
        // 10 falls to the else branch, and its loop yields nothing.
        for (long long day = shownDay + 1; day <= targetDay; ++day)
            days.push_back(day);
    } else {
        for (long long day = targetDay; day < shownDay; ++day)
            days.push_back(day);
    }
    return days;
}

DropTrack TrackDrop(const CDaySettings& settings, POINT control, int scrollY)
{
    DropTrack track;
    // The control point is turned into a content point by dropping the header height and adding
    // the scroll offset.
    POINT content{control.x, control.y - settings.HeaderHeight() + scrollY};
    // Over the header or below the last row the time leaves the day: it is held within it.
    track.time = CTimeGridCalc::SnapWithinDay(TimeAtY(settings, content.y), settings.alignmentMinutes);
    // Over the header no cell is hit, so the slot is empty while the time is still offered.
    track.slot = SlotAt(settings, content);
    return track;
}

// ---- Keyboard -----------------------------------------------------------------------------------------------------

std::optional<GridTime> SlotAfterKey(const GridTime& current, UINT key, double visible)
{
    GridTime slot = current;
    // The start of 23:00 in seconds: End and an overshooting Page Down land here, not at 23:59.
    const int lastHour = 23 * 3600;
    switch (key) {
    case VK_PRIOR:
        // Example: at 14:00 (0.5833 of a day) with 1/3 of a day visible, Page Up gives 0.25 of a
        // day, which is 21600 seconds, 06:00.
        slot.second = static_cast<int>(std::llround(std::max(0.0, current.TimeOfDay() - visible) * 86400.0));
        break;
    case VK_NEXT: {
        double time = current.TimeOfDay() + visible;
        slot.second = time >= 1.0 ? lastHour : static_cast<int>(std::llround(time * 86400.0));
        break;
    }
    case VK_END: slot.second = lastHour; break;
    case VK_HOME:
        // Home at any minute of hour 0 moves nothing.
        if (current.Hour() == 0)
            return std::nullopt;
        slot.second = 0;
        break;
    // Left and Right change only the day and keep the time.
    case VK_LEFT: --slot.day; break;
    case VK_RIGHT: ++slot.day; break;
    case VK_UP:
        if (current.Hour() == 0)
            return std::nullopt;
        slot.second -= 3600;
        break;
    case VK_DOWN:
        if (current.Hour() == 23)
            return std::nullopt;
        slot.second += 3600;
        break;
    default: return std::nullopt;
    }
    // Keeps the result within the day's seconds, 0 to 86399.
    slot.second = std::clamp(slot.second, 0, 86399);
    return slot;
}

KeyScroll ScrollForKey(UINT key)
{
    if (key == VK_DOWN)
        return KeyScroll::rowDown;
    if (key == VK_UP)
        return KeyScroll::rowUp;
    // Every other key, including Left, Right, Home and End, brings the current hour to the top.
    return KeyScroll::hourToTop;
}

bool IsSlotVisible(const CDaySettings& settings, int scrollY, int clientHeight)
{
    if (settings.style & kPlannerSlotAlwaysVisible)
        return true;
    int top = settings.CurrentSlot().Hour() * settings.RowHeight();
    int bottom = top + settings.RowHeight();
    // A row counts as visible only if it fits wholly, with its top at or below scrollY and its
    // bottom at or above the client area's bottom edge.
    return top >= scrollY && bottom <= scrollY + clientHeight;
}

// ---- Texts ----------------------------------------------------------------------------------------------------------

EString HeaderDateText(long long day)
{
    SYSTEMTIME time{};
    // If the day cannot be converted, or the formatting fails, the text is empty.
    if (!DateTime(static_cast<double>(day)).GetAsSystemTime(time))
        return EString();
    wchar_t buffer[128] = L"";
    if (!GetDateFormatW(LOCALE_USER_DEFAULT, 0, &time, L"MMM d, yyyy", buffer, 128))
        return EString();
    // Only the first character is raised to upper case, for locales whose month abbreviations are
    // lower-case.
    CharUpperBuffW(buffer, 1);
    return EString(buffer);
}

EString RulerHourText(int hour, bool is24Hour)
{
    EString text;
    if (is24Hour) {
        text.Format(L"%02ld", static_cast<long>(hour));
    } else {
        // Example: hour 0 shows 12, 12 shows 12, and 13 shows 1.
        int shown = hour == 0 ? 12 : hour <= 12 ? hour : hour - 12;
        text.Format(L"%2ld", static_cast<long>(shown));
    }
    return text;
}

EString RulerDesignator(int hour, bool is24Hour)
{
    // The argument tells whether the hour is before noon.
    return is24Hour ? EString() : TimeParser::GetAmPmDesignator(hour < 12);
}

std::vector<EString> MinuteLabels(int slotMinutes)
{
    std::vector<EString> labels;
    // A slot length of zero or less gives no labels. 15 gives 00, 15, 30, 45; 25 gives 00, 25, 50.
    for (int minute = 0; slotMinutes > 0 && minute < 60; minute += slotMinutes) {
        EString label;
        label.Format(L"%02ld", static_cast<long>(minute));
        labels.push_back(label);
    }
    return labels;
}

EString ItemTipText(const PlannerItem& item)
{
    SYSTEMTIME time{};
    DateTime(item.start.ToDate()).GetAsSystemTime(time);
    EString text = DateTime(item.start.ToDate()).FormatDate(DATE_LONGDATE);
    wchar_t clock[64] = L"";
    // The clock text is the start time in the user's locale, without seconds.
    GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &time, nullptr, clock, 64);
    text += L" ";
    text += clock;
    text += L"\r\n\r\n";
    text += item.name;
    text += L"\r\n\r\n";
    text += item.description;
    return text;
}

std::vector<TipTool> TipTools(const CDaySettings& settings, int scrollY, int clientHeight, int width)
{
    std::vector<TipTool> tools;
    // The visible band in content coordinates, the same coordinates as the stored boxes.
    RECT visible{0, scrollY, width, scrollY + clientHeight};
    for (const PlannerLayoutRecord& record : settings.layout) {
        RECT common;
        if (!record.visible || !record.drawn || !IntersectRect(&common, &record.box, &visible))
            continue;
        TipTool tool;
        tool.item = record.item;
        tool.rect = record.box;
        // Each tool's rectangle is moved into pane client coordinates by taking off the scroll
        // offset.
        OffsetRect(&tool.rect, 0, -scrollY);
        tools.push_back(tool);
    }
    return tools;
}

} // namespace day_planner
