/*
 * Checks the day planner's geometry and input rules on a CDaySettings without any window. The
 * rules covered are how the width splits into day columns, how minutes map to pixels, how
 * overlapping entries share lanes, and how a point maps to an entry, slot, edge zone, drop time or
 * tooltip. Prepare sets the first day and day count, and SetItems or AddItem load entries. Place,
 * Arrange or ArrangeIfDirty fill settings.layout and settings.cells, and the hit, drag and key
 * functions read that layout. A test that changes zoom, items or a field by hand lays out again
 * before it reads records.
 */
#include <gtest/gtest.h>
#include "core/Options.h"
#include "core/TimeParser.h"
#include "model/TimeRange.h"
#include "tests/views/DayPlannerTestSupport.h"
#include "views/DayPlannerGeometry.h"

#include <cmath>
#include <string>

using namespace day_planner;
using planner_test::Day;
using planner_test::Item;
using planner_test::Place;
using planner_test::Prepare;
using planner_test::RecordOf;

namespace {

double At(int hour, int minute)
{
    // A time of day as a fraction of a day: At(14, 15) is 855 / 1440.
    return (hour * 60 + minute) / 1440.0;
}

std::string Text(const RECT& rect)
{
    // Prints a rectangle as "(left, top) - (right, bottom)" so that a failed comparison shows the
    // coordinates.
    return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ") - (" + std::to_string(rect.right) +
           ", " + std::to_string(rect.bottom) + ")";
}

int MinuteOf(double time)
{
    // Rounds a day fraction to the nearest whole minute, so times are compared without
    // floating-point noise: At(14, 15) gives 855.
    return static_cast<int>(std::lround(time * 1440.0));
}

// One day 400 pixels wide right of the 50-pixel ruler; 33-pixel rows (30-minute slots).
const int kOneDayWidth = 450;

} // namespace

// ---- Columns, minutes and pixels --------------------------------------------------------------------------------

TEST(DayPlannerColumns, DivideTheWidthAndTheLastReachesTheRightEnd)
{
    // Each column is (width - ruler) / days pixels by integer division, and the last column takes
    // the remainder. With no ruler, 560 / 3 gives 186, so the last column runs from 372 to 560 and
    // is 188 wide.
    struct Case {
        int days;
        int width;
        int style;
        int columnWidth;
        int lastLeft;
    } cases[] = {
        {5, 560, 0, 102, 50 + 4 * 102},      // 510 / 5
        {7, 560, 0, 72, 50 + 6 * 72},        // 510 / 7 leaves 6 pixels for the last column
        {3, 560, kPlannerNoRuler, 186, 2 * 186},
        {1, 450, 0, 400, 50},
    };
    for (const Case& c : cases) {
        CDaySettings settings;
        Prepare(settings, Day(2025, 3, 10), c.days);
        settings.style = c.style;
        std::vector<DayColumn> columns = Columns(settings, c.width);
        ASSERT_EQ(static_cast<size_t>(c.days), columns.size()) << c.days;
        // The first column starts right after the ruler: at 50, or at 0 when kPlannerNoRuler hides
        // it.
        EXPECT_EQ(settings.RulerWidth(), columns.front().left) << c.days;
        for (size_t index = 0; index + 1 < columns.size(); ++index) {
            EXPECT_EQ(c.columnWidth, columns[index].right - columns[index].left) << c.days << " " << index;
            EXPECT_EQ(columns[index].right, columns[index + 1].left) << c.days << " " << index;
            // Column index i holds the first day plus i.
            EXPECT_EQ(Day(2025, 3, 10) + static_cast<long long>(index), columns[index].day);
        }
        EXPECT_EQ(c.lastLeft, columns.back().left) << c.days;
        // Whatever the remainder, the last column ends exactly at the given width.
        EXPECT_EQ(c.width, columns.back().right) << c.days;
    }
}

TEST(DayPlannerPixels, MinuteToYAndBack)
{
    CDaySettings settings;
    Prepare(settings, Day(2025, 3, 10));
    // 33-pixel rows: 0.55 pixels a minute, a real number; only box edges are truncated.
    EXPECT_DOUBLE_EQ(0.55, PixelsPerMinute(settings));
    struct Case {
        int minute;
        double y;
        int edge;
    } cases[] = {{0, 0.0, 0}, {1, 0.55, 0}, {540, 297.0, 297}, {545, 299.75, 299}, {1439, 791.45, 791}};
    for (const Case& c : cases) {
        EXPECT_NEAR(c.y, MinuteToY(settings, c.minute), 1e-9) << c.minute;
        EXPECT_EQ(c.edge, BoxEdgeY(settings, c.minute)) << c.minute;
    }
    // At four zoom levels, every seventh minute converted to y and back rounds to the same minute,
    // so the two conversions agree.
    for (int zoom = 0; zoom < 4; ++zoom) {
        settings.SetZoomIndex(zoom);
        for (int minute = 0; minute < 1440; minute += 7)
            EXPECT_EQ(minute, MinuteOf(TimeAtY(settings, MinuteToY(settings, minute)))) << zoom << " " << minute;
    }
    settings.SetZoomIndex(0);
    // At zoom 0 a 33-pixel row covers 60 minutes, so 198 pixels show 6 of 24 hours.
    EXPECT_DOUBLE_EQ(0.25, VisibleFraction(settings, 6 * 33)) << "six rows are six hours";
}

