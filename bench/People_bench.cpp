// The people pane on plans of many persons, as the user meets it: the real main frame with every real pane,
// started on the plan until the people tree holds every person and the program has been answering for a
// second; the longest stretch in which the window thread kept a message waiting; a second start handing the
// same plan over; the refills every change of the plan asks of the pane; Exit, with the plan open and while it
// opens. And the store's reading of the people alone, without windows.
//
//   People_bench.exe generate <persons> <per group> <file> [tasks]
//                                                           writes a plan of 1,000 tasks (or as many as given)
//                                                           and the persons, all in one group (per group 0) or
//                                                           in groups of that size; 0 persons: the usual people
//   People_bench.exe store <file>                           the store's reading of the people, median of 5
//   People_bench.exe run <file>                             the start, the hand-over, the refills and Exit
//   People_bench.exe exit <file> <ms>                       Exit that many ms after the main window exists
//
// Figures are printed as "@<tab>name<tab>value<tab>unit" lines besides the readable ones; scripts/bench-people.sh
// runs every size and layout and prints the table. The run keeps to its own settings (a sandboxed registry) and
// answers every question itself; every wait has a time-out.
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "bench/PlanGenerator.h"
#include "core/CommandLine.h"
#include "core/Options.h"
#include "kit/MessageLoop.h"
#include "kit/TimingProbe.h"
#include "kit/TreeView.h"
#include "model/DataManager.h"
#include "model/Person.h"
#include "shell/CMainFrame.h"
#include "shell/HandOver.h"
#include "support/Bench.h"
#include "support/BenchSandbox.h"
#include "support/QuietUI.h"
#include "support/WatchThread.h"

namespace {

constexpr double kStepTimeoutSeconds = 600;
// A WM_NULL kept waiting longer than this means the window thread was busy; a step is over once the window
// has answered every one within it for kSteadySeconds.
constexpr double kAnswerSeconds = 0.1;
constexpr double kSteadySeconds = 1.0;

void Figure(const char* name, double value, const char* unit = "ms")
{
    std::printf("%-64s %10.1f %s\n", name, value, unit);
    std::printf("@\t%s\t%.2f\t%s\n", name, value, unit);
    std::fflush(stdout);
}

// Where the time of a step went: the time inside each probe less the probes nested in it, by label; the views'
// notifications by the view.
class Breakdown : public kit::ITimingSink {
public:
    void Name(const void* key, const char* label) { m_names.push_back({key, label}); }
    void Start()
    {
        m_self.clear();
        m_stack.clear();
        kit::SetTimingSink(this);
    }
    void Enter(const void* key, const char* name) override
    {
        std::string label = name ? name : "another observer";
        for (const auto& known : m_names)
            if (!name && known.first == key)
                label = known.second;
        m_stack.push_back({label, bench::Now(), 0});
    }
    void Leave() override
    {
        if (m_stack.empty())
            return;
        Open open = m_stack.back();
        m_stack.pop_back();
        double spent = bench::Now() - open.start;
        Add(open.label, spent - open.nested);
        if (!m_stack.empty())
            m_stack.back().nested += spent;
    }
    // Prints each piece of 10 ms or more.
    void Finish(const char* step)
    {
        kit::SetTimingSink(nullptr);
        for (const auto& piece : m_self)
            if (piece.second >= 0.01)
                std::printf("   %s: %s %.0f ms\n", step, piece.first.c_str(), piece.second * 1000);
        std::fflush(stdout);
    }

private:
    struct Open {
        std::string label;
        double start;
        double nested;
    };
    void Add(const std::string& label, double seconds)
    {
        for (auto& piece : m_self)
            if (piece.first == label) {
                piece.second += seconds;
                return;
            }
        m_self.push_back({label, seconds});
    }
    std::vector<std::pair<const void*, std::string>> m_names;
    std::vector<Open> m_stack;
    std::vector<std::pair<std::string, double>> m_self;
};

// Watches the main window from a thread of its own, as another process would: sends it WM_NULL with a time-out
// over and over, and keeps the longest wait for an answer. A step is over when its condition holds (asked of
// the windows through sent messages, so answered by the window thread) and every answer has come within
// kAnswerSeconds for kSteadySeconds; it ended at the later of the moment the condition first held and the last
// answer kept waiting.
class AnswerWatch : public bench::WatchThread {
public:
    ~AnswerWatch() override { Join(); }

