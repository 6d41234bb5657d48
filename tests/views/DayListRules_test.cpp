// The day list's decisions without a window: the order of two rows by each column and direction, which row
// changes tick or untick an entry (selection changes carry the check images too, as Wine reports them), and
// the row icons while time is tracked.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"
#include "views/DayListRules.h"

namespace {

double Time(int hour, int minute)
{
    // A time of day as a fraction of a day: Time(9, 30) is 570 / 1440, about 0.396.
    return (hour * 60 + minute) / 1440.0;
}

TaskPlanEntry Entry(const wchar_t* name, double start, double end, const wchar_t* comments = L"",
                    int importance = TaskCard::Important)
{
    // The entry's id is always 1, and its card shares the entry's name. Only the times, comments,
    // name and importance vary between entries.
    TaskPlanEntry entry(1, start, end, comments, name, 0, 0);
    TaskCard task(name, L"", 1.0, 0, importance, TaskCard::New);
    entry.SetTask(task);
    return entry;
}

UINT Check(int image)
{
    // Packs a state-image index into the list view's state bits. In these cases, 1 is the clear
    // box and 2 the ticked one, as the descriptions read.
    return INDEXTOSTATEIMAGEMASK(image);
}

TEST(DayListRules, CompareOrdersByColumnThenNameAndReversesDescending)
{
    // Importance letters in the cases: UrgentAndImportant sorts as A, Urgent as C and FutureTask
    // as D.
    const TaskPlanEntry nine = Entry(L"beta", Time(9, 0), Time(10, 0), L"zebra", TaskCard::FutureTask);
    const TaskPlanEntry nineShort = Entry(L"alpha", Time(9, 0), Time(9, 30), L"Apple", TaskCard::UrgentAndImportant);
    const TaskPlanEntry sameTimes = Entry(L"Alpha", Time(9, 0), Time(10, 0));
    const TaskPlanEntry sameTimesUpper = Entry(L"ALPHA", Time(9, 0), Time(10, 0));
    const TaskPlanEntry eleven = Entry(L"alpha", Time(11, 0), Time(11, 15), L"mango", TaskCard::Urgent);
    struct Case {
        const TaskPlanEntry* first;
        const TaskPlanEntry* second;
        int column;
        int ascending;
        int expected;
        const char* what;
    } cases[] = {
        {&nine, &eleven, DayListRules::Start, 1, -1, "earlier start first"},
        {&nine, &eleven, DayListRules::Start, 0, 1, "descending reverses"},
        {&nineShort, &nine, DayListRules::Start, 1, -1, "equal starts: the earlier end"},
        {&sameTimes, &nine, DayListRules::Start, 1, -1, "equal times: the names (Alpha before beta)"},
        {&sameTimes, &nine, DayListRules::Start, 0, 1, "equal times descending: the names reversed"},
        {&sameTimes, &sameTimesUpper, DayListRules::Start, 1, 0, "names differ only in case"},
        {&nineShort, &eleven, DayListRules::End, 1, -1, "end"},
        {&eleven, &nineShort, DayListRules::Length, 1, -1, "length: 15 before 30 minutes"},
        {&nineShort, &eleven, DayListRules::Importance, 1, -1, "importance A before C"},
        {&nine, &eleven, DayListRules::Importance, 1, 1, "importance D after C"},
        {&nineShort, &eleven, DayListRules::Comments, 1, -1, "comments ignoring case: Apple before mango"},
        {&nine, &eleven, DayListRules::Comments, 0, -1, "comments descending: zebra first"},
        {&nine, &sameTimes, DayListRules::Name, 1, 1, "name column: names only"},
        {&nine, nullptr, DayListRules::Start, 1, 0, "an unreadable entry compares equal"},
        {nullptr, &nine, DayListRules::Start, 0, 0, "either side"},
    };
    for (const Case& c : cases) {
        int result = DayListRules::Compare(c.first, c.second, c.column, c.ascending);
        // Only the sign of Compare counts, so any negative or positive magnitude passes.
        int sign = result < 0 ? -1 : (result > 0 ? 1 : 0);
        EXPECT_EQ(sign, c.expected) << c.what;
    }
}

TEST(DayListRules, OnlyAClickOnTheCheckBoxThatDisagreesWithTheEntryToggles)
{
    // Selection and focus bits mixed into the old or new state show that only a change of the
    // check image counts.
    const UINT selected = LVIS_SELECTED | LVIS_FOCUSED;
    struct Case {
        // Each change gives the changed-fields mask, then the old state, then the new state.
        DayListRules::RowChange change;
        // A nonzero filling flag means the rows are being filled, and no change toggles then.
        int filling;
        // Completed is 0 for open, 1 for completed and -1 for an entry that cannot be read.
        int completed;
        bool expected;
        const char* what;
    } cases[] = {
        {{LVIF_STATE, Check(1), Check(1) | selected}, 0, 0, false, "selected, the box clear before and after"},
        {{LVIF_STATE, Check(2) | selected, Check(2)}, 0, 1, false, "deselected, ticked before and after"},
        {{LVIF_STATE, Check(1), Check(2)}, 0, 0, true, "ticked: completes"},
        {{LVIF_STATE, Check(2) | selected, Check(1) | selected}, 0, 1, true, "unticked: reopens"},
        {{LVIF_STATE, Check(1), Check(2)}, 0, 1, false, "ticked, already completed"},
        {{LVIF_STATE, Check(2), Check(1)}, 0, 0, false, "unticked, already open"},
        {{LVIF_STATE, 0, Check(1)}, 0, 1, false, "the box first drawn on insert"},
        {{LVIF_STATE, Check(1), Check(2)}, 1, 0, false, "while the rows are filled"},
        {{LVIF_TEXT, Check(1), Check(2)}, 0, 0, false, "not a change of the state"},
        {{LVIF_STATE, Check(1), Check(2)}, 0, -1, false, "an entry that cannot be read"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DayListRules::TogglesEntry(c.change, c.filling, c.completed), c.expected) << c.what;
}

TEST(DayListRules, RowIconFollowsProgressAndTracking)
{
    // With nothing tracked, the first argument 0, 1 and 2 gives NotStarted, Running and Over.
    EXPECT_EQ(DayListRules::RowIcon(0, false, false), DayListRules::NotStarted);
    EXPECT_EQ(DayListRules::RowIcon(1, false, false), DayListRules::Running);
    EXPECT_EQ(DayListRules::RowIcon(2, false, true), DayListRules::Over);
    // With the third flag set but not the second, 1 falls back to NotStarted while 2 still gives
    // Over. Only both flags set give Tracked.
    EXPECT_EQ(DayListRules::RowIcon(1, false, true), DayListRules::NotStarted) << "time tracked on another";
    EXPECT_EQ(DayListRules::RowIcon(2, true, true), DayListRules::Tracked);
}

} // namespace