// ---- Lanes ----------------------------------------------------------------------------------------------------

TEST(DayPlannerLanes, OverlapsShareTheColumn)
{
    CDaySettings settings;
    const long long day = Day(2025, 3, 10);
    Prepare(settings, day);
    // A 9:00-10:00 and B 9:30-11:00 overlap, and so do B and C 10:30-12:00. A and C do not
    // overlap, so C reuses lane 0.
    settings.SetItems({Item(day, 9, 0, 60), Item(day, 9, 30, 90), Item(day, 10, 30, 90)});
    Place(settings, kOneDayWidth);

    ASSERT_EQ(3u, settings.layout.size());
    const int lanes[] = {0, 1, 0};
    const bool narrow[] = {true, false, true};
    for (int item = 0; item < 3; ++item) {
        const PlannerLayoutRecord* record = RecordOf(settings, item);
        ASSERT_NE(nullptr, record) << item;
        EXPECT_EQ(lanes[item], record->lane) << item;
        EXPECT_EQ(narrow[item], record->narrow) << item;
        // Half the 400-pixel column each: 200 less the 4-pixel margins either side.
        EXPECT_TRUE(record->drawn) << item;
        // Two lanes split the 400-pixel column: box left = 50 + 4 + 200 * lane, giving 54 or 254.
        EXPECT_EQ(192, record->box.right - record->box.left) << item;
        EXPECT_EQ(50 + 4 + 200 * lanes[item], record->box.left) << item;
    }
    const PlannerLayoutRecord& first = *RecordOf(settings, 0);
    EXPECT_EQ(540, first.startMinute);
    // 10:00 minus one minute is 599, because the end minute is counted inside the box.
    EXPECT_EQ(599, first.endMinute) << "both ends included";
    // 540 * 0.55 = 297.
    EXPECT_EQ(297, first.box.top);
    EXPECT_EQ(static_cast<int>(599 * 0.55) - 1, first.box.bottom) << "stored a pixel shorter than painted";
    EXPECT_EQ(static_cast<int>(599 * 0.55), PaintedBox(first).bottom);
}

TEST(DayPlannerLanes, AnEntryAloneTakesTheWholeColumn)
{
    CDaySettings settings;
    const long long day = Day(2025, 3, 10);
    Prepare(settings, day);
    // 9:00 and 12:00 never overlap, so each entry gets lane 0 and the full width: 50 + 4 = 54 to
    // 450 - 4 = 446.
    settings.SetItems({Item(day, 9, 0, 60), Item(day, 12, 0, 60)});
    Place(settings, kOneDayWidth);
    for (const PlannerLayoutRecord& record : settings.layout) {
        EXPECT_EQ(0, record.lane);
        EXPECT_FALSE(record.narrow);
        EXPECT_EQ(54, record.box.left);
        EXPECT_EQ(446, record.box.right);
    }
}

TEST(DayPlannerLanes, SixOverlappingShowFive)
{
    CDaySettings settings;
    const long long day = Day(2025, 3, 10);
    Prepare(settings, day);
    std::vector<PlannerItem> items;
    for (int index = 0; index < 6; ++index)
        items.push_back(Item(day, 10, 0, 60, 100 + index));
    settings.SetItems(items);
    Place(settings, kOneDayWidth);

    // Five lanes at most: each lane is 400 / 5 = 80 pixels, or 72 less the margins. The sixth
    // entry gets no record.
    ASSERT_EQ(5u, settings.layout.size());
    for (int item = 0; item < 5; ++item) {
        EXPECT_EQ(item, RecordOf(settings, item)->lane);
        EXPECT_EQ(80 - 8, RecordOf(settings, item)->box.right - RecordOf(settings, item)->box.left) << item;
    }
    EXPECT_EQ(nullptr, RecordOf(settings, 5)) << "no free lane: not shown that day";
}

TEST(DayPlannerLanes, ShortEntriesTakeTheMinimumLength)
{
    CDaySettings settings;
    const long long day = Day(2025, 3, 10);
    Prepare(settings, day);
    settings.minimumLength = 5;
    // A 2-minute entry at 9:00 is stretched to 5 minutes, 540 to 544, which reaches 9:03, so the
    // 9:03 entry moves to lane 1.
    settings.SetItems({Item(day, 9, 0, 2), Item(day, 9, 3, 10)});
    Place(settings, kOneDayWidth);
    const PlannerLayoutRecord& shortOne = *RecordOf(settings, 0);
    EXPECT_EQ(5, shortOne.length);
    EXPECT_EQ(540, shortOne.startMinute);
    EXPECT_EQ(544, shortOne.endMinute) << "five minutes high";
    EXPECT_EQ(1, RecordOf(settings, 1)->lane) << "the widened entry overlaps the next";

    // The field is set directly, so the layout is marked dirty by hand before placing again.
    // Without a minimum the entry ends at 541 and no longer overlaps the 9:03 entry.
    settings.minimumLength = 0;
    settings.MarkLayoutDirty();
    Place(settings, kOneDayWidth);
    EXPECT_EQ(541, RecordOf(settings, 0)->endMinute);
    EXPECT_EQ(0, RecordOf(settings, 1)->lane);
}

