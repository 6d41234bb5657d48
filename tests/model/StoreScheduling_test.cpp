// The planning operations over many tasks at once: scheduling tasks into a day, arranging deadlines by working
// hours, carrying unfinished entries to the next working day, the calendar's date range, original estimations,
// the holiday toggle and the plan entries of a day's recurrence rules.
#include <gtest/gtest.h>
#include <cmath>
#include <cwchar>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include "core/Options.h"
#include "kit/ComError.h"
#include "model/DataManager.h"
#include "model/DateHelpers.h"
#include "model/FilterInfo.h"
#include "model/RecurrenceInfo.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"
#include "PlanTestHelpers.h"

using plan_test::StatusOf;
using plan_test::Date;
using plan_test::Time;
using plan_test::Today;

namespace {

const double kMonday = Date(2024, 3, 4);
const double kFriday = Date(2024, 3, 8);
const wchar_t kOldDeadline[] = L"2024-03-01";

std::vector<std::wstring> Tokens(const wchar_t* text)
{
    std::wistringstream in(text ? text : L"");
    std::vector<std::wstring> tokens;
    for (std::wstring token; in >> token;)
        tokens.push_back(token);
    return tokens;
}

// Tasks in the short form "id:hours", optionally followed by ":importance" and ":status"; all due on the old
// deadline, named "T<id>".
std::wstring TasksXml(const wchar_t* tasks)
{
    std::wstring xml;
    for (const std::wstring& token : Tokens(tasks)) {
        int id = 0, importance = 1, status = 0;
        double hours = 0;
        int read = swscanf(token.c_str(), L"%d:%lf:%d:%d", &id, &hours, &importance, &status);
        EXPECT_GE(read, 2) << token;
        wchar_t element[300];
        swprintf(element, 300,
                 L"<TASK ID=\"%d\" NAME=\"T%d\" STATUS=\"%d\" IMPORTANCE=\"%d\" ESTIMATION=\"%.1f\" DEADLINE=\"%ls\" "
                 L"COLORDEF=\"255\"><DESCRIPTION/></TASK>",
                 id, id, status, importance, hours, kOldDeadline);
        xml += element;
    }
    return xml;
}

// A plan with the tasks in category 1 (a sub-category 2 holds the tasks after "|"), and any other sections.
std::wstring PlanXml(const wchar_t* tasks, const wchar_t* subTasks = L"", const std::wstring& sections = L"")
{
    return L"<ROOT><CATEGORY ID=\"1\" NAME=\"Work\" STATUS=\"0\" DEADLINE=\"2024-03-20\"><DESCRIPTION/>" +
           TasksXml(tasks) + L"<CATEGORY ID=\"2\" NAME=\"Sub\" STATUS=\"0\" DEADLINE=\"2024-03-20\"><DESCRIPTION/>" +
           TasksXml(subTasks) + L"</CATEGORY></CATEGORY>" + sections + L"</ROOT>";
}

std::wstring HolidaysXml(const std::vector<double>& days)
{
    std::wstring xml = L"<HOLIDAYS>";
    for (double day : days)
        xml += L"<HOLIDAY DATE=\"" + std::to_wstring(static_cast<long long>(day)) + L"\"/>";
    return xml + L"</HOLIDAYS>";
}

// Writes entries "task=HH:MM-HH:MM" into the day as they are, without any layout.
void PutDay(DataManager& store, double date, const wchar_t* entries)
{
    XmlNode day = store.GetOrCreatePlanDay(date);
    static int nextId = 500;
    for (const std::wstring& token : Tokens(entries)) {
        int task = 0, h1 = 0, m1 = 0, h2 = 0, m2 = 0;
        EXPECT_EQ(5, swscanf(token.c_str(), L"%d=%d:%d-%d:%d", &task, &h1, &m1, &h2, &m2)) << token;
        TaskPlanEntry entry;
        entry.SetId(nextId++);
        entry.SetTaskId(task);
        entry.MoveStart(Time(h1, m1));
        entry.SetEnd(Time(h2, m2));
        store.WritePlanEntryElement(store.AppendElement(day, L"PLANENTRY"), entry);
    }
}

// The day as the document holds it: "task=HH:MM-HH:MM" in day order.
std::wstring DayText(DataManager& store, double date)
{
    std::wstring text;
    XmlNodeList entries = store.GetOrCreatePlanDay(date).SelectNodes(L"PLANENTRY");
    for (long i = 0; i < entries.GetLength(); ++i) {
        XmlNode entry = entries.GetItem(i);
        if (!text.empty())
            text += L" ";
        text += store.ReadTextAttribute(entry, L"TASKID") + L"=" + store.ReadTextAttribute(entry, L"STARTTIME") +
                L"-" + store.ReadTextAttribute(entry, L"ENDTIME");
    }
    return text;
}

class StoreScheduling : public testing::Test {
protected:
    void SetUp() override
    {
        Options::SetAllowSimultaneous(0);
        Options::SetDayBegin(L"09:00");
        Options::SetIsAutoSatSun(1);
        TaskPlanEntry::SetIdCounter(100);
    }

