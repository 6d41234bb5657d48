// The day manager base over a test presentation, on a plan document with a stopped clock: what it takes from a
// drag and what a drop does, the drag it starts, completing entries, the announcement of the current entry and
// the auto-scroll zones.
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/Log.h"
#include "core/Options.h"
#include "kit/PrivateMessages.h"
#include "model/Category.h"
#include "model/IdList.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"
#include "resources/resource.h"
#include "document/CQuorvelantDoc.h"
#include "ui/CAtlDropSource.h"
#include "ui/Clipboard.h"
#include "support/Sandbox.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/document/HintRecorder.h"
#include "tests/views/DayPresentationTestSupport.h"
#include "views/CDayManagerBase.h"

using day_test::Message;
using day_test::RecordingOwner;
using day_test::ScriptedDayWindows;
using day_test::TestPresentation;

namespace {

// Converts a time of day into a fraction of a day, so that adding it to a whole-day value gives a
// moment. For example, 14:30 is (14*60+30)/1440 = 870/1440, about 0.604.
double Time(int hour, int minute)
{
    return (hour * 60 + minute) / 1440.0;
}

// A Friday; the clock stands at 14:30 on it unless a test moves it.
const double kToday = DateTime(2024, 3, 1, 0, 0, 0);
// Day values count whole days, so subtracting 1 steps back one calendar day; times of day are then
// added with Time().
const double kYesterday = kToday - 1;

// A document whose store cannot be made: every read of it fails.
class BrokenStoreDoc : public CQuorvelantDoc {
protected:
    // Any attempt to reach the store of this document throws, so each path that reads the day
    // through it meets a failure; the timer test uses this to check that no message box appears.
    std::unique_ptr<DataManager> CreateDataManager() override { throw ComError(E_FAIL, L"The store is broken"); }
};

// The records of the fixture's plan.
struct Plan {
    int work = 0;          // category
    int report = 0;        // task, 4 hours
    // The existing entry yesterday of 08:00-08:27 is 0.45 hours, which leaves 0.5 - 0.45 = 0.05
    // hours as the remainder the batch-settings cases rely on.
    int nearlyDone = 0;    // task: 0.05 hours left (0.5 estimated, 27 minutes planned yesterday)
    int little = 0;        // task: 0.3 hours left
    int big = 0;           // task: 6 hours left
    int nothingLeft = 0;   // task: nothing estimated
    // Today's entries, each of a task of its own.
    int morning = 0;       // 09:00-10:00, open
    int noon = 0;          // 12:00-13:00, completed
    int afternoon = 0;     // 14:00-16:00, open: running at 14:30
    int evening = 0;       // 17:00-18:00, open
    int yesterday = 0;     // yesterday 10:00-11:00, of the report task
};

// Each test starts with the clock fixed at 14:30 today, a freshly built plan, and the presentation
// created over a 400 by 300 client area showing today.
class DayManagerBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Removes the per-user registry tree so that no setting changed by an earlier test carries
        // into this one.
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quorvelant");
        // The clock is fixed before the plan is built and the presentation loaded, so every step
        // of setup sees 14:30 and the afternoon entry counts as running.
        Clock::Fix(kToday + Time(14, 30));
        ui.mainWindow = main.hwnd();
        doc.SetUserInterface(&ui);
        // The plan is built before the hint recorder is attached, so building records no hints;
        // several tests expect an empty hint list at their start.
        Build();
        doc.Attach(&hints);
        selector.date = kToday;
        presentation.SetDateSelector(&selector);
        presentation.SetDayPlanWindows(&windows);
        presentation.SetDocument(&doc);
        ASSERT_TRUE(presentation.Create(&owner, RECT{0, 0, 400, 300}));
        presentation.Reload();
        // Clears the log after setup so that log assertions see only lines written by the test
        // itself.
        DeleteFileW(GetLogFilePath().c_str());
    }
    void TearDown() override
    {
        doc.Detach(&hints);
        // Resets the drag loop, so that a lambda a test installed, which may capture that test's
        // locals, is not called after the test ends.
        CAtlDropSource::SetDragLoopFunction(nullptr);
        Clock::Release();
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quorvelant");
    }

    // Resets the store and adds one category, five named tasks, four entries today and two
    // yesterday; the order of the Add calls fixes the order in which EntriesOn later lists the
    // entries.
    void Build()
    {
        DataManager& store = doc.GetDataManager();
        store.New();
        Category work(L"Work", L"", 0, Category::Open);
        store.AddCategory(0, work);
        plan.work = work.GetId();
        // Reads back the ID the store gave the card it was passed, so each plan field holds the
        // record's real ID.
        auto task = [&](const wchar_t* name, double estimation) {
            TaskCard card(name, L"", estimation, 0, TaskCard::Important, TaskCard::New);
            store.AddTask(plan.work, card);
            return card.GetId();
        };
        plan.report = task(L"Write the report", 4.0);
        plan.nearlyDone = task(L"Nearly done", 0.5);
        plan.little = task(L"A little left", 0.3);
        plan.big = task(L"Big task", 6.0);
        plan.nothingLeft = task(L"Nothing estimated", 0.0);
        // An entry is completed with its task: each of today's entries has a task of its own.
        auto entry = [&](double day, double start, double end, int taskId) {
            TaskPlanEntry e(taskId, start, end, L"", L"", 0, 0);
            store.AddPlanEntry(day, e, 1, 1);
            return e.GetId();
        };
        plan.morning = entry(kToday, Time(9, 0), Time(10, 0), task(L"Mail", 1.0));
        plan.noon = entry(kToday, Time(12, 0), Time(13, 0), task(L"Lunch talk", 1.0));
        // The noon entry is marked completed through a read-modify-update, because AddPlanEntry is
        // given only the time and task.
        TaskPlanEntry done;
        store.GetPlanEntry(plan.noon, done);
        done.SetCompleted(1);
        store.UpdatePlanEntry(done, 1);
        plan.afternoon = entry(kToday, Time(14, 0), Time(16, 0), task(L"Review", 2.0));
        plan.evening = entry(kToday, Time(17, 0), Time(18, 0), task(L"Plan tomorrow", 1.0));
        plan.yesterday = entry(kYesterday, Time(10, 0), Time(11, 0), plan.report);
        // Only the time of this entry matters; its ID is not kept, but it stays on yesterday after
        // the report entry is moved away.
        entry(kYesterday, Time(8, 0), Time(8, 27), plan.nearlyDone);
        // Clears the modified flag so that building the fixture does not count as a change to the
        // document.
        doc.SetModified(0);
    }

    // A failed read does not stop the test: it prints the ID and returns a default entry, so later
    // expectations on that entry fail visibly instead of crashing.
    TaskPlanEntry Entry(int id)
    {
        TaskPlanEntry entry;
        EXPECT_TRUE(doc.GetPlanEntry(id, entry)) << id;
        return entry;
    }
    // Returns the IDs in the order the store lists the day's entries; the tests index into it
    // (today[4], back()) on the assumption that new entries come after the existing ones.
    std::vector<int> EntriesOn(double day)
    {
        std::vector<TaskPlanEntry> entries;
        doc.GetDataManager().GetPlanEntries(day, entries);
        std::vector<int> ids;
        for (const TaskPlanEntry& e : entries)
            ids.push_back(e.GetId());
        return ids;
    }

    document_test::RecordingWindow main;
    document_test::ScriptedUI ui;
    CQuorvelantDoc doc;
    HintRecorder hints;
    Plan plan;
    RecordingOwner owner;
    day_test::FixedDateSelector selector;
    ScriptedDayWindows windows;
    // Declared last, so it is destroyed first, while the document, windows, selector and owner it
    // points at still exist.
    TestPresentation presentation;
};

