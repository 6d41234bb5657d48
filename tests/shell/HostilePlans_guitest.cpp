// Hostile plan files (see tests/model/HostilePlans.h) opened on the real main frame by every way a plan is opened:
// at the start, by File > Open over an unchanged plan, and handed over from a second start over a plan with
// changes. A file that cannot be used is refused with a box that names it and the reason, the plan that was open
// stays as it was (its title, its change mark, its content with its stored tree state, its ID counters, and the
// file a Save then writes), and no file on disk changes; a file that can be used opens. A plan that made the trees
// endless ended the whole program: such a case ends this test's process, which the test run reports as this test
// failing. Files that cannot be a plan at all (gigabytes of zero bytes, a pipe, CON.qrv) are refused at once, the
// window answering all the while and the memory far below the file's size.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>
#include <atomic>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include "model/Category.h"
#include "model/Person.h"
#include "model/TaskCard.h"
#include "resources/resource.h"
#include "shell/CMainFrame.h"
#include "shell/HandOver.h"
#include "support/Sandbox.h"
#include "support/WindowTest.h"
#include "tests/model/HostilePlans.h"
#include "tests/shell/MainFrameTestSupport.h"

namespace {

using main_frame_test::CopyPlan;
using main_frame_test::MainFrame;
using testing_support::PumpPending;
using testing_support::PumpUntil;
using testing_support::WindowText;

std::wstring Title(const std::wstring& path, bool modified)
{
    return (path.empty() ? std::wstring(L"Untitled") : path) + (modified ? L"*" : L"") + L" - Quorvelant";
}

// Every file of a folder with its size and last write time.
std::map<std::wstring, std::pair<ULONGLONG, ULONGLONG>> FolderState(const std::wstring& folder)
{
    std::map<std::wstring, std::pair<ULONGLONG, ULONGLONG>> files;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return files;
    do {
        ULONGLONG size = (static_cast<ULONGLONG>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        ULONGLONG written = (static_cast<ULONGLONG>(found.ftLastWriteTime.dwHighDateTime) << 32) |
                            found.ftLastWriteTime.dwLowDateTime;
        files[found.cFileName] = {size, written};
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return files;
}

// The process's largest working set so far, in bytes.
size_t PeakWorkingSet()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)) ? counters.PeakWorkingSetSize : 0;
}

// Asks the window, from a thread of its own, whether it answers (WM_NULL), over and over while the test's thread
// runs the window; the longest wait for an answer is what the user would have waited.
class AnswerWatch {
public:
    explicit AnswerWatch(HWND window) : m_window(window), m_thread([this] { Run(); }) {}
    ~AnswerWatch() { Stop(); }

    // Ends the watch (the window keeps answering meanwhile); the longest wait in milliseconds.
    DWORD Stop()
    {
        m_stop = true;
        if (m_thread.joinable()) {
            // The thread may be waiting for this one to answer.
            while (!m_done)
                testing_support::PumpFor(5);
            m_thread.join();
        }
        return m_longest;
    }

private:
    void Run()
    {
        while (!m_stop) {
            DWORD started = GetTickCount();
            DWORD_PTR result = 0;
            if (!SendMessageTimeoutW(m_window, WM_NULL, 0, 0, SMTO_NORMAL, kGiveUpMs, &result) &&
                GetLastError() != ERROR_TIMEOUT && !IsWindow(m_window))
                break;
            m_longest = std::max<DWORD>(m_longest, GetTickCount() - started);
            Sleep(20);
        }
        m_done = true;
    }

    static constexpr UINT kGiveUpMs = 10000;
    HWND m_window;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    std::atomic<DWORD> m_longest{0};
    std::thread m_thread;
};

// How long the window may keep the user waiting while it refuses a file that cannot be a plan.
constexpr DWORD kAnswerWithinMs = 2000;

class HostilePlans : public MainFrame {
protected:
    void SetUp() override
    {
        MainFrame::SetUp();
        folder = testing_support::MakeTempFolder(L"hostile-plans");
        saves = testing_support::MakeTempFolder(L"hostile-saves");
        start = CopyPlan(folder, L"start.qrv");
        hostile = folder + L"\\hostile.qrv";
    }

    CQuorvelantDoc& Doc() { return frame->GetDocument(); }

