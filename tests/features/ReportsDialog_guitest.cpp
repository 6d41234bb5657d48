// The reports and new-document templates dialogs on the display: the rows sorted by name while the answer is the
// name's position, the controls a stylesheet takes, OK only with a stylesheet and an output, the period list
// with custom weeks that a cancelled dialog forgets, the category picker, and the resize rules.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include "core/Options.h"
#include "core/Resource.h"
#include "features/CReportsDialog.h"
#include "features/CTemplatesDialog.h"
#include "features/CategoryPicker.h"
#include "features/FileSetDialogs.h"
#include "kit/ComboBox.h"
#include "kit/DateTimePicker.h"
#include "kit/ListView.h"
#include "resources/resource.h"
#include "support/GuiObjects.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"

using testing_support::ModalDriver;
using testing_support::WindowText;

namespace {

// Given out of alphabetical order, so a row's place is never the name's position.
const std::vector<EString> kNames = {L"Weekly hours", L"Task list", L"All categories"};
// Weekly hours takes both, Task list only a category, All categories nothing.
const std::vector<Feature> kFeatures = {Feature(1, 1, 0), Feature(1, 0, 0), Feature(0, 0, 1)};

// Every test here builds its own dialog, so the fixture only prepares shared state: the English
// texts that captions and period names come from, and the process-wide category picker, which a
// test may replace and TearDown puts back.
class ReportsDialog : public testing::Test {
protected:
    void SetUp() override
    {
        // Load must report 1; otherwise captions such as "Reports" and the period names below
        // would not match.
        ASSERT_EQ(1, Resource::Load(EString(testing_support::ExecutableFolder().c_str()) + L"\\Language\\English.txt"));
        // SetCategoryPicker hands back the picker it replaces. It is kept for TearDown, and
        // clearing it starts each test with no picker, which leaves the browse button disabled
        // unless a test installs one.
        previousPicker = SetCategoryPicker(nullptr);
    }
    void TearDown() override
    {
        // Close may already have destroyed the window and set it to null, so it is destroyed here
        // only if still open, for example when an assertion ended the test early.
        if (window)
            DestroyWindow(window);
        SetCategoryPicker(previousPicker);
    }

    // Creates the dialog as a modeless window and shows it. Pending messages are pumped so its
    // first layout and first row selection are done before the test reads any control.
    HWND Open(CReportsDialog& dialog)
    {
        window = dialog.Create(nullptr);
        EXPECT_NE(nullptr, window);
        ShowWindow(window, SW_SHOW);
        testing_support::PumpPending();
        return window;
    }
    // Destroying the window without OK is how these tests cancel the reports dialog. Clearing the
    // handle keeps TearDown from destroying it a second time.
    void Close()
    {
        DestroyWindow(window);
        window = nullptr;
    }

    // Both wrappers are rebuilt from the current window on each call, so they stay valid after
    // Close and Open.
    kit::ListView List() const { return kit::ListView(GetDlgItem(window, IDC_FILE_LIST)); }
    kit::ComboBox Periods() const { return kit::ComboBox(GetDlgItem(window, IDC_REPORT_PERIOD)); }
    // The rows are sorted, so a name's row must be found by its text. With kNames this gives "All
    // categories" 0, "Task list" 1 and "Weekly hours" 2. An absent text gives -1.
    int RowOf(const std::wstring& text) const
    {
        for (int row = 0; row < List().ItemCount(); ++row)
            if (List().ItemText(row) == text)
                return row;
        return -1;
    }
    bool Enabled(int id) const { return IsWindowEnabled(GetDlgItem(window, id)) != FALSE; }
    // Gathers the combo's texts in display order, so whole period lists can be compared at once.
    std::vector<std::wstring> PeriodTexts() const
    {
        std::vector<std::wstring> texts;
        for (int i = 0; i < Periods().Count(); ++i)
            texts.push_back(Periods().ItemText(i));
        return texts;
    }
    // Picks "Custom week..." and answers the date-range dialog with the dates, or cancels it.
    void EnterCustomWeek(double since, double to, bool ok = true)
    {
        // The callback runs against the modal date-range dialog once it appears. It sets both
        // pickers, then presses OK or Cancel as asked. Its captures are by reference, which works
        // because the range dialog closes before this method returns.
        ModalDriver driver([&](HWND range) {
            kit::DateTimePicker(GetDlgItem(range, IDC_RANGE_SINCE)).SetOleDate(since);
            kit::DateTimePicker(GetDlgItem(range, IDC_RANGE_TO)).SetOleDate(to);
            testing_support::PressButton(range, ok ? IDOK : IDCANCEL);
        });
        // The last entry is "Custom week...". The selection change is sent to the dialog by hand
        // so it reacts as it would to a user's pick.
        Periods().SetSelection(Periods().Count() - 1);
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_REPORT_PERIOD, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, IDC_REPORT_PERIOD)));
        // Fails if the date-range dialog never opened, since the callback would then never have
        // run.
        EXPECT_TRUE(driver.AllRan());
    }

    HWND window = nullptr;
    CategoryPicker previousPicker;
};

} // namespace

