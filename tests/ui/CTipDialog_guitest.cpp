// The tip of the day and the About box on the test display: the tip shown and stepped through with "Next", the
// start-up choice stored by "Close" but not by Esc, the painted panel, where the dialog opens; the About box's
// product line with the version.
#include <gtest/gtest.h>
#include <windows.h>
#include <cwctype>
#include <string>
#include <vector>
#include "core/Options.h"
#include "core/Resource.h"
#include "resources/resource.h"
#include "ui/CAboutDlg.h"
#include "ui/CTipDialog.h"
#include "ui/TipReader.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"

namespace {

using testing_support::ModalDriver;
using testing_support::PressButton;
using testing_support::WindowText;

// Reads the four edges stored under the given key through Options, with 0 for any edge never
// written; if the dialog stored nothing, the result is an empty rectangle at the origin, and a
// comparison with a real placement fails.
RECT StoredPlacement(const wchar_t* name)
{
    return RECT{Options::GetKeyDword(name, L"Left", 0), Options::GetKeyDword(name, L"Top", 0),
                Options::GetKeyDword(name, L"Right", 0), Options::GetKeyDword(name, L"Bottom", 0)};
}

// Each test starts from the first tip, with the start-up option on and no TipDialog key, so the
// index, the option and the placement read back afterwards are only what that test's dialog wrote.
class TipOfTheDay : public testing::Test {
protected:
    void SetUp() override
    {
        LoadLanguage();
        // The expected texts come from a fresh TipReader rather than from the dialog, so the tip
        // the dialog shows is checked against the file's own order.
        tips = TipReader().tips;
        // Stops the test before any dialog opens when the tips list is short or was not found.
        ASSERT_GE(tips.size(), 4u) << "the program's tips file is beside the tests";
        Options::SetTipIndex(0);
        Options::SetShowTipOnSturtup(1);
        // Deleting the whole TipDialog key removes any placement an earlier run wrote, so
        // StoredPlacement later sees only this dialog's values.
        RegDeleteTreeW(HKEY_CURRENT_USER, Options::GetKeyPath(L"TipDialog").c_str());
    }
    void TearDown() override { TranslationTable.Clear(); }

    // Only BST_CHECKED counts; an unchecked or indeterminate box both give false.
    static bool IsChecked(HWND dialog, int id)
    {
        return SendMessageW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }

    std::vector<EString> tips;
};

TEST_F(TipOfTheDay, OpensOnTheIndexedTipAndNextStepsOnToTheFirstAgain)
{
    // With n tips the dialog opens on tip n-2, shows n-1 after the first Next and tip 0 after the
    // second, so the stepping has to wrap once.
    Options::SetTipIndex(static_cast<int>(tips.size()) - 2);
    CTipDialog dialog;
    std::vector<std::wstring> shown;
    std::vector<int> indexes;
    ModalDriver driver([&](HWND d) {
        shown.push_back(dialog.infoFrame.GetTip());
        indexes.push_back(Options::GetTipIndex());
        // The translated texts; the panel sits where the placeholder was, which is gone.
        EXPECT_EQ(WindowText(d), L"Tip of the Day");
        EXPECT_EQ(WindowText(GetDlgItem(d, IDC_TIP_SHOW_ON_STARTUP)), L"&Show tips at startup");
        EXPECT_EQ(WindowText(GetDlgItem(d, IDC_TIP_NEXT)), L"&Next Tip");
        EXPECT_EQ(WindowText(GetDlgItem(d, IDOK)), L"Close");
        // The placeholder control is gone once the panel has taken its place, so GetDlgItem finds
        // nothing under its id.
        EXPECT_EQ(GetDlgItem(d, IDC_TIP_PANEL), nullptr);
        EXPECT_EQ(testing_support::ClassNameOf(dialog.infoFrame), L"InfoFrame");
        EXPECT_TRUE(dialog.infoFrame.ExStyle() & WS_EX_CLIENTEDGE);
        EXPECT_TRUE(IsChecked(d, IDC_TIP_SHOW_ON_STARTUP)) << "the option is on";
        testing_support::SaveScreenshot(d);
        for (int i = 0; i < 2; ++i) {
            // SendMessageW waits for the handler to return, so the tip and the index read on the
            // next lines already reflect this step.
            SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_TIP_NEXT, BN_CLICKED), 0);
            shown.push_back(dialog.infoFrame.GetTip());
            indexes.push_back(Options::GetTipIndex());
        }
        PressButton(d, IDOK);
    });
    // The driver's callback runs while DoModal is in its loop; the checks after it see the state
    // left once the dialog closed.
    EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
    ASSERT_TRUE(driver.AllRan());
    size_t count = tips.size();
    EXPECT_EQ(shown, (std::vector<std::wstring>{tips[count - 2], tips[count - 1], tips[0]}));
    // The stored index is always one past the tip just shown and is not wrapped until the next
    // show: n-1 after tip n-2, n after tip n-1, then 1 after tip 0.
    EXPECT_EQ(indexes, (std::vector<int>{static_cast<int>(count) - 1, static_cast<int>(count), 1}));
}

