// Find and Find Next through the document, as the find window and the F3 key ask for them, on generated plans:
// the first search for a text, then Find Next one hit after another with the selection following each hit as the
// views move it (and the category tree writing its state into the document, as it does after every change of the
// selected category), in both directions, with the other options; after an edit of a task the next Find Next
// searches again. The views' own work with a hit (the category's summary) is not counted. Goals at 10,000 tasks: the first Find under 300 ms, every following Find Next under 50 ms.
//
//   Find_bench.exe [tasks ...]          (default: 1,000, 10,000 and 50,000)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "bench/PlanGenerator.h"
#include "model/DataManager.h"
#include "model/TaskCard.h"
#include "document/CQuorvelantDoc.h"
#include "document/IDocumentUI.h"
#include "document/Observer.h"
#include "support/Bench.h"

namespace {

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
        viewSeconds += bench::Now() - start;
    }
    int hits = 0;
    // The time the views take with the hit (the category's summary): not the search's.
    double viewSeconds = 0;

private:
    CQuorvelantDoc& m_doc;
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

    // An edit of a task between two Find Next: the next one searches the changed plan again.
    fresh();
    Run(doc, follower, L"review", 1, 0, 0, 0, 3);
    std::vector<double> afterEdit;
    for (int i = 0; i < 5; ++i) {
        TaskCard task;
        if (doc.GetTask(doc.GetSelectedTaskId(), task, 0)) {
            task.SetName((task.GetName() + L" (reviewed)").c_str());
            doc.UpdateTask(task);
        }
        follower.viewSeconds = 0;
        double start = bench::Now();
        doc.OnFindNext();
        afterEdit.push_back(bench::Now() - start - follower.viewSeconds);
    }
    std::printf("  %-44s Find Next after an edit: median %7.1f ms\n", "a task renamed before each Find Next",
                bench::Median(afterEdit) * 1000);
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
