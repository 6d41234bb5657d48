// The whole state of the time-grid day planner as plain data: what it shows (days, zoom, working hours, clock,
// holidays, items), where the user is (current slot, selection, selected time, edge drag) and how it draws
// (metrics, colours, fonts). The windows own one CDaySettings and change it only through these operations;
// geometry and painting (DayPlannerGeometry.h, DayPlannerPainter.h) read it.
//
//     CDaySettings settings;                      // current slot: now; one day; 30-minute slots; hours 8..16
//     settings.UpdateMetrics(dc);                 // on creation and WM_WININICHANGE (fonts and colours)
//     settings.SetDayCount(5);                    // refused outside 1..14
//     ApplyWorkHours(settings);                   // "DayBegin", "RegularHours", the user's clock
//     settings.SetItems(items);                   // a reload: keeps the selected entry by its ID
//     SlotChange change = settings.SetCurrentSlot(GridTime::At(day, 14));
//     if (change.firstDayChanged) notify(6);  if (change.changed) notify(1);
//     settings.Select(index);                     // an index outside the items selects nothing
//     StepZoom(settings, +1);                     // "SMaxLense": applied and stored as "DayLayoutInterval"
//
// Days are whole OLE day numbers (long long); a GridTime is a day and a second of it.
#pragma once
#include <windows.h>
#include <functional>
#include <optional>
#include <vector>
#include "core/EString.h"
#include "core/Holidays.h"
#include "views/DayPlannerMetrics.h"

class TaskPlanEntry;

// A moment on the grid: a whole day and the second of that day (0..86399).
struct GridTime {
    long long day = 0;
    int second = 0;

    static GridTime At(long long day, int hour, int minute = 0, int second = 0);
    // The OLE date-time rounded to the nearest second.
    static GridTime FromDate(double dateTime);
    double ToDate() const;
    // The day at 00:00 as an OLE date.
    double Date() const { return static_cast<double>(day); }
    int Hour() const { return second / 3600; }
    int Minute() const { return second / 60 % 60; }
    int MinuteOfDay() const { return second / 60; }
    // The time of day as a fraction of a day.
    double TimeOfDay() const { return second / 86400.0; }

    bool operator==(const GridTime& other) const { return day == other.day && second == other.second; }
    bool operator!=(const GridTime& other) const { return !(*this == other); }
    bool operator<(const GridTime& other) const
    {
        return day < other.day || (day == other.day && second < other.second);
    }
};

// One plan entry as the planner shows it.
struct PlannerItem {
    GridTime start;          // the column's day with the entry's start time of day
    int length = 0;          // minutes
    COLORREF textColour = 0;
    COLORREF fillColour = 0;
    EString name;
    EString description;
    int completed = 0;
    int fixedTime = 0;
    int entryId = 0;
    bool operator==(const PlannerItem& other) const
    {
        return start == other.start && length == other.length && textColour == other.textColour &&
               fillColour == other.fillColour && completed == other.completed && fixedTime == other.fixedTime &&
               entryId == other.entryId && name == other.name && description == other.description;
    }
    bool operator!=(const PlannerItem& other) const { return !(*this == other); }
};

// The item of a plan entry shown on a date: the entry's start time of day on that date, its whole minutes, and
// the colour of its task with the text colour that reads on it.
PlannerItem MakePlannerItem(const TaskPlanEntry& entry, double date);

// One hour cell as last painted, for hit tests: its rectangle (without the line at its bottom), day and hour.
struct PlannerCell {
    RECT rect{};
    GridTime slot;           // the day at the cell's hour, minute 0
};

// One item arranged on one day.
struct PlannerLayoutRecord {
    int item = 0;            // index into the items
    bool visible = true;
    bool narrow = false;     // one lane wide, whatever lanes lie right of it
    long long day = 0;
    bool drawn = false;      // its day's lanes are wide enough: it has a box
    RECT box{};              // as painted, its bottom one pixel higher (hit tests, tooltips)
    int startMinute = 0;     // minutes of the day, both included
    int endMinute = 0;
    int length = 0;          // minutes, raised to the minimum length
    int lane = 0;            // 0..4
};

// The edges of the selected entry's box, in the order they are hit-tested.
enum class PlannerEdge { none = -1, top = 0, bottom = 1, left = 2, right = 3 };

// The result of an edge drag: kind, the move in a fraction of a day, and the day of the column it ended in.
struct EdgeEdit {
    PlannerEdge kind = PlannerEdge::none;
    double delta = 0.0;
    long long targetDay = 0;
};

// What setting the current slot did.
struct SlotChange {
    bool changed = false;          // the slot is new: the user's moves notify it
    bool firstDayChanged = false;  // it left the shown days: the first day moved to it
};

// The style flags of the planner.
enum PlannerStyle : int {
    kPlannerReadOnly = 0x1,          // keys and header clicks do not move the current slot
    kPlannerNoHeader = 0x2,
    kPlannerNoTodayHighlight = 0x4,  // the current day's header is not highlighted
    kPlannerNoRuler = 0x8,
    kPlannerRedHolidays = 0x20,      // header dates of holidays in red
    kPlannerWholeSlots = 0x40,       // entry boxes widened to whole slots
    kPlannerOfferKeys = 0x100,       // keys are offered to the parent first (WM_VKEYTOITEM)
    kPlannerSlotAlwaysVisible = 0x200,
};

class CDaySettings {
public:
    static constexpr int kMaxDays = 14;
    static constexpr int kLanes = 5;

    CDaySettings();
    virtual ~CDaySettings();
    CDaySettings(const CDaySettings&) = delete;
    CDaySettings& operator=(const CDaySettings&) = delete;

