// The real program (Quorvelant.exe beside the tests' folder) started as the user starts it: a second start hands
// its path over and ends, "exit" ends the running one, the layout comes back on the next start, and malformed
// hand-over records leave the running program as it was.
//
// The program runs as a separate process, so it does not share this test's registry sandbox: its settings live
// in the user's real branch, which each test clears before and after. The tests run one at a time.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <sddl.h>
#include <shlwapi.h>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "resources/resource.h"
#include "shell/HandOver.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"

namespace {

const wchar_t kWindowClass[] = L"QuorvelantMainWndClass";
const wchar_t kProductKey[] = L"Software\\Quorvelant\\Quorvelant";
constexpr DWORD kStepTimeoutMs = 30000;

std::wstring ProgramPath()
{
    std::wstring relative = testing_support::ExecutableFolder() + L"\\..\\Quorvelant.exe";
    wchar_t full[MAX_PATH] = {};
    GetFullPathNameW(relative.c_str(), MAX_PATH, full, nullptr);
    return full;
}

// The user's own registry branch, which a child process sees as HKEY_CURRENT_USER.
HKEY OpenRealUserKey()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return nullptr;
    std::vector<BYTE> buffer(512);
    DWORD size = 0;
    BOOL ok = GetTokenInformation(token, TokenUser, buffer.data(), static_cast<DWORD>(buffer.size()), &size);
    CloseHandle(token);
    if (!ok)
        return nullptr;
    wchar_t* sid = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid))
        return nullptr;
    HKEY key = nullptr;
    RegOpenKeyExW(HKEY_USERS, sid, 0, KEY_ALL_ACCESS, &key);
    LocalFree(sid);
    return key;
}

using testing_support::FindChild;
using testing_support::PumpFor;
using testing_support::WindowText;

std::vector<HWND> MainWindows()
{
    return testing_support::FindTopLevels(kWindowClass);
}

// Waits for the other process's windows, each step at most kStepTimeoutMs.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = kStepTimeoutMs)
{
    return testing_support::PumpUntil(done, timeoutMs);
}

class RealProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = ProgramPath();
        ASSERT_TRUE(testing_support::FileExists(program)) << "the program is built beside the tests";
        userKey = OpenRealUserKey();
        ASSERT_NE(userKey, nullptr);
        SHDeleteKeyW(userKey, kProductKey);
        // No tip of the day at start: nothing here answers its modal dialog.
        DWORD off = 0;
        ASSERT_EQ(RegSetKeyValueW(userKey, (std::wstring(kProductKey) + L"\\Options").c_str(), L"ShowTipOnSturtup",
                                  REG_DWORD, &off, sizeof(off)),
                  ERROR_SUCCESS);
        ASSERT_TRUE(MainWindows().empty()) << "no other instance may run during these tests";
        folder = testing_support::MakeTempFolder(L"program");
        first = CopyPlan(L"First plan.qrv");
        second = CopyPlan(L"Second plan.qrv");
    }
    void TearDown() override
    {
        // A program that is still running here failed a step; it is ended so the next test starts clean.
        for (PROCESS_INFORMATION& child : children) {
            if (WaitForSingleObject(child.hProcess, 0) == WAIT_TIMEOUT) {
                TerminateProcess(child.hProcess, 99);
                WaitForSingleObject(child.hProcess, 5000);
            }
            CloseHandle(child.hProcess);
            CloseHandle(child.hThread);
        }
        if (userKey) {
            SHDeleteKeyW(userKey, kProductKey);
            RegCloseKey(userKey);
        }
    }

    std::wstring CopyPlan(const wchar_t* name)
    {
        std::wstring target = folder + L"\\" + name;
        std::wstring source = testing_support::ExecutableFolder() + L"\\fixtures\\HandWrittenPlan.qrv";
        EXPECT_TRUE(CopyFileW(source.c_str(), target.c_str(), FALSE));
        return target;
    }

    // Starts the program with the argument as the user's shell passes it; answers the process handle.
    HANDLE Start(const std::wstring& argument)
    {
        std::wstring commandLine = L"\"" + program + L"\"";
        if (!argument.empty())
            commandLine += L" " + argument;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_SHOWNORMAL;
        PROCESS_INFORMATION child{};
        if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                            &startup, &child)) {
            ADD_FAILURE() << "cannot start the program: " << GetLastError();
            return nullptr;
        }
        children.push_back(child);
        return child.hProcess;
    }

    // Waits for the process to end; answers its exit code, or STILL_ACTIVE when it did not end in time.
    DWORD ExitCodeOf(HANDLE process, DWORD timeoutMs = kStepTimeoutMs)
    {
        DWORD code = STILL_ACTIVE;
        if (WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0)
            GetExitCodeProcess(process, &code);
        return code;
    }

    // Starts the first instance with a plan and waits until its window shows that plan.
    HWND StartWith(const std::wstring& plan)
    {
        running = Start(L"\"" + plan + L"\"");
        HWND window = nullptr;
        bool shown = WaitFor([&] {
            std::vector<HWND> windows = MainWindows();
            window = windows.empty() ? nullptr : windows[0];
            return window && IsWindowVisible(window) && TitleNames(window, plan);
        });
        EXPECT_TRUE(shown) << "the program shows its window with the plan";
        return shown ? window : nullptr;
    }

    static bool TitleNames(HWND window, const std::wstring& plan)
    {
        return WindowText(window) == plan + L" - Quorvelant";
    }

    std::wstring program;
    std::wstring folder;
    std::wstring first;
    std::wstring second;
    HKEY userKey = nullptr;
    HANDLE running = nullptr;
    std::vector<PROCESS_INFORMATION> children;
};

