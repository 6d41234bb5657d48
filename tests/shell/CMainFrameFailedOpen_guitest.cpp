// A plan that fails to open, by every way a plan is opened, on the real main frame: the plan that stays open is
// the one the title names, as changed or unchanged as it was, and Ctrl+S writes it to its own file; a start-up
// open that fails leaves an untitled plan. An Exit chosen while an error box is up ends the program once the box
// is answered, and plans with due reminders opened one after another leave one reminder window.
#include <gtest/gtest.h>
#include <windows.h>
#include <functional>
#include <string>
#include <vector>
#include "model/Category.h"
#include "resources/resource.h"
#include "shell/CMainFrame.h"
#include "shell/HandOver.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/shell/MainFrameTestSupport.h"

namespace {

using main_frame_test::CopyPlan;
using main_frame_test::MainFrame;
using testing_support::PumpFor;
using testing_support::PumpPending;
using testing_support::PumpUntil;
using testing_support::ReadFileBytes;
using testing_support::WindowText;
using testing_support::WriteFileBytes;

const char kCorrupt[] = "<ROOT>\n<CATEGORY ID=\"1\" NAME=\"Cut short\">\n</ROOT>";

std::wstring Title(const std::wstring& path, bool modified)
{
    return (path.empty() ? std::wstring(L"Untitled") : path) + (modified ? L"*" : L"") + L" - Quorvelant";
}

// Ctrl+S as the user presses it, through the program's own loop while the task list has the focus.
void PressCtrlS(CMainFrame& frame)
{
    BYTE saved[256];
    GetKeyboardState(saved);
    BYTE held[256];
    memcpy(held, saved, sizeof(held));
    held[VK_CONTROL] = 0x80;
    SetKeyboardState(held);
    PostMessageW(frame.GetTaskList(), WM_KEYDOWN, 'S', 0);
    PumpPending();
    SetKeyboardState(saved);
}

// The reminder windows of this thread that are shown.
std::vector<HWND> ShownReminders()
{
    std::vector<HWND> found;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM list) {
            if (IsWindowVisible(window) && testing_support::ClassNameOf(window) == L"#32770" &&
                WindowText(window) == L"Reminder")
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

class FailedOpen : public MainFrame {
protected:
    enum class Route { kFileOpen, kRecent, kHandOver };

    void SetUp() override
    {
        MainFrame::SetUp();
        ASSERT_NE(frame, nullptr);
        folder = testing_support::MakeTempFolder(L"failed-open");
        start = CopyPlan(folder, L"start.qrv");
        corrupt = folder + L"\\corrupt.qrv";
        WriteFileBytes(corrupt, kCorrupt);
        missing = folder + L"\\missing.qrv";
    }

    CQuorvelantDoc& Doc() { return frame->GetDocument(); }

    // Opens the path the way the route does and lets every message it leaves behind run.
    void OpenBy(Route route, const std::wstring& path)
    {
        size_t messages = ui.messages.size();
        switch (route) {
        case Route::kFileOpen:
            ui.openPaths = {path};
            SendMessageW(*frame, WM_COMMAND, ID_FILE_OPEN, 0);
            break;
        case Route::kRecent:
            Doc().GetRecentList().AddToList(path);
            SendMessageW(*frame, WM_COMMAND, ID_FILE_MRU_FIRST, 0);
            break;
        case Route::kHandOver: {
            HandOver record(path);
            ASSERT_EQ(SendMessageW(*frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record.Record())), 1);
            // Opened once the loop runs: the plan is in, or the failure or a prompt was shown.
            PumpUntil([&] { return ui.messages.size() > messages || WindowText(*frame).find(path) == 0; });
            break;
        }
        }
        PumpPending();
    }

    std::wstring folder, start, corrupt, missing;
};

TEST_F(FailedOpen, ThePlanThatStaysKeepsItsTitleItsFlagAndItsFile)
{
    struct Case {
        Route route;
        const char* how;
    } routes[] = {{Route::kFileOpen, "File > Open"}, {Route::kRecent, "the recent list"},
                  {Route::kHandOver, "a second start"}};
    ASSERT_EQ(Doc().OpenDocument(start), 1);
    int saves = 0;
    for (const Case& c : routes) {
        for (const std::wstring* bad : {&corrupt, &missing}) {
            for (bool modified : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.how << " " << testing::PrintToString(*bad)
                                                << (modified ? " modified" : ""));
                Doc().SetModified(modified ? 1 : 0);
                std::vector<std::wstring> titlesUnderTheBox;
                ui.whileMessageUp = [&](const std::wstring&) { titlesUnderTheBox.push_back(WindowText(*frame)); };
                // A modified plan is asked about first; No keeps its changes unsaved.
                ui.answers = modified ? std::deque<int>{IDNO, IDOK} : std::deque<int>{IDOK};
                ui.messages.clear();
                OpenBy(c.route, *bad);

                ASSERT_EQ(ui.messages.size(), modified ? 2u : 1u)
                    << testing::PrintToString(ui.messages.empty() ? std::wstring() : ui.messages.front());
                EXPECT_EQ(ui.messages.back().find(L"Cannot open \"" + *bad + L"\"."), 0u) << ui.messages.back();
                EXPECT_EQ(titlesUnderTheBox.back(), Title(start, modified)) << "the box is over the plan that stays";
                EXPECT_EQ(WindowText(*frame), Title(start, modified));
                EXPECT_EQ(Doc().IsModified(), modified ? 1 : 0);
                EXPECT_EQ(std::wstring(Doc().GetPathName()), start);
                ui.whileMessageUp = nullptr;

                // Its own file is where it saves.
                std::wstring name = L"Saved after a failed open " + std::to_wstring(++saves);
                Category category(name.c_str(), L"", 0, 0);
                ASSERT_EQ(Doc().AddCategory(0, category), 1);
                PressCtrlS(*frame);
                EXPECT_EQ(WindowText(*frame), Title(start, false));
                std::string saved = ReadFileBytes(start);
                EXPECT_NE(saved.find(std::string(name.begin(), name.end())), std::string::npos);
                EXPECT_EQ(ReadFileBytes(corrupt), kCorrupt);
                EXPECT_FALSE(testing_support::FileExists(missing));
            }
        }
    }
    testing_support::SaveScreenshot(*frame);
}

