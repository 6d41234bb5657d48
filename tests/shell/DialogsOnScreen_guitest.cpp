// Every dialog and window of the program at its first opening (no place remembered), opened through the real main
// frame as a user opens it, and judged from the screen's own pixels: the display must show the dialog painted
// (no block of black where a face, a text or a frame belongs) and every control inside the dialog's client area.
// A window rendered into memory would paint whole even where the screen stays black, so the screen is read.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <dlgs.h>
#include <prsht.h>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>
#include "features/FileSetDialogs.h"
#include "kit/ComboBox.h"
#include "kit/TreeView.h"
#include "model/ReminderInfo.h"
#include "resources/resource.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/shell/WholeProgram.h"

namespace {

using testing_support::ModalDriver;
using testing_support::PressButton;
using testing_support::PumpFor;
using testing_support::PumpUntil;

const wchar_t kProductKey[] = L"Software\\Quorvelant\\Quorvelant";

// The journey plan's tasks and categories (tests/fixtures/JourneyPlan.qrv).
constexpr int kWork = 1;
constexpr int kHome = 3;
constexpr int kForms = 12;
constexpr int kReport = 13;
constexpr int kFence = 15;

// A block of pure black this large, in a window whose faces are grey and whose fields are white, is a part that
// nothing painted: text and frame lines are never this thick.
constexpr int kBlackBlockWidth = 24;
constexpr int kBlackBlockHeight = 12;
// How long a dialog may take to appear painted on the screen.
constexpr DWORD kPaintTimeoutMs = 3000;

// The top left corner of a block of pure black pixels of at least the size in the picture, or {-1, -1}.
POINT FindBlackBlock(const testing_support::WindowImage& image)
{
    const int width = image.Width(), height = image.Height();
    std::vector<int> runLeft(static_cast<size_t>(width), 0);  // black pixels ending at x in the current row
    std::vector<int> rowsTall(static_cast<size_t>(width), 0); // rows in a row with such a run ending at x
    for (int y = 0; y < height; ++y) {
        int run = 0;
        for (int x = 0; x < width; ++x) {
            run = image.At(x, y) == RGB(0, 0, 0) ? run + 1 : 0;
            runLeft[static_cast<size_t>(x)] = run;
            int& tall = rowsTall[static_cast<size_t>(x)];
            tall = run >= kBlackBlockWidth ? tall + 1 : 0;
            if (tall >= kBlackBlockHeight)
                return POINT{x - kBlackBlockWidth + 1, y - kBlackBlockHeight + 1};
        }
    }
    return POINT{-1, -1};
}

RECT ScreenRectOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

RECT ClientScreenRect(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

// "id 1003 (Edit "2")" for a message.
std::string Describe(HWND control)
{
    std::ostringstream text;
    text << "id " << GetDlgCtrlID(control) << " (";
    for (wchar_t c : testing_support::ClassNameOf(control))
        text << static_cast<char>(c < 128 ? c : '?');
    text << " \"";
    for (wchar_t c : testing_support::WindowText(control).substr(0, 30))
        text << static_cast<char>(c < 128 ? c : '?');
    text << "\")";
    return text.str();
}

// The shown controls of a window (and of the pages in it) that stick out of their parent's client area.
void CollectCutOff(HWND parent, std::vector<std::string>& cut)
{
    RECT client = ClientScreenRect(parent);
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        // The system's file dialog (its file name box is cmb13) has a size grip that Wine puts partly outside
        // the dialog's client area: the system's, not the program's.
        if (GetDlgItem(parent, cmb13) && testing_support::ClassNameOf(child) == L"ScrollBar" &&
            (GetWindowLongPtrW(child, GWL_STYLE) & SBS_SIZEGRIP))
            continue;
        RECT rect = ScreenRectOf(child);
        if (rect.left < client.left || rect.top < client.top || rect.right > client.right ||
            rect.bottom > client.bottom)
            cut.push_back(Describe(child));
        if (testing_support::ClassNameOf(child) == L"#32770")
            CollectCutOff(child, cut);
    }
}

// What is done in the checked dialog instead of closing it at once: opening a dialog in it (checked too, then both
// are closed; named), or something of its own that closes it (no name).
struct Inner {
    std::string name;
    const wchar_t* placement;
    std::function<void(HWND outer)> open;
};

Inner Button(const std::string& name, const wchar_t* placement, int button)
{
    return Inner{name, placement, [button](HWND outer) { PressButton(outer, button); }};
}

class DialogsOnScreen : public whole_program::WholeProgram {
protected:
    void SetUp() override
    {
        WholeProgram::SetUp();
        // As the program's start does: the reports and templates commands run the real dialogs.
        InstallFileSetDialogs();
        Start(Fixture());
    }

