/*
 * Checks the edge rules of the core string, number and guard helpers with Google Test: EString
 * slicing, trimming, replacing, formatting, comparing and resource loading, then AdvMath rounding,
 * CTimeGridCalc snapping of day fractions to minute steps, and BoolSwitch. Most tests run a table
 * of rows through one call and stream the failing input after each expectation, so a failure names
 * its row. No test depends on another one's state.
 */
#include <gtest/gtest.h>
#include "core/EString.h"
#include "resources/resource.h"

#include <cmath>

namespace {

// One row of the slice table: the source text, which call to make, the count or start index passed
// to it, and the text expected back.
struct SliceCase {
    const wchar_t* text;
    char op;  // 'L' Left, 'R' Right, 'M' Mid
    int n;
    const wchar_t* expected;
};

class EStringSlices : public testing::TestWithParam<SliceCase> {};

TEST_P(EStringSlices, FollowTheEdgeRules)
{
    const SliceCase& c = GetParam();
    EString text(c.text);
    // Any op other than 'L' or 'R' selects Mid.
    EString result = c.op == 'L' ? text.Left(c.n) : c.op == 'R' ? text.Right(c.n) : text.Mid(c.n);
    EXPECT_EQ(std::wstring(c.expected), result) << c.op << "(" << c.n << ")";
}

// The rows show that an out-of-range count gives empty text instead of being clamped. Left(4) of
// "abc" is "" while Left(3) is the whole text, and Right(4) is "" likewise. Mid(1) runs from index
// 1 to the end ("bc"). Mid at the length (3), or from a negative start, yields "".
INSTANTIATE_TEST_SUITE_P(
    All, EStringSlices,
    testing::Values(SliceCase{L"abc", 'L', 0, L""}, SliceCase{L"abc", 'L', -1, L""}, SliceCase{L"abc", 'L', 4, L""},
                    SliceCase{L"abc", 'L', 3, L"abc"}, SliceCase{L"abc", 'L', 2, L"ab"},
                    SliceCase{L"abc", 'R', 4, L""}, SliceCase{L"abc", 'R', 3, L"abc"}, SliceCase{L"abc", 'R', 0, L""},
                    SliceCase{L"abc", 'R', 1, L"c"}, SliceCase{L"abc", 'M', 0, L""}, SliceCase{L"abc", 'M', 3, L""},
                    SliceCase{L"abc", 'M', 1, L"bc"}, SliceCase{L"abc", 'M', -2, L""}, SliceCase{L"", 'M', 0, L""}));

// A trim row: set lists every character to strip, and rightOnly picks TrimRight over Trim.
struct TrimCase {
    const wchar_t* text;
    const wchar_t* set;
    bool rightOnly;
    const wchar_t* expected;
};

TEST(EString, TrimAndTrimRight)
{
    // Worked rows: "10.50" right-trimmed of '0' gives "10.5" and keeps the inner zero. "000" trims
    // to nothing. "  x  " right-only keeps its leading spaces. "xx" with a set it lacks stays as
    // is.
    const TrimCase cases[] = {
        {L"\"\"", L"\"", false, L""},
        {L" a b\t", L" \t", false, L"a b"},
        {L"10.50", L"0", true, L"10.5"},
        {L"000", L"0", true, L""},
        {L"", L"0", true, L""},
        {L"  x  ", L" ", true, L"  x"},
        {L"xx", L" ", false, L"xx"},
    };
    for (const TrimCase& c : cases) {
        EString s(c.text);
        // Both calls change s itself and also hand back a copy. The loop checks s against the
        // expected text and the copy against s.
        EString copy = c.rightOnly ? s.TrimRight(c.set) : s.Trim(c.set);
        EXPECT_EQ(std::wstring(c.expected), s) << "text \"" << testing::PrintToString(std::wstring(c.text)) << "\"";
        EXPECT_EQ(s, copy);
    }
}

// Replace returns how many matches it replaced and resumes searching after the inserted text.
// "{a}{a}b{a}" therefore grows by exactly three copies instead of endlessly. "aaaa" with "aa"
// removed matches at 0 and 2, giving 2 and an empty result.
TEST(EString, ReplaceCountsAndNeverRescansInsertedText)
{
    EString text(L"one\ntwo\n");
    EXPECT_EQ(2, text.Replace(L"\n", L"\r\n"));
    EXPECT_EQ(std::wstring(L"one\r\ntwo\r\n"), text);

    EString unchanged(L"abc");
    EXPECT_EQ(0, unchanged.Replace(L"x", L"y"));
    EXPECT_EQ(std::wstring(L"abc"), unchanged);

    EString braces(L"{a}{a}b{a}");
    EXPECT_EQ(3, braces.Replace(L"{a}", L"{a}{a}"));
    EXPECT_EQ(std::wstring(L"{a}{a}{a}{a}b{a}{a}"), braces);

    EString shrinking(L"aaaa");
    EXPECT_EQ(2, shrinking.Replace(L"aa", L""));
    EXPECT_TRUE(shrinking.IsEmpty());
}

// An empty or null search text matches nothing: the count is 0 and the text stays untouched.
TEST(EString, ReplaceOfAnEmptyTextChangesNothing)
{
    EString text(L"abc");
    EXPECT_EQ(0, text.Replace(L"", L"x"));
    EXPECT_EQ(0, text.Replace(nullptr, L"x"));
    EXPECT_EQ(std::wstring(L"abc"), text);
}

TEST(EString, FormatTakesWideTextsOfAnyLength)
{
    // A 5000-character argument plus non-ASCII characters checks that the result is not cut to a
    // fixed buffer and that wide %s is read as wide text.
    std::wstring longText(5000, L'x');
    longText += L"\u00e9\u4e2d";
    EString s;
    s.Format(L"[%s]", longText.c_str());
    EXPECT_EQ(L"[" + longText + L"]", s);

    s.Format(L"%d|%x|%i|%.2f|%s", 42, 255, -7, 2.125, L"w");
    EXPECT_EQ(std::wstring(L"42|ff|-7|2.13|w"), s.substr(0, 10) + s.substr(10));
    EXPECT_EQ(0u, s.find(L"42|ff|-7|2.1"));

    EString kept(L"kept");
    // A null format leaves the previous contents in place.
    kept.Format(nullptr);
    EXPECT_EQ(std::wstring(L"kept"), kept);
}

// CompareNoCase gives 0 when texts differ only in case and a negative value when the first sorts
// earlier. IsInSet is static and tells whether the character occurs anywhere in the set text.
TEST(EString, CompareNoCaseAndSets)
{
    EXPECT_EQ(0, EString(L"abc").CompareNoCase(L"ABC"));
    EXPECT_LT(EString(L"abc").CompareNoCase(L"abd"), 0);
    EXPECT_TRUE(EString::IsInSet(L',', L".,;"));
    EXPECT_FALSE(EString::IsInSet(L'x', L".,;"));
}

TEST(EString, LoadStringOfAMissingEntryLeavesTheText)
{
    EString s(L"before");
    // An ID with no string entry makes LoadString return false without clearing the text.
    EXPECT_FALSE(s.LoadString(64999));
    EXPECT_EQ(std::wstring(L"before"), s);
    EXPECT_TRUE(s.LoadString(IDS_PRODUCT_NAME));
    EXPECT_EQ(std::wstring(L"Quorvelant"), s);
}

// The one rule for hours: a tenth, halves away from zero, the binary noise of a length made from clock times
// rounded as the time it stands for.
TEST(AdvMath, RoundHoursTakesOneDecimalWithHalvesAwayFromZero)
{
    // Worked rows: 105/60 and the clock-time difference (10.75 − 9)/24·24 are both meant as 1.75,
    // but their binary error must not drop them to 1.7. 1.7499999999 also counts as the half,
    // while 1.74 still goes down. Negative halves move away from zero (-0.25 → -0.3), and -0.04
    // lands on 0.0.
    const struct {
        double hours;
        double expected;
    } cases[] = {
        {1.75, 1.8},         {105.0 / 60.0, 1.8},       {(10.75 / 24.0 - 9.0 / 24.0) * 24.0, 1.8},
        {1.7499999999, 1.8}, {1.74, 1.7},               {0.05, 0.1},
        {3.0 / 60.0, 0.1},   {0.0499999999, 0.1},       {0.049, 0.0},
        {0.15, 0.2},         {0.25, 0.3},               {2.0, 2.0},
        {-0.25, -0.3},       {-1.75, -1.8},             {-0.04, 0.0},
        {1234.55, 1234.6},   {0.0, 0.0},                {7.3, 7.3},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.expected, AdvMath::RoundHours(c.hours)) << c.hours;
        // Exactly the tenth the text "%.1f" names, so a stored value reads back as the same text.
        EXPECT_DOUBLE_EQ(AdvMath::RoundHours(c.hours), AdvMath::RoundHours(AdvMath::RoundHours(c.hours))) << c.hours;
    }
    // With "%.1f", a negative zero would print as "-0.0", so RoundHours must return a plain zero.
    EXPECT_FALSE(std::signbit(AdvMath::RoundHours(-0.04))) << "no negative zero";
}

