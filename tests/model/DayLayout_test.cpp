// The day layout's rules on whole minutes, without a document: a fixed entry cutting the one before it, entries
// pushing the ones after them, entries behind a fixed one, and entries pushed past 23:59 leaving the day whole or
// split. The store runs the same walk on its documents; the last test checks that both give one answer.
#include <gtest/gtest.h>
#include <cwchar>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include "core/Options.h"
#include "model/DataManager.h"
#include "model/DayLayout.h"
#include "model/TaskPlanEntry.h"
#include "PlanTestHelpers.h"

using day_layout::LayoutEntry;

namespace {

// "id=HH:MM-HH:MM", with "F" after it for a fixed-time entry.
LayoutEntry Entry(const std::wstring& token)
{
    // Reads the five numbers with swscanf; the EXPECT reports any token that does not give all
    // five, but the entry is still built, with zero for each number that was not read. Minutes
    // count from midnight, so "1=09:30-10:00" gives start 570 and end 600.
    int id = 0, h1 = 0, m1 = 0, h2 = 0, m2 = 0;
    EXPECT_EQ(5, swscanf(token.c_str(), L"%d=%d:%d-%d:%d", &id, &h1, &m1, &h2, &m2)) << token;
    LayoutEntry entry;
    entry.id = id;
    entry.start = h1 * 60 + m1;
    entry.end = h2 * 60 + m2;
    // An 'F' anywhere in the token marks the entry fixed; the digits, '=', ':' and '-' never
    // contain one.
    entry.fixed = token.find(L'F') != std::wstring::npos;
    return entry;
}

// Splits on whitespace into one entry per token, kept in the order written. That order is the
// day's order that RelayoutDayFrom walks, and an empty text gives an empty day.
std::vector<LayoutEntry> Day(const wchar_t* text)
{
    std::wistringstream in(text);
    std::vector<LayoutEntry> day;
    for (std::wstring token; in >> token;)
        day.push_back(Entry(token));
    return day;
}

// Prints an entry in the same form Entry reads, so the tables can compare whole days as text;
// start 570, end 600, not fixed prints "1=09:30-10:00".
std::wstring Text(const LayoutEntry& entry)
{
    wchar_t text[40];
    swprintf(text, 40, L"%d=%02d:%02d-%02d:%02d%ls", entry.id, entry.start / 60, entry.start % 60, entry.end / 60,
             entry.end % 60, entry.fixed ? L"F" : L"");
    return text;
}

// Joins entries with single spaces and no trailing one, so an empty day prints as the empty string
// the tables use for "nothing on the next day".
std::wstring Text(const std::vector<LayoutEntry>& day)
{
    std::wstring text;
    for (const LayoutEntry& entry : day)
        text += (text.empty() ? L"" : L" ") + Text(entry);
    return text;
}

} // namespace

// Each rule is tried alone on one or two entries here, before the whole-day walk below combines
// them.
TEST(DayLayout, TheSingleRules)
{
    // TrimEntryBefore(x, y) changes x in place and reports whether it cut anything; expected is x
    // afterwards.
    struct TrimCase {
        const wchar_t *x, *y, *expected;
        bool cut;
    };
    const TrimCase trims[] = {
        {L"1=09:00-11:00", L"2=09:30-10:00F", L"1=09:00-09:30", true},
        {L"1=09:00-09:30", L"2=09:30-10:00F", L"1=09:00-09:30", false},  // ends where Y starts: no overlap
        {L"1=10:00-11:00", L"2=09:30-10:30F", L"1=09:30-09:30", true},   // Y starts first: X moves there
        {L"1=09:00-10:00F", L"2=09:30-10:15F", L"1=09:00-09:30F", true}, // fixed entries are cut too
    };
    // x is a local copy because the call changes it, while y is a temporary the call only reads.
    for (const TrimCase& test : trims) {
        LayoutEntry x = Entry(test.x);
        EXPECT_EQ(test.cut, day_layout::TrimEntryBefore(x, Entry(test.y))) << test.x << L" " << test.y;
        EXPECT_EQ(test.expected, Text(x)) << test.x << L" " << test.y;
    }

    // ShiftPlanEntry moves an entry to a new start and keeps its length; moved is the part left on
    // this day, rest the minutes carried to the next day, and leavesDay is set when all of it goes
    // to the next day.
    struct ShiftCase {
        const wchar_t* entry;
        int start;
        bool leaves;
        const wchar_t* moved;
        int rest;
    };
    const ShiftCase shifts[] = {
        {L"1=09:00-10:00", 10 * 60, false, L"1=10:00-11:00", 0},
        {L"1=23:00-23:45", 23 * 60 + 30, false, L"1=23:30-23:59", 16},  // 45 minutes: 29 today, 16 tomorrow
        {L"1=22:00-23:00", 22 * 60 + 59, false, L"1=22:59-23:59", 0},   // ends at 23:59 exactly: nothing left
        {L"1=23:00-23:30", 23 * 60 + 59, true, L"1=00:00-00:30", 0},    // from 23:59 on: whole to the next day
        {L"1=09:00-10:00", 0, false, L"1=09:00-10:00", 0},              // to 0:00: nothing moves
    };
    for (const ShiftCase& test : shifts) {
        day_layout::Shift shift = day_layout::ShiftPlanEntry(Entry(test.entry), test.start);
        EXPECT_EQ(test.leaves, shift.leavesDay) << test.entry << L" to " << test.start;
        EXPECT_EQ(test.moved, Text(shift.moved)) << test.entry << L" to " << test.start;
        EXPECT_EQ(test.rest, shift.rest) << test.entry << L" to " << test.start;
    }

    // The five checks show that BlocksEntry(a, b) is true just when b is fixed and starts at or
    // after a's start and before a's end.
    LayoutEntry a = Entry(L"1=09:00-10:00");
    EXPECT_TRUE(day_layout::BlocksEntry(a, Entry(L"2=09:30-11:00F")));
    EXPECT_TRUE(day_layout::BlocksEntry(a, Entry(L"2=09:00-09:10F")));
    EXPECT_FALSE(day_layout::BlocksEntry(a, Entry(L"2=09:30-11:00")));    // not fixed
    EXPECT_FALSE(day_layout::BlocksEntry(a, Entry(L"2=10:00-11:00F")));   // starts where A ends
    EXPECT_FALSE(day_layout::BlocksEntry(a, Entry(L"2=08:30-09:30F")));   // starts before A
}

