/*
 * Checks the small value records and date helpers one at a time: the colour text of a mood, the
 * display-name fallback of a person, the start-time text of a mood state, the defaults, copies and
 * text setters of reminders and recurrences, the clearing of document properties, and the
 * start-of-week rule under both week-start options. Times are fractions of a day and dates are
 * whole day numbers, so At turns an hour and minute into the fraction the records store. Tests
 * that read the clock compare within one minute. The start-of-week test sets the global option
 * before each call and leaves it at 2.
 */
#include <gtest/gtest.h>
#include "core/DateTime.h"
#include "core/Options.h"
#include "model/DateHelpers.h"
#include "model/DocProperties.h"
#include "model/MoodItem.h"
#include "model/MoodState.h"
#include "model/Person.h"
#include "model/RecurrenceInfo.h"
#include "model/ReminderInfo.h"
#include "support/Locales.h"

#include <cmath>

namespace {

// Fraction of a day for a clock time: At(13, 30) is 810 / 1440 = 0.5625, and At(0, 1) is one
// minute, the tolerance used wherever a record reads the clock.
double At(int hour, int minute)
{
    return (hour * 60 + minute) / 1440.0;
}

} // namespace

TEST(MoodItemColor, TextIsRedGreenBlueInLowerCaseHex)
{
    MoodItem mood(L"calm", 0x00336699);
    // The colour int holds red in the low byte, so 0x00336699 gives red 0x99, green 0x66 and blue
    // 0x33, written as 996633.
    EXPECT_EQ(L"996633", mood.GetColorText());
    mood.SetColor(0);
    // Reading the text back rebuilds the same int, so text and number round-trip.
    mood.SetColorText(L"996633");
    EXPECT_EQ(0x00336699, mood.GetColor());
    EXPECT_TRUE(mood.GetDescription().IsEmpty());

    // Text is read two hex digits per channel, red first, in either case. Only the first six
    // characters count (abcdefgh gives ab, cd, ef, so 0xEFCDAB). A short text leaves the missing
    // channels at 0 (ff sets red only). A pair that is not hex reads as 0 (zz11 gives green 0x11).
    const struct {
        const wchar_t* text;
        int color;
    } reads[] = {
        {L"ff0000", 0x0000FF}, {L"00FF00", 0x00FF00}, {L"0000ff", 0xFF0000}, {L"abcdefgh", 0xEFCDAB},
        {L"ff", 0x0000FF},     {L"", 0},             {L"zz11", 0x001100},
    };
    for (const auto& r : reads) {
        mood.SetColorText(r.text);
        EXPECT_EQ(r.color, mood.GetColor()) << testing::PrintToString(std::wstring(r.text));
    }
    // Each channel is written as two lower-case digits with a leading zero: red 0x0C, green 0x0B
    // and blue 0x0A give 0c0b0a.
    mood.SetColor(0x000A0B0C);
    EXPECT_EQ(L"0c0b0a", mood.GetColorText());
    EXPECT_EQ(0, MoodItem().GetColor());
}

TEST(PersonRecord, DisplayNamePrefersFullNameThenNameThenEmail)
{
    // With an empty full name and name, the e-mail is shown; each later setter takes precedence
    // over what was shown before.
    Person person(0, L"", L"", L"", L"ann@example.com", 1);
    EXPECT_EQ(L"ann@example.com", person.GetDisplayName());
    person.SetName(L"ann");
    EXPECT_EQ(L"ann", person.GetDisplayName());
    person.SetFullName(L"Ann Smith");
    EXPECT_EQ(L"Ann Smith", person.GetDisplayName());

    // The first argument is the group flag and the last the invitation flag, as the reads of group
    // and person below show.
    Person group(1, L"team", L"the team", L"", L"", 0);
    EXPECT_EQ(1, group.IsGroup());
    EXPECT_EQ(L"the team", group.GetDescription());
    EXPECT_EQ(1, person.GetRequireInvitation());
    // A default person has ID 0, is no group and shows an empty name, since all three name sources
    // are empty.
    Person none;
    EXPECT_EQ(0, none.GetId());
    EXPECT_EQ(0, none.IsGroup());
    EXPECT_EQ(L"", none.GetDisplayName());
}

