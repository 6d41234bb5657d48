// The time-grid day planner's windows: the control, with a header row of one column per shown day, and below it
// the pane that scrolls the 24 hour rows of every day, the time ruler at the left and every entry a box from its
// start to its end. The control knows nothing of the document: its owner fills it with items and hears what the
// user did through WM_COMMAND (the control's id in the low word, a PlannerEvent code in the high word).
//
//     CDayPlannerCtrl planner;
//     planner.Create(parent, rect, nullptr, CDayPlannerCtrl::kStyle, CDayPlannerCtrl::kExStyle, IDC_DAY_PLANNER);
//     planner.settings.SetItems(items);     // then planner.Redraw()
//     planner.SetCurrent(slot, false);      // brings a day into view without telling the parent
//
// Everything the windows know lives in `settings` (views/DaySettings.h); where things are and what a click or a
// key does is window-free (views/DayPlannerGeometry.h), and so is the painting (views/DayPlannerPainter.h).
#pragma once
#include <windows.h>
#include <string>
#include "kit/PrivateMessages.h"
#include "kit/ScrollWindow.h"
#include "kit/WindowImpl.h"
#include "ui/CYellowTip.h"
#include "views/DayControlEvents.h"
#include "views/DaySettings.h"

// What the planner tells its parent (the high word of WM_COMMAND).
enum PlannerEvent : WORD {
    kPlannerSlotChanged = 1,       // the user moved the current slot
    kPlannerSelectionChanged = 2,
    kPlannerButtonDown = 3,        // the left button went down in the control or the pane
    kPlannerDoubleClick = 4,       // in the pane
    kPlannerFirstDayChanged = 6,
    kPlannerDragOut = 8,           // the pointer moved away from the press point: drag the selected entry out
    kPlannerFocus = 9,
    kPlannerCompletedBox = 10,     // a left click in the completed box of the selected entry
    kPlannerEdgeDragEnded = 11,    // settings.edgeEdit says how
};

class CDayPlannerCtrl;

// The scrolling part of the planner: ruler, hour cells and entries. It holds the mouse from a press to the
// release, so a drag of an entry's edge ends where the button goes up, inside the pane or not.
class CPlannerPaneCtrl : public kit::ScrollWindowImpl<CPlannerPaneCtrl> {
public:
    // The day columns share the width: a new size paints everything again.
    DECLARE_WND_CLASS_EX(L"QuorPlannerPane", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, -1)
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL;
    static constexpr DWORD kExStyle = 0;

    explicit CPlannerPaneCtrl(CDayPlannerCtrl& planner) : m_planner(planner) {}

    // The image of the 24 rows as if unscrolled (the kit shifts the DC).
    void DoPaint(HDC dc);
    // One tooltip tool per entry box in the visible part.
    void RebuildTips();
    // 24 rows high, no horizontal scrolling; a line is one row.
    void ResetScrollRange();
    // The scroll position, within the range; the tooltips follow.
    void ScrollTo(int y);
    int ScrollY() const { return GetScrollOffset().y; }
    HWND GetTips() const { return m_tips; }
    // While the left button is down: an edge of the selected entry is being dragged.
    bool IsEdgeDragging() const { return m_edgeDrag; }

    BEGIN_MSG_MAP(CPlannerPaneCtrl)
        MESSAGE_RANGE_HANDLER(WM_MOUSEFIRST, WM_MOUSELAST, OnRelayMouse)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_PRINTCLIENT, OnPrintClient)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
        MESSAGE_HANDLER(WM_RBUTTONDOWN, OnRButtonDown)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnLButtonUp)
        MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnDoubleClick)
        MESSAGE_HANDLER(WM_CAPTURECHANGED, OnCaptureChanged)
        MESSAGE_HANDLER(WM_SETCURSOR, OnSetCursor)
        MESSAGE_HANDLER(WM_CONTEXTMENU, OnContextMenu)
        MESSAGE_HANDLER(WM_VSCROLL, OnVScroll)
        MESSAGE_HANDLER(WM_MOUSEWHEEL, OnMouseWheel)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(UM_TIP_TEXT, OnDropTipText)
        NOTIFY_CODE_HANDLER(TTN_GETDISPINFOW, OnTipText)
        CHAIN_MSG_MAP(kit::ScrollWindowImpl<CPlannerPaneCtrl>)
    END_MSG_MAP()

    LRESULT OnRelayMouse(kit::Msg& m);
    LRESULT OnCreate(kit::Msg& m);
    LRESULT OnDestroy(kit::Msg& m);
    LRESULT OnEraseBackground(kit::Msg&) { return 1; }
    LRESULT OnPrintClient(kit::Msg& m);
    LRESULT OnLButtonDown(kit::Msg& m);
    LRESULT OnRButtonDown(kit::Msg& m);
    LRESULT OnMouseMove(kit::Msg& m);
    LRESULT OnLButtonUp(kit::Msg& m);
    LRESULT OnDoubleClick(kit::Msg& m);
    LRESULT OnCaptureChanged(kit::Msg& m);
    LRESULT OnSetCursor(kit::Msg& m);
    LRESULT OnContextMenu(kit::Msg& m);
    LRESULT OnVScroll(kit::Msg& m);
    LRESULT OnMouseWheel(kit::Msg& m);
    LRESULT OnSize(kit::Msg& m);
    LRESULT OnDropTipText(kit::Msg& m);
    LRESULT OnTipText(kit::Msg& m);

