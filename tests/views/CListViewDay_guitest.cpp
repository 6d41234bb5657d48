// The daily plan's list on the test display, in its pane, over a plan document with a stopped clock (14:30): a
// click on a row's label only selects it, a click in its check box completes or reopens the entry, filling the
// list ticks nothing; the header sorts and remembers the column; Left and Right step the day; the tracked entry is
// never dragged; the selection survives a reload. The plan-entry window: the times a new entry gets, the entry it
// adds, "Completed" for an edit, a long comment kept, hidden when another document comes. The deadline
// arrangement settings: a presence typed and Enter.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/Locale.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "features/CPlanDialog.h"
#include "kit/HeaderCtrl.h"
#include "kit/ListView.h"
#include "kit/PrivateMessages.h"
#include "model/Category.h"
#include "model/DateHelpers.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"
#include "resources/resource.h"
#include "shell/DayPlanDialogs.h"
#include "shell/DocumentUI.h"
#include "document/CQuorvelantDoc.h"
#include "ui/CAtlDropSource.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/document/DocumentTestSupport.h"
#include "views/CDailyPlanView.h"
#include "views/CListViewDay.h"

namespace {

using testing_support::PumpFor;
using testing_support::PumpUntil;
using testing_support::WindowText;

// Converts a time of day into the fraction of a day that the plan stores. For example, Time(14,
// 30) is 870 / 1440, about 0.6042, and kToday + Time(14, 30) is that moment on kToday.
double Time(int hour, int minute)
{
    return (hour * 60 + minute) / 1440.0;
}

int Minutes(double time)
{
    return static_cast<int>(GetTimeOfDay(time) * 1440.0 + 0.5);
}

// A Friday; the clock stands at 14:30 on it.
const double kToday = DateTime(2024, 3, 1, 0, 0, 0);

// Holds the IDs that BuildPlan hands back, so each test can reach a record without searching for
// it. Each ID stays zero until BuildPlan fills it.
struct Plan {
    int work = 0;
    int report = 0;        // estimation 3, one hour planned yesterday
    int morning = 0;       // 09:00-10:00, open, over
    int noon = 0;          // 12:00-13:00, completed
    int afternoon = 0;     // 14:00-16:00, open, running
    int evening = 0;       // 17:00-18:00, open
    // The task of the afternoon entry, which the tracking test selects before it starts tracking.
    int afternoonTask = 0;
};

// The plan of the tests; built twice, the records come in the same order with the same values (not the same IDs).
Plan BuildPlan(CQuorvelantDoc& doc)
{
    Plan plan;
    DataManager& store = doc.GetDataManager();
    // New empties the store first, so the order and values below depend only on the calls that
    // follow.
    store.New();
    Category work(L"Work", L"", 0, Category::Open);
    store.AddCategory(0, work);
    plan.work = work.GetId();
    // Every task goes into the one Work category. The card's ID is read only after AddTask has
    // stored it.
    auto task = [&](const wchar_t* name, double estimation, double deadline) {
        TaskCard card(name, L"What the task is about", estimation, deadline, TaskCard::Important, TaskCard::New);
        store.AddTask(plan.work, card);
        return card.GetId();
    };
    // Adds one entry on the given day. Start and end are times of day from Time(), not full dates,
    // and the day is passed separately.
    auto entry = [&](double day, double start, double end, int taskId) {
        TaskPlanEntry e(taskId, start, end, L"", L"", 0, 0);
        store.AddPlanEntry(day, e, 1, 1);
        return e.GetId();
    };
    plan.report = task(L"Write the report", 3.0, kToday + 20);
    // The report's only entry is on the day before, so it is not a row of today's list. It still
    // counts as the one hour already planned for the report, which the new-entry test relies on.
    entry(kToday - 1, Time(10, 0), Time(11, 0), plan.report);
    plan.morning = entry(kToday, Time(9, 0), Time(10, 0), task(L"Mail", 1.0, kToday + 3));
    plan.noon = entry(kToday, Time(12, 0), Time(13, 0), task(L"Lunch talk", 1.0, kToday + 4));
    // The noon entry is added open and then completed by reading it back, setting the flag and
    // writing it again. The stored record therefore carries the completion.
    TaskPlanEntry done;
    store.GetPlanEntry(plan.noon, done);
    done.SetCompleted(1);
    store.UpdatePlanEntry(done, 1);
    plan.afternoonTask = task(L"Review", 2.0, kToday + 5);
    plan.afternoon = entry(kToday, Time(14, 0), Time(16, 0), plan.afternoonTask);
    plan.evening = entry(kToday, Time(17, 0), Time(18, 0), task(L"Plan tomorrow", 1.0, kToday + 6));
    // The modified flag is cleared, so each test starts from an unchanged document and sees only
    // its own changes.
    doc.SetModified(0);
    return plan;
}

class DayListPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Removes the settings the program stores under this key. Sort column, sort direction and
        // other remembered choices then start from their defaults, whatever an earlier test left
        // behind.
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quorvelant");
        ASSERT_EQ(1, Resource::Load(EString(testing_support::ExecutableFolder().c_str()) + L"\\Language\\English.txt"));
        // Holds the clock at 14:30 on kToday. The morning entry (09:00-10:00) is then over, the
        // afternoon entry (14:00-16:00) is running and the evening entry (17:00-18:00) has not
        // started. The row images and the completion end time depend on this.
        Clock::Fix(kToday + Time(14, 30));
        host = std::make_unique<testing_support::HostWindow>(L"Daily plan", RECT{20, 20, 940, 420});
        ui.mainWindow = *host;
        doc.SetUserInterface(&ui);
        plan = BuildPlan(doc);
        // This is set before the pane is made. The tests need the pane to show the list, as the
        // ASSERT after its creation checks.
        Options::SetShowAsLayoutDays(0);
        pane.SetDayPlanWindows(&dialogs);
        ASSERT_NE(static_cast<ICreatableWindow&>(pane).Create(*host), nullptr);
        RECT client{};
        GetClientRect(*host, &client);
        // The pane fills the host's client area, so rows, headers and check boxes have real
        // rectangles to click in and to capture.
        MoveWindow(pane, 0, 0, client.right, client.bottom, TRUE);
        ASSERT_TRUE(pane.IsListShown());
        // The pane is attached before the date is set and the refresh hint is sent, so it receives
        // that hint and fills the list for kToday.
        doc.Attach(&pane);
        pane.SetDate(kToday, 0);
        doc.Notify(nullptr, HintRefreshAll);
        PumpFor(50);
    }
    void TearDown() override
    {
        // The drag-loop hook is shared by every test, and a test's hook captures that test's
        // locals by reference. It is cleared before those locals go away.
        CAtlDropSource::SetDragLoopFunction(nullptr);
        // The pane is detached before its window is destroyed, so the document sends no
        // notification to a destroyed pane.
        doc.Detach(&pane);
        if (pane.m_hWnd)
            DestroyWindow(pane);
        host.reset();
        Clock::Release();
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quorvelant");
    }

    CListViewDay& Presentation() { return pane.GetList(); }
    kit::ListView List() { return kit::ListView(Presentation().GetControlWindow()); }
    // Returns -1 when no row carries the entry's ID.
    int RowOf(int entryId) { return List().FindItemByData(entryId).value_or(-1); }
    // Lists the entry IDs of the rows from top to bottom. Each row's item data is its entry's ID,
    // so this shows the sort order directly.
    std::vector<int> RowIds()
    {
        std::vector<int> ids;
        for (int row = 0; row < List().ItemCount(); ++row)
            ids.push_back(static_cast<int>(List().ItemData(row)));
        return ids;
    }
    TaskPlanEntry Entry(int id)
    {
        // Reads the record from the document, not from the list, so checks see what was stored. A
        // missing ID fails the test and prints that ID.
        TaskPlanEntry entry;
        EXPECT_TRUE(doc.GetPlanEntry(id, entry)) << id;
        return entry;
    }
    std::vector<int> CompletedFlags()
    {
        return {Entry(plan.morning).IsCompleted(), Entry(plan.noon).IsCompleted(), Entry(plan.afternoon).IsCompleted(),
                Entry(plan.evening).IsCompleted()};
    }
    // A click of the left button at a point of the list: the button comes up at once.
    void Click(POINT at)
    {
        // The button-up is posted before the button-down is sent. A loop that the list runs inside
        // the down message, waiting for the button to come up, then finds the release already
        // queued and the send returns.
        HWND list = List();
        PostMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        PumpFor(50);
    }
    POINT LabelCentre(int row)
    {
        RECT label = List().ItemRect(row, LVIR_LABEL).value_or(RECT{});
        return POINT{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
    }
    POINT CheckBox(int row)
    {
        RECT bounds = List().ItemRect(row, LVIR_BOUNDS).value_or(RECT{});
        // A point 9 pixels in from the row's left edge lands on the state image that draws the
        // check box. The click test confirms this with a hit test before it clicks there.
        return POINT{bounds.left + 9, (bounds.top + bounds.bottom) / 2};
    }
    void SendColumnClick(int column)
    {
        // Delivers a header click straight to the pane, as the list's parent would receive it.
        // iItem is -1 because a column click names no row.
        NMLISTVIEW click{};
        click.hdr.hwndFrom = List();
        click.hdr.idFrom = IDC_DAY_LIST;
        click.hdr.code = LVN_COLUMNCLICK;
        click.iItem = -1;
        click.iSubItem = column;
        SendMessageW(pane, WM_NOTIFY, IDC_DAY_LIST, reinterpret_cast<LPARAM>(&click));
    }
    void SendBeginDrag(int row)
    {
        // Delivers the start of a drag of one row in the same way. Only the row is filled in.
        NMLISTVIEW drag{};
        drag.hdr.hwndFrom = List();
        drag.hdr.idFrom = IDC_DAY_LIST;
        drag.hdr.code = LVN_BEGINDRAG;
        drag.iItem = row;
        SendMessageW(pane, WM_NOTIFY, IDC_DAY_LIST, reinterpret_cast<LPARAM>(&drag));
    }
    HWND PlanWindow() { return dialogs.GetPlanEntryDialogWindow(); }
    std::wstring PlanText(int id) { return WindowText(GetDlgItem(PlanWindow(), id)); }

    std::unique_ptr<testing_support::HostWindow> host;
    document_test::ScriptedUI ui;
    CQuorvelantDoc doc;
    DayPlanDialogs dialogs;
    CDailyPlanView pane;
    Plan plan;
};

