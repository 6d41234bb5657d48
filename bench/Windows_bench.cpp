// The program's windows on a generated plan, as the user meets them: the real main frame with every real pane,
// started on the plan until the remembered category's rows are painted, "All Categories" clicked until all rows
// are painted (the first click after the start, meeting the store as the user's does: nothing is read through it
// for the benchmark before; then a second click), each kind of edit until the list is painted again, batch edits
// of 1,000 selected tasks, and the memory with the whole plan listed. What the idle handler does in slices after
// the start (the store reading the whole list ahead) is shown apart from the start. Every step ends where the user's wait ends: the rows painted and the
// program answering again, with no message (paint, timer, posted work) left for it for half a second. The start
// and the click on "All Categories" are also timed from outside the window thread, from the screen's pixels and
// the window's answers, as a check on that clock. For the start and for the root it also says where the time
// went: each pane's reload, the list control, the store's task query, the status bar, the reminders check,
// painting, and what ran after the rows were painted. Needs a display; scripts/bench-windows.sh runs it on its
// own and prints the table with the goals.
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
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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
#include "model/TaskListCache.h"
#include "shell/CMainFrame.h"
#include "support/Bench.h"
#include "support/BenchSandbox.h"
#include "support/QuietUI.h"
#include "support/WatchThread.h"

namespace {

// The longest any one step may take before the run gives up (the largest plan took half a minute before the
// windows were made faster).
constexpr double kStepTimeoutSeconds = 300;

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
// The pieces of work a step's timeline shows: the larger ones.
constexpr double kTimelineSeconds = 0.01;

class Breakdown : public kit::ITimingSink {
public:
    void Name(const void* key, const char* label) { m_names[key] = label; }

    void Enter(const void* key, const char* name) override
    {
        std::string label = m_phase;
        if (name) {
            label += name;
        } else {
            auto known = m_names.find(key);
            label += known != m_names.end() ? known->second : "another observer";
        }
        m_stack.push_back({label, bench::Now(), 0});
    }
    void Leave() override
    {
        if (m_stack.empty())
            return;
        Open open = m_stack.back();
        m_stack.pop_back();
        double now = bench::Now();
        double spent = now - open.start;
        Add(open.label, spent - open.nested);
        if (m_stack.empty())
            m_timeline.push_back({open.label, open.start, now});
        if (!m_stack.empty())
            m_stack.back().nested += spent;
    }

