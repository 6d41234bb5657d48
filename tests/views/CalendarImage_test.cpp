// The deadlines calendar without a window: where the parts of the image lie, what a point hits, which tasks become
// items of the plan and reality rows, how the cells share out their boxes, and the small rules (colours, font).
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <vector>
#include "core/DateTime.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "model/DateHelpers.h"
#include "model/TaskCard.h"
#include "support/Sandbox.h"
#include "views/CalendarImage.h"
#include "views/Color.h"

namespace {

// Monday 4 March 2024, the first day of the ranges below.
const double kFirst = DateTime(2024, 3, 4, 0, 0, 0).GetValue();

// Builds an Important task with the given deadline, colour and status. The tests that load a list
// find its items by the task's 1-based position in that list, so the order of a list decides which
// item number each task gets.
TaskCard Task(const wchar_t* name, double deadline, COLORREF colour, int status = TaskCard::New)
{
    TaskCard task(name, L"", 1.0, deadline, TaskCard::Important, status);
    // SetColor takes an int, so the COLORREF is cast. The tests later compare item colours against
    // the same RGB value.
    task.SetColor(static_cast<int>(colour));
    return task;
}

// SetRange includes both ends, so `days` columns run from kFirst to kFirst + days - 1. With days 0
// the last day falls before the first, which gives the empty range checked for width 70.
CalendarImage ImageOf(int days)
{
    CalendarImage image;
    image.SetRange(kFirst, kFirst + days - 1);
    return image;
}

// The middle of the box at a position of a cell.
POINT BoxCentre(const Ceil& cell, int position)
{
    // Integer division rounds the centre down. For box {183, 40, 206, 63} the centre is (194, 51),
    // which lies inside only that box.
    RECT box = cell.GetBoxRect(position);
    return POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Prints a rectangle so that a failed SameRect check shows the rectangle that was actually found.
std::string Show(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

} // namespace

TEST(CalendarGeometry, RowOfAPointIsRealityOnlyStrictlyInsideTheRealityRow)
{
    struct Case {
        int y;
        // The reality row is drawn over y 102..163, but only y 103..161 counts as reality. Both
        // outline rows, 102 and 162, and every point above or below the image count as the plan
        // row (0).
        int row;
    } cases[] = {{-5, 0}, {0, 0}, {42, 0}, {101, 0}, {102, 0}, {103, 1}, {130, 1}, {161, 1}, {162, 0}, {400, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.row, CalendarImage::RowAt(c.y)) << "y " << c.y;
}

TEST(CalendarGeometry, DayAtXTruncatesTowardZero)
{
    CalendarImage image = ImageOf(10);
    struct Case {
        int x;
        int dayOffset;
    } cases[] = {{-56, -2}, {0, -1}, {5, -1}, {64, 0}, {65, 0}, {124, 0}, {125, 1}, {184, 1}, {185, 2}, {665, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(kFirst + c.dayOffset, image.DayAt(c.x)) << "x " << c.x;
}

TEST(CalendarGeometry, DayLabelHitNeedsAPointStrictlyInsideTheLabelBand)
{
    CalendarImage image = ImageOf(10);
    struct Case {
        int x;
        int y;
        std::optional<int> dayOffset;
    } cases[] = {
        {66, 27, 0},  {124, 41, 0},  {125, 30, 1}, {700, 30, 10},           // beyond the range the x still names a day
        {65, 30, {}}, {30, 30, {}},  {66, 26, {}}, {66, 42, {}}, {90, 60, {}}, {90, 15, {}},
    };
    for (const Case& c : cases) {
        std::optional<double> day = image.DayLabelAt(POINT{c.x, c.y});
        ASSERT_EQ(c.dayOffset.has_value(), day.has_value()) << c.x << ", " << c.y;
        if (day) {
            EXPECT_EQ(kFirst + *c.dayOffset, *day) << c.x << ", " << c.y;
        }
    }
}

TEST(CalendarGeometry, CellsAndLabelsShareTheirOutlinesWithTheNeighbours)
{
    CalendarImage image = ImageOf(43);
    struct Case {
        const char* what;
        RECT actual;
        RECT expected;
    } cases[] = {
        {"plan cell, first day", image.GetCellRect(PlanItemsMan::kPlan, kFirst), {65, 42, 126, 103}},
        {"plan cell, second day", image.GetCellRect(PlanItemsMan::kPlan, kFirst + 1), {125, 42, 186, 103}},
        {"reality cell, third day", image.GetCellRect(PlanItemsMan::kReality, kFirst + 2), {185, 102, 246, 163}},
        {"plan cell, time of day dropped", image.GetCellRect(PlanItemsMan::kPlan, kFirst + 1.75), {125, 42, 186, 103}},
        {"day label, first day", image.GetDayLabelRect(kFirst), {65, 26, 126, 43}},
        {"day label, 43rd day", image.GetDayLabelRect(kFirst + 42), {2585, 26, 2646, 43}},
        {"month label, first day", image.GetMonthLabelRect(kFirst), {68, 10, 129, 27}},
        {"month label, 28th day (1 April)", image.GetMonthLabelRect(kFirst + 28), {1748, 10, 1809, 27}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(SameRect(c.expected, c.actual)) << c.what << ": " << Show(c.actual);

    SIZE size = image.GetImageSize();
    // The width is a 60-pixel label column, a 5-pixel margin on each side, and 60 pixels per day.
    EXPECT_EQ(60 + 2 * 5 + 60 * 43, size.cx);
    // The height is 172: a 16-pixel band, 10-pixel margins, another 16-pixel band, and two
    // 60-pixel rows.
    EXPECT_EQ(16 + 2 * 10 + 16 + 2 * 60, size.cy);
    EXPECT_EQ(70, ImageOf(0).GetImageSize().cx) << "an empty range is the label column alone";
}

TEST(CalendarItems, ItemsOutsideTheRangeAreDroppedBothEndsIncluded)
{
    CalendarImage image = ImageOf(10); // kFirst .. kFirst + 9
    struct Case {
        double day;
        bool kept;
    } cases[] = {{kFirst - 1, false}, {kFirst, true}, {kFirst + 0.9, true}, {kFirst + 9, true},
                 {kFirst + 9.99, true}, {kFirst + 10, false}, {kFirst + 4000, false}};
    int number = 0;
    for (const Case& c : cases) {
        ++number;
        // One case per item number, so a dropped item leaves neither an item nor a cell behind for
        // its day.
        EXPECT_EQ(c.kept, image.SetItem(PlanItemsMan::kPlan, number, c.day, RGB(1, 2, 3))) << number;
        EXPECT_EQ(c.kept, image.FindItem(PlanItemsMan::kPlan, number) != nullptr) << number;
        EXPECT_EQ(c.kept, image.FindCell(PlanItemsMan::kPlan, c.day) != nullptr) << number;
    }

    // The same rule through the task list: a task due after the range has no box; one due in it has.
    std::vector<TaskCard> tasks{Task(L"late", kFirst + 30, RGB(9, 9, 9)), Task(L"in", kFirst + 3, RGB(8, 8, 8))};
    image.Load(tasks, nullptr);
    EXPECT_EQ(nullptr, image.FindItem(PlanItemsMan::kPlan, 1));
    ASSERT_NE(nullptr, image.FindItem(PlanItemsMan::kPlan, 2));
    EXPECT_EQ(kFirst + 3, image.FindItem(PlanItemsMan::kPlan, 2)->day);
    // The items set above left cells on several days. Load clears both rows first, so only the
    // cell of the in-range task remains.
    EXPECT_EQ(1u, image.GetCells(PlanItemsMan::kPlan).size()) << "loading starts from empty rows";

    // A narrower range drops what falls out of it and moves the cells to their new columns.
    image.SetRange(kFirst + 2, kFirst + 5);
    ASSERT_NE(nullptr, image.FindCell(PlanItemsMan::kPlan, kFirst + 3));
    // After the range moves, kFirst + 3 is in column 1, so its left edge is 65 + 60 = 125.
    EXPECT_EQ(125, image.FindCell(PlanItemsMan::kPlan, kFirst + 3)->GetRect().left);
    image.SetRange(kFirst + 4, kFirst + 5);
    // The only item, on kFirst + 3, now lies before the range start, so the items and the cells
    // both empty.
    EXPECT_TRUE(image.GetItems(PlanItemsMan::kPlan).empty());
    EXPECT_TRUE(image.GetCells(PlanItemsMan::kPlan).empty());
}

TEST(CalendarItems, RealityItemOnlyForACompletedTaskWithALastPlanDate)
{
    CalendarImage image = ImageOf(20);
    std::vector<TaskCard> tasks{
        Task(L"done and planned", kFirst + 5, RGB(200, 0, 0), TaskCard::Completed),
        Task(L"done, never planned", kFirst + 6, RGB(0, 200, 0), TaskCard::Completed),
        Task(L"in progress, planned", kFirst + 7, RGB(0, 0, 200), TaskCard::InProgress),
        Task(L"new, planned", kFirst + 8, RGB(9, 9, 9), TaskCard::New),
        Task(L"done, planned before the range", kFirst + 9, RGB(7, 7, 7), TaskCard::Completed),
    };
    std::set<int> asked;
    // Records every id it is asked about. A return of 0.0 means no plan date, which gives no
    // reality item.
    auto lastPlanDate = [&](int id) {
        asked.insert(id);
        if (id == tasks[0].GetId())
            return kFirst + 2.0;
        // This plan date lies before the range, so the reality item is dropped even though the
        // task was asked about.
        if (id == tasks[4].GetId())
            return kFirst - 3.0;
        return id == tasks[1].GetId() ? 0.0 : kFirst + 1.0;
    };
    image.Load(tasks, lastPlanDate);

    EXPECT_EQ(5u, image.GetItems(PlanItemsMan::kPlan).size()) << "every task stands on its deadline";
    ASSERT_EQ(1u, image.GetItems(PlanItemsMan::kReality).size());
    // Reality items are numbered by the task's list position (1), not by its id.
    const PlanItemsMan::Item* reality = image.FindItem(PlanItemsMan::kReality, 1);
    ASSERT_NE(nullptr, reality);
    EXPECT_EQ(kFirst + 2, reality->day);
    EXPECT_EQ(RGB(200, 0, 0), reality->colour) << "the reality box has the task's colour";
    EXPECT_EQ((std::set<int>{tasks[0].GetId(), tasks[1].GetId(), tasks[4].GetId()}), asked)
        << "the store is asked for completed tasks only";
}

TEST(CalendarItems, TenTasksOnOneDayFillEightNumberedBoxesAndTheDotsBox)
{
    CalendarImage image = ImageOf(10);
    std::vector<TaskCard> tasks;
    for (int i = 1; i <= 10; ++i)
        tasks.push_back(Task(L"t", kFirst + 2, RGB(200, 10 * i, 0)));
    tasks.push_back(Task(L"elsewhere", kFirst + 3, RGB(0, 0, 0)));
    image.Load(tasks, nullptr);

    const Ceil* cell = image.FindCell(PlanItemsMan::kPlan, kFirst + 2);
    ASSERT_NE(nullptr, cell);
    ASSERT_EQ(10u, cell->GetNumbers().size());
    // GetNumbers is ordered by item number, so the last entry belongs to task 10 and carries the
    // colour RGB(200, 10 * 10, 0).
    EXPECT_EQ(RGB(200, 100, 0), cell->GetNumbers().rbegin()->second);

    // Boxes 1 to 8 in rows of three, each one grown a pixel over a third of the cell grown a pixel.
    struct Case {
        int position;
        RECT box;
        int hit;
    } cases[] = {
        {0, {183, 40, 206, 63}, 1},    {1, {204, 40, 227, 63}, 2},    {2, {225, 40, 248, 63}, 3},
        {3, {183, 61, 206, 84}, 4},    {5, {225, 61, 248, 84}, 6},    {6, {183, 82, 206, 105}, 7},
        {7, {204, 82, 227, 105}, 8},   {8, {225, 82, 248, 105}, 0},   {9, {225, 82, 248, 105}, 0},
        {20, {225, 82, 248, 105}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(SameRect(c.box, cell->GetBoxRect(c.position))) << c.position << ": " << Show(cell->GetBoxRect(c.position));
        EXPECT_EQ(c.hit, image.TaskAt(BoxCentre(*cell, c.position))) << "centre of box " << c.position;
    }
    // Where boxes overlap, the lower number wins.
    EXPECT_EQ(1, image.TaskAt(POINT{205, 50}));
    EXPECT_EQ(0, image.TaskAt(POINT{195, 130})) << "the reality row holds nothing";
    // kFirst + 3 starts at x 245, so its first box spans 243..266. Task 11 is the one loaded
    // eleventh.
    EXPECT_EQ(11, image.TaskAt(POINT{250, 50})) << "the next day's first box";
    EXPECT_EQ(0, image.TaskAt(POINT{300, 90})) << "the next day has one box only";
}

TEST(CalendarItems, TaskAtAsksOnlyTheRowOfThePoint)
{
    CalendarImage image = ImageOf(10);
    image.SetItem(PlanItemsMan::kPlan, 1, kFirst, RGB(1, 1, 1));
    image.SetItem(PlanItemsMan::kReality, 2, kFirst, RGB(1, 1, 1));
    const Ceil* plan = image.FindCell(PlanItemsMan::kPlan, kFirst);
    const Ceil* reality = image.FindCell(PlanItemsMan::kReality, kFirst);
    ASSERT_TRUE(plan && reality);
    EXPECT_EQ(1, image.TaskAt(BoxCentre(*plan, 0)));
    EXPECT_EQ(2, image.TaskAt(BoxCentre(*reality, 0)));
    // The reality box's top pixel row (y 101..102) lies outside the reality row's strict interior: the plan row's
    // cells are asked there, and the plan box of that day does not reach so low.
    EXPECT_EQ(0, image.TaskAt(POINT{70, 102}));
}

TEST(CalendarItems, MovingAnItemStaysInTheRange)
{
    CalendarImage image = ImageOf(10);
    image.SetItem(PlanItemsMan::kPlan, 3, kFirst + 1, RGB(5, 5, 5));
    image.SetItem(PlanItemsMan::kPlan, 4, kFirst + 1, RGB(6, 6, 6));

    // x 315 gives (315 - 65) / 60 = 4.17, which truncates to day offset 4.
    EXPECT_TRUE(image.MoveItem(PlanItemsMan::kPlan, 3, image.DayAt(65 + 4 * 60 + 10)));
    EXPECT_EQ(kFirst + 4, image.FindItem(PlanItemsMan::kPlan, 3)->day);
    EXPECT_EQ(RGB(5, 5, 5), image.FindItem(PlanItemsMan::kPlan, 3)->colour);
    ASSERT_NE(nullptr, image.FindCell(PlanItemsMan::kPlan, kFirst + 1));
    // Item 4 still holds the cell on kFirst + 1, so the cell stays.
    EXPECT_EQ(1u, image.FindCell(PlanItemsMan::kPlan, kFirst + 1)->GetNumbers().size());

    // A failed move leaves the item's day unchanged.
    EXPECT_FALSE(image.MoveItem(PlanItemsMan::kPlan, 3, kFirst + 12)) << "beyond the last column";
    EXPECT_EQ(kFirst + 4, image.FindItem(PlanItemsMan::kPlan, 3)->day);
    EXPECT_FALSE(image.MoveItem(PlanItemsMan::kPlan, 9, kFirst + 2)) << "no such item";

    image.MoveItem(PlanItemsMan::kPlan, 4, kFirst + 4);
    EXPECT_EQ(nullptr, image.FindCell(PlanItemsMan::kPlan, kFirst + 1)) << "an emptied cell goes";
    EXPECT_EQ(2u, image.FindCell(PlanItemsMan::kPlan, kFirst + 4)->GetNumbers().size());
}

class CalendarTexts : public testing::Test {
protected:
    // The language file is loaded once for the suite. Every test is stopped if the load does not
    // return 1.
    static void SetUpTestSuite()
    {
        ASSERT_EQ(1, Resource::Load(EString(testing_support::ExecutableFolder().c_str()) + L"\\Language\\English.txt"));
    }
};

TEST_F(CalendarTexts, TipIsTheTaskNameElseTheLongDateOfTheDayLabel)
{
    CalendarImage image = ImageOf(10);
    std::vector<TaskCard> tasks{Task(L"Write the report", kFirst + 1, RGB(1, 1, 1))};
    image.Load(tasks, nullptr);
    // The list holds only task 1, so the box for item 5 finds no name.
    image.SetItem(PlanItemsMan::kPlan, 5, kFirst + 2, RGB(1, 1, 1)); // a number the list does not hold

    POINT onTask = BoxCentre(*image.FindCell(PlanItemsMan::kPlan, kFirst + 1), 0);
    EXPECT_EQ(L"Write the report", image.TipText(onTask, tasks));
    EXPECT_EQ(L"", image.TipText(BoxCentre(*image.FindCell(PlanItemsMan::kPlan, kFirst + 2), 0), tasks));
    // x 265 lies in the label of day offset 3: (265 - 65) / 60 = 3.33.
    EXPECT_EQ(FormatLocaleDate(kFirst + 3, true), image.TipText(POINT{65 + 3 * 60 + 20, 30}, tasks));
    // This guards the check above, so it cannot pass merely by both sides being empty.
    EXPECT_NE(L"", FormatLocaleDate(kFirst + 3, true));
    EXPECT_EQ(L"", image.TipText(POINT{30, 30}, tasks)) << "the label column";
}

TEST(CalendarScrolling, APointOutOfSightIsBroughtToTheMiddle)
{
    CalendarImage image = ImageOf(100);
    POINT today = image.TodayPoint(kFirst + 50);
    // The point is the middle of column 50. y 72 is the middle of the plan row, (42 + 103) / 2
    // rounded down.
    EXPECT_EQ(65 + 50 * 60 + 30, today.x);
    EXPECT_EQ(72, today.y);

    image.SetItem(PlanItemsMan::kPlan, 2, kFirst + 7, RGB(1, 1, 1));
    ASSERT_TRUE(image.ItemPoint(2).has_value());
    // An item's point is the left edge of its column at y 0.
    EXPECT_EQ(65 + 7 * 60, image.ItemPoint(2)->x);
    EXPECT_EQ(0, image.ItemPoint(2)->y);
    EXPECT_FALSE(image.ItemPoint(3).has_value());

    RECT visible{600, 0, 1200, 172};
    // A point inside the visible part needs no scrolling.
    EXPECT_FALSE(CalendarImage::CentringScrollRect(POINT{900, 72}, visible).has_value());
    struct Case {
        POINT point;
        int left;
    } cases[] = {{{3095, 72}, 2795}, {{100, 0}, -200}, {{599, 72}, 299}, {{1200, 72}, 900}};
    for (const Case& c : cases) {
        std::optional<RECT> rect = CalendarImage::CentringScrollRect(c.point, visible);
        ASSERT_TRUE(rect.has_value()) << c.point.x;
        EXPECT_TRUE(SameRect(RECT{c.left, c.point.y, c.left + 600, c.point.y + 1}, *rect)) << Show(*rect);
    }
}

TEST(CalendarRules, DarkColoursTakeTheWindowColourForText)
{
    struct Case {
        COLORREF colour;
        bool dark;
    } cases[] = {{Color::kSelectedBox, true}, {RGB(0, 0, 0), true},      {RGB(148, 148, 147), true},
                 {RGB(148, 148, 148), false}, {RGB(255, 221, 221), false}, {RGB(255, 255, 255), false}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.dark, Color::IsDark(c.colour)) << std::hex << c.colour;
        // Text on a dark colour takes the window colour. Text on a light colour takes the button
        // text colour.
        EXPECT_EQ(GetSysColor(c.dark ? COLOR_WINDOW : COLOR_BTNTEXT), Color::TextOn(c.colour)) << std::hex << c.colour;
    }
}

TEST(CalendarRules, RussianInterfaceTakesTheRussianCharacterSet)
{
    struct Case {
        int language;
        BYTE charSet;
    } cases[] = {{LANG_RUSSIAN, RUSSIAN_CHARSET}, {25, 204}, {LANG_ENGLISH, DEFAULT_CHARSET},
                 {LANG_GERMAN, DEFAULT_CHARSET}, {LANG_UKRAINIAN, DEFAULT_CHARSET}};
    for (const Case& c : cases)
        EXPECT_EQ(c.charSet, CalendarImage::FontCharSet(c.language)) << c.language;

    // The font the painting makes follows the user-interface language option.
    int saved = Options::GetUiLanguage();
    for (const Case& c : {cases[0], cases[2]}) {
        Options::SetUiLanguage(c.language);
        HFONT font = CalendarImage::CreateCalendarFont();
        LOGFONTW log{};
        // GetObjectW returns the number of bytes it filled. A full LOGFONTW shows the handle is a
        // valid font.
        ASSERT_EQ(static_cast<int>(sizeof(log)), GetObjectW(font, sizeof(log), &log));
        DeleteObject(font);
        EXPECT_EQ(c.charSet, log.lfCharSet) << c.language;
        EXPECT_EQ(14, log.lfHeight);
        // The face name is fixed. Only the character set follows the language.
        EXPECT_STREQ(L"MS Sans Serif", log.lfFaceName);
    }
    Options::SetUiLanguage(saved);
}