    std::wstring Deadline(int taskId) { return store.ReadTextAttribute(store.FindTaskNode(taskId), L"DEADLINE"); }

    DataManager store;
};

// ---- Scheduling ------------------------------------------------------------------------------------------------

struct ScheduleCase {
    const wchar_t* what;
    const wchar_t* tasks;
    double start;
    double minHours, maxHours;
    const wchar_t* expectedDay;
    const wchar_t* expectedNextDay;
};

TEST_F(StoreScheduling, ScheduleTasksPlacesTasksOneAfterAnother)
{
    const ScheduleCase cases[] = {
        {L"held between min and max", L"1:0.5 2:3 3:6", Time(9, 0), 1, 4, L"1=09:00-10:00 2=10:00-13:00 3=13:00-17:00",
         L""},
        {L"min wins over max", L"1:0.5", Time(9, 0), 2, 1, L"1=09:00-11:00", L""},
        {L"spilling past midnight moves the rest to the next date", L"1:3 2:1", Time(22, 0), 0, 8,
         L"1=22:00-23:59", L"1=00:00-01:01 2=01:01-02:01"},
        {L"chained hours land on whole hours", L"1:1 2:1 3:1 4:1 5:1 6:1 7:1", Time(9, 0), 0, 8,
         L"1=09:00-10:00 2=10:00-11:00 3=11:00-12:00 4=12:00-13:00 5=13:00-14:00 6=14:00-15:00 7=15:00-16:00", L""},
        {L"chained tenths of hours land on whole minutes", L"1:0.3 2:0.3 3:0.3", Time(9, 0), 0, 8,
         L"1=09:00-09:18 2=09:18-09:36 3=09:36-09:54", L""},
        {L"the start's date is ignored", L"1:2", kMonday + Time(13, 30), 0, 8, L"1=13:30-15:30", L""},
    };
    for (const ScheduleCase& c : cases) {
        store.LoadXml(PlanXml(c.tasks));
        std::vector<int> ids;
        for (const std::wstring& token : Tokens(c.tasks))
            ids.push_back(std::stoi(token));
        store.ScheduleTasks(kMonday, c.start, ids, c.minHours, c.maxHours);
        EXPECT_EQ(c.expectedDay, DayText(store, kMonday)) << c.what;
        EXPECT_EQ(c.expectedNextDay, DayText(store, kMonday + 1)) << c.what;
    }
}

TEST_F(StoreScheduling, ScheduledEntriesBelongToTheirTasks)
{
    store.LoadXml(PlanXml(L"1:3 2:2"));
    PutDay(store, kMonday, L"2=09:00-10:00");
    // Task 2 has an hour planned already (in the past), so one hour is left of it.
    store.ScheduleTasks(kMonday, Time(12, 0), {1, 2}, 0, 8);
    EXPECT_EQ(L"2=09:00-10:00 1=12:00-15:00 2=15:00-16:00", DayText(store, kMonday));

    std::vector<TaskPlanEntry> entries;
    store.GetPlanEntries(kMonday, entries);
    ASSERT_EQ(3u, entries.size());
    EXPECT_EQ(L"T1", entries[1].GetName());
    EXPECT_EQ(0, entries[1].IsFixedTime());
    EXPECT_EQ(0, entries[1].IsRecurring());
    EXPECT_EQ(L"1", store.ReadTextAttribute(store.FindTaskNode(1), L"STATUS"));
}

TEST_F(StoreScheduling, ScheduleTasksStopsAtAMissingTask)
{
    store.LoadXml(PlanXml(L"1:1 2:1"));
    EXPECT_EQ(E_POINTER, StatusOf([&] { store.ScheduleTasks(kMonday, Time(9, 0), {1, 9, 2}, 0, 8); }));
    EXPECT_EQ(L"1=09:00-10:00", DayText(store, kMonday));
}

// ---- Deadlines -------------------------------------------------------------------------------------------------

struct DeadlineCase {
    const wchar_t* what;
    const wchar_t* tasks;
    std::vector<double> holidays;
    double start;
    int statusFilter;
    // "id=days after the start" per task, or "id=-" for a deadline left as it was.
    const wchar_t* expected;
};

TEST_F(StoreScheduling, ArrangeDeadlinesByWorkingHours)
{
    const double tuesday = kMonday + 1, saturday = kMonday + 5;
    const DeadlineCase cases[] = {
        {L"two tasks fill the first day", L"1:4 2:4 3:4", {}, kMonday, 0, L"1=0 2=0 3=1"},
        {L"a Saturday becomes Monday, a Friday stays", L"1:8 2:8 3:8 4:8 5:8 6:8", {}, kMonday, 0,
         L"1=0 2=1 3=2 4=3 5=4 6=7"},
        {L"a listed holiday is skipped", L"1:8 2:8 3:8", {tuesday}, kMonday, 0, L"1=0 2=2 3=3"},
        {L"a listed Saturday is worked", L"1:8 2:8 3:8 4:8 5:8 6:8", {saturday}, kMonday, 0,
         L"1=0 2=1 3=2 4=3 5=4 6=5"},
        {L"a start on a Saturday counts from Monday", L"1:8 2:4", {}, saturday, 0, L"1=2 2=3"},
        {L"no task is due before the start", L"1:0 2:0.5", {}, kMonday, 0, L"1=0 2=0"},
        {L"importance first, then ID", L"5:8 3:8 4:8:0", {}, kMonday, 0, L"4=0 3=1 5=2"},
        {L"completed tasks keep their deadline and add nothing", L"1:8 2:8:1:2 3:8", {}, kMonday, 0,
         L"1=0 2=- 3=1"},
        {L"the status filter leaves the others alone", L"1:8:1:1 2:8 3:8", {}, kMonday, FilterInfo::NewOnly,
         L"1=- 2=0 3=1"},
    };
    for (const DeadlineCase& c : cases) {
        store.LoadXml(PlanXml(c.tasks, L"", HolidaysXml(c.holidays)));
        store.ArrangeDeadlines(1, c.statusFilter, c.start + Time(15, 0), 8);
        for (const std::wstring& token : Tokens(c.expected)) {
            int id = std::stoi(token);
            std::wstring days = token.substr(token.find(L'=') + 1);
            std::wstring expected = days == L"-" ? kOldDeadline : FormatIsoDate(c.start + std::stoi(days));
            EXPECT_EQ(expected, Deadline(id)) << c.what << L": task " << id;
        }
    }
}

TEST_F(StoreScheduling, ArrangeDeadlinesCountsWhatIsLeftOfEachTask)
{
    // Task 1 has 4 of its 8 hours spent, and tasks of the sub-category and future tasks count as well.
    store.LoadXml(PlanXml(L"1:8", L"2:4 3:8:3"));
    PutDay(store, Date(2024, 2, 1), L"1=09:00-13:00");
    store.ArrangeDeadlines(1, 0, kMonday, 8);
    EXPECT_EQ(FormatIsoDate(kMonday), Deadline(1));
    EXPECT_EQ(FormatIsoDate(kMonday), Deadline(2));
    EXPECT_EQ(FormatIsoDate(kMonday + 1), Deadline(3));
}

TEST_F(StoreScheduling, ArrangeDeadlinesReopensTheCompletedCategoriesAboveEachOpenTask)
{
    // Completed categories: 1 holds task 1 and categories 2 (two open tasks) and 3 (a completed task only); 4 and
    // 5 hold one open task each, task 6 in 5's child 6. Only 3 stays completed. With the task list's memory on,
    // arranging from ROOT remembers the categories it has opened; with it off, every task looks up its own.
    auto category = [](int id, const std::wstring& inside) {
        return L"<CATEGORY ID=\"" + std::to_wstring(id) + L"\" NAME=\"C" + std::to_wstring(id) +
               L"\" STATUS=\"1\" DEADLINE=\"2024-03-20\"><DESCRIPTION/>" + inside + L"</CATEGORY>";
    };
    const std::wstring plan =
        L"<ROOT>" +
        category(1, TasksXml(L"1:4") + category(2, TasksXml(L"2:4 3:4")) + category(3, TasksXml(L"4:4:1:2"))) +
        category(4, TasksXml(L"5:4")) + category(5, category(6, TasksXml(L"6:4"))) + L"</ROOT>";
    for (bool memory : {true, false}) {
        store.GetTaskListMemory().SetEnabled(memory);
        store.LoadXml(plan);
        store.ArrangeDeadlines(0, FilterInfo::ToDo, kMonday, 8);
        for (int id : {1, 2, 4, 5, 6})
            EXPECT_EQ(L"0", store.ReadTextAttribute(store.FindCategoryNode(id), L"STATUS")) << id << memory;
        EXPECT_EQ(L"1", store.ReadTextAttribute(store.FindCategoryNode(3), L"STATUS")) << memory;
        // 4 hours a task, 8 a day: two tasks a day, by ID as the deadlines and importances are equal.
        EXPECT_EQ(FormatIsoDate(kMonday), Deadline(1)) << memory;
        EXPECT_EQ(FormatIsoDate(kMonday), Deadline(2)) << memory;
        EXPECT_EQ(FormatIsoDate(kMonday + 1), Deadline(3)) << memory;
        EXPECT_EQ(kOldDeadline, Deadline(4)) << memory;
        EXPECT_EQ(FormatIsoDate(kMonday + 1), Deadline(5)) << memory;
        EXPECT_EQ(FormatIsoDate(kMonday + 2), Deadline(6)) << memory;
    }
}

TEST_F(StoreScheduling, ArrangeDeadlinesRefusesHoursPerDayOfZeroOrLess)
{
    for (double hours : {0.0, -8.0, std::nan("")}) {
        store.LoadXml(PlanXml(L"1:4 2:4"));
        EXPECT_EQ(E_INVALIDARG, StatusOf([&] { store.ArrangeDeadlines(1, 0, kMonday, hours); })) << hours;
        EXPECT_EQ(kOldDeadline, Deadline(1));
        EXPECT_EQ(kOldDeadline, Deadline(2));
    }
    EXPECT_EQ(E_POINTER, StatusOf([&] { store.ArrangeDeadlines(9, 0, kMonday, 8); }));
}

TEST_F(StoreScheduling, SkipNonWorkingDaysGetsPastAWholeHolidayRun)
{
    // The weekdays of almost three weeks listed after the first Monday: the second day of work is the Monday
    // after them, far more rounds of counting away than a handful.
    std::vector<double> holidays;
    for (int i = 1; i <= 18; ++i) {
        if (i % 7 != 5 && i % 7 != 6)
            holidays.push_back(kMonday + i);
    }
    store.LoadXml(PlanXml(L"", L"", HolidaysXml(holidays)));
    EXPECT_EQ(kMonday + 21, store.SkipNonWorkingDays(kMonday, kMonday + 1));
    EXPECT_EQ(kMonday + 22, store.SkipNonWorkingDays(kMonday, kMonday + 2));
    EXPECT_EQ(20, store.CountNonWorkingDays(kMonday, kMonday + 20));
    EXPECT_EQ(0, store.CountNonWorkingDays(kMonday + 1, kMonday));
}

// ---- Carrying over ---------------------------------------------------------------------------------------------

TEST_F(StoreScheduling, CarryOverGoesToTheNextWorkingDay)
{
    struct {
        const wchar_t* what;
        std::vector<double> holidays;
        double expected;
    } cases[] = {
        {L"Friday to Monday", {}, kFriday + 3},
        {L"Monday a holiday: Tuesday", {kFriday + 3}, kFriday + 4},
        {L"Saturday worked", {kFriday + 1}, kFriday + 1},
        {L"Thursday to Friday", {}, kFriday},
    };
    for (const auto& c : cases) {
        store.LoadXml(PlanXml(L"1:4", L"", HolidaysXml(c.holidays)));
        double from = c.expected == kFriday ? kFriday - 1 : kFriday;
        PutDay(store, from, L"1=09:00-10:00");
        EXPECT_EQ(c.expected, store.CarryOverUnfinished(from + Time(17, 0))) << c.what;
        EXPECT_EQ(L"1=09:00-10:00", DayText(store, from)) << c.what;
        EXPECT_EQ(L"1=09:00-10:00", DayText(store, c.expected)) << c.what;
    }
}

TEST_F(StoreScheduling, CarryOverTakesEachUnfinishedTaskOnce)
{
    // 1: 1.5 hours left after its two entries; 2: 9 hours left (more than 2); 3: completed; 4: recurring;
    // 5: nothing left.
    store.LoadXml(PlanXml(L"1:3 2:10 3:1:1:2 4:5 5:0.5 6:1", L"",
                          L"<RECURRENCESECTION><RECURRENCE ID=\"4\" PATTERNPERIOD=\"1\" FRIDAY=\"1\" "
                          L"STARTDATE=\"2024-01-01\"/></RECURRENCESECTION>"));
    const wchar_t friday[] = L"1=09:00-10:00 1=11:00-11:30 3=12:00-13:00 2=14:00-15:00 4=15:00-15:30 5=16:00-17:00";
    PutDay(store, kFriday, friday);
    PutDay(store, kFriday + 3, L"6=09:00-09:30");
    EXPECT_EQ(kFriday + 3, store.CarryOverUnfinished(kFriday));
    EXPECT_EQ(friday, DayText(store, kFriday));
    // The ones carried start at the day begin in reverse order, before what the day held.
    EXPECT_EQ(L"5=09:00-10:00 2=10:00-11:00 1=11:00-12:30 6=12:30-13:00", DayText(store, kFriday + 3));

    std::vector<TaskPlanEntry> monday;
    store.GetPlanEntries(kFriday + 3, monday);
    EXPECT_EQ(L"T5", monday[0].GetName());
    // Carried entries bring no colour of their own into the task.
    EXPECT_EQ(L"255", store.ReadTextAttribute(store.FindTaskNode(5), L"COLORDEF"));
}

// ---- Many entries into one crowded day ---------------------------------------------------------------------------

// A plan whose days are crowded and run up to midnight: ten tasks of every status and estimate, some with rules
// (daily or weekly, fixed or not, limited to working days or not), days of up to fifteen entries, some fixed,
// some whole days, some overlapping, one now and then of a task that is gone, and sometimes a holiday.
std::wstring CrowdedPlanXml(std::mt19937& random)
{
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto hm = [](int minute) {
        wchar_t text[8];
        swprintf(text, 8, L"%02d:%02d", minute / 60, minute % 60);
        return std::wstring(text);
    };
    const int lastMinute = 23 * 60 + 59;
    const double estimates[] = {0.1, 0.5, 1, 1.5, 2, 3, 10, 25};
    std::wstring tasks, rules;
    for (int task = 1; task <= 10; ++task) {
        wchar_t text[400];
        swprintf(text, 400,
                 L"<TASK ID=\"%d\" NAME=\"T%d\" STATUS=\"%d\" IMPORTANCE=\"1\" ESTIMATION=\"%.1f\" "
                 L"DEADLINE=\"2024-03-01\" COLORDEF=\"255\"><DESCRIPTION/></TASK>",
                 task, task, pick(0, 9) == 0 ? 2 : pick(0, 1), estimates[pick(0, 7)]);
        tasks += text;
        if (pick(0, 2) == 0) {
            int start = pick(0, 23 * 4) * 15, weekly = pick(0, 1);
            swprintf(text, 400,
                     L"<RECURRENCE ID=\"%d\" PATTERNPERIOD=\"%d\" DAYWORKDAY=\"%d\" %ls STARTDATE=\"2024-01-01\" "
                     L"STARTTIME=\"%ls\" ENDTIME=\"%ls\" FIXEDTIME=\"%d\"/>",
                     task, weekly, pick(0, 1), weekly ? L"MONDAY=\"1\" THURSDAY=\"1\" FRIDAY=\"1\"" : L"",
                     hm(start).c_str(), hm(std::min(start + pick(1, 16) * 15, lastMinute)).c_str(),
                     pick(0, 3) == 0 ? 1 : 0);
            rules += text;
        }
    }
    std::wstring holidays = HolidaysXml(pick(0, 2) == 0 ? std::vector<double>{kFriday} : std::vector<double>{});
    std::wstring days;
    int id = 1000;
    for (int d = 0; d < 7; ++d) {
        days += L"<DAY DATE=\"" + FormatIsoDate(kMonday + 3 + d) + L"\">";
        int kind = pick(0, 4), count = kind == 0 ? 1 : pick(0, 14), minute = pick(0, 10) * 30;
        for (int i = 0; i < count; ++i) {
            int start = 0, end = lastMinute;
            if (kind == 1) {
                start = pick(0, 23 * 60);
                end = std::min(start + pick(0, 200), lastMinute);
            } else if (kind > 1) {
                start = minute;
                end = std::min(start + pick(1, 12) * 15, lastMinute);
                minute = std::min(end + (pick(0, 3) == 0 ? pick(0, 60) : 0), lastMinute);
            }
            wchar_t text[300];
            swprintf(text, 300,
                     L"<PLANENTRY ID=\"%d\" TASKID=\"%d\" STARTTIME=\"%ls\" ENDTIME=\"%ls\" FIXEDTIME=\"%d\">"
                     L"<DESCRIPTION>d%d</DESCRIPTION></PLANENTRY>",
                     id, pick(0, 30) == 0 ? 99 : pick(1, 10), hm(start).c_str(), hm(end).c_str(),
                     pick(0, 5) == 0 ? 1 : 0, id);
            days += text;
            ++id;
        }
        days += L"</DAY>";
    }
    return L"<ROOT><CATEGORY ID=\"1\" NAME=\"Work\" STATUS=\"0\"><DESCRIPTION/>" + tasks + L"</CATEGORY><DAILY>" +
           days + L"</DAILY><RECURRENCESECTION>" + rules + L"</RECURRENCESECTION>" + holidays + L"</ROOT>";
}

// Carrying over as documented, one entry at a time: each unfinished entry of a task without a rule, once per
// task, to the date.
void CarryOverOneByOne(DataManager& store, double from, double to)
{
    std::vector<TaskPlanEntry> entries;
    store.GetPlanEntries(from, entries);
    std::set<int> carried;
    for (const TaskPlanEntry& entry : entries) {
        if (entry.IsCompleted() || store.IsEntryOfRecurringTask(entry) || !carried.insert(entry.GetTaskId()).second)
            continue;
        store.CarryOverEntry(entry, to);
    }
}

// Materialising as documented, one occurrence at a time: each added as AddPlanEntry(day, instance, 0, 1) adds
// it, a rule of working days keeping that limit.
void MaterializeOneByOne(DataManager& store, double day)
{
    std::vector<TaskPlanEntry> instances, entries;
    store.GetRecurrenceInstances(day, instances);
    if (instances.empty())
        return;
    store.GetPlanEntries(day, entries);
    for (const TaskPlanEntry& instance : instances) {
        if (DataManager::HasEntryOfTask(entries, instance.GetTaskId()))
            continue;
        RecurrenceInfo rule;
        store.ReadRecurrenceElement(store.FindRecurrenceNode(instance.GetTaskId()), rule);
        int dayFilter = rule.GetDayWorkDay();
        store.AddPlanEntry(day, instance, 0, 1);
        if (instance.IsRecurring() && dayFilter != RecurrenceInfo::EveryDay) {
            XmlNode recurrence = store.FindRecurrenceNode(instance.GetTaskId());
            store.ReadRecurrenceElement(recurrence, rule);
            rule.SetDayWorkDay(dayFilter);
            store.WriteRecurrence(recurrence, rule);
        }
        entries.push_back(instance);
    }
}

// Both operations keep the days they fill in memory until the end; the document must come out exactly as the
// same entries added one at a time leave it: the same entries, times, order, pieces past midnight and IDs, the
// same statuses and rules.
TEST_F(StoreScheduling, ManyEntriesIntoACrowdedDayGiveWhatOneAtATimeGives)
{
    const wchar_t* dayBegins[] = {L"09:00", L"22:00", L"23:30", L"00:00"};
    int pushedIntoTheNextDay = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        std::wstring plan = CrowdedPlanXml(random);
        Options::SetDayBegin(dayBegins[seed % 4]);
        double day = kMonday + 3 + static_cast<int>(seed % 4);
        for (int materialise = 0; materialise <= 1; ++materialise) {
            std::wstring what = L"seed " + std::to_wstring(seed) + (materialise ? L" materialise" : L" carry over");
            DataManager original, together, oneByOne;
            original.LoadXml(plan);
            together.LoadXml(plan);
            oneByOne.LoadXml(plan);
            TaskPlanEntry::SetIdCounter(5000);
            double filled = day;
            if (materialise)
                together.MaterializeRecurrences(day);
            else
                filled = together.CarryOverUnfinished(day);
            int nextTogether = TaskPlanEntry::NextId();
            TaskPlanEntry::SetIdCounter(5000);
            if (materialise)
                MaterializeOneByOne(oneByOne, day);
            else
                CarryOverOneByOne(oneByOne, day, filled);
            EXPECT_EQ(TaskPlanEntry::NextId(), nextTogether) << what;
            ASSERT_EQ(oneByOne.GetRootElement().GetXml(), together.GetRootElement().GetXml()) << what;
            if (together.GetOrCreatePlanDay(filled + 1).GetXml() != original.GetOrCreatePlanDay(filled + 1).GetXml())
                ++pushedIntoTheNextDay;
        }
    }
    // The fixtures reach the hard cases: days so full that entries are pushed past midnight into the next day.
    EXPECT_GT(pushedIntoTheNextDay, 10);
}

