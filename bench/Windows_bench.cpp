// The program's windows on a generated plan, as the user meets them: the real main frame with every real pane,
// started on the plan until the remembered category's rows are painted, "All Categories" clicked until all rows
// are painted, each kind of edit until the list is painted again, batch edits of 1,000 selected tasks, and the
// memory with the whole plan listed. For the start and for the root it also says where the time went: each
// pane's reload, the list control, the store's task query, the status bar, the reminders check, painting.
// Needs a display; scripts/bench-windows.sh runs it on its own and prints the table with the goals.
//
//   Windows_bench.exe generate <tasks> <file>     writes a plan (bench/PlanGenerator.h)
//   Windows_bench.exe run <file> [start|edits]    one run on it: figures as "@" lines, the breakdown as "#" lines;
//                                                 with "start", only the start; with "edits", the start, the root
//                                                 and the single edits that change the row count (add, delete)
//
// The run keeps to its own settings (a sandboxed registry, so every option is at its default, with the tip of
// the day off) and answers every question and dialog itself; it waits only on its own windows, each wait with a
// time-out.
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "bench/PlanGenerator.h"
#include "core/CommandLine.h"
#include "core/DateTime.h"
#include "core/Options.h"
#include "kit/ListView.h"
#include "kit/MessageLoop.h"
#include "kit/TimingProbe.h"
#include "kit/TreeView.h"
#include "shell/CMainFrame.h"
#include "shell/DocumentUI.h"
#include "support/Bench.h"
#include "support/BenchSandbox.h"

namespace {

// The longest any one step may take before the run gives up (the largest plan took half a minute before the
// windows were made faster).
constexpr double kStepTimeoutSeconds = 300;

// Every question is answered at once: the delete questions with yes, everything else with no.
class QuietUI : public DocumentUI {
public:
    int answer = IDNO;
    int ShowMessage(const EString&, UINT) override { return answer; }
    bool ChooseOpenPath(const EString&, EString&) override { return false; }
    bool ChooseSavePath(const EString&, const EString&, EString&) override { return false; }
    bool ChooseNewDocumentTemplate(EString&) override { return false; }
    bool AskCompleteCategory(const EString&, bool& doNotAskAgain) override
    {
        doNotAskAgain = false;
        return false;
    }
    void ShowFindDialog(CQuorvelantDoc&) override {}
    bool RunPropertiesDialog(DocProperties&) override { return false; }
    bool RunArrangeDeadlinesDialog(double&, float&) override { return false; }
    bool RunLoginDialog(EString&, EString&, int&) override { return false; }
    bool RunGoalsDialog(const std::vector<Goal>&, std::vector<Goal>&) override { return false; }
};

class QuietFrameUI : public IFrameUI {
public:
    bool ShowHelp(HWND, const EString&) override { return false; }
    bool OpenWebPage(const EString&) override { return false; }
};

// The task dialogs answer OK with what the benchmark sets.
class BenchDialogs : public ITaskListDialogs {
public:
    int counter = 0;
    bool RunTaskDialog(HWND, CQuorvelantDoc&, TaskDialogData& data) override
    {
        ++counter;
        if (data.newTask)
            data.name = EString(L"Added by the benchmark ") + std::to_wstring(counter).c_str();
        data.estimation += 1;
        data.another = false;
        return true;
    }
    bool RunManyTasksDialog(HWND, int& importance, double& deadline) override
    {
        importance = 2;
        deadline = DateTime::Now().GetValue() + 30;
        return true;
    }
};

// Where the time of a measured step went: the time inside each probe less the probes nested in it, by label.
class Breakdown : public kit::ITimingSink {
public:
    void Name(const void* key, const char* label) { m_names[key] = label; }

