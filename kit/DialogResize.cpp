/*
 * Moves and sizes a dialog's controls as its client area changes. Init records each mapped
 * control's starting rectangle in dialog client coordinates, the starting client size and window
 * size, and can add a size grip. UpdateLayout measures the new client size against that recorded
 * start, repositions every recorded control through ResizedRect in one deferred batch, and keeps
 * the grip in the bottom-right corner. FillMinMax offers the starting window size as the smallest
 * tracking size. Init must run before UpdateLayout, because every delta is taken against what Init
 * stored.
 */
#include "kit/DialogResize.h"
#include <cwchar>

namespace kit {

// On each axis a move flag wins over a size flag, so kMoveX | kSizeX only moves. Example: initial
// {10,10,110,40}, kSizeX, delta {50,-20} gives {10,10,160,40}; y is untouched because no Y flag is
// set.
RECT ResizedRect(const RECT& initial, unsigned flags, SIZE delta)
{
    RECT rc = initial;
    if (flags & kMoveX)
        OffsetRect(&rc, delta.cx, 0);
    else if (flags & kSizeX)
        rc.right += delta.cx;
    if (flags & kMoveY)
        OffsetRect(&rc, 0, delta.cy);
    else if (flags & kSizeY)
        rc.bottom += delta.cy;
    // A shrink larger than the control inverts it; the clamp leaves zero width instead. Example:
    // left 10, right 60, kSizeX, delta -100 gives right -40, clamped to 10.
    if (rc.right < rc.left)
        rc.right = rc.left;
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    return rc;
}

namespace {

bool IsGroupBox(HWND control)
{
    // Sixteen characters hold "Button" and its terminator; longer class names are cut off and
    // cannot match.
    wchar_t className[16] = {};
    ::GetClassNameW(control, className, 16);
    return _wcsicmp(className, L"Button") == 0 &&
           (::GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

// A group box paints only its frame and caption, never what lies inside it. A dialog that clips its controls
// leaves that inside out of its own background, so nobody paints it and the screen shows whatever was there
// before (black on a fresh window). A transparent control is not clipped out of its parent's painting.
void LetTheDialogPaintUnderGroupBoxes(HWND dialog)
{
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (IsGroupBox(child))
            ::SetWindowLongPtrW(child, GWL_EXSTYLE, ::GetWindowLongPtrW(child, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
}

} // namespace

void DialogResizeCore::Init(HWND dialog, const ResizeEntry* entries, size_t count, bool grip, bool useMinTrack,
                            DWORD forceStyle)
{
    // Calling Init again forgets earlier controls and re-reads their current positions as the new
    // start.
    m_items.clear();
    if (forceStyle)
        ::SetWindowLongPtrW(dialog, GWL_STYLE, ::GetWindowLongPtrW(dialog, GWL_STYLE) | forceStyle);
    if (forceStyle & WS_CLIPCHILDREN)
        LetTheDialogPaintUnderGroupBoxes(dialog);
    RECT client{};
    ::GetClientRect(dialog, &client);
    // A client rectangle starts at 0,0, so right and bottom are its width and height.
    m_initialClient = SIZE{client.right, client.bottom};
    RECT window{};
    ::GetWindowRect(dialog, &window);
    // x and y hold the window's width and height, the form ptMinTrackSize takes.
    m_minTrack = POINT{window.right - window.left, window.bottom - window.top};
    m_useMinTrack = useMinTrack;
    for (size_t i = 0; i < count; ++i) {
        HWND control = ::GetDlgItem(dialog, entries[i].id);
        // Ids with no control in the dialog are skipped without error.
        if (!control)
            continue;
        RECT rc{};
        ::GetWindowRect(control, &rc);
        ::MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&rc), 2);
        m_items.push_back({entries[i].id, entries[i].flags, rc});
    }
    // The m_grip check keeps a repeated Init from adding a second grip.
    if (grip && !m_grip) {
        int cx = ::GetSystemMetrics(SM_CXVSCROLL), cy = ::GetSystemMetrics(SM_CYHSCROLL);
        m_grip = ::CreateWindowExW(0, L"SCROLLBAR", nullptr,
                                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_SIZEBOX | SBS_SIZEGRIP |
                                       SBS_SIZEBOXBOTTOMRIGHTALIGN,
                                   client.right - cx, client.bottom - cy, cx, cy, dialog, nullptr, nullptr, nullptr);
    }
}

void DialogResizeCore::UpdateLayout(HWND dialog, int width, int height)
{
    if (m_items.empty() && !m_grip)
        return;
    // The delta is against the initial size, not the previous one, so repeated resizes never
    // accumulate drift.
    SIZE delta{width - m_initialClient.cx, height - m_initialClient.cy};
    HDWP batch = ::BeginDeferWindowPos(static_cast<int>(m_items.size()) + 1);
    for (const Item& item : m_items) {
        HWND control = ::GetDlgItem(dialog, item.id);
        // Once DeferWindowPos fails the batch is null and every remaining move is skipped.
        if (!control || !batch)
            continue;
        RECT rc = ResizedRect(item.initial, item.flags, delta);
        batch = ::DeferWindowPos(batch, control, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                                 SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (m_grip && batch) {
        RECT grip{};
        ::GetWindowRect(m_grip, &grip);
        // The grip keeps its current size; only its position follows the corner.
        int cx = grip.right - grip.left, cy = grip.bottom - grip.top;
        batch = ::DeferWindowPos(batch, m_grip, nullptr, width - cx, height - cy, cx, cy,
                                 SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (batch)
        ::EndDeferWindowPos(batch);
    ::InvalidateRect(dialog, nullptr, TRUE);
}

void DialogResizeCore::FillMinMax(MINMAXINFO* info) const
{
    // m_minTrack.x stays 0 until Init has run, so nothing is imposed before then.
    if (info && m_useMinTrack && m_minTrack.x > 0)
        info->ptMinTrackSize = m_minTrack;
}

} // namespace kit