    // start: when the step began, when not now (a click posted by the outside watch).
    void Start(double start = 0)
    {
        m_self.clear();
        m_order.clear();
        m_stack.clear();
        m_phase.clear();
        m_timeline.clear();
        m_start = start > 0 ? start : bench::Now();
        kit::SetTimingSink(this);
    }
    // A piece no probe covers, timed by the benchmark itself.
    void Piece(const char* label, double seconds) { Add(label, seconds); }
    // Whether Finish also prints when each larger piece ran.
    void WithTimeline(bool on) { m_withTimeline = on; }
    // The pieces that come from now on are told apart by this prefix.
    void Phase(const char* prefix) { m_phase = prefix; }
    bool Running() const { return kit::GetTimingSink() == this; }
    // Prints the pieces of the step in the order they first came, and what no probe covered. end: when the step
    // ended, when not now.
    void Finish(const char* step, double end = 0)
    {
        double total = (end > 0 ? end : bench::Now()) - m_start;
        kit::SetTimingSink(nullptr);
        double covered = 0;
        for (const std::string& label : m_order) {
            covered += m_self[label];
            std::printf("#\t%s\t%s\t%.1f\n", step, label.c_str(), m_self[label] * 1000);
        }
        std::printf("#\t%s\tframe, messages and the rest\t%.1f\n", step, (total - covered) * 1000);
        if (m_withTimeline) {
            // When the larger pieces of work ran, to set beside what the outside watch saw on the screen.
            for (const Span& span : m_timeline) {
                if (span.end - span.start >= kTimelineSeconds)
                    std::printf("   %s: %6.0f to %6.0f ms  %s\n", step, (span.start - m_start) * 1000,
                                (span.end - m_start) * 1000, span.label.c_str());
            }
        }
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

    struct Span {
        std::string label;
        double start;
        double end;
    };
    std::map<const void*, std::string> m_names;
    std::vector<Open> m_stack;
    std::vector<Span> m_timeline;
    std::map<std::string, double> m_self;
    std::vector<std::string> m_order;
    std::string m_phase;
    double m_start = 0;
    bool m_withTimeline = false;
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
const char kPostedInput[] = "messages: mouse and keys";
const char kPostedOther[] = "messages: the system's (outside the probes)";
const char kAfterPainted[] = "after the rows were painted: ";
const char kWaiting[] = "after the rows were painted: waiting for the next message (the program idle)";
const char kWaitingBefore[] = "waiting for the next message before the rows were painted";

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
    if (message == WM_TIMER) {
        static std::map<std::pair<WPARAM, std::wstring>, std::string> labels;
        wchar_t windowClass[64] = L"";
        GetClassNameW(msg.hwnd, windowClass, 64);
        std::string& label = labels[{msg.wParam, windowClass}];
        if (label.empty()) {
            char text[160];
            std::snprintf(text, sizeof text, "messages: timer %u to %ls", static_cast<unsigned>(msg.wParam),
                          windowClass);
            label = text;
        }
        return label.c_str();
    }
    if ((message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST))
        return kPostedInput;
    return kPostedOther;
}

// How long the program must stay without work before a step counts as over: a timer or a posted message the
// step set going still belongs to it, as it keeps the user waiting.
constexpr double kQuietSeconds = 0.5;
// The outside watch: an answer that takes longer than this means the window thread was busy; the step is over
// once the main window's pixels and the answers have been steady for kStableSeconds.
constexpr double kAnswerSeconds = 0.1;
constexpr double kStableSeconds = 1.0;
constexpr double kGrabSeconds = 0.025;
constexpr int kGrabLines = 24;

// What a user sees of a step, watched from a thread of its own as another process would: it posts the click,
// then reads the main window's pixels from the screen (from the display, not from the window's own drawing)
// and sends the main window WM_NULL with a time-out, over and over. The step ended when the list held its rows,
// the pixels last changed or the window thread last kept an answer waiting, whichever came last.
class OutsideWatch : public bench::WatchThread {
public:
    ~OutsideWatch() override
    {
        Stop();
        Join();
    }

    // The windows to watch; for the start they come once the main window exists (until then the watch waits).
    void SetWindows(HWND frame, HWND list)
    {
        m_list.store(list);
        m_frame.store(frame);
    }
    // Clicked (posted button down and up at a client point) once the pixels before it are read.
    void SetClick(HWND window, POINT at)
    {
        m_clickWindow = window;
        m_clickAt = at;
    }
    // The rows the list must hold; with changes, the window's pixels must differ from those before the click.
    void Expect(int rows, bool changes)
    {
        m_rows = rows;
        m_changes = changes;
    }

    void Begin() { StartThread(); }
    // When the click was posted (0 before it), when the step ended as seen from outside (0: not seen in time).
    double ClickTime() const { return m_clickTime.load(); }
    double EndTime() const { return m_end; }
    // When the list first held its rows, the window's pixels last changed, the thread last kept an answer
    // waiting (0: never).
    double RowsTime() const { return m_rowsAt; }
    double PixelsTime() const { return m_lastChange; }
    double BusyTime() const { return m_lastBusy; }
    // Distinct colours the window showed at the end: a window read back as one colour was not read from the
    // screen.
    int Colours() const { return m_colours; }

private:
    // Lines of the main window's pixels on the screen now (kGrabLines lines, two pixels high, spread over its
    // height, and the status bar's); empty when they cannot be read. Reading the whole window each time kept
    // the window thread waiting in its paints while the display sent the picture (60-170 ms at 10,000 tasks);
    // the lines cross every pane, the list's rows and the status bar, at a hundredth of the cost.
    std::vector<uint32_t> Grab(HWND frame)
    {
        RECT rect{};
        if (!GetWindowRect(frame, &rect))
            return {};
        int width = rect.right - rect.left, height = rect.bottom - rect.top;
        if (width <= 0 || height <= 8)
            return {};
        constexpr int kLineHeight = 2;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -kLineHeight * (kGrabLines + 1);
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        std::vector<uint32_t> pixels;
        if (bitmap) {
            HGDIOBJ old = SelectObject(memory, bitmap);
            bool read = true;
            for (int line = 0; line <= kGrabLines && read; ++line) {
                // The last line runs through the status bar.
                int y = line < kGrabLines ? height * (line + 1) / (kGrabLines + 1) : height - 10;
                read = BitBlt(memory, 0, line * kLineHeight, width, kLineHeight, screen, rect.left, rect.top + y,
                              SRCCOPY) != FALSE;
            }
            if (read) {
                GdiFlush();
                const uint32_t* first = static_cast<const uint32_t*>(bits);
                pixels.assign(first, first + static_cast<size_t>(width) * kLineHeight * (kGrabLines + 1));
            }
            SelectObject(memory, old);
            DeleteObject(bitmap);
        }
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        return pixels;
    }

