/*
 * Checks WeekRange, which cuts its ends to whole days, compares them and formats them, and
 * ReportWeekList, which gives custom weeks first, newest first, and then three fixed weeks: this
 * week, last week and the week before. Custom weeks outlive a single list object: a list that
 * calls Keep leaves its added weeks for later lists, and one destroyed without Keep removes the
 * weeks it added. Week starts depend on the Options start-of-week setting.
 */
#include <gtest/gtest.h>
#include "core/DateTime.h"
#include "core/Options.h"
#include "model/DateHelpers.h"
#include "model/ReportWeekList.h"
#include "support/Locales.h"

namespace {

const double kMonday = 45103; // 2023-06-26

void ExpectRange(const ReportWeekList& list, int i, double start, double end)
{
    // The outputs start at -1, so a call that leaves them unset fails the check.
    double s = -1, e = -1;
    list.GetRange(i, s, e);
    EXPECT_EQ(start, s) << "position " << i;
    EXPECT_EQ(end, e) << "position " << i;
}

} // namespace

using WeekRangeRecord = testing_support::EnglishLocaleTest;

TEST_F(WeekRangeRecord, CutToWholeDaysAndCompared)
{
    // The fractions are dropped from both ends, so kMonday + 0.7 to + 6.2 becomes kMonday to
    // kMonday + 6.
    WeekRange week(kMonday + 0.7, kMonday + 6.2);
    EXPECT_EQ(kMonday, week.GetStart());
    EXPECT_EQ(kMonday + 6, week.GetEnd());
    EXPECT_TRUE(week == WeekRange(kMonday, kMonday + 6));
    EXPECT_FALSE(week == WeekRange(kMonday, kMonday + 5));
    EXPECT_EQ(L"6/26/2023-7/2/2023", week.GetText()); // en_US short dates
}

TEST(ReportWeeks, CustomWeeksComeFirstNewestFirstThenTheFixedWeeks)
{
    Options::SetStartOfWeek(2);
    double thisWeek = GetStartOfCurrentWeek();
    ReportWeekList list;
    EXPECT_EQ(0, list.GetCustomCount());
    ExpectRange(list, 0, thisWeek, thisWeek + 6);
    ExpectRange(list, 1, thisWeek - 7, thisWeek - 1);
    ExpectRange(list, 2, thisWeek - 14, thisWeek - 8);
    // Positions past the fixed weeks fall back to this week.
    ExpectRange(list, 3, thisWeek, thisWeek + 6); // "custom week..." and beyond
    ExpectRange(list, 99, thisWeek, thisWeek + 6);

    EXPECT_EQ(1, list.AddWeek(kMonday, kMonday + 6));
    EXPECT_EQ(1, list.AddWeek(kMonday + 7.5, kMonday + 13.5));
    // kMonday + 6.9 cuts to the same days as an existing week, so nothing is added.
    EXPECT_EQ(0, list.AddWeek(kMonday, kMonday + 6.9)); // the same days
    EXPECT_EQ(2, list.GetCustomCount());
    EXPECT_TRUE(list.Contains(WeekRange(kMonday, kMonday + 6)));
    // The week added later is listed first, and the fixed weeks move down by the number of custom
    // weeks.
    ExpectRange(list, 0, kMonday + 7, kMonday + 13);
    ExpectRange(list, 1, kMonday, kMonday + 6);
    ExpectRange(list, 2, thisWeek, thisWeek + 6);
    ExpectRange(list, 3, thisWeek - 7, thisWeek - 1);
    EXPECT_EQ(WeekRange(kMonday, kMonday + 6).GetText(), list.GetText(1));
    // Fixed weeks and negative positions have no text.
    EXPECT_EQ(L"", list.GetText(2));
    EXPECT_EQ(L"", list.GetText(-1));
}

TEST(ReportWeeks, ACancelledDialogTakesItsWeeksAwayAConfirmedOneLeavesThem)
{
    {
        ReportWeekList kept;
        kept.AddWeek(kMonday, kMonday + 6);
        kept.Keep();
    }
    {
        ReportWeekList cancelled;
        EXPECT_EQ(1, cancelled.GetCustomCount());
        // This week was kept by the earlier list, so cancelling this list does not remove it.
        EXPECT_EQ(0, cancelled.AddWeek(kMonday, kMonday + 6)); // already there: not this dialog's
        EXPECT_EQ(1, cancelled.AddWeek(kMonday + 7, kMonday + 13));
        EXPECT_EQ(1, cancelled.AddWeek(kMonday + 14, kMonday + 20));
        EXPECT_EQ(3, cancelled.GetCustomCount());
    }
    // Only the kept week remains; the weeks added by the cancelled list are gone.
    ReportWeekList next;
    EXPECT_EQ(1, next.GetCustomCount());
    EXPECT_TRUE(next.Contains(WeekRange(kMonday, kMonday + 6)));
    EXPECT_FALSE(next.Contains(WeekRange(kMonday + 7, kMonday + 13)));
}