TEST_F(ReportsDialog, ThePeriodListAndTheControlsEachStylesheetTakes)
{
    // A picker that always declines. Having any picker enables the browse button, and declining
    // leaves the category as it was.
    SetCategoryPicker([](HWND, int&) { return false; });
    CReportsDialog dialog(kNames, kFeatures);
    dialog.outputPath = L"C:\\temp\\Report.htm";
    dialog.categoryId = 7;
    // Maps the category id to the text shown in the category field: 7 gives "Garden".
    dialog.categoryName = [](int id) { return id == 7 ? EString(L"Garden") : EString(L"?"); };
    Open(dialog);
    EXPECT_EQ(L"Reports", WindowText(window));
    EXPECT_EQ((std::vector<std::wstring>{L"This week", L"Last week", L"Two weeks ago", L"Custom week..."}),
              PeriodTexts());
    EXPECT_EQ(0, Periods().Selection().value_or(-1));
    EXPECT_EQ(L"Garden", WindowText(GetDlgItem(window, IDC_REPORT_CATEGORY)));
    EXPECT_EQ(L"C:\\temp\\Report.htm", WindowText(GetDlgItem(window, IDC_REPORT_OUTPUT)));
    // The rows are sorted; the first one is selected when the dialog opens.
    EXPECT_EQ(L"All categories", List().ItemText(0));
    EXPECT_TRUE(List().IsSelected(0));
    // Row 0 is "All categories", which was given third, so its item data is 2, its position in
    // kNames.
    EXPECT_EQ(2, List().ItemData(0));

    const int category[] = {IDC_REPORT_CATEGORY_LABEL, IDC_REPORT_CATEGORY, IDC_REPORT_BROWSE_CATEGORY};
    const int period[] = {IDC_REPORT_PERIOD_LABEL, IDC_REPORT_PERIOD};
    struct Case {
        const wchar_t* row;
        bool category;
        bool period;
    } cases[] = {{L"All categories", false, false}, {L"Task list", true, false}, {L"Weekly hours", true, true}};
    for (const Case& c : cases) {
        List().SelectOnly(RowOf(c.row));
        for (int id : category)
            EXPECT_EQ(c.category, Enabled(id)) << c.row << " " << id;
        for (int id : period)
            EXPECT_EQ(c.period, Enabled(id)) << c.row << " " << id;
        EXPECT_TRUE(Enabled(IDOK)) << c.row;
        // Only the row that enables every control is captured.
        if (c.period)
            testing_support::SaveScreenshot(window);
    }
    // Without a selected row nothing is offered, and OK goes off.
    List().Select(RowOf(L"Weekly hours"), false);
    for (int id : category)
        EXPECT_FALSE(Enabled(id));
    for (int id : period)
        EXPECT_FALSE(Enabled(id));
    EXPECT_FALSE(Enabled(IDOK));
}

TEST_F(ReportsDialog, OkNeedsARowAndAnOutputPath)
{
    CReportsDialog dialog(kNames, kFeatures);
    dialog.outputPath = L"";
    Open(dialog);
    // This check ensures OK is off only because the output path is empty.
    ASSERT_TRUE(List().IsSelected(0));
    EXPECT_FALSE(Enabled(IDOK)) << "no output path";
    // The output field is checked again on each text change, so OK follows it both ways.
    SetWindowTextW(GetDlgItem(window, IDC_REPORT_OUTPUT), L"C:\\out.htm");
    EXPECT_TRUE(Enabled(IDOK));
    SetWindowTextW(GetDlgItem(window, IDC_REPORT_OUTPUT), L"");
    EXPECT_FALSE(Enabled(IDOK));
    SetWindowTextW(GetDlgItem(window, IDC_REPORT_OUTPUT), L"C:\\out.htm");
    List().Select(0, false);
    EXPECT_FALSE(Enabled(IDOK)) << "no row";
    // OK pressed anyway keeps the dialog open and chooses nothing.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(-1, dialog.GetChosen());
    // Without a picker installed, the category cannot be browsed.
    List().SelectOnly(RowOf(L"Task list"));
    EXPECT_TRUE(Enabled(IDC_REPORT_CATEGORY));
    EXPECT_FALSE(Enabled(IDC_REPORT_BROWSE_CATEGORY));
}

