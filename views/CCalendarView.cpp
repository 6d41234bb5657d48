/*
 * Shows the tasks' deadlines on a scrollable calendar drawn by m_image. Task numbers run from 1
 * and equal the task list row plus one, with 0 meaning none. Document changes reload the view at
 * once when it is visible. While it is hidden, they only set m_outOfDate, and painting, clicks,
 * tips, the context menu and "today" catch up through BringUpToDate. Dragging a plan box sets the
 * task's deadline to the day it is dropped on, writes the task and notifies the other views.
 * Selection is kept in step with the list view, with m_selecting blocking the list's echo.
 */
#include "views/CCalendarView.h"

#include <windowsx.h>
#include "core/DateTime.h"
#include "core/Log.h"
#include "core/Options.h"
#include "model/Category.h"
#include "views/CQuorvelantView.h"

// Points to the last constructed view. The destructor clears it only when it still points to that
// view.
CCalendarView* CCalendarView::s_instance = nullptr;

CCalendarView::CCalendarView()
{
    s_instance = this;
}

CCalendarView::~CCalendarView()
{
    if (s_instance == this)
        s_instance = nullptr;
}

// Client to image coordinates: scrolled 300 pixels right, client x 20 becomes image x 320.
POINT CCalendarView::ToImage(POINT client) const
{
    POINT offset = GetScrollOffset();
    return POINT{client.x + offset.x, client.y + offset.y};
}

POINT CCalendarView::ToClient(POINT image) const
{
    POINT offset = GetScrollOffset();
    return POINT{image.x - offset.x, image.y - offset.y};
}

// The part of the image now shown, in image coordinates.
RECT CCalendarView::VisibleImageRect() const
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    POINT offset = GetScrollOffset();
    ::OffsetRect(&client, offset.x, offset.y);
    return client;
}

void CCalendarView::RepaintNow()
{
    // Erases, invalidates and paints at once, without waiting for the message queue.
    if (m_hWnd) {
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        ::UpdateWindow(m_hWnd);
    }
}

// ---- Document ---------------------------------------------------------------------------------------------

void CCalendarView::OnUpdate(ISubject* subject, int hint)
{
    CViewBase::OnUpdate(subject, hint);
    if (hint == HintHolidaysChanged) {
        ReloadHolidays();
        RepaintNow();
    } else if (hint == HintTaskOrderChanged) {
        if (m_hWnd && !::IsWindowVisible(m_hWnd)) {
            // The numbers change with the list: a drag in progress would land on another task.
            CancelDrag();
            m_outOfDate = true;
        } else if (document) {
            // The reload runs through the document's RunOncePerChange, with this view as its key.
            document->RunOncePerChange(this, [this] { Reload(); });
        } else {
            // Without a document, Load returns at once, so only the repaint takes effect.
            Reload();
        }
    }
}

void CCalendarView::ReloadHolidays()
{
    if (!document)
        return;
    std::vector<double> dates;
    document->GetHolidays(dates);
    m_image.SetHolidays(dates);
}

void CCalendarView::Reload()
{
    Load();
    RepaintNow();
}

void CCalendarView::BringUpToDate()
{
    if (!m_outOfDate)
        return;
    // Load clears m_outOfDate before it reads anything, so a reload that throws is not tried again
    // on the next call.
    try {
        Load();
        // The task list's row came while the calendar was out of date.
        ScrollToSelected();
    } catch (...) {
        // As in a notification: a store that cannot be read leaves the rest of the reload undone.
        LogCaughtException(L"the deadlines calendar's reload");
    }
}

