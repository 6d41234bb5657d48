/*
 * Tests for task records, the base record with a name, and the filter record. MakeTask builds
 * tasks that differ only in status, importance and deadline, and Today() gives the date part of
 * the current time so deadline checks hold on any run day. The date-filter test changes the
 * start-of-week option before each pass, and the name test must load the English language file
 * before reading any list.
 */
#include <gtest/gtest.h>
#include "core/Options.h"
#include "core/Resource.h"
#include "kit/ComError.h"
#include "model/Category.h"
#include "model/DateHelpers.h"
#include "model/Goal.h"
#include "model/TaskCard.h"
#include "support/Sandbox.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

double Today()
{
    // Flooring drops the time of day, so this is midnight today, which is what an empty deadline
    // stands for.
    return std::floor(GetCurrentDateTime());
}

TaskCard MakeTask(int status, int importance, double deadline)
{
    // The arguments are reordered here: the constructor takes the deadline, then importance, then
    // status, with a fixed estimation of 1.0.
    return TaskCard(L"task", L"", 1.0, deadline, importance, status);
}

} // namespace

TEST(RecordCopies, CopyConstructionTurnsAMissingDeadlineIntoTodayAssignmentKeepsIt)
{
    TaskCard task(L"write", L"the report", 2.0, 0.0, 1, 0);
    task.SetCategoryPath(L"Work/Reports");
    task.SetColor(0x123456);
    task.SetSpentHours(0.5);

    // Copy construction replaces the empty deadline with today, while assignment below keeps the
    // stored 0.0 and only GetDeadline reports today.
    TaskCard copy(task);
    EXPECT_EQ(Today(), copy.GetStoredDeadline());
    EXPECT_EQ(task.GetId(), copy.GetId());
    EXPECT_EQ(L"the report", copy.GetDescription());
    EXPECT_EQ(L"Work/Reports", copy.GetCategoryPath());
    EXPECT_EQ(0x123456, copy.GetColor());
    EXPECT_EQ(0.5, copy.GetSpentHours());

    TaskCard assigned(L"other", L"", 1.0, 45000.0, 3, 2);
    assigned = task;
    EXPECT_EQ(0.0, assigned.GetStoredDeadline());
    EXPECT_EQ(Today(), assigned.GetDeadline());
    EXPECT_EQ(task.GetId(), assigned.GetId());
    EXPECT_EQ(1, assigned.GetImportance());

    // A time part given with a deadline is dropped by a copy, kept by assignment.
    task.SetDeadline(45000.75);
    // The copy stores 45000.0, because the time part .75 is dropped; assignment keeps 45000.75,
    // and GetDeadline still floors it to 45000.0.
    EXPECT_EQ(45000.0, TaskCard(task).GetStoredDeadline());
    assigned = task;
    EXPECT_EQ(45000.75, assigned.GetStoredDeadline());
    EXPECT_EQ(45000.0, assigned.GetDeadline());

    // The same holds for every record built on the deadline holder.
    Category category(L"c", L"", 0.0, 1);
    // The fourth Category argument is the status, which survives the copy as 1.
    EXPECT_EQ(Today(), Category(category).GetStoredDeadline());
    EXPECT_EQ(1, Category(category).GetStatus());
    Goal goal(L"g", L"", 0.0);
    EXPECT_EQ(Today(), Goal(goal).GetStoredDeadline());
    Goal assignedGoal;
    assignedGoal = goal;
    EXPECT_EQ(0.0, assignedGoal.GetStoredDeadline());
}

TEST(TaskCardDeadline, TextFormsUseTheDayOfTheDeadline)
{
    // 0.6 of a day is 14.4 hours, so the ISO text shows only the date 2023-03-15.
    TaskCard task = MakeTask(0, 0, 45000.6); // 2023-03-15 14:24
    EXPECT_EQ(L"2023-03-15", task.GetDeadlineIsoText());

    task.SetDeadlineIsoText(L"2024-02-29");
    EXPECT_EQ(L"2024-02-29", task.GetDeadlineIsoText());
    // An empty text stores 0.0, and the text form then reads back as today's date.
    task.SetDeadlineIsoText(L"");
    EXPECT_EQ(0.0, task.GetStoredDeadline());
    EXPECT_EQ(FormatIsoDate(Today()), task.GetDeadlineIsoText());
    task.SetDeadlineIsoText(nullptr);
    EXPECT_EQ(0.0, task.GetStoredDeadline());
}