TEST_F(ReportsDialog, TheChosenPositionIsTheRowsItemDataAndTheCategoryComesFromThePicker)
{
    int shownFirst = -1;
    // The picker records the id it was given, which is the starting categoryId 3. It then replaces
    // it with 12 and returns true to accept.
    SetCategoryPicker([&](HWND, int& id) {
        shownFirst = id;
        id = 12;
        return true;
    });
    ReportChoice choice;
    choice.names = kNames;
    choice.features = kFeatures;
    choice.outputPath = L"C:\\temp\\Report.htm";
    choice.categoryId = 3;
    choice.categoryName = [](int id) { return id == 12 ? EString(L"Kitchen") : EString(L"Home"); };
    std::wstring before, after;
    // The modal run is driven from inside: pick "Task list" by its text, note the category text
    // before and after browsing, change the output, then press OK.
    ModalDriver driver([&](HWND shown) {
        kit::ListView list(GetDlgItem(shown, IDC_FILE_LIST));
        for (int row = 0; row < list.ItemCount(); ++row)
            if (list.ItemText(row) == L"Task list")
                list.SelectOnly(row);
        before = WindowText(GetDlgItem(shown, IDC_REPORT_CATEGORY));
        SendMessageW(shown, WM_COMMAND, MAKEWPARAM(IDC_REPORT_BROWSE_CATEGORY, BN_CLICKED), 0);
        after = WindowText(GetDlgItem(shown, IDC_REPORT_CATEGORY));
        SetWindowTextW(GetDlgItem(shown, IDC_REPORT_OUTPUT), L"C:\\temp\\Tasks.htm");
        testing_support::PressButton(shown, IDOK);
    });
    // RunReportsDialog writes the dialog's answers back into the ReportChoice only when it returns
    // IDOK, which the checks below rely on.
    ASSERT_EQ(IDOK, RunReportsDialog(nullptr, choice));
    EXPECT_TRUE(driver.AllRan());
    // The answer is the name's position in names (1), not its sorted row.
    EXPECT_EQ(1, choice.selected) << "Task list was given second";
    // Before browsing, categoryName(3) gives "Home", because only 12 maps to "Kitchen".
    EXPECT_EQ(L"Home", before);
    EXPECT_EQ(3, shownFirst);
    EXPECT_EQ(L"Kitchen", after);
    EXPECT_EQ(12, choice.categoryId);
    EXPECT_EQ(L"C:\\temp\\Tasks.htm", choice.outputPath);
    // This week, from its first day to its last.
    double start = 0, end = 0;
    // The period was never changed, so the choice carries the bounds of fixed week 0, "This week".
    ReportWeekList::GetFixedWeek(0, start, end);
    EXPECT_EQ(start, choice.periodStart);
    EXPECT_EQ(end, choice.periodEnd);
    // Its place is written under the reports dialog's name, though it never goes back to it.
    EXPECT_NE(-1, Options::GetKeyDword(L"ReportsDialog", L"Right", -1));
}

