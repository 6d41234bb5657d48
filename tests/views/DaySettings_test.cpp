/*
 * Tests the day planner's layout metrics, colour mixing and font ownership, and the state
 * CDaySettings keeps: day count, slot length and zoom, work hours, clock, current-slot paging,
 * selection, and the conversion of plan entries and OLE dates. Most tests build a CDaySettings,
 * give it the fixed text measures from PinnedMeasures or a day range through Prepare, then check
 * the values it derives. Tests that go through Options run in the DaySettingsOptions fixture. That
 * fixture wipes the stored options before and after each test, so a stored zoom, day begin or time
 * format never carries into another test.
 */
#include <gtest/gtest.h>
#include "core/Options.h"
#include "model/TaskPlanEntry.h"
#include "tests/views/DayPlannerTestSupport.h"
#include "views/DayPlannerMetrics.h"
#include "views/DaySettings.h"

using planner_test::Day;
using planner_test::Item;
using planner_test::PinnedMeasures;

namespace {

// The options these tests write live under this per-user registry key, which is deleted before and
// after each test. RegDeleteTreeW's result is ignored, so a key that is already gone is harmless.
class DaySettingsOptions : public testing::Test {
protected:
    void SetUp() override { ClearKey(); }
    void TearDown() override { ClearKey(); }
    static void ClearKey() { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quorvelant"); }
};

} // namespace

// ---- Metrics and colours --------------------------------------------------------------------------------------

TEST(DayPlannerMetrics, PerSlotLength)
{
    // Slot length in minutes, paired with the row height in pixels expected under the pinned
    // measures.
    struct Case {
        int slot;
        int row;
    } cases[] = {
        {30, 33}, // the big hour text: 27 + 6 (two minute lines need 32)
        {20, 48}, // three minute lines of 14 + 2
        {15, 64},
        {10, 96},
    };
    for (const Case& c : cases) {
        // The expected rows are the larger of 33 (hour text plus margin) and 16 per minute line in
        // an hour. For example, 60 / 15 = 4 lines give 64, and 60 / 10 = 6 give 96.
        DayPlannerMetrics metrics = ComputeMetrics(PinnedMeasures(), c.slot);
        // Header, ruler and minute line do not depend on the slot length; only the row does.
        EXPECT_EQ(21, metrics.headerHeight) << c.slot;
        EXPECT_EQ(26 + 12 + 12, metrics.rulerWidth) << c.slot;
        EXPECT_EQ(16, metrics.minuteLineHeight) << c.slot;
        EXPECT_EQ(c.row, metrics.rowHeight) << c.slot;
    }

    // The settings follow the slot length and the clock with the measures they hold; the 12-hour clock needs
    // room for the designator under the hour (27 + 14 + 6).
    CDaySettings settings;
    settings.SetTextMeasures(PinnedMeasures());
    const int rows[] = {33, 48, 64, 96};
    // Only the 30-minute row grows for the 12-hour clock, to 47. The other rows already hold at
    // least 48, which covers 47.
    const int twelveHourRows[] = {47, 48, 64, 96};
    for (int zoom = 0; zoom < 4; ++zoom) {
        settings.SetZoomIndex(zoom);
        settings.Set24HourClock(true);
        EXPECT_EQ(rows[zoom], settings.RowHeight()) << zoom;
        // The pane spans a full day of 24 rows.
        EXPECT_EQ(24 * rows[zoom], settings.PaneHeight()) << zoom;
        // Clearing the flag first means the check below proves the clock switch alone dirties the
        // layout. It does so even at zooms where the row height stays the same.
        settings.SetLayoutClean();
        settings.Set24HourClock(false);
        EXPECT_EQ(twelveHourRows[zoom], settings.RowHeight()) << zoom;
        EXPECT_TRUE(settings.IsLayoutDirty()) << "boxes move with the rows";
    }
}

// The header and ruler sizes are the same 21 and 50 seen in PerSlotLength until a style flag drops
// them.
TEST(DayPlannerMetrics, HeaderAndRulerDropOutWithTheirStyles)
{
    CDaySettings settings;
    settings.SetTextMeasures(PinnedMeasures());
    EXPECT_EQ(21, settings.HeaderHeight());
    EXPECT_EQ(50, settings.RulerWidth());
    settings.style = kPlannerNoHeader | kPlannerNoRuler;
    EXPECT_EQ(0, settings.HeaderHeight());
    EXPECT_EQ(0, settings.RulerWidth());
}

TEST(DayPlannerColours, MixedFromTheSystemColours)
{
    // Off-hours: the button face 15 % toward 204, truncated toward zero either way.
    EXPECT_EQ(RGB(193, 193, 193), MoveToward(RGB(192, 192, 192), 15, 204));
    // Moving 240 toward 204 shifts it by -36 × 15 / 100 = -5.4, truncated to -5, giving 235.
    // Upward, 192 shifts by 12 × 15 / 100 = 1.8, truncated to 1.
    EXPECT_EQ(RGB(235, 235, 235), MoveToward(RGB(240, 240, 240), 15, 204));
    // Here 0 gains 204 × 15 / 100 = 30.6, truncated to 30, and 239 loses 35 × 15 / 100 = 5.25,
    // truncated to 5.
    EXPECT_EQ(RGB(30, 235, 234), MoveToward(RGB(0, 240, 239), 15, 204)); // each channel on its own

    SystemColours system;
    system.face = RGB(240, 240, 240);
    system.infoBack = RGB(255, 255, 225);
    system.shadow = RGB(160, 160, 160);
    system.text = RGB(0, 0, 0);
    // The palette is derived from only these four system colours.
    DayPlannerColours colours = ComputeColours(system);
    // The off-hours colour is the face moved 15 % toward 204, the same 235 computed above.
    EXPECT_EQ(RGB(235, 235, 235), colours.offHours);
    EXPECT_EQ(RGB(255, 255, 225), colours.ruler);
    EXPECT_EQ(RGB(255, 255, 232), colours.working); // 225 + 25 * 30 / 100
    EXPECT_EQ(RGB(240, 240, 240), colours.face);
    EXPECT_EQ(RGB(0, 0, 0), colours.text);
    EXPECT_EQ(RGB(174, 174, 174), colours.line);    // 160 + 15 * 95 / 100
    // These three are the stated share of 255, truncated: 255 × 40 / 100 = 102, × 80 = 204, and ×
    // 50 = 127.5, which gives 127.
    EXPECT_EQ(RGB(102, 102, 102), colours.outline); // 40 %
    EXPECT_EQ(RGB(204, 204, 204), colours.shadow);  // 80 %
    EXPECT_EQ(RGB(127, 127, 127), colours.slotFrame); // 50 %
}

// DayPlannerFonts owns two GDI fonts. GetObjectType returns 0 for a handle that no longer names a
// GDI object, which is how the test sees each font deleted.
TEST(DayPlannerFonts, OwnedAndReplacedWithoutLeaks)
{
    HFONT big = nullptr;
    HFONT minor = nullptr;
    {
        DayPlannerFonts fonts;
        fonts.Recreate();
        big = fonts.Big();
        minor = fonts.Small();
        ASSERT_NE(nullptr, big);
        ASSERT_NE(nullptr, minor);
        LOGFONTW logFont{};
        GetObjectW(big, sizeof(logFont), &logFont);
        // A negative lfHeight asks for the character height rather than the cell height, so 23 and
        // 11 are glyph heights.
        EXPECT_EQ(-23, logFont.lfHeight);
        EXPECT_STREQ(L"Tahoma", logFont.lfFaceName);
        GetObjectW(minor, sizeof(logFont), &logFont);
        EXPECT_EQ(-11, logFont.lfHeight);
        EXPECT_STREQ(L"Arial", logFont.lfFaceName);

        // A second Recreate must delete the previous pair before it hands out new ones.
        fonts.Recreate();
        EXPECT_EQ(0u, GetObjectType(big)) << "the old big font is deleted";
        EXPECT_EQ(0u, GetObjectType(minor));
        big = fonts.Big();
        minor = fonts.Small();
        EXPECT_EQ(static_cast<DWORD>(OBJ_FONT), GetObjectType(big));
    }
    EXPECT_EQ(0u, GetObjectType(big)) << "the fonts end with their owner";
    EXPECT_EQ(0u, GetObjectType(minor));
    // The stock control font is never deleted.
    EXPECT_EQ(static_cast<DWORD>(OBJ_FONT), GetObjectType(GetStockObject(DEFAULT_GUI_FONT)));
}

TEST(DayPlannerFonts, MeasuredInADeviceContext)
{
    // A memory DC compatible with the screen is enough to measure text without a window.
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(nullptr, dc);
    DayPlannerFonts fonts;
    PlannerTextMeasures measures = fonts.Measure(dc);
    // Whatever faces the system substitutes, the measures are those of the fonts it gives.
    TEXTMETRICW tm{};
    SIZE size{};
    // The test measures the big font itself, the same way, and expects the exact values Measure
    // returned.
    HGDIOBJ old = SelectObject(dc, fonts.Big());
    GetTextMetricsW(dc, &tm);
    GetTextExtentPoint32W(dc, L"99", 2, &size);
    EXPECT_EQ(tm.tmHeight, measures.bigHeight);
    EXPECT_EQ(size.cx, measures.bigTwoDigits);
    EXPECT_GT(measures.bigHeight, measures.smallHeight);
    EXPECT_GT(measures.controlHeight, 0);
    EXPECT_GT(measures.smallTwoDigits, 0);
    // The original font is restored before DeleteDC, so the planner's font is not left selected
    // into a deleted DC.
    SelectObject(dc, old);
    DeleteDC(dc);
}

// ---- State --------------------------------------------------------------------------------------------------------

TEST(DaySettings, DayCountsOutsideOneToFourteenAreRefused)
{
    CDaySettings settings;
    // Shows the five days from 10 March.
    planner_test::Prepare(settings, Day(2025, 3, 10), 5);
    for (int refused : {0, -1, 15, 100}) {
        // A refused count leaves the shown count unchanged.
        EXPECT_FALSE(settings.SetDayCount(refused)) << refused;
        EXPECT_EQ(5, settings.DayCount()) << refused;
    }
    EXPECT_TRUE(settings.SetDayCount(1));
    EXPECT_TRUE(settings.SetDayCount(14));
    EXPECT_EQ(14, settings.DayCount());
    // Fourteen days from 10 March end on 23 March: the last day is the first day plus count minus
    // 1.
    EXPECT_EQ(Day(2025, 3, 23), settings.LastDay());
}

TEST(DaySettings, NewDayCountStartsAtTheCurrentSlotsDay)
{
    CDaySettings settings;
    planner_test::Prepare(settings, Day(2025, 3, 10), 5);
    // The current slot sits on the third shown day.
    settings.SetCurrentSlot(GridTime::At(Day(2025, 3, 12), 10));
    EXPECT_EQ(Day(2025, 3, 10), settings.FirstDay());
    // Cleared first, so the dirty flag at the end comes from SetDayCount itself.
    settings.SetLayoutClean();
    EXPECT_TRUE(settings.SetDayCount(3));
    // The new range starts on the current slot's day, 12 March, not on the old first day.
    EXPECT_EQ(Day(2025, 3, 12), settings.FirstDay());
    EXPECT_TRUE(settings.IsLayoutDirty());
}

TEST(DaySettings, SlotLengthsAndZoom)
{
    CDaySettings settings;
    EXPECT_EQ(30, settings.SlotMinutes());
    // Only the zoom steps' lengths are accepted: 30, 20, 15 and 10 minutes.
    for (int refused : {0, 5, 25, 60})
        EXPECT_FALSE(settings.SetSlotMinutes(refused)) << refused;
    EXPECT_EQ(30, settings.SlotMinutes());
    EXPECT_TRUE(settings.SetSlotMinutes(15));
    EXPECT_EQ(2, settings.ZoomIndex());
    // SetZoomIndex clamps out-of-range indexes to 0..3 rather than refusing them.
    settings.SetZoomIndex(9);
    EXPECT_EQ(3, settings.ZoomIndex());
    EXPECT_EQ(10, settings.SlotMinutes());
    settings.SetZoomIndex(-4);
    EXPECT_EQ(0, settings.ZoomIndex());
    EXPECT_EQ(30, settings.SlotMinutes());
}

// Each step writes the zoom to the options. A step past the last zoom stays at 3 and still stores
// 3.
TEST_F(DaySettingsOptions, MaxLenseFourTimesFromZeroEndsAtThreeAndIsStored)
{
    CDaySettings settings;
    settings.SetTextMeasures(PinnedMeasures());
    const int expected[] = {1, 2, 3, 3};
    for (int step : expected) {
        // StepZoom returns the zoom index it leaves the settings at, and the stored option must
        // match it.
        EXPECT_EQ(step, StepZoom(settings, +1));
        EXPECT_EQ(step, Options::GetDayLayoutInterval());
    }
    EXPECT_EQ(10, settings.SlotMinutes());
    EXPECT_EQ(96, settings.RowHeight());
    EXPECT_EQ(2, StepZoom(settings, -1));
    EXPECT_EQ(2, Options::GetDayLayoutInterval());
    EXPECT_EQ(15, settings.SlotMinutes());
}

TEST_F(DaySettingsOptions, WorkHoursFromDayBeginAndRegularHours)
{
    struct Case {
        const wchar_t* begin;
        double hours;
        int start;
        int end;
    } cases[] = {
        {L"09:00", 8.0, 9, 16},
        {L"09:00", 1.0, 8, 16},  // one hour: 9..9 is refused, the hours stay
        {L"07:30", 10.5, 7, 16}, // whole hours only
        {L"20:00", 8.0, 8, 16},  // past midnight: refused
        {L"16:00", 9.0, 16, 24},
    };
    // The expected ends fit start + hours − 1: 9 + 8 − 1 = 16 and 16 + 9 − 1 = 24. One hour gives
    // 9..9, and 20 + 8 − 1 = 27 runs past 24; both are refused, so a fresh settings keeps its
    // defaults of 8 to 16.
    for (const Case& c : cases) {
        Options::SetDayBegin(c.begin);
        Options::SetRegularHours(c.hours);
        // Created after the options are written, so each case starts from the defaults.
        CDaySettings settings;
        ApplyWorkHours(settings);
        EXPECT_EQ(c.start, settings.WorkStart()) << testing::PrintToString(std::wstring(c.begin)) << " " << c.hours;
        EXPECT_EQ(c.end, settings.WorkEnd()) << testing::PrintToString(std::wstring(c.begin)) << " " << c.hours;
    }
}

TEST_F(DaySettingsOptions, ClockFollowsTheUsersSetting)
{
    CDaySettings settings;
    Options::SetTimeFormat(2);
    // ApplyWorkHours also takes the clock from the stored time format, and applying it again after
    // the option changes switches the clock.
    ApplyWorkHours(settings);
    EXPECT_FALSE(settings.Is24HourClock());
    Options::SetTimeFormat(1);
    ApplyWorkHours(settings);
    EXPECT_TRUE(settings.Is24HourClock());
}

TEST(DaySettings, WorkHoursRefusedUnlessStartBeforeEndWithinTheDay)
{
    CDaySettings settings;
    EXPECT_EQ(8, settings.WorkStart());
    EXPECT_EQ(16, settings.WorkEnd());
    // Hours are accepted only when 0 ≤ start < end ≤ 24. A refused call keeps the old hours.
    EXPECT_FALSE(settings.SetWorkHours(9, 9));
    EXPECT_FALSE(settings.SetWorkHours(10, 9));
    EXPECT_FALSE(settings.SetWorkHours(8, 25));
    EXPECT_FALSE(settings.SetWorkHours(-1, 5));
    EXPECT_EQ(8, settings.WorkStart());
    EXPECT_EQ(16, settings.WorkEnd());
    EXPECT_TRUE(settings.SetWorkHours(0, 24));
}

TEST(DaySettings, CurrentSlotOutsideTheShownDaysPagesTheFirstDay)
{
    CDaySettings settings;
    const long long first = Day(2025, 3, 10);
    // Shows 10 to 14 March. The check below expects the current slot to start at 09:00 on the
    // first day.
    planner_test::Prepare(settings, first, 5);

    SlotChange same = settings.SetCurrentSlot(GridTime::At(first, 9));
    EXPECT_FALSE(same.changed);

    SlotChange inside = settings.SetCurrentSlot(GridTime::At(first + 4, 23, 59, 59));
    EXPECT_TRUE(inside.changed);
    EXPECT_FALSE(inside.firstDayChanged);
    EXPECT_EQ(first, settings.FirstDay());

    // One day past the range pages forward. The new first day is the slot's own day, not the old
    // first day plus five.
    SlotChange after = settings.SetCurrentSlot(GridTime::At(first + 5, 0));
    EXPECT_TRUE(after.firstDayChanged);
    EXPECT_EQ(first + 5, settings.FirstDay());

    // Going back before the first day pages back to the slot's day. The last day, first + 8, shows
    // the range keeps its five days.
    SlotChange before = settings.SetCurrentSlot(GridTime::At(first + 4, 23, 59, 59));
    EXPECT_TRUE(before.firstDayChanged);
    EXPECT_EQ(first + 4, settings.FirstDay());
    EXPECT_EQ(first + 8, settings.LastDay());
}

TEST(DaySettings, SelectionIsAnItemOrNone)
{
    CDaySettings settings;
    const long long day = Day(2025, 3, 10);
    // The last argument of Item is the entry ID, as SelectedEntryId shows: index 2 holds entry 13.
    settings.SetItems({Item(day, 9, 0, 60, 11), Item(day, 11, 0, 60, 12), Item(day, 13, 0, 60, 13)});
    EXPECT_EQ(-1, settings.SelectedIndex());
    EXPECT_EQ(-1, settings.SelectedEntryId());

    EXPECT_TRUE(settings.Select(2));
    EXPECT_EQ(13, settings.SelectedEntryId());
    for (int outside : {3, 7, -2}) {
        // The selection is reset to 2 each round, so every out-of-range index is a change from a
        // selection and must return true.
        settings.Select(2);
        EXPECT_TRUE(settings.Select(outside)) << outside;
        EXPECT_EQ(-1, settings.SelectedIndex()) << outside;
        EXPECT_EQ(nullptr, settings.SelectedItem()) << outside;
        EXPECT_EQ(-1, settings.SelectedEntryId()) << outside;
    }
    EXPECT_FALSE(settings.Select(-1)) << "none stays none";

    // SelectEntry finds the index by entry ID. An unknown ID returns false and keeps the current
    // selection.
    EXPECT_TRUE(settings.SelectEntry(12));
    EXPECT_EQ(1, settings.SelectedIndex());
    EXPECT_FALSE(settings.SelectEntry(99));
    EXPECT_EQ(1, settings.SelectedIndex());
}

TEST(DaySettings, ReloadKeepsTheSelectionByEntryIdOrDropsIt)
{
    CDaySettings settings;
    const long long day = Day(2025, 3, 10);
    settings.SetItems({Item(day, 9, 0, 60, 11), Item(day, 11, 0, 60, 12), Item(day, 13, 0, 60, 13)});
    settings.Select(2);

    // The entry before it was deleted: the selection follows entry 13 to its new index.
    settings.SetItems({Item(day, 11, 0, 60, 12), Item(day, 13, 0, 60, 13)});
    EXPECT_EQ(1, settings.SelectedIndex());
    EXPECT_EQ(13, settings.SelectedEntryId());

    // The selected entry itself was deleted: nothing stays selected, not the index past the items.
    settings.SetItems({Item(day, 11, 0, 60, 12)});
    EXPECT_EQ(-1, settings.SelectedIndex());
    EXPECT_EQ(-1, settings.SelectedEntryId());

    settings.Select(0);
    // Clearing the items drops the selection and the layout boxes along with them.
    settings.ClearItems();
    EXPECT_EQ(-1, settings.SelectedIndex());
    EXPECT_TRUE(settings.layout.empty());
}

TEST(DaySettings, ItemOfAPlanEntry)
{
    const double date = static_cast<double>(Day(2025, 3, 10));
    TaskPlanEntry entry(7, 9.0 / 24, 10.0 / 24, L"notes", L"write", 1, 0);
    entry.SetCompleted(1);
    entry.SetTaskColor(RGB(0, 0, 128));
    // The time of day in the passed date is ignored. Start and end come from the entry's day
    // fractions, placed on the date's day.
    PlannerItem item = MakePlannerItem(entry, date + 0.7);
    EXPECT_EQ(GridTime::At(Day(2025, 3, 10), 9), item.start);
    EXPECT_EQ(60, item.length);
    EXPECT_EQ(RGB(0, 0, 128), item.fillColour);
    // The text colour depends on the fill. This dark fill gets the window colour; the pale fill
    // below gets the button text colour.
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), item.textColour);
    EXPECT_EQ(L"write", item.name);
    EXPECT_EQ(L"notes", item.description);
    EXPECT_EQ(1, item.completed);
    EXPECT_EQ(1, item.fixedTime);
    EXPECT_EQ(entry.GetId(), item.entryId);

    // Minutes held as day fractions: 9:10 to 9:47 is 37 minutes, not 36.
    TaskPlanEntry odd(7, (9 * 60 + 10) / 1440.0, (9 * 60 + 47) / 1440.0, L"", L"odd", 0, 0);
    odd.SetTaskColor(RGB(255, 255, 200));
    PlannerItem oddItem = MakePlannerItem(odd, date);
    // The difference of the two fractions times 1440 can land a hair under 37 in floating point,
    // so the length has to be rounded, not truncated.
    EXPECT_EQ(37, oddItem.length);
    EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), oddItem.textColour);
}

TEST(GridTime, ConvertsOleDatesToTheSecond)
{
    const long long day = Day(2025, 3, 10);
    // An OLE date is a day number plus the fraction of the day, here 14:20:05.
    GridTime time = GridTime::FromDate(day + (14 * 3600 + 20 * 60 + 5) / 86400.0);
    EXPECT_EQ(day, time.day);
    EXPECT_EQ(14, time.Hour());
    EXPECT_EQ(20, time.Minute());
    EXPECT_EQ(14 * 60 + 20, time.MinuteOfDay());
    // The round trip must be exact, and the next check expects rounding to the nearest second. A
    // 1e-9 day is about 86 microseconds, so day + 1 − 1e-9 lands on the next midnight rather than
    // 23:59:59.
    EXPECT_EQ(time, GridTime::FromDate(time.ToDate()));
    // A hair before midnight is the next day's 00:00.
    EXPECT_EQ(GridTime::At(day + 1, 0), GridTime::FromDate(day + 1 - 1e-9));
}