    void SetFrame(HWND frame) { m_frame.store(frame); }
    // Runs a step: before (on the watch's thread, once the frame exists), then until done holds and the window
    // answers steadily. The window thread keeps pumping until Done().
    void Begin(std::function<void()> before, std::function<bool(HWND)> done)
    {
        m_before = std::move(before);
        m_condition = std::move(done);
        m_end = 0;
        m_longest = 0;
        StartThread();
    }
    // When the step began (after before ran) and ended (0: not within the time-out); the longest wait for an
    // answer in between.
    double StartTime() const { return m_start; }
    double EndTime() const { return m_end; }
    double Longest() const { return m_longest; }

private:
    void Watch() override
    {
        double deadline = bench::Now() + kStepTimeoutSeconds;
        while (!m_frame.load() && !Stopping() && bench::Now() < deadline)
            Sleep(1);
        HWND frame = m_frame.load();
        if (m_before)
            m_before();
        m_start = bench::Now();
        double held = 0, lastBusy = 0;
        while (!Stopping() && bench::Now() < deadline && IsWindow(frame)) {
            double sent = bench::Now();
            DWORD_PTR answer = 0;
            if (!SendMessageTimeoutW(frame, WM_NULL, 0, 0, SMTO_NORMAL, 600000, &answer))
                break;
            double answered = bench::Now();
            m_longest = std::max(m_longest, answered - sent);
            if (answered - sent > kAnswerSeconds)
                lastBusy = answered;
            if (!held && m_condition && m_condition(frame))
                held = bench::Now();
            if (held && bench::Now() - std::max(held, lastBusy) >= kSteadySeconds) {
                m_end = std::max(held, lastBusy);
                break;
            }
            Sleep(4);
        }
    }

    std::atomic<HWND> m_frame{nullptr};
    std::function<void()> m_before;
    std::function<bool(HWND)> m_condition;
    double m_start = 0;
    double m_end = 0;
    double m_longest = 0;
};

// The people tree's item count, asked of the window thread.
int PeopleShown(HWND tree)
{
    DWORD_PTR count = 0;
    if (!SendMessageTimeoutW(tree, TVM_GETCOUNT, 0, 0, SMTO_NORMAL, 600000, &count))
        return -1;
    return static_cast<int>(count);
}

// How many PERSON elements (persons and groups) the store holds, read group by group by the group's ID, as the
// people pane asks for them.
int ReadPeople(DataManager& store)
{
    std::vector<int> stack{0};
    int count = 0;
    while (!stack.empty()) {
        int id = stack.back();
        stack.pop_back();
        std::vector<Person> people;
        store.GetPersons(id, people);
        for (const Person& person : people) {
            ++count;
            stack.push_back(person.GetId());
        }
    }
    return count;
}

// How many PERSON elements the plan holds, read from the file without the program.
int CountPeople(const std::wstring& path)
{
    DataManager store;
    store.Load(path.c_str());
    return ReadPeople(store);
}

class Run {
public:
    explicit Run(const std::wstring& path) : m_path(path) {}
    ~Run()
    {
        if (m_frame && m_frame->m_hWnd) {
            m_frame->SetQuitOnDestroy(-1);
            DestroyWindow(*m_frame);
        }
    }

    // Starts the main window on the plan; exitAfterMs >= 0: Exit is chosen that long after the window exists,
    // and the run ends with the program.
    bool Start(int people, int exitAfterMs = -1);
    void Measure(int people);

private:
    CQuorvelantDoc& Doc() { return m_frame->GetDocument(); }
    HWND PeopleTree() { return m_frame->GetPeople().m_hWnd; }
    // Pumps the program's loop until the watch is done; false when the program ended (WM_QUIT). Keeps the
    // longest time the loop spent on one message (with the idle work after it): the longest stretch in which
    // the window thread took no message.
    bool PumpWhile(AnswerWatch& watch)
    {
        while (!watch.Done()) {
            double start = bench::Now();
            bool running = m_loop.PumpOnce(5);
            m_longestTurn = std::max(m_longestTurn, bench::Now() - start);
            if (!running)
                return false;
        }
        return true;
    }
    // Times the action on the window thread alone, median of the repetitions; prepare runs untimed before each.
    void Timed(const char* name, const std::function<void()>& prepare, const std::function<void()>& action,
               int repetitions = 3)
    {
        std::vector<double> samples;
        for (int i = 0; i < repetitions; ++i) {
            if (prepare)
                prepare();
            double start = bench::Now();
            action();
            samples.push_back(bench::Now() - start);
            while (m_loop.PumpOnce(0) && GetQueueStatus(QS_ALLINPUT)) {
            }
        }
        Figure(name, bench::Median(samples) * 1000);
    }