TEST(DayPlannerLanes, LanesBelowEightPixelsHideTheDay)
{
    CDaySettings settings;
    const long long day = Day(2025, 3, 10);
    Prepare(settings, day, 5);
    // Four columns of 15 pixels; two overlapping entries on the first day, one alone on the second.
    settings.SetItems({Item(day, 9, 0, 60), Item(day, 9, 30, 60), Item(day + 1, 9, 0, 60)});
    // A width of 50 + 75 gives 15-pixel columns: two lanes of 7.5 pixels are below 8 and hidden,
    // while a single lane of 15 is drawn. With 16-pixel columns the lanes are 8 pixels and both
    // are drawn.
    Place(settings, 50 + 5 * 15);
    EXPECT_EQ(3u, settings.layout.size());
    EXPECT_FALSE(RecordOf(settings, 0)->drawn) << "7.5-pixel lanes";
    EXPECT_FALSE(RecordOf(settings, 1)->drawn);
    EXPECT_TRUE(RecordOf(settings, 2)->drawn) << "one lane of 15 pixels";
    EXPECT_EQ(nullptr, RecordAt(settings, POINT{58, 320})) << "a hidden entry is not hit either";

    Place(settings, 50 + 5 * 16);
    EXPECT_TRUE(RecordOf(settings, 0)->drawn) << "8-pixel lanes";
}

TEST(DayPlannerLanes, EachShownDayHoldsItsOwnItems)
{
    CDaySettings settings;
    const long long day = Day(2025, 3, 10);
    Prepare(settings, day, 3);
    // Listed out of day order; one before and one after the shown days.
    settings.SetItems({Item(day + 2, 9, 0, 60), Item(day, 9, 0, 60), Item(day - 1, 9, 0, 60), Item(day + 3, 9, 0, 60)});
    Place(settings, 50 + 3 * 100);
    ASSERT_EQ(2u, settings.layout.size());
    EXPECT_EQ(1, settings.layout[0].item) << "arranged day by day";
    EXPECT_EQ(day, settings.layout[0].day);
    EXPECT_EQ(0, settings.layout[1].item);
    EXPECT_EQ(day + 2, settings.layout[1].day);
    // The third column starts at 50 + 200, plus the 4-pixel margin.
    EXPECT_EQ(50 + 2 * 100 + 4, settings.layout[1].box.left);
}

TEST(DayPlannerLanes, WholeSlotsWidenBoxes)
{
    CDaySettings settings;
    const long long day = Day(2025, 3, 10);
    Prepare(settings, day);
    settings.style = kPlannerWholeSlots;
    settings.SetItems({Item(day, 9, 10, 15), Item(day, 11, 0, 30)});
    // Arrange works out minutes and lanes without a width. The whole-slots style widens each entry
    // to 30-minute slot bounds.
    Arrange(settings);
    EXPECT_EQ(540, settings.layout[0].startMinute);  // 9:10 down to 9:00
    EXPECT_EQ(569, settings.layout[0].endMinute);    // 9:24 up to 9:29
    EXPECT_EQ(660, settings.layout[1].startMinute);
    EXPECT_EQ(689, settings.layout[1].endMinute);    // already the slot's last minute
}

TEST(DayPlannerLanes, ArrangedOnlyWhenDirty)
{
    CDaySettings settings;
    const long long day = Day(2025, 3, 10);
    Prepare(settings, day);
    settings.SetItems({Item(day, 9, 0, 60)});
    // ArrangeIfDirty returns true only when it laid out again. A second call with nothing changed
    // returns false.
    EXPECT_TRUE(ArrangeIfDirty(settings));
    EXPECT_FALSE(ArrangeIfDirty(settings));
    // Adding an item, changing zoom, moving the first day and clearing the items each mark the
    // layout dirty.
    settings.AddItem(Item(day, 9, 0, 60));
    EXPECT_TRUE(ArrangeIfDirty(settings));
    EXPECT_EQ(2u, settings.layout.size());
    settings.SetZoomIndex(2);
    EXPECT_TRUE(settings.IsLayoutDirty());
    ArrangeIfDirty(settings);
    settings.SetFirstDay(day + 1);
    EXPECT_TRUE(ArrangeIfDirty(settings));
    // With the first day moved to day + 1, the only entry's day is no longer shown, so no record
    // is left.
    EXPECT_TRUE(settings.layout.empty());
    settings.SetFirstDay(day);
    settings.ClearItems();
    EXPECT_TRUE(ArrangeIfDirty(settings));
    EXPECT_TRUE(settings.layout.empty()) << "no items, no records left over";
}

// ---- Hit tests ------------------------------------------------------------------------------------------------------

