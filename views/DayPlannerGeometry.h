// Where things are on the time grid, apart from any window: day columns, minutes and pixels, the arrangement of
// overlapping entries in five lanes, entry boxes and cells, hit tests, drag and drop results and keyboard moves.
//
// Coordinates: "width" is the drawing width of the pane (the control's client width less a vertical scroll
// bar); "content" points are points of the pane's whole 24-hour image (a pane client point plus the scroll
// offset); "control" points are client points of the planner control (the header row above the pane).
//
//     ArrangeIfDirty(settings);                      // lanes; only after items, days or slot length changed
//     PlaceCells(settings, width);                   // hit-test cells (the painter does both on every paint)
//     PlaceBoxes(settings, width);                   // entry boxes and the selected entry's edge zones
//
//     // left button down at a content point:
//     if (BeginEdgeDrag(settings, pt) == PlannerEdge::none) {
//         ClickOutcome click = SelectAtPoint(settings, pt, true);   // slot, selection, completed box
//         ...send 3, then 1 / 6 / 2 / 10 as the outcome says
//     }
//     // left button up during an edge drag:
//     EdgeEdit edit = EndEdgeDrag(settings, pressY, pt);  // then ApplyEdgeEdit / CopyTargetDays on the entry
//
//     DropTrack drop = TrackDrop(settings, controlPoint, scrollY);  // time offered, slot under the point
//     std::optional<GridTime> next = SlotAfterKey(settings.CurrentSlot(), VK_NEXT, VisibleFraction(settings, h));
#pragma once
#include <windows.h>
#include <optional>
#include <vector>
#include "core/EString.h"
#include "views/DaySettings.h"

class TimeRange;