void CCalendarView::Load()
{
    m_outOfDate = false;
    if (!document)
        return;
    // The numbers change with the list: a drag in progress would land on another task.
    CancelDrag();
    // Both options are 0 or 1 and decide whether the status and date filters also apply to the
    // calendar.
    int useStatus = Options::GetStatusFilterOnCalendar();
    int useDate = Options::GetDateFilterOnCalendar();
    double first = 0, last = 0;
    document->GetTimelineRange(first, last, useStatus, useDate);
    m_image.SetRange(first, last);

    Category category;
    // The marker is the current category's deadline, or 0 when no current category is read.
    m_image.SetMarkerDate(document->ReadCurrentCategory(category) ? category.GetDeadline() : 0);

    m_image.ClearItems();
    m_tasks.clear();
    // The tasks come from the task list view, so the numbers match its rows. With no list view,
    // the calendar is empty.
    if (CQuorvelantView* list = CQuorvelantView::GetInstance())
        list->TasksForCalendar(m_tasks, useStatus, useDate);
    CQuorvelantDoc* doc = document;
    // Captures a copy of the document pointer, not this.
    m_image.Load(m_tasks, [doc](int taskId) { return doc->GetLastPlanDate(taskId); });
    // Numbers run from 1, so a selection equal to the task count is still valid. With 5 tasks, 5
    // stays and 6 becomes 0.
    if (m_image.GetSelected() > static_cast<int>(m_tasks.size()))
        m_image.SetSelected(0);

    SIZE size = m_image.GetImageSize();
    // One scroll line moves one day column or one row.
    SetScrollLine(CalendarImage::kColumnWidth, CalendarImage::kRowHeight);
    if (m_hWnd)
        SetScrollSize(m_hWnd, size.cx, size.cy, true);
    ReloadHolidays();
}

// ---- Task list --------------------------------------------------------------------------------------------

void CCalendarView::OnTaskListRow(int row)
{
    if (m_selecting)
        return;
    // Row -1 gives 0 (none), and row 2 gives task 3.
    m_image.SetSelected(row >= 0 ? row + 1 : 0);
    // Out of date, the box is looked for once the calendar has reloaded.
    if (m_outOfDate)
        return;
    ScrollToSelected();
    RepaintNow();
}

void CCalendarView::ScrollToSelected()
{
    if (!m_hWnd)
        return;
    // No point for the selected number, or no centring rectangle, means no scrolling.
    if (std::optional<POINT> at = m_image.ItemPoint(m_image.GetSelected())) {
        // The box's column, at the row's height: the vertical position stays where the user left it.
        POINT p{at->x, VisibleImageRect().top};
        if (auto rect = CalendarImage::CentringScrollRect(p, VisibleImageRect()))
            ScrollToView(m_hWnd, *rect);
    }
}

// ---- Commands ---------------------------------------------------------------------------------------------

void CCalendarView::UpdateUI(int flag)
{
    CommandUIState status(ID_CALENDAR_APPLY_STATUS_FILTER);
    // A zero flag disables and unchecks all three commands.
    status.SetEnabled(flag ? 1 : 0);
    status.SetCheck(flag && Options::GetStatusFilterOnCalendar() ? 1 : 0);
    SendCommandState(status);

    CommandUIState date(ID_CALENDAR_APPLY_DATE_FILTER);
    date.SetEnabled(flag ? 1 : 0);
    date.SetCheck(flag && Options::GetDateFilterOnCalendar() ? 1 : 0);
    SendCommandState(date);

    // Only a day picked with the context menu can be marked: before that there is no day to mark.
    CommandUIState holiday(ID_DAY_HOLIDAY);
    holiday.SetEnabled(flag && m_contextDate > 0 ? 1 : 0);
    holiday.SetCheck(flag && m_contextDate > 0 && m_image.GetHolidays().IsHoliday(m_contextDate) ? 1 : 0);
    SendCommandState(holiday);
}

LRESULT CCalendarView::OnMarkHoliday(kit::Msg&)
{
    if (!document || m_contextDate <= 0)
        return 1;
    // The day is toggled in the document first. The view then tells the others and reloads its own
    // holidays.
    document->ToggleHoliday(m_contextDate);
    document->Notify(this, HintHolidaysChanged);
    ReloadHolidays();
    RepaintNow();
    return 1;
}

LRESULT CCalendarView::OnApplyDateFilter(kit::Msg&)
{
    // Flips the option between 0 and 1.
    Options::SetDateFilterOnCalendar(Options::GetDateFilterOnCalendar() ? 0 : 1);
    // Asked of the calendar itself: it reloads at once, seen or not.
    Reload();
    UpdateCommandUI(TRUE);
    return 1;
}

LRESULT CCalendarView::OnApplyStatusFilter(kit::Msg&)
{
    Options::SetStatusFilterOnCalendar(Options::GetStatusFilterOnCalendar() ? 0 : 1);
    Reload();
    UpdateCommandUI(TRUE);
    return 1;
}

LRESULT CCalendarView::OnShowToday(kit::Msg&)
{
    ScrollToToday();
    return 1;
}