    void Enter(const void* key, const char* name) override
    {
        std::string label;
        if (name) {
            label = name;
        } else {
            auto known = m_names.find(key);
            label = known != m_names.end() ? known->second : "another observer";
        }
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

    void Start()
    {
        m_self.clear();
        m_order.clear();
        m_stack.clear();
        m_start = bench::Now();
        kit::SetTimingSink(this);
    }
    // Prints the pieces of the step in the order they first came, and what no probe covered.
    void Finish(const char* step)
    {
        double total = bench::Now() - m_start;
        kit::SetTimingSink(nullptr);
        double covered = 0;
        for (const std::string& label : m_order) {
            covered += m_self[label];
            std::printf("#\t%s\t%s\t%.1f\n", step, label.c_str(), m_self[label] * 1000);
        }
        std::printf("#\t%s\tframe, messages and the rest\t%.1f\n", step, (total - covered) * 1000);
        std::printf("#\t%s\ttotal\t%.1f\n", step, total * 1000);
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
        if (m_self.emplace(label, 0).second)
            m_order.push_back(label);
        m_self[label] += seconds;
    }

    std::map<const void*, std::string> m_names;
    std::vector<Open> m_stack;
    std::map<std::string, double> m_self;
    std::vector<std::string> m_order;
    double m_start = 0;
};

const char kPaintList[] = "painting: task list";
const char kPaintTree[] = "painting: category tree";
const char kPaintDay[] = "painting: daily plan";
const char kPaintCalendar[] = "painting: deadlines calendar";
const char kPaintPeople[] = "painting: people";
const char kPaintStatus[] = "painting: status bar";
const char kPaintOther[] = "painting: the other windows";
const char kIdle[] = "command states (idle)";
const char kFrameCreation[] = "main window creation";
const char kPostedTimer[] = "messages: timers (outside the probes)";
const char kPostedInput[] = "messages: mouse and keys";
const char kPostedOther[] = "messages: the system's (outside the probes)";

// Where the time of a message taken from the queue goes when no probe inside it takes it; the program's own
// messages by number and window class.
const char* MessageKind(const MSG& msg)
{
    UINT message = msg.message;
    if (message >= WM_USER && message < 0xC000) {
        static std::map<std::pair<UINT, std::wstring>, std::string> labels;
        wchar_t windowClass[64] = L"";
        GetClassNameW(msg.hwnd, windowClass, 64);
        std::string& label = labels[{message, windowClass}];
        if (label.empty()) {
            char text[160];
            std::snprintf(text, sizeof text, "messages: %s+%u to %ls", message >= WM_APP ? "WM_APP" : "WM_USER",
                          message - (message >= WM_APP ? WM_APP : WM_USER), windowClass);
            label = text;
        }
        return label.c_str();
    }
    if (message == WM_TIMER)
        return kPostedTimer;
    if ((message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST))
        return kPostedInput;
    return kPostedOther;
}

class Run {
public:
    explicit Run(const std::wstring& path) : m_path(path) {}
    ~Run();

    bool Start();
    // onlyAddDelete: after the root, only adding and deleting one task.
    void Measure(bool onlyAddDelete);

private:
    CMainFrame& Frame() { return *m_frame; }
    CQuorvelantDoc& Doc() { return m_frame->GetDocument(); }
    CQuorvelantView& View() { return m_frame->GetTaskList(); }
    kit::ListView List() { return kit::ListView(View().m_hWnd); }