TEST_F(DayListPane, RowsShowTheDayWithIconsChecksAndTheSortArrow)
{
    // The default sort is by start time, ascending: 09:00, 12:00, 14:00, 17:00.
    EXPECT_EQ(RowIds(), (std::vector<int>{plan.morning, plan.noon, plan.afternoon, plan.evening})) << "by start";
    EXPECT_EQ(CompletedFlags(), (std::vector<int>{0, 1, 0, 0})) << "filling the list ticked nothing";
    kit::ListView list = List();
    EXPECT_EQ(list.ColumnCount(), 6);
    EXPECT_EQ(list.ColumnText(1), L"Start");
    EXPECT_EQ(list.ItemText(RowOf(plan.afternoon), 1), FormatLocaleTime(Time(14, 0)));
    // Column 3 of the afternoon row shows 2, the two hours from 14:00 to 16:00.
    EXPECT_EQ(list.ItemText(RowOf(plan.afternoon), 3), L"2");
    // Against the fixed 14:30 clock, the row images tell the times apart: 2 for an entry already
    // over, 1 for the running one and 0 for one still to come.
    EXPECT_EQ(list.ItemImage(RowOf(plan.morning)), 2) << "over";
    EXPECT_EQ(list.ItemImage(RowOf(plan.afternoon)), 1) << "running";
    EXPECT_EQ(list.ItemImage(RowOf(plan.evening)), 0) << "not started";
    EXPECT_TRUE(list.IsChecked(RowOf(plan.noon)));
    EXPECT_FALSE(list.IsChecked(RowOf(plan.evening)));
    HDITEMW item{};
    item.mask = HDI_FORMAT | HDI_IMAGE;
    // Header item 1 is the Start column. Its image is the sort arrow: 0 for ascending here and 1
    // for descending in the sort test.
    SendMessageW(list.Header(), HDM_GETITEMW, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_TRUE(item.fmt & HDF_IMAGE) << "the arrow on the sort column";
    EXPECT_EQ(item.iImage, 0) << "ascending";
    EXPECT_EQ(ImageList_GetImageCount(Presentation().GetImageList(0)), 4);
    EXPECT_EQ(ImageList_GetImageCount(Presentation().GetImageList(1)), 2);
    EXPECT_EQ(ImageList_GetImageCount(Presentation().GetImageList(2)), 2);
    testing_support::SaveScreenshot(*host);
}

TEST_F(DayListPane, ALabelClickSelectsAndACheckBoxClickCompletesThenReopens)
{
    Click(LabelCentre(RowOf(plan.evening)));
    EXPECT_EQ(Presentation().GetSelectedEntryId(), plan.evening);
    EXPECT_EQ(CompletedFlags(), (std::vector<int>{0, 1, 0, 0})) << "a selection changes no entry";
    Click(LabelCentre(RowOf(plan.noon)));
    EXPECT_EQ(Presentation().GetSelectedEntryId(), plan.noon);
    EXPECT_EQ(CompletedFlags(), (std::vector<int>{0, 1, 0, 0})) << "nor does one of a ticked row";

    // The hit test confirms that the click point lands on the state icon, so a failure here points
    // at the geometry rather than at the pane.
    ASSERT_TRUE(List().HitTest(CheckBox(RowOf(plan.afternoon))).OnStateIcon());
    Click(CheckBox(RowOf(plan.afternoon)));
    ASSERT_TRUE(PumpUntil([&] { return Entry(plan.afternoon).IsCompleted() == 1; }));
    // The afternoon entry runs from 14:00 to 16:00 and the clock stands at 14:30, so completing it
    // moves its end back to 870 minutes.
    EXPECT_EQ(Minutes(Entry(plan.afternoon).GetEnd()), 14 * 60 + 30) << "a running entry ends now";
    EXPECT_EQ(CompletedFlags(), (std::vector<int>{0, 1, 1, 0}));
    // The check mark comes from reloading the list after the change, so the test waits for it
    // instead of reading it at once.
    ASSERT_TRUE(PumpUntil([&] { return List().IsChecked(RowOf(plan.afternoon)); })) << "the list was reloaded";

    Click(CheckBox(RowOf(plan.afternoon)));
    ASSERT_TRUE(PumpUntil([&] { return Entry(plan.afternoon).IsCompleted() == 0; }));
    // Extra pumping gives any late second change time to show up before the flags are compared.
    PumpFor(100);
    EXPECT_EQ(CompletedFlags(), (std::vector<int>{0, 1, 0, 0})) << "a second click reopens it, nothing else";
}

TEST_F(DayListPane, TheStartHeaderSortsDescendingThenAscendingAndIsRemembered)
{
    // A click on the column already sorted ascending turns the order round, giving evening,
    // afternoon, noon, morning. The stored direction becomes 0 for descending.
    SendColumnClick(1);
    EXPECT_EQ(RowIds(), (std::vector<int>{plan.evening, plan.afternoon, plan.noon, plan.morning}));
    EXPECT_EQ(Options::GetSortField(1, -1), 1);
    EXPECT_EQ(Options::GetSortDirection(1), 0);
    HDITEMW item{};
    item.mask = HDI_FORMAT | HDI_IMAGE;
    SendMessageW(List().Header(), HDM_GETITEMW, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.iImage, 1) << "descending";
    testing_support::SaveScreenshot(*host);

    SendColumnClick(1);
    EXPECT_EQ(RowIds(), (std::vector<int>{plan.morning, plan.noon, plan.afternoon, plan.evening}));
    EXPECT_EQ(Options::GetSortDirection(1), 1);

    SendColumnClick(0);
    // Sorting by name is alphabetical: Lunch talk (noon), Mail (morning), Plan tomorrow (evening),
    // Review (afternoon).
    EXPECT_EQ(RowIds(), (std::vector<int>{plan.noon, plan.morning, plan.evening, plan.afternoon})) << "by name";
    EXPECT_EQ(Options::GetSortField(1, -1), 0);
    HDITEMW first{};
    first.mask = HDI_FORMAT;
    SendMessageW(List().Header(), HDM_GETITEMW, 1, reinterpret_cast<LPARAM>(&first));
    // Only the sort column carries the image, so Start loses its arrow once Name takes over.
    EXPECT_FALSE(first.fmt & HDF_IMAGE) << "the arrow left the start column";
}

TEST_F(DayListPane, LeftAndRightStepTheDay)
{
    // The keys go to the list while it has the focus. The pane answers them by moving its date one
    // day back or forward.
    SetFocus(List());
    SendMessageW(List(), WM_KEYDOWN, VK_RIGHT, 0);
    ASSERT_TRUE(PumpUntil([&] { return pane.GetDate() == kToday + 1; }));
    // BuildPlan puts nothing on kToday + 1, so the list is empty there.
    EXPECT_EQ(List().ItemCount(), 0) << "nothing planned tomorrow";
    SendMessageW(List(), WM_KEYDOWN, VK_LEFT, 0);
    ASSERT_TRUE(PumpUntil([&] { return pane.GetDate() == kToday; }));
    EXPECT_EQ(List().ItemCount(), 4);
}

TEST_F(DayListPane, TheTrackedEntryIsNotDragged)
{
    int drags = 0;
    // Replaces the drag loop. Each call counts one drag and reports it cancelled with no drop
    // effect, so nothing moves.
    CAtlDropSource::SetDragLoopFunction([&](IDataObject*, IDropSource*, DWORD, DWORD* effect) {
        ++drags;
        *effect = DROPEFFECT_NONE;
        return DRAGDROP_S_CANCEL;
    });
    // Tracking starts on the selected task. The entry it tracks on is a new one and not the
    // afternoon entry, as its own ID and image 3 show.
    doc.SetSelectedTasks({plan.afternoonTask});
    doc.StartTracking();
    ASSERT_TRUE(doc.IsTracking());
    const int tracked = doc.GetTrackedEntryId();
    ASSERT_GE(RowOf(tracked), 0);
    EXPECT_EQ(List().ItemImage(RowOf(tracked)), 3);
    EXPECT_EQ(List().ItemImage(RowOf(plan.afternoon)), 0) << "time is tracked on another entry";

    // Evening is selected and the tracked row is added to the selection. A drag begun on evening
    // would therefore carry the tracked entry as well.
    Presentation().SelectEntry(plan.evening);
    List().Select(RowOf(tracked));
    SendBeginDrag(RowOf(plan.evening));
    PumpFor(100);
    EXPECT_EQ(drags, 0) << "the selection holds the tracked entry";

    // Taking the tracked row out of the selection leaves only evening, so the drag begins and the
    // hook runs once.
    List().Select(RowOf(tracked), false);
    SendBeginDrag(RowOf(plan.evening));
    ASSERT_TRUE(PumpUntil([&] { return drags == 1; })) << "without it the drag starts";
}

TEST_F(DayListPane, TheSelectionSurvivesAReloadAndANewEntryIsSelected)
{
    Presentation().SelectEntry(plan.evening);
    // A reload by hint must keep evening selected, with nothing else.
    doc.Notify(nullptr, HintTasksChanged);
    EXPECT_EQ(Presentation().GetSelectedEntryId(), plan.evening);
    EXPECT_EQ(Presentation().GetSelectedCount(), 1);

    // A new entry of the report (estimation 3, one hour planned yesterday) at 10:00.
    TaskCard report;
    ASSERT_TRUE(doc.GetTask(plan.report, report, 1));
    // Guards the arithmetic below: the report has exactly one hour allocated.
    ASSERT_DOUBLE_EQ(report.GetAllocatedHours(), 1.0);
    PlanEntryDialogValues& values = dialogs.planEntry;
    values.tasks = {report};
    values.editing = 0;
    values.taskId = plan.report;
    // With duration -1 the window works one out. The estimation of 3 less the 1 hour already
    // planned gives 2, so a start at 10:00 finishes at 12:00, as the fields checked below show.
    values.duration = -1;
    values.start = values.finish = Time(10, 0);
    values.comments = L"";
    values.completed = values.fixedTime = values.daily = 0;
    dialogs.ShowPlanEntryDialog();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(PlanWindow()) != FALSE; }));
    EXPECT_EQ(PlanText(IDC_PLAN_DURATION), L"2");
    EXPECT_EQ(PlanText(IDC_PLAN_FINISH), FormatLocaleTime(Time(12, 0)).c_str());
    // Completed is disabled because editing is 0. The next test expects it enabled when an entry
    // is edited.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(PlanWindow(), IDC_PLAN_COMPLETED))) << "a new entry";
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(PlanWindow(), IDOK)));
    SetDlgItemTextW(PlanWindow(), IDC_PLAN_COMMENTS, L"First draft");
    testing_support::SaveScreenshot(PlanWindow());

    testing_support::PressButton(PlanWindow(), IDOK);
    std::vector<TaskPlanEntry> day;
    // Today's entries are read again on each pass until the OK has added a fifth one.
    ASSERT_TRUE(PumpUntil([&] {
        day.clear();
        doc.GetPlanEntries(kToday, day);
        return day.size() == 5;
    }));
    // Only the new entry belongs to the report today, because its other entry is on the day
    // before.
    auto added = std::find_if(day.begin(), day.end(), [&](const TaskPlanEntry& e) { return e.GetTaskId() == plan.report; });
    ASSERT_NE(added, day.end()) << "added on the shown day";
    EXPECT_EQ(Minutes(added->GetStart()), 10 * 60);
    EXPECT_EQ(Minutes(added->GetEnd()), 12 * 60);
    EXPECT_EQ(added->GetDescription(), L"First draft");
    EXPECT_FALSE(IsWindowVisible(PlanWindow()));
    ASSERT_TRUE(PumpUntil([&] { return Presentation().GetSelectedEntryId() == added->GetId(); }))
        << "the new entry is selected";
}

