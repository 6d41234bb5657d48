// A plan file written by hand (tests/fixtures/HandWrittenPlan.qrv, not made by the program) with every element
// kind, CR LF descriptions and elements and attributes the program does not know: it loads, reads back what
// the file says, and survives a write of every record and a save with nothing lost.
#include <gtest/gtest.h>
#include "core/FileSystem.h"
#include "model/Category.h"
#include "model/DataManager.h"
#include "model/DocProperties.h"
#include "model/Goal.h"
#include "model/MoodItem.h"
#include "model/MoodState.h"
#include "model/Person.h"
#include "model/RecurrenceInfo.h"
#include "model/ReminderInfo.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"
#include "PlanTestHelpers.h"

using plan_test::Date;
using plan_test::FixturePath;
using plan_test::Time;

namespace {

// Every record of the plan, as read.
struct PlanRecords {
    // Each list holds its records in the order the reading xpath returns them; ExpectSameRecords
    // pairs records by that position.
    std::vector<Category> categories;
    std::vector<TaskCard> tasks;
    std::vector<TaskPlanEntry> entries;
    std::vector<MoodState> moodStates;
    std::vector<MoodItem> moods;
    std::vector<Person> people;
    std::vector<Goal> goals;
    std::vector<RecurrenceInfo> rules;
    std::vector<ReminderInfo> reminders;
    // Holidays are kept as the bare values read and compared exactly.
    std::vector<double> holidays;
    DocProperties properties;
    std::vector<std::wstring> other;  // state IDs, selection and current mood
};

// Selects nodes by xpath from the root element and fills one record for each through a DataManager
// member function, called on store with .*, in the order the nodes come back.
template <class Record, class Read>
void ReadAll(DataManager& store, const wchar_t* xpath, std::vector<Record>& out, Read read)
{
    // Paths without a leading // are relative to the root element, so "DAILY/DAY/PLANENTRY" finds
    // only plan entries under days, while "//CATEGORY", "//TASK" and "//PERSON" find elements at
    // any depth.
    XmlNodeList list = store.GetRootElement().SelectNodes(xpath);
    for (long i = 0; i < list.GetLength(); ++i) {
        // A new default record for each node, so a field the reader does not set keeps its default
        // instead of the previous node's value.
        Record record;
        (store.*read)(list.GetItem(i), record);
        out.push_back(record);
    }
}

// Reads every kind of record in one fixed order; both tests rely on that order, one to index into
// the lists and the other to compare two reads position by position.
PlanRecords ReadEverything(DataManager& store)
{
    PlanRecords r;
    ReadAll(store, L"//CATEGORY", r.categories, &DataManager::ReadCategoryElement);
    ReadAll(store, L"//TASK", r.tasks, &DataManager::ReadTaskElement);
    ReadAll(store, L"DAILY/DAY/PLANENTRY", r.entries, &DataManager::ReadPlanEntryElement);
    ReadAll(store, L"MOODSDAILY/DAY/MOODSTATE", r.moodStates, &DataManager::ReadMoodStateElement);
    ReadAll(store, L"AVAILABLEMOODS/MOOD", r.moods, &DataManager::ReadMoodElement);
    ReadAll(store, L"//PERSON", r.people, &DataManager::ReadPersonElement);
    ReadAll(store, L"AVAILABLEGOALS/GOAL", r.goals, &DataManager::ReadGoalElement);
    ReadAll(store, L"RECURRENCESECTION/RECURRENCE", r.rules, &DataManager::ReadRecurrenceElement);
    ReadAll(store, L"REMINDERSECTION/REMINDER", r.reminders, &DataManager::ReadReminderElement);
    // Holidays are read from their own section as single values rather than records, so they do
    // not go through ReadAll.
    XmlNodeList holidays = store.GetHolidaysSection().SelectNodes(L"HOLIDAY");
    for (long i = 0; i < holidays.GetLength(); ++i)
        r.holidays.push_back(store.ReadHolidayElement(holidays.GetItem(i)));
    store.ReadPropertiesElement(store.FindPropertiesNode(), r.properties);
    // The union picks CATEGORYSTATE elements under both STATESECTION and PEOPLESTATE; only their
    // ID attributes are kept, as strings, so they share one vector with the single values below.
    XmlNodeList states = store.GetRootElement().SelectNodes(L"STATESECTION/CATEGORYSTATE|PEOPLESTATE/CATEGORYSTATE");
    for (long i = 0; i < states.GetLength(); ++i)
        r.other.push_back(std::to_wstring(store.ReadIntAttribute(states.GetItem(i), L"ID")));
    // Then three single attributes in a fixed order: the selected category, the people section's
    // ID and the daily moods section's MOODID. ReadsWhatTheFileSays expects exactly this order at
    // the end of the list.
    r.other.push_back(std::to_wstring(store.ReadIntAttribute(store.GetStateSection(), L"SELECTEDCATEGORY")));
    r.other.push_back(std::to_wstring(store.ReadIntAttribute(store.GetPeopleSection(), L"ID")));
    r.other.push_back(std::to_wstring(store.ReadIntAttribute(store.GetMoodsDailySection(), L"MOODID")));
    return r;
}

// Writes every record back into the element it came from, as the store's updates do.
void WriteEverything(DataManager& store, PlanRecords& r)
{
    // Categories, tasks, plan entries, moods, people, rules and reminders are found again by ID,
    // so each record goes back to the element of its own ID.
    for (Category& c : r.categories)
        store.WriteCategoryElement(store.FindCategoryNode(c.GetId()), c);
    for (TaskCard& t : r.tasks)
        store.WriteTaskElement(store.FindTaskNode(t.GetId()), t);
    for (TaskPlanEntry& e : r.entries)
        store.WritePlanEntryElement(store.FindPlanEntryNode(e.GetId()), e);
    // Mood states, goals and holidays are written by position instead: the i-th element selected
    // here gets the i-th record read, so the lists must match in length and order.
    XmlNodeList states = store.GetRootElement().SelectNodes(L"MOODSDAILY/DAY/MOODSTATE");
    for (long i = 0; i < states.GetLength(); ++i)
        store.WriteMoodStateElement(states.GetItem(i), r.moodStates[i]);
    for (MoodItem& m : r.moods)
        store.WriteMoodElement(store.FindMoodNode(m.GetId()), m);
    for (Person& p : r.people)
        store.WritePersonElement(store.FindPersonNode(p.GetId()), p);
    // Goals are selected from the goals section here, but were read from AVAILABLEGOALS/GOAL under
    // the root; pairing by index needs both to yield the same elements in the same order.
    XmlNodeList goals = store.GetGoalsSection().SelectNodes(L"GOAL");
    for (long i = 0; i < goals.GetLength(); ++i)
        store.WriteGoalElement(goals.GetItem(i), r.goals[i]);
    for (RecurrenceInfo& rule : r.rules)
        store.WriteRecurrenceElement(store.FindRecurrenceNode(rule.GetId()), rule);
    for (ReminderInfo& reminder : r.reminders)
        store.WriteReminderElement(store.FindReminderNode(reminder.GetId()), reminder);
    XmlNodeList holidays = store.GetHolidaysSection().SelectNodes(L"HOLIDAY");
    for (long i = 0; i < holidays.GetLength(); ++i)
        store.WriteHolidayElement(holidays.GetItem(i), r.holidays[i]);
    // The properties record goes back into the properties element found anew.
    store.WritePropertiesElement(store.FindPropertiesNode(), r.properties);
}

// Compares field by field; the ASSERT on each count ends the test before a loop can index past the
// shorter list.
void ExpectSameRecords(const PlanRecords& a, const PlanRecords& b)
{
    ASSERT_EQ(a.categories.size(), b.categories.size());
    for (size_t i = 0; i < a.categories.size(); ++i) {
        EXPECT_EQ(a.categories[i].GetId(), b.categories[i].GetId());
        EXPECT_EQ(a.categories[i].GetName(), b.categories[i].GetName());
        EXPECT_EQ(a.categories[i].GetDescription(), b.categories[i].GetDescription());
        EXPECT_EQ(a.categories[i].GetStatus(), b.categories[i].GetStatus());
        EXPECT_EQ(a.categories[i].GetDeadline(), b.categories[i].GetDeadline());
    }
    ASSERT_EQ(a.tasks.size(), b.tasks.size());
    for (size_t i = 0; i < a.tasks.size(); ++i) {
        TaskCard x = a.tasks[i], y = b.tasks[i];
        EXPECT_EQ(x.GetId(), y.GetId());
        EXPECT_EQ(x.GetName(), y.GetName());
        EXPECT_EQ(x.GetDescription(), y.GetDescription());
        EXPECT_EQ(x.GetStatus(), y.GetStatus());
        EXPECT_EQ(x.GetImportance(), y.GetImportance());
        EXPECT_EQ(x.GetDeadline(), y.GetDeadline());
        EXPECT_EQ(x.GetEstimation(), y.GetEstimation());
        EXPECT_EQ(x.GetOriginalEstimation(), y.GetOriginalEstimation());
        EXPECT_EQ(x.GetColor(), y.GetColor());
    }
    ASSERT_EQ(a.entries.size(), b.entries.size());
    for (size_t i = 0; i < a.entries.size(); ++i) {
        EXPECT_EQ(a.entries[i].GetId(), b.entries[i].GetId());
        EXPECT_EQ(a.entries[i].GetTaskId(), b.entries[i].GetTaskId());
        // Double start, end and alarm times are compared within 1e-9, while deadlines and dates
        // are compared exactly.
        EXPECT_NEAR(a.entries[i].GetStart(), b.entries[i].GetStart(), 1e-9);
        EXPECT_NEAR(a.entries[i].GetEnd(), b.entries[i].GetEnd(), 1e-9);
        EXPECT_EQ(a.entries[i].IsFixedTime(), b.entries[i].IsFixedTime());
        EXPECT_EQ(a.entries[i].GetDescription(), b.entries[i].GetDescription());
    }
    ASSERT_EQ(a.moodStates.size(), b.moodStates.size());
    for (size_t i = 0; i < a.moodStates.size(); ++i) {
        EXPECT_EQ(a.moodStates[i].GetId(), b.moodStates[i].GetId());
        EXPECT_EQ(a.moodStates[i].GetMoodId(), b.moodStates[i].GetMoodId());
        EXPECT_NEAR(a.moodStates[i].GetStartTime(), b.moodStates[i].GetStartTime(), 1e-9);
    }
    ASSERT_EQ(a.moods.size(), b.moods.size());
    for (size_t i = 0; i < a.moods.size(); ++i) {
        EXPECT_EQ(a.moods[i].GetId(), b.moods[i].GetId());
        EXPECT_EQ(a.moods[i].GetName(), b.moods[i].GetName());
        EXPECT_EQ(a.moods[i].GetColor(), b.moods[i].GetColor());
    }
    ASSERT_EQ(a.people.size(), b.people.size());
    for (size_t i = 0; i < a.people.size(); ++i) {
        EXPECT_EQ(a.people[i].GetId(), b.people[i].GetId());
        EXPECT_EQ(a.people[i].GetName(), b.people[i].GetName());
        EXPECT_EQ(a.people[i].GetDescription(), b.people[i].GetDescription());
        EXPECT_EQ(a.people[i].GetEmail(), b.people[i].GetEmail());
        EXPECT_EQ(a.people[i].GetFullName(), b.people[i].GetFullName());
        EXPECT_EQ(a.people[i].IsGroup(), b.people[i].IsGroup());
    }
    ASSERT_EQ(a.goals.size(), b.goals.size());
    for (size_t i = 0; i < a.goals.size(); ++i) {
        EXPECT_EQ(a.goals[i].GetId(), b.goals[i].GetId());
        EXPECT_EQ(a.goals[i].GetName(), b.goals[i].GetName());
        EXPECT_EQ(a.goals[i].GetDescription(), b.goals[i].GetDescription());
        EXPECT_EQ(a.goals[i].GetDeadline(), b.goals[i].GetDeadline());
    }
    ASSERT_EQ(a.rules.size(), b.rules.size());
    for (size_t i = 0; i < a.rules.size(); ++i) {
        const RecurrenceInfo &x = a.rules[i], &y = b.rules[i];
        EXPECT_EQ(x.GetId(), y.GetId());
        EXPECT_EQ(x.GetPatternPeriod(), y.GetPatternPeriod());
        EXPECT_EQ(x.GetEveryDayIndex(), y.GetEveryDayIndex());
        EXPECT_EQ(x.GetDayWorkDay(), y.GetDayWorkDay());
        EXPECT_EQ(x.GetEveryWeekIndex(), y.GetEveryWeekIndex());
        // All seven weekday flags, indexes 0 to 6, are compared one by one.
        for (int d = 0; d < 7; ++d)
            EXPECT_EQ(x.GetWeekdayFlag(d), y.GetWeekdayFlag(d));
        EXPECT_EQ(x.GetMonthPattern(), y.GetMonthPattern());
        EXPECT_EQ(x.GetMonthDay(), y.GetMonthDay());
        EXPECT_EQ(x.GetEveryDayOfMonth(), y.GetEveryDayOfMonth());
        EXPECT_EQ(x.GetEveryWeekDayOfMonth(), y.GetEveryWeekDayOfMonth());
        EXPECT_EQ(x.GetWeekNoMonth(), y.GetWeekNoMonth());
        EXPECT_EQ(x.GetWeekDayMonth(), y.GetWeekDayMonth());
        EXPECT_EQ(x.GetStartDate(), y.GetStartDate());
        EXPECT_EQ(x.GetEndDate(), y.GetEndDate());
        EXPECT_EQ(x.GetEndType(), y.GetEndType());
        EXPECT_EQ(x.GetOccurrencesNumber(), y.GetOccurrencesNumber());
        EXPECT_NEAR(x.GetStart(), y.GetStart(), 1e-9);
        EXPECT_NEAR(x.GetEnd(), y.GetEnd(), 1e-9);
        EXPECT_EQ(x.IsFixedTime(), y.IsFixedTime());
    }
    ASSERT_EQ(a.reminders.size(), b.reminders.size());
    for (size_t i = 0; i < a.reminders.size(); ++i) {
        EXPECT_EQ(a.reminders[i].GetId(), b.reminders[i].GetId());
        EXPECT_EQ(a.reminders[i].GetAlarmDate(), b.reminders[i].GetAlarmDate());
        EXPECT_NEAR(a.reminders[i].GetAlarmTime(), b.reminders[i].GetAlarmTime(), 1e-9);
    }
    // Holidays and the other values are compared as whole vectors, so order counts too.
    EXPECT_EQ(a.holidays, b.holidays);
    EXPECT_EQ(a.properties.GetAuthor(), b.properties.GetAuthor());
    EXPECT_EQ(a.properties.GetCompany(), b.properties.GetCompany());
    EXPECT_EQ(a.properties.GetManager(), b.properties.GetManager());
    EXPECT_EQ(a.properties.GetTitle(), b.properties.GetTitle());
    EXPECT_EQ(a.properties.GetAddress(), b.properties.GetAddress());
    EXPECT_EQ(a.other, b.other);
}

// Checks values at fixed indexes, which hold because ReadEverything returns records in document
// order.
TEST(HandWrittenPlan, ReadsWhatTheFileSays)
{
    DataManager store;
    store.Load(FixturePath(L"HandWrittenPlan.qrv"));
    PlanRecords r = ReadEverything(store);

    ASSERT_EQ(2u, r.categories.size());
    EXPECT_EQ(L"Work", r.categories[0].GetName());
    // CR LF pairs inside a description come back unchanged.
    EXPECT_EQ(L"Everything for the office.\r\nSecond line of the category.", r.categories[0].GetDescription());
    EXPECT_EQ(Date(2024, 3, 31), r.categories[0].GetDeadline());
    EXPECT_EQ(1, r.categories[1].GetStatus());

    ASSERT_EQ(4u, r.tasks.size());
    const TaskCard& design = r.tasks[0];
    EXPECT_EQ(3, design.GetId());
    // An empty line and an ampersand: doubled CR LF must come through, and so must a character
    // that XML stores escaped.
    EXPECT_EQ(L"Line one\r\nLine two\r\n\r\nLine four & more", design.GetDescription());
    EXPECT_EQ(1, design.GetStatus());
    EXPECT_EQ(0, design.GetImportance());
    EXPECT_EQ(Date(2024, 3, 7), design.GetDeadline());
    EXPECT_EQ(2.5, design.GetEstimation());
    EXPECT_EQ(3.0, design.GetOriginalEstimation());
    // Task 41's expected values are importance 1, original estimation -1.0, color 0xFFFFFF and an
    // empty description.
    TaskCard bare = r.tasks[1];
    EXPECT_EQ(41, bare.GetId());
    EXPECT_EQ(1, bare.GetImportance());
    EXPECT_EQ(-1.0, bare.GetOriginalEstimation());
    EXPECT_EQ(0xFFFFFF, bare.GetColor());
    EXPECT_EQ(L"", bare.GetDescription());
    // Quotes and angle brackets, which XML also escapes, must come back as written.
    EXPECT_EQ(L"Review \"Q1\" <draft>", r.tasks[2].GetName());
    EXPECT_EQ(-1.0, r.tasks[2].GetOriginalEstimation());
    // Characters outside ASCII, an en dash and an accented e, come back as the same wide
    // characters.
    EXPECT_EQ(L"Loose task \u2013 caf\u00e9", r.tasks[3].GetName());
    EXPECT_EQ(3, r.tasks[3].GetImportance());

    ASSERT_EQ(3u, r.entries.size());
    EXPECT_EQ(L"Kick-off\r\nwith the team", r.entries[0].GetDescription());
    EXPECT_EQ(1, r.entries[0].IsFixedTime());
    EXPECT_NEAR(Time(14, 0), r.entries[1].GetEnd(), 1e-9) << "the end before the start reads as the start";
    EXPECT_EQ(9, r.entries[2].GetTaskId());
    // Entry 2 has task 9 and a start of exactly 0.0.
    EXPECT_EQ(0.0, r.entries[2].GetStart());

    ASSERT_EQ(2u, r.moodStates.size());
    EXPECT_NEAR(Time(13, 10), r.moodStates[1].GetStartTime(), 1e-9);
    ASSERT_EQ(3u, r.moods.size());
    EXPECT_EQ(0x11EE11, r.moods[0].GetColor());
    EXPECT_EQ(0x0000FF, r.moods[1].GetColor());
    // The third mood's color reads as 0.
    EXPECT_EQ(0, r.moods[2].GetColor());

    ASSERT_EQ(3u, r.people.size());
    EXPECT_EQ(1, r.people[0].IsGroup());
    EXPECT_EQ(L"Ann Lee", r.people[1].GetFullName());
    EXPECT_EQ(L"bob", r.people[2].GetName());

    ASSERT_EQ(1u, r.goals.size());
    EXPECT_EQ(L"Evening classes\r\ntwice a week", r.goals[0].GetDescription());

    ASSERT_EQ(1u, r.rules.size());
    EXPECT_EQ(0, r.rules[0].GetMonthDay()) << "MONTHDAY is missing in the file";
    EXPECT_EQ(5, r.rules[0].GetWeekDayMonth());
    EXPECT_EQ(Date(2024, 6, 28), r.rules[0].GetEndDate());
    ASSERT_EQ(2u, r.reminders.size());
    EXPECT_NEAR(Time(17, 45), r.reminders[0].GetAlarmTime(), 1e-9);
    EXPECT_EQ(0.0, r.reminders[1].GetAlarmDate());

    // Holiday values are compared exactly, as read.
    EXPECT_EQ((std::vector<double>{45292, 45658}), r.holidays);
    EXPECT_EQ(L"Bob Stone", r.properties.GetManager());
    EXPECT_EQ(L"1 Main Street\r\nSpringfield", r.properties.GetAddress());
    // State IDs come first, then the selected category, the people ID and the mood ID, in the
    // order ReadEverything pushes them.
    EXPECT_EQ((std::vector<std::wstring>{L"21", L"1", L"2", L"2", L"22", L"2"}), r.other);
}

// Reads everything, writes it back into the same elements, saves to a new file, loads that file
// into a new store and reads again; the two reads must agree field by field.
TEST(HandWrittenPlan, WritingEveryRecordAndSavingLosesNothing)
{
    DataManager store;
    store.Load(FixturePath(L"HandWrittenPlan.qrv"));
    PlanRecords before = ReadEverything(store);
    // The writes change the loaded store, so the saved file holds what the writers produced rather
    // than the hand-written text.
    WriteEverything(store, before);

    // The copy is saved in a new temporary folder.
    std::wstring folder = testing_support::MakeTempFolder(L"handwritten");
    EString path = FileSystem::JoinPath(folder, L"saved.qrv");
    store.Save(path);

    DataManager reloaded;
    reloaded.Load(path);
    PlanRecords after = ReadEverything(reloaded);
    ExpectSameRecords(before, after);

    // What the program does not know is still there, as it was.
    XmlNode root = reloaded.GetRootElement();
    // Each entry pairs an xpath into the reloaded document with the text its node must have.
    struct {
        const wchar_t* xpath;
        const wchar_t* text;
    } kept[] = {
        {L"CATEGORY[@ID=\"1\"]/@LABEL", L"kept on save"},
        {L"//TASK[@ID=\"7\"]/@REVIEWER", L"Ann"},
        {L"//TASK[@ID=\"7\"]/NOTE[@KIND=\"extra\"]", L"A note the program does not know"},
        {L"EXTRASECTION[@VERSION=\"2\"]/ITEM[@NAME=\"unknown\"]", L"Text the program does not know"},
        {L"//PLANENTRY[@ID=\"12\"]/@ROOM", L"B2"},
        {L"//PERSON[@ID=\"22\"]/@PHONE", L"555-0100"},
        {L"PROPERTIES/@REVISION", L"7"},
    };
    // The ASSERT stops the test at the first missing node, before its text is read.
    for (const auto& k : kept) {
        XmlNode node = root.SelectSingleNode(k.xpath);
        ASSERT_TRUE(node) << k.xpath;
        EXPECT_EQ(k.text, node.GetText()) << k.xpath;
    }
    // The unknown attributes keep their places among the known ones.
    EXPECT_EQ((std::vector<std::wstring>{L"ID", L"NAME", L"STATUS", L"DEADLINE", L"LABEL"}),
              plan_test::AttributeNames(reloaded.FindCategoryNode(1)));
    // REVIEWER stays last on task 7, after the eight attributes the task reader and writer use.
    EXPECT_EQ((std::vector<std::wstring>{L"ID", L"NAME", L"STATUS", L"IMPORTANCE", L"DEADLINE", L"ESTIMATION",
                                         L"COLORDEF", L"ORIGINALESTIMATION", L"REVIEWER"}),
              plan_test::AttributeNames(reloaded.FindTaskNode(7)));
    // The explicit "no original estimation" stays as it was written: a write never removes an attribute.
    EXPECT_EQ(L"-1.0", reloaded.ReadTextAttribute(reloaded.FindTaskNode(7), L"ORIGINALESTIMATION"));
    // Every element of the file is still there.
    EXPECT_EQ(plan_test::Count(store.GetRootElement(), L"//*"), plan_test::Count(root, L"//*"));
}

} // namespace
