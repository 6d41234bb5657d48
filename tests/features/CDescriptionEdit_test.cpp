// What the description edit's shortcuts type: the date (short, or long under "IsLongDateFormat"), the time in the
// user's clock format, and both with a blank; on the 24-hour clock of de-DE too.
#include <gtest/gtest.h>
#include <windows.h>
#include "core/DateTime.h"
#include "core/Options.h"
#include "features/CDescriptionEdit.h"
#include "model/DateHelpers.h"
#include "support/Locales.h"

namespace {

// 2 March 2024, 14:05.
double FixedNow()
{
    // The same moment is given to edit.clock in every test, so each shortcut formats a known time.
    return DateTime(2024, 3, 2, 14, 5, 0);
}

class DescriptionEditText : public testing_support::EnglishLocaleTest {
protected:
    // The short date is forced here and the earlier setting restored in TearDown, so the shared
    // option does not leak into other tests.
    void SetUp() override
    {
        testing_support::EnglishLocaleTest::SetUp();
        previousLongDate = Options::GetIsLongDateFormat();
        Options::SetIsLongDateFormat(0);
        edit.clock = FixedNow;
    }
    void TearDown() override { Options::SetIsLongDateFormat(previousLongDate); }

    CDescriptionEdit edit;
    int previousLongDate = 0;
};

TEST_F(DescriptionEditText, DateTimeAndBothByTheKeyTheLongDateUnderTheOption)
{
    const EString time = edit.ShortcutText('T');
    // The English locale orders the short date as month/day/year.
    EXPECT_EQ(edit.ShortcutText('D'), EString(L"3/2/2024"));
    EXPECT_EQ(time, FormatLocaleTime(FixedNow()));
    EXPECT_NE(time.find(L"2:05"), EString::npos) << time.c_str();
    EXPECT_NE(time.find(L"PM"), EString::npos) << "the user's 12-hour clock";
    EXPECT_EQ(edit.ShortcutText('F'), L"3/2/2024 " + time);
    // Other keys give empty text. This includes lowercase 'd', so the keys are matched on their
    // exact code.
    for (UINT other : {UINT('A'), UINT('S'), UINT('Z'), UINT(VK_F3), UINT('d')})
        EXPECT_EQ(edit.ShortcutText(other), EString()) << other;

    Options::SetIsLongDateFormat(1);
    EString longDate = edit.ShortcutText('D');
    EXPECT_EQ(longDate, FormatLocaleDate(FixedNow(), true));
    EXPECT_NE(longDate.find(L"March"), EString::npos) << longDate.c_str();
    EXPECT_EQ(edit.ShortcutText('F'), longDate + L" " + time);
}

class DescriptionEditText_deDE : public testing_support::GermanLocaleTest {};

TEST_F(DescriptionEditText_deDE, TwentyFourHourTime)
{
    // This fixture has no TearDown of its own, so the test saves and restores the option itself.
    // EXPECT failures do not stop it before the restore.
    int previous = Options::GetIsLongDateFormat();
    Options::SetIsLongDateFormat(0);
    CDescriptionEdit edit;
    edit.clock = FixedNow;
    const EString date = edit.ShortcutText('D');
    EXPECT_EQ(edit.ShortcutText('T'), EString(L"14:05"));
    EXPECT_EQ(date, FormatLocaleDate(FixedNow()));
    EXPECT_NE(date.find(L"3.2024"), EString::npos) << "day, month, year: " << date.c_str();
    EXPECT_EQ(edit.ShortcutText('F'), date + L" 14:05");
    Options::SetIsLongDateFormat(previous);
}

} // namespace