    // The pane a window to be painted belongs to, for the breakdown.
    const char* PaintLabel(HWND window);
    // Runs the loop as the program does until nothing is waiting (paints included) and the idle work is done.
    // False when that takes longer than the time-out.
    bool Settle();
    // Runs the loop until the condition holds, then settles; false on the time-out.
    bool PumpUntil(const std::function<bool()>& done);
    void Command(UINT id) { SendMessageW(View(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    void SelectRows(int first, int count);
    // Times the action until the windows are painted again (after prepare, untimed, each time) and prints the
    // median of the repetitions as the figure; the last repetition also says where its time went.
    void Step(const char* name, double goal, const std::function<void()>& prepare,
              const std::function<void()>& action, int repetitions = 3);
    static void Figure(const char* name, double value, double goal, const char* unit = "ms");

    std::wstring m_path;
    kit::MessageLoop m_loop;
    QuietUI m_ui;
    QuietFrameUI m_frameUI;
    BenchDialogs m_dialogs;
    Breakdown m_breakdown;
    std::unique_ptr<CMainFrame> m_frame;
};

Run::~Run()
{
    kit::SetTimingSink(nullptr);
    if (m_frame && m_frame->m_hWnd) {
        // Ends without a close: the plan was changed on purpose and is not saved.
        m_frame->SetQuitOnDestroy(-1);
        DestroyWindow(*m_frame);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
}

void Run::Figure(const char* name, double value, double goal, const char* unit)
{
    std::printf("%-52s %10.1f %s   (goal %s %g)\n", name, value, unit, goal > 0 ? "under" : "none,", goal);
    std::printf("@\t%s\t%.2f\t%g\t%s\n", name, value, goal, unit);
    std::fflush(stdout);
}

const char* Run::PaintLabel(HWND window)
{
    auto within = [window](HWND pane) { return pane && (window == pane || IsChild(pane, window)); };
    if (within(Frame().GetCategoryTree().m_hWnd))
        return kPaintTree;
    if (within(Frame().GetDailyPlan().m_hWnd))
        return kPaintDay;
    if (within(Frame().GetCalendar().m_hWnd))
        return kPaintCalendar;
    if (within(Frame().GetPeople().m_hWnd))
        return kPaintPeople;
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    if (std::wstring(name) == STATUSCLASSNAMEW)
        return kPaintStatus;
    return kPaintOther;
}

bool Run::Settle()
{
    double deadline = bench::Now() + kStepTimeoutSeconds;
    MSG msg;
    for (;;) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return false;
            if (m_loop.PreTranslate(&msg))
                continue;
            TranslateMessage(&msg);
            if (msg.message == WM_PAINT) {
                kit::TimingProbe probe(msg.hwnd == View().m_hWnd ? kPaintList : PaintLabel(msg.hwnd));
                DispatchMessageW(&msg);
            } else {
                kit::TimingProbe probe(MessageKind(msg));
                DispatchMessageW(&msg);
            }
            if (bench::Now() > deadline)
                return false;
        }
        {
            kit::TimingProbe probe(kIdle);
            while (m_loop.RunIdle() && bench::Now() < deadline) {
            }
        }
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
            return true;
        if (bench::Now() > deadline)
            return false;
    }
}

bool Run::PumpUntil(const std::function<bool()>& done)
{
    double deadline = bench::Now() + kStepTimeoutSeconds;
    while (!done()) {
        if (bench::Now() > deadline || !m_loop.PumpOnce(100))
            return false;
    }
    return Settle();
}

void Run::SelectRows(int first, int count)
{
    View().SelectRow(-1);
    int end = std::min(first + count, List().ItemCount());
    for (int row = first; row < end; ++row)
        View().SelectRow(row);
    Settle();
    View().FlushSelection();
}

void Run::Step(const char* name, double goal, const std::function<void()>& prepare,
               const std::function<void()>& action, int repetitions)
{
    std::vector<double> samples;
    for (int i = 0; i < repetitions; ++i) {
        if (prepare)
            prepare();
        Settle();
        bool explain = i == repetitions - 1;
        if (explain)
            m_breakdown.Start();
        double start = bench::Now();
        action();
        Settle();
        samples.push_back(bench::Now() - start);
        if (explain)
            m_breakdown.Finish(name);
    }
    Figure(name, bench::Median(samples) * 1000, goal);
}

bool Run::Start()
{
    Options::SetShowTipOnSturtup(0);
    double start = bench::Now();
    m_breakdown.Start();
    {
        kit::TimingProbe probe(kFrameCreation);
        m_frame = std::make_unique<CMainFrame>();
        m_frame->SetUserInterface(&m_ui);
        m_frame->SetFrameUI(&m_frameUI);
        CommandLine commandLine;
        commandLine.Parse(m_path.c_str());
        Doc().ChooseStartupDocument(commandLine);
        if (!m_frame->CreateMainWindow()) {
            kit::SetTimingSink(nullptr);
            std::printf("no main window\n");
            return false;
        }
    }
    m_breakdown.Name(static_cast<IObserver*>(&View()), "task list");
    m_breakdown.Name(static_cast<IObserver*>(&Frame().GetCategoryTree()), "category tree");
    m_breakdown.Name(static_cast<IObserver*>(&Frame().GetDailyPlan()), "daily plan");
    m_breakdown.Name(static_cast<IObserver*>(&Frame().GetCalendar()), "deadlines calendar");
    m_breakdown.Name(static_cast<IObserver*>(&Frame().GetPeople()), "people");
    View().SetDialogs(&m_dialogs);
    bool shown = PumpUntil([&] { return Doc().GetPathName() == m_path.c_str() && List().ItemCount() > 0; });
    double elapsed = bench::Now() - start;
    m_breakdown.Finish("start");
    if (!shown) {
        std::printf("the plan did not show within %g s\n", kStepTimeoutSeconds);
        return false;
    }
    std::printf("   %d rows of the remembered category\n", List().ItemCount());
    Figure("start until the remembered category is painted", elapsed * 1000, 1500);
    return true;
}

void Run::Measure(bool onlyAddDelete)
{
    CQuorvelantDoc& doc = Doc();
    int allTasks = 0;
    {
        std::vector<TaskCard> tasks;
        doc.GetDataManager().GetTasks(0, tasks, FilterInfo(), 1, 1, 0);
        allTasks = static_cast<int>(tasks.size());
    }

    // "All Categories": the tree's root, selected as a click selects it.
    kit::TreeView tree(Frame().GetCategoryTree().m_hWnd);
    double start = bench::Now();
    m_breakdown.Start();
    tree.Select(tree.Root());
    bool shown = PumpUntil([&] { return List().ItemCount() == allTasks; });
    double elapsed = bench::Now() - start;
    m_breakdown.Finish("root");
    if (!shown) {
        std::printf("the whole plan was not listed within %g s (%d of %d rows)\n", kStepTimeoutSeconds,
                    List().ItemCount(), allTasks);
        return;
    }
    std::printf("   %d rows of the whole plan\n", List().ItemCount());
    Figure("click on All Categories until all rows are painted", elapsed * 1000, 500);
    Figure("working set with the whole plan listed", bench::WorkingSet() / (1024.0 * 1024.0), 200, "MB");

    int middle = List().ItemCount() / 2;
    auto selectMiddle = [&] { SelectRows(middle, 1); };
    auto addAndDelete = [&] {
        Step("add a task (dialog OK)", 100, nullptr, [&] { Command(ID_TASK_ADD); });
        m_ui.answer = IDYES;
        Step("delete one task", 100, selectMiddle, [&] { Command(ID_TASK_DELETE); });
        m_ui.answer = IDNO;
    };
    if (onlyAddDelete) {
        addAndDelete();
        return;
    }

    // The calendar starts pinned away, so the steps above did not wait for it: docked, it shows the whole plan.
    Step("dock the deadlines calendar with the whole plan listed", 0, nullptr,
         [&] { Frame().PinDown(CMainFrame::kPaneCalendar); }, 1);
    Frame().PinUp(CMainFrame::kPaneCalendar);
    Settle();

    Step("refill of every pane for the current category", 100, nullptr,
         [&] { doc.Notify(nullptr, HintCategorySelected); });

    // One task at a time, each from the middle of the list.
    Step("rename one task (in place)", 100, nullptr, [&] {
        const TaskCard* shown = View().RowTask(middle);
        EString name = shown ? shown->GetName() + L"+" : EString(L"Renamed");
        NMLVDISPINFOW info{};
        info.hdr.hwndFrom = List();
        info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(List()));
        info.hdr.code = LVN_ENDLABELEDITW;
        info.item.iItem = middle;
        info.item.pszText = const_cast<wchar_t*>(name.c_str());
        SendMessageW(GetParent(List()), WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    });
    Step("edit one task (dialog OK)", 100, selectMiddle, [&] { Command(ID_TASK_EDIT); });
    Step("priority of one task", 100, selectMiddle, [&] { Command(ID_TASK_PRIORITY_B); });
    Step("complete one task", 100, selectMiddle, [&] { Command(ID_TASK_COMPLETE); });
    addAndDelete();

    // Selection and order.
    Step("select all until the document has it", 0, nullptr, [&] {
        Command(ID_EDIT_SELECT_ALL);
        Settle();
        View().FlushSelection();
    }, 1);
    Step("re-sort by deadline", 0, nullptr, [&] {
        NMLISTVIEW click{};
        click.hdr.hwndFrom = List();
        click.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(List()));
        click.hdr.code = LVN_COLUMNCLICK;
        click.iSubItem = 6;
        SendMessageW(GetParent(List()), WM_NOTIFY, click.hdr.idFrom, reinterpret_cast<LPARAM>(&click));
    }, 1);

    // Batches of the first 1,000 rows.
    auto selectThousand = [&] { SelectRows(0, 1000); };
    Step("priority of 1,000 selected tasks", 500, selectThousand, [&] { Command(ID_TASK_PRIORITY_C); }, 1);
    Step("deadline and priority of 1,000 (batch dialog)", 500, selectThousand, [&] { Command(ID_TASK_EDIT); }, 1);
    m_ui.answer = IDYES;
    Step("delete 1,000 selected tasks", 500, selectThousand, [&] { Command(ID_TASK_DELETE); }, 1);
    m_ui.answer = IDNO;

    Figure("peak working set", bench::PeakWorkingSet() / (1024.0 * 1024.0), 0, "MB");
}

} // namespace

int RunBenchmark(int argc, char** argv)
{
    if (argc >= 4 && std::string(argv[1]) == "generate") {
        bench::PlanShape shape;
        shape.tasks = std::atoi(argv[2]);
        std::wstring path(argv[3], argv[3] + std::strlen(argv[3]));
        bench::PlanSummary summary;
        if (!bench::WritePlanFile(shape, path, summary)) {
            std::printf("cannot write %s\n", argv[3]);
            return 1;
        }
        std::printf("%d tasks, %d categories, %d plan entries\n", summary.tasks, summary.categories,
                    summary.planEntries);
        return 0;
    }
    if (argc < 3 || std::string(argv[1]) != "run") {
        std::printf("usage: Windows_bench.exe generate <tasks> <file> | run <file> [start|edits]\n");
        return 2;
    }
    bench::Sandbox sandbox;
    if (!sandbox.IsReady()) {
        std::printf("the registry could not be sandboxed\n");
        return 1;
    }
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_COOL_CLASSES |
                                              ICC_USEREX_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    wchar_t full[MAX_PATH];
    std::wstring given(argv[2], argv[2] + std::strlen(argv[2]));
    GetFullPathNameW(given.c_str(), MAX_PATH, full, nullptr);
    int result = 1;
    {
        Run run(full);
        std::string only = argc >= 4 ? argv[3] : "";
        if (run.Start()) {
            if (only != "start")
                run.Measure(only == "edits");
            result = 0;
        }
    }
    return result;
}
