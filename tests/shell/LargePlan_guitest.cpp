// A large plan on the real main frame with every real pane: while it opens, the frame and every pane stay
// painted on the screen (read from the display's own pixels from a thread of its own, as the user sees them);
// once it is open, the store reads the list of the whole plan in idle time, in slices between which the window
// answers, so that the first click on "All Categories" reads nothing of the plan.
#include <gtest/gtest.h>
#include <windows.h>
#include <atomic>
#include <commctrl.h>
#include <dlgs.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>
#include "bench/PlanGenerator.h"
#include "kit/ListView.h"
#include "kit/MessageLoop.h"
#include "kit/TimingProbe.h"
#include "model/TaskListCache.h"
#include "resources/resource.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/shell/WholeProgram.h"

namespace {

using testing_support::PumpUntil;

// Large enough that the open takes a good part of a second on a quiet machine, and that the reading ahead takes
// many slices.
constexpr int kTasks = 20000;

// A block of pure black this large is a part of a window that nothing painted (the panes, the bars and the
// reminder window are grey and white; text and lines are never this thick).
constexpr int kBlackBlockWidth = 24;
constexpr int kBlackBlockHeight = 12;

// The top left corner of a block of pure black pixels of at least the size in the picture, or {-1, -1}.
POINT FindBlackBlock(const testing_support::WindowImage& image)
{
    const int width = image.Width(), height = image.Height();
    std::vector<int> rowsTall(static_cast<size_t>(width), 0);
    for (int y = 0; y < height; ++y) {
        int run = 0;
        for (int x = 0; x < width; ++x) {
            run = image.At(x, y) == RGB(0, 0, 0) ? run + 1 : 0;
            int& tall = rowsTall[static_cast<size_t>(x)];
            tall = run >= kBlackBlockWidth ? tall + 1 : 0;
            if (tall >= kBlackBlockHeight)
                return POINT{x - kBlackBlockWidth + 1, y - kBlackBlockHeight + 1};
        }
    }
    return POINT{-1, -1};
}

// Tells, from the program's own timing probes on the window thread, whether a plan is opening: from the store's
// reading of the file (the parse and the check of its IDs) through the panes' filling, the reminder window that
// comes up among it, until the task list has its rows; and how many opens began.
class OpenProbe : public kit::ITimingSink {
public:
    void Enter(const void* key, const char*) override
    {
        m_stack.push_back(key);
        if (key == kit::kProbeOpen && !opening.load()) {
            opens.store(opens.load() + 1);
            opening.store(true);
        }
    }
    void Leave() override
    {
        if (m_stack.empty())
            return;
        if (m_stack.back() == kit::kProbeListRows)
            opening.store(false);
        m_stack.pop_back();
    }
    std::atomic<bool> opening{false};
    std::atomic<int> opens{0};

private:
    std::vector<const void*> m_stack;
};

// Reads the screen from a thread of its own, as the user sees it, while the window thread is busy: every shown
// window of that thread (the main window, its panes, a reminder window) is read from the display every few
// hundredths of a second, and a block of black that stays in one from a reading to the next is kept with the
// picture it was seen in.
class ScreenWatch {
public:
    ScreenWatch(DWORD windowThread, const OpenProbe& probe) : m_windowThread(windowThread), m_probe(probe)
    {
        m_thread = CreateThread(nullptr, 0, [](void* self) -> DWORD {
            static_cast<ScreenWatch*>(self)->Watch();
            return 0;
        }, this, 0, nullptr);
    }
    ~ScreenWatch() { Stop(); }
    void Stop()
    {
        m_stop.store(true);
        if (m_thread) {
            WaitForSingleObject(m_thread, 30000);
            CloseHandle(m_thread);
            m_thread = nullptr;
        }
    }