// The screen as the user sees it (one read of the display, nothing asked of the program): how many pixels of the
// screen rectangle are black, and how many are neither black nor white (a face, a text, a frame).
struct ScreenSample {
    int black = 0;
    int painted = 0;
    int area = 0;
};

ScreenSample SampleScreen(const RECT& rect)
{
    ScreenSample sample;
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return sample;
    testing_support::MemoryCanvas canvas(width, height);
    HDC screen = GetDC(nullptr);
    BitBlt(canvas.Dc(), 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF c = canvas.At(x, y);
            if (c == RGB(0, 0, 0))
                ++sample.black;
            else if (c != RGB(255, 255, 255))
                ++sample.painted;
        }
    sample.area = width * height;
    return sample;
}

TEST_F(RealProgram, AFreshStartShowsTheTipOfTheDayAndTheNewDocumentDialogPaintedAtOnce)
{
    // A first start: no layout, no recent plan (so the start-up open asks for a template), the tip turned on.
    DWORD on = 1;
    ASSERT_EQ(RegSetKeyValueW(userKey, (std::wstring(kProductKey) + L"\\Options").c_str(), L"ShowTipOnSturtup",
                              REG_DWORD, &on, sizeof(on)),
              ERROR_SUCCESS);
    running = Start(L"");
    HWND tip = nullptr, templates = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        tip = testing_support::FindTopLevel(L"#32770", L"Tip of the Day");
        templates = testing_support::FindTopLevel(L"#32770", L"New Document");
        return tip && templates && IsWindowVisible(tip) && IsWindowVisible(templates);
    })) << "the tip is up while the start-up open asks for the template";
    RECT tipRect{}, templatesRect{};
    GetWindowRect(tip, &tipRect);
    GetWindowRect(templates, &templatesRect);
    // The dialog on top is painted: faces, texts and frames, no black; so is the part of the tip beside it.
    EXPECT_TRUE(WaitFor([&] {
        ScreenSample s = SampleScreen(templatesRect);
        return s.black < s.area / 20 && s.painted > s.area / 4;
    })) << "the New Document dialog is painted on the screen";
    RECT tipBeside{tipRect.left, tipRect.top, std::max(tipRect.left, templatesRect.left), tipRect.bottom};
    EXPECT_TRUE(WaitFor([&] {
        ScreenSample s = SampleScreen(tipBeside);
        return s.area > 0 && s.black < s.area / 20 && s.painted > s.area / 4;
    })) << "the tip of the day is painted beside it";
    EXPECT_GE(templatesRect.left, tipRect.left) << "the New Document dialog stands over the middle of the window";
    testing_support::SaveScreenshot(templates, L"new-document");

    testing_support::PressButton(templates, IDCANCEL);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(templates) || !IsWindowVisible(templates); }));
    testing_support::PressButton(tip, IDOK);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(tip) || !IsWindowVisible(tip); }));
    EXPECT_EQ(ExitCodeOf(Start(L"exit")), 0u);
    EXPECT_EQ(ExitCodeOf(running), 1u);
}

