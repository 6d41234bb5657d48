// Task queries of the store: lists of a category with and without sub-categories and future tasks, the three
// filters, counts and estimation sums, the open-task test, spent and planned hours from the plan entries, the
// recurrence flags, and the quick whole-list answers checked against a plain task-by-task reading of a random
// plan while it is being edited.
#include <gtest/gtest.h>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include "core/Options.h"
#include "kit/ComError.h"
#include "model/DataManager.h"
#include "model/DateHelpers.h"
#include "model/FilterInfo.h"
#include "model/RecurrenceInfo.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"
#include "PlanTestHelpers.h"
#include "support/Sandbox.h"

using plan_test::StatusOf;
using plan_test::Date;
using plan_test::Time;
using plan_test::Today;

namespace {

// Builds one TASK element. The estimation is passed as text so that the store parses exactly the
// value a case writes, such as "2.1". The deadline is written through FormatIsoDate.
std::wstring TaskXml(int id, int status, int importance, const wchar_t* estimation, double deadline)
{
    std::wostringstream xml;
    // Every task is named "Task <id>", which later checks such as the name of task 41 rely on.
    xml << L"<TASK ID=\"" << id << L"\" NAME=\"Task " << id << L"\" STATUS=\"" << status << L"\" IMPORTANCE=\""
        << importance << L"\" DEADLINE=\"" << FormatIsoDate(deadline) << L"\" ESTIMATION=\"" << estimation
        << L"\"><DESCRIPTION/></TASK>";
    return xml.str();
}

// Deadlines are set around today, for the date filter.
//   1 Work:   11 (new, A, 2.1, today), 2 Sub: [21 (in progress, B, 2.2, overdue), 22 (new, future, 2.7, in a
//             month)], 12 (completed, C, 0.0, in 3 days)
//   3 Holder: 4 Inner: [41 (new, B, 1.2, in 3 days), 42 (in progress, C, 2.3, overdue)]
//   5 Done:   51 (completed, B, 1.0, in two months)
//   6 Empty
// Plan: 2024-03-07 entry 1 of task 11 9:00-11:00, entry 2 of task 21 11:00-11:20; 2024-03-08 entry 3 of task 21
// 8:00-8:40 and entry 4 of a task that is not there.
std::wstring FixtureXml()
{
    // The deadlines are taken relative to Today(), so the Today, Overdue and Next7Days cases hold
    // on whatever day the tests run.
    double today = Today();
    std::wstring xml = L"<ROOT>";
    // Work is left open here and closed only after task 12. Its children in document order are
    // therefore 11, Sub and then 12, which is the order the lists expect ("11 21 22 12").
    xml += L"<CATEGORY ID=\"1\" NAME=\"Work\" STATUS=\"0\"><DESCRIPTION/>" + TaskXml(11, 0, 0, L"2.1", today);
    xml += L"<CATEGORY ID=\"2\" NAME=\"Sub\" STATUS=\"0\"><DESCRIPTION/>" + TaskXml(21, 1, 1, L"2.2", today - 3) +
           TaskXml(22, 0, 3, L"2.7", today + 30) + L"</CATEGORY>";
    xml += TaskXml(12, 2, 2, L"0.0", today + 3) + L"</CATEGORY>";
    // Holder has no task of its own, only Inner, so listing category 3 without sub-categories
    // gives an empty list.
    xml += L"<CATEGORY ID=\"3\" NAME=\"Holder\" STATUS=\"0\"><DESCRIPTION/>"
           L"<CATEGORY ID=\"4\" NAME=\"Inner\" STATUS=\"0\"><DESCRIPTION/>" +
           TaskXml(41, 0, 1, L"1.2", today + 3) + TaskXml(42, 1, 2, L"2.3", today - 3) + L"</CATEGORY></CATEGORY>";
    xml += L"<CATEGORY ID=\"5\" NAME=\"Done\" STATUS=\"2\"><DESCRIPTION/>" + TaskXml(51, 2, 1, L"1.0", today + 60) +
           L"</CATEGORY>";
    xml += L"<CATEGORY ID=\"6\" NAME=\"Empty\" STATUS=\"0\"><DESCRIPTION/></CATEGORY>";
    // The plan days are fixed dates, not relative to today, so the hour tests pass explicit
    // moments built with Date(2024, 3, ...). Entry 4 points at task 99, which no category holds.
    xml += L"<DAILY><DAY DATE=\"2024-03-07\">"
           L"<PLANENTRY ID=\"1\" TASKID=\"11\" STARTTIME=\"09:00\" ENDTIME=\"11:00\" FIXEDTIME=\"0\"><DESCRIPTION/></PLANENTRY>"
           L"<PLANENTRY ID=\"2\" TASKID=\"21\" STARTTIME=\"11:00\" ENDTIME=\"11:20\" FIXEDTIME=\"0\"><DESCRIPTION/></PLANENTRY>"
           L"</DAY><DAY DATE=\"2024-03-08\">"
           L"<PLANENTRY ID=\"3\" TASKID=\"21\" STARTTIME=\"08:00\" ENDTIME=\"08:40\" FIXEDTIME=\"0\"><DESCRIPTION/></PLANENTRY>"
           L"<PLANENTRY ID=\"4\" TASKID=\"99\" STARTTIME=\"10:00\" ENDTIME=\"12:00\" FIXEDTIME=\"0\"><DESCRIPTION/></PLANENTRY>"
           L"</DAY></DAILY></ROOT>";
    return xml;
}

// Joins the ids with single spaces, with nothing before or after them. An empty vector gives the
// empty string that the empty cases expect.
std::wstring Ids(const std::vector<TaskCard>& tasks)
{
    std::wstring text;
    for (const TaskCard& task : tasks)
        text += (text.empty() ? L"" : L" ") + std::to_wstring(task.GetId());
    return text;
}

class StoreQueries : public testing::Test {
protected:
    void SetUp() override
    {
        // These options are set through static calls before each load, and the random test below
        // sets the same three, so every test starts from the same values.
        Options::SetDayBegin(L"09:00");
        Options::SetIsAutoSatSun(1);
        Options::SetAllowSimultaneous(0);
        // Every query test loads and then calls OnLoaded before asking anything; only the bare
        // store in the recurrence test skips OnLoaded.
        store.LoadXml(FixtureXml());
        store.OnLoaded();
    }