    // By open (1: the first), the readings of the screen made while it ran, those of the reminder window, a
    // picture of each; and every reading with a block of black, the first of them with its picture.
    static constexpr int kOpens = 3;
    int readingsDuringOpen[kOpens] = {};
    int reminderReadings[kOpens] = {};
    testing_support::WindowImage openPicture[kOpens];
    testing_support::WindowImage reminderPicture[kOpens];
    int blackDuringOpen = 0;
    std::string firstBlack;
    testing_support::WindowImage blackPicture;

private:
    void Watch()
    {
        while (!m_stop.load()) {
            bool opening = m_probe.opening.load();
            int open = std::min(m_probe.opens.load(), kOpens - 1);
            std::vector<HWND> windows;
            EnumThreadWindows(m_windowThread, [](HWND window, LPARAM list) {
                wchar_t name[64] = L"";
                GetClassNameW(window, name, 64);
                // Tooltips and the hover tips come and go with the pointer; they are not the plan's.
                if (IsWindowVisible(window) && std::wstring(name) != TOOLTIPS_CLASSW &&
                    std::wstring(name) != L"QuorYellowTip")
                    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
                return TRUE;
            }, reinterpret_cast<LPARAM>(&windows));
            for (HWND window : windows) {
                RECT rect{};
                GetWindowRect(window, &rect);
                testing_support::WindowImage picture = testing_support::GrabScreen(rect);
                if (picture.Empty() || !opening)
                    continue;
                ++readingsDuringOpen[open];
                wchar_t title[64] = L"";
                InternalGetWindowText(window, title, 64);
                if (std::wstring(title) == L"Reminder" && !reminderReadings[open]++)
                    reminderPicture[open] = picture;
                if (openPicture[open].Empty() && readingsDuringOpen[open] > 2)
                    openPicture[open] = picture;
                // A window caught in the middle of its painting shows black where it has not painted yet: only a
                // block still there at the next reading (a few hundredths of a second later) was left unpainted.
                POINT black = FindBlackBlock(picture);
                bool before = m_blackBefore.count(window) != 0;
                if (black.x < 0) {
                    m_blackBefore.erase(window);
                    continue;
                }
                m_blackBefore.insert(window);
                if (!before)
                    continue;
                if (!blackDuringOpen++) {
                    wchar_t name[64] = L"";
                    GetClassNameW(window, name, 64);
                    char text[200];
                    std::snprintf(text, sizeof text, "a block of black at (%ld, %ld) in a window of class %ls",
                                  black.x, black.y, name);
                    firstBlack = text;
                    blackPicture = picture;
                }
            }
            Sleep(30);
        }
    }

    DWORD m_windowThread;
    const OpenProbe& m_probe;
    // The windows whose last reading showed a block of black.
    std::set<HWND> m_blackBefore;
    HANDLE m_thread = nullptr;
    std::atomic<bool> m_stop{false};
};

class LargePlan : public whole_program::WholeProgram {
protected:
    // A generated plan around the program's day (its reminders of the past year are due), in the test's folder.
    std::wstring GeneratedPlan(const wchar_t* name)
    {
        bench::PlanShape shape;
        shape.tasks = kTasks;
        shape.firstDay = static_cast<int>(JourneyNow()) - 365;
        std::string text;
        bench::PlanSummary summary = bench::GeneratePlan(shape, text);
        EXPECT_GT(summary.reminders, 0);
        std::wstring path = m_folder + L"\\" + name;
        testing_support::WriteFileBytes(path, text);
        return path;
    }

    void SavePicture(const testing_support::WindowImage& picture, const wchar_t* suffix)
    {
        if (!picture.Empty())
            testing_support::SavePng(picture, testing_support::ScreenshotFolder() + L"\\" +
                                                  testing_support::CurrentTestName() + L"-" + suffix + L".png");
    }
};

// The start opens a large plan, then File > Open another through the file dialog: the frame, every pane and the
// reminder window that comes due are painted on the screen while each opens (before, the daily plan pane and its
// toolbar, and the reminder's face, stayed black until the open ended).
TEST_F(LargePlan, TheWindowIsPaintedOnTheScreenWhileItOpens)
{
    std::wstring first = GeneratedPlan(L"Large.qrv");
    std::wstring second = GeneratedPlan(L"Second.qrv");
    OpenProbe probe;
    kit::SetTimingSink(&probe);
    ScreenWatch watch(GetCurrentThreadId(), probe);
    Start(first);
    {
        testing_support::ModalDriver chooser([&](HWND dialog) {
            SendMessageW(dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(second.c_str()));
            SendMessageW(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(second.c_str()));
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
        Command(ID_FILE_OPEN);
        EXPECT_TRUE(chooser.AllRan());
    }
    EXPECT_TRUE(PumpUntil([&] { return testing_support::WindowText(Frame()) == second + L" - Quorvelant"; }));
    watch.Stop();
    kit::SetTimingSink(nullptr);
    const wchar_t* names[] = {L"", L"start", L"file-open"};
    for (int open = 1; open < ScreenWatch::kOpens; ++open) {
        SCOPED_TRACE(open == 1 ? "the start" : "File > Open");
        SavePicture(watch.openPicture[open], (std::wstring(names[open]) + L"-opening").c_str());
        SavePicture(watch.reminderPicture[open], (std::wstring(names[open]) + L"-reminder").c_str());
        EXPECT_GE(watch.readingsDuringOpen[open], 3) << "the screen was read while the plan opened";
        EXPECT_GE(watch.reminderReadings[open], 1) << "the reminder window that came up was read";
    }
    SavePicture(watch.blackPicture, L"black");
    EXPECT_EQ(0, watch.blackDuringOpen) << watch.firstBlack << " while a plan opened";
    Screenshot(L"open");
}

// What the program's own loop hears while idle time reads ahead: a message waiting, then a tick every hundredth
// of a second, each handled as it comes, whether the reading is still going on.
class LoopListener {
public:
    explicit LoopListener(TaskListCache& memory) : m_memory(memory)
    {
        m_window = CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LoopListener::Proc)));
    }
    ~LoopListener() { DestroyWindow(m_window); }