class DayPlannerHits : public testing::Test {
protected:
    void SetUp() override
    {
        // One day and the usual 33-pixel rows, placed at kOneDayWidth, so the boxes are the ones
        // listed below.
        Prepare(settings, day);
        // A 9:00-10:00 (narrow, lane 0: 54..246 x 297..328), B 9:30-11:00 (lane 1: 254..446 x 313..362),
        // C 10:30-12:00 (narrow, lane 0: 54..246 x 346..395).
        settings.SetItems({Item(day, 9, 0, 60, 21), Item(day, 9, 30, 90, 22), Item(day, 10, 30, 90, 23)});
        Place(settings, kOneDayWidth);
    }
    // Declared before settings, so day is already set when SetUp uses it.
    const long long day = Day(2025, 3, 10);
    CDaySettings settings;
};

TEST_F(DayPlannerHits, BoxesInArrangementOrder)
{
    struct Case {
        POINT point;
        int item;
    } cases[] = {
        {{60, 300}, 0}, {{245, 327}, 0}, {{300, 313}, 1}, {{445, 360}, 1}, {{100, 346}, 2},
        {{100, 330}, -1}, // between A and C
        {{250, 320}, -1}, // between the lanes
        {{100, 296}, -1}, // above A
        {{30, 300}, -1},  // the ruler
        {{300, 361}, -1}, // B's last painted row is its outline, not its box
    };
    for (const Case& c : cases) {
        const PlannerLayoutRecord* record = RecordAt(settings, c.point);
        EXPECT_EQ(c.item, record ? record->item : -1) << c.point.x << "," << c.point.y;
    }
}

TEST_F(DayPlannerHits, CellsGiveDayHourAndTheMinuteUnderThePoint)
{
    // One cell per hour for the single shown day.
    ASSERT_EQ(24u, settings.cells.size());
    EXPECT_EQ(GridTime::At(day, 9, 0), SlotAt(settings, POINT{100, 297}));
    // 16 pixels into the 9:00 row is 16 * 60 / 33, about 29.1, which gives 9:29. 17 pixels gives
    // 30.9, which gives 9:30. 31 pixels gives 56.4, which gives 9:56.
    EXPECT_EQ(GridTime::At(day, 9, 29), SlotAt(settings, POINT{100, 297 + 16}));   // 16 * 60 / 33
    EXPECT_EQ(GridTime::At(day, 9, 30), SlotAt(settings, POINT{100, 297 + 17}));
    EXPECT_EQ(GridTime::At(day, 9, 56), SlotAt(settings, POINT{100, 297 + 31}));
    EXPECT_FALSE(SlotAt(settings, POINT{100, 329}).has_value()) << "the cell's last row is the grid line";
    EXPECT_FALSE(SlotAt(settings, POINT{20, 300}).has_value()) << "the ruler";
    EXPECT_FALSE(SlotAt(settings, POINT{100, 24 * 33}).has_value()) << "below the last row";
    // x 449, the last pixel of the width, still lies in the column, and y 759 starts the 23:00
    // row.
    EXPECT_EQ(GridTime::At(day, 23, 0), SlotAt(settings, POINT{449, 23 * 33}));
}

TEST_F(DayPlannerHits, ClickSelectsSlotAndEntry)
{
    // (300, 340) lies in B's lane-1 box. It is 10 pixels into the 10:00 row, which starts at y
    // 330, so the slot and selected time are 10:18.
    ClickOutcome click = SelectAtPoint(settings, POINT{300, 340}, true);
    EXPECT_TRUE(click.cellHit);
    EXPECT_TRUE(click.selectionChanged);
    EXPECT_FALSE(click.completedBox);
    EXPECT_EQ(1, settings.SelectedIndex());
    EXPECT_EQ(GridTime::At(day, 10, 18), settings.CurrentSlot()); // 10 * 60 / 33
    ASSERT_TRUE(settings.selectedTime.has_value());
    EXPECT_NEAR(day + At(10, 18), *settings.selectedTime, 1e-9);

    // A click elsewhere in the same entry reports no change of selection.
    click = SelectAtPoint(settings, POINT{300, 341}, true);
    EXPECT_FALSE(click.selectionChanged) << "the same entry again";

    // (100, 335) falls between A, which ends at 328, and C, which starts at 346, in lane 0. It
    // hits a cell but no entry, so the selection becomes -1.
    click = SelectAtPoint(settings, POINT{100, 335}, true);
    EXPECT_TRUE(click.selectionChanged);
    EXPECT_EQ(-1, settings.SelectedIndex()) << "an empty cell selects no entry";

    click = SelectAtPoint(settings, POINT{20, 335}, true);
    EXPECT_FALSE(click.cellHit) << "the ruler holds no slot";
}

TEST_F(DayPlannerHits, CompletedBoxCountsForTheLeftButton)
{
    // A's painted box 54..246 x 297..329: the completed box is (234, 299) - (244, 309).
    EXPECT_EQ(Text(RECT{234, 299, 244, 309}), Text(CompletedBox(PaintedBox(*RecordOf(settings, 0)))));
    EXPECT_TRUE(SelectAtPoint(settings, POINT{238, 303}, true).completedBox);
    EXPECT_EQ(0, settings.SelectedIndex());
    // Only the left button, passed as true, counts the completed box. x 230 lies left of its 234
    // start.
    EXPECT_FALSE(SelectAtPoint(settings, POINT{238, 303}, false).completedBox);
    EXPECT_FALSE(SelectAtPoint(settings, POINT{230, 303}, true).completedBox);

    // A box shorter than the completed box keeps it inside.
    EXPECT_EQ(Text(RECT{88, 12, 98, 15}), Text(CompletedBox(RECT{10, 10, 100, 15})));
}