TEST_F(RealProgram, ASecondStartHandsItsPathOverAndEndsWithZero)
{
    HWND window = StartWith(first);
    ASSERT_NE(window, nullptr);
    testing_support::SaveScreenshot(window);

    HANDLE handOver = Start(L"\"" + second + L"\"");
    EXPECT_EQ(ExitCodeOf(handOver), 0u);
    EXPECT_TRUE(WaitFor([&] { return TitleNames(window, second); })) << WindowText(window);
    EXPECT_EQ(MainWindows().size(), 1u) << "one window, the first program's";
    EXPECT_EQ(WaitForSingleObject(running, 0), static_cast<DWORD>(WAIT_TIMEOUT));

    // A path relative to where the second start runs names the same file for the running program.
    HANDLE relative = Start(L"\"First plan.qrv\"");
    EXPECT_EQ(ExitCodeOf(relative), 0u);
    EXPECT_TRUE(WaitFor([&] { return TitleNames(window, first); })) << WindowText(window);
}

TEST_F(RealProgram, ExitFromASecondStartEndsTheRunningProgram)
{
    ASSERT_NE(StartWith(first), nullptr);
    HANDLE exit = Start(L"exit");
    EXPECT_EQ(ExitCodeOf(exit), 0u);
    EXPECT_EQ(ExitCodeOf(running), 1u) << "a normal close ends the loop with 1";
    EXPECT_TRUE(MainWindows().empty());
}

// Plans opened from the file manager one right after the other start the program once per plan, each start
// before the first one's window exists: they all end up in the one program, which shows one reminder window,
// that of the plan it opened last.
TEST_F(RealProgram, PlansStartedAtOnceOpenInOneProgramWithOneReminder)
{
    // Each plan has one task with a reminder that is due whatever the clock says.
    std::vector<std::wstring> plans;
    for (int i = 1; i <= 8; ++i) {
        std::wstring path = folder + L"\\Reminder " + std::to_wstring(i) + L".qrv";
        testing_support::WriteFileBytes(
            path, "<ROOT><CATEGORY ID=\"1\" NAME=\"Work\" STATUS=\"0\"><DESCRIPTION></DESCRIPTION>"
                  "<TASK ID=\"2\" NAME=\"Task of plan " + std::to_string(i) +
                      "\" STATUS=\"0\" ESTIMATION=\"1.0\"><DESCRIPTION></DESCRIPTION></TASK></CATEGORY>"
                      "<REMINDERSECTION><REMINDER ID=\"2\" ALARMDATE=\"2000-01-01\" ALARMTIME=\"00:00\"/>"
                      "</REMINDERSECTION></ROOT>");
        plans.push_back(path);
    }
    std::vector<HANDLE> starts;
    for (const std::wstring& plan : plans)
        starts.push_back(Start(L"\"" + plan + L"\""));
    // All but one start hand over and end; the one left shows the last plan that reached it.
    int ended = 0;
    HANDLE runningStart = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        ended = 0;
        for (HANDLE start : starts) {
            if (WaitForSingleObject(start, 0) == WAIT_OBJECT_0)
                ++ended;
            else
                runningStart = start;
        }
        return ended == static_cast<int>(starts.size()) - 1;
    })) << ended << " of the starts ended";
    running = runningStart;
    PumpFor(2000);
    EXPECT_EQ(MainWindows().size(), 1u);
    std::vector<HWND> reminders;
    for (HWND reminder : testing_support::FindTopLevels(L"#32770", L"Reminder"))
        if (IsWindowVisible(reminder))
            reminders.push_back(reminder);
    EXPECT_EQ(reminders.size(), 1u) << "one reminder window";
    if (!reminders.empty())
        testing_support::SaveScreenshot(reminders[0]);
    EXPECT_EQ(ExitCodeOf(Start(L"exit")), 0u);
    EXPECT_EQ(ExitCodeOf(running), 1u);
}