// Runs the test's part inside the drag loop of a drag object that holds the block under the format: while it
// runs, the object is the program's own running drag.
void WhileDragging(UINT format, HGLOBAL block, const std::function<void(IDataObject*)>& inside)
{
    // The replacement loop runs the test's part with the drag object, then reports a cancelled
    // drag with no effect, so nothing outside the callback acts on the data.
    auto previous = CAtlDropSource::SetDragLoopFunction([&](IDataObject* data, IDropSource*, DWORD, DWORD* effect) {
        inside(data);
        *effect = DROPEFFECT_NONE;
        return DRAGDROP_S_CANCEL;
    });
    // The object pointer travels as a WPARAM, the same way the UM_START_DRAG post in
    // StartDragPostsTheDragObjectWithTheEntriesBlob carries it; while RunPosted runs, this object
    // is the running drag.
    CAtlDropSource::RunPosted(reinterpret_cast<WPARAM>(CAtlDropSource::Make(format, block)));
    // Restores whatever loop was installed before, so a caller's own loop function survives a
    // nested use.
    CAtlDropSource::SetDragLoopFunction(std::move(previous));
}

// A blob that claims more IDs than it holds.
HGLOBAL ShortBlob()
{
    // 12 bytes hold three ints: a tag, a count of 3, and a single ID. A reader that checks the
    // count against the size must reject it, because three IDs after the header would need 20
    // bytes.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 12);
    auto* words = static_cast<int*>(GlobalLock(block));
    words[0] = IdList::Tasks;
    words[1] = 3;
    words[2] = 7;
    GlobalUnlock(block);
    return block;
}

} // namespace

