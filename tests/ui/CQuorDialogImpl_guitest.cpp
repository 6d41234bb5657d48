// Where the dialog base puts its dialogs: back at the stored place once they have been made, at the resource place
// when restoring is off or the stored place has no area, and the place written when they are hidden or closed;
// modeless runs hide on OK and Cancel.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "core/Options.h"
#include "core/Resource.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/ui/SampleDialogs.h"

namespace {

using samples::ExchangeSample;
using samples::PlacementSample;
using samples::StoredPlacement;
using testing_support::ModalDriver;
using testing_support::PressButton;

class DialogPlacement : public testing::Test {
protected:
    void SetUp() override
    {
        samples::LoadTranslations();
        samples::ForgetPlacement(kName);
        samples::ForgetPlacement(L"TestExchangeSample");
    }
    void TearDown() override { TranslationTable.Clear(); }

    static constexpr const wchar_t* kName = L"TestPlacement";
};

RECT WindowRectOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}
std::string Describe(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}
#define EXPECT_RECT_EQ(a, b) EXPECT_TRUE(EqualRect(&(a), &(b))) << Describe(a) << " is not " << Describe(b)

// Moves a dialog somewhere else and makes it larger; answers where it now is.
RECT MoveElsewhere(HWND dialog, int x, int y)
{
    RECT now = WindowRectOf(dialog);
    SetWindowPos(dialog, nullptr, x, y, now.right - now.left + 40, now.bottom - now.top + 30, SWP_NOZORDER);
    return WindowRectOf(dialog);
}

TEST_F(DialogPlacement, ComesBackOnceMadeAlsoForALaterObject)
{
    RECT resourcePlace{};
    RECT moved{};
    {
        PlacementSample first(kName);
        ModalDriver driver([&](HWND d) {
            resourcePlace = WindowRectOf(d);
            EXPECT_RECT_EQ(resourcePlace, first.atOpen) << "nothing stored: the resource place";
            testing_support::SaveScreenshot(d);
            moved = MoveElsewhere(d, 310, 240);
            PressButton(d, IDCANCEL);
        });
        EXPECT_EQ(first.DoModal(nullptr), IDCANCEL);
        EXPECT_TRUE(driver.AllRan());
    }
    RECT stored = StoredPlacement(kName);
    EXPECT_RECT_EQ(stored, moved) << "written when it closed";

    // A new object of the same name (as in a later run of the program).
    PlacementSample second(kName);
    RECT shown{};
    ModalDriver driver([&](HWND d) {
        shown = WindowRectOf(d);
        PressButton(d, IDOK);
    });
    EXPECT_EQ(second.DoModal(nullptr), IDOK);
    EXPECT_RECT_EQ(second.atOpen, resourcePlace) << "it is made at the resource place";
    EXPECT_EQ(second.restores, 1) << "and moved once its loop runs";
    EXPECT_RECT_EQ(second.beforeRestore, resourcePlace);
    EXPECT_RECT_EQ(shown, moved);
}