    // ---- What is shown -------------------------------------------------------------------------------------
    int style = 0;
    // Shorter entries are laid out with this length (0: as they are).
    int minimumLength = 0;
    // The step, in minutes, of the time offered while something is dragged over the grid (0 or less: 1).
    int alignmentMinutes = 1;
    // The document's holidays; the planner shows their cells in the off-hours colour.
    Holidays holidays;

    int DayCount() const { return m_dayCount; }
    // A count outside 1..14 is refused (false). A new count shows the days from the current slot's day on.
    bool SetDayCount(int days);

    // 0..3: 30, 20, 15, 10 minutes a slot.
    int ZoomIndex() const { return m_zoomIndex; }
    int SlotMinutes() const { return m_slotMinutes; }
    // Clamped to 0..3; true when the slot length changed (metrics recomputed, layout to be redone).
    bool SetZoomIndex(int index);
    // Only 10, 15, 20 and 30 are taken; false for any other.
    bool SetSlotMinutes(int minutes);

    // The ruler's clock: "%02ld" hours, or 12-hour numbers with the AM and PM designators below them (the
    // rows grow to hold them).
    bool Is24HourClock() const { return m_24Hour; }
    void Set24HourClock(bool on);

    int WorkStart() const { return m_workStart; }
    int WorkEnd() const { return m_workEnd; }
    // Working hours, both included; refused (false, the previous hours kept) unless 0 <= start < end <= 24.
    bool SetWorkHours(int start, int end);

    long long FirstDay() const { return m_firstDay; }
    long long LastDay() const { return m_firstDay + m_dayCount - 1; }
    void SetFirstDay(long long day);
    bool IsShownDay(long long day) const { return day >= m_firstDay && day <= LastDay(); }

    // ---- Where the user is ---------------------------------------------------------------------------------
    const GridTime& CurrentSlot() const { return m_current; }
    // Nothing when the slot equals the current one. A slot outside the shown days makes its day the first.
    SlotChange SetCurrentSlot(const GridTime& slot);

    // -1 or a valid index into the items.
    int SelectedIndex() const { return m_selected; }
    const PlannerItem* SelectedItem() const;
    // The selected item's entry ID; -1 when none is selected.
    int SelectedEntryId() const;
    // Selects the item at the index; an index outside the items selects nothing. True when the selection
    // changed.
    bool Select(int index);
    // Selects the first item of the entry; nothing (false) when no item has it.
    bool SelectEntry(int entryId);

    // The start offered for a new entry: the clicked date and time or the time under a drop; none until the
    // user picked one.
    std::optional<double> selectedTime;
    // The last edge drag.
    EdgeEdit edgeEdit;

    // ---- Items and their arrangement -----------------------------------------------------------------------
    const std::vector<PlannerItem>& Items() const { return m_items; }
    // A reload: the items of the shown days. The selection follows its entry ID, or is dropped.
    void SetItems(std::vector<PlannerItem> items);
    void AddItem(const PlannerItem& item);
    void ClearItems();

    bool IsLayoutDirty() const { return m_layoutDirty; }
    void MarkLayoutDirty() { m_layoutDirty = true; }
    // Set by the arrangement (DayPlannerGeometry.h).
    std::vector<PlannerLayoutRecord> layout;
    void SetLayoutClean() { m_layoutDirty = false; }
    // The hour cells and the edge zones of the selected entry (top, bottom, left, right) as last placed.
    std::vector<PlannerCell> cells;
    RECT edgeZones[4]{};

    // ---- Drawing -------------------------------------------------------------------------------------------
    // Recreates the fonts, measures them in the DC, recomputes metrics and colours from the system's.
    void UpdateMetrics(HDC dc);
    // Metrics from given measures and the current slot length (tables, and after a new slot length).
    void SetTextMeasures(const PlannerTextMeasures& measures);
    const PlannerTextMeasures& TextMeasures() const { return m_measures; }
    const DayPlannerMetrics& Metrics() const { return m_metrics; }
    int HeaderHeight() const { return style & kPlannerNoHeader ? 0 : m_metrics.headerHeight; }
    int RulerWidth() const { return style & kPlannerNoRuler ? 0 : m_metrics.rulerWidth; }
    int RowHeight() const { return m_metrics.rowHeight; }
    // 24 rows.
    int PaneHeight() const { return 24 * m_metrics.rowHeight; }

    DayPlannerColours colours = ComputeColours(SystemColours());
    const DayPlannerFonts& Fonts() const { return m_fonts; }

    // Offered each entry before it is drawn (WM_DRAWITEM to the planner control: the caller fills CtlID and
    // hwndItem); true means it was drawn there. None: the painter draws every entry.
    std::function<bool(DRAWITEMSTRUCT& item)> drawItemHook;

private:
    int m_dayCount = 1;
    int m_zoomIndex = 0;
    int m_slotMinutes = 30;
    bool m_24Hour = true;
    int m_workStart = 8;
    int m_workEnd = 16;
    GridTime m_current;
    long long m_firstDay = 0;
    int m_selected = -1;
    std::vector<PlannerItem> m_items;
    bool m_layoutDirty = true;
    PlannerTextMeasures m_measures;
    DayPlannerMetrics m_metrics;
    DayPlannerFonts m_fonts;
};

// Working hours from the options: from the hour of "DayBegin" for the whole hours of "RegularHours"
// (refused as SetWorkHours refuses); the clock from the user's setting.
void ApplyWorkHours(CDaySettings& settings);
// "SMinLense" (-1) and "SMaxLense" (+1): the zoom index moved and clamped to 0..3, applied, and stored as the
// option "DayLayoutInterval". Answers the new index.
int StepZoom(CDaySettings& settings, int step);