// ---- What a drag may bring ---------------------------------------------------------------------------------------

TEST_F(DayManagerBase, AcceptsOnlyTheProgramsOwnDragOfTasksOrPlanEntries)
{
    // A null data object is refused before any format or tag is looked at.
    EXPECT_FALSE(presentation.CanAccept(nullptr)) << "no data";
    // The same blob in an object this program does not run as its drag.
    CAtlDropSource* foreign = CAtlDropSource::Make(Clipboard::GetFormat(), IdList(IdList::Tasks, {1}).ToGlobal());
    foreign->AddRef();
    EXPECT_FALSE(presentation.CanAccept(foreign)) << "not the running drag";
    foreign->Release();

    const UINT other = RegisterClipboardFormatW(L"QuorTestOtherFormat");
    struct Case {
        const char* what;
        UINT format;
        std::function<HGLOBAL()> block;
        bool accepted;
    };
    const Case cases[] = {
        {"another format", other, [] { return IdList(IdList::Tasks, {1}).ToGlobal(); }, false},
        {"categories (tag 0)", Clipboard::GetFormat(), [] { return IdList(IdList::Categories, {1}).ToGlobal(); },
         false},
        {"tasks (tag 1)", Clipboard::GetFormat(), [] { return IdList(IdList::Tasks, {1, 2}).ToGlobal(); }, true},
        {"plan entries (tag 2)", Clipboard::GetFormat(), [] { return IdList(IdList::PlanEntries, {4}).ToGlobal(); },
         true},
        {"an unknown tag 3", Clipboard::GetFormat(), [] { return IdList(3, {1}).ToGlobal(); }, false},
        {"a blob shorter than its count", Clipboard::GetFormat(), ShortBlob, false},
    };
    for (const Case& c : cases) {
        bool answered = false;
        // Starts at the opposite of the expected answer, so a CanAccept that never ran cannot pass
        // by default; `answered` also proves that the loop called back.
        bool accepted = !c.accepted;
        WhileDragging(c.format, c.block(), [&](IDataObject* data) {
            answered = true;
            accepted = presentation.CanAccept(data);
        });
        ASSERT_TRUE(answered) << c.what;
        EXPECT_EQ(accepted, c.accepted) << c.what;
    }
}

// ---- Drops ---------------------------------------------------------------------------------------------------------

TEST_F(DayManagerBase, OneDroppedTaskAsksThePaneToAddAnEntryAndTheDropEndsTheAutoScroll)
{
    bool dropped = false;
    WhileDragging(Clipboard::GetFormat(), IdList(IdList::Tasks, {plan.report}).ToGlobal(), [&](IDataObject* data) {
        // x = 5 lies in the left strip of the 400-wide client area, so this arms the auto-scroll
        // timer that the drop must kill.
        presentation.OnDragOver(5, 150);   // into the left strip: the auto-scroll runs
        dropped = presentation.OnDrop(data, 5, 150, DROPEFFECT_MOVE);
    });
    EXPECT_TRUE(dropped);
    using Command = std::pair<UINT, UINT>;
    EXPECT_EQ(owner.PostedCommands(), (std::vector<Command>{{ID_TASK_ADD, 1}}));
    EXPECT_TRUE(windows.manyAsked.empty()) << "one task opens no batch settings";
    std::string log = testing_support::ReadFileBytes(GetLogFilePath());
    // The single task reaches the pane as one logged post; the search from the character after the
    // match checks that there is no second post.
    size_t line = log.find("PostMessage2(ID_NEW_TASK, 1)");
    ASSERT_NE(line, std::string::npos) << log;
    EXPECT_EQ(log.find("PostMessage2", line + 1), std::string::npos) << "one line";
    ASSERT_FALSE(owner.timersKilled.empty());
    EXPECT_EQ(owner.timersKilled.back(), static_cast<UINT_PTR>(IDT_AUTO_SCROLL)) << "the drop stops the auto-scroll";
    EXPECT_EQ(presentation.GetZone(), NavigationHelper::kNoZone);
}