TEST_F(ReportsDialog, ACustomWeekStaysAfterOkAndIsForgottenAfterCancel)
{
    // Flooring the OLE date drops the time of day. Both custom weeks then run from a midnight over
    // seven days, 60 and 30 days back.
    double today = std::floor(DateTime::Now().GetValue());
    double a = today - 60, b = today - 30;
    {
        CReportsDialog dialog(kNames, kFeatures);
        Open(dialog);
        // Cancelling the range dialog adds nothing, and "Custom week..." (index 3) stays selected.
        EnterCustomWeek(a, a + 6, false);
        EXPECT_EQ(4, Periods().Count()) << "a cancelled range adds nothing";
        EXPECT_EQ(3, Periods().Selection().value_or(-1)) << "Custom week stays selected";
        // An accepted range is inserted at the top (index 0) and selected, so the list grows from
        // 4 to 5.
        EnterCustomWeek(a, a + 6);
        EXPECT_EQ(5, Periods().Count());
        EXPECT_EQ(WeekRange(a, a + 6).GetText(), EString(Periods().ItemText(0)));
        EXPECT_EQ(0, Periods().Selection().value_or(-1));
        Close();  // cancelled: the week goes with the dialog
    }
    {
        // This fresh dialog shows that weeks added in a dialog closed without OK are not kept.
        CReportsDialog dialog(kNames, kFeatures);
        dialog.outputPath = L"C:\\out.htm";
        Open(dialog);
        EXPECT_EQ(4, Periods().Count()) << "the cancelled dialog's week is gone";
        EnterCustomWeek(a, a + 6);
        // Each new week goes to the top, so week b is at 0 and week a is at 1.
        EnterCustomWeek(b, b + 6);
        EXPECT_EQ(6, Periods().Count());
        EXPECT_EQ(0, Periods().Selection().value_or(-1));
        // Entering a listed week again selects that week, not the newest.
        EnterCustomWeek(a, a + 6);
        EXPECT_EQ(6, Periods().Count());
        EXPECT_EQ(1, Periods().Selection().value_or(-1));
        // With an output path and a selected row, OK hides the window and copies the selected week
        // into periodStart and periodEnd.
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_FALSE(IsWindowVisible(window));
        EXPECT_EQ(a, dialog.periodStart);
        EXPECT_EQ(a + 6, dialog.periodEnd);
        Close();
    }
    {
        // After OK both weeks are kept: b, the newer, comes first, ahead of the fixed periods.
        CReportsDialog dialog(kNames, kFeatures);
        Open(dialog);
        EXPECT_EQ((std::vector<std::wstring>{WeekRange(b, b + 6).GetText(), WeekRange(a, a + 6).GetText(),
                                             L"This week", L"Last week", L"Two weeks ago", L"Custom week..."}),
                  PeriodTexts())
            << "kept after OK, newest first";
        Close();
    }
}

TEST_F(ReportsDialog, ResizingStretchesTheListAndMovesTheControlsBelow)
{
    CReportsDialog dialog(kNames, kFeatures);
    dialog.outputPath = L"C:\\out.htm";
    Open(dialog);
    // The rectangles are in screen coordinates. Only sizes and offsets between the two layouts are
    // compared.
    auto rectOf = [&](int id) {
        RECT rect = {};
        GetWindowRect(GetDlgItem(window, id), &rect);
        return rect;
    };
    RECT frame = {};
    GetWindowRect(window, &frame);
    RECT list = rectOf(IDC_FILE_LIST), output = rectOf(IDC_REPORT_OUTPUT), ok = rectOf(IDOK),
         period = rectOf(IDC_REPORT_PERIOD), label = rectOf(IDC_REPORT_OUTPUT_LABEL);
    // The dialog grows by 100 in width and 50 in height while staying in place. Pumping then lets
    // the resize handler lay the controls out again.
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left + 100, frame.bottom - frame.top + 50,
                 SWP_NOMOVE | SWP_NOZORDER);
    testing_support::PumpPending();
    RECT list2 = rectOf(IDC_FILE_LIST), output2 = rectOf(IDC_REPORT_OUTPUT), ok2 = rectOf(IDOK),
         period2 = rectOf(IDC_REPORT_PERIOD), label2 = rectOf(IDC_REPORT_OUTPUT_LABEL);
    // The list stretches both ways. The output field widens and moves down. OK moves right and
    // down. The period combo and the output label keep their left edge and width and only move
    // down.
    EXPECT_EQ(list.right - list.left + 100, list2.right - list2.left);
    EXPECT_EQ(list.bottom - list.top + 50, list2.bottom - list2.top);
    EXPECT_EQ(output.right - output.left + 100, output2.right - output2.left);
    EXPECT_EQ(output.top + 50, output2.top);
    EXPECT_EQ(ok.left + 100, ok2.left);
    EXPECT_EQ(ok.top + 50, ok2.top);
    EXPECT_EQ(period.left, period2.left);
    EXPECT_EQ(period.right - period.left, period2.right - period2.left);
    EXPECT_EQ(period.top + 50, period2.top);
    EXPECT_EQ(label.left, label2.left);
    // Never below its first size.
    SetWindowPos(window, nullptr, 0, 0, 100, 80, SWP_NOMOVE | SWP_NOZORDER);
    RECT small = {};
    GetWindowRect(window, &small);
    EXPECT_GE(small.right - small.left, frame.right - frame.left);
    EXPECT_GE(small.bottom - small.top, frame.bottom - frame.top);
}