    // Forgets where the user left a dialog, as on a fresh machine.
    static void ForgetPlacement(const wchar_t* dialogName)
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(kProductKey) + L"\\" + dialogName).c_str());
    }

    // Waits until the window shows on the screen with no unpainted block, then expects it so, saves the screen's
    // picture of it as <test>-<name>.png, and expects every control inside the client area.
    void ExpectPaintedOnScreen(HWND window, const std::string& name)
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(IsWindowVisible(window)) << name << " is shown";
        RECT client = ClientScreenRect(window);
        POINT black{-1, -1};
        PumpUntil(
            [&] {
                black = FindBlackBlock(testing_support::GrabScreen(client));
                return black.x < 0;
            },
            kPaintTimeoutMs);
        EXPECT_LT(black.x, 0) << name << ": a block of black, unpainted, at client point (" << black.x << ", "
                              << black.y << ") on the screen";
        std::wstring suffix(name.begin(), name.end());
        EXPECT_TRUE(testing_support::SavePng(testing_support::GrabScreen(ScreenRectOf(window)),
                                             testing_support::ScreenshotFolder() + L"\\" +
                                                 testing_support::CurrentTestName() + L"-" + suffix + L".png"));
        std::vector<std::string> cut;
        CollectCutOff(window, cut);
        for (const std::string& control : cut)
            ADD_FAILURE() << name << ": the control " << control << " lies partly outside the client area";
    }

    // Opens a dialog by a command posted to a window, checks it on the screen, then closes it (Cancel; a
    // modeless one hides).
    void CheckDialog(const std::string& name, const wchar_t* placement, HWND target, UINT command,
                     const Inner& inner = Inner{"", nullptr, {}})
    {
        if (placement)
            ForgetPlacement(placement);
        if (inner.placement)
            ForgetPlacement(inner.placement);
        HWND outer = nullptr;
        {
            ModalDriver driver(
                [&](HWND dialog) {
                    outer = dialog;
                    ExpectPaintedOnScreen(dialog, name);
                    if (inner.open)
                        inner.open(dialog);
                    else
                        PressButton(dialog, IDCANCEL);
                },
                15000);
            if (!inner.name.empty())
                driver.Then([&](HWND dialog) {
                    ExpectPaintedOnScreen(dialog, inner.name);
                    PressButton(dialog, IDCANCEL);
                    PressButton(outer, IDCANCEL);
                });
            PostMessageW(target, WM_COMMAND, MAKEWPARAM(command, 0), 0);
            EXPECT_TRUE(PumpUntil([&] { return driver.AllRan(); }, 12000)) << name << " opens";
            // A modeless dialog comes back here open, and hides on its Cancel.
            PumpUntil([] { return testing_support::FindOpenDialog() == nullptr; }, 5000);
        }
    }
};

TEST_F(DialogsOnScreen, TheTaskDialogsArePaintedWholeAtTheirFirstOpening)
{
    HWND list = TaskList();
    ClickCategory(kWork);
    ClickRow(kReport);
    ExpectPaintedOnScreen(Frame(), "main-window");
    CheckDialog("task-new", L"TaskCard", list, ID_TASK_ADD,
                Button("browse-category", L"BrowseForCategory", IDC_TASK_BROWSE_CATEGORY));
    CheckDialog("task-edit", L"TaskCard", list, ID_TASK_EDIT,
                Button("reminder-settings", L"ReminderSettingsDialog", IDC_TASK_REMINDER));
    ClickRow(kReport);
    ClickRow(kForms, true);
    CheckDialog("batch", L"ManyTasksDialog", list, ID_TASK_EDIT);
    ClickRow(kReport);
    CheckDialog("recurrence", L"RecurrenceDialog", list, ID_TASK_RECURRING);
    CheckDialog("tracking", L"TrackingDialog", list, ID_TASK_TRACK_TIME);

    // A reminder that came due an hour ago shows at the list's next minute check.
    ForgetPlacement(L"ReminderDialog");
    ReminderInfo due(kReport, std::floor(JourneyNow()), 7.0 / 24);
    Doc().SetReminder(due);
    ModalDriver driver(
        [&](HWND reminder) {
            ExpectPaintedOnScreen(reminder, "reminder");
            PressButton(reminder, IDCANCEL);
        },
        15000);
    PostMessageW(list, WM_TIMER, IDT_REMINDER_CHECK, 0);
    EXPECT_TRUE(PumpUntil([&] { return driver.AllRan(); }, 12000)) << "the reminder shows";
}