// Each task of interest is dropped together with a task that has nothing estimated, so the largest
// remainder comes from c.task alone.
TEST_F(DayManagerBase, SeveralDroppedTasksOpenTheBatchSettingsBoundedByTheLargestRemainder)
{
    struct Case {
        const char* what;
        int task;
        double minimum;
        double maximum;
    };
    const Case cases[] = {
        {"0.05 hours left: half an hour both ways", plan.nearlyDone, 0.5, 0.5},
        {"0.3 hours left: that much both ways", plan.little, 0.3, 0.3},
        {"6 hours left: from half an hour to 6", plan.big, 0.5, 6.0},
    };
    for (const Case& c : cases) {
        // Cases run one after another on the same windows and owner, so both are reset first to
        // keep each case's expectations its own.
        windows.manyAsked.clear();
        owner.Clear();
        WhileDragging(Clipboard::GetFormat(), IdList(IdList::Tasks, {c.task, plan.nothingLeft}).ToGlobal(),
                      [&](IDataObject* data) { presentation.OnDrop(data, 50, 50, DROPEFFECT_MOVE); });
        ASSERT_EQ(windows.manyAsked.size(), 1u) << c.what;
        EXPECT_NEAR(windows.manyAsked[0].minDuration, c.minimum, 1e-9) << c.what;
        EXPECT_NEAR(windows.manyAsked[0].maxDuration, c.maximum, 1e-9) << c.what;
        EXPECT_TRUE(owner.PostedCommands().empty()) << c.what;
    }
    // manyAnswer is still false here, so each dialog was cancelled and today keeps its four built
    // entries.
    EXPECT_EQ(EntriesOn(kToday).size(), 4u) << "the settings were cancelled: nothing scheduled";
    EXPECT_TRUE(hints.hints.empty());

    // After OK the tasks are scheduled into the shown day from the chosen start.
    windows.manyAnswer = true;
    windows.onMany = [](ManyPlanEntriesValues& values) {
        values.start = Time(19, 0);
        values.minDuration = 1.0;
        values.maxDuration = 2.0;
    };
    // After OK, big goes first and then little, in the order of the IDs; each starts where the one
    // before ended, from the chosen 19:00.
    WhileDragging(Clipboard::GetFormat(), IdList(IdList::Tasks, {plan.big, plan.little}).ToGlobal(),
                  [&](IDataObject* data) { presentation.OnDrop(data, 50, 50, DROPEFFECT_MOVE); });
    std::vector<int> today = EntriesOn(kToday);
    ASSERT_EQ(today.size(), 6u);
    // Indexes 4 and 5 are the two new entries, listed after the four entries built for today.
    TaskPlanEntry first = Entry(today[4]);
    TaskPlanEntry second = Entry(today[5]);
    EXPECT_EQ(first.GetTaskId(), plan.big);
    EXPECT_EQ(first.GetStartIsoText(), L"19:00");
    EXPECT_EQ(first.GetEndIsoText(), L"21:00") << "6 hours left, held to the maximum of 2";
    EXPECT_EQ(second.GetTaskId(), plan.little);
    EXPECT_EQ(second.GetStartIsoText(), L"21:00");
    EXPECT_EQ(second.GetEndIsoText(), L"22:00") << "0.3 hours left, raised to the minimum of 1";
    EXPECT_EQ(hints.hints, std::vector<int>{HintTasksChanged});
}