    // What a refused open must leave as it was, taken before it: the content with its stored tree state, the
    // file a Save writes of it, the next IDs, the title and the change mark.
    struct OpenPlan {
        std::wstring xml;
        std::string saved;
        int nextCategory = 0, nextTask = 0, nextPerson = 0;
        int currentCategory = 0;
        std::wstring title;
        int modified = 0;
    };
    OpenPlan Before()
    {
        OpenPlan plan;
        plan.xml = Doc().GetDataManager().GetXml();
        std::wstring copy = saves + L"\\before.qrv";
        Doc().GetDataManager().Save(copy);
        plan.saved = testing_support::ReadFileBytes(copy);
        // Taken as a user's add would take them (an add that was then deleted leaves its ID taken).
        plan.nextCategory = Category::NextId();
        plan.nextTask = TaskCard::NextId();
        plan.nextPerson = Person::NextId();
        plan.currentCategory = Doc().GetCurrentCategory();
        plan.title = WindowText(*frame);
        plan.modified = Doc().IsModified();
        return plan;
    }
    // After a refused open: the plan is as it was, and a Save writes the file it would have written before.
    void ExpectUnchanged(const OpenPlan& before)
    {
        EXPECT_EQ(std::wstring(Doc().GetDataManager().GetXml()), before.xml)
            << "the open plan is as it was, its stored tree state too";
        EXPECT_EQ(Category::NextId(), before.nextCategory + 1) << "its counters are as they were";
        EXPECT_EQ(TaskCard::NextId(), before.nextTask + 1);
        EXPECT_EQ(Person::NextId(), before.nextPerson + 1);
        EXPECT_EQ(Doc().GetCurrentCategory(), before.currentCategory);
        EXPECT_EQ(WindowText(*frame), before.title);
        EXPECT_EQ(Doc().IsModified(), before.modified);
    }
    // Saves the plan where it came from (File > Save) and compares the file with the one written before.
    void ExpectSavedAsBefore(const OpenPlan& before)
    {
        ui.messages.clear();
        SendMessageW(*frame, WM_COMMAND, ID_FILE_SAVE, 0);
        PumpPending();
        EXPECT_EQ(ui.messages.size(), 0u) << testing::PrintToString(ui.messages);
        EXPECT_TRUE(testing_support::ReadFileBytes(start) == before.saved)
            << "the saved file is byte for byte the same";
    }

    // Writes the case's file; its bytes.
    std::string WriteCase(const hostile_plans::Case& c)
    {
        std::string bytes = c.bytes();
        testing_support::WriteFileBytes(hostile, bytes);
        return bytes;
    }

    // After a refused open: one box naming the file and the reason (after the question about the changes when
    // there were some), and nothing else changed.
    void ExpectRefused(const std::wstring& path, const std::wstring& refusedFor, size_t questions,
                       const OpenPlan& before)
    {
        ASSERT_EQ(ui.messages.size(), questions + 1) << testing::PrintToString(ui.messages);
        const std::wstring& box = ui.messages.back();
        EXPECT_EQ(box.find(L"Cannot open \"" + path + L"\"."), 0u) << box;
        EXPECT_NE(box.find(refusedFor), std::wstring::npos) << testing::PrintToString(box);
        ExpectUnchanged(before);
    }

    // Starts the program's main frame with each plan of one quarter of the table on its command line.
    void OpenAtTheStart(size_t quarter);

    std::wstring folder, saves, start, hostile;
};

TEST_F(HostilePlans, ByFileOpenOverAnUnchangedPlan)
{
    for (const hostile_plans::Case& c : hostile_plans::Cases()) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Doc().OpenDocument(start), 1);
        std::string bytes = WriteCase(c);
        auto files = FolderState(folder);
        OpenPlan before = Before();
        ASSERT_EQ(before.title, Title(start, false));
        ui.messages.clear();
        ui.openPaths = {hostile};
        SendMessageW(*frame, WM_COMMAND, ID_FILE_OPEN, 0);
        PumpPending();
        if (c.refusedFor.empty()) {
            EXPECT_EQ(ui.messages.size(), 0u) << testing::PrintToString(ui.messages);
            EXPECT_EQ(WindowText(*frame), Title(hostile, false));
        } else {
            ExpectRefused(hostile, c.refusedFor, 0, before);
        }
        EXPECT_EQ(FolderState(folder), files) << "no file on disk changed";
        EXPECT_EQ(testing_support::ReadFileBytes(hostile), bytes);
        if (!c.refusedFor.empty())
            ExpectSavedAsBefore(before);
    }
}