TEST(TaskCardColor, DefaultsByImportanceAndStoresTheDefaultWhenRead)
{
    const struct {
        int importance;
        int color;
    } cases[] = {{0, 0xDDDDFF}, {1, 0xFFFFFF}, {2, 0xDDFFDD}, {3, 0xFFDDDD}, {7, 0xFFFFFF}, {-1, 0xFFFFFF}};
    // Importances 7 and -1 get the same default as importance 1, so any value outside 0, 2 and 3
    // gets white.
    for (const auto& c : cases) {
        TaskCard task = MakeTask(0, c.importance, 0);
        EXPECT_EQ(c.color, task.GetDefaultColor()) << c.importance;
        EXPECT_EQ(c.color, task.GetColor()) << c.importance;
        // Once read, the colour no longer follows the importance.
        task.SetImportance(c.importance == 0 ? 3 : 0);
        EXPECT_EQ(c.color, task.GetColor()) << c.importance;
    }
    TaskCard chosen = MakeTask(0, 0, 0);
    chosen.SetColor(0x00FF00);
    EXPECT_EQ(0x00FF00, chosen.GetColor());
}

TEST(TaskCardHours, RemainingAllocatedAndTextForms)
{
    // The last two values add up to 2.5 allocated hours. Remaining is 2.0 minus 2.5, which reads
    // as 0.0 rather than -0.5.
    TaskCard task(L"t", L"", 2.0, 0, 0, 0, 1.5, 1.0);
    EXPECT_EQ(0.0, task.GetRemainingHours());
    EXPECT_EQ(2.5, task.GetAllocatedHours());
    task.SetEstimation(5.0);
    task.SetSpentHours(1.0 / 3.0);
    task.SetPlannedHours(0);
    // 5.0 minus 1/3 minus 0 is 4.666..., which reads back rounded to two places.
    EXPECT_EQ(4.67, task.GetRemainingHours());

    EXPECT_FALSE(task.HasOriginalEstimation());
    // A missing original estimation is -1, and its text shows one decimal.
    EXPECT_EQ(L"-1.0", task.GetOriginalEstimationText());
    task.SetOriginalEstimation(3.0);
    EXPECT_TRUE(task.HasOriginalEstimation());
    EXPECT_EQ(L"5.0", task.GetEstimationText());
    task.SetEstimation(2.25);
    // With one decimal, 2.25 comes out as "2.3".
    EXPECT_EQ(L"2.3", task.GetEstimationText());

    const struct {
        const wchar_t* text;
        double value;
    } parses[] = {{L"2.5", 2.5}, {L" 3.75h", 3.75}, {L"abc", 0.0}, {L"", 0.0}, {L"4,5", 4.0}, {L"-1", -1.0}};
    for (const auto& p : parses) {
        task.SetEstimationText(p.text);
        EXPECT_EQ(p.value, task.GetEstimation()) << testing::PrintToString(std::wstring(p.text));
        task.SetOriginalEstimationText(p.text);
        EXPECT_EQ(p.value, task.GetOriginalEstimation());
    }
    task.SetEstimation(7.0);
    // A null text leaves the estimation as it was.
    task.SetEstimationText(nullptr);
    EXPECT_EQ(7.0, task.GetEstimation());
}

TEST(TaskCardStatus, ToggleAndIcon)
{
    const struct {
        int status, toggled;
    } cases[] = {{0, 2}, {1, 2}, {2, 1}, {5, 2}};
    for (const auto& c : cases) {
        TaskCard task = MakeTask(c.status, 0, 0);
        // IsCompleted returns 1 only for status 2.
        EXPECT_EQ(c.status == 2, task.IsCompleted() == 1);
        task.ToggleCompleted();
        EXPECT_EQ(c.toggled, task.GetStatus()) << c.status;
    }
    TaskCard task = MakeTask(1, 0, 0);
    // The icon index depends on the argument: 1 for argument 0 and 3 for argument 1 on the same
    // status-1 task.
    EXPECT_EQ(1, task.GetStatusIcon(0));
    EXPECT_EQ(3, task.GetStatusIcon(1));
}

TEST(NamedEntryShortName, CutsNamesLongerThanTwentyCharacters)
{
    // Names of up to twenty characters are kept whole; longer ones keep twenty and get "...".
    NamedEntry exact(L"12345678901234567890", L"");
    EXPECT_EQ(L"12345678901234567890", exact.GetShortName());
    NamedEntry longer(L"123456789012345678901", L"");
    EXPECT_EQ(L"12345678901234567890...", longer.GetShortName());
    EXPECT_EQ(L"", NamedEntry().GetShortName());
}