// Each case gives a day, the index of the changed entry, the expected day in its new order, and
// what must move to the next day.
TEST(DayLayout, ADayIsLaidOutFromTheChangedEntry)
{
    struct Case {
        const char* what;
        const wchar_t* day;
        size_t from;
        const wchar_t* expected;
        const wchar_t* nextDay;
    };
    // In the fourth case, entry 2 (09:30, 60 minutes) overlaps entry 1, which ends at 10:00, so it
    // moves to 10:00-11:00; entry 3 (45 minutes) then starts at 11:00 and ends at 11:45.
    const Case cases[] = {
        {"entries that do not overlap stay", L"1=09:00-10:00 2=10:00-11:00", 1, L"1=09:00-10:00 2=10:00-11:00", L""},
        {"a fixed entry cuts the one before it, and nothing takes up the rest",
         L"1=09:00-11:00 2=09:30-10:00F", 1, L"1=09:00-09:30 2=09:30-10:00F", L""},
        {"a fixed entry cuts a fixed one before it", L"1=09:00-10:00F 2=09:30-10:15F", 1,
         L"1=09:00-09:30F 2=09:30-10:15F", L""},
        {"a changed entry is pushed by the one before it, and pushes the ones after",
         L"1=09:00-10:00 2=09:30-10:30 3=10:15-11:00", 1, L"1=09:00-10:00 2=10:00-11:00 3=11:00-11:45", L""},
        {"the entry put first in the same minute pushes the other", L"2=09:00-10:00 1=09:00-09:30", 0,
         L"2=09:00-10:00 1=10:00-10:30", L""},
        {"a fixed entry pushes the fixed one after it", L"1=09:00-10:00F 2=09:30-10:15F", 0,
         L"1=09:00-10:00F 2=10:00-10:45F", L""},
        {"an entry running into a fixed one is cut there; the entry it pushed goes behind the fixed one",
         L"1=09:00-11:00 2=09:30-09:45 3=10:30-11:00F", 0, L"1=09:00-10:30 3=10:30-11:00F 2=11:00-11:15", L""},
        {"an entry starting inside a fixed one goes behind it", L"1=09:30-10:00 2=09:00-10:00F", 0,
         L"2=09:00-10:00F 1=10:00-10:30", L""},
        {"pushed across 23:59, an entry is split; the rest starts the next day",
         L"1=22:00-23:30 2=23:00-23:45", 1, L"1=22:00-23:30 2=23:30-23:59", L"2=00:00-00:16"},
        {"pushed to 23:59, an entry leaves the day whole", L"1=22:00-23:59 2=23:00-23:30", 1, L"1=22:00-23:59",
         L"2=00:00-00:30"},
        {"the entries after one that left meet the one before it",
         L"1=22:00-23:59 2=23:00-23:30 3=23:10-23:20", 1, L"1=22:00-23:59", L"2=00:00-00:30 3=00:00-00:10"},
    };
    for (const Case& test : cases) {
        // Puts the case's description into any failure message from the checks below.
        SCOPED_TRACE(test.what);
        // nextDay starts empty in each case, so only this call's overflow is compared.
        std::vector<LayoutEntry> day = Day(test.day), nextDay;
        // The expected lists show that the call reorders the vector in place, with a fixed entry
        // coming ahead of an entry pushed behind it, and appends what leaves the day to nextDay.
        day_layout::RelayoutDayFrom(day, test.from, nextDay);
        EXPECT_EQ(test.expected, Text(day));
        EXPECT_EQ(test.nextDay, Text(nextDay));
    }
}