TEST_F(DayListPane, AnEditKeepsALongCommentStoresCompletedAndANewDocumentHidesTheWindow)
{
    // 12000 characters, which must survive the round trip through the window's comment field and
    // back into the store.
    const std::wstring longComment(12000, L'x');
    TaskPlanEntry noon = Entry(plan.noon);
    noon.SetDescription(longComment.c_str());
    // Written to the store directly. The hint then reloads the list, so the pane selects and edits
    // the updated record.
    doc.GetDataManager().UpdatePlanEntry(noon, 1);
    doc.Notify(nullptr, HintTasksChanged);

    Presentation().SelectEntry(plan.noon);
    SendMessageW(pane, WM_COMMAND, MAKEWPARAM(ID_TASK_EDIT, 0), 0);
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(PlanWindow()) != FALSE; }));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(PlanWindow(), IDC_PLAN_COMPLETED))) << "an edit";
    EXPECT_EQ(IsDlgButtonChecked(PlanWindow(), IDC_PLAN_COMPLETED), BST_CHECKED);
    EXPECT_EQ(PlanText(IDC_PLAN_COMMENTS).size(), longComment.size()) << "shown whole";
    // Unticking Completed is the only change made, so the stored times and the comment must come
    // back as they were.
    CheckDlgButton(PlanWindow(), IDC_PLAN_COMPLETED, BST_UNCHECKED);
    testing_support::PressButton(PlanWindow(), IDOK);
    ASSERT_TRUE(PumpUntil([&] { return Entry(plan.noon).IsCompleted() == 0; })) << "unticked and stored";
    EXPECT_EQ(std::wstring(Entry(plan.noon).GetDescription().c_str()), longComment) << "the comment kept whole";
    EXPECT_EQ(Minutes(Entry(plan.noon).GetEnd()), 13 * 60) << "the times as they were";

    // Open again, then another document comes: the window goes without a result.
    SendMessageW(pane, WM_COMMAND, MAKEWPARAM(ID_TASK_EDIT, 0), 0);
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(PlanWindow()) != FALSE; }));
    // The scripted UI answers the new document's template choice. OnNewDocument then replaces the
    // plan while the window is still open.
    ui.templateChosen = true;
    ui.templatePath = L"";
    doc.OnNewDocument();
    EXPECT_FALSE(IsWindowVisible(PlanWindow()));
    // An OK that was still on its way would find nothing to write: nothing is planned in the new document.
    PumpFor(100);
    std::vector<TaskPlanEntry> day;
    doc.GetPlanEntries(kToday, day);
    EXPECT_TRUE(day.empty());
    // The pane is still attached, so the new document's refresh empties the list.
    EXPECT_EQ(List().ItemCount(), 0) << "the list shows the new document";
}

