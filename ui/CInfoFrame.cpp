/*
 * Paints the tip panel through one Paint routine, for both WM_PAINT and WM_PRINTCLIENT. Paint
 * draws the heading, the grey bar with its icon, the rule and the word-wrapped tip. Fonts and the
 * icon are created for each paint and freed before it returns. SetTip stores the text and repaints
 * only the text area at once.
 */
#include "ui/CInfoFrame.h"
#include "core/Resource.h"
#include "kit/Resources.h"
#include "resources/resource.h"

namespace {

HFONT MakeFont(HDC dc, const wchar_t* face, int points, int weight)
{
    // Converts points to a negative logical height, which selects by character height. At 96 dpi,
    // 15 pt gives -MulDiv(15, 96, 72) = -20.
    int height = -::MulDiv(points, ::GetDeviceCaps(dc, LOGPIXELSY), 72);
    return ::CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

void Fill(HDC dc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

} // namespace

RECT CInfoFrame::TextRect() const
{
    RECT client = ClientRect();
    // For a 400x200 client this gives {65, 40, 395, 200}. There is no bottom margin, so the text
    // may run to the edge.
    return RECT{kBarWidth + kMargin, kHeaderHeight + kMargin, client.right - kMargin, client.bottom};
}

void CInfoFrame::SetTip(const EString& text)
{
    tip = text;
    // Before the window exists the text is only stored, and the first paint draws it.
    if (!IsWindow())
        return;
    RECT area = TextRect();
    ::InvalidateRect(m_hWnd, &area, TRUE);
    // UpdateWindow paints the invalidated text area now instead of waiting for a queued WM_PAINT.
    UpdateWindow();
}

LRESULT CInfoFrame::OnPaint(kit::Msg&)
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (dc)
        Paint(dc);
    ::EndPaint(m_hWnd, &ps);
    return 0;
}

LRESULT CInfoFrame::OnPrintClient(kit::Msg& m)
{
    HDC dc = reinterpret_cast<HDC>(m.wParam);
    // The background is filled only when the caller asks for it, since printing the client sends
    // no separate erase.
    if (m.lParam & PRF_ERASEBKGND) {
        RECT client = ClientRect();
        ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_WINDOW));
    }
    Paint(dc);
    return 0;
}

void CInfoFrame::Paint(HDC dc)
{
    RECT client = ClientRect();
    int oldMode = ::SetBkMode(dc, TRANSPARENT);
    COLORREF oldColor = ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));

    // The heading beside the bar, above the rule.
    HFONT heading = MakeFont(dc, L"Times New Roman", 15, FW_BOLD);
    HGDIOBJ oldFont = ::SelectObject(dc, heading);
    EString title = Resource::Translate(L"DID_YOU");
    // The heading is centred vertically in the 35-pixel header strip, right of the bar and its
    // margin.
    RECT headingRect{kBarWidth + kMargin, 0, client.right, kHeaderHeight};
    ::DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &headingRect, DT_SINGLELINE | DT_VCENTER);

    // The bar with the icon, and the rule under the heading.
    Fill(dc, RECT{0, 0, kBarWidth, client.bottom}, kBarColor);
    if (HICON icon = kit::LoadIconResource(IDI_TIP, kIconSize, kIconSize)) {
        ::DrawIconEx(dc, kIconPosition, kIconPosition, icon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
        ::DestroyIcon(icon);
    }
    // The rule is the header's bottom 2 rows (33 and 34), running from the bar to the right edge.
    Fill(dc, RECT{kBarWidth, kHeaderHeight - kRuleHeight, client.right, kHeaderHeight}, kBarColor);

    // The tip.
    HFONT body = MakeFont(dc, L"Arial", 10, FW_NORMAL);
    ::SelectObject(dc, body);
    RECT textRect = TextRect();
    ::DrawTextW(dc, tip.c_str(), static_cast<int>(tip.size()), &textRect, DT_WORDBREAK | DT_NOPREFIX);

    ::SelectObject(dc, oldFont);
    ::DeleteObject(body);
    ::DeleteObject(heading);
    ::SetTextColor(dc, oldColor);
    ::SetBkMode(dc, oldMode);
}