TEST_F(ReportsDialog, OpeningAndClosingItAndTheTemplatesDialogLeavesNoIconBehind)
{
    // Each opening loaded the dialog's icon for its list and never destroyed it.
    SetCategoryPicker([](HWND, int&) { return false; });
    // The reports dialog is opened through the fixture. The templates dialog runs modally and is
    // cancelled.
    auto openReports = [&] {
        CReportsDialog dialog(kNames, kFeatures);
        Open(dialog);
        Close();
    };
    auto openTemplates = [&] {
        TemplateChoice choice;
        choice.names = {L"Project", L"Blank week"};
        ModalDriver driver([](HWND shown) { testing_support::PressButton(shown, IDCANCEL); });
        EXPECT_EQ(IDCANCEL, RunTemplatesDialog(nullptr, choice));
    };
    // Each opener runs once without being counted. After that, four more runs must leave the
    // process's icon count where it was.
    for (const std::function<void()>& openAndClose : {std::function<void()>(openReports),
                                                       std::function<void()>(openTemplates)}) {
        openAndClose();  // what a first opening makes once (and keeps) is not counted
        testing_support::PumpPending();
        long icons = testing_support::IconCount();
        for (int i = 0; i < 4; ++i)
            openAndClose();
        testing_support::PumpPending();
        EXPECT_EQ(testing_support::IconCount(), icons);
    }
}

// This is a plain test, so it loads the English texts itself. It also never touches the category
// picker.
TEST(TemplatesDialog, ADoubleClickChoosesAndOkAnswersTheItemData)
{
    ASSERT_EQ(1, Resource::Load(EString(testing_support::ExecutableFolder().c_str()) + L"\\Language\\English.txt"));
    TemplateChoice choice;
    choice.names = {L"Project", L"Blank week", L"Household"};
    std::wstring title;
    bool okAtStart = false;
    {
        // The names sort to "Blank week", "Household", "Project", so row 1 is "Household".
        ModalDriver driver([&](HWND shown) {
            title = WindowText(shown);
            kit::ListView list(GetDlgItem(shown, IDC_FILE_LIST));
            okAtStart = IsWindowEnabled(GetDlgItem(shown, IDOK)) != FALSE;
            EXPECT_EQ(L"Blank week", list.ItemText(0));
            EXPECT_EQ(L"Household", list.ItemText(1));
            testing_support::SaveScreenshot(shown);
            // The double-click notification is built and sent by hand. Choosing the row on
            // NM_DBLCLK closes the dialog with IDOK.
            list.SelectOnly(1);
            NMITEMACTIVATE activate = {};
            activate.hdr.hwndFrom = list;
            activate.hdr.idFrom = IDC_FILE_LIST;
            activate.hdr.code = NM_DBLCLK;
            activate.iItem = 1;
            SendMessageW(shown, WM_NOTIFY, IDC_FILE_LIST, reinterpret_cast<LPARAM>(&activate));
        });
        ASSERT_EQ(IDOK, RunTemplatesDialog(nullptr, choice));
        EXPECT_TRUE(driver.AllRan());
    }
    EXPECT_EQ(L"New Document", title);
    EXPECT_TRUE(okAtStart);
    // "Household" is names[2], so the answer is 2 even though it showed in row 1.
    EXPECT_EQ(2, choice.selected) << "Household was given third";

    // OK answers the selected row's position; without a row OK is off and the dialog waits.
    TemplateChoice second;
    second.names = choice.names;
    bool okWithoutRow = true;
    ModalDriver okDriver([&](HWND shown) {
        kit::ListView list(GetDlgItem(shown, IDC_FILE_LIST));
        // Row 0 was selected when the dialog opened (okAtStart). Clearing it turns OK off.
        list.Select(0, false);
        okWithoutRow = IsWindowEnabled(GetDlgItem(shown, IDOK)) != FALSE;
        // Row 2 is "Project", which was given first, so the answer is 0.
        list.SelectOnly(2);
        testing_support::PressButton(shown, IDOK);
    });
    ASSERT_EQ(IDOK, RunTemplatesDialog(nullptr, second));
    EXPECT_TRUE(okDriver.AllRan());
    EXPECT_FALSE(okWithoutRow);
    EXPECT_EQ(0, second.selected) << "Project sorts last";
}
