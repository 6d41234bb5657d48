// The document's additions and moves held to what the open reads: the last ID of each kind and the deepest level
// a user can reach are saved and the file opens again; one more is refused with one box naming the limit, and
// the plan and its change mark stay as they were.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "core/DateTime.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "model/Category.h"
#include "model/MoodItem.h"
#include "model/Person.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"
#include "document/CQuorvelantDoc.h"
#include "support/Sandbox.h"
#include "tests/document/DocumentTestSupport.h"

using document_test::RecordingWindow;
using document_test::ScriptedUI;

namespace {

const double kDay = DateTime(2030, 1, 2, 0, 0, 0).GetValue();

std::string Utf8(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

class PlanLimitsDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quorvelant");
        Options::SetAllowSimultaneous(0);
        TranslationTable.Clear();
        ASSERT_EQ(1, Resource::Load(EString(testing_support::ExecutableFolder().c_str()) +
                                    L"\\Language\\English.txt"));
        folder = testing_support::MakeTempFolder(L"plan-limits-doc");
        ui.mainWindow = main.hwnd();
        doc.SetUserInterface(&ui);
    }

    // The plan written to a file and opened as the user opens one.
    void Open(const std::wstring& xml)
    {
        path = folder + L"\\plan.qrv";
        testing_support::WriteFileBytes(path, Utf8(xml));
        ASSERT_EQ(1, doc.OpenDocument(path));
        ASSERT_EQ(0, doc.IsModified());
    }

    // Saves as the user does, and opens the file again in another document: 1 when it opens.
    int SaveAndReopen()
    {
        if (!doc.Save())
            return 0;
        ScriptedUI otherUi;
        CQuorvelantDoc other;
        other.SetUserInterface(&otherUi);
        int opened = other.OpenDocument(path);
        for (const std::wstring& message : otherUi.messages)
            ADD_FAILURE() << "the reopen said: " << testing::PrintToString(message);
        // The other document's open set the counters to its plan: this one's are the same plan's.
        return opened;
    }

    // Runs the refused change: one box saying why, nothing changed, the mark as it was.
    void ExpectRefused(const std::function<int()>& change, const wchar_t* named)
    {
        EString before = doc.GetDataManager().GetXml();
        int wasModified = doc.IsModified();
        size_t boxes = ui.messages.size();
        EXPECT_EQ(0, change());
        ASSERT_EQ(boxes + 1, ui.messages.size()) << "one box";
        EXPECT_NE(std::wstring::npos, ui.messages.back().find(named)) << testing::PrintToString(ui.messages.back());
        EXPECT_NE(std::wstring::npos, ui.messages.back().find(L"Nothing was changed."));
        EXPECT_EQ(before, doc.GetDataManager().GetXml());
        EXPECT_EQ(wasModified, doc.IsModified()) << "no change mark";
    }

    RecordingWindow main;
    ScriptedUI ui;
    CQuorvelantDoc doc;
    std::wstring folder, path;
};

struct CounterCase {
    const char* kind;
    const wchar_t* plan;
    // Adds a record as the program's commands do; 1 when added.
    std::function<int(CQuorvelantDoc&)> add;
};

std::vector<CounterCase> CounterCases()
{
    return {
        {"category", L"<ROOT><CATEGORY ID=\"2147483646\" NAME=\"Top\" STATUS=\"0\" DEADLINE=\"2030-01-01\"/></ROOT>",
         [](CQuorvelantDoc& doc) {
             Category category(L"New", L"", kDay, Category::Open);
             return doc.AddCategory(0, category);
         }},
        {"task", L"<ROOT><TASK ID=\"2147483646\" NAME=\"Old\" STATUS=\"0\" IMPORTANCE=\"1\"/></ROOT>",
         [](CQuorvelantDoc& doc) {
             TaskCard task(L"New", L"", 1.0, kDay, 1, 0);
             return doc.AddTask(task);
         }},
        {"plan entry",
         L"<ROOT><TASK ID=\"1\" NAME=\"Write\" STATUS=\"0\" IMPORTANCE=\"1\" DEADLINE=\"2030-01-01\"/>"
         L"<DAILY><DAY DATE=\"2030-01-01\"><PLANENTRY ID=\"2147483646\" TASKID=\"1\" STARTTIME=\"09:00\" "
         L"ENDTIME=\"10:00\" FIXEDTIME=\"0\"/></DAY></DAILY></ROOT>",
         [](CQuorvelantDoc& doc) {
             TaskPlanEntry entry(1, 9.0 / 24, 10.0 / 24, L"", L"Write", 0, 0);
             return doc.AddPlanEntry(kDay, entry);
         }},
        {"person", L"<ROOT><PEOPLESECTION><PERSON ID=\"2147483646\" NAME=\"Ann\" ISGROUP=\"1\"/></PEOPLESECTION></ROOT>",
         [](CQuorvelantDoc& doc) {
             Person person(0, L"Bob", L"", L"", L"", 0);
             return doc.AddPerson(2147483646, person);
         }},
        {"mood", L"<ROOT><AVAILABLEMOODS><MOOD ID=\"2147483646\" NAME=\"Calm\" COLOR=\"00ff00\"/></AVAILABLEMOODS></ROOT>",
         [](CQuorvelantDoc& doc) {
             MoodItem mood(L"Bold", 0xff);
             std::vector<MoodItem> before, after;
             doc.GetMoods(before);
             doc.AddMood(mood);
             doc.GetMoods(after);
             return after.size() > before.size() ? 1 : 0;
         }},
        {"mood choice",
         L"<ROOT><AVAILABLEMOODS><MOOD ID=\"1\" NAME=\"Calm\" COLOR=\"00ff00\"/></AVAILABLEMOODS>"
         L"<MOODSDAILY MOODID=\"1\"><DAY DATE=\"2030-01-01\"><MOODSTATE ID=\"2147483646\" MOODID=\"1\" "
         L"STARTTIME=\"09:00\"/></DAY></MOODSDAILY></ROOT>",
         [](CQuorvelantDoc& doc) { return doc.SetCurrentMood(1); }},
    };
}

