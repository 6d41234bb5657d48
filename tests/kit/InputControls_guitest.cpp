// kit::ComboBox, kit::DateTimePicker, kit::UpDown and kit::ImageList on controls in a test window.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <oleauto.h>
#include <string>
#include <vector>
#include "kit/ComboBox.h"
#include "kit/DateTimePicker.h"
#include "kit/ImageList.h"
#include "kit/UpDown.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"

using testing_support::HostWindow;

namespace {

// Fields not passed stay zero from value-initialisation, including milliseconds, so Time(2030, 1,
// 1) is midnight.
SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0)
{
    SYSTEMTIME t{};
    t.wYear = year;
    t.wMonth = month;
    t.wDay = day;
    t.wHour = hour;
    t.wMinute = minute;
    t.wSecond = second;
    // The day of the week, as the picker fills it in.
    FILETIME file;
    SystemTimeToFileTime(&t, &file);
    FileTimeToSystemTime(&file, &t);
    return t;
}

// SYSTEMTIME has no operator==, so the tests compare these strings instead. The weekday and
// milliseconds are not printed, so times differing only in those compare equal.
std::string Str(const SYSTEMTIME& t)
{
    char text[64];
    snprintf(text, sizeof(text), "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
             t.wSecond);
    return text;
}

// An empty optional prints as "none", so a missing time shows in the failure message instead of
// being dereferenced.
std::string Str(const std::optional<SYSTEMTIME>& t)
{
    return t ? Str(*t) : "none";
}

// A 16 x 16 icon of one colour.
HICON SolidIcon(COLORREF colour)
{
    // The colour is painted through a temporary memory DC. The old object is selected back before
    // the DC is deleted, so the bitmap is no longer selected when it goes into the icon.
    HDC screen = GetDC(nullptr);
    HBITMAP image = CreateCompatibleBitmap(screen, 16, 16);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, image);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all{0, 0, 16, 16};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    // A 16-pixel monochrome row takes 2 bytes, hence 16 * 2 bytes. An all-zero AND mask makes
    // every pixel show the colour bitmap.
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
    std::vector<BYTE> zeros(16 * 2, 0);
    SetBitmapBits(mask, static_cast<LONG>(zeros.size()), zeros.data());
    // fIcon is TRUE, the hotspot is 0,0, then the mask and colour bitmaps. CreateIconIndirect
    // copies the bitmaps, so both are deleted right after. The caller owns the returned icon and
    // must call DestroyIcon on it.
    ICONINFO info{TRUE, 0, 0, mask, image};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(image);
    DeleteObject(mask);
    return icon;
}

// The colour the list draws for an image, at its centre.
COLORREF DrawnColour(const kit::ImageList& images, int index)
{
    // Only the screen's format is needed to make a compatible DC and bitmap, so the screen DC is
    // released at once. The image is drawn at 0,0 and the pixel at 8,8 is read. With SolidIcon's
    // all-zero mask, that pixel is the icon's colour.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP target = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, target);
    images.Draw(index, dc, 0, 0);
    COLORREF colour = GetPixel(dc, 8, 8);
    SelectObject(dc, old);
    DeleteObject(target);
    DeleteDC(dc);
    return colour;
}

} // namespace