    void Watch() override
    {
        double deadline = bench::Now() + kStepTimeoutSeconds;
        while ((!m_frame.load() || !m_list.load()) && bench::Now() < deadline && !Stopping())
            Sleep(1);
        HWND frame = m_frame.load(), list = m_list.load();
        std::vector<uint32_t> before = Grab(frame), last = before;
        if (m_clickWindow) {
            LPARAM at = MAKELPARAM(m_clickAt.x, m_clickAt.y);
            m_clickTime.store(bench::Now());
            PostMessageW(m_clickWindow, WM_LBUTTONDOWN, MK_LBUTTON, at);
            PostMessageW(m_clickWindow, WM_LBUTTONUP, 0, at);
        }
        bool rows = false, changed = !m_changes;
        double grabbed = bench::Now();
        while (bench::Now() < deadline && !Stopping()) {
            // Each reading of the screen keeps the display server busy, and the window thread waits for it too
            // where it talks to the display: a reading every kGrabSeconds, the answers in between.
            if (bench::Now() - grabbed >= kGrabSeconds) {
                double previous = grabbed;
                grabbed = bench::Now();
                std::vector<uint32_t> pixels = Grab(frame);
                if (pixels != last) {
                    // Somewhere between the two readings.
                    m_lastChange = (previous + grabbed) / 2;
                    last = std::move(pixels);
                }
                if (!changed && last != before)
                    changed = true;
            }
            double sent = bench::Now();
            DWORD_PTR answer = 0;
            SendMessageTimeoutW(frame, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &answer);
            double answered = bench::Now();
            if (answered - sent > kAnswerSeconds)
                m_lastBusy = answered;
            if (!rows) {
                DWORD_PTR count = 0;
                if (SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, 60000, &count) &&
                    static_cast<int>(count) >= m_rows) {
                    rows = true;
                    m_rowsAt = bench::Now();
                }
            }
            if (rows && changed) {
                double end = std::max({m_rowsAt, m_lastChange, m_lastBusy});
                if (bench::Now() - end >= kStableSeconds) {
                    m_end = end;
                    break;
                }
            }
            Sleep(4);
        }
        std::vector<uint32_t> colours(last);
        std::sort(colours.begin(), colours.end());
        m_colours = static_cast<int>(std::unique(colours.begin(), colours.end()) - colours.begin());
    }

