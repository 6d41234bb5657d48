// The text forms of the dialogs' own exchanges: colours, numbers and typed times, in en-US and de-DE.
#include <gtest/gtest.h>
#include <windows.h>
#include <cmath>
#include <string>
#include "core/TimeParser.h"
#include "ui/ExchangeText.h"
#include "support/Locales.h"

namespace {

int Minutes(double time)
{
    return static_cast<int>(std::lround(time * 1440.0));
}

TEST(ExchangeTextColor, SixDigitsRedFirstBothWays)
{
    struct Case {
        COLORREF color;
        const wchar_t* text;
    } shown[] = {
        {RGB(255, 0, 0), L"FF0000"},
        {RGB(0, 255, 0), L"00FF00"},
        {RGB(0, 0, 255), L"0000FF"},
        {RGB(0x12, 0x34, 0x56), L"123456"},
        {RGB(0, 0, 0), L"000000"},
    };
    for (const Case& c : shown) {
        EXPECT_EQ(ExchangeText::ColorToText(c.color), c.text);
        COLORREF back = 0;
        EXPECT_TRUE(ExchangeText::ReadColor(c.text, back));
        EXPECT_EQ(back, c.color) << c.text;
    }

    // One to six digits, either case, blanks around them; anything else is no colour and changes nothing.
    struct Read {
        const wchar_t* text;
        bool read;
        COLORREF color;
    } read[] = {
        {L"ff0000", true, RGB(255, 0, 0)},
        {L"aBcDeF", true, RGB(0xAB, 0xCD, 0xEF)},
        {L" 123456 ", true, RGB(0x12, 0x34, 0x56)},
        {L"FF", true, RGB(0, 0, 0xFF)},       // fewer digits are the low ones: blue
        {L"xyz", false, RGB(1, 2, 3)},
        {L"", false, RGB(1, 2, 3)},
        {L"12 34 56", false, RGB(1, 2, 3)},
        {L"7FF0000", false, RGB(1, 2, 3)},    // seven digits: no colour has a high byte
        {L"0x123456", false, RGB(1, 2, 3)},
    };
    for (const Read& r : read) {
        COLORREF color = RGB(1, 2, 3);
        EXPECT_EQ(ExchangeText::ReadColor(r.text, color), r.read) << r.text;
        EXPECT_EQ(color, r.color) << r.text;
    }
}

// Read the same in every locale: "," and "." are both decimal separators.
void ExpectNumbersRead()
{
    // A number is all the text holds, blanks aside; anything else leaves the member as it was.
    struct Case {
        std::wstring text;
        bool taken;
        double value;
    } cases[] = {
        {L"7,5", true, 7.5},
        {L"7.5", true, 7.5},
        {L" 7.5 ", true, 7.5},
        {L".5", true, 0.5},
        {L"+2", true, 2},
        {L"24", true, 24},
        {L"0", true, 0},
        {L"", true, 0},                 // an empty field is 0
        {L"   ", true, 0},
        {L"25", false, 3},              // outside 0..24
        {L"-1", false, 3},
        {L"abc", false, 3},             // no number
        {L"12,25 hours", false, 3},
        {L"7.5.1", false, 3},
        {L"1,000.5", false, 3},
        {L"-", false, 3},
        {L".", false, 3},
        {L"1e1", false, 3},
        {L"nan", false, 3},
        {L"inf", false, 3},
        // Numbers of more than 31 characters are not read.
        {std::wstring(30, L'0') + L"7", true, 7},
        {std::wstring(31, L'0') + L"7", false, 3},
    };
    for (const Case& c : cases) {
        double member = 3;
        EXPECT_EQ(ExchangeText::ReadNumber(c.text, member, 0, 24), c.taken) << c.text.c_str();
        EXPECT_DOUBLE_EQ(member, c.value) << c.text.c_str();
    }
}

class ExchangeTextNumber : public testing_support::EnglishLocaleTest {};

TEST_F(ExchangeTextNumber, ReadWithEitherSeparatorWithinTheRangeOnly)
{
    ExpectNumbersRead();
    EXPECT_EQ(ExchangeText::NumberToText(7.5), L"7.5");
    EXPECT_EQ(ExchangeText::NumberToText(2), L"2");
    EXPECT_EQ(ExchangeText::NumberToText(0.26), L"0.3") << "at most one decimal";
}

class ExchangeTextNumber_deDE : public testing_support::GermanLocaleTest {};

TEST_F(ExchangeTextNumber_deDE, ShownWithACommaReadWithEither)
{
    ExpectNumbersRead();
    EXPECT_EQ(ExchangeText::NumberToText(7.5), L"7,5");
    EXPECT_EQ(ExchangeText::NumberToText(-1.26), L"-1,3");
    double member = 0;
    ASSERT_TRUE(ExchangeText::ReadNumber(ExchangeText::NumberToText(12.5), member, 0, 24));
    EXPECT_DOUBLE_EQ(member, 12.5) << "what is shown reads back";
}

class ExchangeTextTime : public testing_support::EnglishLocaleTest {};

TEST_F(ExchangeTextTime, TypedTimesOnTheTwelveHourClock)
{
    // The half of the day "now" is in decides what a bare 9:30 means.
    const bool afternoon = TimeParser::GetCurrentDesignator() == TimeParser::GetAmPmDesignator(false);
    ASSERT_FALSE(TimeParser::GetCurrentDesignator().IsEmpty()) << "en-US has designators";
    const int nineThirty = 9 * 60 + 30;
    struct Case {
        std::wstring text;
        bool complete;
        int minutes;
        bool readable;
    } cases[] = {
        {L"9:30", true, afternoon ? nineThirty + 720 : nineThirty, true},
        {L"930", true, afternoon ? nineThirty + 720 : nineThirty, true},
        {L"9:30", false, nineThirty, true},
        {L"9:30 am", true, nineThirty, true},    // a designator typed wins
        {L"9:30 PM", true, nineThirty + 720, true},
        {L"12:15 am", false, 15, true},
        // An hour past 12, or 0, needs no designator and takes none.
        {L"21:30", true, 21 * 60 + 30, true},
        {L"0:10", true, 10, true},
        {L"", true, 0, false},
        {L"abc", true, 0, false},                // unreadable: midnight
        {L"25:00", false, 0, false},
        // Only the first 18 characters count: the designator after them is not read.
        {L"9:30" + std::wstring(14, L' ') + L"pm", false, nineThirty, true},
        {L"9:30" + std::wstring(12, L' ') + L"pm", false, nineThirty + 720, true},
    };
    for (const Case& c : cases) {
        bool readable = !c.readable;
        double time = ExchangeText::TimeFromText(c.text, c.complete, &readable);
        EXPECT_EQ(Minutes(time), c.minutes) << c.text.c_str() << (c.complete ? " completed" : "");
        EXPECT_EQ(readable, c.readable) << c.text.c_str();
        EXPECT_GE(time, 0.0);
        EXPECT_LT(time, 1.0) << "a time of day only";
    }
}

class ExchangeTextTime_deDE : public testing_support::GermanLocaleTest {};

TEST_F(ExchangeTextTime_deDE, TwentyFourHourClockCompletesNothing)
{
    struct Case {
        const wchar_t* text;
        int minutes;
    } cases[] = {
        {L"9:30", 9 * 60 + 30},
        {L"21:30", 21 * 60 + 30},
        {L"9.30", 9 * 60 + 30},
        {L"abc", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Minutes(ExchangeText::TimeFromText(c.text, true)), c.minutes) << c.text;
}

} // namespace
