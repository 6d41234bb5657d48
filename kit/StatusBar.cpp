/*
 * Wraps a Win32 status bar that keeps the fixed pane widths it was given. UpdatePanes combines
 * those widths with the bar's current width and the size grip's width through StatusPaneEdges,
 * then sends the resulting edges with SB_SETPARTS. SetPaneWidthsFor turns texts measured in the
 * bar's font into such widths. The other methods pass text and simple mode to the control; all of
 * them need Create to have set m_hWnd.
 */
#include "kit/StatusBar.h"
#include <commctrl.h>

namespace kit {

std::vector<int> StatusPaneEdges(int clientWidth, const std::vector<int>& widths, int gripWidth)
{
    // Edges are filled from the right. Width 500, widths {100, 80}, grip 20 give {300, 400, -1}:
    // the last pane takes 80 plus the grip.
    std::vector<int> edges(widths.size() + 1);
    int right = clientWidth;
    for (size_t i = widths.size(); i > 0; --i) {
        edges[i] = right;
        right -= widths[i - 1] + (i == widths.size() ? gripWidth : 0);
        // On a narrow bar the edges stop at 0 instead of going negative.
        if (right < 0)
            right = 0;
    }
    edges[0] = right;
    // -1 makes the last part reach the bar's right edge; with no fixed panes the single part
    // covers the whole bar.
    if (!widths.empty())
        edges.back() = -1;
    else
        edges[0] = -1;
    return edges;
}

HWND MultiPaneStatusBar::Create(HWND parent, const wchar_t* idleText, UINT id, bool sizeGrip)
{
    m_idleText = idleText ? idleText : L"";
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | CCS_BOTTOM | (sizeGrip ? SBARS_SIZEGRIP : 0);
    m_hWnd = ::CreateWindowExW(0, STATUSCLASSNAMEW, m_idleText.c_str(), style, 0, 0, 0, 0, parent,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), ::GetModuleHandleW(nullptr),
                               nullptr);
    return m_hWnd;
}

void MultiPaneStatusBar::SetPaneWidths(const std::vector<int>& widths)
{
    m_widths = widths;
    UpdatePanes();
}

void MultiPaneStatusBar::SetPaneWidthsFor(const std::vector<std::wstring>& texts)
{
    std::vector<int> widths;
    HDC dc = ::GetDC(m_hWnd);
    HFONT font = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    HGDIOBJ old = ::SelectObject(dc, font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    int borders[3] = {};
    ::SendMessageW(m_hWnd, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    for (const std::wstring& text : texts) {
        SIZE size{};
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        // Each pane gets the text width plus two horizontal borders, the gap between parts
        // (borders[2]) and 6 pixels.
        widths.push_back(size.cx + 2 * borders[0] + borders[2] + 6);
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    SetPaneWidths(widths);
}

void MultiPaneStatusBar::UpdatePanes()
{
    if (!m_hWnd)
        return;
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    // The grip is taken to be as wide as a vertical scroll bar.
    int grip = (::GetWindowLongPtrW(m_hWnd, GWL_STYLE) & SBARS_SIZEGRIP) ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
    std::vector<int> edges = StatusPaneEdges(rc.right, m_widths, grip);
    ::SendMessageW(m_hWnd, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

bool MultiPaneStatusBar::SetPaneText(int pane, const std::wstring& text)
{
    return ::SendMessageW(m_hWnd, SB_SETTEXTW, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(text.c_str())) !=
           0;
}

std::wstring MultiPaneStatusBar::PaneText(int pane) const
{
    LRESULT info = ::SendMessageW(m_hWnd, SB_GETTEXTLENGTHW, static_cast<WPARAM>(pane), 0);
    // The low word of the answer is the length; one more character is allocated for the
    // terminator, which the resize then drops.
    std::wstring text(static_cast<size_t>(LOWORD(info)) + 1, L'\0');
    ::SendMessageW(m_hWnd, SB_GETTEXTW, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(LOWORD(info));
    return text;
}

void MultiPaneStatusBar::SetSimple(bool simple)
{
    ::SendMessageW(m_hWnd, SB_SIMPLE, simple, 0);
}

bool MultiPaneStatusBar::IsSimple() const
{
    return ::SendMessageW(m_hWnd, SB_ISSIMPLE, 0, 0) != 0;
}

void MultiPaneStatusBar::SetSimpleText(const std::wstring& text)
{
    ::SendMessageW(m_hWnd, SB_SETTEXTW, SB_SIMPLEID | SBT_NOBORDERS, reinterpret_cast<LPARAM>(text.c_str()));
}

} // namespace kit