TEST_F(TipOfTheDay, CloseStoresTheStartUpChoiceAndEscLeavesIt)
{
    // before is the option stored beforehand, boxAtClose the check state set in the dialog, button
    // how it is closed and after the option expected afterwards; for example, "cleared, Esc"
    // stores 1, clears the box, presses Esc and must still read 1.
    struct Case {
        const char* what;
        int before;
        int boxAtClose;
        int button;
        int after;
    } cases[] = {
        {"cleared, Close", 1, BST_UNCHECKED, IDOK, 0},
        {"cleared, Esc", 1, BST_UNCHECKED, IDCANCEL, 1},
        {"ticked, Close", 0, BST_CHECKED, IDOK, 1},
        {"ticked, Esc", 0, BST_CHECKED, IDCANCEL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Options::SetShowTipOnSturtup(c.before);
        CTipDialog dialog;
        bool shownAsStored = false;
        ModalDriver driver([&](HWND d) {
            // Compares the box with before being non-zero, so any non-zero stored value counts as
            // on; it is recorded here and checked after DoModal returns.
            shownAsStored = IsChecked(d, IDC_TIP_SHOW_ON_STARTUP) == (c.before != 0);
            SendMessageW(GetDlgItem(d, IDC_TIP_SHOW_ON_STARTUP), BM_SETCHECK, static_cast<WPARAM>(c.boxAtClose), 0);
            if (c.button == IDCANCEL) {
                // Esc as typed: the dialog's loop turns it into Cancel.
                HWND focus = GetFocus();
                // Posted rather than sent, so the key reaches the modal loop's queue the way a
                // typed key does, and the loop turns it into IDCANCEL.
                PostMessageW(focus ? focus : d, WM_KEYDOWN, VK_ESCAPE, 0);
            } else {
                PressButton(d, IDOK);
            }
        });
        // The returned id is the button used, so Esc must give IDCANCEL, just as the Cancel button
        // would.
        EXPECT_EQ(dialog.DoModal(nullptr), c.button);
        EXPECT_TRUE(driver.AllRan());
        EXPECT_TRUE(shownAsStored) << "the box starts as the option is";
        EXPECT_EQ(Options::GetShowTipOnSturtup(), c.after);
    }
}

TEST_F(TipOfTheDay, OpensWhereItsResourcePutsItAndStillWritesItsPlace)
{
    // A place stored earlier is not used...
    Options::SetKeyDword(L"TipDialog", L"Left", 3);
    // These four values make a 500 by 400 rectangle at (3, 5); the checks after DoModal require
    // that the dialog opened at neither that left edge nor that width.
    Options::SetKeyDword(L"TipDialog", L"Top", 5);
    Options::SetKeyDword(L"TipDialog", L"Right", 503);
    Options::SetKeyDword(L"TipDialog", L"Bottom", 405);
    RECT atOpen{};
    RECT atClose{};
    CTipDialog dialog;
    ModalDriver driver([&](HWND d) {
        // Pumps for 200 ms before reading the rectangle, so any position set after the dialog
        // appears is part of atOpen.
        testing_support::PumpFor(200);
        GetWindowRect(d, &atOpen);
        // Moves the dialog to (40, 60) and keeps its size; atClose is then the rectangle the key
        // must hold once IDOK closes it.
        SetWindowPos(d, nullptr, 40, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        GetWindowRect(d, &atClose);
        PressButton(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
    ASSERT_TRUE(driver.AllRan());
    EXPECT_NE(atOpen.left, 3);
    EXPECT_NE(atOpen.right - atOpen.left, 500) << "the resource's size";
    // ... but the place at closing is written.
    RECT stored = StoredPlacement(L"TipDialog");
    // EqualRect compares all four edges, so the stored right and bottom have to follow the move as
    // well as left and top.
    EXPECT_TRUE(EqualRect(&stored, &atClose));
}

TEST_F(TipOfTheDay, ThePanelPaintsTheBarTheIconTheHeadingTheRuleAndTheTip)
{
    CTipDialog dialog;
    testing_support::WindowImage image;
    ModalDriver driver([&](HWND d) {
        // Captured while the dialog is open, since the panel window goes away with the dialog.
        image = testing_support::PrintClient(dialog.infoFrame);
        PressButton(d, IDOK);
    });
    dialog.DoModal(nullptr);
    ASSERT_TRUE(driver.AllRan());
    ASSERT_FALSE(image.Empty());
    const COLORREF grey = RGB(0x99, 0x99, 0x99);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    int w = image.Width();
    int h = image.Height();

    // The bar down the left, 60 pixels wide, the icon on it at (14, 14).
    EXPECT_EQ(image.CountInClient(RECT{0, 0, 60, 12}, grey), 60 * 12);
    // The bar must be solid grey across its 60 columns above row 12 and from row 50 down; rows 12
    // to 49 are left out around the 32-pixel icon drawn from row 14.
    EXPECT_EQ(image.CountInClient(RECT{0, 50, 60, h}, grey), 60 * (h - 50));
    EXPECT_EQ(image.AtClient(60, h - 1), window) << "the bar ends at 60";
    // At least 300 of the 1024 pixels in the icon's 32 by 32 square must differ from grey for the
    // icon to count as drawn.
    EXPECT_GT(32 * 32 - image.CountInClient(RECT{14, 14, 46, 46}, grey), 300) << "the icon is drawn";
    // The 14 columns left of the icon are grey over the first 50 rows, so the icon cannot begin
    // further left than x = 14.
    EXPECT_EQ(image.CountInClient(RECT{0, 0, 14, 50}, grey), 14 * 50) << "the icon starts at 14";
    // The rule under the heading, rows 33 and 34, from the bar to the right edge.
    EXPECT_EQ(image.CountInClient(RECT{60, 33, w, 35}, grey), 2 * (w - 60));
    // Window-coloured pixels at rows 32 and 35 near the right edge make the rule exactly two rows
    // thick there.
    EXPECT_EQ(image.AtClient(w - 3, 32), window);
    EXPECT_EQ(image.AtClient(w - 3, 35), window);
    // The heading and the tip are written (dark pixels) right of the bar.
    auto inked = [&](RECT r) {
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                COLORREF p = image.AtClient(x, y);
                // A pixel counts as ink when its red, green and blue add up to less than 200; grey
                // adds up to 3 * 0x99 = 459, so neither the bar, the rule nor the background
                // counts.
                count += GetRValue(p) + GetGValue(p) + GetBValue(p) < 200;
            }
        return count;
    };
    // Starting at x = 65 skips the bar and a margin; the heading lies above the rule at row 33,
    // and the tip lies from row 40 down.
    EXPECT_GT(inked(RECT{65, 0, w, 33}), 20) << "the heading";
    EXPECT_GT(inked(RECT{65, 40, w, h}), 20) << "the tip";
}

TEST(AboutBox, ShowsTheProductLineDirectlyFollowedByTheVersion)
{
    EString version = CAboutDlg::GetVersion();
    ASSERT_FALSE(version.empty()) << "the executable has a version resource";
    std::vector<int> parts;
    size_t start = 0;
    for (size_t i = 0; i <= version.size(); ++i) {
        if (i == version.size() || version[i] == L'.') {
            // An empty part fails, so a leading, trailing or doubled dot is rejected.
            ASSERT_GT(i, start) << "a number between the dots";
            for (size_t j = start; j < i; ++j)
                ASSERT_TRUE(iswdigit(version[j]));
            // The digit check before this line stops the test on any other character, so stoi here
            // always parses a whole run of digits.
            parts.push_back(std::stoi(version.substr(start, i - start)));
            start = i + 1;
        }
    }
    EXPECT_EQ(parts.size(), 4u);

    // Both OK and Cancel close the box and come back from DoModal as given; the version line and
    // the caption are checked either way.
    for (int button : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(button);
        CAboutDlg about;
        std::wstring line, caption;
        ModalDriver driver([&](HWND d) {
            line = WindowText(GetDlgItem(d, IDC_ABOUT_VERSION));
            caption = WindowText(d);
            if (button == IDOK)
                testing_support::SaveScreenshot(d);
            PressButton(d, button);
        });
        EXPECT_EQ(about.DoModal(nullptr), button);
        EXPECT_TRUE(driver.AllRan());
        // The label must be the product text, then "v", then the version exactly as GetVersion
        // returns it, with no space between them.
        EXPECT_EQ(line, L"Quorvelant v" + version);
        EXPECT_EQ(caption, L"About");
    }
}

} // namespace
