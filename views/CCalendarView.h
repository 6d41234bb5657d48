// The deadlines calendar: the pane that shows the tasks' deadlines on a strip of days, with the last plan day of
// each completed task below, and lets a deadline be dragged to another day.
//
// The picture and everything about points is CalendarImage's; the view owns the window side: scrolling, the
// mouse (a drag holds the capture and is cancelled when the capture goes elsewhere), the hover tip, the context
// menu with its commands, and the selection it shares with the task list (its task numbers are the task list's
// calendar feed, renumbered at every reload).
//
// The pane starts pinned away: while the calendar cannot be seen, a reload only marks it out of date, and it
// reloads once when it is painted or anything asks for its tasks, the picture or a point of it.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <vector>
#include "kit/ScrollWindow.h"
#include "model/TaskCard.h"
#include "resources/resource.h"
#include "document/CQuorvelantDoc.h"
#include "ui/CYellowTip.h"
#include "views/CViewBase.h"
#include "views/CalendarImage.h"

class CCalendarView : public CViewBase<CCalendarView, CQuorvelantDoc>, public kit::ScrollCore {
public:
    // The class icon is what the view's docking pane shows in its caption and tab.
    static kit::WndClassInfo& GetWndClassInfo()
    {
        static kit::WndClassInfo info{L"QuorDeadlinesCalendar", CS_DBLCLKS, COLOR_WINDOW + 1, nullptr, IDI_CALENDAR_PANE};
        return info;
    }
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL;
    static constexpr DWORD kExStyle = 0;
    // The side of the rectangle that follows the pointer while a deadline is dragged.
    static constexpr int kDragRectSize = 20;

    CCalendarView();
    ~CCalendarView() override;
    // The one calendar of the process; null when none exists.
    static CCalendarView* GetInstance() { return s_instance; }

    // Created inside its docking pane, which sizes it.
    HWND Create(HWND parent) override { return WindowImpl::Create(parent); }

    void OnUpdate(ISubject* subject, int hint) override;
    // The filters' checks and the holiday of the context date.
    void UpdateUI(int flag) override;
    // The task list's current row (-1: none), the position of the task in the list's order: its box is selected
    // and scrolled into view. Ignored while the calendar itself selects in the task list.
    void OnTaskListRow(int row);

    // Reads the range, the marker, both rows and the holidays again; the scroll position goes back to the start.
    void Reload();
    // True while a reload waits for the calendar to be seen.
    bool IsOutOfDate() const { return m_outOfDate; }
    // Scrolls today's column into view (centred) unless it is visible already.
    void ScrollToToday();

    const CalendarImage& GetImage()
    {
        BringUpToDate();
        return m_image;
    }
    const std::vector<TaskCard>& GetTasks()
    {
        BringUpToDate();
        return m_tasks;
    }
    double GetContextDate() const { return m_contextDate; }
    // The number of the task being dragged, 0 when none.
    int GetDraggedTask() const { return m_dragged; }
    CYellowTip& GetTip() { return m_tip; }
    // The image's point under a client point.
    POINT ToImage(POINT client) const;
    // The client point of an image point.
    POINT ToClient(POINT image) const;

    // Paints the image (the DC already shifted by the scroll offset): only the columns the clip box touches.
    void DoPaint(HDC dc);

    BEGIN_MSG_MAP(CCalendarView)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnLButtonUp)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_CAPTURECHANGED, OnCaptureChanged)
        MESSAGE_HANDLER(WM_CONTEXTMENU, OnContextMenu)
        COMMAND_ID_HANDLER(ID_DAY_HOLIDAY, OnMarkHoliday)
        MESSAGE_HANDLER(UM_TIP_TEXT, OnTipText)
        COMMAND_ID_HANDLER(ID_CALENDAR_APPLY_DATE_FILTER, OnApplyDateFilter)
        COMMAND_ID_HANDLER(ID_CALENDAR_SHOW_TODAY, OnShowToday)
        COMMAND_ID_HANDLER(ID_CALENDAR_APPLY_STATUS_FILTER, OnApplyStatusFilter)
        // The scrolling window's part.
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_VSCROLL, OnVScroll)
        MESSAGE_HANDLER(WM_HSCROLL, OnHScroll)
        MESSAGE_HANDLER(WM_MOUSEWHEEL, OnMouseWheel)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_PRINTCLIENT, OnPrintClient)
        CHAIN_MSG_MAP(CViewBase)
    END_MSG_MAP()

    LRESULT OnCreate(kit::Msg& m);
    LRESULT OnLButtonDown(kit::Msg& m);
    LRESULT OnLButtonUp(kit::Msg& m);
    LRESULT OnMouseMove(kit::Msg& m);
    LRESULT OnCaptureChanged(kit::Msg& m);
    LRESULT OnContextMenu(kit::Msg& m);
    LRESULT OnMarkHoliday(kit::Msg& m);
    LRESULT OnTipText(kit::Msg& m);
    LRESULT OnApplyDateFilter(kit::Msg& m);
    LRESULT OnShowToday(kit::Msg& m);
    LRESULT OnApplyStatusFilter(kit::Msg& m);
    LRESULT OnSize(kit::Msg& m);
    LRESULT OnVScroll(kit::Msg& m);
    LRESULT OnHScroll(kit::Msg& m);
    LRESULT OnMouseWheel(kit::Msg& m);
    LRESULT OnPaint(kit::Msg& m);
    LRESULT OnPrintClient(kit::Msg& m);

private:
    // The shown part of the image, in image coordinates.
    RECT VisibleImageRect() const;
    void ReloadHolidays();
    void RepaintNow();
    // Reload without the repaint.
    void Load();
    // The reload that waited, if one did, with the selected task's box scrolled into view.
    void BringUpToDate();
    // Scrolls the selected task's box into view (its column; the vertical position stays).
    void ScrollToSelected();
    // Removes the drawn drag rectangle, if any.
    void EraseDragRect();
    // Ends a drag without changing anything.
    void CancelDrag();

    static CCalendarView* s_instance;

    double m_contextDate = 0;
    CalendarImage m_image;
    std::vector<TaskCard> m_tasks;
    int m_dragged = 0;
    int m_pressRow = 0;
    std::unique_ptr<RECT> m_dragRect;
    CYellowTip m_tip{true, false, false};
    // Set while the calendar selects in the task list, so the list's echo is not taken for a new selection.
    bool m_selecting = false;
    bool m_outOfDate = false;
};