void CCalendarView::ScrollToToday()
{
    if (!m_hWnd)
        return;
    // Brings the data up to date first, so TodayPoint uses the current range of dates.
    BringUpToDate();
    POINT today = m_image.TodayPoint(DateTime::Today());
    if (auto rect = CalendarImage::CentringScrollRect(today, VisibleImageRect()))
        ScrollToView(m_hWnd, *rect);
}

// ---- Window -----------------------------------------------------------------------------------------------

LRESULT CCalendarView::OnCreate(kit::Msg& m)
{
    m_tip.Create(m_hWnd);
    SetScrollLine(CalendarImage::kColumnWidth, CalendarImage::kRowHeight);
    m.handled = false;
    return 0;
}

LRESULT CCalendarView::OnContextMenu(kit::Msg& m)
{
    // The view becomes active before the menu appears, even for a keyboard menu that is then not
    // shown.
    Activate();
    POINT screen{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
    // The keyboard's menu names no day.
    if (screen.x < 0 || screen.y < 0)
        return 0;
    // Up to date first, so DayAt uses the current range.
    BringUpToDate();
    POINT client = screen;
    ::ScreenToClient(m_hWnd, &client);
    m_contextDate = m_image.DayAt(ToImage(client).x);
    // Updated before the menu opens, so the holiday item reflects the day just picked.
    UpdateCommandUI(TRUE);
    ShowContextMenu(&screen, IDR_CALENDAR_MENU);
    return 0;
}

LRESULT CCalendarView::OnTipText(kit::Msg&)
{
    m_tip.SetText(L"");
    BringUpToDate();
    // The tip's anchor is in client coordinates and is converted before the lookup.
    EString text = m_image.TipText(ToImage(m_tip.GetAnchor()), m_tasks);
    m_tip.SetText(text.c_str());
    return 0;
}

// ---- Mouse ------------------------------------------------------------------------------------------------

LRESULT CCalendarView::OnLButtonDown(kit::Msg& m)
{
    if (::GetFocus() != m_hWnd)
        ::SetFocus(m_hWnd);
    // Brought up to date before the hit test, so the task numbers match m_tasks and the list rows.
    BringUpToDate();
    CancelDrag();
    if (m_tip.m_hWnd)
        m_tip.Hide();
    POINT point = ToImage(POINT{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)});
    m_pressRow = CalendarImage::RowAt(point.y);
    int number = m_image.TaskAt(point);
    // A drag starts only from a task box in the plan row. Capturing the mouse makes the button
    // release come here even outside the window.
    if (m_pressRow == PlanItemsMan::kPlan && number > 0) {
        m_dragged = number;
        ::SetCapture(m_hWnd);
    }
    m_image.SetSelected(number);
    if (CQuorvelantView* list = CQuorvelantView::GetInstance()) {
        // The list's selection notices for these SelectRow calls arrive in FlushSelection while
        // m_selecting is set, so OnTaskListRow ignores them.
        m_selecting = true;
        list->SelectRow(-1);
        if (number > 0)
            list->SelectRow(number - 1);
        // The list tells the calendar of its row once the selection settles; that echo is this selection.
        list->FlushSelection();
        m_selecting = false;
    }
    RepaintNow();
    return 0;
}

void CCalendarView::EraseDragRect()
{
    if (!m_dragRect)
        return;
    if (HDC dc = ::GetDC(m_hWnd)) {
        ::DrawFocusRect(dc, m_dragRect.get());
        ::ReleaseDC(m_hWnd, dc);
    }
    m_dragRect.reset();
}