    DataManager store;
};

} // namespace

TEST_F(StoreQueries, ListsOfACategoryWithAndWithoutSubCategoriesAndFutureTasks)
{
    struct Case {
        int category, recursive, includeFuture, status;
        const wchar_t* ids;
    } cases[] = {
        {1, 0, 1, FilterInfo::AllStatuses, L"11 12"},
        {1, 1, 1, FilterInfo::AllStatuses, L"11 21 22 12"},
        {1, 1, 0, FilterInfo::AllStatuses, L"11 21 12"},
        {3, 0, 1, FilterInfo::AllStatuses, L""},
        {3, 1, 1, FilterInfo::AllStatuses, L"41 42"},
        {0, 0, 1, FilterInfo::AllStatuses, L""},
        {0, 1, 1, FilterInfo::AllStatuses, L"11 21 22 12 41 42 51"},
        {0, 1, 0, FilterInfo::ToDo, L"11 21 41 42"},
        {1, 1, 1, FilterInfo::CompletedOnly, L"12"},
        {6, 1, 1, FilterInfo::AllStatuses, L""},
    };
    // The arguments run category, vector, status, recursive, future. For example, {1, 1, 0} walks
    // Work and Sub, giving 11, 21, 22 and 12; without future tasks 22 drops out, leaving "11 21
    // 12". Category 0 without recursion is empty because the root holds no task directly.
    for (const Case& c : cases) {
        std::vector<TaskCard> tasks;
        store.GetTasksByStatus(c.category, tasks, c.status, c.recursive, c.includeFuture);
        EXPECT_EQ(c.ids, Ids(tasks)) << "category " << c.category << " recursive " << c.recursive << " future "
                                     << c.includeFuture << " status " << c.status;
    }

    // Tasks are read whole, with their category path, and appended to what the vector holds.
    std::vector<TaskCard> tasks(1);
    // The vector starts with one default card that is kept, so task 21 lands at index 1 and 22 at
    // index 2. The path joins the category names from the top with a slash.
    store.GetTasks(2, tasks, FilterInfo(), 0, 1, 0);
    ASSERT_EQ(3u, tasks.size());
    EXPECT_EQ(L"Work/Sub", tasks[1].GetCategoryPath());
    EXPECT_EQ(L"Task 21", tasks[1].GetName());
    EXPECT_DOUBLE_EQ(2.2, tasks[1].GetEstimation());
    EXPECT_EQ(TaskCard::InProgress, tasks[1].GetStatus());
}