    // Runs the program's loop until the reading ahead is done (or a minute passed), with a message waiting at
    // its start.
    void RunLoopUntilRead(kit::MessageLoop& loop)
    {
        PostMessageW(m_window, kWaiting, 0, 0);
        SetTimer(m_window, kTick, 10, nullptr);
        SetTimer(m_window, kGiveUp, 60000, nullptr);
        loop.Run();
        KillTimer(m_window, kTick);
        KillTimer(m_window, kGiveUp);
    }

    bool waitingHandledWhileReading = false;
    int ticksWhileReading = 0;
    bool gaveUp = false;

private:
    static constexpr UINT kWaiting = WM_APP + 1;
    static constexpr UINT_PTR kTick = 1;
    static constexpr UINT_PTR kGiveUp = 2;

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<LoopListener*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == kWaiting) {
            self->waitingHandledWhileReading = !self->m_memory.IsAllRead();
            return 0;
        }
        if (message == WM_TIMER) {
            if (wParam == kGiveUp)
                self->gaveUp = true;
            else if (!self->m_memory.IsAllRead())
                ++self->ticksWhileReading;
            if (wParam == kGiveUp || self->m_memory.IsAllRead())
                PostQuitMessage(0);
            return 0;
        }
        return CallWindowProcW(self->m_previous, window, message, wParam, lParam);
    }

    TaskListCache& m_memory;
    HWND m_window = nullptr;
    WNDPROC m_previous = nullptr;
};

// The first "All Categories" after the start finds the whole plan's list read in idle time, and the program's loop
// answered its messages between the slices of that reading.
TEST_F(LargePlan, IdleTimeReadsTheWholeListBeforeTheFirstClick)
{
    Start(GeneratedPlan(L"Large.qrv"));
    TaskListCache& memory = Doc().GetDataManager().GetTaskListMemory();
    bool readsAhead = PumpUntil([&] { return memory.IsPrefetching(); }, 30000);
    EXPECT_TRUE(readsAhead) << "idle time reads ahead";
    if (readsAhead) {
        LoopListener listener(memory);
        listener.RunLoopUntilRead(m_loop);
        EXPECT_FALSE(listener.gaveUp) << "the reading ahead ended";
        EXPECT_TRUE(memory.IsAllRead());
        EXPECT_TRUE(listener.waitingHandledWhileReading) << "a message waiting did not wait for the whole reading";
        EXPECT_GE(listener.ticksWhileReading, 2) << "the loop answered while the reading went on";
    }

    long orders = memory.StructureReads(), reads = memory.TaskReads(), days = memory.DayReads();
    ClickCategory(0);
    EXPECT_EQ(kTasks, kit::ListView(TaskList()).ItemCount());
    EXPECT_EQ(orders, memory.StructureReads()) << "the order was read ahead";
    EXPECT_EQ(reads, memory.TaskReads()) << "every task was read ahead";
    EXPECT_EQ(days, memory.DayReads()) << "every day's entries were read ahead";
    Screenshot(L"all-categories");
}

} // namespace