// ---- The calendar's range --------------------------------------------------------------------------------------

TEST_F(StoreScheduling, TimelineRangeCoversPlanDatesAndDeadlines)
{
    double today = Today();
    double start = 0, end = 0;

    // No tasks: today for 42 days, widened by the category's own deadline.
    store.LoadXml(L"<ROOT><CATEGORY ID=\"1\" NAME=\"Work\" STATUS=\"0\" DEADLINE=\"" + FormatIsoDate(today + 100) +
                  L"\"><DESCRIPTION/></CATEGORY><CATEGORY ID=\"2\" NAME=\"Old\" STATUS=\"0\" DEADLINE=\"" +
                  FormatIsoDate(today - 10) + L"\"><DESCRIPTION/></CATEGORY></ROOT>");
    store.GetTimelineRange(1, FilterInfo(), start, end);
    EXPECT_EQ(today, start);
    EXPECT_EQ(today + 100, end);
    store.GetTimelineRange(2, FilterInfo(), start, end);
    EXPECT_EQ(today - 10, start);
    EXPECT_EQ(today + 42, end);

    // Tasks: from the earliest plan date or deadline, to the latest; the filter chooses the tasks.
    store.LoadXml(PlanXml(L"1:1 2:1:1:2", L"3:1"));
    store.WriteTextAttribute(store.FindTaskNode(1), L"DEADLINE", FormatIsoDate(kMonday + 200).c_str());
    store.WriteTextAttribute(store.FindTaskNode(3), L"DEADLINE", FormatIsoDate(kMonday - 5).c_str());
    PutDay(store, kMonday, L"1=09:00-10:00");
    PutDay(store, kMonday + 300, L"2=09:00-10:00");
    store.GetTimelineRange(0, FilterInfo(), start, end);
    EXPECT_EQ(kMonday - 5, start);
    EXPECT_EQ(kMonday + 300, end);
    store.GetTimelineRange(0, FilterInfo(FilterInfo::ToDo, 0, 0, 0), start, end);
    EXPECT_EQ(kMonday - 5, start);
    EXPECT_EQ(kMonday + 200, end);

    EXPECT_EQ(E_POINTER, StatusOf([&] { store.GetTimelineRange(9, FilterInfo(), start, end); }));
}