TEST_F(DialogPlacement, RestoringTurnedOffOpensAtTheResourcePlaceButStillWrites)
{
    Options::SetKeyDword(kName, L"Left", 500);
    Options::SetKeyDword(kName, L"Top", 400);
    Options::SetKeyDword(kName, L"Right", 900);
    Options::SetKeyDword(kName, L"Bottom", 700);
    PlacementSample dialog(kName);
    dialog.restorePlacement = false;
    RECT moved{};
    ModalDriver driver([&](HWND d) {
        testing_support::PumpFor(200);
        RECT now = WindowRectOf(d);
        EXPECT_RECT_EQ(now, dialog.atOpen);
        moved = MoveElsewhere(d, 200, 150);
        PressButton(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
    EXPECT_EQ(dialog.restores, 0);
    RECT stored = StoredPlacement(kName);
    EXPECT_RECT_EQ(stored, moved);
}

// A stored rectangle without area (inverted, or only "Left" written before the write was cut off) would bring
// the dialog back without size; it is not applied.
TEST_F(DialogPlacement, StoredRectangleWithoutAreaIsIgnored)
{
    struct Case {
        const char* what;
        int left, top, right, bottom;  // -1: not stored
    } cases[] = {
        {"left beyond right", 600, 100, 300, 400},
        {"top beyond bottom", 100, 500, 400, 200},
        {"no area at all", 0, 0, 0, 0},
        {"only the left edge", 1100, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        samples::ForgetPlacement(kName);
        const std::pair<const wchar_t*, int> values[] = {
            {L"Left", c.left}, {L"Top", c.top}, {L"Right", c.right}, {L"Bottom", c.bottom}};
        for (const auto& value : values) {
            if (value.second != -1)
                Options::SetKeyDword(kName, value.first, value.second);
        }
        PlacementSample dialog(kName);
        RECT shown{};
        ModalDriver driver([&](HWND d) {
            testing_support::PumpFor(100);
            shown = WindowRectOf(d);
            PressButton(d, IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(nullptr), IDCANCEL);
        EXPECT_EQ(dialog.restores, 1);
        EXPECT_RECT_EQ(shown, dialog.atOpen);
        EXPECT_GT(shown.right - shown.left, 0);
    }
}

TEST_F(DialogPlacement, StoredPlaceOffTheScreenComesBackOntoIt)
{
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    Options::SetKeyDword(kName, L"Left", screen.right + 500);
    Options::SetKeyDword(kName, L"Right", screen.right + 800);
    Options::SetKeyDword(kName, L"Top", 100);
    Options::SetKeyDword(kName, L"Bottom", 300);
    PlacementSample dialog(kName);
    RECT shown{};
    ModalDriver driver([&](HWND d) {
        shown = WindowRectOf(d);
        PressButton(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(nullptr), IDCANCEL);
    RECT expected{screen.right - 300, 100, screen.right, 300};
    EXPECT_RECT_EQ(shown, expected);
}

// A modeless dialog is made once and then shown and hidden: OK and Cancel hide it and write its place, an OK
// whose exchange fails does neither, and destroying it writes the place once more.
TEST_F(DialogPlacement, ModelessOkAndCancelHideAndSaveDestroySavesAgain)
{
    ExchangeSample dialog;
    ASSERT_NE(dialog.Create(nullptr), nullptr);
    EXPECT_FALSE(dialog.modal);
    dialog.Show();
    testing_support::PumpPending();

    MSG tab{GetDlgItem(dialog, IDC_TEST_NAME), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_TRUE(dialog.PreTranslateMessage(&tab)) << "the dialog's own keys";

    SetDlgItemTextW(dialog, IDC_TEST_COUNT, L"0");
    {
        // The box that names the field is answered.
        testing_support::ModalDriver box([](HWND b) { PressButton(b, IDOK); });
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(box.AllRan());
    }
    EXPECT_TRUE(dialog.IsVisible()) << "a refused OK does not hide it";
    EXPECT_FALSE(samples::HasStoredPlacement(L"TestExchangeSample")) << "nor write its place";
    EXPECT_EQ(dialog.okSaved, 0);

    SetDlgItemTextW(dialog, IDC_TEST_COUNT, L"12");
    RECT okBefore = kit::Window(GetDlgItem(dialog, IDOK)).RectInParent();
    RECT first = MoveElsewhere(dialog, 150, 120);
    RECT okAfter = kit::Window(GetDlgItem(dialog, IDOK)).RectInParent();
    EXPECT_EQ(okAfter.left - okBefore.left, 40) << "the resize map moves OK with the grown dialog";
    EXPECT_EQ(okAfter.top - okBefore.top, 30);
    testing_support::SaveScreenshot(dialog, L"modeless-grown");
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_NE(dialog.m_hWnd, nullptr) << "hidden, not ended";
    EXPECT_EQ(dialog.count, 12);
    EXPECT_EQ(dialog.okSaved, 1);
    RECT stored = StoredPlacement(L"TestExchangeSample");
    EXPECT_RECT_EQ(stored, first);

    dialog.Show();
    RECT second = MoveElsewhere(dialog, 260, 200);
    SetDlgItemTextW(dialog, IDC_TEST_COUNT, L"13");
    PressButton(dialog, IDCANCEL);
    ASSERT_TRUE(testing_support::PumpUntil([&] { return !dialog.IsVisible(); }));
    EXPECT_EQ(dialog.count, 12) << "Cancel reads nothing";
    stored = StoredPlacement(L"TestExchangeSample");
    EXPECT_RECT_EQ(stored, second);

    RECT third = MoveElsewhere(dialog, 330, 90);
    dialog.Destroy();
    stored = StoredPlacement(L"TestExchangeSample");
    EXPECT_RECT_EQ(stored, third);
}

} // namespace