TEST_F(PlanLimitsDocument, TheLastIdOfEachKindSavesAndReopensAndOneMoreIsRefusedWithABox)
{
    for (const CounterCase& c : CounterCases()) {
        SCOPED_TRACE(c.kind);
        Open(c.plan);
        ASSERT_EQ(1, c.add(doc));
        EXPECT_EQ(std::wstring::npos, doc.GetDataManager().GetXml().find(L"-2147483648"));
        ASSERT_EQ(1, SaveAndReopen());
        ASSERT_EQ(0, doc.IsModified());
        ExpectRefused([&] { return c.add(doc); }, L"2147483647, the largest a plan can hold");
    }
}

// Records added together (a paste, messages dropped as tasks) are added all or none.
TEST_F(PlanLimitsDocument, RecordsAddedTogetherNeedAllTheirIds)
{
    Open(L"<ROOT><CATEGORY ID=\"1\" NAME=\"Top\" STATUS=\"0\"/><TASK ID=\"2147483645\" NAME=\"Old\" STATUS=\"0\"/>"
         L"</ROOT>");
    ExpectRefused(
        [&] {
            doc.PasteXmlInto(1, L"<ROOT><TASK ID=\"5\" NAME=\"A\"/><TASK ID=\"6\" NAME=\"B\"/><TASK ID=\"7\" "
                                L"NAME=\"C\"/></ROOT>",
                             0);
            return doc.GetDataManager().FindTaskNode(2147483646) ? 1 : 0;
        },
        L"This would add 3 tasks, and only 2 more");
    ExpectRefused([&] { return doc.HasNewIds(plan_limits::IdKind::Task, 3); }, L"only 2 more");
    EXPECT_EQ(1, doc.HasNewIds(plan_limits::IdKind::Task, 2));
}

// An entry copied to several days (the time grid's edge drag) lands on all of them or on none.
TEST_F(PlanLimitsDocument, AnEntryCopiedToSeveralDaysNeedsAnIdForEach)
{
    Open(L"<ROOT><TASK ID=\"1\" NAME=\"Write\" STATUS=\"0\" IMPORTANCE=\"1\" DEADLINE=\"2030-01-01\"/>"
         L"<DAILY><DAY DATE=\"2030-01-01\"><PLANENTRY ID=\"2147483645\" TASKID=\"1\" STARTTIME=\"09:00\" "
         L"ENDTIME=\"10:00\" FIXEDTIME=\"0\"/></DAY></DAILY></ROOT>");
    TaskPlanEntry entry;
    ASSERT_EQ(1, doc.GetPlanEntry(2147483645, entry));
    ExpectRefused([&] { return doc.AddPlanEntryCopies(entry, {kDay, kDay + 1, kDay + 2}); },
                  L"This would add 3 plan entries, and only 2 more");
    EXPECT_EQ(1, doc.AddPlanEntryCopies(entry, {kDay, kDay + 1}));
    EXPECT_TRUE(doc.GetDataManager().FindPlanEntryNode(2147483646));
    EXPECT_TRUE(doc.GetDataManager().FindPlanEntryNode(2147483647));
    EXPECT_EQ(1, SaveAndReopen());
}

// Categories 254 levels deep: the deepest the program makes. Adding, moving, pasting or converting a task into
// one level more is refused.
TEST_F(PlanLimitsDocument, NestingOneLevelBelowTheDeepestIsRefusedWithABox)
{
    std::wstring xml = L"<ROOT>";
    for (int i = 1; i <= 254; ++i)
        xml += L"<CATEGORY ID=\"" + std::to_wstring(i) + L"\" NAME=\"Level\" STATUS=\"0\" DEADLINE=\"2030-01-01\">"
               L"<DESCRIPTION/>";
    xml += L"<TASK ID=\"1\" NAME=\"Deepest\" STATUS=\"0\" IMPORTANCE=\"1\" DEADLINE=\"2030-01-01\"><DESCRIPTION>"
           L"text</DESCRIPTION></TASK>";
    for (int i = 1; i <= 254; ++i)
        xml += L"</CATEGORY>";
    xml += L"<CATEGORY ID=\"500\" NAME=\"Other\" STATUS=\"0\" DEADLINE=\"2030-01-01\"><DESCRIPTION/></CATEGORY></ROOT>";
    Open(xml);
    ASSERT_EQ(1, SaveAndReopen()) << "the deepest plan opens";

    const wchar_t* limit = L"Categories can be nested at most 254 levels deep";
    ExpectRefused([&] { return doc.CanAddCategory(254); }, limit);
    ExpectRefused(
        [&] {
            Category category(L"Too deep", L"", kDay, Category::Open);
            return doc.AddCategory(254, category);
        },
        limit);
    ExpectRefused([&] { return doc.MoveCategory(500, 254); }, limit);
    ExpectRefused(
        [&] {
            doc.PasteXmlInto(254, doc.CopyCategoryAsXml(500), 0);
            return 0;
        },
        limit);
    ExpectRefused([&] { return doc.ConvertTaskToCategory(1); }, limit);

    EXPECT_EQ(1, doc.CanAddCategory(253));
    Category last(L"Last", L"", kDay, Category::Open);
    EXPECT_EQ(1, doc.AddCategory(253, last));
    EXPECT_EQ(1, SaveAndReopen());
}

} // namespace
