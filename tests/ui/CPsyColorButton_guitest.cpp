// The colour picker on the test display: the swatch its button shows, where its list drops down (also at the
// screen's edges), how a row is chosen or the list closed without a choice, and the swatch icons of the list.
#include <gtest/gtest.h>
#include <optional>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "kit/ListView.h"
#include "kit/WindowImpl.h"
#include "ui/CPsyColorButton.h"
#include "ui/ColorIcons.h"
#include "ui/ColorItem.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"

namespace {

using testing_support::PumpPending;
using testing_support::PumpUntil;

constexpr UINT kPickerId = 1211;

struct Command {
    UINT id;
    UINT code;
    HWND control;
};

// A top-level window holding a picker as the main window holds its mood picker: the picker's own commands go
// through the picker's map, every other command is recorded.
class PickerParent : public kit::WindowImpl<PickerParent> {
public:
    DECLARE_WND_CLASS(L"QuorTestPickerParent")

    BEGIN_MSG_MAP(PickerParent)
        CHAIN_COMMAND_ID_MEMBER(kPickerId, picker)
        MESSAGE_HANDLER(WM_COMMAND, OnCommand)
    END_MSG_MAP()

    LRESULT OnCommand(kit::Msg& m)
    {
        commands.push_back(Command{m.Id(), m.Code(), m.Control()});
        return 0;
    }