// A tracked plan entry goes on being tracked when the file that was to replace its plan does not open.
TEST_F(FailedOpen, TrackingGoesOnAndThePlanIsNotTouched)
{
    ASSERT_EQ(Doc().OpenDocument(start), 1);
    Doc().SetSelectedTasks({9});
    Doc().StartTracking();
    ASSERT_TRUE(Doc().IsTracking());
    Doc().SetModified(0);
    std::wstring xml = Doc().GetDataManager().GetXml();
    OpenBy(Route::kHandOver, corrupt);
    EXPECT_TRUE(Doc().IsTracking());
    EXPECT_EQ(Doc().IsModified(), 0);
    EXPECT_EQ(std::wstring(Doc().GetDataManager().GetXml()), xml);
    Doc().StopTracking();
}

// The start-up open of a file that does not open, named on the command line or first in the recent list, leaves
// an untitled, unchanged plan that Ctrl+S saves only where the user says.
TEST_F(FailedOpen, AFailedStartUpLeavesAnUntitledPlan)
{
    DestroyWindow(*frame);
    frame.reset();
    for (bool fromRecentList : {false, true}) {
        SCOPED_TRACE(fromRecentList ? "the recent list" : "the command line");
        ui.messages.clear();
        ui.saveDialogs = 0;
        RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(main_frame_test::kProductKey) + L"\\Recent Document List").c_str());
        if (fromRecentList) {
            RecentDocumentList recent;
            recent.AddToList(corrupt);
            recent.WriteToRegistry(main_frame_test::kProductKey);
        }
        StartFrameWith(fromRecentList ? std::wstring() : L"\"" + corrupt + L"\"");
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return frame->IsVisible() && !ui.messages.empty(); }));
        PumpFor(200);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].find(L"Cannot open \"" + corrupt + L"\"."), 0u);
        EXPECT_EQ(WindowText(*frame), Title(L"", false));
        EXPECT_EQ(Doc().IsModified(), 0);
        EXPECT_TRUE(Doc().GetPathName().IsEmpty());

        PressCtrlS(*frame);
        EXPECT_EQ(ui.saveDialogs, 1) << "an untitled plan asks where to save";
        EXPECT_EQ(ReadFileBytes(corrupt), kCorrupt);
        DestroyWindow(*frame);
        frame.reset();
    }
}