    std::wstring m_path;
    kit::MessageLoop m_loop;
    bench::QuietUI m_ui;
    bench::QuietFrameUI m_frameUI;
    std::unique_ptr<CMainFrame> m_frame;
    double m_longestTurn = 0;
    int m_people = 0;
    Breakdown m_breakdown;
};

bool Run::Start(int people, int exitAfterMs)
{
    Options::SetShowTipOnSturtup(0);
    double entry = bench::EntryTime();
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    AnswerWatch watch;
    double exitPosted = 0;
    if (exitAfterMs >= 0) {
        watch.Begin(
            [&] {
                Sleep(static_cast<DWORD>(exitAfterMs));
                exitPosted = bench::Now();
                PostMessageW(m_frame->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_APP_EXIT, 0), 0);
            },
            [](HWND) { return false; });
    } else {
        watch.Begin(nullptr, [&](HWND) { return PeopleShown(m_frame->GetPeople().m_hWnd) >= people; });
    }
    m_frame = std::make_unique<CMainFrame>();
    m_frame->SetUserInterface(&m_ui);
    m_frame->SetFrameUI(&m_frameUI);
    CommandLine commandLine;
    commandLine.Parse(m_path.c_str());
    Doc().ChooseStartupDocument(commandLine);
    m_breakdown.Start();
    double creation = bench::Now();
    bool created = m_frame->CreateMainWindow();
    m_longestTurn = bench::Now() - creation;
    if (!created) {
        watch.Stop();
        std::printf("no main window\n");
        return false;
    }
    watch.SetFrame(m_frame->m_hWnd);
    m_breakdown.Name(static_cast<IObserver*>(&m_frame->GetTaskList()), "task list");
    m_breakdown.Name(static_cast<IObserver*>(&m_frame->GetCategoryTree()), "category tree");
    m_breakdown.Name(static_cast<IObserver*>(&m_frame->GetDailyPlan()), "daily plan");
    m_breakdown.Name(static_cast<IObserver*>(&m_frame->GetCalendar()), "deadlines calendar");
    m_breakdown.Name(static_cast<IObserver*>(&m_frame->GetPeople()), "people (the rest of its notification)");
    if (exitAfterMs >= 0) {
        // Until the program's loop ends; the watch ends with the window.
        double deadline = bench::Now() + kStepTimeoutSeconds;
        bool running = true;
        while (running && bench::Now() < deadline) {
            double start = bench::Now();
            running = m_loop.PumpOnce(5);
            m_longestTurn = std::max(m_longestTurn, bench::Now() - start);
        }
        double ended = bench::Now();
        watch.Stop();
        watch.Join();
        if (running) {
            std::printf("the program did not end within %g s of Exit\n", kStepTimeoutSeconds);
            return false;
        }
        Figure("Exit chosen while the plan opens: until the program ended", (ended - exitPosted) * 1000);
        Figure("  the longest stretch without an answer until then", watch.Longest() * 1000);
        Figure("  the longest stretch without a message taken until then", m_longestTurn * 1000);
        return true;
    }
    bool running = PumpWhile(watch);
    watch.Join();
    m_breakdown.Finish("start");
    if (!running || !watch.EndTime()) {
        std::printf("the people did not show within %g s (%d of %d items)\n", kStepTimeoutSeconds,
                    running ? PeopleShown(PeopleTree()) : -1, people);
        return false;
    }
    std::printf("   %d people items, %d tasks' rows listed\n", PeopleShown(PeopleTree()),
                ListView_GetItemCount(m_frame->GetTaskList().m_hWnd));
    Figure("start until the people are shown and the program answers", (watch.EndTime() - entry) * 1000);
    Figure("  the longest stretch without an answer", watch.Longest() * 1000);
    Figure("  the longest stretch without a message taken", m_longestTurn * 1000);
    return true;
}