TEST(MoodStateRecord, DefaultsAndTimeText)
{
    // A default state has no mood (-1) and starts at 0.0.
    MoodState none;
    EXPECT_EQ(-1, none.GetMoodId());
    EXPECT_EQ(0.0, none.GetStartTime());

    // The one-argument constructor stamps the current time of day; the clock is read first, so the
    // stamp must fall within a minute of it.
    double before = GetCurrentTimeOfDay();
    MoodState chosen(4);
    EXPECT_EQ(4, chosen.GetMoodId());
    EXPECT_NEAR(before, chosen.GetStartTime(), At(0, 1));
    // Four digits read as HHMM: 1330 is 13:30, which is 0.5625, and it is written back with a
    // colon.
    chosen.SetStartTimeText(L"1330");
    EXPECT_NEAR(At(13, 30), chosen.GetStartTime(), 1e-9);
    EXPECT_EQ(L"13:30", chosen.GetStartTimeText());
    // Text that does not parse resets the start to 0.0 and does not keep 13:30.
    chosen.SetStartTimeText(L"nonsense");
    EXPECT_EQ(0.0, chosen.GetStartTime());
}

using ReminderInfoText = testing_support::EnglishLocaleTest;

TEST_F(ReminderInfoText, DefaultsCopiesAndTextForms)
{
    // A default reminder holds the current date-time in both its date and its time, each within a
    // minute of the clock read first.
    double now = GetCurrentDateTime();
    ReminderInfo fresh;
    EXPECT_EQ(0, fresh.GetId());
    EXPECT_NEAR(now, fresh.GetAlarmDate(), At(0, 1));
    EXPECT_NEAR(now, fresh.GetAlarmTime(), At(0, 1));

    // Under this fixture day 45000 reads as 2023-03-15 and At(9, 15) as 09:15; the copy keeps the
    // ID, the date and the time.
    ReminderInfo reminder(12, 45000, At(9, 15));
    ReminderInfo copy(reminder);
    EXPECT_EQ(12, copy.GetId());
    EXPECT_EQ(45000.0, copy.GetAlarmDate());
    EXPECT_EQ(L"2023-03-15", copy.GetAlarmDateText());
    EXPECT_EQ(L"09:15", copy.GetAlarmTimeText());

    copy.SetAlarmDateText(L"2024-01-02");
    EXPECT_EQ(L"2024-01-02", copy.GetAlarmDateText());
    // An empty date text clears the date to 0.0.
    copy.SetAlarmDateText(L"");
    EXPECT_EQ(0.0, copy.GetAlarmDate());
    // Time text is parsed loosely: 7pm becomes 19:00.
    copy.SetAlarmTimeText(L"7pm");
    EXPECT_EQ(L"19:00", copy.GetAlarmTimeText());
}

TEST(ReminderInfoRecord, InMinutesSplitsTheMomentIntoDayAndTime)
{
    ReminderInfo reminder;
    // Cases: half an hour ahead, now, one day and five minutes ahead, and three whole days ahead.
    for (int minutes : {30, 0, 24 * 60 + 5, 3 * 24 * 60}) {
        // The expected moment is read before the call, so the reminder may lag it by at most a
        // minute.
        double expected = GetCurrentDateTime() + minutes / 1440.0;
        // SetInMinutes adds the minutes to the current date-time and splits the sum: the whole
        // part goes to the date and the fraction, 0 or more and below 1, goes to the time.
        reminder.SetInMinutes(minutes);
        double date = reminder.GetAlarmDate();
        double time = reminder.GetAlarmTime();
        EXPECT_EQ(std::floor(date), date) << minutes;
        EXPECT_GE(time, 0.0);
        EXPECT_LT(time, 1.0);
        // Across midnight the day moves on and the time wraps (23:45 + 30 min = tomorrow 00:15).
        EXPECT_NEAR(expected, date + time, At(0, 1)) << minutes;
    }
}

TEST(DocPropertiesRecord, ClearEmptiesAllFive)
{
    DocProperties properties;
    properties.SetManager(L"m");
    properties.SetAuthor(L"a");
    properties.SetCompany(L"c");
    properties.SetAddress(L"addr");
    properties.SetTitle(L"t");
    // The copy is taken before Clear and must keep its own values afterwards, as the manager check
    // at the end shows.
    DocProperties copy(properties);
    EXPECT_EQ(L"addr", copy.GetAddress());
    properties.Clear();
    for (const EString& field : {properties.GetManager(), properties.GetAuthor(), properties.GetCompany(),
                                 properties.GetAddress(), properties.GetTitle()})
        EXPECT_TRUE(field.IsEmpty());
    EXPECT_EQ(L"m", copy.GetManager());
}

