// The document's task operations on a generated plan of 10,000 tasks: what the views call when the user works
// on a large selection (delete, move, copy, rebase, a batch edit of priority or deadline) and what every filter
// or category change costs (the task list and the summary). Deleting a selection is timed both ways: one
// DeleteTask per task, as a view would loop, and the one DeleteTasks call for the whole list.
//
//   DocumentTasks_bench.exe [tasks]          (default 10,000)
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include "bench/PlanGenerator.h"
#include "model/Category.h"
#include "model/DataManager.h"
#include "model/TaskCard.h"
#include "document/CQuorvelantDoc.h"
#include "document/IDocumentUI.h"
#include "support/Bench.h"

namespace {

struct Plan {
    std::wstring xml;
    std::vector<int> taskIds;  // every task, in document order
};

Plan MakePlan(int tasks)
{
    bench::PlanShape shape;
    shape.tasks = tasks;
    std::string text;
    bench::GeneratePlan(shape, text);
    Plan plan;
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    plan.xml.resize(static_cast<size_t>(length));
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &plan.xml[0], length);
    return plan;
}

void Load(CQuorvelantDoc& doc, const Plan& plan)
{
    DataManager& store = doc.GetDataManager();
    store.LoadXml(plan.xml);
    store.OnLoaded();
    doc.SetStatusFilter(0);
    doc.SetDeadlineFilter(0);
    doc.SetPriorityFilter(0);
    doc.SetTransparentCategories(1);
}

// The first count tasks of the document (the task list's order at the root).
std::vector<int> FirstTasks(CQuorvelantDoc& doc, size_t count)
{
    std::vector<TaskCard> tasks;
    doc.SetCurrentCategory(0);
    doc.GetTasks(tasks, 0, 0);
    std::vector<int> ids;
    for (size_t i = 0; i < tasks.size() && i < count; ++i)
        ids.push_back(tasks[i].GetId());
    return ids;
}

void Time(const char* label, long calls, const std::function<void()>& body)
{
    double start = bench::Now();
    body();
    bench::Report(label, calls, bench::Now() - start);
}

} // namespace

int RunBenchmark(int argc, char** argv)
{
    int taskCount = argc > 1 ? std::atoi(argv[1]) : bench::kMediumPlanTasks;
    if (taskCount <= 0)
        taskCount = bench::kMediumPlanTasks;
    std::printf("-- document task operations on a plan of %d tasks\n", taskCount);
    Plan plan = MakePlan(taskCount);
    NoDocumentUI quiet;
    CQuorvelantDoc doc;
    doc.SetUserInterface(&quiet);
    Load(doc, plan);

    Time("task list of the root (all tasks, with hours)", 1, [&] {
        std::vector<TaskCard> tasks;
        doc.GetTasks(tasks, 1, 1);
    });
    Time("summary recount at the root", 1, [&] { doc.SetCurrentCategory(0); });
    Time("status filter change (recount, notify)", 1, [&] { doc.SetStatusFilter(1); });
    doc.SetStatusFilter(0);

    for (size_t selection : {size_t(1000), size_t(taskCount)}) {
        std::printf("-- a selection of %zu tasks\n", selection);
        Load(doc, plan);
        std::vector<int> ids = FirstTasks(doc, selection);
        long calls = static_cast<long>(ids.size());
        doc.SetSelectedTasks(ids);
        Time("copy the selection as XML", calls, [&] { doc.CopyTasksAsXml(); });
        // A batch edit as the task list makes it: the tasks read, changed and written in one call each.
        std::vector<TaskCard> tasks;
        Time("read the selection (with hours and rule flags)", calls, [&] { doc.GetTasksById(ids, tasks); });
        Time("priority of the selection", calls, [&] {
            for (TaskCard& task : tasks)
                task.SetImportance(TaskCard::Urgent);
            doc.UpdateTasks(tasks);
        });
        Time("deadline and priority of the selection", calls, [&] {
            for (TaskCard& task : tasks) {
                task.SetImportance(TaskCard::Important);
                task.SetDeadline(task.GetDeadline() + 30);
            }
            doc.UpdateTasks(tasks);
        });
        Time("task list of the root after the batch", 1, [&] {
            std::vector<TaskCard> listed;
            doc.GetTasks(listed, 1, 1);
        });
        Time("largest remaining hours of the selection", calls, [&] { doc.GetMaxRemaining(ids); });
        Time("rebase estimations, one task at a time", calls, [&] {
            for (int id : ids)
                doc.ResetTaskEstimation(id);
        });
        std::vector<Category> top;
        doc.GetSubCategories(0, top);
        if (!top.empty())
            Time("move the selection to a category", calls, [&] { doc.MoveTasks(top.front().GetId(), ids); });
        Time("delete the selection in one call", calls, [&] { doc.DeleteTasks(ids); });
        Time("task list of the root after the delete", 1, [&] {
            std::vector<TaskCard> listed;
            doc.GetTasks(listed, 1, 1);
        });
        Load(doc, plan);
        Time("delete the selection one task at a time", calls, [&] {
            for (int id : ids)
                doc.DeleteTask(id);
        });
    }
    Load(doc, plan);
    Time("rebase the estimations of the whole plan", taskCount, [&] { doc.ResetCategoryEstimations(0); });
    return 0;
}