// Answers the arrangement settings with the program's dialog; everything else as scripted.
class ArrangingUI : public document_test::ScriptedUI {
public:
    // Hands this one call to the program's own dialog, so the ModalDriver below works on the real
    // window. Every other answer stays scripted.
    bool RunArrangeDeadlinesDialog(double& startDate, float& hoursPerDay) override
    {
        return DocumentUI::Instance().RunArrangeDeadlinesDialog(startDate, hoursPerDay);
    }
};

TEST(ArrangeDeadlines, FiftyPercentAndEnterArrangesWithFourHoursAndRemembersThem)
{
    // This test has no fixture, so it clears stored settings, loads the texts and fixes the clock
    // itself, and undoes this at its end.
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quorvelant");
    ASSERT_EQ(1, Resource::Load(EString(testing_support::ExecutableFolder().c_str()) + L"\\Language\\English.txt"));
    Clock::Fix(kToday + Time(14, 30));
    // With 8 regular hours, a load factor of 2.5 shows as 31.25 percent (2.5 / 8). Typing 50 asks
    // for 4 of the 8 hours, which is both the factor stored afterwards and the hours per day the
    // expected document is arranged with.
    Options::SetRegularHours(8.0);
    Options::SetLoadFactor(2.5f);
    ArrangingUI arranging;
    CQuorvelantDoc doc;
    doc.SetUserInterface(&arranging);
    BuildPlan(doc);
    // The same plan arranged directly with 4 hours a day.
    CQuorvelantDoc expected;
    BuildPlan(expected);
    // The expected plan is arranged from the day after the fixed moment, at 14:30.
    expected.ArrangeDeadlines(kToday + Time(14, 30) + 1, 4.0f);

    std::wstring shownPresence;
    {
        // The driver runs this step against the modal dialog while OnArrangeDeadlines waits in it.
        // The presence text is read before it is overwritten, and Enter in the field closes the
        // dialog as OK.
        testing_support::ModalDriver driver([&](HWND dialog) {
            shownPresence = WindowText(GetDlgItem(dialog, IDC_ARRANGE_PRESENCE));
            EXPECT_EQ(WindowText(dialog), L"Deadline Arrangement Settings");
            testing_support::SaveScreenshot(dialog);
            HWND presence = GetDlgItem(dialog, IDC_ARRANGE_PRESENCE);
            SetFocus(presence);
            SetWindowTextW(presence, L"50");
            PostMessageW(presence, WM_KEYDOWN, VK_RETURN, 0);
        });
        doc.OnArrangeDeadlines();
        // AllRan shows that the dialog really came up and the step ran. The driver's scope closes
        // before the checks.
        ASSERT_TRUE(driver.AllRan());
    }
    EXPECT_EQ(shownPresence, std::wstring(Locale::FormatNumber(31.25).c_str())) << "31.25 % with one decimal";
    EXPECT_FLOAT_EQ(Options::GetLoadFactor(), 4.0f);
    std::vector<TaskCard> arranged, wanted;
    doc.GetDataManager().GetTasksByStatus(0, arranged, doc.GetStatusFilter(), 1, 1);
    expected.GetDataManager().GetTasksByStatus(0, wanted, expected.GetStatusFilter(), 1, 1);
    ASSERT_EQ(arranged.size(), wanted.size());
    ASSERT_FALSE(arranged.empty());
    // Both documents were built by BuildPlan, so tasks at the same index are the same task. Only
    // the day of each deadline is compared.
    for (size_t i = 0; i < arranged.size(); ++i)
        EXPECT_EQ(TruncateToDate(arranged[i].GetDeadline()), TruncateToDate(wanted[i].GetDeadline()))
            << arranged[i].GetName().c_str();
    Clock::Release();
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quorvelant");
}

} // namespace