// ---- Original estimations and holidays -------------------------------------------------------------------------

TEST_F(StoreScheduling, ResetOriginalEstimations)
{
    store.LoadXml(PlanXml(L"1:2 2:3:3:2", L"3:4"));
    store.ResetOriginalEstimations(1);
    for (int id : {1, 2, 3}) {
        TaskCard task;
        store.GetTask(id, task);
        EXPECT_EQ(task.GetEstimation(), task.GetOriginalEstimation()) << id;
    }
    store.LoadXml(PlanXml(L"1:2 2:3"));
    store.ResetOriginalEstimation(2);
    EXPECT_EQ(L"3.0", store.ReadTextAttribute(store.FindTaskNode(2), L"ORIGINALESTIMATION"));
    EXPECT_EQ(L"", store.ReadTextAttribute(store.FindTaskNode(1), L"ORIGINALESTIMATION"));
    EXPECT_EQ(E_POINTER, StatusOf([&] { store.ResetOriginalEstimation(9); }));
}

TEST_F(StoreScheduling, ToggleHolidaySwitchesTheDay)
{
    const double tuesday = kMonday + 1, saturday = kMonday + 5;
    store.LoadXml(PlanXml(L"", L"", HolidaysXml({kMonday + 10})));
    std::wstring before = store.GetHolidaysSection().GetXml();
    EXPECT_EQ(0, store.IsNonWorkingDay(tuesday));
    EXPECT_EQ(1, store.IsNonWorkingDay(saturday + Time(12, 0)));

    store.ToggleHoliday(tuesday + Time(15, 0));
    store.ToggleHoliday(saturday);
    EXPECT_EQ(1, store.IsNonWorkingDay(tuesday));
    EXPECT_EQ(0, store.IsNonWorkingDay(saturday));
    std::vector<double> dates;
    store.GetHolidays(dates);
    EXPECT_EQ((std::vector<double>{kMonday + 10, tuesday, saturday}), dates);

    store.ToggleHoliday(tuesday);
    store.ToggleHoliday(saturday);
    EXPECT_EQ(before, store.GetHolidaysSection().GetXml());

    // A day listed twice is freed by one toggle.
    store.LoadXml(PlanXml(L"", L"", HolidaysXml({tuesday, tuesday})));
    store.ToggleHoliday(tuesday);
    EXPECT_EQ(0, store.IsNonWorkingDay(tuesday));
}