TEST_F(DayPlannerHits, EdgeZonesInOrderTopBottomLeftRight)
{
    EXPECT_EQ(PlannerEdge::none, EdgeAt(settings, POINT{150, 297})) << "nothing selected";
    settings.Select(0);
    // Edge zones exist only for the selected entry, and only after its boxes are placed again.
    PlaceBoxes(settings, kOneDayWidth);
    struct Case {
        POINT point;
        PlannerEdge edge;
    } cases[] = {
        {{150, 294}, PlannerEdge::top},    {{150, 299}, PlannerEdge::top},    {{55, 297}, PlannerEdge::top},
        {{150, 326}, PlannerEdge::bottom}, {{150, 331}, PlannerEdge::bottom}, {{245, 328}, PlannerEdge::bottom},
        {{51, 310}, PlannerEdge::left},    {{56, 310}, PlannerEdge::left},
        {{243, 310}, PlannerEdge::right},  {{248, 310}, PlannerEdge::right},
        {{150, 310}, PlannerEdge::none},   {{150, 293}, PlannerEdge::none},   {{249, 310}, PlannerEdge::none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.edge, EdgeAt(settings, c.point)) << c.point.x << "," << c.point.y;
    EXPECT_EQ(IDC_SIZENS, EdgeCursor(PlannerEdge::top));
    EXPECT_EQ(IDC_SIZENS, EdgeCursor(PlannerEdge::bottom));
    EXPECT_EQ(IDC_SIZEWE, EdgeCursor(PlannerEdge::left));
    EXPECT_EQ(IDC_SIZEWE, EdgeCursor(PlannerEdge::right));

    settings.Select(1);
    // Selecting B without placing again leaves no zones at A's old top.
    EXPECT_EQ(PlannerEdge::none, EdgeAt(settings, POINT{150, 297})) << "the old entry's zones are gone";
}

TEST_F(DayPlannerHits, TooltipToolsForTheVisibleBoxes)
{
    // The visible band is y 320 to 360, and each tool's rectangle is relative to its top: A's 297
    // becomes -23.
    std::vector<TipTool> tools = TipTools(settings, 320, 40, kOneDayWidth);
    ASSERT_EQ(3u, tools.size()); // A ends at 328, C starts at 346: all three reach into 320..360
    EXPECT_EQ(0, tools[0].item);
    EXPECT_EQ(297 - 320, tools[0].rect.top);
    // Band 380 to 480 reaches only C (346 to 395). Band 0 to 200 lies above A's 297 and gives no
    // tools.
    EXPECT_EQ(1u, TipTools(settings, 380, 100, kOneDayWidth).size());
    EXPECT_TRUE(TipTools(settings, 0, 200, kOneDayWidth).empty());
}

TEST_F(DayPlannerHits, HeaderClickTakesTheColumnsDayAtTheCurrentHour)
{
    settings.SetDayCount(5);
    settings.SetCurrentSlot(GridTime::At(day, 14, 25));
    // Five columns of 80 pixels right of the ruler.
    EXPECT_EQ(GridTime::At(day + 2, 14), HeaderClickSlot(settings, 50 + 2 * 80 + 5, kOneDayWidth));
    EXPECT_EQ(GridTime::At(day + 4, 14), HeaderClickSlot(settings, kOneDayWidth - 1, kOneDayWidth));
    EXPECT_FALSE(HeaderClickSlot(settings, 20, kOneDayWidth).has_value());
    // The ruler (x 20) and x equal to the width fall outside every column. The read-only style
    // refuses any header click.
    EXPECT_FALSE(HeaderClickSlot(settings, kOneDayWidth, kOneDayWidth).has_value());
    settings.style = kPlannerReadOnly;
    EXPECT_FALSE(HeaderClickSlot(settings, 50 + 2 * 80 + 5, kOneDayWidth).has_value());
}

// ---- Drags and drops ------------------------------------------------------------------------------------------------

TEST_F(DayPlannerHits, BottomEdgeTwoRowsDownAddsTwoHours)
{
    // Zoom 0 and 3 change the row height, yet two rows' drag always adds two hours. After zoom,
    // the layout is placed again and the entry selected again.
    for (int zoom : {0, 3}) {
        settings.SetZoomIndex(zoom);
        Place(settings, kOneDayWidth);
        settings.Select(0);
        PlaceBoxes(settings, kOneDayWidth);
        RECT box = PaintedBox(*RecordOf(settings, 0));
        POINT press{150, box.bottom};
        ASSERT_EQ(PlannerEdge::bottom, BeginEdgeDrag(settings, press)) << zoom;
        EdgeEdit edit = EndEdgeDrag(settings, press.y, POINT{150, press.y + 2 * settings.RowHeight()});
        EXPECT_EQ(PlannerEdge::bottom, edit.kind);
        EXPECT_NEAR(2.0 / 24, edit.delta, 1e-12) << "rows are hours at any slot length";

        TimeRange range(At(9, 0), At(10, 0), L"A", L"", 0);
        // The 9:00-10:00 range becomes 9:00-12:00; only the dragged end moves.
        EXPECT_TRUE(ApplyEdgeEdit(range, edit));
        EXPECT_EQ(MinuteOf(At(12, 0)), MinuteOf(range.GetEnd())) << zoom;
        EXPECT_EQ(MinuteOf(At(9, 0)), MinuteOf(range.GetStart())) << zoom;
    }
}

TEST_F(DayPlannerHits, EdgeDragReleasedOutsideTheGrid)
{
    settings.Select(0);
    PlaceBoxes(settings, kOneDayWidth);
    ASSERT_EQ(PlannerEdge::bottom, BeginEdgeDrag(settings, POINT{150, 329}));
    // Released far right of the pane and lower down (the mouse is held): the move counts, the day stays.
    EdgeEdit edit = EndEdgeDrag(settings, 329, POINT{900, 329 + 66});
    EXPECT_NEAR(2.0 / 24, edit.delta, 1e-12);
    EXPECT_EQ(day, edit.targetDay);
    EXPECT_TRUE(CopyTargetDays(day, edit.targetDay).empty());
}

TEST(DayPlannerEdges, TopEdgeAboveMidnightGivesMidnight)
{
    CDaySettings settings;
    const long long day = Day(2025, 3, 10);
    Prepare(settings, day);
    settings.SetItems({Item(day, 0, 30, 60, 5)});
    settings.Select(0);
    Place(settings, kOneDayWidth);
    RECT box = PaintedBox(*RecordOf(settings, 0));
    ASSERT_EQ(PlannerEdge::top, BeginEdgeDrag(settings, POINT{150, box.top}));
    // Two rows up from a 0:30 start would be -1:30.
    EdgeEdit edit = EndEdgeDrag(settings, box.top, POINT{150, box.top - 2 * settings.RowHeight()});

    TimeRange range(At(0, 30), At(1, 30), L"early", L"", 0);
    // The start stops at 0:00 and does not wrap or mirror.
    ApplyEdgeEdit(range, edit);
    EXPECT_EQ(0, MinuteOf(range.GetStart())) << "not mirrored to 01:30";
    EXPECT_EQ(MinuteOf(At(1, 30)), MinuteOf(range.GetEnd()));

    // Dragged below its end, the start stops at the end; the end stops at 23:59 and at the start.
    TimeRange late(At(22, 0), At(23, 0), L"late", L"", 0);
    // 22:00 plus three hours would pass the 23:00 end, so the start stops at 23:00. Later, plus
    // five hours stops at 23:59 and minus thirty stops at the 23:00 start.
    ApplyEdgeEdit(late, EdgeEdit{PlannerEdge::top, 3.0 / 24, day});
    EXPECT_EQ(MinuteOf(At(23, 0)), MinuteOf(late.GetStart()));
    ApplyEdgeEdit(late, EdgeEdit{PlannerEdge::bottom, 5.0 / 24, day});
    EXPECT_EQ(MinuteOf(At(23, 59)), MinuteOf(late.GetEnd()));
    ApplyEdgeEdit(late, EdgeEdit{PlannerEdge::bottom, -30.0 / 24, day});
    EXPECT_EQ(MinuteOf(At(23, 0)), MinuteOf(late.GetEnd()));
    // Only top and bottom edits change the times; a side edit returns false.
    EXPECT_FALSE(ApplyEdgeEdit(late, EdgeEdit{PlannerEdge::right, 1.0, day}));
}

TEST(DayPlannerEdges, SideEdgeCopiesToTheDaysUpToTheTarget)
{
    CDaySettings settings;
    const long long tenth = Day(2025, 3, 10);
    Prepare(settings, Day(2025, 3, 8), 7);
    settings.SetCurrentSlot(GridTime::At(tenth, 9));
    settings.SetItems({Item(tenth, 9, 0, 60, 5)});
    settings.Select(0);
    // Seven 60-pixel columns from the 8th. The release x is the middle of the target day's column:
    // 50 + offset * 60 + 30.
    const int width = 50 + 7 * 60;
    Place(settings, width);
    RECT box = PaintedBox(*RecordOf(settings, 0));
    auto dragRightEdgeTo = [&](long long target) {
        EXPECT_EQ(PlannerEdge::right, BeginEdgeDrag(settings, POINT{box.right, box.top + 5}));
        int x = 50 + static_cast<int>(target - Day(2025, 3, 8)) * 60 + 30;
        return EndEdgeDrag(settings, box.top + 5, POINT{x, box.top + 5}).targetDay;
    };

    // The copy goes to every day from the entry's day up to the target, in either direction. The
    // entry's own day is left out, so releasing on the 10th gives none.
    EXPECT_EQ((std::vector<long long>{Day(2025, 3, 11), Day(2025, 3, 12), Day(2025, 3, 13)}),
              CopyTargetDays(tenth, dragRightEdgeTo(Day(2025, 3, 13))));
    EXPECT_TRUE(CopyTargetDays(tenth, dragRightEdgeTo(tenth)).empty());
    EXPECT_EQ((std::vector<long long>{Day(2025, 3, 8), Day(2025, 3, 9)}),
              CopyTargetDays(tenth, dragRightEdgeTo(Day(2025, 3, 8))));
}

TEST(DayPlannerDrops, TimeUnderThePointSnappedWithinTheDay)
{
    CDaySettings settings;
    const long long day = Day(2025, 3, 10);
    Prepare(settings, day, 1, 1); // 48-pixel rows: 0.8 pixels a minute
    const int header = settings.HeaderHeight();
    const int width = kOneDayWidth;
    PlaceCells(settings, width);
    struct Case {
        int align;
        int y;       // control y
        int scrollY;
        double time;
    } cases[] = {
        {15, header + 688, 0, At(14, 15)},       // 14:20
        {15, header + 688 - 9 * 48, 9 * 48, At(14, 15)},
        {5, header + 688, 0, At(14, 20)},
        {30, header + 688, 0, At(14, 30)},
        {15, 5, 0, 0.0},                         // over the header
        {15, -40, 0, 0.0},                       // above the control
        {15, header + 24 * 48 + 50, 0, At(23, 45)}, // below the last row: 23:59, never 24:00
        {1, header + 24 * 48 + 50, 0, At(23, 59)},
        {0, header + 688, 0, At(14, 20)},        // no alignment: minutes
    };
    for (const Case& c : cases) {
        settings.alignmentMinutes = c.align;
        DropTrack drop = TrackDrop(settings, POINT{100, c.y}, c.scrollY);
        EXPECT_EQ(MinuteOf(c.time), MinuteOf(drop.time)) << c.align << " " << c.y;
        EXPECT_GE(drop.time, 0.0);
        EXPECT_LT(drop.time, 1.0);
    }
    settings.alignmentMinutes = 15;
    DropTrack drop = TrackDrop(settings, POINT{100, header + 688}, 0);
    // The slot keeps the exact minute under the point, even though the time is aligned to 14:15.
    EXPECT_EQ(GridTime::At(day, 14, 20), drop.slot) << "the cell under the point";
    EXPECT_FALSE(TrackDrop(settings, POINT{100, 5}, 0).slot.has_value());
    EXPECT_EQ(L"14:15", TimeParser::Format24Hour(TrackDrop(settings, POINT{100, header + 688}, 0).time));
}

TEST(DayPlannerDrops, MoveBeyondFivePixelsStartsADrag)
{
    // A move of (3, 4) stays a click, while (3, 5) or 6 pixels to the left starts a drag.
    EXPECT_FALSE(IsDragMove(POINT{10, 10}, POINT{13, 14}));
    EXPECT_TRUE(IsDragMove(POINT{10, 10}, POINT{13, 15}));
    EXPECT_TRUE(IsDragMove(POINT{10, 10}, POINT{4, 10}));
}

// ---- Keyboard ---------------------------------------------------------------------------------------------------------

TEST(DayPlannerKeys, MovesOfTheCurrentSlot)
{
    const long long day = Day(2025, 3, 10);
    // The page size for VK_NEXT and VK_PRIOR, as a fraction of a day.
    const double sixHours = 0.25;
    struct Case {
        GridTime from;
        UINT key;
        std::optional<GridTime> to;
    } cases[] = {
        {GridTime::At(day, 23, 0), VK_DOWN, std::nullopt},
        {GridTime::At(day, 23, 40), VK_DOWN, std::nullopt},
        {GridTime::At(day, 22, 40), VK_DOWN, GridTime::At(day, 23, 40)},
        {GridTime::At(day, 0, 20), VK_UP, std::nullopt},
        {GridTime::At(day, 1, 20), VK_UP, GridTime::At(day, 0, 20)},
        {GridTime::At(day, 22, 30), VK_NEXT, GridTime::At(day, 23, 0)},
        {GridTime::At(day, 17, 0), VK_NEXT, GridTime::At(day, 23, 0)},
        {GridTime::At(day, 9, 15), VK_NEXT, GridTime::At(day, 15, 15)},
        {GridTime::At(day, 9, 15), VK_PRIOR, GridTime::At(day, 3, 15)},
        {GridTime::At(day, 5, 0), VK_PRIOR, GridTime::At(day, 0, 0)},
        {GridTime::At(day, 9, 15), VK_END, GridTime::At(day, 23, 0)},
        {GridTime::At(day, 9, 15), VK_HOME, GridTime::At(day, 0, 0)},
        {GridTime::At(day, 0, 15), VK_HOME, std::nullopt},
        {GridTime::At(day, 9, 15), VK_LEFT, GridTime::At(day - 1, 9, 15)},
        {GridTime::At(day, 9, 15), VK_RIGHT, GridTime::At(day + 1, 9, 15)},
        {GridTime::At(day, 9, 15), 'A', std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<GridTime> to = SlotAfterKey(c.from, c.key, sixHours);
        // Presence is compared first, so a missing result fails on its own line rather than being
        // dereferenced.
        EXPECT_EQ(c.to.has_value(), to.has_value()) << c.key << " from " << c.from.second;
        if (c.to && to) {
            EXPECT_EQ(*c.to, *to) << c.key << " from " << c.from.second << " gave " << to->day << " " << to->second;
        }
    }
    EXPECT_EQ(KeyScroll::rowDown, ScrollForKey(VK_DOWN));
    EXPECT_EQ(KeyScroll::rowUp, ScrollForKey(VK_UP));
    EXPECT_EQ(KeyScroll::hourToTop, ScrollForKey(VK_NEXT));
}

TEST(DayPlannerKeys, PagingPastTheShownDaysMovesTheFirstDay)
{
    CDaySettings settings;
    const long long day = Day(2025, 3, 10);
    Prepare(settings, day, 5);
    // Right from the last of five shown days goes to day + 5, and the shown days move a whole
    // page, to day + 5 through day + 9.
    settings.SetCurrentSlot(GridTime::At(day + 4, 9));
    SlotChange change = settings.SetCurrentSlot(*SlotAfterKey(settings.CurrentSlot(), VK_RIGHT, 0.25));
    EXPECT_TRUE(change.changed);
    EXPECT_TRUE(change.firstDayChanged) << "notified with code 6";
    EXPECT_EQ(day + 5, settings.FirstDay());
    EXPECT_EQ(day + 9, settings.LastDay());
    // Left to day + 4 makes that day first. A further Right to day + 5 stays within the shown days
    // and does not move them.
    change = settings.SetCurrentSlot(*SlotAfterKey(settings.CurrentSlot(), VK_LEFT, 0.25));
    EXPECT_TRUE(change.firstDayChanged);
    EXPECT_EQ(day + 4, settings.FirstDay());
    change = settings.SetCurrentSlot(*SlotAfterKey(settings.CurrentSlot(), VK_RIGHT, 0.25));
    EXPECT_FALSE(change.firstDayChanged);
}

TEST(DayPlannerKeys, SlotVisibleWhenItsRowIsWhollyShown)
{
    CDaySettings settings;
    Prepare(settings, Day(2025, 3, 10)); // 9:00 on 33-pixel rows: 297..330
    // Arguments are the scroll position and visible height. The 9:00 row, 297 to 330, counts only
    // when all of it is inside: height 330 shows it, 329 cuts its last pixel, and a top of 298
    // cuts its first.
    EXPECT_TRUE(IsSlotVisible(settings, 0, 330));
    EXPECT_FALSE(IsSlotVisible(settings, 0, 329));
    EXPECT_TRUE(IsSlotVisible(settings, 297, 33));
    EXPECT_FALSE(IsSlotVisible(settings, 298, 200));
    settings.style = kPlannerSlotAlwaysVisible;
    EXPECT_TRUE(IsSlotVisible(settings, 600, 10));
}

// ---- Texts --------------------------------------------------------------------------------------------------------------

TEST(DayPlannerTexts, TwelveHourRuler)
{
    // Deletes the registry tree named here before and after, so the 12-hour format set by this
    // test does not carry over to other runs.
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quorvelant");
    Options::SetTimeFormat(2);
    for (int hour = 0; hour < 24; ++hour) {
        // Hours 0 and 12 show as 12, hour 13 as 1. %2d pads single digits with a space.
        int shown = hour % 12 == 0 ? 12 : hour % 12;
        EString expected;
        expected.Format(L"%2d", shown);
        EXPECT_EQ(expected, RulerHourText(hour, false)) << hour;
        EXPECT_EQ(hour < 12 ? L"AM" : L"PM", RulerDesignator(hour, false)) << hour;
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quorvelant");
}

TEST(DayPlannerTexts, TwentyFourHourRulerAndMinuteLabels)
{
    EXPECT_EQ(L"00", RulerHourText(0, true));
    EXPECT_EQ(L"09", RulerHourText(9, true));
    EXPECT_EQ(L"23", RulerHourText(23, true));
    EXPECT_EQ(L"", RulerDesignator(14, true));
    // MinuteLabels lists every step from 00 within the hour: 60 / step labels.
    EXPECT_EQ((std::vector<EString>{L"00", L"30"}), MinuteLabels(30));
    EXPECT_EQ((std::vector<EString>{L"00", L"20", L"40"}), MinuteLabels(20));
    EXPECT_EQ((std::vector<EString>{L"00", L"10", L"20", L"30", L"40", L"50"}), MinuteLabels(10));
}

TEST(DayPlannerTexts, HeaderDateAndTooltip)
{
    EXPECT_EQ(L"Mar 10, 2025", HeaderDateText(Day(2025, 3, 10)));
    PlannerItem item = Item(Day(2025, 3, 10), 14, 5, 30);
    item.name = L"Write";
    item.description = L"the report";
    EString tip = ItemTipText(item);
    // The tip starts with the long date, shows 14:05 as 2:05 with no seconds, and ends with the
    // name and description, each after a blank line.
    EXPECT_EQ(0u, tip.find(L"Monday, March 10, 2025 ")) << testing::PrintToString(std::wstring(tip));
    EXPECT_NE(std::wstring::npos, tip.find(L"2:05")) << testing::PrintToString(std::wstring(tip));
    EXPECT_EQ(std::wstring::npos, tip.find(L":00 ")) << "no seconds";
    EXPECT_NE(std::wstring::npos, tip.find(L"\r\n\r\nWrite\r\n\r\nthe report"));
}