TEST_F(RealProgram, TheStoredLayoutIsRestoredOnTheNextStart)
{
    HWND window = StartWith(first);
    ASSERT_NE(window, nullptr);
    const RECT placed{120, 90, 1020, 730};
    SetWindowPos(window, nullptr, placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    PostMessageW(window, WM_COMMAND, ID_VIEW_PEOPLE_PANE, 0);   // the People pane
    PostMessageW(window, WM_COMMAND, ID_VIEW_STATUS_BAR, 0);   // the status bar
    ASSERT_TRUE(WaitFor([&] {
        HWND people = FindChild(window, L"QuorDockPane", L"People");
        HWND status = FindChild(window, STATUSCLASSNAMEW, nullptr);
        return people && !IsWindowVisible(people) && status && !IsWindowVisible(status);
    }));
    EXPECT_EQ(ExitCodeOf(Start(L"exit")), 0u);
    EXPECT_EQ(ExitCodeOf(running), 1u);
    HKEY stored = nullptr;
    EXPECT_EQ(RegOpenKeyExW(userKey, (std::wstring(kProductKey) + L"\\Main Window").c_str(), 0, KEY_READ, &stored),
              ERROR_SUCCESS);
    if (stored)
        RegCloseKey(stored);

    window = StartWith(first);
    ASSERT_NE(window, nullptr);
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, placed.left);
    EXPECT_EQ(rect.top, placed.top);
    EXPECT_EQ(rect.right, placed.right);
    EXPECT_EQ(rect.bottom, placed.bottom);
    HWND people = FindChild(window, L"QuorDockPane", L"People");
    HWND categories = FindChild(window, L"QuorDockPane", L"Categories");
    ASSERT_TRUE(people && categories);
    EXPECT_FALSE(IsWindowVisible(people));
    EXPECT_TRUE(IsWindowVisible(categories));
    EXPECT_FALSE(IsWindowVisible(FindChild(window, STATUSCLASSNAMEW, nullptr)));
    EXPECT_EQ(ExitCodeOf(Start(L"exit")), 0u);
    EXPECT_EQ(ExitCodeOf(running), 1u);
}