namespace day_planner {

// ---- Columns, minutes and pixels ----------------------------------------------------------------------------

struct DayColumn {
    long long day = 0;
    int left = 0;   // [left, right)
    int right = 0;
};
// One column per shown day right of the ruler: the rest of the width divided by the day count (integer
// division), the last column reaching the right end.
std::vector<DayColumn> Columns(const CDaySettings& settings, int width);

// Pixels per minute: the 24 rows over 1440 minutes, a real number.
double PixelsPerMinute(const CDaySettings& settings);
// The y of a minute of the day (real); an entry's box edge is this truncated.
double MinuteToY(const CDaySettings& settings, double minute);
int BoxEdgeY(const CDaySettings& settings, int minute);
// The time of day (a fraction of a day) at a content y; not held within the day.
double TimeAtY(const CDaySettings& settings, double y);
// The part of a day the pane shows at a client height.
double VisibleFraction(const CDaySettings& settings, int clientHeight);

// Cells outside the working hours and on holidays are drawn in the off-hours colour.
bool IsOffHours(const CDaySettings& settings, bool holiday, int hour);

// ---- Arrangement, boxes and cells -----------------------------------------------------------------------------

// Lays the items of every shown day out in five lanes (layout records, in day and then item order) and marks
// the layout clean. An item that overlaps entries in all five lanes is not shown that day.
void Arrange(CDaySettings& settings);
// Arranges when the layout is dirty; answers whether it did (the tooltips are then rebuilt).
bool ArrangeIfDirty(CDaySettings& settings);

// The hour cells of the shown days.
void PlaceCells(CDaySettings& settings, int width);
// The boxes of the layout records and the edge zones of the selected entry. A day whose lanes would be narrower
// than 8 pixels draws no entries: its records get no box.
void PlaceBoxes(CDaySettings& settings, int width);

// A record's box as painted (the stored one is a pixel shorter).
RECT PaintedBox(const PlannerLayoutRecord& record);
// The completed box in the top right corner of a painted box.
RECT CompletedBox(const RECT& paintedBox);
// Strips 3 pixels either side of each edge along its whole length: top, bottom, left, right.
void EdgeZonesOf(const RECT& paintedBox, RECT zones[4]);

// ---- Hit tests --------------------------------------------------------------------------------------------------

const PlannerCell* CellAt(const CDaySettings& settings, POINT content);
// The slot of the cell under the point: its day and hour with the minute under the point.
std::optional<GridTime> SlotAt(const CDaySettings& settings, POINT content);
// The layout record whose box holds the point, in arrangement order; null for none.
const PlannerLayoutRecord* RecordAt(const CDaySettings& settings, POINT content);
// The edge zone of the selected entry under the point, tested top, bottom, left, right.
PlannerEdge EdgeAt(const CDaySettings& settings, POINT content);
// The cursor over an edge: IDC_SIZENS for top and bottom, IDC_SIZEWE for the sides, null for none.
LPCWSTR EdgeCursor(PlannerEdge edge);

// What a click at a content point did.
struct ClickOutcome {
    bool cellHit = false;          // the slot moved to the cell under the point (notify 1)
    bool firstDayChanged = false;  // (notify 6)
    bool selectionChanged = false; // (notify 2)
    bool completedBox = false;     // a left click in the selected entry's completed box (notify 10)
};
// The slot under the point becomes current and its time the selected time; the entry under the point (or
// none) becomes selected. The completed box counts only for the left button.
ClickOutcome SelectAtPoint(CDaySettings& settings, POINT content, bool leftButton);

// The day of the header column under a control x; none over the ruler and the scroll-bar strip.
std::optional<long long> HeaderDayAt(const CDaySettings& settings, int x, int width);
// A header click: that day at the current slot's hour; none for a read-only planner.
std::optional<GridTime> HeaderClickSlot(const CDaySettings& settings, int x, int width);

// ---- Mouse drags --------------------------------------------------------------------------------------------

// A move more than 5 pixels away from the press point starts dragging the selected entry out.
bool IsDragMove(POINT press, POINT point);

// A press on an edge zone of the selected entry starts an edge drag: its kind (none otherwise) goes into
// settings.edgeEdit, with the entry's own day as the target until a release over a cell says otherwise.
PlannerEdge BeginEdgeDrag(CDaySettings& settings, POINT content);
// The release: the move in a fraction of a day (rows are hours whatever the slot length) and the day of the
// cell under the point (unchanged when no cell is hit). Stored in settings.edgeEdit and answered.
EdgeEdit EndEdgeDrag(CDaySettings& settings, int pressY, POINT content);
// A top or bottom edit on the entry's times: the start no earlier than 00:00 nor later than the end; the end
// no later than 23:59 nor earlier than the start. False (nothing changed) for a side edit.
bool ApplyEdgeEdit(TimeRange& range, const EdgeEdit& edit);
// The days a side edge drag copies the entry to: from the shown day + 1 to the target, or from the target to
// the shown day - 1 when it lies earlier; none when it is the shown day.
std::vector<long long> CopyTargetDays(long long shownDay, long long targetDay);

// A drag over the control: the time of day offered for a drop (held within 00:00..23:59, then snapped to the
// alignment, never past the day's last step) and the slot of the cell under the point, if any.
struct DropTrack {
    double time = 0.0;
    std::optional<GridTime> slot;
};
DropTrack TrackDrop(const CDaySettings& settings, POINT control, int scrollY);

// ---- Keyboard -------------------------------------------------------------------------------------------------

// The slot a key moves the current one to; none when the key moves nothing (Up at 00:xx, Down at 23:xx, Home
// at 00:xx, keys without a move). visible is the part of a day the pane shows.
std::optional<GridTime> SlotAfterKey(const GridTime& current, UINT key, double visible);
enum class KeyScroll { rowDown, rowUp, hourToTop };
// After a key, unless the current slot is visible: Down scrolls a row down, Up a row up, others bring the
// current hour to the top.
KeyScroll ScrollForKey(UINT key);
// The current slot's hour row lies wholly in the visible part (always with kPlannerSlotAlwaysVisible).
bool IsSlotVisible(const CDaySettings& settings, int scrollY, int clientHeight);

// ---- Texts --------------------------------------------------------------------------------------------------------

// "MMM d, yyyy" in the user's locale, the first letter upper-case.
EString HeaderDateText(long long day);
// "%02ld" with the 24-hour clock; else "%2ld" of 12, 1..11, 12, 1..11.
EString RulerHourText(int hour, bool is24Hour);
// The AM or PM designator of the locale with the 12-hour clock; "" with the 24-hour clock.
EString RulerDesignator(int hour, bool is24Hour);
// "00", slot, 2 x slot, ... below 60.
std::vector<EString> MinuteLabels(int slotMinutes);
// The item's start as the long date and the time without seconds, then its name and description, separated by
// blank lines.
EString ItemTipText(const PlannerItem& item);

// The boxes, in pane client coordinates, of the arranged items that show in the visible part: one tooltip
// tool each.
struct TipTool {
    int item = 0;
    RECT rect{};
};
std::vector<TipTool> TipTools(const CDaySettings& settings, int scrollY, int clientHeight, int width);

} // namespace day_planner