TEST(ComboBoxTest, StringsWithDataFindAndSelect)
{
    HostWindow host(L"Combo box");
    // Without CBS_SORT the strings keep the order in which they are added and inserted.
    kit::ComboBox box = host.AddControl(WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL, RECT{10, 10, 210, 200}, 300);
    ASSERT_TRUE(box.IsWindow());
    // An empty box reports no selection as std::nullopt, not as an index.
    EXPECT_EQ(box.Selection(), std::nullopt);
    EXPECT_EQ(box.SelectedData(), std::nullopt);

    struct Row {
        const wchar_t* text;
        LPARAM data;
    };
    const Row rows[] = {{L"Low", 10}, {L"Medium", 20}, {L"High", 30}};
    for (const Row& row : rows)
        EXPECT_GE(box.AddString(row.text, row.data), 0);
    // Inserting at 1 moves Medium and High down one place. Inserting at -1 appends after the four
    // items, at index 4.
    EXPECT_EQ(box.InsertString(1, L"Lower middle", 15), 1);
    EXPECT_EQ(box.InsertString(-1, L"Urgent", 40), 4) << "-1 puts it last";
    EXPECT_EQ(box.Count(), 5);
    const Row expected[] = {{L"Low", 10}, {L"Lower middle", 15}, {L"Medium", 20}, {L"High", 30}, {L"Urgent", 40}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(box.ItemText(i), expected[i].text);
        EXPECT_EQ(box.ItemData(i), expected[i].data);
    }
    // An index past the end reads back as empty text and data 0 rather than failing.
    EXPECT_EQ(box.ItemText(9), L"");
    EXPECT_EQ(box.ItemData(9), 0);
    // A 3000-character string checks that ItemText returns long texts whole.
    std::wstring longText(3000, L'z');
    EXPECT_EQ(box.AddString(longText), 5);
    EXPECT_EQ(box.ItemText(5), longText);
    // With six items, deleting index 5 leaves 5.
    EXPECT_EQ(box.DeleteString(5), 5) << "answers the count left";
    EXPECT_EQ(box.DeleteString(9), -1);

    // FindString matches a prefix regardless of case. Given a start index, it searches only after
    // that item, so "low" from 0 skips Low and finds "Lower middle".
    EXPECT_EQ(box.FindString(L"low"), 0) << "a prefix, without case";
    EXPECT_EQ(box.FindString(L"low", 0), 1) << "after the start";
    EXPECT_EQ(box.FindString(L"Med"), 2);
    EXPECT_EQ(box.FindString(L"x"), std::nullopt);
    EXPECT_EQ(box.FindStringExact(L"HIGH"), 3);
    EXPECT_EQ(box.FindStringExact(L"Hig"), std::nullopt);
    EXPECT_EQ(box.FindItemData(30), 3);
    EXPECT_EQ(box.FindItemData(31), std::nullopt);

    EXPECT_TRUE(box.SetSelection(2));
    EXPECT_EQ(box.Selection(), 2);
    EXPECT_EQ(box.SelectedData(), 20);
    EXPECT_EQ(box.Text(), L"Medium");
    EXPECT_TRUE(box.SelectByData(40));
    EXPECT_EQ(box.Selection(), 4);
    EXPECT_FALSE(box.SelectByData(41));
    EXPECT_EQ(box.Selection(), 4) << "a missing data keeps the selection";
    EXPECT_FALSE(box.SetSelection(9));
    // SelectedData follows the data of the selected row, which was just changed from 40 to 44.
    EXPECT_TRUE(box.SetItemData(4, 44));
    EXPECT_EQ(box.SelectedData(), 44);
    testing_support::SaveScreenshot(host);
    // -1 clears the selection and counts as success.
    EXPECT_TRUE(box.SetSelection(-1));
    EXPECT_EQ(box.Selection(), std::nullopt);

    box.ResetContent();
    EXPECT_EQ(box.Count(), 0);
    EXPECT_EQ(box.Selection(), std::nullopt);

    // A sorted box places the strings; each keeps its data.
    kit::ComboBox sorted = host.AddControl(WC_COMBOBOXW, CBS_DROPDOWNLIST | CBS_SORT, RECT{10, 40, 210, 200}, 301);
    // Pear, then Apple, then Fig sort to Apple, Fig, Pear. Fig lands at index 1, and the data 1,
    // 2, 3 follows its strings.
    sorted.AddString(L"Pear", 3);
    sorted.AddString(L"Apple", 1);
    EXPECT_EQ(sorted.AddString(L"Fig", 2), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sorted.ItemData(i), i + 1) << i;
}