TEST_F(DialogsOnScreen, TheMainWindowsDialogsArePaintedWholeAtTheirFirstOpening)
{
    HWND frame = Frame();
    ClickCategory(kWork);
    ClickRow(kReport);
    CheckDialog("find", L"FindDialog", frame, ID_EDIT_FIND);
    CheckDialog("properties", L"DocProperties", frame, ID_FILE_PROPERTIES);
    CheckDialog("reports", L"ReportsDialog", frame, ID_FILE_PREPARE_REPORT,
                Inner{"date-range", L"DateRange", [](HWND reports) {
                          HWND periods = GetDlgItem(reports, IDC_REPORT_PERIOD);
                          kit::ComboBox(periods).SetSelection(kit::ComboBox(periods).Count() - 1);
                          PostMessageW(reports, WM_COMMAND, MAKEWPARAM(IDC_REPORT_PERIOD, CBN_SELCHANGE),
                                       reinterpret_cast<LPARAM>(periods));
                      }});
    CheckDialog("customize", L"CustomizeDialog", frame, ID_TOOLS_CUSTOMIZE_REPORTS);
    CheckDialog("tip", L"TipDialog", frame, ID_HELP_TIP_OF_THE_DAY);
    CheckDialog("about", nullptr, frame, ID_APP_ABOUT);
    CheckDialog("login", L"LoginDialog", frame, ID_TOOLS_LOGIN);
    CheckDialog("goals", L"GoalDialog", frame, ID_TOOLS_FIND_GOALS);
    CheckDialog("arrange-deadlines", L"ScheduleDialog", frame, ID_TASK_ARRANGE_DEADLINES);
    CheckDialog("options", nullptr, frame, ID_TOOLS_OPTIONS,
                Inner{"", nullptr, [this](HWND sheet) {
                          for (int page = 1; page < 4; ++page) {
                              PropSheet_SetCurSel(sheet, nullptr, page);
                              PumpFor(100);
                              ExpectPaintedOnScreen(sheet, "options-" + std::to_string(page));
                          }
                          PressButton(sheet, IDCANCEL);
                      }});
    // Last: a new plan first asks whether to save the open one (choosing a category marked it changed), and No
    // lets it go.
    CheckDialog("save-question", nullptr, frame, ID_FILE_NEW,
                Inner{"templates", L"ReportsDialog", [](HWND box) { PressButton(box, IDNO); }});
}

TEST_F(DialogsOnScreen, ThePanesDialogsArePaintedWholeAtTheirFirstOpening)
{
    ClickCategory(kWork);
    CheckDialog("category-new", L"CategoryDialog", Tree(), ID_TASK_ADD);
    CheckDialog("category-edit", L"CategoryDialog", Tree(), ID_TASK_EDIT);
    // The category's export and import ask for a file in the system's file dialogs.
    CheckDialog("export", nullptr, Tree(), ID_FILE_EXPORT);
    CheckDialog("import", nullptr, Tree(), ID_FILE_IMPORT);
    HWND people = Frame().GetPeople();
    // A person or a group is added under a group.
    kit::TreeView peopleTree(people);
    for (HTREEITEM item = peopleTree.Root(); item; item = peopleTree.NextSibling(item))
        if (peopleTree.ItemText(item) == L"Team")
            peopleTree.Select(item);
    testing_support::PumpPending();
    CheckDialog("person", L"PersonDialog", people, ID_TASK_ADD);
    CheckDialog("group", L"PeopleGroupDialog", people, ID_TASK_ADD_GROUP);
    HWND day = Frame().GetDailyPlan();
    ClickRow(kReport);
    CheckDialog("plan-entry", L"PlanEntryDialog", day, ID_TASK_ADD);
    ClickRow(kForms, true);
    CheckDialog("plan-entries", L"ManyPlanEntries", day, ID_TASK_ADD);
    // Completing the last open task of a category offers to complete the category.
    ClickCategory(kHome);
    ClickRow(kFence);
    CheckDialog("complete-category", L"CompleteCategory", TaskList(), ID_TASK_COMPLETE);
}

} // namespace