// ---- Recurrence instances --------------------------------------------------------------------------------------

// 1: every day 08:00-08:30; 2: Mondays 10:00-11:00, fixed; 3: working days only 08:00-08:30 (overlaps 1);
// 4: a rule of a task that is gone.
const wchar_t kRules[] =
    L"<RECURRENCESECTION>"
    L"<RECURRENCE ID=\"1\" PATTERNPERIOD=\"0\" STARTDATE=\"2024-01-01\" STARTTIME=\"08:00\" ENDTIME=\"08:30\"/>"
    L"<RECURRENCE ID=\"2\" PATTERNPERIOD=\"1\" MONDAY=\"1\" STARTDATE=\"2024-01-01\" STARTTIME=\"10:00\" "
    L"ENDTIME=\"11:00\" FIXEDTIME=\"1\"/>"
    L"<RECURRENCE ID=\"3\" PATTERNPERIOD=\"0\" DAYWORKDAY=\"1\" STARTDATE=\"2024-01-01\" STARTTIME=\"08:00\" "
    L"ENDTIME=\"08:30\"/>"
    L"<RECURRENCE ID=\"4\" PATTERNPERIOD=\"0\" STARTDATE=\"2024-01-01\" STARTTIME=\"07:00\" ENDTIME=\"07:30\"/>"
    L"</RECURRENCESECTION>";

