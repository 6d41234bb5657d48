/*
 * Shows a larger image through scroll bars. ScrollCore keeps the image size, a line step, the
 * scroll offset and the leftover of wheel motion, and keeps the window's bars in step with them.
 * Bar requests, the wheel and ScrollToView all end in SetScrollOffset, which clamps the offset,
 * shifts the pixels already drawn and moves the thumbs. UpdateBars sets ranges and pages after the
 * image or client size changes. NextScrollPosition is the step rule that OnScroll feeds.
 */
#include "kit/ScrollWindow.h"
#include <algorithm>

namespace kit {

int NextScrollPosition(int code, int current, int line, int page, int trackPosition, int maxPosition)
{
    int next = current;
    switch (code) {
    case SB_LINEUP: next = current - line; break;
    case SB_LINEDOWN: next = current + line; break;
    case SB_PAGEUP: next = current - page; break;
    case SB_PAGEDOWN: next = current + page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: next = trackPosition; break;
    case SB_TOP: next = 0; break;
    case SB_BOTTOM: next = maxPosition; break;
    default: break;
    }
    return std::max(0, std::min(next, std::max(0, maxPosition)));
}

void ScrollCore::SetScrollSize(HWND hwnd, int cx, int cy, bool resetOffset)
{
    // Negative sizes are stored as 0.
    m_size = SIZE{std::max(cx, 0), std::max(cy, 0)};
    if (resetOffset)
        m_offset = POINT{0, 0};
    UpdateBars(hwnd);
    if (hwnd)
        ::InvalidateRect(hwnd, nullptr, TRUE);
}

void ScrollCore::UpdateBars(HWND hwnd)
{
    if (!hwnd)
        return;
    // Showing or hiding a bar changes the client area, which changes the pages: settle in a few passes.
    bool moved = false;
    // Showing the vertical bar narrows the client, which can call for the horizontal bar, which
    // shortens the client again; the loop stops once the client size holds.
    for (int pass = 0; pass < 3; ++pass) {
        RECT client{};
        ::GetClientRect(hwnd, &client);
        const int page[2] = {client.right, client.bottom};
        const int size[2] = {m_size.cx, m_size.cy};
        LONG* offset[2] = {&m_offset.x, &m_offset.y};
        const int bars[2] = {SB_HORZ, SB_VERT};
        for (int i = 0; i < 2; ++i) {
            // An image 1000 wide in a 400-wide client gives a largest offset of 600.
            int maxPosition = std::max(0, size[i] - page[i]);
            if (*offset[i] > maxPosition) {
                *offset[i] = maxPosition;
                moved = true;
            }
            SCROLLINFO info{};
            info.cbSize = sizeof(info);
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            info.nMin = 0;
            // The range is inclusive, so nMax is size - 1; with nPage 400 the thumb's last
            // position is 999 - 400 + 1 = 600, matching maxPosition.
            info.nMax = size[i] > 0 ? size[i] - 1 : 0;
            info.nPage = static_cast<UINT>(std::max(page[i], 0));
            info.nPos = *offset[i];
            ::SetScrollInfo(hwnd, bars[i], &info, TRUE);
        }
        RECT after{};
        ::GetClientRect(hwnd, &after);
        if (after.right == client.right && after.bottom == client.bottom)
            break;
    }
    // The offset was pulled back without ScrollWindowEx, so the whole window must be repainted.
    if (moved)
        ::InvalidateRect(hwnd, nullptr, TRUE);
}

void ScrollCore::SetScrollOffset(HWND hwnd, int x, int y)
{
    RECT client{};
    if (hwnd)
        ::GetClientRect(hwnd, &client);
    int nx = std::max(0, std::min(x, static_cast<int>(std::max(0L, m_size.cx - client.right))));
    int ny = std::max(0, std::min(y, static_cast<int>(std::max(0L, m_size.cy - client.bottom))));
    // A positive delta moves the drawn pixels right or down: going from offset 100 to 60 gives dy
    // 40.
    int dx = m_offset.x - nx, dy = m_offset.y - ny;
    m_offset = POINT{nx, ny};
    if (!hwnd || (dx == 0 && dy == 0))
        return;
    ::ScrollWindowEx(hwnd, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
    ::SetScrollPos(hwnd, SB_HORZ, nx, TRUE);
    ::SetScrollPos(hwnd, SB_VERT, ny, TRUE);
}

void ScrollCore::ScrollToView(HWND hwnd, const RECT& rc)
{
    RECT client{};
    ::GetClientRect(hwnd, &client);
    int x = m_offset.x, y = m_offset.y;
    // A rectangle wider than the client keeps its left (or top) edge in view. With a client 300
    // wide at offset 0, a rectangle from 350 to 400 gives x = 100.
    if (rc.left < x)
        x = rc.left;
    else if (rc.right > x + client.right)
        x = rc.right - client.right;
    if (rc.top < y)
        y = rc.top;
    else if (rc.bottom > y + client.bottom)
        y = rc.bottom - client.bottom;
    SetScrollOffset(hwnd, x, y);
}

void ScrollCore::OnScroll(HWND hwnd, int bar, int code)
{
    RECT client{};
    ::GetClientRect(hwnd, &client);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    // SIF_TRACKPOS reads the thumb's full 32-bit position instead of the 16-bit one carried in the
    // message.
    info.fMask = SIF_TRACKPOS;
    ::GetScrollInfo(hwnd, bar, &info);
    bool vertical = bar == SB_VERT;
    int current = vertical ? m_offset.y : m_offset.x;
    int line = vertical ? m_line.cy : m_line.cx;
    int page = vertical ? client.bottom : client.right;
    // This can be negative; NextScrollPosition clamps it to 0.
    int maxPosition = (vertical ? m_size.cy : m_size.cx) - page;
    int next = NextScrollPosition(code, current, line, page, info.nTrackPos, maxPosition);
    if (vertical)
        SetScrollOffset(hwnd, m_offset.x, next);
    else
        SetScrollOffset(hwnd, next, m_offset.y);
}

void ScrollCore::OnWheel(HWND hwnd, int delta)
{
    // Deltas smaller than WHEEL_DELTA (120) accumulate: three of 40 make one notch. Division
    // truncates toward zero, so a negative leftover is kept too.
    m_wheelRest += delta;
    int lines = m_wheelRest / WHEEL_DELTA;
    m_wheelRest -= lines * WHEEL_DELTA;
    UINT perNotch = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
    if (lines)
        SetScrollOffset(hwnd, m_offset.x, m_offset.y - lines * static_cast<int>(perNotch) * m_line.cy);
}

} // namespace kit