TEST(FindTaskCard, FindsTheFirstWithTheIdOrRaisesEFail)
{
    std::vector<TaskCard> tasks = {MakeTask(0, 0, 0), MakeTask(0, 1, 0), MakeTask(0, 2, 0)};
    // Tasks 1 and 2 now share an id, so the lookup must return the earlier one, with importance 1.
    tasks[2].SetId(tasks[1].GetId());
    EXPECT_EQ(1, FindTaskCard(tasks, tasks[1].GetId()).GetImportance());
    // The result is a reference into the vector, so the status change lands on tasks[0].
    FindTaskCard(tasks, tasks[0].GetId()).SetStatus(2);
    EXPECT_EQ(2, tasks[0].GetStatus());
    try {
        // An id that no task has raises a ComError carrying E_FAIL.
        FindTaskCard(tasks, -5);
        FAIL() << "no error";
    } catch (const ComError& e) {
        EXPECT_EQ(E_FAIL, e.Error());
    }
}

// Status filter against task status (category 0, every other filter letting all pass).
TEST(TaskFilters, StatusFilterTable)
{
    // rows: filter 0..5; columns: status 0, 1, 2, 9
    const int expected[6][4] = {
        {1, 1, 1, 1}, {1, 1, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0},
    };
    const int statuses[4] = {0, 1, 2, 9};
    // Filter 0 passes every status and filter 5 passes none. Filters 3 and 4 pick status 1 and
    // status 2. Status 9 passes only filter 0.
    for (int f = 0; f < 6; ++f) {
        for (int s = 0; s < 4; ++s) {
            TaskCard task = MakeTask(statuses[s], 0, 0);
            FilterInfo filter(f, 0, 0, 0);
            EXPECT_EQ(expected[f][s], task.MatchesStatusFilter(filter)) << "filter " << f << " status " << statuses[s];
            EXPECT_EQ(expected[f][s], task.MatchesFilter(filter)) << "filter " << f << " status " << statuses[s];
        }
    }
}

TEST(TaskFilters, PriorityFilterTableAndCategoryLettingAllPass)
{
    // rows: filter 0..4; columns: importance 0..3
    const int expected[5][4] = {{1, 1, 1, 1}, {1, 0, 0, 0}, {1, 1, 0, 0}, {1, 1, 1, 0}, {0, 0, 0, 0}};
    for (int f = 0; f < 5; ++f) {
        for (int i = 0; i < 4; ++i) {
            TaskCard task = MakeTask(0, i, 0);
            EXPECT_EQ(expected[f][i], task.MatchesPriorityFilter(FilterInfo(0, 0, f, 0)))
                << "filter " << f << " importance " << i;
            // With category 7 set, every priority filter passes every importance.
            EXPECT_EQ(1, task.MatchesPriorityFilter(FilterInfo(0, 0, f, 7))) << "filter " << f;
        }
    }
}

TEST(TaskFilters, DateFilterTableOverWeeksStartingSundayAndMonday)
{
    // Both week starts are tried. The expected values are built from t and w, so the table holds
    // on whichever weekday the test runs.
    for (int startOfWeek : {1, 2}) {
        Options::SetStartOfWeek(startOfWeek);
        double t = Today();
        double w = GetStartOfCurrentWeek();
        ASSERT_LE(w, t);
        ASSERT_GT(w + 7, t);
        struct Case {
            const char* what;
            double deadline;
            int pass[7]; // date filter 0..6
        };
        // A missing deadline counts as today. Filter 1 is today, filter 2 is the current week w to
        // w+6, and filter 3 is today through t+6. Filter 4 is before today, filter 5 is up to
        // today, and filter 6 passes nothing. For example, w+7 passes filter 3 only when w is
        // before today.
        const Case cases[] = {
            {"no deadline", 0.0, {1, 1, 1, 1, 0, 1, 0}},
            {"today with a time", t + 0.9, {1, 1, 1, 1, 0, 1, 0}},
            {"yesterday", t - 1, {1, 0, w <= t - 1, 0, 1, 1, 0}},
            {"long overdue", t - 30, {1, 0, 0, 0, 1, 1, 0}},
            {"tomorrow", t + 1, {1, 0, t + 1 < w + 7, 1, 0, 0, 0}},
            {"in six days", t + 6, {1, 0, t + 6 < w + 7, 1, 0, 0, 0}},
            {"in seven days", t + 7, {1, 0, 0, 0, 0, 0, 0}},
            {"first day of the week", w, {1, w == t, 1, w == t, w < t, 1, 0}},
            {"last day of the week", w + 6, {1, w + 6 == t, 1, 1, 0, w + 6 == t, 0}},
            {"first day of next week", w + 7, {1, 0, 0, w + 7 < t + 7, 0, 0, 0}},
        };
        for (const Case& c : cases) {
            TaskCard task = MakeTask(0, 3, c.deadline);
            for (int f = 0; f < 7; ++f) {
                EXPECT_EQ(c.pass[f], task.MatchesDateFilter(FilterInfo(0, f, 0, 0)))
                    << c.what << ", date filter " << f << ", week from " << startOfWeek;
                // With a category shown, no date filter holds a task back.
                EXPECT_EQ(1, task.MatchesDateFilter(FilterInfo(0, f, 0, 12))) << c.what << ", filter " << f;
            }
        }
    }
}