void CCalendarView::CancelDrag()
{
    // Does nothing when no drag is under way and no frame is drawn.
    if (!m_dragged && !m_dragRect)
        return;
    m_dragged = 0;
    EraseDragRect();
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

LRESULT CCalendarView::OnMouseMove(kit::Msg& m)
{
    POINT client{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
    // With no drag, mouse moves only move the tip.
    if (!m_dragged) {
        if (m_tip.m_hWnd)
            m_tip.TrackPoint(client.x, client.y);
        return 0;
    }
    EraseDragRect();
    // A square of kDragRectSize pixels follows the pointer, with its top-left corner at the
    // pointer.
    m_dragRect = std::make_unique<RECT>(RECT{client.x, client.y, client.x + kDragRectSize, client.y + kDragRectSize});
    if (HDC dc = ::GetDC(m_hWnd)) {
        ::DrawFocusRect(dc, m_dragRect.get());
        ::ReleaseDC(m_hWnd, dc);
    }
    return 0;
}

LRESULT CCalendarView::OnLButtonUp(kit::Msg& m)
{
    EraseDragRect();
    int number = m_dragged;
    // Cleared before ReleaseCapture, so the WM_CAPTURECHANGED it causes finds no drag to end.
    m_dragged = 0;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (!number || !document)
        return 0;
    POINT client{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
    RECT area{};
    ::GetClientRect(m_hWnd, &area);
    // Released over another window: the drag is abandoned.
    if (!::PtInRect(&area, client))
        return 0;
    // The task list may have shrunk since the press. A number past it is ignored.
    if (number > static_cast<int>(m_tasks.size()))
        return 0;
    double day = m_image.DayAt(ToImage(client).x);
    // Numbers run from 1, so task 3 is m_tasks[2].
    TaskCard& task = m_tasks[static_cast<size_t>(number) - 1];
    // Dropped back on its own day: nothing changed, so nothing is written.
    if (const PlanItemsMan::Item* item = m_image.FindItem(PlanItemsMan::kPlan, number))
        if (item->day == day)
            return 0;
    // The box moves in the image before the task is written, so the repaint shows the new day.
    m_image.MoveItem(PlanItemsMan::kPlan, number, day);
    task.SetDeadline(day);
    document->UpdateTask(task);
    RepaintNow();
    document->Notify(this, HintTasksChanged);
    return 0;
}

LRESULT CCalendarView::OnCaptureChanged(kit::Msg& m)
{
    // Another window took the mouse: the drag ends where it stands.
    if (reinterpret_cast<HWND>(m.lParam) != m_hWnd && m_dragged) {
        m_dragged = 0;
        EraseDragRect();
    }
    return 0;
}

// ---- Scrolling and painting -------------------------------------------------------------------------------

LRESULT CCalendarView::OnSize(kit::Msg& m)
{
    // Not handled, so the base also sees WM_SIZE.
    UpdateBars(m_hWnd);
    m.handled = false;
    return 0;
}

LRESULT CCalendarView::OnVScroll(kit::Msg& m)
{
    // The low word of wParam is the scroll bar code, such as SB_LINEUP.
    OnScroll(m_hWnd, SB_VERT, LOWORD(m.wParam));
    return 0;
}

LRESULT CCalendarView::OnHScroll(kit::Msg& m)
{
    OnScroll(m_hWnd, SB_HORZ, LOWORD(m.wParam));
    return 0;
}

LRESULT CCalendarView::OnMouseWheel(kit::Msg& m)
{
    // The high word is the signed wheel delta. Its sign gives the direction.
    OnWheel(m_hWnd, static_cast<short>(HIWORD(m.wParam)));
    return 0;
}

LRESULT CCalendarView::OnPaint(kit::Msg&)
{
    // Shown at last: the reload that waited comes first (what it invalidates is painted now).
    BringUpToDate();
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    POINT old;
    ::SetViewportOrgEx(dc, -GetScrollOffset().x, -GetScrollOffset().y, &old);
    DoPaint(dc);
    ::SetViewportOrgEx(dc, old.x, old.y, nullptr);
    ::EndPaint(m_hWnd, &ps);
    return 0;
}

// Renders the visible part into a given DC (the client's origin at the DC's origin), as painting would.
LRESULT CCalendarView::OnPrintClient(kit::Msg& m)
{
    BringUpToDate();
    HDC dc = reinterpret_cast<HDC>(m.wParam);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_WINDOW));
    // RestoreDC undoes both the clipping and the origin shift. OffsetViewportOrgEx keeps the
    // caller's own origin.
    int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
    POINT old;
    ::OffsetViewportOrgEx(dc, -GetScrollOffset().x, -GetScrollOffset().y, &old);
    DoPaint(dc);
    ::RestoreDC(dc, saved);
    return 0;
}

void CCalendarView::DoPaint(HDC dc)
{
    RECT clip{};
    // The clip box comes out in image coordinates because of the shifted origin. An empty or
    // failed clip paints nothing.
    int kind = ::GetClipBox(dc, &clip);
    if (kind == NULLREGION || kind == ERROR)
        return;
    m_image.Paint(dc, clip, DateTime::Today());
}
