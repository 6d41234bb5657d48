// The main window's mood picker and its tip of the day and About box: the picker refilled with the moods of
// each plan loaded, a mood chosen in it recorded in the plan; the tip at start (while the start-up open runs)
// and on its command, the About box on its command, as real dialogs.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <regex>
#include <string>
#include <vector>
#include "core/Options.h"
#include "kit/ListView.h"
#include "resources/resource.h"
#include "shell/CMainFrame.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/shell/MainFrameTestSupport.h"

namespace {

using main_frame_test::CopyPlan;
using main_frame_test::MainFrame;
using testing_support::ModalDriver;
using testing_support::PressButton;
using testing_support::PumpPending;
using testing_support::PumpUntil;
using testing_support::WindowText;

// The frame with the mood list dropped down over it, as the user sees them.
void SaveOpenListScreenshot(HWND frame, HWND dropDown)
{
    testing_support::WindowImage picture = testing_support::RenderWindow(frame);
    testing_support::WindowImage list = testing_support::RenderWindow(dropDown);
    ASSERT_FALSE(picture.Empty());
    ASSERT_FALSE(list.Empty());
    RECT f{}, d{};
    GetWindowRect(frame, &f);
    GetWindowRect(dropDown, &d);
    for (int y = 0; y < list.Height(); ++y) {
        for (int x = 0; x < list.Width(); ++x) {
            int px = d.left - f.left + x, py = d.top - f.top + y;
            if (px >= 0 && py >= 0 && px < picture.Width() && py < picture.Height())
                picture.Pixels()[static_cast<size_t>(py) * static_cast<size_t>(picture.Width()) +
                                 static_cast<size_t>(px)] =
                    list.Pixels()[static_cast<size_t>(y) * static_cast<size_t>(list.Width()) +
                                  static_cast<size_t>(x)];
        }
    }
    EXPECT_TRUE(testing_support::SavePng(picture, testing_support::ScreenshotFolder() + L"\\" +
                                                      testing_support::CurrentTestName() + L"-open-list.png"));
}

class MainFrameMood : public MainFrame {
protected:
    CPsyColorButton& Picker() { return frame->MoodPicker(); }
    std::vector<std::wstring> PickerNames()
    {
        std::vector<std::wstring> names;
        for (const ColorItem& item : Picker().Items())
            names.push_back(item.name);
        return names;
    }
    HBITMAP Shown() { return reinterpret_cast<HBITMAP>(SendMessageW(Picker(), BM_GETIMAGE, IMAGE_BITMAP, 0)); }
    // The mood states of the plan that name the mood.
    int MoodStatesOf(int moodId)
    {
        std::wstring xml = frame->GetDocument().GetDataManager().GetXml();
        std::wregex state(L"<MOODSTATE[^>]*MOODID=\"" + std::to_wstring(moodId) + L"\"");
        return static_cast<int>(std::distance(std::wsregex_iterator(xml.begin(), xml.end(), state),
                                              std::wsregex_iterator()));
    }
    bool Modified() { return frame->GetDocument().IsModified() != 0; }
};

TEST_F(MainFrameMood, ALoadFillsThePickerWithThePlansMoodsAndAChoiceIsRecorded)
{
    // A new plan has no moods of its own: it shows the default ones and is not changed by that.
    EXPECT_EQ(Picker().Items().size(), 20u);
    EXPECT_FALSE(Modified());
    EXPECT_EQ(GetDlgCtrlID(Picker()), IDC_MOOD_PICKER);

    // The hand-written plan: Creative (11ee11), Angry (ff0000), Plain (no colour), in the plan's order; its
    // current mood is Angry.
    std::wstring path = CopyPlan(testing_support::MakeTempFolder(L"moods"), L"Moods.qrv");
    ASSERT_EQ(frame->GetDocument().OpenDocument(path), 1);
    EXPECT_EQ(PickerNames(), (std::vector<std::wstring>{L"Creative", L"Angry", L"Plain"}));
    ASSERT_EQ(Picker().Items().size(), 3u);
    EXPECT_EQ(Picker().Items()[0].color, RGB(0x11, 0xee, 0x11));
    EXPECT_EQ(Picker().Items()[1].color, RGB(0xff, 0x00, 0x00));
    EXPECT_EQ(Picker().Items()[0].data, 1);
    EXPECT_EQ(Picker().Items()[2].data, 3);
    EXPECT_EQ(Picker().GetSelectedData(), 2);
    EXPECT_EQ(Shown(), Picker().Items()[1].PeekBitmap());
    EXPECT_FALSE(Modified());

    // The user clicks the picker and chooses Creative with Enter.
    int creativeBefore = MoodStatesOf(1);
    SendMessageW(Picker(), BM_CLICK, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(Picker().GetDropDown()) != FALSE; }))
        << "the click reaches the picker through the holder and the rebar";
    PumpPending();
    kit::ListView list(Picker().GetList());
    ASSERT_EQ(list.ItemCount(), 3);
    EXPECT_EQ(list.ItemText(0), L"Creative");
    EXPECT_EQ(list.FirstSelected(), std::optional<int>(1)) << "the current mood is selected";
    SaveOpenListScreenshot(*frame, Picker().GetDropDown());
    // Keys typed there are the list's: none of them runs a command of the frame (Delete deletes no task).
    MSG del{list, WM_KEYDOWN, VK_DELETE, 0, 0, {0, 0}};
    EXPECT_FALSE(frame->PreTranslateMessage(&del));
    list.SelectOnly(0);
    SendMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
    PumpPending();
    EXPECT_FALSE(IsWindowVisible(Picker().GetDropDown()));
    EXPECT_EQ(frame->GetDocument().GetCurrentMood(), 1);
    EXPECT_EQ(frame->GetDocument().GetDataManager().GetCurrentMoodId(), 1);
    EXPECT_EQ(MoodStatesOf(1), creativeBefore + 1) << "a mood state of Creative is added";
    EXPECT_EQ(Shown(), Picker().Items()[0].PeekBitmap());
    EXPECT_TRUE(Modified());

    // Another plan brings its own current mood, not the one chosen in the plan before.
    frame->GetDocument().SetModified(0);
    std::wstring other = CopyPlan(testing_support::MakeTempFolder(L"moods-again"), L"Other.qrv");
    ASSERT_EQ(frame->GetDocument().OpenDocument(other), 1);
    EXPECT_EQ(Picker().GetSelectedData(), 2);
    EXPECT_EQ(frame->GetDocument().GetCurrentMood(), 2);
}

