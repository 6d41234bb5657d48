/*
 * Tests the date-time value, a count of days from an epoch with the time of day as a fraction. It
 * covers splitting into parts and building from them, range checks, Format's strftime-like codes,
 * rounding to the second and parsing with date-only or time-only flags. It also covers spans and
 * the platform's locale forms under English and German fixtures.
 */
#include <gtest/gtest.h>
#include "core/DateTime.h"

#include <cmath>
#include <limits>
#include "support/Locales.h"

namespace {

// A value and the parts it must give. dayOfWeek counts from 1 for Sunday, and dayOfYear counts
// from 1.
struct PartsCase {
    double value;
    int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
};

TEST(DateTime, PartsOfKnownDates)
{
    // 45351.5 is day 45351 plus half a day, so 12:00:00, which falls on day 60 of its leap year.
    const PartsCase cases[] = {
        {0.0, 1899, 12, 30, 0, 0, 0, 7, 364},
        {45292.0, 2024, 1, 1, 0, 0, 0, 2, 1},
        {45351.5, 2024, 2, 29, 12, 0, 0, 5, 60},
        {45356.0 + (14 * 3600 + 7 * 60 + 9) / 86400.0, 2024, 3, 5, 14, 7, 9, 3, 65},
        {45361.0, 2024, 3, 10, 0, 0, 0, 1, 70},
        // Before the epoch the whole days count back and the time of day forward.
        {-1.25, 1899, 12, 29, 6, 0, 0, 6, 363},
        {DateTime::MinDate, 100, 1, 1, 0, 0, 0, 6, 1},
        {DateTime::MaxDate + 0.5, 9999, 12, 31, 12, 0, 0, 6, 365},
        // Rounds to the nearest second, carrying into the next day.
        {45292.0 + 86399.6 / 86400.0, 2024, 1, 2, 0, 0, 0, 3, 2},
    };
    // SCOPED_TRACE tags each failure with its value. ASSERT ends the test at the first invalid
    // value, before its parts are read.
    for (const PartsCase& c : cases) {
        DateTime t(c.value);
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(t.IsValid());
        EXPECT_EQ(c.year, t.GetYear());
        EXPECT_EQ(c.month, t.GetMonth());
        EXPECT_EQ(c.day, t.GetDay());
        EXPECT_EQ(c.hour, t.GetHour());
        EXPECT_EQ(c.minute, t.GetMinute());
        EXPECT_EQ(c.second, t.GetSecond());
        EXPECT_EQ(c.dayOfWeek, t.GetDayOfWeek());
        EXPECT_EQ(c.dayOfYear, t.GetDayOfYear());
    }
}

TEST(DateTime, PartsMakeTheSameValueBack)
{
    EXPECT_EQ(45351.5, DateTime(2024, 2, 29, 12, 0, 0).GetValue());
    EXPECT_EQ(-1.25, DateTime(1899, 12, 29, 6, 0, 0).GetValue());
    DateTime time;
    ASSERT_TRUE(time.SetTime(9, 30, 0));
    EXPECT_EQ(570 / 1440.0, time.GetValue());
    SYSTEMTIME st;
    // The platform structure counts weekdays from Sunday as 0, where GetDayOfWeek counts from 1.
    // Building a DateTime back from the structure must give exactly 45356.75 again.
    ASSERT_TRUE(DateTime(45356.75).GetAsSystemTime(st));
    EXPECT_EQ(2024, st.wYear);
    EXPECT_EQ(2, st.wDayOfWeek);  // Tuesday, counted from Sunday = 0
    EXPECT_EQ(18, st.wHour);
    EXPECT_EQ(45356.75, DateTime(st).GetValue());
}

TEST(DateTime, OutOfRangeValuesAndPartsAreInvalid)
{
    // NaN and 1e300 are refused, as are values a day outside MinDate..MaxDate. An invalid value
    // answers -1 for every part and empty text for every format.
    const double badValues[] = {DateTime::MinDate - 1.0, DateTime::MaxDate + 1.0,
                                std::numeric_limits<double>::quiet_NaN(), 1e300};
    for (double value : badValues) {
        DateTime t(value);
        EXPECT_FALSE(t.IsValid()) << value;
        EXPECT_EQ(DateTime::invalid, t.GetStatus());
        EXPECT_EQ(-1, t.GetYear());
        EXPECT_EQ(-1, t.GetDayOfWeek());
        EXPECT_EQ(L"", t.Format(L"%Y-%m-%d"));
        EXPECT_EQ(L"", t.FormatVariant());
    }
    // Each row is year, month, day, hour, minute, second, with one part out of range. The rows are
    // a non-leap February 29, month 13, April 31, hour 24, minute 60, second 60, a year below 100
    // or above 9999, and month 0.
    const int badParts[][6] = {{2023, 2, 29, 0, 0, 0}, {2024, 13, 1, 0, 0, 0}, {2024, 4, 31, 0, 0, 0},
                               {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60},
                               {99, 1, 1, 0, 0, 0},    {10000, 1, 1, 0, 0, 0}, {2024, 0, 1, 0, 0, 0}};
    for (const auto& p : badParts) {
        // Starting from a valid value shows that a failed set does more than refuse: it clears the
        // value to 0.0 and marks the object invalid.
        DateTime t(45000.5);
        EXPECT_FALSE(t.SetDateTime(p[0], p[1], p[2], p[3], p[4], p[5])) << p[0] << "-" << p[1] << "-" << p[2];
        EXPECT_EQ(DateTime::invalid, t.GetStatus());
        EXPECT_EQ(0.0, t.GetValue());
    }
    EXPECT_TRUE(DateTime(2024, 2, 29, 23, 59, 59).IsValid());
    EXPECT_TRUE(DateTime(2000, 2, 29, 0, 0, 0).IsValid());
    // The century rule: 1900 divides by 100 but not by 400, so it has no February 29, while 2000
    // divides by 400 and has one.
    EXPECT_FALSE(DateTime(1900, 2, 29, 0, 0, 0).IsValid());
}

TEST(DateTime, FormatCodes)
{
    DateTime t(2024, 3, 5, 14, 7, 9);
    // %#d and %#m drop the leading zero, %j is the zero-padded day of the year, %w the weekday
    // counted from Sunday as 0, and %% a literal percent sign.
    const struct {
        const wchar_t* format;
        const wchar_t* expected;
    } cases[] = {
        {L"%Y-%m-%d", L"2024-03-05"},
        {L"%H:%M:%S", L"14:07:09"},
        {L"%I:%M %p", L"02:07 PM"},
        {L"%#d.%#m.%y", L"5.3.24"},
        {L"%a %A %b %B %h", L"Tue Tuesday Mar March Mar"},
        {L"%j %#j %w", L"065 65 2"},
        {L"100%% at %H", L"100% at 14"},
        {L"plain text", L"plain text"},
        {L"", L""},
        {L"%x", L"03/05/24"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, t.Format(c.format)) << c.format;
    EXPECT_EQ(L"", t.Format(nullptr));
    // Hours 0 and 12 both show as 12 under %I; %p tells them apart.
    EXPECT_EQ(L"12:00 AM", DateTime(45356.0).Format(L"%I:%M %p"));
    EXPECT_EQ(L"12:30 PM", DateTime(45356.0 + 750 / 1440.0).Format(L"%I:%M %p"));
    // %Y gives the earliest year unpadded as "100", so the literal 0 in front makes four digits.
    EXPECT_EQ(L"0100-01-01", DateTime(DateTime::MinDate).Format(L"0%Y-%m-%d"));
}

// A minute stored as a day fraction is rarely exact; reading its parts must not fall back to the minute
// before, and text must read back as exactly the value minutes / 1440.
TEST(DateTime, EveryMinuteOfTheDayRoundTrips)
{
    // Each of the 1440 minutes is tried at its nearest double, one step below it, one step above
    // it, and on a later day, where the fraction carries less precision. All must read as that
    // minute with 0 seconds.
    for (int m = 0; m < 1440; ++m) {
        double exact = m / 1440.0;
        for (double value : {exact, std::nextafter(exact, -1.0), std::nextafter(exact, 2.0), 45292.0 + exact}) {
            DateTime t(value);
            ASSERT_EQ(m / 60, t.GetHour()) << value;
            ASSERT_EQ(m % 60, t.GetMinute()) << value;
            ASSERT_EQ(0, t.GetSecond()) << value;
        }
        EString text = DateTime(exact).Format(L"%H:%M");
        DateTime parsed;
        // VAR_TIMEVALUEONLY keeps only the fraction, which must equal m / 1440.0 to the last bit.
        // The same holds for the value SetTime builds.
        ASSERT_TRUE(parsed.ParseDateTime(text.c_str(), VAR_TIMEVALUEONLY));
        ASSERT_EQ(exact, parsed.GetValue()) << text.c_str();
        DateTime made;
        made.SetTime(m / 60, m % 60, 0);
        ASSERT_EQ(exact, made.GetValue());
    }
}

TEST(DateTime, ParseDateTime)
{
    DateTime t;
    ASSERT_TRUE(t.ParseDateTime(L"2024-03-05 14:07"));
    EXPECT_EQ(45356.0 + (14 * 60 + 7) / 1440.0, t.GetValue());
    ASSERT_TRUE(t.ParseDateTime(L"2024-03-05 14:07", VAR_DATEVALUEONLY));
    EXPECT_EQ(45356.0, t.GetValue());
    ASSERT_TRUE(t.ParseDateTime(L"2024-03-05 14:07", VAR_TIMEVALUEONLY));
    EXPECT_EQ((14 * 60 + 7) / 1440.0, t.GetValue());
    ASSERT_TRUE(t.ParseDateTime(L"12:30:45", VAR_TIMEVALUEONLY));
    EXPECT_EQ((12 * 3600 + 30 * 60 + 45) / 86400.0, t.GetValue());

    // Each bad text fails and, like a failed SetDateTime, leaves the object invalid at 0.0 even
    // though it held 45000.0. A null text is refused too.
    for (const wchar_t* bad : {L"", L"abc", L"2024-02-30", L"25:00"}) {
        DateTime failed(45000.0);
        EXPECT_FALSE(failed.ParseDateTime(bad)) << bad;
        EXPECT_EQ(DateTime::invalid, failed.GetStatus());
        EXPECT_EQ(0.0, failed.GetValue());
    }
    DateTime none(45000.0);
    EXPECT_FALSE(none.ParseDateTime(nullptr));
    EXPECT_FALSE(none.IsValid());
}

TEST(DateTime, DatePartAndTimeOfDay)
{
    EXPECT_EQ(45356.0, DateTime(45356.75).GetDatePart());
    EXPECT_EQ(0.75, DateTime(45356.75).GetTimeOfDay());
    // For negative values the date part is the whole days toward zero, -1 and not -2. The time of
    // day counts forward, so -1.25 gives 0.25.
    EXPECT_EQ(-1.0, DateTime(-1.25).GetDatePart());
    EXPECT_EQ(0.25, DateTime(-1.25).GetTimeOfDay());
    DateTime today = DateTime::Today();
    EXPECT_EQ(today.GetDatePart(), today.GetValue());
    DateTime now = DateTime::Now();
    EXPECT_TRUE(now.IsValid());
    EXPECT_EQ(today.GetValue(), now.GetDatePart());
}

TEST(DateTimeSpan, PartsAndFormat)
{
    // The arguments are days, hours, minutes and seconds. GetTotalHours adds the smaller parts as
    // fractions of an hour: 1 + 2/60 + 3/3600.
    DateTimeSpan span(0, 1, 2, 3);
    EXPECT_EQ(L"01:02:03", span.Format(L"%H:%M:%S"));
    EXPECT_EQ(1, span.GetHours());
    EXPECT_EQ(2, span.GetMinutes());
    EXPECT_EQ(3, span.GetSeconds());
    EXPECT_NEAR(1.0 + 2 / 60.0 + 3 / 3600.0, span.GetTotalHours(), 1e-9);

    DateTimeSpan longSpan(2, 3, 0, 0);
    EXPECT_EQ(L"2 days 03:00:00", longSpan.Format(L"%D days %H:%M:%S"));
    EXPECT_EQ(2, longSpan.GetDays());
    // Just under a second short of a whole hour reads as the whole hour.
    EXPECT_EQ(L"01:00:00", DateTimeSpan(1 / 24.0 - 0.4 / 86400.0).Format(L"%H:%M:%S"));
    // A negative span shows one minus sign in front of the whole text, and its parts are negative
    // too.
    EXPECT_EQ(L"-00:30:00", DateTimeSpan(-30 / 1440.0).Format(L"%H:%M:%S"));
    EXPECT_EQ(-30, DateTimeSpan(-30 / 1440.0).GetMinutes());
}

// The locale's own date forms: shown through the platform's formatting, read back through its parser.
class DateTimeEnglish : public testing_support::EnglishLocaleTest {};

// Under the English fixture the short date is month/day/year. The parser reads that form, and a
// 12-hour time with PM, back to the exact values. A value past MaxDate formats as empty.
TEST_F(DateTimeEnglish, LocaleDateTextReadsBack)
{
    DateTime day(2024, 3, 10, 0, 0, 0);
    EXPECT_EQ(L"3/10/2024", day.FormatDate(DATE_SHORTDATE));
    EXPECT_EQ(L"Sunday, March 10, 2024", day.FormatDate(DATE_LONGDATE));
    EXPECT_EQ(L"3/10/2024", day.FormatVariant(VAR_DATEVALUEONLY));
    DateTime parsed;
    ASSERT_TRUE(parsed.ParseDateTime(L"3/10/2024", VAR_DATEVALUEONLY));
    EXPECT_EQ(day.GetValue(), parsed.GetValue());
    ASSERT_TRUE(parsed.ParseDateTime(L"3/10/2024 2:05 PM"));
    EXPECT_EQ(day.GetValue() + (14 * 60 + 5) / 1440.0, parsed.GetValue());
    EXPECT_EQ(L"", DateTime(DateTime::MaxDate + 2).FormatDate(DATE_SHORTDATE));
}

class DateTime_deDE : public testing_support::GermanLocaleTest {};

// Under German the short date is checked only at its start and its end, so the check does not rely
// on how the month is padded. The long form must carry the German month name.
TEST_F(DateTime_deDE, LocaleDateTextReadsBack)
{
    DateTime day(2024, 3, 10, 0, 0, 0);
    EString shortDate = day.FormatDate(DATE_SHORTDATE);
    EXPECT_EQ(0u, shortDate.find(L"10.")) << shortDate.c_str();
    EXPECT_EQ(shortDate.size() - 5, shortDate.rfind(L".2024")) << shortDate.c_str();
    EXPECT_NE(EString::npos, day.FormatDate(DATE_LONGDATE).find(L"März"));
    DateTime parsed;
    ASSERT_TRUE(parsed.ParseDateTime(shortDate.c_str(), VAR_DATEVALUEONLY));
    EXPECT_EQ(day.GetValue(), parsed.GetValue());
    ASSERT_TRUE(parsed.ParseDateTime(L"10.03.2024 14:05"));
    EXPECT_EQ(day.GetValue() + (14 * 60 + 5) / 1440.0, parsed.GetValue());
    // The stored form does not depend on the locale.
    EXPECT_EQ(L"2024-03-10", day.Format(L"%Y-%m-%d"));
}

} // namespace