// An Exit chosen while an error box is up (the File menu was open when the box came) is not lost: it ends the
// program as soon as the box is answered, after the question about unsaved changes.
TEST_F(FailedOpen, AnExitUnderAnErrorBoxEndsTheProgramOnceTheBoxIsAnswered)
{
    struct Case {
        const char* box;
        bool modified;
    } cases[] = {{"a failed open", false}, {"a failed save", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        if (!frame)
            frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
        HWND window = *frame;
        std::wstring plan = CopyPlan(folder, c.modified ? L"readonly.qrv" : L"plan.qrv");
        ASSERT_EQ(Doc().OpenDocument(plan), 1);
        ui.messages.clear();
        int exitsUnderTheBox = 0;
        ui.whileMessageUp = [&](const std::wstring& text) {
            if (text.find(L"Cannot ") != 0)
                return;
            ++exitsUnderTheBox;
            SendMessageW(window, WM_COMMAND, ID_APP_EXIT, 0);
            MSG msg;
            EXPECT_TRUE(PumpUntil([&] { return !PeekMessageW(&msg, window, WM_CLOSE, WM_CLOSE, PM_NOREMOVE); }));
            EXPECT_TRUE(IsWindow(window)) << "nothing closes under the box";
        };
        ui.answers = {IDOK, IDNO};
        if (c.modified) {
            Category category(L"Unsaved", L"", 0, 0);
            ASSERT_EQ(Doc().AddCategory(0, category), 1);
            SetFileAttributesW(plan.c_str(), FILE_ATTRIBUTE_READONLY);
            PressCtrlS(*frame);
        } else {
            OpenBy(Route::kFileOpen, corrupt);
        }
        EXPECT_EQ(exitsUnderTheBox, 1);
        EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window); })) << "the Exit ran once the box was answered";
        ASSERT_EQ(ui.messages.size(), c.modified ? 2u : 1u);
        if (c.modified) {
            EXPECT_EQ(ui.messages[1], L"Save changes to " + plan + L" ?");
        }
        ui.whileMessageUp = nullptr;
        SetFileAttributesW(plan.c_str(), FILE_ATTRIBUTE_NORMAL);
        frame.reset();
    }
    frame = MakeFrame();
}

// The folder of the open plan is removed meanwhile: Ctrl+S says, in the program's own box, which file could not
// be saved and why; the plan stays modified.
TEST_F(FailedOpen, SavingIntoAFolderRemovedMeanwhileSaysWhichAndWhy)
{
    std::wstring gone = testing_support::MakeTempFolder(L"removed");
    std::wstring plan = CopyPlan(gone, L"plan.qrv");
    ASSERT_EQ(Doc().OpenDocument(plan), 1);
    Category category(L"Unsaved", L"", 0, 0);
    ASSERT_EQ(Doc().AddCategory(0, category), 1);
    testing_support::RemoveFolderTree(gone);
    frame->SetUserInterface(nullptr);
    std::wstring said;
    testing_support::ModalDriver driver([&](HWND box) {
        said = testing_support::MessageBoxText(box);
        testing_support::SaveScreenshot(box);
        testing_support::PressButton(box, IDOK);
    });
    PressCtrlS(*frame);
    EXPECT_TRUE(driver.AllRan());
    frame->SetUserInterface(&ui);
    EXPECT_EQ(said, L"Cannot save \"" + plan + L"\".\r\n\r\nThe folder \"" + gone + L"\" does not exist.");
    EXPECT_EQ(WindowText(*frame), Title(plan, true));
}

// Plans with due reminders opened one after another, by every way of opening one, with a file that fails among
// them: one reminder window, that of the plan open.
TEST_F(FailedOpen, PlansWithDueRemindersOneAfterAnotherLeaveOneReminderWindow)
{
    auto planWithReminder = [&](int n) {
        std::wstring path = folder + L"\\reminder" + std::to_wstring(n) + L".qrv";
        WriteFileBytes(path, "<ROOT><CATEGORY ID=\"1\" NAME=\"Work\" STATUS=\"0\"><DESCRIPTION></DESCRIPTION>"
                             "<TASK ID=\"2\" NAME=\"Task of plan " + std::to_string(n) +
                                 "\" STATUS=\"0\" ESTIMATION=\"1.0\"><DESCRIPTION></DESCRIPTION></TASK></CATEGORY>"
                                 "<REMINDERSECTION><REMINDER ID=\"2\" ALARMDATE=\"2000-01-01\" ALARMTIME=\"00:00\"/>"
                                 "</REMINDERSECTION></ROOT>");
        return path;
    };
    struct Step {
        Route route;
        int plan; // 0: the corrupt file
        int shown;
    } steps[] = {
        {Route::kFileOpen, 1, 1}, {Route::kHandOver, 2, 2}, {Route::kRecent, 3, 3}, {Route::kHandOver, 0, 3},
        {Route::kFileOpen, 4, 4}, {Route::kRecent, 1, 1},   {Route::kFileOpen, 0, 1}, {Route::kHandOver, 5, 5},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.plan);
        OpenBy(step.route, step.plan ? planWithReminder(step.plan) : corrupt);
        PumpFor(100);
        std::vector<HWND> shown = ShownReminders();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(WindowText(GetDlgItem(shown[0], IDC_REMINDER_TEXT)), L"Task of plan " + std::to_wstring(step.shown));
    }
    testing_support::SaveScreenshot(ShownReminders()[0]);
}

} // namespace
