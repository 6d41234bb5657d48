// The plan format's element and attribute forms: what each record's element looks like when written, what it
// reads back, what a missing attribute reads, and how bad numbers and multi-line texts are handled.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include "core/FileSystem.h"
#include "kit/ComError.h"
#include "model/Category.h"
#include "model/DateHelpers.h"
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

using plan_test::StatusOf;
using plan_test::AttributeNames;
using plan_test::ChildNames;
using plan_test::Date;
using plan_test::Time;
using plan_test::Today;
using Names = std::vector<std::wstring>;

namespace {

// A fresh store and one element of the given name appended to ROOT.
struct Fixture {
    // Each fixture gets its own store, so elements from one test never appear in another.
    DataManager store;
    XmlNode element;
    explicit Fixture(const wchar_t* name)
    {
        // New runs first so there is a ROOT element to append to.
        store.New();
        element = store.AppendElement(store.GetRootElement(), name);
    }
};

// An element parsed from text, as the only child of ROOT.
XmlNode Parse(DataManager& store, const wchar_t* elementXml)
{
    // Each call loads a whole new document into store, so the returned element is always the sole
    // child of its ROOT, and elements returned by earlier calls no longer belong to it.
    store.LoadXml(EString(L"<ROOT>") + elementXml + L"</ROOT>");
    return store.GetRootElement().GetFirstChild();
}

TEST(PlanFormat, TaskIsWrittenInOrderAndReadBack)
{
    Fixture f(L"TASK");
    // Read back below as status 1, importance 0, estimation 2.5 and original estimation 3.0, with
    // a two-line description.
    TaskCard task(L"Design", L"First line\r\nSecond line", 2.5, Date(2024, 3, 7), 0, 1, 0, 0, 3.0);
    task.SetId(17);
    f.store.WriteTaskElement(f.element, task);

    // On a fresh element the attributes come out in this fixed order. ORIGINALESTIMATION comes
    // last and only because this task has one; the description goes into a child element, not an
    // attribute.
    EXPECT_EQ((Names{L"ID", L"NAME", L"STATUS", L"IMPORTANCE", L"DEADLINE", L"ESTIMATION", L"COLORDEF",
                     L"ORIGINALESTIMATION"}),
              AttributeNames(f.element));
    EXPECT_EQ(Names{L"DESCRIPTION"}, ChildNames(f.element));
    EXPECT_EQ(L"2024-03-07", f.store.ReadTextAttribute(f.element, L"DEADLINE"));
    // Hours keep at least one decimal: 2.5 is written as "2.5" and 3 as "3.0".
    EXPECT_EQ(L"2.5", f.store.ReadTextAttribute(f.element, L"ESTIMATION"));
    EXPECT_EQ(L"3.0", f.store.ReadTextAttribute(f.element, L"ORIGINALESTIMATION"));
    // A colour of -1 goes out as the importance's default, and the caller's record keeps it.
    EXPECT_EQ(L"14540287", f.store.ReadTextAttribute(f.element, L"COLORDEF"));
    // COLORDEF is decimal: 14540287 is 0xDDDDFF, the colour the task itself now holds.
    EXPECT_EQ(0xDDDDFF, task.GetColor());

    TaskCard back;
    f.store.ReadTaskElement(f.element, back);
    EXPECT_EQ(17, back.GetId());
    EXPECT_EQ(L"Design", back.GetName());
    // The CR LF pair survives the round trip through the DESCRIPTION child.
    EXPECT_EQ(L"First line\r\nSecond line", back.GetDescription());
    EXPECT_EQ(1, back.GetStatus());
    EXPECT_EQ(0, back.GetImportance());
    EXPECT_EQ(Date(2024, 3, 7), back.GetDeadline());
    EXPECT_DOUBLE_EQ(2.5, back.GetEstimation());
    EXPECT_DOUBLE_EQ(3.0, back.GetOriginalEstimation());
    // The colour read back is the default the writer put in place of -1, not -1 itself.
    EXPECT_EQ(0xDDDDFF, back.GetColor());
}

TEST(PlanFormat, TaskWithoutOriginalEstimationOrDeadline)
{
    Fixture f(L"TASK");
    TaskCard task(L"Plain", L"", 1.0, 0, 1, 0);
    task.SetId(5);
    f.store.WriteTaskElement(f.element, task);
    // Without an original estimation the attribute is left out, one fewer than in the previous
    // test.
    EXPECT_EQ((Names{L"ID", L"NAME", L"STATUS", L"IMPORTANCE", L"DEADLINE", L"ESTIMATION", L"COLORDEF"}),
              AttributeNames(f.element));
    // A different default colour from the previous test: 16777215 is 0xFFFFFF.
    EXPECT_EQ(L"16777215", f.store.ReadTextAttribute(f.element, L"COLORDEF"));
    // No deadline is stored as the day of writing, which is what it reads as afterwards.
    EXPECT_EQ(FormatIsoDate(Today()), f.store.ReadTextAttribute(f.element, L"DEADLINE"));
    TaskCard back;
    f.store.ReadTaskElement(f.element, back);
    EXPECT_EQ(Today(), back.GetDeadline());
    // A missing ORIGINALESTIMATION reads as -1.0, which HasOriginalEstimation treats as none.
    EXPECT_DOUBLE_EQ(-1.0, back.GetOriginalEstimation());
}

TEST(PlanFormat, RewritingKeepsAttributePlacesAndNeverRemovesOne)
{
    DataManager store;
    // OWNER is not a task attribute, and this task has no original estimation to write, so both
    // attributes must be kept as they are.
    XmlNode element = Parse(store, L"<TASK OWNER=\"ann\" NAME=\"old\" ORIGINALESTIMATION=\"4.0\"/>");
    TaskCard task(L"new", L"", 1.0, Date(2024, 1, 2), 2, 0);
    task.SetId(3);
    store.WriteTaskElement(element, task);
    // Existing attributes keep their places, NAME included though its value changes; the new ones
    // follow in the writer's usual order.
    EXPECT_EQ((Names{L"OWNER", L"NAME", L"ORIGINALESTIMATION", L"ID", L"STATUS", L"IMPORTANCE", L"DEADLINE",
                     L"ESTIMATION", L"COLORDEF"}),
              AttributeNames(element));
    EXPECT_EQ(L"ann", store.ReadTextAttribute(element, L"OWNER"));
    EXPECT_EQ(L"new", store.ReadTextAttribute(element, L"NAME"));
    EXPECT_EQ(L"4.0", store.ReadTextAttribute(element, L"ORIGINALESTIMATION"));
}

TEST(PlanFormat, CategoryAndGoal)
{
    Fixture f(L"CATEGORY");
    Category category(L"Work", L"About\r\nwork", Date(2024, 4, 1), 1);
    category.SetId(8);
    f.store.WriteCategoryElement(f.element, category);
    // Like a task, a category keeps its description in a child element; it has no importance,
    // estimation or colour attributes.
    EXPECT_EQ((Names{L"ID", L"NAME", L"STATUS", L"DEADLINE"}), AttributeNames(f.element));
    EXPECT_EQ(Names{L"DESCRIPTION"}, ChildNames(f.element));
    Category back;
    f.store.ReadCategoryElement(f.element, back);
    EXPECT_EQ(8, back.GetId());
    EXPECT_EQ(L"Work", back.GetName());
    EXPECT_EQ(L"About\r\nwork", back.GetDescription());
    EXPECT_EQ(1, back.GetStatus());
    EXPECT_EQ(Date(2024, 4, 1), back.GetDeadline());

    XmlNode goalElement = f.store.AppendElement(f.store.GetGoalsSection(), L"GOAL");
    Goal goal(L"Swim", L"Twice\r\na week", 0);
    goal.SetId(4);
    f.store.WriteGoalElement(goalElement, goal);
    // DEADLINE is written even for a goal, and reads back as today, as a task with no deadline
    // does.
    EXPECT_EQ((Names{L"ID", L"NAME", L"DEADLINE"}), AttributeNames(goalElement));
    EXPECT_EQ(Names{L"DESCRIPTION"}, ChildNames(goalElement));
    Goal goalBack;
    f.store.ReadGoalElement(goalElement, goalBack);
    EXPECT_EQ(4, goalBack.GetId());
    EXPECT_EQ(L"Swim", goalBack.GetName());
    EXPECT_EQ(L"Twice\r\na week", goalBack.GetDescription());
    EXPECT_EQ(Today(), goalBack.GetDeadline());
}

TEST(PlanFormat, PlanEntryMoodAndMoodState)
{
    Fixture f(L"PLANENTRY");
    // Task 12, from 9:00 to 10:30, with the fixed-time flag set and an empty description.
    TaskPlanEntry entry(12, Time(9, 0), Time(10, 30), L"Kick-off", L"", 1, 0);
    entry.SetId(31);
    f.store.WritePlanEntryElement(f.element, entry);
    // FIXEDTIME comes after the two times, and the empty description still gets a DESCRIPTION
    // child.
    EXPECT_EQ((Names{L"ID", L"TASKID", L"STARTTIME", L"ENDTIME", L"FIXEDTIME"}), AttributeNames(f.element));
    EXPECT_EQ(Names{L"DESCRIPTION"}, ChildNames(f.element));
    // Times of day are written as zero-padded hours and minutes.
    EXPECT_EQ(L"09:00", f.store.ReadTextAttribute(f.element, L"STARTTIME"));
    EXPECT_EQ(L"10:30", f.store.ReadTextAttribute(f.element, L"ENDTIME"));
    TaskPlanEntry back;
    f.store.ReadPlanEntryElement(f.element, back);
    EXPECT_EQ(31, back.GetId());
    EXPECT_EQ(12, back.GetTaskId());
    EXPECT_EQ(1, back.IsFixedTime());
    // Times are doubles, so the comparison allows a small error rather than exact equality.
    EXPECT_NEAR(Time(9, 0), back.GetStart(), 1e-9);
    EXPECT_NEAR(Time(10, 30), back.GetEnd(), 1e-9);
    EXPECT_EQ(L"Kick-off", back.GetDescription());

    XmlNode moodElement = f.store.AppendElement(f.store.GetMoodsSection(), L"MOOD");
    MoodItem mood(L"Creative", 0x11EE11);
    mood.SetId(2);
    f.store.WriteMoodElement(moodElement, mood);
    EXPECT_EQ((Names{L"ID", L"NAME", L"COLOR"}), AttributeNames(moodElement));
    // COLOR is six lower-case hex digits. 0x11EE11 reads the same in either byte order, so this
    // pair alone does not show the order; the missing-attribute test does.
    EXPECT_EQ(L"11ee11", f.store.ReadTextAttribute(moodElement, L"COLOR"));
    MoodItem moodBack;
    f.store.ReadMoodElement(moodElement, moodBack);
    EXPECT_EQ(2, moodBack.GetId());
    EXPECT_EQ(L"Creative", moodBack.GetName());
    EXPECT_EQ(0x11EE11, moodBack.GetColor());

    // Mood states sit under a per-day element, which GetOrCreateMoodDay finds or creates for the
    // given date.
    XmlNode stateElement = f.store.AppendElement(f.store.GetOrCreateMoodDay(Date(2024, 3, 7)), L"MOODSTATE");
    MoodState state;
    state.SetId(6);
    state.SetMoodId(2);
    state.SetStartTime(Time(13, 10));
    f.store.WriteMoodStateElement(stateElement, state);
    EXPECT_EQ((Names{L"ID", L"STARTTIME", L"MOODID"}), AttributeNames(stateElement));
    MoodState stateBack;
    f.store.ReadMoodStateElement(stateElement, stateBack);
    EXPECT_EQ(6, stateBack.GetId());
    EXPECT_EQ(2, stateBack.GetMoodId());
    EXPECT_NEAR(Time(13, 10), stateBack.GetStartTime(), 1e-9);
}

TEST(PlanFormat, PersonReminderHolidayAndProperties)
{
    Fixture f(L"PERSON");
    Person person(0, L"ann", L"Designer", L"Ann Lee", L"ann@example.com", 1);
    person.SetId(22);
    f.store.WritePersonElement(f.element, person);
    // Every person field is an attribute, the description included, so PERSON gets no DESCRIPTION
    // child.
    EXPECT_EQ((Names{L"ID", L"NAME", L"DESCRIPTION", L"EMAIL", L"FULLNAME", L"ISGROUP"}),
              AttributeNames(f.element));
    EXPECT_TRUE(ChildNames(f.element).empty());
    Person back;
    f.store.ReadPersonElement(f.element, back);
    EXPECT_EQ(22, back.GetId());
    EXPECT_EQ(L"ann", back.GetName());
    EXPECT_EQ(L"Designer", back.GetDescription());
    EXPECT_EQ(L"ann@example.com", back.GetEmail());
    EXPECT_EQ(L"Ann Lee", back.GetFullName());
    EXPECT_EQ(0, back.IsGroup());
    // No invitation attribute is written, so this flag reads back as 0.
    EXPECT_EQ(0, back.GetRequireInvitation());

    XmlNode reminderElement = f.store.AppendElement(f.store.GetReminderSection(), L"REMINDER");
    ReminderInfo reminder(9, Date(2024, 3, 6), Time(17, 45));
    f.store.WriteReminderElement(reminderElement, reminder);
    EXPECT_EQ((Names{L"ID", L"ALARMDATE", L"ALARMTIME"}), AttributeNames(reminderElement));
    ReminderInfo reminderBack;
    f.store.ReadReminderElement(reminderElement, reminderBack);
    EXPECT_EQ(9, reminderBack.GetId());
    EXPECT_EQ(Date(2024, 3, 6), reminderBack.GetAlarmDate());
    EXPECT_NEAR(Time(17, 45), reminderBack.GetAlarmTime(), 1e-9);

    XmlNode holiday = f.store.AppendElement(f.store.GetHolidaysSection(), L"HOLIDAY");
    f.store.WriteHolidayElement(holiday, Date(2024, 1, 1, 13, 0));
    // Only the whole day is stored: the 13:00 part of the date is dropped, both in the text and in
    // the value read back.
    EXPECT_EQ(L"45292", f.store.ReadTextAttribute(holiday, L"DATE"));
    EXPECT_EQ(45292.0, f.store.ReadHolidayElement(holiday));

    XmlNode propertiesElement = f.store.AppendElement(f.store.GetRootElement(), L"PROPERTIES");
    DocProperties properties;
    properties.SetAuthor(L"Ann");
    properties.SetCompany(L"Example");
    properties.SetManager(L"Bob");
    properties.SetTitle(L"Plan");
    properties.SetAddress(L"1 Main St\r\nSpringfield");
    f.store.WritePropertiesElement(propertiesElement, properties);
    // Of the properties only the address, which may span lines, is a child element; the rest are
    // attributes.
    EXPECT_EQ((Names{L"AUTHOR", L"COMPANY", L"MANAGER", L"TITLE"}), AttributeNames(propertiesElement));
    EXPECT_EQ(Names{L"ADDRESS"}, ChildNames(propertiesElement));
    DocProperties propertiesBack;
    f.store.ReadPropertiesElement(propertiesElement, propertiesBack);
    EXPECT_EQ(L"Ann", propertiesBack.GetAuthor());
    EXPECT_EQ(L"Example", propertiesBack.GetCompany());
    EXPECT_EQ(L"Bob", propertiesBack.GetManager());
    EXPECT_EQ(L"Plan", propertiesBack.GetTitle());
    EXPECT_EQ(L"1 Main St\r\nSpringfield", propertiesBack.GetAddress());
}

TEST(PlanFormat, RecurrenceWritesEveryAttributeInOrder)
{
    Fixture f(L"RECURRENCE");
    RecurrenceInfo rule;
    rule.SetId(3);
    rule.SetPatternPeriod(1);
    rule.SetEveryDayIndex(2);
    rule.SetDayWorkDay(1);
    rule.SetEveryWeekIndex(3);
    rule.SetMonday(1);
    rule.SetFriday(1);
    rule.SetMonthPattern(1);
    rule.SetMonthDay(15);
    rule.SetEveryDayOfMonth(4);
    rule.SetEveryWeekDayOfMonth(5);
    rule.SetWeekNoMonth(4);
    rule.SetWeekDayMonth(6);
    rule.SetStartDate(Date(2024, 3, 4));
    rule.SetEndDate(Date(2024, 6, 28));
    rule.SetEndType(2);
    rule.SetOccurrencesNumber(10);
    rule.SetEnd(Time(10, 30));
    rule.SetStart(Time(9, 0));
    rule.SetFixedTime(1);
    f.store.WriteRecurrenceElement(f.element, rule);
    // All seven weekday flags are written, unset ones included, and the times come after the end
    // fields.
    EXPECT_EQ((Names{L"ID", L"PATTERNPERIOD", L"EVERYDAYINDEX", L"DAYWORKDAY", L"EVERYWEEKINDEX", L"SUNDAY",
                     L"MONDAY", L"TUESDAY", L"WEDNESDAY", L"THURSDAY", L"FRIDAY", L"SATURDAY", L"MONTHPATTERN",
                     L"MONTHDAY", L"EVERYDAYOFMONTH", L"EVERYWEEKDAYOFMONTH", L"WEEKNOMONTH", L"WEEKDAYMONTH",
                     L"STARTDATE", L"ENDDATE", L"ENDTYPE", L"OCCURRENCESNUMBER", L"STARTTIME", L"ENDTIME",
                     L"FIXEDTIME"}),
              AttributeNames(f.element));

    RecurrenceInfo back;
    f.store.ReadRecurrenceElement(f.element, back);
    EXPECT_EQ(3, back.GetId());
    EXPECT_EQ(1, back.GetPatternPeriod());
    EXPECT_EQ(2, back.GetEveryDayIndex());
    EXPECT_EQ(1, back.GetDayWorkDay());
    EXPECT_EQ(3, back.GetEveryWeekIndex());
    // SUNDAY comes first in the attribute order, so MONDAY and FRIDAY are flags 1 and 5.
    for (int day = 0; day < 7; ++day)
        EXPECT_EQ(day == 1 || day == 5 ? 1 : 0, back.GetWeekdayFlag(day)) << day;
    EXPECT_EQ(1, back.GetMonthPattern());
    EXPECT_EQ(15, back.GetMonthDay());
    EXPECT_EQ(4, back.GetEveryDayOfMonth());
    EXPECT_EQ(5, back.GetEveryWeekDayOfMonth());
    EXPECT_EQ(4, back.GetWeekNoMonth());
    EXPECT_EQ(6, back.GetWeekDayMonth());
    EXPECT_EQ(Date(2024, 3, 4), back.GetStartDate());
    EXPECT_EQ(Date(2024, 6, 28), back.GetEndDate());
    EXPECT_EQ(2, back.GetEndType());
    EXPECT_EQ(10, back.GetOccurrencesNumber());
    EXPECT_NEAR(Time(9, 0), back.GetStart(), 1e-9);
    EXPECT_NEAR(Time(10, 30), back.GetEnd(), 1e-9);
    EXPECT_EQ(1, back.IsFixedTime());
}

TEST(PlanFormat, MissingAttributesReadTheirDefaults)
{
    DataManager store;

    TaskCard task;
    // Set before reading, so it shows that a missing COLORDEF leaves the colour as it was.
    task.SetColor(0x123456);
    store.ReadTaskElement(Parse(store, L"<TASK/>"), task);
    EXPECT_EQ(0, task.GetId());
    EXPECT_EQ(L"", task.GetName());
    EXPECT_EQ(0, task.GetStatus());
    // A missing IMPORTANCE reads as 1, while the other missing integers read as 0.
    EXPECT_EQ(1, task.GetImportance());
    EXPECT_DOUBLE_EQ(0.0, task.GetEstimation());
    EXPECT_DOUBLE_EQ(-1.0, task.GetOriginalEstimation());
    EXPECT_EQ(0x123456, task.GetColor()) << "a missing COLORDEF leaves the record's colour";
    TaskCard fresh;
    // An explicit -1.0 is the same as no original estimation, and a fresh record's colour is
    // 0xFFFFFF.
    store.ReadTaskElement(Parse(store, L"<TASK ORIGINALESTIMATION=\"-1.0\" IMPORTANCE=\"\"/>"), fresh);
    EXPECT_DOUBLE_EQ(-1.0, fresh.GetOriginalEstimation());
    EXPECT_EQ(0, fresh.HasOriginalEstimation());
    EXPECT_EQ(1, fresh.GetImportance()) << "an empty value reads like a missing one";
    EXPECT_EQ(0xFFFFFF, fresh.GetColor());

    TaskPlanEntry entry;
    store.ReadPlanEntryElement(Parse(store, L"<PLANENTRY/>"), entry);
    EXPECT_EQ(0, entry.GetId());
    EXPECT_EQ(0, entry.GetTaskId());
    EXPECT_EQ(0, entry.IsFixedTime());
    EXPECT_EQ(0.0, entry.GetStart());
    EXPECT_EQ(0.0, entry.GetEnd());
    // A missing ENDTIME takes the STARTTIME just read; reading into the same entry shows the value
    // is set, not kept from before.
    store.ReadPlanEntryElement(Parse(store, L"<PLANENTRY STARTTIME=\"14:00\"/>"), entry);
    EXPECT_NEAR(Time(14, 0), entry.GetEnd(), 1e-9) << "a missing end reads as the start";
    store.ReadPlanEntryElement(Parse(store, L"<PLANENTRY STARTTIME=\"14:00\" ENDTIME=\"13:00\"/>"), entry);
    EXPECT_NEAR(Time(14, 0), entry.GetEnd(), 1e-9) << "an end before the start reads as the start";

    MoodItem mood(L"x", 0x445566);
    store.ReadMoodElement(Parse(store, L"<MOOD/>"), mood);
    // Unlike COLORDEF on a task, a missing COLOR sets the colour to 0 instead of keeping the
    // record's 0x445566.
    EXPECT_EQ(0, mood.GetColor());
    store.ReadMoodElement(Parse(store, L"<MOOD COLOR=\"ff0000\"/>"), mood);
    // The first hex pair of the text lands in the lowest byte, so "ff0000" reads as 0x0000FF.
    EXPECT_EQ(0x0000FF, mood.GetColor());

    MoodState state;
    store.ReadMoodStateElement(Parse(store, L"<MOODSTATE/>"), state);
    EXPECT_EQ(0, state.GetId());
    EXPECT_EQ(0, state.GetMoodId());
    EXPECT_EQ(0.0, state.GetStartTime());

    Person person(1, L"n", L"d", L"f", L"e", 0);
    store.ReadPersonElement(Parse(store, L"<PERSON/>"), person);
    EXPECT_EQ(0, person.GetId());
    EXPECT_EQ(L"", person.GetName());
    EXPECT_EQ(L"", person.GetDescription());
    EXPECT_EQ(L"", person.GetEmail());
    EXPECT_EQ(L"", person.GetFullName());
    EXPECT_EQ(0, person.IsGroup());

    Category category(L"n", L"d", Date(2024, 1, 1), 1);
    store.ReadCategoryElement(Parse(store, L"<CATEGORY/>"), category);
    EXPECT_EQ(0, category.GetId());
    EXPECT_EQ(0, category.GetStatus());
    EXPECT_EQ(Today(), category.GetDeadline()) << "no deadline reads as today";

    RecurrenceInfo rule;
    store.ReadRecurrenceElement(Parse(store, L"<RECURRENCE ID=\"4\"/>"), rule);
    EXPECT_EQ(0, rule.GetMonthDay());
    EXPECT_EQ(0, rule.GetWeekDayMonth());
    EXPECT_EQ(0, rule.GetOccurrencesNumber());
    // Missing recurrence dates read as 0.0, not as today like a category's deadline.
    EXPECT_EQ(0.0, rule.GetStartDate());
    EXPECT_EQ(0.0, rule.GetEndDate());

    ReminderInfo reminder;
    store.ReadReminderElement(Parse(store, L"<REMINDER ID=\"4\"/>"), reminder);
    EXPECT_EQ(0.0, reminder.GetAlarmDate());
    EXPECT_EQ(0.0, reminder.GetAlarmTime());

    DocProperties properties;
    properties.SetTitle(L"old");
    XmlNode propertiesElement = Parse(store, L"<PROPERTIES/>");
    store.ReadPropertiesElement(propertiesElement, properties);
    EXPECT_EQ(L"", properties.GetTitle());
    EXPECT_EQ(L"", properties.GetAddress());
    // Reading clears the old title and adds the missing ADDRESS child, as reading a task adds
    // DESCRIPTION.
    EXPECT_EQ(Names{L"ADDRESS"}, ChildNames(propertiesElement));
}

TEST(PlanFormat, ReadingAddsAMissingDescriptionChild)
{
    DataManager store;
    // A task with an unrelated child element and three bare elements. After reading, each must
    // have exactly one DESCRIPTION, and it must be the last child.
    for (const wchar_t* xml : {L"<TASK ID=\"1\"><NOTE/></TASK>", L"<CATEGORY ID=\"1\"/>", L"<GOAL ID=\"1\"/>",
                               L"<PLANENTRY ID=\"1\"/>"}) {
        XmlNode element = Parse(store, xml);
        EString name = element.GetNodeName();
        if (name == L"TASK") {
            TaskCard record;
            store.ReadTaskElement(element, record);
        } else if (name == L"CATEGORY") {
            Category record;
            store.ReadCategoryElement(element, record);
        } else if (name == L"GOAL") {
            Goal record;
            store.ReadGoalElement(element, record);
        } else {
            TaskPlanEntry record;
            store.ReadPlanEntryElement(element, record);
        }
        Names children = ChildNames(element);
        // Asserted first so back() is never called on an empty list.
        ASSERT_FALSE(children.empty()) << xml;
        EXPECT_EQ(L"DESCRIPTION", children.back()) << xml;
        EXPECT_EQ(1, plan_test::Count(element, L"DESCRIPTION")) << xml;
    }
}

TEST(PlanFormat, TextThatIsNotANumberFailsTheRead)
{
    struct Case {
        const wchar_t* xml;
        // Each case reads its own kind of record; a fresh store per case keeps one failure from
        // affecting the next.
        std::function<void(DataManager&, const XmlNode&)> read;
    } cases[] = {
        {L"<TASK ID=\"1\" STATUS=\"abc\"/>", [](DataManager& s, const XmlNode& e) { TaskCard r; s.ReadTaskElement(e, r); }},
        {L"<TASK ID=\"x1\"/>", [](DataManager& s, const XmlNode& e) { TaskCard r; s.ReadTaskElement(e, r); }},
        {L"<TASK ID=\"1\" COLORDEF=\"white\"/>", [](DataManager& s, const XmlNode& e) { TaskCard r; s.ReadTaskElement(e, r); }},
        {L"<CATEGORY ID=\"1\" STATUS=\"open\"/>", [](DataManager& s, const XmlNode& e) { Category r; s.ReadCategoryElement(e, r); }},
        {L"<PLANENTRY ID=\"1\" TASKID=\"7a\"/>", [](DataManager& s, const XmlNode& e) { TaskPlanEntry r; s.ReadPlanEntryElement(e, r); }},
        {L"<PLANENTRY ID=\"1\" FIXEDTIME=\"yes\"/>", [](DataManager& s, const XmlNode& e) { TaskPlanEntry r; s.ReadPlanEntryElement(e, r); }},
        {L"<RECURRENCE ID=\"1\" MONTHDAY=\"first\"/>", [](DataManager& s, const XmlNode& e) { RecurrenceInfo r; s.ReadRecurrenceElement(e, r); }},
        {L"<MOOD ID=\"one\"/>", [](DataManager& s, const XmlNode& e) { MoodItem r; s.ReadMoodElement(e, r); }},
        {L"<MOODSTATE ID=\"1\" MOODID=\"-\"/>", [](DataManager& s, const XmlNode& e) { MoodState r; s.ReadMoodStateElement(e, r); }},
        {L"<PERSON ID=\"1\" ISGROUP=\"true\"/>", [](DataManager& s, const XmlNode& e) { Person r; s.ReadPersonElement(e, r); }},
        {L"<REMINDER ID=\"?\"/>", [](DataManager& s, const XmlNode& e) { ReminderInfo r; s.ReadReminderElement(e, r); }},
        {L"<GOAL ID=\"g\"/>", [](DataManager& s, const XmlNode& e) { Goal r; s.ReadGoalElement(e, r); }},
    };
    for (const Case& c : cases) {
        DataManager store;
        XmlNode element = Parse(store, c.xml);
        // Integer and colour attributes that are not wholly numeric raise DISP_E_TYPEMISMATCH.
        // Both "7a" and "x1" fail, so a number at only one end of the text is not accepted.
        EXPECT_EQ(DISP_E_TYPEMISMATCH, StatusOf([&] { c.read(store, element); })) << c.xml;
    }
    // Hours and holiday days are C numbers: text without a number reads 0 instead.
    DataManager store;
    TaskCard task;
    store.ReadTaskElement(Parse(store, L"<TASK ESTIMATION=\"lots\" ORIGINALESTIMATION=\"2,5\"/>"), task);
    // "lots" has no number at its start and reads as 0, while "2,5" stops at the comma and reads
    // as 2.0.
    EXPECT_EQ(0.0, task.GetEstimation());
    EXPECT_EQ(2.0, task.GetOriginalEstimation());
    // A holiday's day parses the same way: "soon" reads as 0.
    EXPECT_EQ(0.0, store.ReadHolidayElement(Parse(store, L"<HOLIDAY DATE=\"soon\"/>")));
}

TEST(PlanFormat, NullElementsAreAPointerError)
{
    DataManager store;
    // A default XmlNode holds no element, so every call below gets a null one.
    XmlNode none;
    TaskCard task;
    Category category;
    Person person;
    EXPECT_EQ(E_POINTER, StatusOf([&] { store.ReadTaskElement(none, task); }));
    EXPECT_EQ(E_POINTER, StatusOf([&] { store.WriteTaskElement(none, task); }));
    EXPECT_EQ(E_POINTER, StatusOf([&] { store.ReadCategoryElement(none, category); }));
    EXPECT_EQ(E_POINTER, StatusOf([&] { store.ReadDescription(none); }));
    EXPECT_EQ(E_POINTER, StatusOf([&] { store.AppendElement(none, L"TASK"); }));
    // GetPerson on a store that was never given a document reports E_POINTER too.
    EXPECT_EQ(E_POINTER, StatusOf([&] { store.GetPerson(99, person); }));
}

TEST(PlanFormat, MultiLineDescriptionsSurviveSaveAndReload)
{
    // (Leading and trailing white space is the DOM's to trim, as in every text it gives.)
    const wchar_t* texts[] = {L"one line", L"first\r\nsecond", L"a\r\n\r\nb", L"two\r\n\r\n\r\nblank lines",
                              L"tab\tand\r\nmore"};
    // Save and Load go through a real file in a temporary folder, not through an in-memory
    // document.
    std::wstring folder = testing_support::MakeTempFolder(L"descriptions");
    EString path = FileSystem::JoinPath(folder, L"plan.qrv");
    DataManager store;
    store.New();
    int id = 0;
    for (const wchar_t* text : texts) {
        XmlNode element = store.AppendElement(store.GetRootElement(), L"TASK");
        TaskCard task(L"t", text, 1, Date(2024, 1, 1), 1, 0);
        task.SetId(++id);
        store.WriteTaskElement(element, task);
        // Checked before saving, so a failure here points at the write rather than at the file
        // round trip.
        EXPECT_EQ(text, store.ReadDescription(element)) << "before saving";
    }
    store.Save(path);

    DataManager reloaded;
    reloaded.Load(path);
    // Tasks come back in the order they were appended, so item i pairs with texts[i].
    XmlNodeList tasks = reloaded.GetRootElement().SelectNodes(L"TASK");
    ASSERT_EQ(5, tasks.GetLength());
    for (long i = 0; i < tasks.GetLength(); ++i) {
        TaskCard task;
        reloaded.ReadTaskElement(tasks.GetItem(i), task);
        EXPECT_EQ(texts[i], task.GetDescription()) << i;
    }
    // Saving again after reading gives the same text once more.
    reloaded.Save(path);
    DataManager third;
    third.Load(path);
    TaskCard task;
    // ID 3 is the third task written, whose description has one blank line between two words.
    third.ReadTaskElement(third.FindTaskNode(3), task);
    EXPECT_EQ(texts[2], task.GetDescription());
}

} // namespace
