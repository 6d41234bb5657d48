/*
 * Tests how time text is normalized, split around its AM/PM designator, parsed to a fraction of a
 * day and formatted, under English and German locale fixtures. They also test how ISO date text
 * maps to and from day serials. The time format set through Options is shared process state, so
 * tests whose output depends on it set it before formatting. The helper Minutes builds the exact
 * double the parser is expected to return, which is why plain EXPECT_EQ on doubles is used
 * throughout.
 */
#include <gtest/gtest.h>
#include "core/DateParser.h"
#include "core/DateTime.h"
#include "core/Options.h"
#include "core/TimeParser.h"
#include "support/Locales.h"

namespace {

// Turns an hour and minute into a fraction of a 1440-minute day; 9:30 gives 570 / 1440, about
// 0.3958.
double Minutes(int hour, int minute)
{
    return (hour * 60 + minute) / 1440.0;
}

struct TextCase {
    const wchar_t* text;
    const wchar_t* expected;
};

TEST(TimeParser, NormalizeTypedTimes)
{
    // Bare digits gain ":00", and three digits split after the first one. "." and "," become ":",
    // with the minute left unpadded as in "12:5". A space before a designator is dropped but its
    // case is kept. A lone designator becomes empty, and five digits pass through unchanged.
    const TextCase cases[] = {
        {L"9", L"9:00"},       {L"12", L"12:00"},     {L"930", L"9:30"},     {L"0930", L"09:30"},
        {L"9.30", L"9:30"},    {L"9,30", L"9:30"},    {L"12,5", L"12:5"},    {L"9pm", L"9:00pm"},
        {L"9 pm", L"9:00pm"},  {L"930 AM", L"9:30AM"}, {L"9:30", L"9:30"},   {L"12345", L"12345"},
        {L"pm", L""},          {L"", L""},            {L"\t7 \tPM", L"7:00PM"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(c.expected, TimeParser::NormalizeTimeText(c.text)) << c.text;
}

TEST(TimeParser, DesignatorParts)
{
    const struct {
        const wchar_t* text;
        const wchar_t* designator;
        const wchar_t* stripped;
    } cases[] = {
        {L"9:30 pm", L"pm", L"9:30"}, {L"9:30PM", L"PM", L"9:30"}, {L"9:30", L"", L"9:30"},
        {L"am", L"", L""},            {L"11 a", L"a", L"11"},      {L"", L"", L""},
    };
    // A single letter such as "a" counts as a designator, and a text that is only a designator
    // yields empty for both parts.
    for (const auto& c : cases) {
        EXPECT_EQ(c.designator, TimeParser::ExtractDesignator(c.text)) << c.text;
        EXPECT_EQ(c.stripped, TimeParser::StripDesignator(c.text)) << c.text;
    }
}

class TimeParserEnglish : public testing_support::EnglishLocaleTest {};

TEST_F(TimeParserEnglish, ParsesTypedTimes)
{
    // "12am" is midnight and "12pm" is noon, and seconds add as a fraction of 86400. Text that
    // cannot be read, including "24:00", gives 0.0, the same value as midnight.
    const struct {
        const wchar_t* text;
        double expected;
    } cases[] = {
        {L"9", Minutes(9, 0)},       {L"930", Minutes(9, 30)},     {L"0930", Minutes(9, 30)},
        {L"9.30", Minutes(9, 30)},   {L"9pm", Minutes(21, 0)},     {L"9 PM", Minutes(21, 0)},
        {L"12,5", Minutes(12, 5)},   {L"12am", Minutes(0, 0)},     {L"12pm", Minutes(12, 0)},
        {L"23:59", Minutes(23, 59)}, {L"0:00", 0.0},               {L"7:15:30", Minutes(7, 15) + 30 / 86400.0},
        // Unreadable text reads as midnight.
        {L"", 0.0},                  {L"abc", 0.0},                {L"pm", 0.0},
        {L"24:00", 0.0},             {L"12345", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, TimeParser::ParseTime(c.text)) << c.text;
    EXPECT_EQ(0.0, TimeParser::ParseTime(nullptr));
}

TEST_F(TimeParserEnglish, UserClockFollowsTheTimeFormatOption)
{
    const double t = Minutes(14, 5);
    // 0 follows the locale, 1 forces the 24-hour clock with empty designators, and 2 forces the
    // 12-hour clock even where the locale uses 24 hours.
    Options::SetTimeFormat(0);  // the locale: en-US uses the 12-hour clock
    EXPECT_EQ(L"02:05 PM", TimeParser::FormatTime(t));
    EXPECT_EQ(L"AM", TimeParser::GetAmPmDesignator(true));
    EXPECT_EQ(L"PM", TimeParser::GetAmPmDesignator(false));
    Options::SetTimeFormat(1);
    EXPECT_EQ(L"14:05", TimeParser::FormatTime(t));
    EXPECT_EQ(L"", TimeParser::GetAmPmDesignator(true));
    EXPECT_EQ(L"", TimeParser::GetCurrentDesignator());
    Options::SetTimeFormat(2);
    EXPECT_EQ(L"02:05 PM", TimeParser::FormatTime(t));
    EXPECT_EQ(L"14:05", TimeParser::Format24Hour(t));
    EXPECT_EQ(L"12:00 AM", TimeParser::FormatTime(0.0));
    // The current designator depends on the wall clock, so only its two possible values are
    // checked.
    EString current = TimeParser::GetCurrentDesignator();
    EXPECT_TRUE(current == L"AM" || current == L"PM") << current.c_str();
}

// Every minute of the day survives being stored ("%H:%M") or shown and read back: the value that comes back
// is exactly minutes / 1440, the value the program computes for that minute.
TEST_F(TimeParserEnglish, EveryMinuteRoundTripsThroughStoredAndShownText)
{
    // Format 2 makes the shown text carry a designator, so each minute after noon must parse back
    // through the PM rule.
    Options::SetTimeFormat(2);
    for (int m = 0; m < 1440; ++m) {
        double t = m / 1440.0;
        EString stored = TimeParser::Format24Hour(t);
        ASSERT_EQ(t, TimeParser::ParseTime(stored.c_str())) << stored.c_str();
        EString shown = TimeParser::FormatTime(t);
        ASSERT_EQ(t, TimeParser::ParseTime(shown.c_str())) << shown.c_str();
        // The stored text must also be stable when it is parsed and formatted again.
        ASSERT_EQ(stored, TimeParser::Format24Hour(TimeParser::ParseTime(stored.c_str())));
    }
}

TEST(TimeParser, StoredFormIgnoresTheClockSetting)
{
    Options::SetTimeFormat(2);
    EXPECT_EQ(L"14:05", TimeParser::Format24Hour(Minutes(14, 5)));
    EXPECT_EQ(L"00:00", TimeParser::Format24Hour(0.0));
    // The whole part of 45292.5 is a date and is ignored; the .5 is noon.
    EXPECT_EQ(L"12:00", TimeParser::Format24Hour(45292.5));
}

// A grid snap near midnight gives 1.0 (24:00); stored as "00:00" it would make the entry end where the day
// starts. It reads and shows as 23:59 instead.
TEST(TimeParser, TwentyFourHundredStaysOnItsDay)
{
    Options::SetTimeFormat(1);
    // Values within 0.2 seconds on either side of 1.0 all fold to 23:59, so the fold allows for
    // floating-point error in both directions.
    for (double t : {1.0, 1.0 - 0.2 / 86400.0, 1.0 + 0.2 / 86400.0}) {
        EXPECT_EQ(L"23:59", TimeParser::Format24Hour(t)) << t;
        EXPECT_EQ(L"23:59", TimeParser::FormatTime(t)) << t;
        EXPECT_EQ(TimeParser::GetEndOfDay(), TimeParser::GetTimeOfDay(t)) << t;
    }
    EXPECT_EQ(Minutes(23, 59), TimeParser::GetEndOfDay());
    // The midnight of a real date is still midnight.
    EXPECT_EQ(0.0, TimeParser::GetTimeOfDay(45292.0));
    EXPECT_EQ(L"00:00", TimeParser::Format24Hour(45292.0));
    EXPECT_EQ(L"00:00", TimeParser::Format24Hour(2.0));
}

TEST(TimeParser, TimeOfDay)
{
    EXPECT_EQ(0.75, TimeParser::GetTimeOfDay(45292.75));
    // The fraction is taken by magnitude: -1.25 gives 0.25, not the 0.75 that subtracting the
    // floor would give.
    EXPECT_EQ(0.25, TimeParser::GetTimeOfDay(-1.25));
    EXPECT_EQ(0.0, TimeParser::GetTimeOfDay(45292.0));
    double now = TimeParser::GetCurrentTimeOfDay();
    EXPECT_GE(now, 0.0);
    EXPECT_LT(now, 1.0);
}

TEST(DateParser, IsoDateText)
{
    // Serial 0 is 1899-12-30 and 45361 is 2024-03-10; any time fraction is dropped.
    EXPECT_EQ(L"2024-03-10", DateParser::FormatIsoDate(45361.0));
    EXPECT_EQ(L"2024-03-10", DateParser::FormatIsoDate(45361.75));
    EXPECT_EQ(L"1899-12-30", DateParser::FormatIsoDate(0.0));
    EXPECT_EQ(L"", DateParser::FormatIsoDate(DateTime::MaxDate + 5));
    EXPECT_EQ(45361.0, DateParser::ParseDate(L"2024-03-10"));
    // Impossible dates such as February 30 return 0.0, which is also the serial of 1899-12-30.
    for (const wchar_t* bad : {L"", L"garbage", L"2024-02-30", L"2024-13-32"})
        EXPECT_EQ(0.0, DateParser::ParseDate(bad)) << bad;
    EXPECT_EQ(0.0, DateParser::ParseDate(nullptr));
    // Each day over about thirty years from serial 36526 must round-trip exactly through its ISO
    // text.
    for (double day = 36526.0; day < 36526.0 + 366 * 30; day += 1.0)
        ASSERT_EQ(day, DateParser::ParseDate(DateParser::FormatIsoDate(day).c_str())) << day;
}

// The same text forms with the process in de-DE: typed times with "," and ".", the 24-hour clock of the
// locale, and the stored forms unchanged.
class TimeParser_deDE : public testing_support::GermanLocaleTest {};

TEST_F(TimeParser_deDE, TypedTimesAndClock)
{
    // Under de-DE, format 0 gives the 24-hour clock, so FormatTime yields "14:05" and the
    // designator is empty.
    Options::SetTimeFormat(0);
    const struct {
        const wchar_t* text;
        double expected;
    } cases[] = {
        {L"9", Minutes(9, 0)},     {L"930", Minutes(9, 30)}, {L"0930", Minutes(9, 30)}, {L"9.30", Minutes(9, 30)},
        {L"12,5", Minutes(12, 5)}, {L"23:59", Minutes(23, 59)}, {L"abc", 0.0},         {L"", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, TimeParser::ParseTime(c.text)) << c.text;
    EXPECT_EQ(L"14:05", TimeParser::FormatTime(Minutes(14, 5)));
    EXPECT_EQ(L"", TimeParser::GetAmPmDesignator(false));
    for (int m = 0; m < 1440; ++m) {
        double t = m / 1440.0;
        ASSERT_EQ(t, TimeParser::ParseTime(TimeParser::FormatTime(t).c_str())) << m;
    }
    Options::SetTimeFormat(2);
    // Format 2 still forces the 12-hour form with "PM" in the German locale.
    EXPECT_EQ(L"02:05 PM", TimeParser::FormatTime(Minutes(14, 5)));
}

TEST_F(TimeParser_deDE, StoredDateAndTimeForms)
{
    // Stored ISO dates and "%H:%M" times read and write the same as in English.
    EXPECT_EQ(45361.0, DateParser::ParseDate(L"2024-03-10"));
    EXPECT_EQ(L"2024-03-10", DateParser::FormatIsoDate(45361.0));
    EXPECT_EQ(L"09:30", TimeParser::Format24Hour(Minutes(9, 30)));
    EXPECT_EQ(Minutes(9, 30), TimeParser::ParseTime(L"09:30"));
}

} // namespace