TEST(DateTimePickerTest, TimesOleDatesNoDateRangeAndFormat)
{
    HostWindow host(L"Date picker");
    // Only due has DTS_SHOWNONE, the check box that allows no date; plain is used to show that
    // SetNone is refused without it.
    kit::DateTimePicker due =
        host.AddControl(DATETIMEPICK_CLASSW, DTS_SHOWNONE | DTS_SHORTDATEFORMAT, RECT{10, 10, 230, 34}, 400);
    kit::DateTimePicker plain = host.AddControl(DATETIMEPICK_CLASSW, DTS_SHORTDATEFORMAT, RECT{10, 50, 230, 74}, 401);
    ASSERT_TRUE(due.IsWindow() && plain.IsWindow());

    // A leap day, the last second of a year and a midnight must each read back unchanged.
    const SYSTEMTIME times[] = {Time(2024, 2, 29, 13, 45, 10), Time(1999, 12, 31, 23, 59, 59), Time(2030, 1, 1)};
    for (const SYSTEMTIME& t : times) {
        EXPECT_TRUE(due.SetTime(t));
        std::optional<SYSTEMTIME> back = due.Time();
        EXPECT_EQ(Str(back), Str(t));
        DATE expected = 0;
        // The expected OLE date comes from SystemTimeToVariantTime, which takes a non-const
        // pointer, hence the const_cast.
        SystemTimeToVariantTime(const_cast<SYSTEMTIME*>(&t), &expected);
        ASSERT_TRUE(due.OleDate().has_value());
        // EXPECT_DOUBLE_EQ allows a few units of rounding in the last place between the two
        // conversions.
        EXPECT_DOUBLE_EQ(*due.OleDate(), expected);
    }
    // 45000.5: 15 March 2023, noon.
    EXPECT_TRUE(due.SetOleDate(45000.5));
    EXPECT_EQ(Str(due.Time()), "2023-03-15 12:00:00");

    EXPECT_FALSE(due.IsNone());
    // Once the box is unchecked, both Time and OleDate report no value.
    EXPECT_TRUE(due.SetNone());
    EXPECT_TRUE(due.IsNone());
    EXPECT_EQ(due.Time(), std::nullopt);
    EXPECT_EQ(due.OleDate(), std::nullopt);
    testing_support::SaveScreenshot(host, L"no-date");
    EXPECT_TRUE(due.SetTime(Time(2025, 6, 1)));
    EXPECT_FALSE(due.IsNone()) << "a time checks the box again";
    EXPECT_FALSE(plain.SetNone()) << "only a picker with the check box takes no date";
    EXPECT_TRUE(plain.Time().has_value());

    kit::DateTimePicker::Range range;
    range.earliest = Time(2020, 1, 1);
    range.latest = Time(2029, 12, 31, 23, 59, 59);
    EXPECT_TRUE(due.SetRange(range));
    kit::DateTimePicker::Range back = due.GetRange();
    ASSERT_TRUE(back.earliest && back.latest);
    EXPECT_EQ(Str(*back.earliest), Str(*range.earliest));
    // For the latest bound only the first 10 characters, the date, are compared.
    EXPECT_EQ(Str(*back.latest).substr(0, 10), "2029-12-31");
    // A default Range with neither bound set removes both limits.
    EXPECT_TRUE(due.SetRange(kit::DateTimePicker::Range()));
    EXPECT_FALSE(due.GetRange().earliest.has_value());
    EXPECT_FALSE(due.GetRange().latest.has_value());

    EXPECT_TRUE(due.SetTime(Time(2025, 6, 1)));
    // The quoted dashes are literal text in the picker's format; yyyy, MM and dd are the year,
    // month and day.
    EXPECT_TRUE(due.SetFormat(L"yyyy'-'MM'-'dd"));
    EXPECT_EQ(due.Text(), L"2025-06-01");
    testing_support::SaveScreenshot(host, L"own-format");
    EXPECT_TRUE(due.SetFormat(L""));
    EXPECT_EQ(due.Text(), L"6/1/2025") << "back to the short date of en-US";
}

