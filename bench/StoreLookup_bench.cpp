// Look-up of records by ID in plans of 500 and 8,000 tasks (in categories of 20): the store's remembered
// look-ups against the plain XPath search they replace, and what building the memory costs after a load.
#include <cstdio>
#include "model/Category.h"
#include "model/DataManager.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"
#include "support/Bench.h"

namespace {

// Each category holds this many tasks: Build opens a new CATEGORY every 20 IDs, and the category
// look-ups below draw their IDs from taskCount / kTasksPerCategory.
const int kTasksPerCategory = 20;

void Build(DataManager& store, int taskCount)
{
    store.New();
    XmlNode category;
    for (int id = 1; id <= taskCount; ++id) {
        // A new category opens at task IDs 1, 21, 41 and so on, so the tasks after it go into that
        // category.
        if ((id - 1) % kTasksPerCategory == 0) {
            category = store.AppendElement(store.GetRootElement(), L"CATEGORY");
            Category record(L"Category", L"", 0, 0);
            // Numbers categories 1, 2, 3 and so on: id 1 gives 1/20+1 = 1, and id 21 gives 2.
            record.SetId(id / kTasksPerCategory + 1);
            store.WriteCategoryElement(category, record);
        }
        TaskCard task(L"Task", L"A description", 2.5, 45300, 1, 1);
        task.SetId(id);
        store.WriteTaskElement(store.AppendElement(category, L"TASK"), task);
        TaskPlanEntry entry(id, 0.375, 0.5, L"", L"", 0, 0);
        entry.SetId(id);
        // Spreads the entries over 60 days (45300 to 45359), so the GetOrCreatePlanDay measurement
        // below only finds days that exist.
        store.WritePlanEntryElement(store.AppendElement(store.GetOrCreatePlanDay(45300 + id % 60), L"PLANENTRY"),
                                    entry);
    }
}

void Run(int taskCount)
{
    std::printf("-- %d tasks, %d plan entries\n", taskCount, taskCount);
    DataManager store;
    double start = bench::Now();
    Build(store, taskCount);
    bench::Report("build the plan through the store", taskCount, bench::Now() - start);
    // Saving and loading the text gives a freshly loaded store, so the next look-up has no
    // remembered positions yet.
    EString xml = store.GetXml();
    // Each measured call adds its result to sink, which gives the calls a use so they are not
    // optimised away.
    volatile long sink = 0;

    store.LoadXml(xml);
    bench::Measure("first FindTaskNode after a load (reads all tasks)", 1,
                   [&](long) { sink = sink + (store.FindTaskNode(taskCount / 2) ? 1 : 0); });
    // (i*37) % taskCount + 1 scatters IDs over 1..taskCount; with i=14 and 500 tasks it gives 518
    // % 500 + 1 = 19.
    bench::Measure("FindTaskNode", 20000,
                   [&](long i) { sink = sink + (store.FindTaskNode((i * 37) % taskCount + 1) ? 1 : 0); });
    bench::Measure("FindPlanEntryNode", 20000,
                   [&](long i) { sink = sink + (store.FindPlanEntryNode((i * 37) % taskCount + 1) ? 1 : 0); });
    bench::Measure("FindCategoryNode", 20000, [&](long i) {
        sink = sink + (store.FindCategoryNode((i * 7) % (taskCount / kTasksPerCategory) + 1) ? 1 : 0);
    });
    bench::Measure("GetOrCreatePlanDay (existing)", 20000,
                   [&](long i) { sink = sink + (store.GetOrCreatePlanDay(45300 + i % 60) ? 1 : 0); });
    // These IDs are all above taskCount, so the remembered look-up misses and the store searches;
    // only 20 repetitions are run for that reason.
    bench::Measure("FindTaskNode of an ID that is not there (searches)", 20,
                   [&](long i) { sink = sink + (store.FindTaskNode(taskCount + 1 + i) ? 1 : 0); });

    XmlDocument document = store.GetDocument(true);
    wchar_t xpath[64];
    bench::Measure("  plain XPath //TASK[@ID], for comparison", 200, [&](long i) {
        swprintf(xpath, 64, L"//TASK[@ID=\"%ld\"]", (i * 37) % taskCount + 1);
        sink = sink + (document.SelectSingleNode(xpath) ? 1 : 0);
    });
    bench::Measure("ReadTaskElement of a found task", 20000, [&](long i) {
        TaskCard task;
        store.ReadTaskElement(store.FindTaskNode((i * 37) % taskCount + 1), task);
        sink = sink + task.GetId();
    });
    bench::Measure("OnLoaded (largest IDs of seven kinds)", 3, [&](long) { store.OnLoaded(); });
    // This test reads sink after every measurement.
    if (sink == -1)
        std::printf("\n");
}

} // namespace

int RunBenchmark(int, char**)
{
    Run(500);
    Run(8000);
    return 0;
}