TEST(RecurrenceInfoRecord, DefaultRuleAndCopies)
{
    // A default rule is daily with no end, starts and ends today as a whole day number with no
    // time part, and has no extra dates and no weekday set.
    RecurrenceInfo rule;
    double today = std::floor(GetCurrentDateTime());
    EXPECT_EQ(0, rule.GetId());
    EXPECT_EQ(RecurrenceInfo::Daily, rule.GetPatternPeriod());
    EXPECT_EQ(1, rule.GetMonthDay());
    EXPECT_EQ(1, rule.GetWeekDayMonth());
    EXPECT_EQ(1, rule.GetOccurrencesNumber());
    EXPECT_EQ(RecurrenceInfo::NoEnd, rule.GetEndType());
    EXPECT_EQ(today, rule.GetStartDate());
    EXPECT_EQ(today, rule.GetEndDate());
    EXPECT_TRUE(rule.GetDates().empty());
    // Weekday flags are indexed 0 to 6; the setters below show that index 1 is Monday and index 6
    // is Saturday.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(0, rule.GetWeekdayFlag(i));

    rule.SetId(31);
    rule.SetEnd(At(10, 0));
    // SetStart keeps only the time of day: 45000 + At(9, 0) reads back as At(9, 0).
    rule.SetStart(45000 + At(9, 0));
    rule.SetPatternPeriod(RecurrenceInfo::Weekly);
    rule.SetEveryWeekIndex(2);
    rule.SetMonday(1);
    rule.SetSaturday(1);
    rule.SetStartDateText(L"2024-01-01");
    rule.SetEndDateText(L"2024-12-31");
    rule.SetEndType(RecurrenceInfo::EndByDate);
    // Extra dates are whole day numbers, and Contains looks them up.
    rule.SetDates({45000, 45001});

    RecurrenceInfo copy(rule);
    EXPECT_EQ(31, copy.GetId());
    EXPECT_NEAR(At(9, 0), copy.GetStart(), 1e-9);
    EXPECT_EQ(RecurrenceInfo::Weekly, copy.GetPatternPeriod());
    EXPECT_EQ(2, copy.GetEveryWeekIndex());
    EXPECT_EQ(1, copy.GetWeekdayFlag(1));
    EXPECT_EQ(1, copy.GetWeekdayFlag(6));
    EXPECT_EQ(0, copy.GetWeekdayFlag(0));
    EXPECT_EQ(L"2024-01-01", copy.GetStartDateText());
    EXPECT_EQ(L"2024-12-31", copy.GetEndDateText());
    EXPECT_EQ(2u, copy.GetDates().size());
    EXPECT_TRUE(copy.Contains(45001));

    // An empty start text clears the start date to 0.0, as it does for reminders.
    copy.SetStartDateText(L"");
    EXPECT_EQ(0.0, copy.GetStartDate());
}

// GetStartOfWeek reads the global option, where 1 starts weeks on Sunday and 2 on Monday. It
// returns midnight of the start day on or before the moment. Under 1, Saturday afternoon (sunday +
// 6.7) goes back to that Sunday. Under 2, Sunday noon (sunday + 0.5) goes back six days to the
// Monday before, and Saturday (sunday + 6) goes back to the Monday after that Sunday.
TEST(StartOfWeek, SundayOrMondayOnOrBeforeTheDay)
{
    // 2024-06-09 is a Sunday.
    const double sunday = DateTime(2024, 6, 9, 0, 0, 0).GetValue();
    const struct {
        int startOfWeek;
        double day, start;
    } cases[] = {
        {1, sunday, sunday},          {1, sunday + 6.7, sunday},    {1, sunday + 7, sunday + 7},
        {2, sunday, sunday - 6},      {2, sunday + 1, sunday + 1},  {2, sunday + 0.5, sunday - 6},
        {2, sunday + 6, sunday + 1},
    };
    for (const auto& c : cases) {
        Options::SetStartOfWeek(c.startOfWeek);
        EXPECT_EQ(c.start, GetStartOfWeek(c.day)) << c.startOfWeek << " " << c.day - sunday;
    }
    Options::SetStartOfWeek(2);
    // The start of the current week is the start of the week that contains now.
    EXPECT_EQ(GetStartOfWeek(GetCurrentDateTime()), GetStartOfCurrentWeek());
}