TEST_F(HostilePlans, HandedOverAPlanWithChanges)
{
    int added = 0;
    for (const hostile_plans::Case& c : hostile_plans::Cases()) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Doc().OpenDocument(start), 1);
        Category category((L"Unsaved " + std::to_wstring(++added)).c_str(), L"", 0, 0);
        ASSERT_EQ(Doc().AddCategory(0, category), 1);
        ASSERT_EQ(WindowText(*frame), Title(start, true));
        std::string bytes = WriteCase(c);
        auto files = FolderState(folder);
        OpenPlan before = Before();
        ui.messages.clear();
        // Asked whether to save the changes first: No keeps them unsaved.
        ui.answers = {IDNO, IDOK};
        HandOver record(hostile);
        ASSERT_EQ(SendMessageW(*frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record.Record())), 1);
        PumpUntil([&] { return ui.messages.size() > 1 || WindowText(*frame).find(hostile) == 0; });
        PumpPending();
        if (c.refusedFor.empty()) {
            EXPECT_EQ(ui.messages.size(), 1u) << testing::PrintToString(ui.messages);
            EXPECT_EQ(WindowText(*frame), Title(hostile, false));
        } else {
            ExpectRefused(hostile, c.refusedFor, 1, before);
            EXPECT_EQ(Doc().IsModified(), 1);
        }
        EXPECT_EQ(FolderState(folder), files) << "no file on disk changed";
        EXPECT_EQ(testing_support::ReadFileBytes(hostile), bytes);
        if (!c.refusedFor.empty())
            ExpectSavedAsBefore(before);
        Doc().SetModified(0);
    }
}

// The recent list opens as File > Open does: a plan refused for its IDs, or as damaged, leaves the plan open as
// it was (the whole table runs through the other doors).
TEST_F(HostilePlans, ByTheRecentListOverAnUnchangedPlan)
{
    for (const hostile_plans::Case& c : hostile_plans::Cases()) {
        const std::string what = c.what;
        if (what != "a task ID 1e3" && what != "a task ID of 20 digits" && what != "a plan cut short")
            continue;
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Doc().OpenDocument(start), 1);
        WriteCase(c);
        OpenPlan before = Before();
        ui.messages.clear();
        Doc().GetRecentList().AddToList(hostile);
        SendMessageW(*frame, WM_COMMAND, ID_FILE_MRU_FIRST, 0);
        PumpPending();
        ExpectRefused(hostile, c.refusedFor, 0, before);
        ExpectSavedAsBefore(before);
    }
}

// Each start makes a main frame anew, which takes a while: the table is taken in quarters, each a test of its own.
void HostilePlans::OpenAtTheStart(size_t quarter)
{
    DestroyWindow(*frame);
    frame.reset();
    const std::vector<hostile_plans::Case>& cases = hostile_plans::Cases();
    const size_t from = cases.size() * quarter / 4, to = cases.size() * (quarter + 1) / 4;
    for (size_t i = from; i < to; ++i) {
        const hostile_plans::Case& c = cases[i];
        SCOPED_TRACE(c.what);
        std::string bytes = WriteCase(c);
        auto files = FolderState(folder);
        ui.messages.clear();
        StartFrameWith(L"\"" + hostile + L"\"");
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(PumpUntil([&] {
            return frame->IsVisible() && (!ui.messages.empty() || WindowText(*frame) == Title(hostile, false));
        }));
        PumpPending();
        if (c.refusedFor.empty()) {
            EXPECT_EQ(ui.messages.size(), 0u) << testing::PrintToString(ui.messages);
            EXPECT_EQ(WindowText(*frame), Title(hostile, false));
        } else {
            ASSERT_EQ(ui.messages.size(), 1u) << testing::PrintToString(ui.messages);
            EXPECT_EQ(ui.messages[0].find(L"Cannot open \"" + hostile + L"\"."), 0u) << ui.messages[0];
            EXPECT_NE(ui.messages[0].find(c.refusedFor), std::wstring::npos)
                << testing::PrintToString(ui.messages[0]);
            EXPECT_EQ(WindowText(*frame), Title(L"", false)) << "an untitled plan, unchanged";
            EXPECT_EQ(Doc().IsModified(), 0);
        }
        EXPECT_EQ(FolderState(folder), files) << "no file on disk changed";
        EXPECT_EQ(testing_support::ReadFileBytes(hostile), bytes);
        DestroyWindow(*frame);
        frame.reset();
    }
    frame = MakeFrame();
}

TEST_F(HostilePlans, AtTheStartFirstQuarter)
{
    OpenAtTheStart(0);
}

TEST_F(HostilePlans, AtTheStartSecondQuarter)
{
    OpenAtTheStart(1);
}

