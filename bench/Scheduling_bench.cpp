// The planning operations over many tasks in a plan of 10,000 tasks with one plan entry each (ten a day over
// 1,000 days) and 200 recurrence rules: arranging the deadlines of every task, the calendar's date range over the
// whole tree, resetting every original estimation, carrying a day over and materialising a day's rules.
#include <cstdio>
#include <vector>
#include "core/Options.h"
#include "model/Category.h"
#include "model/DataManager.h"
#include "model/FilterInfo.h"
#include "model/RecurrenceInfo.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"
#include "support/Bench.h"

namespace {

// Builds a store in memory with 10,000 tasks in 500 categories, their plan entries, 50 holidays
// and 200 rules, then times each planning operation on it. Build fills the store through the
// element writers. RunBenchmark sets the options first, then times the build together with a
// reload from the store's own XML. It then times each operation in turn on the same store, so each
// measurement runs on the store as the earlier ones left it.
const int kTasks = 10000;
const int kTasksPerCategory = 20;
const int kEntriesPerDay = 10;
const int kRules = 200;
const double kFirstDay = 45300;

double Time(int hour, int minute)
{
    // Returns a fraction of a day, so times add straight to day numbers: Time(8, 0) is 480 / 1440
    // = 0.333.
    return (hour * 60 + minute) / 1440.0;
}

void Build(DataManager& store)
{
    store.New();
    XmlNode category;
    for (int id = 1; id <= kTasks; ++id) {
        // A category opens before tasks 1, 21, 41 and so on. Its ID, id / 20 + 1, is then 1, 2, 3,
        // so IDs run 1 to 500, the range the one-category measurement asks for.
        if ((id - 1) % kTasksPerCategory == 0) {
            category = store.AppendElement(store.GetRootElement(), L"CATEGORY");
            Category record(L"Category", L"", 0, 0);
            record.SetId(id / kTasksPerCategory + 1);
            store.WriteCategoryElement(category, record);
        }
        TaskCard task(L"Task", L"A description", 2.5 + id % 7, kFirstDay + id % 300, id % 4, id % 3);
        task.SetId(id);
        store.WriteTaskElement(store.AppendElement(category, L"TASK"), task);
    }
    for (int id = 1; id <= kTasks; ++id) {
        // Ten consecutive entries share a day. Slots 0 to 9 fill half hours from 8:00 to 13:00,
        // and day (id - 1) / 10 spreads them over 1,000 days.
        int slot = (id - 1) % kEntriesPerDay;
        TaskPlanEntry entry(id, Time(8, 0) + slot * Time(0, 30), Time(8, 30) + slot * Time(0, 30), L"", L"", 0, 0);
        entry.SetId(id);
        store.WritePlanEntryElement(
            store.AppendElement(store.GetOrCreatePlanDay(kFirstDay + (id - 1) / kEntriesPerDay), L"PLANENTRY"),
            entry);
    }
    XmlNode holidays = store.GetHolidaysSection();
    for (int i = 0; i < 50; ++i)
        store.WriteHolidayElement(store.AppendElement(holidays, L"HOLIDAY"), kFirstDay + i * 17);
    // Weekly rules spread over the weekdays, each day's ones one after another from 6:00 (about 29 a day),
    // and a few daily ones in the evening.
    for (int i = 0; i < kRules; ++i) {
        RecurrenceInfo rule;
        // Rule IDs are 1, 51, 101 and so on, one task in 50.
        rule.SetId(1 + i * (kTasks / kRules));
        rule.SetStartDate(kFirstDay);
        if (i < kRules - 5) {
            rule.SetPatternPeriod(RecurrenceInfo::Weekly);
            if (i % 7 == 0) rule.SetSunday(1);
            if (i % 7 == 1) rule.SetMonday(1);
            if (i % 7 == 2) rule.SetTuesday(1);
            if (i % 7 == 3) rule.SetWednesday(1);
            if (i % 7 == 4) rule.SetThursday(1);
            if (i % 7 == 5) rule.SetFriday(1);
            if (i % 7 == 6) rule.SetSaturday(1);
            // Rules for the same weekday follow each other 20 minutes apart. i / 7 runs 0 to 27,
            // so the last starts at 15:00.
            rule.MoveStart(Time(6, 0) + (i / 7) * Time(0, 20));
            rule.SetEnd(rule.GetStart() + Time(0, 15));
        } else {
            rule.SetPatternPeriod(RecurrenceInfo::Daily);
            // For i from 195 to 199 these start between 20:50 and 20:10.
            rule.MoveStart(Time(20, 0) + (kRules - i) * Time(0, 10));
            rule.SetEnd(rule.GetStart() + Time(0, 10));
        }
        store.SetRecurrence(rule, 0);
    }
}

} // namespace

int RunBenchmark(int, char**)
{
    Options::SetAllowSimultaneous(0);
    Options::SetIsAutoSatSun(1);
    std::printf("-- %d tasks, %d plan entries, %d a day, %d recurrence rules\n", kTasks, kTasks, kEntriesPerDay,
                kRules);
    DataManager store;
    double start = bench::Now();
    Build(store);
    store.LoadXml(store.GetXml());
    store.OnLoaded();
    bench::Report("build and reload the plan", 1, bench::Now() - start);
    double rangeStart = 0, rangeEnd = 0;

    bench::Measure("ArrangeDeadlines of every task, 8 hours a day", 1,
                   [&](long) { store.ArrangeDeadlines(0, FilterInfo::AllStatuses, kFirstDay, 8); });
    bench::Measure("ArrangeDeadlines again (look-ups known)", 1,
                   [&](long) { store.ArrangeDeadlines(0, FilterInfo::ToDo, kFirstDay, 8); });
    bench::Measure("GetTimelineRange of the whole tree", 3,
                   [&](long) { store.GetTimelineRange(0, FilterInfo(), rangeStart, rangeEnd); });
    bench::Measure("GetTimelineRange of one category", 100, [&](long i) {
        store.GetTimelineRange(static_cast<int>(i % (kTasks / kTasksPerCategory)) + 1, FilterInfo(), rangeStart,
                               rangeEnd);
    });
    bench::Measure("ResetOriginalEstimations of every task", 1, [&](long) { store.ResetOriginalEstimations(0); });
    // Days 100, 107 and so on up to 233 lie within the 1,000 plan days, so each holds ten entries.
    bench::Measure("CarryOverUnfinished of a day of 10 entries", 20,
                   [&](long i) { store.CarryOverUnfinished(kFirstDay + 100 + i * 7); });
    std::vector<TaskPlanEntry> instances;
    bench::Measure("GetRecurrenceInstances of a day", 20,
                   [&](long i) { store.GetRecurrenceInstances(kFirstDay + 400 + i, instances); });
    // Days from 1100 lie past the last plan day, so each holds only what the rules give: about 28
    // weekly rules for its weekday plus the 5 daily ones.
    bench::Measure("MaterializeRecurrences of a day (about 30 entries)", 5,
                   [&](long i) { store.MaterializeRecurrences(kFirstDay + 1100 + i); });
    bench::Measure("ScheduleTasks of 8 tasks", 20, [&](long i) {
        std::vector<int> ids;
        for (int k = 0; k < 8; ++k)
            ids.push_back(static_cast<int>((i * 8 + k) * 37 % kTasks) + 1);
        store.ScheduleTasks(kFirstDay + 1200 + i, Time(9, 0), ids, 0.5, 2);
    });
    return 0;
}