TEST_F(DayManagerBase, DroppedPlanEntriesAreMovedToTheShownDayOrCopiedWhenCtrlWasHeld)
{
    // The shown day's new entries go after its last one.
    WhileDragging(Clipboard::GetFormat(), IdList(IdList::PlanEntries, {plan.yesterday}).ToGlobal(),
                  [&](IDataObject* data) { presentation.OnDrop(data, 20, 20, DROPEFFECT_MOVE); });
    // Yesterday keeps only the 08:00-08:27 entry, because the report entry left it.
    EXPECT_EQ(EntriesOn(kYesterday).size(), 1u) << "moved away";
    std::vector<int> today = EntriesOn(kToday);
    ASSERT_EQ(today.size(), 5u);
    EXPECT_EQ(today.back(), plan.yesterday) << "the same entry";
    // The last entry today, the evening entry, ends at 18:00, so the moved entry starts there.
    EXPECT_EQ(Entry(plan.yesterday).GetStartIsoText(), L"18:00");
    EXPECT_EQ(hints.hints, std::vector<int>{HintTasksChanged});

    // A copy leaves the entry where it was.
    selector.date = kYesterday;
    hints.hints.clear();
    WhileDragging(Clipboard::GetFormat(), IdList(IdList::PlanEntries, {plan.morning}).ToGlobal(),
                  [&](IDataObject* data) { presentation.OnDrop(data, 20, 20, DROPEFFECT_COPY); });
    EXPECT_EQ(EntriesOn(kToday).size(), 5u) << "the original stays";
    std::vector<int> before = EntriesOn(kYesterday);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_NE(before.back(), plan.morning) << "a copy with an ID of its own";
    EXPECT_EQ(Entry(before.back()).GetTaskId(), Entry(plan.morning).GetTaskId());
    EXPECT_EQ(hints.hints, std::vector<int>{HintTasksChanged});
}

TEST_F(DayManagerBase, ADropWhoseListCannotBeReadChangesNothing)
{
    // The drop is called outside any drag loop, so the list would not be read even if the blob
    // were whole; the x = 5 drag-over first arms the auto-scroll so that the drop can be seen to
    // stop it.
    CAtlDropSource* broken = CAtlDropSource::Make(Clipboard::GetFormat(), ShortBlob());
    broken->AddRef();
    presentation.OnDragOver(5, 150);
    EXPECT_FALSE(presentation.OnDrop(broken, 5, 150, DROPEFFECT_MOVE));
    broken->Release();
    EXPECT_TRUE(owner.PostedCommands().empty());
    EXPECT_TRUE(windows.manyAsked.empty());
    EXPECT_TRUE(hints.hints.empty());
    // An unreadable list is dropped quietly: the scripted UI records no message.
    EXPECT_TRUE(ui.messages.empty()) << "ignored, not reported";
    EXPECT_EQ(presentation.GetZone(), NavigationHelper::kNoZone) << "the auto-scroll stops all the same";
}

// ---- A drag of plan entries ----------------------------------------------------------------------------------------

TEST_F(DayManagerBase, StartDragPostsTheDragObjectWithTheEntriesBlob)
{
    // Baseline of live drag objects, so the test can check that running the posted drag frees what
    // StartDrag made.
    int before = CAtlDropSource::LiveCount();
    // 12345 is not in the store: StartDrag writes the IDs as given, in the given order, without
    // reading them.
    presentation.StartDrag({plan.evening, plan.morning, 12345});
    ASSERT_EQ(owner.posted.size(), 1u);
    EXPECT_EQ(owner.posted[0].message, UM_START_DRAG);
    EXPECT_EQ(owner.posted[0].lParam, 0);
    auto* drag = reinterpret_cast<CAtlDropSource*>(owner.posted[0].wParam);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->GetFormat(), Clipboard::GetFormat());
    HGLOBAL block = drag->GetBlock();
    ASSERT_NE(block, nullptr);
    // 20 bytes are five ints: the tag, the count 3 and the three IDs.
    ASSERT_GE(GlobalSize(block), 20u);
    const int expected[] = {IdList::PlanEntries, 3, plan.evening, plan.morning, 12345};
    const void* bytes = GlobalLock(block);
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof(expected)), 0) << "tag 2, the count, the IDs in order";
    GlobalUnlock(block);

    // The pane's view base runs the loop; the object and its block go with it.
    CAtlDropSource::SetDragLoopFunction([](IDataObject*, IDropSource*, DWORD, DWORD* effect) {
        *effect = DROPEFFECT_NONE;
        return DRAGDROP_S_CANCEL;
    });
    // Running the posted object through a loop that cancels at once must release it and its block,
    // bringing the live count back to the baseline.
    CAtlDropSource::RunPosted(owner.posted[0].wParam);
    EXPECT_EQ(CAtlDropSource::LiveCount(), before);

    // Nothing to drag, or nobody to run it: no object.
    TestPresentation alone;
    alone.StartDrag({plan.morning});
    presentation.StartDrag({});
    EXPECT_EQ(owner.posted.size(), 1u);
    EXPECT_EQ(CAtlDropSource::LiveCount(), before);
}