    std::atomic<HWND> m_frame{nullptr};
    std::atomic<HWND> m_list{nullptr};
    HWND m_clickWindow = nullptr;
    POINT m_clickAt{0, 0};
    int m_rows = 1;
    bool m_changes = false;
    std::atomic<double> m_clickTime{0};
    double m_end = 0;
    double m_rowsAt = 0;
    double m_lastChange = 0;
    double m_lastBusy = 0;
    int m_colours = 0;
};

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
    // The program's clocks, which tick whatever the user does (the status bar's time, the reminders check,
    // the daily plan's current entry, the autosave, the calendar control's look at the date): their ticks are
    // no step's work.
    bool Ticking(const MSG& msg);
    // Dispatches every waiting message (paints included) as the program's loop does, then runs the idle work
    // when a message asked for it, idle is true or the idle handler asked to run again. Answers how many messages
    // were work (not the caret's blink, a mouse move that does not move nor a tick of the program's clocks), -1
    // on WM_QUIT or past the deadline; m_workEnd: when that work ended.
    int Drain(double deadline, bool idle);
    // Runs the loop until nothing is waiting (paints included) and the idle work is done. False when that
    // takes longer than the time-out.
    bool Settle();
    // Runs the loop until shown holds (when given), nothing is waiting and then no message has come for
    // kQuietSeconds: the end of a step as the user sees it, with the rows painted and the program answering
    // again, timers and posted messages the step set going included. onQuiet hears of that end at once; the
    // loop goes on until also until holds (the outside watch is done). Answers the end, when the program's
    // last work ended (0 on the time-out); painted: when the queue was first empty with shown holding.
    double SettleQuiet(const std::function<bool()>& shown, double* painted = nullptr,
                       const std::function<bool()>& until = nullptr,
                       const std::function<void(double)>& onQuiet = nullptr);
    void Command(UINT id) { SendMessageW(View(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    void SelectRows(int first, int count);
    // Clicks "All Categories" and times it until the plan's allTasks rows are painted, inside and from outside,
    // and says where the time went; which: the click's name in the figures; first: the first click after the
    // start (the step "root"; it also tells what the idle handler did before it).
    bool ClickRoot(const char* which, int allTasks, bool first);
    // Times the action until the windows are painted again (after prepare, untimed, each time) and prints the
    // median of the repetitions as the figure; the last repetition also says where its time went.
    void Step(const char* name, double goal, const std::function<void()>& prepare,
              const std::function<void()>& action, int repetitions = 3);
    static void Figure(const char* name, double value, double goal, const char* unit = "ms");
    // Prints the outside watch's end of a step as a figure, with what it saw and how far it is from inside.
    static void Outside(const char* name, const OutsideWatch& watch, double start, double inside);

    std::wstring m_path;
    kit::MessageLoop m_loop;
    // The idle handler asked to run again (it has work it does in slices while the program is otherwise idle).
    bool m_idleAsked = false;
    double m_workEnd = 0;
    // The idle handler's runs while it had work of its own: how many, the longest, when the last ended.
    struct IdleWork {
        int calls = 0;
        double longest = 0;
        double last = 0;
        double done = 0;  // when it last said it had nothing more to do (0: not yet)
    };
    IdleWork m_idleWork;
    // When the process's first instruction ran.
    double m_entry = 0;
    // Prints what the idle handler did in slices after the start, as far as it has done it.
    void TellIdleWork();
    bench::QuietUI m_ui;
    bench::QuietFrameUI m_frameUI;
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
    // The rest by window class: the toolbars, the panes' frames and captions, the main window.
    static std::map<std::wstring, std::string> labels;
    std::string& label = labels[name];
    if (label.empty()) {
        char text[120];
        std::snprintf(text, sizeof text, "%s: %ls", kPaintOther, name);
        label = text;
    }
    return label.c_str();
}

int Run::Drain(double deadline, bool idle)
{
    int work = 0;
    bool asked = idle;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            return -1;
        if (m_loop.IsIdleMessage(msg)) {
            idle = true;
            work += Ticking(msg) ? 0 : 1;
        } else if (msg.message == WM_PAINT) {
            ++work;
        }
        if (!m_loop.PreTranslate(&msg)) {
            TranslateMessage(&msg);
            if (msg.message == WM_PAINT) {
                kit::TimingProbe probe(msg.hwnd == View().m_hWnd ? kPaintList : PaintLabel(msg.hwnd));
                DispatchMessageW(&msg);
            } else {
                kit::TimingProbe probe(MessageKind(msg));
                DispatchMessageW(&msg);
            }
        }
        if (bench::Now() > deadline)
            return -1;
    }
    m_workEnd = bench::Now();
    // As the program's own loop: after a message the idle handler runs, and again while it asks to and no message
    // is waiting. Its first run after work belongs to that work; a run it asked for, work it does in slices
    // while nothing else is waiting, ends no step: one such run per call, each timed and told apart, so that the
    // caller sees the moment the step's own work ended.
    bool first = idle;
    for (int runs = 0; (idle || m_idleAsked) && runs < 2; ++runs) {
        if (!first && (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) || bench::Now() > deadline))
            break;
        double start = bench::Now();
        bool more;
        if (first) {
            kit::TimingProbe probe(kIdle);
            more = m_loop.RunIdle();
        } else {
            // Not the step's: its pieces stay out of the step's breakdown.
            kit::ITimingSink* sink = kit::GetTimingSink();
            kit::SetTimingSink(nullptr);
            more = m_loop.RunIdle();
            kit::SetTimingSink(sink);
        }
        double end = bench::Now();
        if (first && (work > 0 || asked))
            m_workEnd = end;
        if (!first || more) {
            ++m_idleWork.calls;
            m_idleWork.longest = std::max(m_idleWork.longest, end - start);
            m_idleWork.last = end;
        }
        m_idleAsked = more;
        if (!first && !more)
            m_idleWork.done = end;
        idle = false;
        first = false;
    }
    return work;
}

bool Run::Ticking(const MSG& msg)
{
    if (msg.message != WM_TIMER)
        return false;
    if (msg.hwnd == Frame().m_hWnd)
        return msg.wParam == IDT_CLOCK || msg.wParam == IDT_AUTOSAVE;
    if (msg.hwnd == View().m_hWnd)
        return msg.wParam == IDT_REMINDER_CHECK;
    // The calendar control's own: it looks whether today changed.
    wchar_t windowClass[32] = L"";
    GetClassNameW(msg.hwnd, windowClass, 32);
    if (std::wstring(windowClass) == MONTHCAL_CLASSW)
        return true;
    return msg.wParam == IDT_CURRENT_ENTRY;
}

bool Run::Settle()
{
    double deadline = bench::Now() + kStepTimeoutSeconds;
    MSG msg;
    for (;;) {
        if (Drain(deadline, true) < 0)
            return false;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
            return true;
    }
}

double Run::SettleQuiet(const std::function<bool()>& shown, double* painted, const std::function<bool()>& until,
                        const std::function<void(double)>& onQuiet)
{
    double deadline = bench::Now() + kStepTimeoutSeconds;
    double lastWork = bench::Now();
    double end = 0;
    bool idle = true;
    bool wasPainted = false;
    // The time spent waiting since the last work: part of the step when more work follows, not when the
    // program stays quiet.
    double waited = 0;
    MSG msg;
    for (;;) {
        int work = Drain(deadline, idle);
        if (work < 0)
            return 0;
        if (work > 0 || idle) {
            lastWork = m_workEnd;
            if (waited > 0 && m_breakdown.Running())
                m_breakdown.Piece(wasPainted ? kWaiting : kWaitingBefore, waited);
            waited = 0;
        }
        idle = false;
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
            continue;
        bool rows = !shown || shown();
        if (!end && rows) {
            if (!wasPainted) {
                wasPainted = true;
                if (painted)
                    *painted = lastWork;
                m_breakdown.Phase(kAfterPainted);
            }
            if (bench::Now() - lastWork >= kQuietSeconds) {
                end = lastWork;
                if (onQuiet)
                    onQuiet(end);
            }
        }
        if (end && (!until || until()))
            return end;
        // The idle handler's own work goes on at once, as in the program's loop.
        if (m_idleAsked)
            continue;
        double wait = end || !rows ? 0.01 : std::max(0.0, lastWork + kQuietSeconds - bench::Now());
        double waitStart = bench::Now();
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(wait * 1000) + 1, QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
        waited += bench::Now() - waitStart;
        if (bench::Now() > deadline)
            return 0;
    }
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
        double end = SettleQuiet(nullptr, nullptr, nullptr, [&](double at) {
            if (explain)
                m_breakdown.Finish(name, at);
        });
        samples.push_back((end > 0 ? end : bench::Now()) - start);
    }
    Figure(name, bench::Median(samples) * 1000, goal);
}

