// The hover tip: a small yellow window with a text that appears when the pointer has rested on a place of its
// owner for half a second, and goes away when the pointer moves, a key is typed, on a double click, when it
// loses the focus and (for an auto-hide tip) five seconds after it appeared.
//
//     CYellowTip m_tip{true, false, false};       // a member of its owner: auto-hide, below the anchor
//     m_tip.Create(m_hWnd);                        // once the owner's window exists
//
//     // The owner, on every mouse move over it, and with its keyboard and mouse messages:
//     m_tip.TrackPoint(point.x, point.y);          // client coordinates, unless screenCoordinates
//     m_tip.RelayEvent(&msg);
//
//     // The owner answers UM_TIP_TEXT (sent by the tip when the pointer has rested) with the text of the place
//     // the tip's anchor names; an empty text means no tip there.
//     LRESULT OnTipText(kit::Msg&) { m_tip.SetText(TextAt(m_tip.GetAnchor())); return 0; }
//
// A list view owner needs no answer over its header or near its edges: the tip asks nothing there. A tip can also
// be shown at once with SetAnchor, SetText and Popup (the owner then answers UM_TIP_TEXT with the same text).
// The tip is placed below the anchor (21 pixels down, clear of the pointer) or, with `above`, just above it, and
// kept on the monitor; a long text wraps at a third of the width of the monitor's work area and is cut, with an
// ellipsis, after twenty lines or a third of the work area's height. The tip takes no click: the pointer's
// moves and presses go through it to the window beneath.
#pragma once
#include <windows.h>
#include <climits>
#include <string>
#include "kit/MessageMap.h"
#include "kit/WindowImpl.h"

class CYellowTip : public kit::WindowImpl<CYellowTip> {
public:
    DECLARE_WND_CLASS_EX(L"QuorYellowTip", CS_DBLCLKS, -1)

    // Timer 1 shows the tip once the pointer has rested; timer 2 hides an auto-hide tip.
    static constexpr UINT_PTR kShowTimer = 1;
    static constexpr UINT_PTR kHideTimer = 2;
    static constexpr UINT kShowDelayMs = 500;
    static constexpr UINT kHideDelayMs = 5000;
    // The margin inside a list view's body where no tip is asked for.
    static constexpr int kListEdgeMargin = 4;
    // The most lines a tip shows; the text of a longer one is cut.
    static constexpr int kMaxLines = 20;
    // A tip is at most this part of the work area wide and high.
    static constexpr int kWorkAreaPart = 3;
    // What is measured of a text at most: more than a tip of the largest size can hold.
    static constexpr size_t kMaxMeasuredLength = 4000;

    // autoHide: hidden 5 s after it appears. above: shown above the anchor rather than below. screenCoordinates:
    // the anchor is in screen coordinates rather than the owner's client coordinates.
    CYellowTip(bool autoHide, bool above, bool screenCoordinates)
        : autoHide(autoHide ? 1 : 0), above(above ? 1 : 0), screenCoordinates(screenCoordinates ? 1 : 0)
    {
    }

    // Makes the hidden popup window owned by the owner; nothing for a null owner. Answers the window.
    HWND Create(HWND owner);

    // The pointer is at the point: when it moved, the tip hides and shows again once it rests there.
    void TrackPoint(int x, int y);
    void SetAnchor(POINT point) { anchor = point; }
    POINT GetAnchor() const { return anchor; }
    void SetText(const std::wstring& value) { text = value; }
    const std::wstring& GetText() const { return text; }
    void Hide();
    // Asks the owner for the text and shows the tip at the anchor; hides it when there is no text, and while
    // the owner's window is disabled (a box or dialog of the program is up over it).
    void Popup();
    // Hides every tip of this thread owned by the top-level window: a box or dialog is coming up over it.
    static void HideTipsOf(HWND topLevel);
    // A key typed (WM_CHAR) hides the tip; a double click hides it and cancels a pending show. Other messages
    // change nothing.
    void RelayEvent(const MSG* message);

    // Where the tip would be shown for the current text and anchor, in screen coordinates, on the monitor.
    RECT CalcWindowRect() const;
    // The size of the current text as shown: wrapped at the tip's widest, cut at its highest.
    SIZE CalcTextSize() const;
    // The current text as the tip shows it: whole, or cut with an ellipsis where it would be too high.
    std::wstring ShownText() const;
    HWND GetOwnerWindow() const { return owner; }

    BEGIN_MSG_MAP(CYellowTip)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_PRINTCLIENT, OnPrintClient)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_KILLFOCUS, OnKillFocus)
        MESSAGE_HANDLER(WM_MOUSEACTIVATE, OnMouseActivate)
        MESSAGE_HANDLER(WM_NCHITTEST, OnHitTest)
    END_MSG_MAP()

    LRESULT OnTimer(kit::Msg& m);
    LRESULT OnPaint(kit::Msg& m);
    LRESULT OnPrintClient(kit::Msg& m)
    {
        Paint(reinterpret_cast<HDC>(m.wParam));
        return 0;
    }
    LRESULT OnEraseBackground(kit::Msg&) { return 1; }
    LRESULT OnKillFocus(kit::Msg& m);
    LRESULT OnMouseActivate(kit::Msg&) { return MA_NOACTIVATE; }
    // The tip stands over the rows of its owner, 21 pixels below the pointer: a point on it is the window's
    // beneath (see Create).
    LRESULT OnHitTest(kit::Msg&) { return HTTRANSPARENT; }

    // Paints the tip (frame, background, text) on a device context of the window's size.
    void Paint(HDC dc) const;

    const int autoHide;
    const int above;
    const int screenCoordinates;

private:
    // The text laid out: as shown, and its size.
    struct Layout {
        std::wstring text;
        SIZE size{0, 0};
    };
    // Lays the text out for the work area of the monitor at the anchor; kept until the text or the area changes.
    const Layout& Fit() const;
    // The work area of the monitor the anchor is on.
    RECT WorkArea() const;
    // The text to show: none when the owner is a list view and the pointer is off its body, else what the owner
    // sets in answer to UM_TIP_TEXT.
    std::wstring QueryText();

    HWND owner = nullptr;
    std::wstring text;
    // No point the pointer can be at, so the first move over the owner counts as a move.
    POINT anchor{LONG_MIN, LONG_MIN};
    // The last layout, and the text and work area it was made for.
    mutable Layout m_layout;
    mutable std::wstring m_layoutText;
    mutable RECT m_layoutArea{0, 0, 0, 0};
    mutable bool m_laidOut = false;
};