void Run::Measure(int people)
{
    CQuorvelantDoc& doc = Doc();
    m_people = people;
    // A second start hands the same plan over, as the shell's "open with" does. The first item is marked, so
    // the watch tells the tree filled anew from the tree before.
    {
        static const wchar_t kMark[] = L"(before the hand-over)";
        kit::TreeView(PeopleTree()).SetItemText(kit::TreeView(PeopleTree()).Root(), kMark);
        auto filledAgain = [this](HWND) {
            HWND tree = PeopleTree();
            DWORD_PTR root = 0;
            SendMessageTimeoutW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0, SMTO_NORMAL, 600000, &root);
            wchar_t text[64] = L"";
            TVITEMW item{};
            item.mask = TVIF_TEXT;
            item.hItem = reinterpret_cast<HTREEITEM>(root);
            item.pszText = text;
            item.cchTextMax = 64;
            DWORD_PTR ok = 0;
            SendMessageTimeoutW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item), SMTO_NORMAL, 600000, &ok);
            return ok && std::wstring(text) != kMark && PeopleShown(tree) >= m_people;
        };
        AnswerWatch watch;
        HWND frame = m_frame->m_hWnd;
        std::wstring path = m_path;
        watch.SetFrame(frame);
        watch.Begin(
            [frame, path] {
                HandOver handOver(path.c_str());
                DWORD_PTR answer = 0;
                SendMessageTimeoutW(frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&handOver.Record()),
                                    SMTO_NORMAL, HandOver::kTimeoutMs, &answer);
            },
            filledAgain);
        m_longestTurn = 0;
        bool running = PumpWhile(watch);
        watch.Join();
        if (!running || !watch.EndTime()) {
            std::printf("the handed-over plan did not show within %g s\n", kStepTimeoutSeconds);
            return;
        }
        Figure("hand-over of the plan until the people are shown and answering",
               (watch.EndTime() - watch.StartTime()) * 1000);
        Figure("  the longest stretch without an answer", watch.Longest() * 1000);
        Figure("  the longest stretch without a message taken", m_longestTurn * 1000);
    }

    // What every change of the plan asks of the pane, on the window thread alone.
    Timed("refill after a change that leaves the people as they are", nullptr,
          [&] { m_frame->GetPeople().OnUpdate(&doc, HintRefreshAll); });
    Timed("store of the tree's state (each change of the category)", nullptr,
          [&] { m_frame->GetPeople().OnUpdate(&doc, HintSaveViewState); });
    int renamed = 0;
    m_breakdown.Start();
    Timed("refill after a person was renamed elsewhere",
          [&] {
              // The last person of the plan, renamed through the document as a sync or a script would.
              std::vector<Person> top;
              doc.GetPeople(0, top);
              std::vector<Person> members;
              if (!top.empty())
                  doc.GetPeople(top.back().GetId(), members);
              if (!members.empty()) {
                  Person person = members.back();
                  person.SetFullName((L"Renamed " + std::to_wstring(++renamed)).c_str());
                  doc.UpdatePerson(person);
              }
          },
          [&] { m_frame->GetPeople().OnUpdate(&doc, HintRefreshAll); });
    m_breakdown.Finish("3 refills after a rename");
    Timed("reload notification (as after an open)", nullptr,
          [&] { m_frame->GetPeople().OnUpdate(&doc, HintDocumentLoaded); }, 1);

    // Exit with the plan open: until the program ended.
    double exitPosted = bench::Now();
    PostMessageW(m_frame->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_APP_EXIT, 0), 0);
    double deadline = exitPosted + kStepTimeoutSeconds;
    while (m_loop.PumpOnce(5) && bench::Now() < deadline) {
    }
    Figure("Exit with the plan open: until the program ended", (bench::Now() - exitPosted) * 1000);
}

// The store's reading of the people: every group's members by the group's ID, as the people pane asks for
// them, on a plan loaded once.
void StoreReading(const std::wstring& path)
{
    DataManager store;
    double start = bench::Now();
    store.Load(path.c_str());
    store.OnLoaded();
    Figure("store: open of the plan", (bench::Now() - start) * 1000);
    std::vector<double> samples;
    int count = 0;
    for (int run = 0; run < 5; ++run) {
        start = bench::Now();
        count = ReadPeople(store);
        samples.push_back(bench::Now() - start);
    }
    std::printf("   %d people read\n", count);
    Figure("store: the people read group by group (GetPersons)", bench::Median(samples) * 1000);
}

} // namespace

int RunBenchmark(int argc, char** argv)
{
    if (argc >= 5 && std::string(argv[1]) == "generate") {
        bench::PlanShape shape;
        shape.persons = std::atoi(argv[2]);
        shape.personsPerGroup = std::atoi(argv[3]);
        if (argc >= 6)
            shape.tasks = std::atoi(argv[5]);
        std::wstring path(argv[4], argv[4] + std::strlen(argv[4]));
        bench::PlanSummary summary;
        if (!bench::WritePlanFile(shape, path, summary)) {
            std::printf("cannot write %s\n", argv[4]);
            return 1;
        }
        std::printf("%d tasks, %d people in %d groups\n", summary.tasks, summary.people, summary.groups);
        return 0;
    }
    if (argc < 3) {
        std::printf("usage: People_bench.exe generate <persons> <per group> <file> | store <file> | run <file> | "
                    "exit <file> <ms>\n");
        return 2;
    }
    std::string mode = argv[1];
    wchar_t full[MAX_PATH];
    std::wstring given(argv[2], argv[2] + std::strlen(argv[2]));
    GetFullPathNameW(given.c_str(), MAX_PATH, full, nullptr);
    if (mode == "store") {
        StoreReading(full);
        return 0;
    }
    bench::Sandbox sandbox;
    if (!sandbox.IsReady()) {
        std::printf("the registry could not be sandboxed\n");
        return 1;
    }
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_COOL_CLASSES |
                                              ICC_USEREX_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    int people = CountPeople(full);
    int result = 1;
    {
        Run run(full);
        if (mode == "exit" && argc >= 4) {
            result = run.Start(people, std::atoi(argv[3])) ? 0 : 1;
        } else if (mode == "run" && run.Start(people)) {
            run.Measure(people);
            result = 0;
        }
    }
    return result;
}