void Run::Outside(const char* name, const OutsideWatch& watch, double start, double inside)
{
    if (!watch.EndTime()) {
        std::printf("   %s: the outside watch saw no end within %g s\n", name, kStepTimeoutSeconds);
        return;
    }
    double outside = watch.EndTime() - start;
    std::printf("   outside: rows listed at %.0f ms, the window's pixels last changed at %.0f ms, the last answer "
                "kept waiting came at %.0f ms (%d colours on screen); %+.0f ms against the benchmark's clock\n",
                (watch.RowsTime() - start) * 1000, watch.PixelsTime() > 0 ? (watch.PixelsTime() - start) * 1000 : 0,
                watch.BusyTime() > 0 ? (watch.BusyTime() - start) * 1000 : 0, watch.Colours(),
                (outside - inside) * 1000);
    Figure(name, outside * 1000, 0);
}

bool Run::Start()
{
    Options::SetShowTipOnSturtup(0);
    // The user's clock starts with the process; the part before its first instruction is the system's.
    double entry = bench::EntryTime();
    double creationToEntry = bench::CreationToEntry(), launchToCreation = bench::LaunchToCreation();
    // The pointer rests away from the window, where no tip answers it.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    OutsideWatch watch;
    watch.Expect(1, false);
    watch.Begin();
    double start = bench::Now();
    m_breakdown.Start(entry);
    m_breakdown.Piece("before the main window: the process's own set-up", start - entry);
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
    watch.SetWindows(Frame().m_hWnd, View().m_hWnd);
    m_breakdown.Name(static_cast<IObserver*>(&View()), "task list");
    m_breakdown.Name(static_cast<IObserver*>(&Frame().GetCategoryTree()), "category tree");
    m_breakdown.Name(static_cast<IObserver*>(&Frame().GetDailyPlan()), "daily plan");
    m_breakdown.Name(static_cast<IObserver*>(&Frame().GetCalendar()), "deadlines calendar");
    m_breakdown.Name(static_cast<IObserver*>(&Frame().GetPeople()), "people");
    View().SetDialogs(&m_dialogs);
    double painted = 0;
    double end = SettleQuiet([&] { return Doc().GetPathName() == m_path.c_str() && List().ItemCount() > 0; },
                             &painted, [&] { return watch.Done(); },
                             [&](double at) { m_breakdown.Finish("start", at); });
    watch.Join();
    if (!end) {
        if (m_breakdown.Running())
            m_breakdown.Finish("start");
        std::printf("the plan did not show within %g s\n", kStepTimeoutSeconds);
        return false;
    }
    std::printf("   %d rows of the remembered category\n", List().ItemCount());
    if (launchToCreation >= 0)
        Figure("start: the launch command until the process exists", launchToCreation * 1000, 0);
    if (creationToEntry >= 0)
        Figure("start: the process's creation until its first instruction", creationToEntry * 1000, 0);
    Figure("start until the rows are painted (first instruction to empty queue)", (painted - entry) * 1000, 0);
    Figure("start until the rows are painted and the program idle", (end - entry) * 1000, 1500);
    Outside("start as seen from outside (from the first instruction)", watch, entry, end - entry);
    m_entry = entry;
    return true;
}