// ---- Completing entries --------------------------------------------------------------------------------------------

TEST_F(DayManagerBase, ToggleCompletedCompletesAMixedListAndOpensAnAllCompletedOne)
{
    struct Case {
        const char* what;
        std::vector<int> ids;
        std::vector<int> completedAfter;   // in the order of ids (unreadable IDs left out)
    };
    // Cases run in sequence on the same entries. Case 1 completes all three, because noon alone
    // was completed. Case 2 opens them again. In case 3 the morning entry is open, so it is
    // completed. In case 4 the only readable entry is completed, so it is opened.
    const Case cases[] = {
        {"one of three completed: all three completed", {plan.noon, plan.morning, plan.evening}, {1, 1, 1}},
        {"all completed: all open", {plan.noon, plan.morning, plan.evening}, {0, 0, 0}},
        {"an unreadable ID is skipped", {999999, plan.morning}, {1}},
        {"only completed ones readable: opened", {plan.morning, 999999}, {0}},
    };
    // Nothing given counts as not all completed, while IDs that cannot be read count as completed;
    // that is why the ToggleCompleted cases with 999999 act on the readable entries alone.
    EXPECT_EQ(presentation.AreAllCompleted({}), 0) << "an empty list";
    EXPECT_EQ(presentation.AreAllCompleted({999999}), 1) << "nothing readable is open";
    EXPECT_EQ(presentation.AreAllCompleted({plan.noon, plan.morning}), 0);
    EXPECT_EQ(presentation.AreAllCompleted({plan.noon}), 1);
    for (const Case& c : cases) {
        hints.hints.clear();
        presentation.ToggleCompleted(c.ids);
        std::vector<int> after;
        for (int id : c.ids)
            if (id != 999999)
                after.push_back(Entry(id).IsCompleted());
        EXPECT_EQ(after, c.completedAfter) << c.what;
        EXPECT_EQ(hints.hints, std::vector<int>{HintRefreshAll}) << c.what;
        EXPECT_TRUE(ui.messages.empty()) << c.what;
    }
}

TEST_F(DayManagerBase, CompletingAnEntryThatRunsNowEndsItNow)
{
    // At 14:30 the afternoon entry (14:00-16:00) is running, so completing it moves its end to the
    // current time.
    presentation.ToggleEntryCompleted(plan.afternoon);
    TaskPlanEntry done = Entry(plan.afternoon);
    EXPECT_TRUE(done.IsCompleted());
    EXPECT_EQ(done.GetStartIsoText(), L"14:00");
    EXPECT_EQ(done.GetEndIsoText(), L"14:30") << "cut to the current time";

    // Opening it again leaves the time as it is; an entry that does not run now keeps its end.
    presentation.ToggleEntryCompleted(plan.afternoon);
    EXPECT_EQ(Entry(plan.afternoon).GetEndIsoText(), L"14:30");
    presentation.ToggleEntryCompleted(plan.evening);
    EXPECT_EQ(Entry(plan.evening).GetEndIsoText(), L"18:00");
    // Shown on another day, the same time of day is not "now".
    Clock::Fix(kToday + 1 + Time(9, 30));
    presentation.ToggleEntryCompleted(plan.morning);
    EXPECT_EQ(Entry(plan.morning).GetEndIsoText(), L"10:00");
}

// ---- The current entry ---------------------------------------------------------------------------------------------

