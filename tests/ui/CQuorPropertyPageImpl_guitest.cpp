// An option page on the page base, in a property sheet: translated with its tab, filled from its members, read
// back when it is left, and kept in front, with a word on why, while a field cannot take what it holds.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include <string>
#include "core/Resource.h"
#include "kit/PropertySheet.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/ui/SampleDialogs.h"

namespace {

using testing_support::WindowText;

class OptionPage : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0x0409u, GetUserDefaultLCID());
        samples::LoadTranslations();
    }
    void TearDown() override { TranslationTable.Clear(); }
};

std::wstring TabText(HWND sheet, int index)
{
    HWND tabs = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
    wchar_t text[64] = L"";
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return text;
}

TEST_F(OptionPage, TranslatedFilledAndReadBackOnApply)
{
    samples::SamplePage page;
    page.done = true;
    kit::PropertySheetDialog sheet(L"Options");
    sheet.AddPage(page.Page());
    testing_support::ModalDriver driver([&](HWND d) {
        EXPECT_EQ(TabText(d, 0), L"Sample page");
        ASSERT_NE(page.m_hWnd, nullptr);
        EXPECT_EQ(WindowText(GetDlgItem(page, IDC_TEST_LABEL)), L"Hours");
        EXPECT_EQ(WindowText(GetDlgItem(page, IDC_TEST_DONE)), L"Done");
        EXPECT_EQ(WindowText(GetDlgItem(page, IDC_TEST_HOURS)), L"7.5");
        EXPECT_EQ(SendDlgItemMessageW(page, IDC_TEST_DONE, BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_TRUE(GetWindowLongPtrW(page, GWL_STYLE) & WS_CLIPCHILDREN);
        EXPECT_EQ(SendMessageW(page, WM_GETICON, ICON_SMALL, 0), 0) << "a page has no icon of its own";
        testing_support::SaveScreenshot(d);

        SetDlgItemTextW(page, IDC_TEST_HOURS, L"8,25");
        SendDlgItemMessageW(page, IDC_TEST_DONE, BM_SETCHECK, BST_UNCHECKED, 0);
        testing_support::PressButton(d, IDOK);
    });
    EXPECT_GT(sheet.DoModal(nullptr), 0);
    EXPECT_TRUE(driver.AllRan());
    EXPECT_EQ(page.applies, 1);
    EXPECT_DOUBLE_EQ(page.hours, 8.25);
    EXPECT_FALSE(page.done);
}

// OK with what a field cannot take: the sheet stays, a box over it names the field and what it takes, the field
// gets the focus and nothing is applied; fixed, OK applies.
TEST_F(OptionPage, OkWithAFieldThatCannotTakeItsTextNamesItAndStays)
{
    using testing_support::PressButton;
    for (const wchar_t* typed : {L"abc", L"30"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(typed)));
        samples::SamplePage page;
        kit::PropertySheetDialog sheet(L"Options");
        sheet.AddPage(page.Page());
        std::wstring said;
        HWND owner = nullptr;
        testing_support::ModalDriver driver([&](HWND d) {
            SetDlgItemTextW(page, IDC_TEST_HOURS, typed);
            SendDlgItemMessageW(page, IDC_TEST_DONE, BM_SETCHECK, BST_CHECKED, 0);
            PressButton(d, IDOK);
            ASSERT_TRUE(testing_support::PumpUntil([&] { return !said.empty() && IsWindowEnabled(d); }));
            testing_support::PumpPending();
            EXPECT_TRUE(IsWindowVisible(d)) << "the sheet stays";
            EXPECT_EQ(owner, d) << "the box is the sheet's";
            EXPECT_EQ(GetFocus(), GetDlgItem(page, IDC_TEST_HOURS));
            EXPECT_EQ(WindowText(GetDlgItem(page, IDC_TEST_HOURS)), typed) << "what was typed stays";
            EXPECT_EQ(page.applies, 0);
            SetDlgItemTextW(page, IDC_TEST_HOURS, L"6");
            PressButton(d, IDOK);
        });
        driver.Then([&](HWND box) {
            said = testing_support::MessageBoxText(box);
            owner = GetWindow(box, GW_OWNER);
            testing_support::SaveScreenshot(box, L"refused");
            PressButton(box, IDOK);
        });
        EXPECT_GT(sheet.DoModal(nullptr), 0);
        EXPECT_TRUE(driver.AllRan());
        EXPECT_EQ(said, L"Hours: enter a number from 0 to 24.");
        EXPECT_EQ(page.applies, 1);
        EXPECT_DOUBLE_EQ(page.hours, 6);
        EXPECT_TRUE(page.done);
    }
}

} // namespace