TEST(UpDownTest, RangePositionBuddyAndBase)
{
    HostWindow host(L"Up-down");
    // ES_NUMBER keeps the buddy edit to digits. The second edit exists only to check what SetBuddy
    // returns when the buddy changes.
    HWND edit = host.AddControl(L"EDIT", WS_BORDER | ES_NUMBER, RECT{10, 10, 90, 34}, 500);
    HWND other = host.AddControl(L"EDIT", WS_BORDER, RECT{10, 50, 90, 74}, 502);
    // UDS_SETBUDDYINT makes the control write its position into the buddy's text. UDS_NOTHOUSANDS
    // is why 1234 shows without separators.
    kit::UpDown spin = host.AddControl(UPDOWN_CLASSW, UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                                       RECT{90, 10, 110, 34}, 501);
    ASSERT_TRUE(spin.IsWindow());
    // SetBuddy answers the previous buddy, which is none here.
    EXPECT_EQ(spin.SetBuddy(edit).m_hWnd, nullptr) << "no buddy before";
    EXPECT_EQ(spin.Buddy().m_hWnd, edit);

    spin.SetRange(0, 5000);
    EXPECT_EQ(spin.Range(), std::make_pair(0, 5000));
    spin.SetPos(7);
    EXPECT_EQ(spin.Pos(), 7);
    EXPECT_EQ(kit::Window(edit).Text(), L"7") << "the buddy shows the position";
    EXPECT_EQ(spin.SetPos(1234), 7) << "answers the previous position";
    EXPECT_EQ(kit::Window(edit).Text(), L"1234") << "without thousands separators";
    testing_support::SaveScreenshot(host);

    // What the user typed in the buddy.
    struct Case {
        // Pos reads the buddy's text. A number inside 0 to 5000 comes back; 6000 is outside the
        // range and "4x" is not a number, so both give no position.
        const wchar_t* text;
        std::optional<int> pos;
    };
    for (Case c : {Case{L"42", 42}, Case{L"6000", std::nullopt}, Case{L"4x", std::nullopt}}) {
        SetWindowTextW(edit, c.text);
        EXPECT_EQ(spin.Pos(), c.pos) << testing::PrintToString(std::wstring(c.text));
    }

    // 9000 is clamped to the upper bound, 5000.
    spin.SetPos(9000);
    EXPECT_EQ(spin.Pos(), 5000) << "kept within the range";
    // A reversed range is kept as given, and -3 lies between its ends.
    spin.SetRange(10, -10);
    EXPECT_EQ(spin.Range(), std::make_pair(10, -10));
    spin.SetPos(-3);
    EXPECT_EQ(spin.Pos(), -3);

    // The base starts at 10 and takes only 10 or 16. Asking for 8 fails and keeps 16.
    EXPECT_EQ(spin.Base(), 10);
    EXPECT_TRUE(spin.SetBase(16));
    EXPECT_EQ(spin.Base(), 16);
    EXPECT_FALSE(spin.SetBase(8));
    EXPECT_EQ(spin.Base(), 16);
    // 255 in base 16 is FF. The test requires only that FF appears somewhere in the buddy's text.
    spin.SetRange(0, 255);
    spin.SetPos(255);
    std::wstring hex = kit::Window(edit).Text();
    EXPECT_NE(hex.find(L"FF"), std::wstring::npos) << testing::PrintToString(hex);

    // Each UDACCEL is {seconds held, step}: steps of 1 at first, then steps of 10 after 2 seconds.
    const UDACCEL steps[] = {{0, 1}, {2, 10}};
    EXPECT_TRUE(spin.SetAccel(steps, 2));
    // The answer is the buddy being replaced, edit.
    EXPECT_EQ(spin.SetBuddy(other).m_hWnd, edit);
}