TEST_F(StoreScheduling, RecurrenceInstancesOfADate)
{
    store.LoadXml(PlanXml(L"1:1 2:1 3:1", L"", kRules));
    std::vector<TaskPlanEntry> instances(1);
    store.GetRecurrenceInstances(kMonday, instances);
    ASSERT_EQ(3u, instances.size());
    EXPECT_EQ(1, instances[0].GetTaskId());
    EXPECT_EQ(L"T1", instances[0].GetName());
    EXPECT_EQ(L"08:00", instances[0].GetStartIsoText());
    EXPECT_EQ(L"08:30", instances[0].GetEndIsoText());
    EXPECT_EQ(1, instances[0].IsRecurring());
    EXPECT_EQ(2, instances[1].GetTaskId());
    EXPECT_EQ(0, instances[1].IsRecurring());
    EXPECT_EQ(1, instances[1].IsFixedTime());
    EXPECT_EQ(1, instances[2].IsRecurring());
    EXPECT_NE(instances[0].GetId(), instances[1].GetId());

    store.GetRecurrenceInstances(kMonday + 5, instances);
    ASSERT_EQ(1u, instances.size());
    EXPECT_EQ(1, instances[0].GetTaskId());
}

TEST_F(StoreScheduling, MaterialisingTwiceAddsOnce)
{
    store.LoadXml(PlanXml(L"1:1 2:1 3:1", L"", kRules));
    store.MaterializeRecurrences(kMonday);
    const std::wstring once = DayText(store, kMonday);
    // The working-days rule lands on 08:00 as well and the layout moves it behind the other.
    EXPECT_EQ(L"3=08:00-08:30 1=08:30-09:00 2=10:00-11:00", once);
    store.MaterializeRecurrences(kMonday);
    EXPECT_EQ(once, DayText(store, kMonday));
    EXPECT_EQ(L"1", store.ReadTextAttribute(store.FindTaskNode(2), L"STATUS"));
    EXPECT_EQ(kOldDeadline, Deadline(1));

    // On a Saturday only the every-day rule occurs.
    store.MaterializeRecurrences(kMonday + 5);
    std::vector<TaskPlanEntry> saturday;
    store.GetPlanEntries(kMonday + 5, saturday);
    ASSERT_EQ(1u, saturday.size());
    EXPECT_EQ(1, saturday[0].GetTaskId());
}

TEST_F(StoreScheduling, MaterialisingKeepsAWorkingDaysRule)
{
    store.LoadXml(PlanXml(L"1:1 2:1 3:1", L"", kRules));
    store.MaterializeRecurrences(kMonday);
    RecurrenceInfo rule;
    ASSERT_EQ(1, store.GetRecurrence(3, rule));
    EXPECT_EQ(RecurrenceInfo::WorkingDaysOnly, rule.GetDayWorkDay());
    EXPECT_EQ(1, rule.IsPlainDaily());
    EXPECT_EQ(0, rule.OccursOn(kMonday + 5));
    ASSERT_EQ(1, store.GetRecurrence(1, rule));
    EXPECT_EQ(RecurrenceInfo::EveryDay, rule.GetDayWorkDay());
}

} // namespace