TEST_F(HostilePlans, AtTheStartThirdQuarter)
{
    OpenAtTheStart(2);
}

TEST_F(HostilePlans, AtTheStartLastQuarter)
{
    OpenAtTheStart(3);
}

// Files that cannot be a plan, by every door: each refused with one box that names the file as the user gave it
// and what it is, at once (the window answers within two seconds throughout) and without reading it whole (the
// process never holds a fraction of the gigabytes), the open plan staying as it was.
TEST_F(HostilePlans, FilesThatCannotBeAPlanAreRefusedAtOnceByEveryDoor)
{
    std::wstring files = testing_support::MakeTempFolder(L"hostile-files");
    int added = 0;
    for (const hostile_plans::SpecialFile& f : hostile_plans::SpecialFiles()) {
        SCOPED_TRACE(f.what);
        std::wstring path = f.make(files);
        if (path.empty()) {
            // A pipe or a link to a Unix device is made through the Unix system under Wine only.
            std::printf("[  NOTE    ] %s: cannot be made here, left out\n", f.what);
            continue;
        }
        // File > Open over the unchanged plan.
        {
            SCOPED_TRACE("File > Open");
            ASSERT_EQ(Doc().OpenDocument(start), 1);
            OpenPlan before = Before();
            ui.messages.clear();
            ui.openPaths = {path};
            AnswerWatch watch(*frame);
            SendMessageW(*frame, WM_COMMAND, ID_FILE_OPEN, 0);
            PumpPending();
            EXPECT_LT(watch.Stop(), kAnswerWithinMs) << "the window answers meanwhile";
            ExpectRefused(path, f.refusedFor, 0, before);
            ExpectSavedAsBefore(before);
        }
        // From the recent list.
        {
            SCOPED_TRACE("the recent list");
            ASSERT_EQ(Doc().OpenDocument(start), 1);
            OpenPlan before = Before();
            ui.messages.clear();
            Doc().GetRecentList().AddToList(path);
            AnswerWatch watch(*frame);
            SendMessageW(*frame, WM_COMMAND, ID_FILE_MRU_FIRST, 0);
            PumpPending();
            EXPECT_LT(watch.Stop(), kAnswerWithinMs) << "the window answers meanwhile";
            ExpectRefused(path, f.refusedFor, 0, before);
        }
        // Handed over by a second start, over a plan with changes.
        {
            SCOPED_TRACE("handed over");
            ASSERT_EQ(Doc().OpenDocument(start), 1);
            Category category((L"Unsaved " + std::to_wstring(++added)).c_str(), L"", 0, 0);
            ASSERT_EQ(Doc().AddCategory(0, category), 1);
            OpenPlan before = Before();
            ui.messages.clear();
            ui.answers = {IDNO, IDOK};
            AnswerWatch watch(*frame);
            HandOver record(path);
            ASSERT_EQ(SendMessageW(*frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record.Record())), 1)
                << "the hand-over is taken, as every other";
            PumpUntil([&] { return ui.messages.size() > 1; });
            PumpPending();
            EXPECT_LT(watch.Stop(), kAnswerWithinMs) << "the window answers meanwhile";
            ExpectRefused(path, f.refusedFor, 1, before);
            ExpectSavedAsBefore(before);
        }
        // At the start.
        {
            SCOPED_TRACE("at the start");
            DestroyWindow(*frame);
            frame.reset();
            ui.messages.clear();
            StartFrameWith(L"\"" + path + L"\"");
            ASSERT_NE(frame, nullptr);
            AnswerWatch watch(*frame);
            ASSERT_TRUE(PumpUntil([&] { return frame->IsVisible() && !ui.messages.empty(); }));
            PumpPending();
            EXPECT_LT(watch.Stop(), kAnswerWithinMs) << "the window answers meanwhile";
            ASSERT_EQ(ui.messages.size(), 1u) << testing::PrintToString(ui.messages);
            EXPECT_EQ(ui.messages[0].find(L"Cannot open \"" + path + L"\"."), 0u) << ui.messages[0];
            EXPECT_NE(ui.messages[0].find(f.refusedFor), std::wstring::npos) << testing::PrintToString(ui.messages[0]);
            EXPECT_EQ(WindowText(*frame), Title(L"", false)) << "an untitled plan, unchanged";
            DestroyWindow(*frame);
            frame.reset();
            frame = MakeFrame();
            ASSERT_NE(frame, nullptr);
        }
    }
    EXPECT_LT(PeakWorkingSet(), size_t(1) << 30) << "no file was read whole";
}

} // namespace