// Unlike RoundHours, Round moves halves toward positive infinity: 2.5 → 3 but -2.5 → -2. Compare
// answers -1, 0 or 1. Power takes a whole exponent, so 10^-2 is 0.01 and any base to the 0 is 1.
TEST(AdvMath, RoundHalfUpCompareAndPower)
{
    EXPECT_DOUBLE_EQ(2.13, AdvMath::Round(2.125, 2));
    EXPECT_DOUBLE_EQ(-2.0, AdvMath::Round(-2.5, 0));
    EXPECT_DOUBLE_EQ(3.0, AdvMath::Round(2.5, 0));
    EXPECT_DOUBLE_EQ(1.2, AdvMath::Round(1.24, 1));
    EXPECT_EQ(0, AdvMath::Compare(1.0, 1.0));
    EXPECT_EQ(-1, AdvMath::Compare(1.0, 1.5));
    EXPECT_EQ(1, AdvMath::Compare(2.0, 1.5));
    EXPECT_DOUBLE_EQ(1000.0, AdvMath::Power(10.0, 3));
    EXPECT_DOUBLE_EQ(1.0, AdvMath::Power(7.0, 0));
    EXPECT_DOUBLE_EQ(0.01, AdvMath::Power(10.0, -2));
}

// Turns a clock time into the fraction of a day it stands for. For example, Time(12, 0) is
// 43200/86400 = 0.5.
double Time(int h, int m, int s = 0) { return (h * 3600 + m * 60 + s) / 86400.0; }

