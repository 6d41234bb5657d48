// Single plan-entry operations in a plan of 10,000 tasks with one entry each, ten entries a day over 1,000 days:
// reading a day, adding, changing, moving and deleting one entry (each put back so every call sees the same
// plan), and the questions asked of one task's entries.
#include <cstdio>
#include "core/Options.h"
#include "model/Category.h"
#include "model/DataManager.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"
#include "support/Bench.h"

namespace {

const int kTasks = 10000;
const int kTasksPerCategory = 20;
const int kEntriesPerDay = 10;
const double kFirstDay = 45300;

double Time(int hour, int minute)
{
    return (hour * 60 + minute) / 1440.0;
}

// Task i has entry i, on day (i - 1) / 10, from 8:00 in half-hour steps.
void Build(DataManager& store)
{
    store.New();
    XmlNode category;
    for (int id = 1; id <= kTasks; ++id) {
        if ((id - 1) % kTasksPerCategory == 0) {
            category = store.AppendElement(store.GetRootElement(), L"CATEGORY");
            Category record(L"Category", L"", 0, 0);
            record.SetId(id / kTasksPerCategory + 1);
            store.WriteCategoryElement(category, record);
        }
        TaskCard task(L"Task", L"A description", 2.5, 45300, 1, 1);
        task.SetId(id);
        store.WriteTaskElement(store.AppendElement(category, L"TASK"), task);
    }
    for (int id = 1; id <= kTasks; ++id) {
        int slot = (id - 1) % kEntriesPerDay;
        TaskPlanEntry entry(id, Time(8, 0) + slot * Time(0, 30), Time(8, 30) + slot * Time(0, 30), L"", L"", 0, 0);
        entry.SetId(id);
        store.WritePlanEntryElement(
            store.AppendElement(store.GetOrCreatePlanDay(kFirstDay + (id - 1) / kEntriesPerDay), L"PLANENTRY"),
            entry);
    }
}

double DayOf(long i)
{
    return kFirstDay + (i * 37) % (kTasks / kEntriesPerDay);
}

int TaskOf(long i)
{
    return static_cast<int>((i * 7919) % kTasks) + 1;
}

} // namespace

int RunBenchmark(int, char**)
{
    Options::SetAllowSimultaneous(0);
    std::printf("-- %d tasks, %d plan entries, %d a day\n", kTasks, kTasks, kEntriesPerDay);
    DataManager store;
    double start = bench::Now();
    Build(store);
    store.LoadXml(store.GetXml());
    store.OnLoaded();
    bench::Report("build and reload the plan", 1, bench::Now() - start);
    volatile double sink = 0;

    bench::Measure("first GetLastPlanDate after a load (reads all entries)", 1,
                   [&](long) { sink = sink + store.GetLastPlanDate(1); });
    // What every operation is built from, for comparison.
    bench::Measure("  one option read from the registry", 2000,
                   [&](long) { sink = sink + Options::GetAllowSimultaneous(); });
    bench::Measure("  ReadPlanEntryElement of a found entry", 2000, [&](long i) {
        TaskPlanEntry entry;
        store.ReadPlanEntryElement(store.FindPlanEntryNode(TaskOf(i)), entry);
        sink = sink + entry.GetEnd();
    });
    bench::Measure("  GetTask", 2000, [&](long i) {
        TaskCard task;
        store.GetTask(TaskOf(i), task);
        sink = sink + task.GetStatus();
    });
    bench::Measure("GetPlanEntries (a day of 10)", 2000, [&](long i) {
        std::vector<TaskPlanEntry> entries;
        store.GetPlanEntries(DayOf(i), entries);
        sink = sink + entries.size();
    });
    bench::Measure("GetPlanEntry", 5000, [&](long i) {
        TaskPlanEntry entry;
        store.GetPlanEntry(TaskOf(i), entry);
        sink = sink + entry.GetEnd();
    });
    bench::Measure("GetLastPlanDate", 5000, [&](long i) { sink = sink + store.GetLastPlanDate(TaskOf(i)); });
    bench::Measure("GetNextFreeStartTime", 2000,
                   [&](long i) { sink = sink + store.GetNextFreeStartTime(DayOf(i), 0, 0); });

    // Each added entry lands in the middle of its day and pushes the rest of the day on; deleting it leaves the
    // day pushed, so the entries go to days of their own.
    bench::Measure("AddPlanEntry + DeletePlanEntry (an empty day)", 2000, [&](long i) {
        TaskPlanEntry entry(TaskOf(i), Time(10, 0), Time(11, 0), L"", L"", 0, 0);
        store.AddPlanEntry(kFirstDay - 1 - i % 300, entry, 1, 1);
        store.DeletePlanEntry(entry.GetId());
    });
    bench::Measure("AddPlanEntry into a day of 10, pushing 6", 1000, [&](long i) {
        TaskPlanEntry entry(TaskOf(i), Time(10, 0), Time(10, 1), L"", L"", 0, 0);
        store.AddPlanEntry(DayOf(i), entry, 1, 1);
    });
    bench::Measure("UpdatePlanEntry (same times)", 2000, [&](long i) {
        TaskPlanEntry entry;
        store.GetPlanEntry(TaskOf(i), entry);
        store.UpdatePlanEntry(entry, 0);
    });
    bench::Measure("MovePlanEntry to the day's start and back", 1000, [&](long i) {
        int id = TaskOf(i);
        TaskPlanEntry entry;
        store.GetPlanEntry(id, entry);
        double day = store.GetParentDayDate(store.FindPlanEntryNode(id));
        store.MovePlanEntry(day, Time(6, 0), id, 0);
        store.MovePlanEntry(day, entry.GetStart(), id, 0);
    });
    bench::Measure("DeletePlanEntry of a task's only entry", 2000,
                   [&](long i) { store.DeletePlanEntry(TaskOf(i)); });
    if (sink == -1)
        std::printf("\n");
    return 0;
}