void Run::TellIdleWork()
{
    if (!m_idleWork.calls) {
        std::printf("   no idle work after the start\n");
        return;
    }
    std::printf("   idle work after the start: %d runs of the idle handler, the longest %.0f ms, %s\n",
                m_idleWork.calls, m_idleWork.longest * 1000,
                m_idleWork.done ? "done" : "still going");
    if (m_idleWork.done)
        Figure("start until its idle work is done (first instruction)", (m_idleWork.done - m_entry) * 1000, 0);
    Figure("the longest run of the idle handler after the start", m_idleWork.longest * 1000, 50);
}

// The TASK elements of a plan file, counted in its bytes: the rows "All Categories" lists for a generated plan
// (every task, no comment or character data in which "<TASK" could stand). Read from the file, not from the
// program's store, so that nothing the first click reads is read before it.
int CountTasksInFile(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    int count = 0;
    std::vector<char> buffer(1 << 20);
    const char tag[] = "<TASK";
    const size_t tagLength = sizeof(tag) - 1;
    std::string carry;  // the end of the last piece, where a tag may have been cut
    DWORD read = 0;
    while (ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr) && read > 0) {
        std::string piece = carry + std::string(buffer.data(), read);
        size_t at = 0, scanned = piece.size() > tagLength ? piece.size() - tagLength : 0;
        while ((at = piece.find(tag, at)) != std::string::npos && at < scanned) {
            char next = piece[at + tagLength];
            if (next == ' ' || next == '>' || next == '/' || next == '\t' || next == '\r' || next == '\n')
                ++count;
            at += tagLength;
        }
        carry = piece.substr(scanned);
    }
    CloseHandle(file);
    return count;
}