TEST_F(StoreQueries, FiltersCountsAndEstimationSums)
{
    using F = FilterInfo;
    struct Case {
        int category, status, date, priority;
        const wchar_t* ids;
        // The summary's hours as they are (tenths), and the total estimation: those rounded up to whole hours.
        double total;
        int wholeHours;
    } cases[] = {
        {0, F::AllStatuses, F::Today, F::AllPriorities, L"11", 2.1, 3},
        {0, F::AllStatuses, F::Overdue, F::AllPriorities, L"21 42", 4.5, 5},
        {0, F::AllStatuses, F::TodayAndOverdue, F::AllPriorities, L"11 21 42", 6.6, 7},
        {0, F::AllStatuses, F::Next7Days, F::AllPriorities, L"11 12 41", 3.3, 4},
        {0, F::ToDo, F::Next7Days, F::AllPriorities, L"11 41", 3.3, 4},
        {0, F::AllStatuses, F::AllDates, F::APriority, L"11", 2.1, 3},
        {0, F::AllStatuses, F::AllDates, F::ABPriorities, L"11 21 41 51", 6.5, 7},
        {0, F::AllStatuses, F::AllDates, F::ABCPriorities, L"11 21 12 41 42 51", 8.8, 9},
        {0, F::NewOnly, F::AllDates, F::AllPriorities, L"11 22 41", 6.0, 6},
        {0, F::InProgressOnly, F::AllDates, F::ABPriorities, L"21", 2.2, 3},
        // While a category is shown the date and priority filters let every task through. 2.1 + 2.2 + 2.7 is
        // exactly 7, though the sum of the three doubles is a hair above it: 7 whole hours, not 8.
        {1, F::AllStatuses, F::Today, F::APriority, L"11 21 22 12", 7.0, 7},
        {2, F::AllStatuses, F::AllDates, F::AllPriorities, L"21 22", 4.9, 5},
        // 1.2 + 2.3 rounds up to 4.
        {4, F::AllStatuses, F::AllDates, F::AllPriorities, L"41 42", 3.5, 4},
        {5, F::AllStatuses, F::AllDates, F::AllPriorities, L"51", 1.0, 1},
        {6, F::AllStatuses, F::AllDates, F::AllPriorities, L"", 0.0, 0},
    };
    for (const Case& c : cases) {
        // The fourth argument is the shown category. With 0 the date and priority filters apply;
        // with a real category they let every task through, as the later cases show.
        FilterInfo filter(c.status, c.date, c.priority, c.category);
        std::vector<TaskCard> tasks;
        // The list is recursive, includes future tasks and fills no hours. Traced: Overdue gives
        // 21 and 42, 2.2 + 2.3 = 4.5, rounded up to 5. ABPriorities gives 11, 21, 41 and 51, 2.1 +
        // 2.2 + 1.2 + 1.0 = 6.5, so 7. NewOnly includes 22 because future tasks are listed: 2.1 +
        // 2.7 + 1.2 = 6.0.
        store.GetTasks(c.category, tasks, filter, 1, 1, 0);
        std::wostringstream label;
        label << L"category " << c.category << L" status " << c.status << L" date " << c.date << L" priority "
              << c.priority;
        EXPECT_EQ(c.ids, Ids(tasks)) << label.str();
        // Four answers must agree for each case: the list's length, CountTasks, the rounded total
        // and the summary's count. The unrounded total is checked separately.
        EXPECT_EQ(static_cast<int>(tasks.size()), store.CountTasks(c.category, filter)) << label.str();
        EXPECT_EQ(c.wholeHours, store.GetTotalEstimation(c.category, filter)) << label.str();
        // Both outputs start at -1, so a call that left them untouched would fail the check.
        int count = -1;
        double total = -1;
        store.SummariseTasks(c.category, filter, count, total);
        EXPECT_EQ(static_cast<int>(tasks.size()), count) << label.str();
        EXPECT_DOUBLE_EQ(c.total, total) << label.str();
    }
    // Checks the premise that the double sum of 2.1, 2.2 and 2.7 lies above 7.0, so a plain
    // ceiling of it would give 8, while the store still answers 7.
    ASSERT_GT(2.1 + 2.2 + 2.7, 7.0);
    EXPECT_EQ(7, store.GetTotalEstimation(1, FilterInfo(F::ToDo, 0, 0, 1)));
    int count = -1;
    double total = -1;
    store.SummariseTasks(1, FilterInfo(F::ToDo, 0, 0, 1), count, total);
    EXPECT_DOUBLE_EQ(7.0, total);
}