// SnapToGrid drops the whole-day part (45000, 44000) and counts only whole minutes. 09:07:59 snaps
// like 09:07, under the 7.5-minute midpoint, to 09:00, while 09:08 goes to 09:15. 23:53 rounds up
// to midnight and comes back as 1.0, not 0.
TEST(CTimeGridCalc, SnapsToTheNearestStep)
{
    EXPECT_DOUBLE_EQ(Time(9, 0), CTimeGridCalc::SnapToGrid(45000 + Time(9, 7, 59), 15));
    EXPECT_DOUBLE_EQ(Time(9, 15), CTimeGridCalc::SnapToGrid(45000 + Time(9, 8), 15));
    EXPECT_DOUBLE_EQ(1.0, CTimeGridCalc::SnapToGrid(Time(23, 53), 15));
    EXPECT_DOUBLE_EQ(Time(10, 30), CTimeGridCalc::SnapToGrid(Time(10, 30), 30));
    // Every minute of the day that lies on the grid stays where it is.
    for (int minute = 0; minute < 1440; minute += 5)
        EXPECT_DOUBLE_EQ(minute / 1440.0, CTimeGridCalc::SnapToGrid(44000 + minute / 1440.0, 5)) << minute;
}

// SnapWithinDay clamps to the day. Times before 0 become 0.0. Times from 1.0 on become the last
// grid step before midnight: 23:45 for 15, 23:59 for 1, 23:55 for 5. A step of zero or less
// returns the time unchanged.
TEST(CTimeGridCalc, SnapsWithinTheDay)
{
    struct Case {
        double time;
        int step;
        double snapped;
    } cases[] = {
        {Time(14, 20), 15, Time(14, 15)},
        {-Time(1, 30), 15, 0.0},        // above the first row: not mirrored to 01:30
        {-0.5, 30, 0.0},
        {Time(23, 53), 15, Time(23, 45)},  // never 24:00, which is 00:00 of the same day
        {1.2, 15, Time(23, 45)},           // below the last row: not wrapped
        {1.2, 1, Time(23, 59)},
        {1.2, 5, Time(23, 55)},
        {Time(9, 7), 0, Time(9, 7)},
        {Time(9, 7), -5, Time(9, 7)},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.snapped, CTimeGridCalc::SnapWithinDay(c.time, c.step)) << c.time << " " << c.step;
}

// BoolSwitch sets the flag to 1 and its destructor writes 0, not a restored value. When the inner
// guard ends, the flag is already clear while the outer guard still lives.
TEST(BoolSwitch, NestedGuardsLeaveTheFlagClear)
{
    int flag = 0;
    {
        BoolSwitch outer(&flag);
        EXPECT_EQ(1, flag);
        {
            BoolSwitch inner(&flag);
            EXPECT_EQ(1, flag);
        }
        EXPECT_EQ(0, flag);
    }
    EXPECT_EQ(0, flag);
}

} // namespace
