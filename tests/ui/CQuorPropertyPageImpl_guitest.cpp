// An option page on the page base, in a property sheet: translated with its tab, filled from its members, and read
// back when the sheet applies.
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

        SetDlgItemTextW(page, IDC_TEST_HOURS, L"30");
        SendDlgItemMessageW(page, IDC_TEST_DONE, BM_SETCHECK, BST_UNCHECKED, 0);
        testing_support::PressButton(d, IDOK);
    });
    EXPECT_GT(sheet.DoModal(nullptr), 0);
    EXPECT_TRUE(driver.AllRan());
    EXPECT_EQ(page.applies, 1);
    EXPECT_DOUBLE_EQ(page.hours, 7.5) << "30 is outside 0..24";
    EXPECT_FALSE(page.done);
}

} // namespace