// The total estimation is whole hours, rounded up; only a real part of an hour rounds, so sums that come out
// whole in tenths stay, whatever the doubles of the estimations add up to.
TEST_F(StoreQueries, TheTotalEstimationRoundsTheSumUpToWholeHours)
{
    struct Case {
        std::vector<const wchar_t*> estimations;
        int wholeHours;
        double tenths;
    } cases[] = {
        {{L"1.2", L"2.3"}, 4, 3.5},
        {{L"2.1", L"2.2", L"2.7"}, 7, 7.0},
        {{L"0.1", L"0.2"}, 1, 0.3},
        {{L"0.1", L"0.2", L"0.7"}, 1, 1.0},
        {{L"3", L"5"}, 8, 8.0},
        {{L"0.5"}, 1, 0.5},
        {{L"0"}, 0, 0.0},
        {{}, 0, 0.0},
    };
    // Each case builds its own store and category, with ids counting up from 11. The empty case
    // gives a category with no tasks, where count, total and whole hours are all zero.
    for (const Case& c : cases) {
        std::wstring xml = L"<ROOT><CATEGORY ID=\"1\" NAME=\"Sums\" STATUS=\"0\"><DESCRIPTION/>";
        int id = 10;
        std::wstring label;
        for (const wchar_t* estimation : c.estimations) {
            xml += TaskXml(++id, 0, 0, estimation, Today());
            label += std::wstring(label.empty() ? L"" : L" + ") + estimation;
        }
        xml += L"</CATEGORY></ROOT>";
        DataManager sums;
        sums.LoadXml(xml);
        sums.OnLoaded();
        // Category 0 with a category-0 filter reads the whole tree, and category 1 reads the one
        // category. Both hold the same tasks, so the answers must match. For example, 0.1 + 0.2 +
        // 0.7 is 1.0 in tenths and gives 1 hour, not 2.
        for (int category : {0, 1}) {
            FilterInfo filter(FilterInfo::AllStatuses, FilterInfo::AllDates, FilterInfo::AllPriorities, category);
            EXPECT_EQ(c.wholeHours, sums.GetTotalEstimation(category, filter)) << label << L" in " << category;
            int count = -1;
            double total = -1;
            sums.SummariseTasks(category, filter, count, total);
            EXPECT_EQ(static_cast<int>(c.estimations.size()), count) << label;
            EXPECT_DOUBLE_EQ(c.tenths, total) << label << L": the summary keeps the tenths";
        }
    }
}

