/*
 * Checks the locale helpers against fixed English and German user locales and against the options
 * that override them. It covers number formatting and parsing, the clock, the first day of the
 * week, the interface language, translated month and weekday names, the per-language folder and
 * the holiday rule. The English and German fixtures come from the support header and set the
 * locale that the Locale functions read. The German test reuses the English number table with the
 * point swapped for a comma, so both locales must round the same way.
 */
#include <gtest/gtest.h>
#include "core/DateTime.h"
#include "core/FileSystem.h"
#include "core/Holidays.h"
#include "core/Language.h"
#include "core/Locale.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "support/Locales.h"
#include "support/Sandbox.h"

namespace {

// One value for FormatNumber and the text an English locale gives for it; the German test derives
// its own expectation by turning the point into a comma.
struct NumberCase {
    double value;
    const wchar_t* expected;
};

// The expectations fix one decimal place, rounding half away from zero and dropping a trailing
// zero. A negative value that rounds to zero prints without a sign: -0.04 becomes 0, not -0.
const NumberCase NumberCases[] = {
    {2.5, L"2.5"}, {3.0, L"3"},     {0.26, L"0.3"},     {10.0, L"10"},  {-1.26, L"-1.3"},  {0.0, L"0"},
    {0.04, L"0"},  {-0.04, L"0"},   {1234.56, L"1234.6"}, {100.0, L"100"}, {-7.0, L"-7"}, {0.96, L"1"},
    // Halves away from zero, also where the value is a hair below the half (a length from clock times).
    {1.75, L"1.8"}, {105.0 / 60.0, L"1.8"}, {0.05, L"0.1"}, {3.0 / 60.0, L"0.1"}, {0.15, L"0.2"}, {-0.25, L"-0.3"},
};

class LocaleEnglish : public testing_support::EnglishLocaleTest {};

TEST_F(LocaleEnglish, NumbersWithPointDecimals)
{
    // The separator is checked first because every expected text in the table assumes a point.
    EXPECT_EQ(L'.', Locale::GetDecimalSeparator());
    for (const NumberCase& c : NumberCases)
        EXPECT_EQ(c.expected, Locale::FormatNumber(c.value)) << c.value;
}

// FormatNumberTrim works on an already formatted text and drops trailing decimal zeros together
// with the separator. It runs without a locale fixture, and "10,0" still trims to 10. An empty
// text or a lone separator becomes 0.
TEST(Locale, FormatNumberTrim)
{
    const struct {
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        {L"2.50", L"2.5"}, {L"3.0", L"3"}, {L"10,0", L"10"}, {L"0.0", L"0"}, {L"", L"0"}, {L".", L"0"},
        // A whole number has no decimal zeros to drop.
        {L"100", L"100"}, {L"20", L"20"}, {L"0", L"0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Locale::FormatNumberTrim(c.text)) << c.text;
}

// ParseNumber takes either separator, skips leading blanks and stops at the first character it
// cannot read. So 1.234,5 reads as 1.234, because the comma after the point ends the number. A
// text without a number, an empty text and null all give 0.
TEST(Locale, ParseNumberReadsCommaOrPoint)
{
    const struct {
        const wchar_t* text;
        double expected;
    } cases[] = {
        {L"2,5", 2.5}, {L"2.5", 2.5}, {L"1.234,5", 1.234}, {L"  7.5h", 7.5}, {L"-3", -3.0}, {L"abc", 0.0}, {L"", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Locale::ParseNumber(c.text)) << c.text;
    EXPECT_EQ(0.0, Locale::ParseNumber(nullptr));
}

TEST_F(LocaleEnglish, ClockAndWeekFollowOptionsThenLocale)
{
    // With the English locale, options 0 and 2 both answer a 12-hour clock and only 1 answers 24
    // hours; the German test shows 0 following that locale's 24-hour clock instead.
    Options::SetTimeFormat(0);
    EXPECT_FALSE(Locale::Is24HourFormat());
    Options::SetTimeFormat(1);
    EXPECT_TRUE(Locale::Is24HourFormat());
    Options::SetTimeFormat(2);
    EXPECT_FALSE(Locale::Is24HourFormat());

    EXPECT_EQ(6, Locale::GetLocaleFirstDayOfWeek());  // en-US weeks start on Sunday
    // The locale's own count uses 0 for Monday and 6 for Sunday, while GetFirstDayOfWeek counts
    // Sunday as 1 and Monday as 2. So option 2 gives 2 with calendar day 0, and options 0 and 7
    // both end up at the locale's Sunday.
    const int cases[][3] = {{0, 1, 6}, {1, 1, 6}, {2, 2, 0}, {7, 1, 6}};  // option, first day, calendar
    for (const auto& c : cases) {
        Options::SetStartOfWeek(c[0]);
        EXPECT_EQ(c[1], Locale::GetFirstDayOfWeek()) << c[0];
        EXPECT_EQ(c[2], Locale::GetCalendarFirstDayOfWeek()) << c[0];
    }
}

TEST_F(LocaleEnglish, UserInterfaceLanguage)
{
    EXPECT_EQ(LANG_ENGLISH, Locale::GetUserLanguage());
    // GetUiLanguage answers the user's language for 0 and ignores bits above the language number,
    // so 0x10000 | LANG_GERMAN reads as German.
    Options::SetUiLanguage(0);
    EXPECT_EQ(LANG_ENGLISH, Locale::GetUiLanguage());
    Options::SetUiLanguage(LANG_RUSSIAN);
    EXPECT_EQ(LANG_RUSSIAN, Locale::GetUiLanguage());
    Options::SetUiLanguage(0x10000 | LANG_GERMAN);
    EXPECT_EQ(LANG_GERMAN, Locale::GetUiLanguage());
}

// Month and weekday names come from the language table; a key it lacks gives an empty text.
class LocaleNames : public testing::Test {
protected:
    // The translation table is shared, so clearing it on both sides keeps the entries parsed here
    // from reaching other tests.
    void SetUp() override { TranslationTable.Clear(); }
    void TearDown() override { TranslationTable.Clear(); }
};

TEST_F(LocaleNames, TranslatedMonthAndWeekday)
{
    // Only March, Sun and Tue are given, so any other month or weekday translates to an empty
    // text.
    TranslationTable.Parse(L"March=März\nSun=So\nTue=Di\n");
    EXPECT_EQ(L"März", Locale::GetMonthName(45361.0));       // 2024-03-10, a Sunday
    EXPECT_EQ(L"So, 10", Locale::FormatWeekdayAndDay(45361.0));
    // A fractional date still names its own day of the month, here 5.
    EXPECT_EQ(L"Di, 5", Locale::FormatWeekdayAndDay(45356.5));
    EXPECT_EQ(L"", Locale::GetMonthName(45292.0));          // January has no entry
    EXPECT_EQ(L", 1", Locale::FormatWeekdayAndDay(45292.0));  // neither has Monday
    // Dates outside the range DateTime accepts give an empty text rather than a name.
    EXPECT_EQ(L"", Locale::GetMonthName(DateTime::MaxDate + 10));
    EXPECT_EQ(L"", Locale::FormatWeekdayAndDay(-1e7));
}

// The per-language sub-folder is used only for a language other than English whose language file exists.
TEST(Locale, LocalizedFolder)
{
    EString folder = testing_support::MakeTempFolder(L"reports");
    EString swedishFile = Language(LANG_SWEDISH).GetFilePath();
    // A language file on disk is what makes Swedish count as available for the folder lookup.
    testing_support::WriteFileBytes(swedishFile, "Sun=S\xC3\xB6n\n");
    EString swedishFolder = FileSystem::JoinPath(folder, L"Swedish");

    Options::SetUiLanguage(LANG_ENGLISH);
    // English never gets a sub-folder, even when the second argument asks for one to be created,
    // and none appears on disk.
    EXPECT_EQ(folder, Locale::GetLocalizedFolder(folder, true));
    EXPECT_FALSE(FileSystem::Exists(FileSystem::JoinPath(folder, L"English")));

    Options::SetUiLanguage(LANG_SWEDISH);
    // With false a missing sub-folder is neither created nor answered; with true it is created and
    // answered, and from then on false finds it too.
    EXPECT_EQ(folder, Locale::GetLocalizedFolder(folder, false));
    EXPECT_FALSE(FileSystem::Exists(swedishFolder));
    EXPECT_EQ(swedishFolder, Locale::GetLocalizedFolder(folder, true));
    EXPECT_TRUE(FileSystem::Exists(swedishFolder));
    EXPECT_EQ(swedishFolder, Locale::GetLocalizedFolder(folder, false));

    Options::SetUiLanguage(14);  // not a language the program knows
    EXPECT_EQ(folder, Locale::GetLocalizedFolder(folder, true));
    Options::SetUiLanguage(LANG_KOREAN);  // known, but without a language file
    ASSERT_FALSE(Language::IsAvailable(LANG_KOREAN));
    EXPECT_EQ(folder, Locale::GetLocalizedFolder(folder, true));
    EXPECT_FALSE(FileSystem::Exists(FileSystem::JoinPath(folder, L"Korean")));
    // The Swedish language file written at the start is removed so it does not outlive the test.
    DeleteFileW(swedishFile.c_str());
}

TEST(Holidays, WeekendRuleInvertedByListedDates)
{
    const double wednesday = 45356.0 + 1, saturday = 45360.0, sunday = 45361.0, monday = 45362.0;
    Holidays holidays;
    // Listed dates reverse the weekend rule. With the automatic weekend option on, a listed Sunday
    // is worked and a listed Wednesday is a holiday. With it off, only listed dates are holidays.
    holidays.SetDates({sunday, wednesday});
    EXPECT_TRUE(holidays.Contains(sunday));
    // Contains compares whole date values, so noon on a listed day is not found.
    EXPECT_FALSE(holidays.Contains(sunday + 0.5));

    Options::SetIsAutoSatSun(1);
    EXPECT_TRUE(holidays.IsHoliday(saturday));
    EXPECT_FALSE(holidays.IsHoliday(sunday));  // listed: worked
    EXPECT_TRUE(holidays.IsHoliday(wednesday));
    EXPECT_FALSE(holidays.IsHoliday(monday));
    // A default Holidays lists no dates, so the weekend rule alone makes the Sunday a holiday.
    EXPECT_TRUE(Holidays().IsHoliday(sunday));

    Options::SetIsAutoSatSun(0);
    EXPECT_FALSE(holidays.IsHoliday(saturday));
    EXPECT_TRUE(holidays.IsHoliday(sunday));
    EXPECT_TRUE(holidays.IsHoliday(wednesday));
    EXPECT_FALSE(holidays.IsHoliday(monday));

    std::vector<double> dates = {monday};
    // SetDates keeps its own copy: growing the caller's vector afterwards still leaves one stored
    // date.
    holidays.SetDates(dates);
    dates.push_back(saturday);
    EXPECT_EQ(1u, holidays.GetDates().size());
}

class Locale_deDE : public testing_support::GermanLocaleTest {};

TEST_F(Locale_deDE, CommaDecimalsTwentyFourHourClockMondayWeeks)
{
    // The German locale writes a comma and uses the 24-hour clock under option 0. Its weeks start
    // on Monday, so the locale answers 0 and GetFirstDayOfWeek answers 2. ParseNumber still reads
    // a point as well.
    EXPECT_EQ(L',', Locale::GetDecimalSeparator());
    for (const NumberCase& c : NumberCases) {
        EString expected = c.expected;
        expected.Replace(L".", L",");
        EXPECT_EQ(expected, Locale::FormatNumber(c.value)) << c.value;
    }
    EXPECT_EQ(2.5, Locale::ParseNumber(L"2,5"));
    EXPECT_EQ(2.5, Locale::ParseNumber(L"2.5"));

    Options::SetTimeFormat(0);
    EXPECT_TRUE(Locale::Is24HourFormat());
    Options::SetStartOfWeek(0);
    EXPECT_EQ(0, Locale::GetLocaleFirstDayOfWeek());
    EXPECT_EQ(2, Locale::GetFirstDayOfWeek());
    EXPECT_EQ(0, Locale::GetCalendarFirstDayOfWeek());
    Options::SetStartOfWeek(1);
    EXPECT_EQ(1, Locale::GetFirstDayOfWeek());
    EXPECT_EQ(LANG_GERMAN, Locale::GetUserLanguage());
    Options::SetUiLanguage(0);
    EXPECT_EQ(LANG_GERMAN, Locale::GetUiLanguage());
}

} // namespace