TEST_F(DayManagerBase, EachEntryThatBecomesCurrentIsAnnouncedOnce)
{
    Options::SetShowTrayNotifications(1);
    struct Step {
        const char* what;
        int hour;
        int minute;
        std::vector<int> popups;   // all so far
        int lastAnnounced;
    };
    // Steps share state, and each one depends on the entry last announced by the one before. An
    // entry is announced when it becomes current and differs from the last one; 16:30 and 18:00
    // find no current entry and keep the last one. Going back to 09:10 still announces the morning
    // entry, because it differs from the evening one.
    const Step steps[] = {
        {"14:30: the afternoon entry", 14, 30, {plan.afternoon}, plan.afternoon},
        {"again at 14:32: nothing new", 14, 32, {plan.afternoon}, plan.afternoon},
        {"again at 15:59", 15, 59, {plan.afternoon}, plan.afternoon},
        {"16:30: no entry holds now", 16, 30, {plan.afternoon}, plan.afternoon},
        {"17:00: the evening entry (its start counts)", 17, 0, {plan.afternoon, plan.evening}, plan.evening},
        {"18:00: its end does not", 18, 0, {plan.afternoon, plan.evening}, plan.evening},
        {"09:10: the morning entry", 9, 10, {plan.afternoon, plan.evening, plan.morning}, plan.morning},
    };
    for (const Step& step : steps) {
        Clock::Fix(kToday + Time(step.hour, step.minute));
        owner.Clear();
        presentation.Refresh();
        EXPECT_EQ(windows.popups, step.popups) << step.what;
        EXPECT_EQ(presentation.GetLastAnnouncedEntry(), step.lastAnnounced) << step.what;
        // Each refresh arms the current-entry timer exactly once, with the 120000 interval the
        // owner records.
        ASSERT_EQ(owner.timersSet.size(), 1u) << step.what;
        EXPECT_EQ(owner.timersSet[0].first, static_cast<UINT_PTR>(IDT_CURRENT_ENTRY)) << step.what;
        EXPECT_EQ(owner.timersSet[0].second, 120000u) << step.what;
    }

    // Without tray notifications the entry still counts as announced, without a popup.
    Options::SetShowTrayNotifications(0);
    // The last announced entry was the morning one, so the afternoon entry is new again: it is
    // recorded as announced, but with notifications off no popup is added and the count stays at
    // 3.
    Clock::Fix(kToday + Time(14, 45));
    presentation.Refresh();
    EXPECT_EQ(windows.popups.size(), 3u);
    EXPECT_EQ(presentation.GetLastAnnouncedEntry(), plan.afternoon);

    // Today is the clock's day, whatever day is shown.
    Options::SetShowTrayNotifications(1);
    // Although yesterday is shown, 17:15 on the clock's day makes the evening entry current, and
    // the last announced entry was the afternoon one, so a popup follows.
    selector.date = kYesterday;
    Clock::Fix(kToday + Time(17, 15));
    presentation.Refresh();
    EXPECT_EQ(windows.popups.back(), plan.evening);
}

TEST_F(DayManagerBase, TheCheckOnTheTimerReadsTheDayQuietly)
{
    Options::SetShowTrayNotifications(1);
    BrokenStoreDoc broken;
    broken.SetUserInterface(&ui);
    presentation.SetDocument(&broken);
    // The read fails inside the store; the check swallows the failure, leaves the last announced
    // entry at 0, and still arms its timer.
    presentation.Refresh();
    EXPECT_TRUE(ui.messages.empty()) << "no message box from a timer";
    EXPECT_TRUE(windows.popups.empty());
    EXPECT_EQ(presentation.GetLastAnnouncedEntry(), 0);
    EXPECT_EQ(owner.timersSet.size(), 1u) << "the next check still comes";

    // With no document, a refresh reads nothing and shows no popup.
    presentation.SetDocument(nullptr);
    presentation.Refresh();
    EXPECT_TRUE(windows.popups.empty());
}

// ---- Auto-scroll ---------------------------------------------------------------------------------------------------

