// Find and Find Next through the document, as the find window and the F3 key ask for them, on generated plans:
// the first search for a text, then Find Next one hit after another with the selection following each hit as the
// views move it (and the category tree writing its state into the document, as it does after every change of the
// selected category), in both directions, with the other options; then Find Next after each kind of edit the
// program makes (the search follows the change). The views' own work with a hit (the category's summary) is not
// counted. Goals at 10,000 tasks: the first Find under 300 ms, every Find Next under 50 ms, after an edit too.
//
//   Find_bench.exe [tasks ...]          (default: 1,000, 10,000 and 50,000)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include "bench/PlanGenerator.h"
#include "model/Category.h"
#include "model/DataManager.h"
#include "model/FilterInfo.h"
#include "model/TaskCard.h"
#include "document/CQuorvelantDoc.h"
#include "document/IDocumentUI.h"
#include "document/Observer.h"
#include "kit/TimingProbe.h"
#include "support/Bench.h"

namespace {

constexpr double kFindNextGoalMs = 50;

std::wstring MakePlanText(int tasks)
{
    bench::PlanShape shape;
    shape.tasks = tasks;
    std::string text;
    bench::GeneratePlan(shape, text);
    std::wstring wide;
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    wide.resize(static_cast<size_t>(length));
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

// What the views do with a hit: the category tree selects its category (and stores its state in the document),
// the task list selects the task.
class SelectionFollower : public IObserver {
public:
    explicit SelectionFollower(CQuorvelantDoc& doc) : m_doc(doc) {}
    void OnUpdate(ISubject*, int hint) override
    {
        if (hint != HintFindHit)
            return;
        double start = bench::Now();
        m_inUpdate = true;
        ++hits;
        SearchResults& found = m_doc.GetSearchResults();
        if (found.GetFoundCategoryId() != m_doc.GetCurrentCategory()) {
            m_doc.SetCurrentCategory(found.GetFoundCategoryId());
            m_doc.SetSelectedCategory(found.GetFoundCategoryId());
        }
        std::vector<int> tasks;
        if (found.IsTaskFound())
            tasks.push_back(found.GetFoundTaskId());
        m_doc.SetSelectedTasks(tasks);
        m_inUpdate = false;
        viewSeconds += bench::Now() - start;
    }

    // The summary the category change asks for is counted once the hit's notification is through, outside
    // OnUpdate; it is the views' time too, so the status bar's probe adds it.
    class SummaryTimer : public kit::ITimingSink {
    public:
        explicit SummaryTimer(SelectionFollower& follower) : m_follower(follower) {}
        void Enter(const void* key, const char*) override
        {
            m_open.push_back(key);
            if (key == kit::kProbeStatusBar && std::count(m_open.begin(), m_open.end(), key) == 1)
                m_start = bench::Now();
        }
        void Leave() override
        {
            const void* key = m_open.back();
            m_open.pop_back();
            if (key == kit::kProbeStatusBar && std::count(m_open.begin(), m_open.end(), key) == 0 &&
                !m_follower.m_inUpdate)
                m_follower.viewSeconds += bench::Now() - m_start;
        }

    private:
        SelectionFollower& m_follower;
        std::vector<const void*> m_open;
        double m_start = 0;
    };

    int hits = 0;
    // The time the views take with the hit (the category's summary): not the search's.
    double viewSeconds = 0;

private:
    CQuorvelantDoc& m_doc;
    bool m_inUpdate = false;
};

struct Figures {
    double first = 0;
    std::vector<double> next;
    long orderings = 0;  // how often the hits were put in order (1: only by the first Find)
};

void Print(const char* what, const Figures& figures, int hits)
{
    std::vector<double> sorted = figures.next;
    std::sort(sorted.begin(), sorted.end());
    double median = bench::Median(figures.next);
    double worst = sorted.empty() ? 0 : sorted.back();
    std::printf("  %-40s first Find %7.1f ms   Find Next x%-2zu median %6.2f ms  worst %6.2f ms   (%d hits, %ld "
                "searches)\n",
                what, figures.first * 1000, figures.next.size(), median * 1000, worst * 1000, hits,
                figures.orderings);
}

Figures Run(CQuorvelantDoc& doc, SelectionFollower& follower, const wchar_t* text, int forward, int matchCase,
            int wholeWord, int regularExpression, int nexts)
{
    Figures figures;
    follower.hits = 0;
    long orderings = doc.GetSearchResults().Orderings();
    follower.viewSeconds = 0;
    double start = bench::Now();
    doc.FindText(text, forward, matchCase, wholeWord, regularExpression);
    figures.first = bench::Now() - start - follower.viewSeconds;
    for (int i = 0; i < nexts; ++i) {
        follower.viewSeconds = 0;
        start = bench::Now();
        doc.OnFindNext();
        figures.next.push_back(bench::Now() - start - follower.viewSeconds);
    }
    figures.orderings = doc.GetSearchResults().Orderings() - orderings;
    return figures;
}

void Bench(int taskCount)
{
    std::printf("-- find on a plan of %d tasks\n", taskCount);
    std::wstring plan = MakePlanText(taskCount);
    NoDocumentUI quiet;
    CQuorvelantDoc doc;
    doc.SetUserInterface(&quiet);
    SelectionFollower follower(doc);
    doc.Attach(&follower);
    SelectionFollower::SummaryTimer summaries(follower);
    kit::SetTimingSink(&summaries);

    auto fresh = [&] {
        DataManager& store = doc.GetDataManager();
        store.LoadXml(plan);
        store.OnLoaded();
        doc.SetCurrentCategory(0);
        doc.SetSelectedTasks({});
    };

    struct Case {
        const char* what;
        const wchar_t* text;
        int forward, matchCase, wholeWord, regularExpression;
    } cases[] = {
        {"a common word, down", L"review", 1, 0, 0, 0},
        {"a common word, up", L"review", 0, 0, 0, 0},
        {"a rare word beyond ASCII, match case", L"\u00c5ngstr\u00f6m", 1, 1, 0, 0},
        {"two words, whole word only", L"tax return", 1, 0, 1, 0},
        {"a regular expression", L"bud[a-z]+t|inv.ice", 1, 0, 0, 1},
        {"nothing matches", L"zzz-no-such-text", 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        fresh();
        Figures figures = Run(doc, follower, c.text, c.forward, c.matchCase, c.wholeWord, c.regularExpression, 30);
        Print(c.what, figures, follower.hits);
    }

    // A second text on the same plan: the first Find of it runs with what the first search read of the plan.
    fresh();
    Run(doc, follower, L"review", 1, 0, 0, 0, 1);
    Figures second = Run(doc, follower, L"budget", 1, 0, 0, 0, 10);
    Print("a second text on the same plan", second, follower.hits);

    // An edit between two Find Next, of each kind the program makes: the next Find Next follows the change. The
    // edits go through the document as the windows make them, all over the plan; the edit itself is not timed.
    std::vector<int> categoryIds;
    {
        std::vector<Category> top;
        doc.GetSubCategories(0, top);
        for (const Category& category : top) {
            categoryIds.push_back(category.GetId());
            std::vector<Category> below;
            doc.GetSubCategories(category.GetId(), below);
            for (const Category& sub : below)
                categoryIds.push_back(sub.GetId());
        }
    }
    auto spreadCategory = [&](int i) { return categoryIds.empty() ? 0 : categoryIds[(i * 7919) % categoryIds.size()]; };
    // A task of a category spread over the plan; 0 when it holds none.
    auto spreadTask = [&](int i) {
        std::vector<TaskCard> tasks;
        doc.GetDataManager().GetTasks(spreadCategory(i), tasks, FilterInfo(0, 0, 0, spreadCategory(i)), 0, 0, 0);
        return tasks.empty() ? 0 : tasks[static_cast<size_t>(i) % tasks.size()].GetId();
    };
    auto withTask = [&](int i, const std::function<void(TaskCard&)>& change) {
        TaskCard task;
        int id = spreadTask(i);
        if (id && doc.GetTask(id, task, 0)) {
            change(task);
            doc.UpdateTask(task);
        }
    };
    struct EditKind {
        const char* what;
        std::function<void(int)> edit;
    } kinds[] = {
        {"rename a task", [&](int i) { withTask(i, [](TaskCard& t) { t.SetName((t.GetName() + L" (reviewed)").c_str()); }); }},
        {"change a task's description",
         [&](int i) { withTask(i, [](TaskCard& t) { t.SetDescription((t.GetDescription() + L" review").c_str()); }); }},
        {"change a task's priority", [&](int i) { withTask(i, [](TaskCard& t) { t.SetImportance((t.GetImportance() + 1) % 4); }); }},
        {"complete a task", [&](int i) { withTask(i, [](TaskCard& t) { t.SetStatus(TaskCard::Completed); }); }},
        {"add a task", [&](int i) {
             doc.SetCurrentCategory(spreadCategory(i));
             TaskCard task(L"Review the added task", L"", 2.0, 0, TaskCard::Important, TaskCard::New);
             doc.AddTask(task);
         }},
        {"delete a task", [&](int i) {
             if (int id = spreadTask(i))
                 doc.DeleteTask(id);
         }},
        {"move a task to another category", [&](int i) {
             if (int id = spreadTask(i))
                 doc.MoveTasks(spreadCategory(i + 1), {id});
         }},
        {"rename a category", [&](int i) {
             Category category;
             if (doc.GetCategory(spreadCategory(i), category)) {
                 category.SetName((category.GetName() + L" review").c_str());
                 doc.UpdateCategory(category);
             }
         }},
        {"add a category", [&](int i) {
             Category category(L"Review board", L"", 0, Category::Open);
             doc.AddCategory(spreadCategory(i), category);
         }},
        {"delete a category", [&](int i) { doc.DeleteCategory(spreadCategory(i)); }},
    };
    std::printf("  Find Next after an edit (goal: under %.0f ms at 10,000 tasks):\n", kFindNextGoalMs);
    for (const EditKind& kind : kinds) {
        fresh();
        Run(doc, follower, L"review", 1, 0, 0, 0, 3);
        long orderings = doc.GetSearchResults().Orderings();
        long reads = doc.GetSearchResults().PlanReads();
        std::vector<double> afterEdit;
        for (int i = 0; i < 7; ++i) {
            kind.edit(i);
            follower.viewSeconds = 0;
            double start = bench::Now();
            doc.OnFindNext();
            afterEdit.push_back(bench::Now() - start - follower.viewSeconds);
        }
        double median = bench::Median(afterEdit) * 1000;
        // The goal holds at the medium plan; beside the figure, whether it is met there.
        const char* verdict = taskCount != bench::kMediumPlanTasks ? "" : median < kFindNextGoalMs ? "  met" : "  OVER";
        std::printf("    %-36s median %7.1f ms  worst %7.1f ms   goal %.0f ms%s   (%ld whole orderings, %ld whole "
                    "readings)\n",
                    kind.what, median, *std::max_element(afterEdit.begin(), afterEdit.end()) * 1000, kFindNextGoalMs,
                    verdict, doc.GetSearchResults().Orderings() - orderings, doc.GetSearchResults().PlanReads() - reads);
    }
    kit::SetTimingSink(nullptr);
    doc.Detach(&follower);
}

} // namespace

int RunBenchmark(int argc, char** argv)
{
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        int tasks = std::atoi(argv[i]);
        if (tasks > 0)
            sizes.push_back(tasks);
    }
    if (sizes.empty())
        sizes = {bench::kSmallPlanTasks, bench::kMediumPlanTasks, bench::kLargePlanTasks};
    for (int tasks : sizes)
        Bench(tasks);
    return 0;
}