TEST(ImageListTest, IconsAddReplaceCountAndOwnership)
{
    // Both icons are made up front and destroyed at the end, after the lists have taken their own
    // copies.
    HICON red = SolidIcon(RGB(255, 0, 0)), blue = SolidIcon(RGB(0, 0, 255));
    ASSERT_TRUE(red && blue);
    {
        // The arguments are 16x16 images, 32-bit colour with a mask, room for 2 at first and
        // growth by 2.
        kit::OwnedImageList icons(kit::ImageList::Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 2));
        ASSERT_FALSE(icons.IsNull());
        EXPECT_EQ(icons.Count(), 0);
        ASSERT_TRUE(icons.ImageSize().has_value());
        EXPECT_EQ(icons.ImageSize()->cx, 16);
        EXPECT_EQ(icons.ImageSize()->cy, 16);
        EXPECT_EQ(icons.AddIcon(red), 0);
        EXPECT_EQ(icons.AddIcon(blue), 1);
        // The third icon goes past the initial room for 2, so the list has to grow.
        EXPECT_EQ(icons.AddIcon(red), 2) << "grows past its first size";
        EXPECT_EQ(icons.Count(), 3);
        EXPECT_EQ(DrawnColour(icons, 0), RGB(255, 0, 0));
        // ReplaceIcon answers the index it replaced. An index of -1, which ImageList_ReplaceIcon
        // treats as an append, is refused here, and the count stays 3.
        EXPECT_EQ(icons.ReplaceIcon(0, blue), 0);
        EXPECT_EQ(DrawnColour(icons, 0), RGB(0, 0, 255));
        EXPECT_EQ(icons.ReplaceIcon(-1, blue), -1) << "not an add";
        EXPECT_EQ(icons.ReplaceIcon(7, blue), -1);
        EXPECT_EQ(icons.Count(), 3);
        // ExtractIcon gives a new icon that the caller must destroy.
        HICON copy = icons.ExtractIcon(1);
        EXPECT_NE(copy, nullptr);
        DestroyIcon(copy);
        EXPECT_TRUE(icons.Remove(1));
        EXPECT_EQ(icons.Count(), 2);
        EXPECT_FALSE(icons.Remove(-1)) << "use RemoveAll";
        EXPECT_TRUE(icons.RemoveAll());
        EXPECT_EQ(icons.Count(), 0);

        // Moved, released and handed on: exactly one owner at a time.
        kit::OwnedImageList moved(std::move(icons));
        // Moving leaves the source null, so only one of the two destroys the list.
        EXPECT_TRUE(icons.IsNull());
        EXPECT_FALSE(moved.IsNull());
        // Release hands out the handle without destroying it. A plain ImageList does not destroy
        // on scope exit, so Destroy is called explicitly, and a second call fails because the
        // handle is already null.
        HIMAGELIST handed = moved.Release();
        EXPECT_TRUE(moved.IsNull());
        kit::ImageList plain(handed);
        EXPECT_EQ(plain.AddIcon(red), 0) << "the list outlives the owner that let it go";
        EXPECT_TRUE(plain.Destroy());
        EXPECT_TRUE(plain.IsNull());
        EXPECT_FALSE(plain.Destroy()) << "nothing left to destroy";
    }
    // A tree view keeps an image list it is given; the owner keeps the list alive as long as the tree.
    kit::OwnedImageList icons(kit::ImageList::Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 2));
    icons.AddIcon(red);
    HostWindow host(L"Images");
    HWND tree = host.AddControl(WC_TREEVIEWW, 0, RECT{0, 0, 200, 100}, 600);
    SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(icons.Handle()));
    // The tree answers the same handle it was given, so it uses the list itself rather than a
    // copy.
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0)), icons.Handle());
    // Destroying the source icons leaves the count at 1, since AddIcon stored a copy.
    DestroyIcon(red);
    DestroyIcon(blue);
    EXPECT_EQ(icons.Count(), 1) << "the list holds copies of the icons";
}