// The first row passes every filter, and each row after it breaks one of the three.
TEST(TaskFilters, AllThreeMustPass)
{
    double t = Today();
    const struct {
        int status, importance;
        double deadline;
        FilterInfo filter;
        int pass;
    } cases[] = {
        {0, 0, t, FilterInfo(2, 1, 1, 0), 1},
        {1, 0, t, FilterInfo(2, 1, 1, 0), 0},     // status
        {0, 1, t, FilterInfo(2, 1, 1, 0), 0},     // priority
        {0, 0, t + 1, FilterInfo(2, 1, 1, 0), 0}, // date
        {0, 3, t + 40, FilterInfo(2, 1, 1, 7), 1}, // a category lets date and priority pass...
        {2, 3, t + 40, FilterInfo(2, 1, 1, 7), 0}, // ...but not status
        {0, 3, t, FilterInfo(1, 0, 3, 0), 0},     // importance 3 fails priority 3
    };
    for (const auto& c : cases) {
        TaskCard task = MakeTask(c.status, c.importance, c.deadline);
        EXPECT_EQ(c.pass, task.MatchesFilter(c.filter))
            << "status " << c.status << " importance " << c.importance << " deadline " << c.deadline - t;
    }
}

TEST(FilterInfoRecord, ConstructorTakesStatusDatePriorityThenCategory)
{
    // The constructor order is status, date, priority, then category. The getters show that
    // category is not the first argument.
    FilterInfo filter(2, 1, 1, 7);
    EXPECT_EQ(7, filter.GetCategoryId());
    EXPECT_EQ(2, filter.GetStatusFilter());
    EXPECT_EQ(1, filter.GetDateFilter());
    EXPECT_EQ(1, filter.GetPriorityFilter());
    FilterInfo all;
    // A default-built filter lets through even status 9, importance 9 and deadline -3.
    EXPECT_EQ(1, MakeTask(9, 9, -3).MatchesFilter(all));
}

TEST(TaskCardNames, TranslatedListsAndTexts)
{
    // Load returns 1 on success. Without the file, the lists below would have no English texts.
    ASSERT_EQ(1, Resource::Load(EString(testing_support::ExecutableFolder().c_str()) + L"\\Language\\English.txt"));

    std::vector<EString> names{L"kept"};
    // The list is appended to, not cleared, so "kept" stays first and the four importance names
    // follow.
    TaskCard::GetImportanceNames(names);
    ASSERT_EQ(5u, names.size());
    EXPECT_EQ(L"kept", names[0]);
    const struct {
        void (*get)(std::vector<EString>&);
        size_t count;
    } lists[] = {{TaskCard::GetStatusNames, 3},       {TaskCard::GetImportanceNames, 4},
                 {TaskCard::GetStatusFilterNames, 5}, {TaskCard::GetDateFilterNames, 6},
                 {TaskCard::GetPriorityFilterNames, 4}};
    for (const auto& list : lists) {
        std::vector<EString> texts;
        list.get(texts);
        ASSERT_EQ(list.count, texts.size());
        for (const EString& text : texts)
            EXPECT_FALSE(text.IsEmpty()) << "a key has no English text";
    }

    std::vector<EString> statuses, importances;
    TaskCard::GetStatusNames(statuses);
    TaskCard::GetImportanceNames(importances);
    for (int value : {0, 1, 2, 3, 8}) {
        TaskCard task = MakeTask(value, value, 0);
        // Only statuses 1 and 2 have their own name, and every other status uses index 0.
        // Importances above 2, such as 3 and 8, both use index 3.
        EXPECT_EQ(statuses[value == 1 || value == 2 ? value : 0], task.GetStatusText()) << value;
        EXPECT_EQ(importances[value <= 2 ? value : 3], task.GetImportanceText()) << value;
    }
}