TEST_F(StoreQueries, SpentAndPlannedHoursAroundTheStartOfAnEntry)
{
    // Task 11 has 9:00-11:00 on 7 March; task 21 has 11:00-11:20 that day and 8:00-8:40 the next.
    struct Case {
        double now;
        double spent11, planned11, spent21, planned21;
    } cases[] = {
        {Date(2024, 3, 7, 8, 0), 0, 2, 0, 1},
        {Date(2024, 3, 7, 10, 0), 2, 0, 0, 1},
        // An entry under way counts whole as spent.
        {Date(2024, 3, 7, 11, 10), 2, 0, 1.0 / 3, 2.0 / 3},
        {Date(2024, 3, 6), 0, 2, 0, 1},
        {Date(2024, 3, 9), 2, 0, 1, 0},
    };
    // The list order is fixed by the assert, so index 0 is task 11 and index 1 is task 21.
    std::vector<TaskCard> tasks;
    store.GetTasks(0, tasks, FilterInfo(), 1, 1, 0);
    ASSERT_EQ(L"11 21 22 12 41 42 51", Ids(tasks));
    for (const Case& c : cases) {
        std::wstring label = FormatIsoDate(c.now) + L" " + std::to_wstring(GetTimeOfDay(c.now) * 24);
        // The second argument picks spent (1) or planned (0). At 8:00 on 7 March nothing has
        // started, so task 21 has 1/3 + 2/3 = 1 hour planned. At 10:00 task 11's 9:00-11:00 entry
        // already counts fully as spent, 2 hours.
        EXPECT_DOUBLE_EQ(c.spent11, store.SumTaskPlanHours(11, 1, c.now)) << label;
        EXPECT_DOUBLE_EQ(c.planned11, store.SumTaskPlanHours(11, 0, c.now)) << label;
        EXPECT_DOUBLE_EQ(c.spent21, store.SumTaskPlanHours(21, 1, c.now)) << label;
        EXPECT_DOUBLE_EQ(c.planned21, store.SumTaskPlanHours(21, 0, c.now)) << label;

        // The same cards are refilled for every moment, and each case expects exact values, so
        // every call sets the hours anew rather than adding to what a card already holds.
        store.FillTaskHours(tasks, c.now);
        EXPECT_DOUBLE_EQ(c.spent11, tasks[0].GetSpentHours()) << label;
        EXPECT_DOUBLE_EQ(c.planned11, tasks[0].GetPlannedHours()) << label;
        EXPECT_DOUBLE_EQ(c.spent21, tasks[1].GetSpentHours()) << label;
        EXPECT_DOUBLE_EQ(c.planned21, tasks[1].GetPlannedHours()) << label;
        // Tasks without plan entries are left at zero allocated hours.
        for (size_t i = 2; i < tasks.size(); ++i)
            EXPECT_EQ(0.0, tasks[i].GetAllocatedHours()) << tasks[i].GetId();
    }
}

TEST_F(StoreQueries, HoursAtTheClockForListsOneTaskAndTheLargestRemainder)
{
    // Task 41 (estimation 1.2): two hours yesterday, an hour and a half tomorrow.
    double today = Today();
    TaskPlanEntry before(41, Time(9, 0), Time(11, 0), L"", L"", 0, 0);
    TaskPlanEntry after(41, Time(9, 0), Time(10, 30), L"", L"", 0, 0);
    // One entry lies before today and one after, so the outcome does not depend on the time of day
    // when the test runs. That gives 2 hours spent and 1.5 planned for task 41.
    store.AddPlanEntry(today - 1, before, 0, 0);
    store.AddPlanEntry(today + 1, after, 0, 0);

    std::vector<TaskCard> tasks;
    // The last argument asks for the hours to be filled; the same call with 0 below leaves them at
    // zero.
    store.GetTasks(4, tasks, FilterInfo(), 0, 1, 1);
    ASSERT_EQ(L"41 42", Ids(tasks));
    EXPECT_DOUBLE_EQ(2.0, tasks[0].GetSpentHours());
    EXPECT_DOUBLE_EQ(1.5, tasks[0].GetPlannedHours());
    EXPECT_EQ(0.0, tasks[1].GetAllocatedHours());

    // Without hours nothing is filled.
    tasks.clear();
    store.GetTasks(4, tasks, FilterInfo(), 0, 1, 0);
    EXPECT_EQ(0.0, tasks[0].GetAllocatedHours());

    TaskCard task;
    store.GetTaskWithHours(41, task);
    EXPECT_EQ(L"Task 41", task.GetName());
    EXPECT_DOUBLE_EQ(2.0, task.GetSpentHours());
    EXPECT_DOUBLE_EQ(1.5, task.GetPlannedHours());
    // The single-task helpers give the same 2.0 spent and 1.5 planned as the card filled by
    // GetTaskWithHours.
    EXPECT_DOUBLE_EQ(2.0, store.GetSpentHours(41));
    EXPECT_DOUBLE_EQ(1.5, store.GetPlannedHours(41));

    // 41 has nothing left of its 1.2 hours; 42 has all of its 2.3.
    EXPECT_DOUBLE_EQ(2.3, store.GetMaxRemainingHours({41, 42}));
    // Task 41's hours exceed its estimation, yet its answer alone is 0, not a negative number. An
    // empty id list also gives 0.
    EXPECT_EQ(0.0, store.GetMaxRemainingHours({41}));
    EXPECT_EQ(0.0, store.GetMaxRemainingHours({}));
}