private:
    // A client point as a point of the whole 24-hour image.
    POINT Content(POINT client) const;
    bool Enabled() const;
    // Ends a press: the edge drag (if any) is dropped, the mouse let go.
    void EndPress();

    CDayPlannerCtrl& m_planner;
    HWND m_tips = nullptr;
    std::wstring m_tipText;
    bool m_pressed = false;
    POINT m_press{};          // image point of the press
    bool m_edgeDrag = false;
};

class CDayPlannerCtrl : public kit::WindowImpl<CDayPlannerCtrl> {
public:
    // The day header shares the width among the days: a new size paints it all again.
    DECLARE_WND_CLASS_EX(L"QuorDayPlanner", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, -1)
    static constexpr DWORD kStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    static constexpr DWORD kExStyle = WS_EX_STATICEDGE;

    CDayPlannerCtrl() : pane(*this) {}

    CPlannerPaneCtrl pane;
    CDaySettings settings;
    // What the control passes on to the daily plan pane as every day presentation does (extra mouse buttons).
    DayControlEvents events;

    // Sends the event to the parent.
    void Notify(PlannerEvent code);
    // Makes the slot current. The user's moves notify (kPlannerSlotChanged); a slot outside the shown days
    // makes its day the first (kPlannerFirstDayChanged, always told). Nothing when it is the current one.
    void SetCurrent(const GridTime& slot, bool notify);
    // Refused (false) outside 1..14; a new count starts at the current slot's day.
    bool SetDayCount(int days);
    // After the slot length changed: scroll range, the current hour at the top, repaint.
    void ApplySlotLength();
    // The slot, the selected time and the entry under an image point of the pane (see SelectAtPoint); the
    // events follow, the control takes the focus and both windows repaint at once.
    void SelectAt(POINT content, bool leftButton);
    // Both windows; at once with now.
    void Redraw(bool now = false);
    // The width the pane draws in: the control's client width less a vertical scroll bar.
    int PaneWidth() const;
    int ScrollY() const { return pane.ScrollY(); }

    // The time offered while something is dragged over the pane, at a pane client point.
    void ShowDropTip(POINT paneClient, const std::wstring& text);
    void HideDropTip();
    const std::wstring& DropTipText() const { return m_dropText; }
    CYellowTip& DropTip() { return m_dropTip; }

    BEGIN_MSG_MAP(CDayPlannerCtrl)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_PRINTCLIENT, OnPrintClient)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_WININICHANGE, OnSettingChange)
        MESSAGE_HANDLER(WM_SYSCOLORCHANGE, OnSettingChange)
        MESSAGE_HANDLER(WM_GETDLGCODE, OnGetDlgCode)
        MESSAGE_HANDLER(WM_GETFONT, OnGetFont)
        MESSAGE_HANDLER(WM_VSCROLL, OnVScroll)
        MESSAGE_HANDLER(WM_MOUSEWHEEL, OnMouseWheel)
        MESSAGE_HANDLER(WM_SETFOCUS, OnSetFocus)
        MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDown)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
        MESSAGE_HANDLER(WM_CONTEXTMENU, OnContextMenu)
        MESSAGE_HANDLER(WM_ENABLE, OnEnable)
        CHAIN_MSG_MAP_MEMBER(events)
    END_MSG_MAP()

    LRESULT OnCreate(kit::Msg& m);
    LRESULT OnSize(kit::Msg& m);
    LRESULT OnPaint(kit::Msg& m);
    LRESULT OnPrintClient(kit::Msg& m);
    LRESULT OnEraseBackground(kit::Msg&) { return 1; }
    LRESULT OnSettingChange(kit::Msg& m);
    LRESULT OnGetDlgCode(kit::Msg&) { return DLGC_WANTARROWS | DLGC_WANTALLKEYS; }
    LRESULT OnGetFont(kit::Msg&);
    LRESULT OnVScroll(kit::Msg& m);
    LRESULT OnMouseWheel(kit::Msg& m);
    LRESULT OnSetFocus(kit::Msg& m);
    LRESULT OnKeyDown(kit::Msg& m);
    LRESULT OnLButtonDown(kit::Msg& m);
    LRESULT OnContextMenu(kit::Msg& m);
    LRESULT OnEnable(kit::Msg& m);

private:
    // Fonts, measures and colours again (creation, a change of the system's settings).
    void UpdateMetrics();
    void PlacePane(int width, int height);
    void PaintHeader(HDC dc);

    // The drag-over time: not hidden by itself, shown above the point.
    CYellowTip m_dropTip{false, true, false};
    std::wstring m_dropText;
};
