// A scrolled view and a property sheet on the test display.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <vector>
#include "kit/PropertySheet.h"
#include "kit/ScrollWindow.h"

namespace {

// A scrolled view whose DoPaint stores the viewport origin of the DC it is given and counts its
// calls, so the test can see which offset the scroll base applied before painting.
class Picture : public kit::ScrollWindowImpl<Picture> {
public:
    DECLARE_WND_CLASS(L"QuorKitTestPicture")
    BEGIN_MSG_MAP(Picture)
        CHAIN_MSG_MAP(kit::ScrollWindowImpl<Picture>)
    END_MSG_MAP()
    void DoPaint(HDC dc)
    {
        ::GetViewportOrgEx(dc, &origin);
        ++paints;
    }
    // Starts at a value none of the checks expect, so a paint that never ran cannot pass the
    // origin checks by chance.
    POINT origin{1, 1};
    int paints = 0;
};

TEST(ScrollWindowGui, ScrollBarsMoveTheImageAndPaintingFollowsTheOffset)
{
    Picture picture;
    RECT rc{40, 40, 340, 240};
    ASSERT_NE(picture.Create(nullptr, rc, L"picture", WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL), nullptr);
    // An image of 1000 by 800 is larger than the 300 by 200 window, so both scroll bars appear.
    picture.SetScrollSize(1000, 800);
    // Read after the bars have appeared: they take their room from the client area.
    RECT client = picture.ClientRect();
    // With a line step of 60, one SB_LINEDOWN from offset 0 lands at 60.
    picture.SetScrollLine(60, 60);
    SendMessageW(picture, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(picture.GetScrollOffset().y, 60);
    SendMessageW(picture, WM_HSCROLL, SB_PAGEDOWN, 0);
    // A page is one client width and the client's left edge is 0, so one page right from 0 lands
    // exactly at client.right.
    EXPECT_EQ(picture.GetScrollOffset().x, client.right);
    SendMessageW(picture, WM_VSCROLL, SB_BOTTOM, 0);
    // SB_BOTTOM brings the image's last row to the client's bottom edge, so the offset is the
    // image height minus the client height: 800 - client.bottom. The next line checks that the
    // scroll bar's own position agrees.
    EXPECT_EQ(picture.GetScrollOffset().y, 800 - client.bottom);
    EXPECT_EQ(GetScrollPos(picture, SB_VERT), 800 - client.bottom);

    // The least move that shows a point: here back to the left edge, the vertical offset unchanged.
    picture.ScrollToView(POINT{10, 700});
    // The point's y of 700 lies inside the band already shown, from 800 - client.bottom to 800, as
    // long as the client is over 100 high. So only x has to move.
    EXPECT_EQ(picture.GetScrollOffset().x, 10);
    EXPECT_EQ(picture.GetScrollOffset().y, 800 - client.bottom);

    // Invalidating and then updating sends WM_PAINT at once, so DoPaint has run before the checks
    // below.
    picture.Invalidate();
    picture.UpdateWindow();
    EXPECT_GE(picture.paints, 1);
    // The painted origin is the negated offset: an offset of (10, 800 - client.bottom) gives an
    // origin of (-10, -(800 - client.bottom)).
    EXPECT_EQ(picture.origin.x, -10);
    EXPECT_EQ(picture.origin.y, -(800 - client.bottom));

    // A smaller image resets the offset into the new range.
    picture.SetScrollSize(100, 100, false);
    // A 100 by 100 image fits inside the client, so the scroll range shrinks to nothing and both
    // offsets clamp to 0.
    EXPECT_EQ(picture.GetScrollOffset().x, 0);
    EXPECT_EQ(picture.GetScrollOffset().y, 0);
    picture.Destroy();
}

// Builds an in-memory dialog template as 16-bit words. First comes a header with a style, no
// extended style, one control, position and size in dialog units, no menu, the default class, the
// title, and a font size and face name (DS_SETFONT needs these). Then comes a single control
// entry.
std::vector<WORD> PageTemplate(const wchar_t* title)
{
    std::vector<WORD> t;
    auto add32 = [&](DWORD d) {
        t.push_back(LOWORD(d));
        t.push_back(HIWORD(d));
    };
    add32(WS_CHILD | WS_CAPTION | DS_SETFONT);
    add32(0);
    // The count of controls that follow the header; exactly one control entry is appended below.
    t.push_back(1);
    for (WORD w : {0, 0, 200, 100})
        t.push_back(w);
    // A 0 for the menu and a 0 for the class: no menu, and the default dialog class.
    t.push_back(0);
    t.push_back(0);
    for (const wchar_t* p = title; *p; ++p)
        t.push_back(static_cast<WORD>(*p));
    t.push_back(0);
    // The point size, which is present only because the style has DS_SETFONT; it is followed by
    // the face name.
    t.push_back(8);
    for (const wchar_t* p = L"MS Shell Dlg"; *p; ++p)
        t.push_back(static_cast<WORD>(*p));
    t.push_back(0);
    // Each control entry must start on a 4-byte boundary. With 2-byte words, an odd count means
    // the next entry would sit 2 bytes off, so one padding word is added.
    if (t.size() % 2)
        t.push_back(0);
    add32(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL);
    add32(0);
    // In order: x 10, y 10, width 100, height 12, id 1000, then 0xFFFF followed by a class
    // ordinal, an empty title and no creation data.
    for (WORD w : {10, 10, 100, 12, 1000, 0xFFFF, 0x81, 0, 0})
        t.push_back(w);
    return t;
}

// A page that counts its initialisations and applies. When pressOk is set, its WM_INITDIALOG posts
// WM_APP to the page itself, and that handler posts an OK press to the sheet, so the modal sheet
// closes without user input.
class Page : public kit::PropertyPageImpl<Page> {
public:
    BEGIN_MSG_MAP(Page)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        MESSAGE_HANDLER(WM_APP, OnPressOk)
        CHAIN_MSG_MAP(kit::PropertyPageImpl<Page>)
    END_MSG_MAP()
    LRESULT OnInitDialog(kit::Msg&)
    {
        ++initialised;
        // Posting defers the press until the queue is read, after WM_INITDIALOG has returned.
        if (pressOk)
            PostMessageW(m_hWnd, WM_APP, 0, 0);
        return TRUE;
    }
    LRESULT OnPressOk(kit::Msg&)
    {
        SetModified(true);
        // The page's parent is the sheet, and PSM_PRESSBUTTON with PSBTN_OK acts as if OK had been
        // clicked.
        PostMessageW(::GetParent(m_hWnd), PSM_PRESSBUTTON, PSBTN_OK, 0);
        return 0;
    }
    bool OnApply()
    {
        ++applied;
        return true;
    }
    int initialised = 0;
    int applied = 0;
    bool pressOk = false;
};

// Only the first page is ever shown, so only it initialises and applies. The second page's window
// is never created, so both of its counts stay 0.
TEST(PropertySheetGui, OnlyPagesThatWereShownApply)
{
    // Registers the tab control class among others before the sheet creates its windows.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);
    std::vector<WORD> general = PageTemplate(L"General"), plan = PageTemplate(L"Plan");
    Page first, second;
    first.pressOk = true;
    kit::PropertySheetDialog sheet(L"Options");
    sheet.AddPage(first.PageFromTemplate(reinterpret_cast<const DLGTEMPLATE*>(general.data())));
    sheet.AddPage(second.PageFromTemplate(reinterpret_cast<const DLGTEMPLATE*>(plan.data())));
    // Returns once the OK press posted by the first page has closed the sheet.
    sheet.DoModal(nullptr);
    EXPECT_EQ(first.initialised, 1);
    EXPECT_EQ(first.applied, 1);
    EXPECT_EQ(second.initialised, 0);
    EXPECT_EQ(second.applied, 0);
    EXPECT_EQ(first.m_hWnd, nullptr) << "the page's window went with the sheet";
}

} // namespace
