/*
 * Checks how the translator handles menus and title text, how ShowMessageBox behaves with no main
 * window, and how icons load from resources. Each fixture test starts from a table parsed from
 * key=value lines and clears it afterwards, so a test sees only its own keys. The menu test builds
 * a bar with nested popups, translates the bar with one call, and reads every level back by
 * position.
 */
#include <gtest/gtest.h>
#include "core/MessageBox.h"
#include "core/Resource.h"
#include "core/ResourceHelper.h"
#include "core/Translator.h"
#include "resources/resource.h"

#include <string>

namespace {

class TranslatorTest : public testing::Test {
protected:
    void SetUp() override
    {
        TranslationTable.Clear();
        // The Open value holds a backslash followed by t, while the expected item text below holds
        // a real tab, so that pair reaches the menu as a tab character.
        TranslationTable.Parse(L"File=&Datei\nOpen=\xD6" L"&ffnen...\\tStrg+O\nRecent=&Zuletzt\nOK=Gut\n"
                               L"Label=Beschriftung\nTyped text=Must stay\nInside=Drinnen\nDialog=Dialogfeld\n");
    }
    // Clearing here keeps these keys out of tests that run later with a table of their own.
    void TearDown() override { TranslationTable.Clear(); }
};

// Reads an item's text by position into a buffer that starts empty, so a separator or an item
// without text gives an empty string.
std::wstring ItemText(HMENU menu, UINT position)
{
    wchar_t text[260] = L"";
    GetMenuStringW(menu, position, text, 260, MF_BYPOSITION);
    return text;
}

// One call on the bar must reach the File popup and, through it, the nested Recent popup, where
// the same key Open is translated again.
TEST_F(TranslatorTest, MenuItemsAndSubMenusAreTranslatedSeparatorsAndUnknownTextsStay)
{
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    HMENU recent = CreatePopupMenu();
    AppendMenuW(recent, MF_STRING, 201, L"Open");
    AppendMenuW(file, MF_STRING, 101, L"Open");
    AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(file, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(recent), L"Recent");
    // This item has no key and carries extra state and type flags; the checks at the end read both
    // of them back.
    AppendMenuW(file, MF_STRING | MF_CHECKED | MFT_RADIOCHECK, 102, L"No translation");
    AppendMenuW(bar, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"File");

    Translator::TranslateMenu(bar);

    EXPECT_EQ(L"&Datei", ItemText(bar, 0));
    EXPECT_EQ(L"\xD6&ffnen...\tStrg+O", ItemText(file, 0));
    EXPECT_EQ(L"", ItemText(file, 1));
    EXPECT_EQ(MF_SEPARATOR, GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(L"&Zuletzt", ItemText(file, 2));
    // The submenu handle is unchanged, so the item's text is replaced while its popup stays
    // attached.
    EXPECT_EQ(recent, GetSubMenu(file, 2));
    EXPECT_EQ(L"\xD6&ffnen...\tStrg+O", ItemText(recent, 0));
    EXPECT_EQ(L"No translation", ItemText(file, 3));
    EXPECT_EQ(101u, GetMenuItemID(file, 0));
    // The item keeps its state and its other type flags.
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_FTYPE | MIIM_STATE;
    GetMenuItemInfoW(file, 3, TRUE, &item);
    EXPECT_TRUE(item.fState & MFS_CHECKED);
    EXPECT_TRUE(item.fType & MFT_RADIOCHECK);
    DestroyMenu(bar);
}

// A key shared by a menu item and a window (the find window's caption "Find" is the Edit menu's "&Find...") shows
// in the window without the item's shortcut, and in a title bar without mnemonic marks and closing dots.
TEST(TranslatorWindowText, AMenuItemsTextShowsWithoutItsShortcutAndATitleWithoutMarksAndDots)
{
    // Each case pairs a translation with whether it is shown in a title bar, and gives the text
    // expected to show.
    struct Case {
        const wchar_t* translation;
        bool caption;
        const wchar_t* shown;
    } cases[] = {
        {L"&Find...\tCtrl+F", true, L"Find"},
        {L"Find &Next\tF3", false, L"Find &Next"},
        {L"P&roperties...", true, L"Properties"},
        {L"P&roperties...", false, L"P&roperties..."},
        {L"Research && Development", true, L"Research & Development"},
        {L"Date Range", true, L"Date Range"},
        {L"Wait \u2026 please", true, L"Wait \u2026 please"},
        {L"Trailing &", true, L"Trailing &"},
        {L"...", true, L""},
        {L"\tonly a shortcut", false, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EString(c.shown), Translator::WindowTextOf(c.translation, c.caption)) << c.caption;
}

TEST(ShowMessageBox, WithoutAMainWindowShowsNothingAndAnswersCancel)
{
    SetMainWindow(nullptr);
    EXPECT_EQ(nullptr, GetMainWindow());
    // With no main window set, the box is never shown and IDCANCEL comes back at once, so this
    // test needs no driver to answer it.
    EXPECT_EQ(IDCANCEL, ShowMessageBox(L"Nobody sees this", MB_OK));
}

TEST(ResourceHelper, LoadsTheProgramsIconsInTheDefaultSize)
{
    // The icon is measured on its colour bitmap, or on its mask when it is monochrome, and must
    // have the system's large icon width.
    HICON icon = ResourceHelper::LoadIcon(IDR_MAINFRAME);
    ASSERT_NE(nullptr, icon);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap = {};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), bitmap.bmWidth);
    // GetIconInfo hands over bitmaps that the caller has to delete, and the colour bitmap may be
    // absent.
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
    // An identifier with no icon resource gives null rather than raising.
    EXPECT_EQ(nullptr, ResourceHelper::LoadIcon(4711));
}

} // namespace