bool Run::ClickRoot(const char* which, int allTasks, bool first)
{
    // A click on the tree's root, posted by the outside watch, which times it as the user sees it while the
    // benchmark's clock runs on this thread.
    kit::TreeView tree(Frame().GetCategoryTree().m_hWnd);
    // The tree shows the remembered category, which in a large plan is far below the root: the user scrolls
    // up to it first.
    tree.EnsureVisible(tree.Root());
    std::optional<RECT> rootRect = tree.ItemRect(tree.Root(), true);
    if (!rootRect) {
        std::printf("the tree shows no root\n");
        return false;
    }
    OutsideWatch watch;
    watch.SetWindows(Frame().m_hWnd, View().m_hWnd);
    POINT at{(rootRect->left + rootRect->right) / 2, (rootRect->top + rootRect->bottom) / 2};
    watch.SetClick(tree, at);
    watch.Expect(allTasks, true);
    // The pointer goes where the user's would be when the button goes down.
    POINT screenAt = at;
    ClientToScreen(tree, &screenAt);
    SetCursorPos(screenAt.x, screenAt.y);
    SettleQuiet(nullptr);
    const TaskListCache& memory = Doc().GetDataManager().GetTaskListMemory();
    long orderReads = memory.StructureReads(), taskReads = memory.TaskReads();
    bool idleWorkLeft = m_idleAsked;
    if (first)
        TellIdleWork();
    watch.Begin();
    while (!watch.ClickTime() && !watch.Done()) {
        Drain(bench::Now() + kStepTimeoutSeconds, false);
        MsgWaitForMultipleObjectsEx(0, nullptr, 1, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
    double start = watch.ClickTime();
    std::string step = first ? "root" : "root, second click";
    m_breakdown.Start(start);
    m_breakdown.WithTimeline(true);
    double painted = 0;
    double end = SettleQuiet([&] { return List().ItemCount() == allTasks; }, &painted, [&] { return watch.Done(); },
                             [&](double at) { m_breakdown.Finish(step.c_str(), at); });
    m_breakdown.WithTimeline(false);
    watch.Join();
    if (!end) {
        if (m_breakdown.Running())
            m_breakdown.Finish(step.c_str());
        std::printf("the whole plan was not listed within %g s (%d of %d rows)\n", kStepTimeoutSeconds,
                    List().ItemCount(), allTasks);
        return false;
    }
    std::printf("   %d rows of the whole plan; the store read the plan's order %ld times and %ld tasks during the "
                "click%s\n",
                List().ItemCount(), memory.StructureReads() - orderReads, memory.TaskReads() - taskReads,
                idleWorkLeft ? " (the idle handler had work left when the button went down)" : "");
    std::string name = std::string("click on All Categories (") + which + ")";
    Figure((name + " until all rows are painted (empty queue)").c_str(), (painted - start) * 1000, 0);
    Figure((name + " until all rows are painted and the program idle").c_str(), (end - start) * 1000, 500);
    Outside((name + " as seen from outside").c_str(), watch, start, end - start);
    return true;
}

void Run::Measure(bool onlyAddDelete)
{
    CQuorvelantDoc& doc = Doc();
    int allTasks = CountTasksInFile(m_path);
    if (allTasks <= 0) {
        std::printf("no task counted in the plan file\n");
        return;
    }
    kit::TreeView tree(Frame().GetCategoryTree().m_hWnd);
    HTREEITEM remembered = tree.Selection();

    // "All Categories" as the user's first click after the start, then again after going back to the
    // remembered category.
    if (!ClickRoot("first after the start", allTasks, true))
        return;
    Figure("working set with the whole plan listed", bench::WorkingSet() / (1024.0 * 1024.0), 200, "MB");
    if (remembered && remembered != tree.Root()) {
        tree.EnsureVisible(remembered);
        tree.Select(remembered);
        Settle();
        if (!ClickRoot("second", allTasks, false))
            return;
    }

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