TEST_F(RealProgram, MalformedHandOverRecordsLeaveItRunningAndUnchanged)
{
    HWND window = StartWith(first);
    ASSERT_NE(window, nullptr);

    std::vector<wchar_t> good(second.begin(), second.end());
    good.push_back(L'\0');
    const DWORD goodBytes = static_cast<DWORD>(good.size() * sizeof(wchar_t));
    std::vector<wchar_t> inner = good;
    inner[3] = L'\0';
    std::vector<wchar_t> huge(40000, L'a');
    huge[0] = L'C', huge[1] = L':', huge[2] = L'\\';
    huge.back() = L'\0';
    std::wstring relativeText = L"Second plan.qrv";
    std::vector<wchar_t> relative(relativeText.begin(), relativeText.end());
    relative.push_back(L'\0');
    wchar_t zero = L'\0';
    struct Case {
        const char* what;
        COPYDATASTRUCT record;
    };
    const Case cases[] = {
        {"another mark", {151, goodBytes, good.data()}},
        {"an odd number of bytes", {152, goodBytes - 1, good.data()}},
        {"no zero at the end", {152, goodBytes - 2, good.data()}},
        {"a zero inside", {152, goodBytes, inner.data()}},
        {"only the zero", {152, 2, &zero}},
        {"no data", {152, 0, nullptr}},
        {"longer than any path", {152, static_cast<DWORD>(huge.size() * sizeof(wchar_t)), huge.data()}},
        {"a relative path", {152, static_cast<DWORD>(relative.size() * sizeof(wchar_t)), relative.data()}},
    };
    for (const Case& c : cases) {
        DWORD_PTR answer = 99;
        ASSERT_TRUE(SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&c.record),
                                        SMTO_ABORTIFHUNG, 5000, &answer))
            << c.what << ": the program answers at once";
        EXPECT_EQ(answer, 0u) << c.what;
    }
    Sleep(500);
    EXPECT_EQ(WaitForSingleObject(running, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "still running";
    EXPECT_TRUE(TitleNames(window, first)) << WindowText(window);
    EXPECT_EQ(MainWindows().size(), 1u);

    // Still listening: the record a second start makes is taken.
    HandOver record(second);
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record.Record()),
                                    SMTO_ABORTIFHUNG, 5000, &answer));
    EXPECT_EQ(answer, 1u);
    EXPECT_TRUE(WaitFor([&] { return TitleNames(window, second); })) << WindowText(window);
    EXPECT_EQ(ExitCodeOf(Start(L"exit")), 0u);
    EXPECT_EQ(ExitCodeOf(running), 1u);
}

// A plan that made the trees endless ended the program at once; one with a task of 100,000 attributes left it
// unanswering for the better part of a minute, Exit included. Handed over, each is refused at once with a box
// that names the file, the plan that was open stays, and Exit then ends the program.
TEST_F(RealProgram, AHostilePlanHandedOverIsRefusedAtOnceAndExitEndsTheProgram)
{
    std::string wide;
    for (int i = 0; i < 100000; ++i)
        wide += " A" + std::to_string(i) + "=\"1\"";
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a category holding one with its own ID",
         "<ROOT><CATEGORY ID=\"1\" NAME=\"Work\"><CATEGORY ID=\"1\" NAME=\"Again\"/></CATEGORY></ROOT>"},
        {"a task with 100,000 attributes", "<ROOT><CATEGORY ID=\"1\" NAME=\"Work\"><TASK ID=\"2\"" + wide +
                                               "/></CATEGORY></ROOT>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring hostile = folder + L"\\hostile.qrv";
        testing_support::WriteFileBytes(hostile, c.bytes);
        std::string firstBytes = testing_support::ReadFileBytes(first);
        HWND window = StartWith(first);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(ExitCodeOf(Start(L"\"" + hostile + L"\"")), 0u);
        HWND box = nullptr;
        EXPECT_TRUE(WaitFor(
            [&] {
                for (HWND candidate : testing_support::FindTopLevels(L"#32770"))
                    if (IsWindowVisible(candidate) &&
                        testing_support::MessageBoxText(candidate).find(L"Cannot open \"" + hostile + L"\".") == 0)
                        box = candidate;
                return box != nullptr;
            },
            10000))
            << "the refusal comes at once";
        if (box) {
            testing_support::SaveScreenshot(box);
            testing_support::PressButton(box, IDOK);
        }
        EXPECT_TRUE(WaitFor([&] { return TitleNames(window, first); })) << WindowText(window);
        EXPECT_EQ(ExitCodeOf(Start(L"exit")), 0u);
        EXPECT_EQ(ExitCodeOf(running, 10000), 1u) << "Exit ends the program";
        EXPECT_EQ(testing_support::ReadFileBytes(first), firstBytes);
        EXPECT_EQ(testing_support::ReadFileBytes(hostile), c.bytes);
    }
}

} // namespace