    CPsyColorButton picker;
    std::vector<Command> commands;
};

class ColorPicker : public testing::Test {
protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&icc);
        RECT place{100, 100, 400, 260};
        ASSERT_NE(parent.Create(nullptr, &place, L"Picker", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN),
                  nullptr);
        ASSERT_NE(picker().Create(parent, RECT{20, 20, 110, 42}, nullptr, 0, 0, kPickerId), nullptr);
        PumpPending();
    }

    CPsyColorButton& picker() { return parent.picker; }
    HBITMAP Shown() const
    {
        return reinterpret_cast<HBITMAP>(SendMessageW(parent.picker, BM_GETIMAGE, IMAGE_BITMAP, 0));
    }
    kit::ListView List() { return kit::ListView(picker().GetList()); }
    bool DroppedDown() { return IsWindowVisible(picker().GetDropDown()) != FALSE; }

    void AddMoods()
    {
        picker().AddItem(L"Calm", RGB(120, 170, 255), 11);
        picker().AddItem(L"Cheerful", RGB(255, 220, 0), 12);
        picker().AddItem(L"Angry", RGB(255, 0, 0), 13);
        picker().AddItem(L"Blank page", RGB(255, 255, 255), 14);
    }
    // Clicks the button as the user does; the list drops down.
    void Open()
    {
        SendMessageW(picker(), BM_CLICK, 0, 0);
        ASSERT_TRUE(PumpUntil([&] { return DroppedDown(); })) << "the click drops the list down";
        PumpPending();
    }
    std::vector<Command> Choices() const
    {
        std::vector<Command> found;
        for (const Command& c : parent.commands)
            if (c.id == kPickerId && c.code == CPsyColorButton::kColorChosen)
                found.push_back(c);
        return found;
    }
    // A click of the left button at a point of the list's client area.
    void ClickList(POINT pt)
    {
        LPARAM at = MAKELPARAM(pt.x, pt.y);
        SendMessageW(List(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(List(), WM_LBUTTONUP, 0, at);
        PumpPending();
    }

    PickerParent parent;
};

// The colour of the middle of the button's face as it is painted.
COLORREF ButtonMiddle(HWND button)
{
    testing_support::WindowImage image = testing_support::RenderWindow(button);
    return image.At(image.Width() / 2, image.Height() / 2);
}

TEST_F(ColorPicker, AnEmptyButtonShowsBlankAndDataNoEntryHasShowsTheFirstSwatch)
{
    // Without entries: "Blank", light grey, data 0, is added and shown.
    picker().SelectData(5);
    ASSERT_EQ(picker().Items().size(), 1u);
    const ColorItem& blank = picker().Items().front();
    EXPECT_EQ(blank.name, L"Blank");
    EXPECT_EQ(blank.color, RGB(0xCC, 0xCC, 0xCC));
    EXPECT_EQ(blank.data, 0);
    EXPECT_EQ(picker().GetSelectedData(), 5);
    EXPECT_EQ(Shown(), blank.PeekBitmap());
    PumpPending();
    EXPECT_EQ(ButtonMiddle(picker()), RGB(0xCC, 0xCC, 0xCC));

    // Data no entry has: the first entry's swatch, but the data given is what the button answers.
    picker().ClearItems();
    EXPECT_EQ(Shown(), nullptr) << "no swatch of a removed entry stays on the button";
    AddMoods();
    picker().SelectData(99);
    EXPECT_EQ(picker().Items().size(), 4u) << "no blank entry beside real ones";
    EXPECT_EQ(picker().GetSelectedData(), 99);
    EXPECT_EQ(Shown(), picker().Items()[0].PeekBitmap());
    PumpPending();
    EXPECT_EQ(ButtonMiddle(picker()), RGB(120, 170, 255));

    // A swatch fills the button less 4 pixels on each side; an entry's data selects its own swatch.
    RECT client{};
    GetClientRect(picker(), &client);
    EXPECT_EQ(picker().Items()[2].size.cx, client.right - 8);
    EXPECT_EQ(picker().Items()[2].size.cy, client.bottom - 8);
    picker().SelectData(13);
    EXPECT_EQ(Shown(), picker().Items()[2].PeekBitmap());
    PumpPending();
    EXPECT_EQ(ButtonMiddle(picker()), RGB(255, 0, 0));
}

TEST_F(ColorPicker, TheShownSwatchLivesWhileEntriesMoveAndCopiesPaintTheirOwn)
{
    AddMoods();
    picker().SelectData(11);
    HBITMAP shown = Shown();
    ASSERT_NE(shown, nullptr);
    // Enough entries to make the vector move its elements several times.
    for (int i = 0; i < 40; ++i)
        picker().AddItem(L"More", RGB(i, i, i), 100 + i);
    EXPECT_EQ(picker().Items()[0].PeekBitmap(), shown) << "the entry took its swatch along";
    BITMAP info{};
    EXPECT_EQ(GetObjectW(shown, sizeof(info), &info), static_cast<int>(sizeof(info))) << "still a live bitmap";
    PumpPending();
    EXPECT_EQ(ButtonMiddle(picker()), RGB(120, 170, 255));

    ColorItem original(L"Red", RGB(255, 0, 0), 1, SIZE{10, 6});
    HBITMAP own = original.GetBitmap();
    ASSERT_NE(own, nullptr);
    ColorItem copy(original);
    EXPECT_EQ(copy.PeekBitmap(), nullptr) << "a copy starts without a swatch";
    HBITMAP copied = copy.GetBitmap();
    EXPECT_NE(copied, own);
    ColorItem moved(std::move(original));
    EXPECT_EQ(moved.PeekBitmap(), own);
    EXPECT_EQ(original.PeekBitmap(), nullptr);
}

TEST_F(ColorPicker, AClickDropsTheListDownUnderTheButtonOrMovedOntoTheScreen)
{
    AddMoods();
    picker().SelectData(13);
    HMONITOR monitor = MonitorFromWindow(parent, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfoW(monitor, &info));
    const RECT screen = info.rcMonitor;

    struct Case {
        const char* what;
        int parentX;  // where the parent window goes (screen)
        int parentY;
    } cases[] = {
        {"in the middle", 200, 150},
        {"at the right edge", screen.right - 80, 150},
        {"at the bottom edge", 200, screen.bottom - 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetWindowPos(parent, nullptr, c.parentX, c.parentY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        PumpPending();
        RECT b{};
        GetWindowRect(picker(), &b);
        Open();
        RECT d{};
        GetWindowRect(picker().GetDropDown(), &d);
        const int width = d.right - d.left, height = d.bottom - d.top;
        // As large as its four rows, within 299 by 301 and no narrower than the button: every row shows whole
        // and less than a row's height stays empty below the last.
        EXPECT_GE(width, b.right - b.left);
        EXPECT_LE(width, 299);
        EXPECT_LE(height, 301);
        std::optional<RECT> first = List().ItemRect(0), last = List().ItemRect(3);
        ASSERT_TRUE(first && last);
        RECT inside{};
        GetClientRect(List(), &inside);
        EXPECT_EQ(last->left, first->left) << "one column";
        EXPECT_LE(last->bottom, inside.bottom);
        // Wine's list of this style keeps room for its horizontal scroll bar below the rows.
        EXPECT_LE(inside.bottom - last->bottom, first->bottom - first->top + GetSystemMetrics(SM_CYHSCROLL))
            << "no large empty space below the rows";
        EXPECT_LE(first->right, inside.right) << "the longest name shows whole";
        RECT raw{b.right - width - 1, b.bottom - 1, b.right - 1, b.bottom + height - 1};
        if (raw.right <= screen.right && raw.bottom <= screen.bottom) {
            EXPECT_EQ(d.left, raw.left);
            EXPECT_EQ(d.top, raw.top);
        }
        if (raw.right > screen.right) {
            EXPECT_EQ(d.right, screen.right) << "moved left onto the screen";
            EXPECT_EQ(d.top, raw.top);
        }
        if (raw.bottom > screen.bottom) {
            EXPECT_EQ(d.bottom, screen.bottom) << "moved up onto the screen";
            EXPECT_EQ(d.left, raw.left);
        }

        // The list fills the drop-down one pixel inside its border, holds the entries in order with the
        // selected one selected, and has the focus.
        RECT client{};
        GetClientRect(picker().GetDropDown(), &client);
        RECT list{};
        GetWindowRect(List(), &list);
        EXPECT_EQ(list.right - list.left, client.right - 2);
        EXPECT_EQ(list.bottom - list.top, client.bottom - 2);
        ASSERT_EQ(List().ItemCount(), 4);
        const wchar_t* names[] = {L"Calm", L"Cheerful", L"Angry", L"Blank page"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(List().ItemText(i), names[i]);
            EXPECT_EQ(List().ItemData(i), 11 + i);
        }
        EXPECT_EQ(List().FirstSelected(), std::optional<int>(2));
        EXPECT_EQ(GetFocus(), List().operator HWND());

        // Losing the focus closes it without a choice.
        SetFocus(parent);
        PumpPending();
        EXPECT_FALSE(DroppedDown());
        EXPECT_TRUE(Choices().empty());
    }
}

TEST_F(ColorPicker, EnterSpaceOrAClickOnARowChooseEscAndEmptySpaceDoNot)
{
    AddMoods();
    picker().SelectData(11);
    struct Case {
        const char* what;
        int row;
        UINT key;  // 0: a click on the row
        bool chooses;
    } cases[] = {
        {"Enter", 1, VK_RETURN, true},
        {"Space", 2, VK_SPACE, true},
        {"a click on a row", 3, 0, true},
        {"Esc", 2, VK_ESCAPE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        parent.commands.clear();
        int before = picker().GetSelectedData();
        Open();
        List().SelectOnly(c.row);
        if (c.key) {
            SendMessageW(List(), WM_KEYDOWN, c.key, 0);
        } else {
            std::optional<RECT> row = List().ItemRect(c.row, LVIR_LABEL);
            ASSERT_TRUE(row.has_value());
            ClickList(POINT{(row->left + row->right) / 2, (row->top + row->bottom) / 2});
        }
        PumpPending();
        EXPECT_FALSE(DroppedDown()) << "the list closes";
        std::vector<Command> choices = Choices();
        if (c.chooses) {
            int data = 11 + c.row;
            ASSERT_EQ(choices.size(), 1u) << "WM_COMMAND (1211, 9) to the parent";
            EXPECT_EQ(choices[0].control, picker().m_hWnd);
            EXPECT_EQ(picker().GetSelectedData(), data);
            EXPECT_EQ(picker().GetList().GetChosen(), data);
            EXPECT_EQ(Shown(), picker().Items()[static_cast<size_t>(c.row)].PeekBitmap());
        } else {
            EXPECT_TRUE(choices.empty()) << "closed without a notification";
            EXPECT_EQ(picker().GetSelectedData(), before);
            EXPECT_EQ(picker().GetList().GetChosen(), -1);
        }
    }

    // A click on the empty space below the rows changes nothing and leaves the list open.
    parent.commands.clear();
    Open();
    RECT client = List().ClientRect();
    ClickList(POINT{client.right - 10, client.bottom - 10});
    EXPECT_TRUE(DroppedDown());
    EXPECT_TRUE(Choices().empty());
    // Without a selection, Enter chooses nothing either.
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED;
    SendMessageW(List(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    SendMessageW(List(), WM_KEYDOWN, VK_RETURN, 0);
    PumpPending();
    EXPECT_TRUE(Choices().empty());
    SendMessageW(List(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(DroppedDown());
}

// The pixels an image of a list draws over a background of one colour.
std::vector<COLORREF> DrawnOver(HIMAGELIST images, int index, COLORREF background)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, ColorIcons::kIconSize, ColorIcons::kIconSize);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, ColorIcons::kIconSize, ColorIcons::kIconSize};
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ImageList_Draw(images, index, dc, 0, 0, ILD_NORMAL);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < ColorIcons::kIconSize; ++y)
        for (int x = 0; x < ColorIcons::kIconSize; ++x)
            pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return pixels;
}

TEST_F(ColorPicker, TheListsIconsAreOnePerColourAndAWhiteOneIsTransparent)
{
    AddMoods();
    picker().AddItem(L"Also red", RGB(255, 0, 0), 15);
    picker().SelectData(12);
    Open();
    testing_support::SaveScreenshot(picker().GetDropDown());
    HIMAGELIST images = List().GetImageList(LVSIL_SMALL);
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images, picker().GetList().GetIcons().GetImageList().Handle());
    EXPECT_EQ(ImageList_GetImageCount(images), 4) << "the two red entries share one icon";
    EXPECT_EQ(List().ItemImage(2), List().ItemImage(4));

    const COLORREF background = RGB(10, 200, 30);
    struct Case {
        int row;
        COLORREF expected;
    } cases[] = {{0, RGB(120, 170, 255)}, {2, RGB(255, 0, 0)}, {3, background}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        std::optional<int> image = List().ItemImage(c.row);
        ASSERT_TRUE(image.has_value());
        std::vector<COLORREF> pixels = DrawnOver(images, *image, background);
        int matching = 0;
        for (COLORREF p : pixels)
            matching += p == c.expected;
        EXPECT_EQ(matching, ColorIcons::kIconSize * ColorIcons::kIconSize);
    }

    // Filling again asks for the same icons: the list does not grow.
    picker().GetList().Fill();
    EXPECT_EQ(ImageList_GetImageCount(images), 4);
}

} // namespace