TEST_F(MainFrameMood, TheTipOpensAtStartWhileTheStartUpOpenRunsAndOnlyWhenTheOptionIsOn)
{
    EXPECT_TRUE(frameUI.dialogs.empty()) << "the option is off in this fixture";

    DestroyWindow(*frame);
    frame.reset();
    Options::SetShowTipOnSturtup(1);
    ui.templateDialogs = 0;
    bool openedWhileUp = false;
    frameUI.whileDialogUp = [&] {
        // The start-up open was posted after the layout restore that opened the tip: it runs under it.
        openedWhileUp = PumpUntil([&] { return ui.templateDialogs > 0; });
    };
    frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frameUI.dialogs, std::vector<std::wstring>{L"Tip"});
    EXPECT_TRUE(openedWhileUp);
    EXPECT_TRUE(IsWindowVisible(*frame)) << "the tip comes after the window is shown";
}

TEST_F(MainFrameMood, TheRealTipAndAboutBoxOpenOnTheirCommandsAndAtStart)
{
    DestroyWindow(*frame);
    frame.reset();

    // At start: the real tip, owned by the frame, over the shown window; the start-up open runs under it.
    Options::SetShowTipOnSturtup(1);
    ui.templateDialogs = 0;
    std::wstring caption;
    HWND owner = nullptr;
    bool frameShown = false;
    bool openedUnderTip = false;
    {
        ModalDriver atStart([&](HWND tip) {
            caption = WindowText(tip);
            owner = GetWindow(tip, GW_OWNER);
            frameShown = owner && IsWindowVisible(owner);
            openedUnderTip = PumpUntil([&] { return ui.templateDialogs > 0; });
            PressButton(tip, IDOK);
        });
        frame = MakeFrame(true);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(atStart.AllRan());
    }
    EXPECT_EQ(caption, L"Tip of the Day");
    EXPECT_EQ(owner, frame->m_hWnd);
    EXPECT_TRUE(frameShown);
    EXPECT_TRUE(openedUnderTip);
    EXPECT_EQ(Options::GetShowTipOnSturtup(), 1) << "closed with the box ticked";

    // The commands: the tip (32832) and the About box (57664).
    struct Case {
        UINT command;
        const wchar_t* caption;
    } cases[] = {{ID_HELP_TIP_OF_THE_DAY, L"Tip of the Day"}, {ID_APP_ABOUT, L"About"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::wstring seen;
        std::wstring productLine;
        bool boxCounted = false;
        ModalDriver driver([&](HWND d) {
            seen = WindowText(d);
            productLine = WindowText(GetDlgItem(d, IDC_ABOUT_VERSION));
            boxCounted = frame->IsProgramBoxOpen();
            PressButton(d, IDCANCEL);
        });
        SendMessageW(*frame, WM_COMMAND, c.command, 0);
        EXPECT_TRUE(driver.AllRan());
        EXPECT_EQ(seen, c.caption);
        EXPECT_TRUE(boxCounted) << "a close waits while it is up";
        if (c.command == ID_APP_ABOUT) {
            EXPECT_TRUE(std::regex_match(productLine, std::wregex(L"Quorvelant v[0-9]+(\\.[0-9]+)*")))
                << std::string(productLine.begin(), productLine.end());
        }
    }
    EXPECT_FALSE(frame->IsProgramBoxOpen());
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