TEST_F(StoreQueries, RecurrenceFlagsOfListedTasks)
{
    RecurrenceInfo weekly;
    weekly.SetId(11);
    weekly.SetPatternPeriod(RecurrenceInfo::Weekly);
    // The recurrence rules are stored for tasks 11, 21 and 41 only, so 22 and 42 must read as
    // having none.
    store.SetRecurrence(weekly, 0);
    RecurrenceInfo daily; // every day, no end
    daily.SetId(21);
    store.SetRecurrence(daily, 0);
    RecurrenceInfo counted;
    counted.SetId(41);
    counted.SetEndType(RecurrenceInfo::EndAfterOccurrences);
    counted.SetOccurrencesNumber(5);
    store.SetRecurrence(counted, 0);

    struct Case {
        int id, hasRecurrence, recurringDaily;
    } cases[] = {{11, 1, 0}, {21, 1, 1}, {22, 0, 0}, {41, 1, 0}, {42, 0, 0}};
    std::vector<TaskCard> tasks;
    store.GetTasks(0, tasks, FilterInfo(), 1, 1, 0);
    for (const Case& c : cases) {
        const TaskCard& task = FindTaskCard(tasks, c.id);
        EXPECT_EQ(c.hasRecurrence, task.HasRecurrence()) << c.id;
        EXPECT_EQ(c.recurringDaily, task.IsRecurringDaily()) << c.id;
    }
    // The queries read: no section is made for a document that has none.
    DataManager bare;
    // This store is queried without OnLoaded. A task placed directly under ROOT is still listed
    // for category 0, with hours and recurrence flags asked for.
    bare.LoadXml(L"<ROOT><TASK ID=\"1\" NAME=\"A\" STATUS=\"0\"><DESCRIPTION/></TASK></ROOT>");
    tasks.clear();
    bare.GetTasks(0, tasks, FilterInfo(), 1, 1, 1);
    EXPECT_EQ(L"1", Ids(tasks));
    EXPECT_EQ(0, plan_test::Count(bare.GetRootElement(), L"RECURRENCESECTION"));
}

TEST_F(StoreQueries, OpenTasksAndMissingRecords)
{
    struct Case {
        int category, open;
    } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 0}, {6, 0}, {77, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.open, store.HasOpenTasks(c.category)) << c.category;

    std::vector<TaskCard> tasks;
    TaskCard task;
    // Every query that needs the record of category or task 77 fails with E_POINTER.
    // GetMaxRemainingHours fails even though the other id in its list, 11, exists.
    EXPECT_EQ(E_POINTER, StatusOf([&] { store.GetTasks(77, tasks, FilterInfo(), 1, 1, 1); }));
    EXPECT_EQ(E_POINTER, StatusOf([&] { store.GetTasksByStatus(77, tasks, 0, 1, 1); }));
    EXPECT_EQ(E_POINTER, StatusOf([&] { store.CountTasks(77, FilterInfo()); }));
    EXPECT_EQ(E_POINTER, StatusOf([&] { store.GetTotalEstimation(77, FilterInfo()); }));
    int count = 0;
    double total = 0;
    EXPECT_EQ(E_POINTER, StatusOf([&] { store.SummariseTasks(77, FilterInfo(), count, total); }));
    EXPECT_EQ(E_POINTER, StatusOf([&] { store.GetTaskWithHours(77, task); }));
    EXPECT_EQ(E_POINTER, StatusOf([&] { store.GetMaxRemainingHours({11, 77}); }));
    // The failing list calls leave the vector empty, so nothing is appended before the failure.
    EXPECT_TRUE(tasks.empty());
    // Plan entries of a task that is not there are still summed; nothing asks for its record.
    EXPECT_DOUBLE_EQ(2.0, store.SumTaskPlanHours(99, 1, Date(2024, 3, 9)));
}