TEST_F(DayManagerBase, EachZoneScrollsItsWayAndTheTimerRunsWhileThePointerRestsInOne)
{
    RECT client{};
    // Confirms the 400 by 300 client area, because the strip points below (5, 395, 295) are chosen
    // against those edges.
    ASSERT_TRUE(GetClientRect(presentation.GetControlWindow(), &client));
    ASSERT_EQ(client.right, 400);
    ASSERT_EQ(client.bottom, 300);
    using Command = std::pair<UINT, UINT>;
    struct Case {
        const char* what;
        POINT point;
        std::vector<Command> posted;
        int scroll;   // -1: none, else the WM_VSCROLL code the control gets
    };
    const Case cases[] = {
        {"left strip: the day before", {5, 150}, {{ID_DAY_PREVIOUS, 1}}, -1},
        {"right strip: the day after", {395, 150}, {{ID_DAY_NEXT, 1}}, -1},
        {"top strip: a line up", {200, 5}, {}, SB_LINEUP},
        {"bottom strip: a line down", {200, 295}, {}, SB_LINEDOWN},
        {"a corner: left wins", {3, 3}, {{ID_DAY_PREVIOUS, 1}}, -1},
    };
    for (const Case& c : cases) {
        owner.Clear();
        presentation.controlMessages.clear();
        presentation.OnDragOver(c.point.x, c.point.y);
        // Entering a strip arms the auto-scroll timer once, with the interval 600.
        ASSERT_EQ(owner.timersSet.size(), 1u) << c.what;
        EXPECT_EQ(owner.timersSet[0], (std::pair<UINT_PTR, UINT>{IDT_AUTO_SCROLL, 600})) << c.what;
        // Resting in the strip keeps the timer's pace.
        presentation.OnDragOver(c.point.x, c.point.y);
        EXPECT_EQ(owner.timersSet.size(), 1u) << c.what;

        // The timer fired (the pane killed it): one step, and the timer again.
        presentation.OnAutoScroll();
        presentation.OnAutoScroll();
        std::vector<Command> expected;
        for (int i = 0; i < 2; ++i)
            expected.insert(expected.end(), c.posted.begin(), c.posted.end());
        EXPECT_EQ(owner.PostedCommands(), expected) << c.what;
        if (c.scroll < 0) {
            EXPECT_TRUE(presentation.controlMessages.empty()) << c.what;
        } else {
            ASSERT_EQ(presentation.controlMessages.size(), 2u) << c.what;
            EXPECT_EQ(presentation.controlMessages[0].message, static_cast<UINT>(WM_VSCROLL)) << c.what;
            EXPECT_EQ(presentation.controlMessages[0].wParam, static_cast<WPARAM>(c.scroll)) << c.what;
            EXPECT_EQ(presentation.controlMessages[0].lParam, 0) << c.what;
        }
        EXPECT_EQ(owner.timersSet.size(), 3u) << c.what << ": restarted after each step";

        // Out of the strips the timer stops.
        presentation.OnDragOver(200, 150);
        ASSERT_FALSE(owner.timersKilled.empty()) << c.what;
        EXPECT_EQ(owner.timersKilled.back(), static_cast<UINT_PTR>(IDT_AUTO_SCROLL)) << c.what;
    }
    // Each case moves three times, twice in the strip and once in the middle, and each move
    // updates the drop feedback: 3 × 5 = 15 points.
    EXPECT_EQ(presentation.dropPoints.size(), 3u * std::size(cases)) << "the drop feedback follows every move";

    // A step already queued when the drag left does nothing and arms nothing.
    presentation.OnDragOver(5, 150);
    presentation.OnDragLeave();
    owner.Clear();
    // The leave has cleared the zone, so a step that arrives afterwards posts nothing and does not
    // rearm the timer.
    presentation.OnAutoScroll();
    EXPECT_TRUE(owner.posted.empty());
    EXPECT_TRUE(owner.timersSet.empty());
}

// ---- Operations that need the pane ---------------------------------------------------------------------------------

TEST_F(DayManagerBase, WithoutOwnerOrDocumentNothingHappens)
{
    // A presentation with no owner, document or selector: each call below must return without
    // effect, and the fixture's morning entry stays open.
    TestPresentation alone;
    alone.StartTimer();
    alone.StopTimer();
    alone.StartCurrentEntryTimer();
    alone.PostNextDay();
    EXPECT_EQ(alone.MoveEntries({plan.morning}, 0), 0);
    alone.ToggleCompleted({plan.morning});
    alone.ScheduleDroppedTasks({plan.big, plan.little});
    EXPECT_FALSE(Entry(plan.morning).IsCompleted());
    EXPECT_EQ(alone.GetNewEntryStart(), 0);
    // Without a date selector the shown day is now.
    EXPECT_DOUBLE_EQ(alone.GetSelectorDate(), kToday + Time(14, 30));
    // Creation needs an owner; with none it fails.
    EXPECT_FALSE(alone.Create(nullptr, RECT{0, 0, 10, 10}));
}