// Random days laid out by the store in a document and by the rules on minutes give the same day.
TEST(DayLayout, TheStoreLaysADayOutAsTheRulesDo)
{
    // Turns the store's simultaneous option off before any layout, so both walks run under the
    // same setting.
    Options::SetAllowSimultaneous(0);
    const double date = plan_test::Date(2024, 3, 7);
    // A fixed seed makes the 150 rounds the same on every run, so a failing day can be replayed.
    std::mt19937 random(20240307);
    // The rests of split entries take new IDs from here on, apart from the day's own.
    TaskPlanEntry::SetIdCounter(1000);
    for (int round = 0; round < 150; ++round) {
        // A fresh store each round, holding one category and one task, so every entry can refer to
        // task 1.
        DataManager store;
        store.LoadXml(L"<ROOT><CATEGORY ID=\"1\" NAME=\"Work\"><TASK ID=\"1\" NAME=\"Write\" STATUS=\"1\"/></CATEGORY></ROOT>");
        // All entries go into one day node in the order of the vector, so element i and day[i] are
        // the same entry.
        XmlNode dayNode = store.GetOrCreatePlanDay(date);
        std::vector<LayoutEntry> day, nextDay;
        std::vector<XmlNode> elements;
        // Between one and eight entries a day.
        int count = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < count; ++i) {
            LayoutEntry entry;
            entry.id = i + 1;
            // Starts fall anywhere from 0 to kLastMinute; ends lie up to 239 minutes later,
            // clamped to kLastMinute, so an end never passes the day's last minute and may equal
            // the start.
            entry.start = static_cast<int>(random() % (day_layout::kLastMinute + 1));
            entry.end = std::min(day_layout::kLastMinute, entry.start + static_cast<int>(random() % 240));
            entry.fixed = random() % 3 == 0;
            day.push_back(entry);
            TaskPlanEntry stored;
            stored.SetId(entry.id);
            stored.SetTaskId(1);
            // Minutes become store times through TimeOfMinute; the read back below goes the other
            // way through MinuteOfTime.
            stored.MoveStart(day_layout::TimeOfMinute(entry.start));
            stored.SetEnd(day_layout::TimeOfMinute(entry.end));
            stored.SetFixedTime(entry.fixed ? 1 : 0);
            elements.push_back(store.AppendElement(dayNode, L"PLANENTRY"));
            store.WritePlanEntryElement(elements.back(), stored);
        }
        // from is a valid index, and elements[from] is the element of day[from] because both were
        // filled in the same loop.
        size_t from = random() % static_cast<size_t>(count);
        // The day before layout, kept only for the failure messages.
        std::wstring before = Text(day);

        // Both layouts start from the same entry: the minute rules put the overflow in nextDay,
        // and the store writes its result into the document.
        day_layout::RelayoutDayFrom(day, from, nextDay);
        store.RelayoutDayFrom(elements[from]);

        std::vector<LayoutEntry> laidOut;
        std::vector<TaskPlanEntry> read;
        // Reads the day back in document order; comparing it as text means order, times, IDs and
        // fixed flags must all match.
        store.GetPlanEntries(date, read);
        for (const TaskPlanEntry& entry : read) {
            LayoutEntry minutes;
            minutes.id = entry.GetId();
            minutes.start = day_layout::MinuteOfTime(entry.GetStart());
            minutes.end = day_layout::MinuteOfTime(entry.GetEnd());
            minutes.fixed = entry.IsFixedTime() != 0;
            laidOut.push_back(minutes);
        }
        std::vector<TaskPlanEntry> next;
        // The next day is checked only by count, since the store gives split rests new IDs from
        // 1000 on, which the minute rules do not.
        store.GetPlanEntries(date + 1, next);
        // from + 1 is the changed entry's ID, since each ID is its index plus one.
        EXPECT_EQ(Text(day), Text(laidOut)) << "from entry " << from + 1 << " of " << before;
        EXPECT_EQ(nextDay.size(), next.size()) << "from entry " << from + 1 << " of " << before;
    }
}