// The whole-list answers against the plain reading, task by task, of a random plan: each task's plan entries
// found by an XPath search of the document and read whole, and its rule read by the store's own look-up. The
// comparison is repeated after random edits of the plan, which the quick look-ups must follow.
TEST(StoreQueriesRandom, WholeListAnswersEqualTheTaskByTaskReading)
{
    Options::SetAllowSimultaneous(0);
    Options::SetDayBegin(L"09:00");
    Options::SetIsAutoSatSun(1);
    // A fixed seed makes every run build and edit the same plan.
    std::mt19937 random(20261214);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

    const int kTasks = 40;
    const double kFirstDay = Date(2024, 6, 3);
    const int kDays = 12;
    std::wostringstream xml;
    xml << L"<ROOT>";
    int category = 0, task = 0;
    for (int top = 0; top < 4; ++top) {
        xml << L"<CATEGORY ID=\"" << ++category << L"\" NAME=\"C\" STATUS=\"0\"><DESCRIPTION/>";
        for (int sub = 0; sub < 2; ++sub) {
            xml << L"<CATEGORY ID=\"" << ++category << L"\" NAME=\"D\" STATUS=\"0\"><DESCRIPTION/>";
            // There are 4 top categories, each with 2 subs of kTasks / 8 = 5 tasks, giving 40
            // tasks with ids 1 to 40 and categories 1 to 12. Each task has estimation 3.5 and a
            // deadline within the plan's days.
            for (int i = 0; i < kTasks / 8; ++i)
                xml << TaskXml(++task, pick(0, 2), pick(0, 3), L"3.5", kFirstDay + pick(0, kDays));
            xml << L"</CATEGORY>";
        }
        xml << L"</CATEGORY>";
    }
    xml << L"<DAILY>";
    int entryId = 0;
    for (int day = 0; day < kDays; ++day) {
        xml << L"<DAY DATE=\"" << FormatIsoDate(kFirstDay + day) << L"\">";
        for (int i = pick(0, 7); i > 0; --i) {
            // Some entries belong to no task; some end before they start, which reads as no length.
            int taskId = pick(1, kTasks + 3);
            int start = pick(0, 23 * 60), end = start + pick(-20, 200);
            // Starts fall between 0:00 and 23:00, and ends are clamped into the same day, 0:00 to
            // 23:59.
            end = std::max(0, std::min(end, 23 * 60 + 59));
            wchar_t times[64];
            swprintf(times, 64, L"STARTTIME=\"%02d:%02d\" ENDTIME=\"%02d:%02d\"", start / 60, start % 60, end / 60,
                     end % 60);
            xml << L"<PLANENTRY ID=\"" << ++entryId << L"\" TASKID=\"" << taskId << L"\" " << times
                << L" FIXEDTIME=\"0\"><DESCRIPTION/></PLANENTRY>";
        }
        xml << L"</DAY>";
    }
    xml << L"</DAILY></ROOT>";

    DataManager store;
    store.LoadXml(xml.str());
    store.OnLoaded();
    // The rules go to ids stepping by 1 to 4 up to 42, so some tasks have none and some rules name
    // ids that are not tasks.
    for (int id = 1; id <= kTasks + 2; id += pick(1, 4)) {
        RecurrenceInfo rule;
        rule.SetId(id);
        rule.SetPatternPeriod(pick(0, 1) ? RecurrenceInfo::Daily : pick(1, 2));
        rule.SetDayWorkDay(pick(0, 2));
        rule.SetEndType(pick(0, 2) ? RecurrenceInfo::NoEnd : RecurrenceInfo::EndByDate);
        store.SetRecurrence(rule, 0);
    }

    auto compare = [&](const char* stage) {
        // The plan is checked at three moments: the day before it starts, when everything is
        // planned; 10:17 on its fourth day plus 0.3 seconds; and the middle of its eighth day.
        // Starts are whole minutes, so the 0.3 seconds keep the moment off any start.
        for (double now : {kFirstDay - 1, kFirstDay + 3 + Time(10, 17) + 0.3 / 86400, kFirstDay + 7.5}) {
            std::vector<TaskCard> tasks;
            store.GetTasks(0, tasks, FilterInfo(), 1, 1, 0);
            ASSERT_EQ(static_cast<size_t>(kTasks), tasks.size()) << stage;
            store.FillTaskHours(tasks, now);
            for (const TaskCard& card : tasks) {
                double spent = 0, planned = 0;
                // This is the reference reading. Each of the task's entries is placed at its day's
                // date plus its start. An entry strictly before now counts wholly as spent; one
                // starting exactly at now counts as planned.
                XmlNodeList entries = store.SelectTaskPlanEntries(card.GetId());
                for (long i = 0; i < entries.GetLength(); ++i) {
                    XmlNode element = entries.GetItem(i);
                    TaskPlanEntry entry;
                    store.ReadPlanEntryElement(element, entry);
                    double moment = store.GetParentDayDate(element) + entry.GetStart();
                    (now > moment ? spent : planned) += entry.GetDurationHours();
                }
                EXPECT_NEAR(spent, card.GetSpentHours(), 1e-9) << stage << " task " << card.GetId();
                EXPECT_NEAR(planned, card.GetPlannedHours(), 1e-9) << stage << " task " << card.GetId();
                RecurrenceInfo rule;
                // The rule is only filled when one is stored, so the daily flag is compared only
                // in that case and must be 0 otherwise.
                int stored = store.GetRecurrence(card.GetId(), rule);
                EXPECT_EQ(stored, card.HasRecurrence()) << stage << " task " << card.GetId();
                EXPECT_EQ(stored ? rule.IsPlainDaily() : 0, card.IsRecurringDaily())
                    << stage << " task " << card.GetId();
                // The single-task sums must also match the reference for every task at each
                // moment.
                EXPECT_NEAR(spent, store.SumTaskPlanHours(card.GetId(), 1, now), 1e-9) << stage;
                EXPECT_NEAR(planned, store.SumTaskPlanHours(card.GetId(), 0, now), 1e-9) << stage;
            }
        }
    };
    compare("loaded");

    for (int round = 0; round < 4; ++round) {
        std::string stage = "round " + std::to_string(round);
        for (int step = 0; step < 8; ++step) {
            XmlNodeList all = store.GetRootElement().SelectNodes(L"//PLANENTRY");
            // Deletions can empty the plan, and picking from an empty list would be out of range,
            // so the round stops editing.
            if (all.GetLength() == 0)
                break;
            XmlNode element = all.GetItem(pick(0, static_cast<int>(all.GetLength()) - 1));
            int id = store.ReadIntAttribute(element, L"ID");
            int taskId = store.ReadIntAttribute(element, L"TASKID");
            // Entries of tasks that are not there are only deleted, never moved or given to
            // another task.
            bool hasTask = static_cast<bool>(store.FindTaskNode(taskId));
            switch (pick(0, 3)) {
            case 0:
                store.DeletePlanEntry(id);
                break;
            case 1:
                if (hasTask)
                    store.MovePlanEntry(kFirstDay + pick(0, kDays), Time(pick(0, 20), 0), id, pick(0, 1));
                break;
            case 2: {
                // A new entry goes to an existing task, lasting 5 to 90 minutes from a random
                // start.
                TaskPlanEntry entry(pick(1, kTasks), Time(pick(0, 22), pick(0, 59)), 0, L"", L"", 0, 0);
                entry.SetEnd(entry.GetStart() + Time(0, pick(5, 90)));
                store.AddPlanEntry(kFirstDay + pick(0, kDays), entry, 0, 0);
                break;
            }
            case 3: {
                // The entry passes to another task.
                if (!hasTask)
                    break;
                TaskPlanEntry entry;
                store.GetPlanEntry(id, entry);
                entry.SetTaskId(pick(1, kTasks));
                // Reassigning the entry moves its hours from one task to another, and the
                // whole-list answers must follow both tasks.
                store.UpdatePlanEntry(entry, 0);
                break;
            }
            }
        }
        // The comparison runs after every round of up to 8 edits, so the quick look-ups must stay
        // in step with the edited plan.
        compare(stage.c_str());
    }
}
