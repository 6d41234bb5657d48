#include "features/TrayPopupWindow.h"
#include <cmath>
#include "ui/WindowState.h"

namespace {

// The monitor's full rectangle nearest to the rectangle; the rectangle itself when there is none.
RECT MonitorOf(const RECT& rect)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    HMONITOR monitor = ::MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST);
    if (!monitor || !::GetMonitorInfoW(monitor, &info))
        return rect;
    return info.rcMonitor;
}

} // namespace

std::wstring TrayPopupWindow::TextFor(const TaskPlanEntry& entry)
{
    // "1 hour" for anything that reads as 1 with one decimal (1.04 shows as 1); more or less is "hours".
    bool one = std::lround(entry.GetDurationHours() * 10.0) == 10;
    return entry.GetName() + L"\n " + entry.GetDurationText() + L" hour" + (one ? L"" : L"s");
}

RECT TrayPopupWindow::PlaceRect(const RECT* taskbar, const RECT& desktop, const RECT& monitor)
{
    RECT rect;
    if (taskbar)
        rect = RECT{taskbar->right - kWidth, taskbar->top - kHeight, taskbar->right, taskbar->top};
    else
        rect = RECT{desktop.right - kWidth, desktop.bottom - 130, desktop.right, desktop.bottom - 20};
    // A taskbar at the top or the left of the screen would put the popup above or beside the screen.
    return FitRectToMonitor(rect, monitor);
}

void TrayPopupWindow::MakeWindow()
{
    RECT desktop{};
    ::GetClientRect(::GetDesktopWindow(), &desktop);
    RECT taskbar{};
    HWND tray = ::FindWindowW(L"Shell_TrayWnd", nullptr);
    // A taskbar that is not shown (a desktop without one may still have the window) places nothing.
    bool hasTaskbar = tray && ::IsWindowVisible(tray) && ::GetWindowRect(tray, &taskbar) && !::IsRectEmpty(&taskbar);
    RECT rect = PlaceRect(hasTaskbar ? &taskbar : nullptr, desktop, MonitorOf(hasTaskbar ? taskbar : desktop));
    Create(nullptr, rect, L"It's time for");
}

void TrayPopupWindow::Request(const TaskPlanEntry& entry)
{
    if (!m_hWnd)
        MakeWindow();
    m_text = TextFor(entry);
    if (!m_hWnd)
        return;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    SetTimer(IDT_TRAY_POPUP_SHOW, kShowDelayMs);
}

LRESULT TrayPopupWindow::OnTimer(kit::Msg& m)
{
    UINT_PTR id = m.wParam;
    if (id == IDT_TRAY_POPUP_SHOW) {
        KillTimer(id);
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        // Painted now, not when the queue comes to it: work that holds the window thread right after (a plan
        // opening) would leave it a black square on the screen until then.
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        SetTimer(IDT_TRAY_POPUP_HIDE, kHideDelayMs);
    } else if (id == IDT_TRAY_POPUP_HIDE) {
        KillTimer(id);
        ::ShowWindow(m_hWnd, SW_HIDE);
    } else {
        m.handled = false;
    }
    return 0;
}

LRESULT TrayPopupWindow::OnClose(kit::Msg&)
{
    KillTimer(IDT_TRAY_POPUP_HIDE);
    ::ShowWindow(m_hWnd, SW_HIDE);
    return 0;
}

LRESULT TrayPopupWindow::OnPaint(kit::Msg&)
{
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    Paint(dc);
    ::EndPaint(m_hWnd, &paint);
    return 0;
}

void TrayPopupWindow::Paint(HDC dc)
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ::InflateRect(&client, -4, -2);
    int oldMode = ::SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    COLORREF oldColour = ::SetTextColor(dc, ::GetSysColor(COLOR_INFOTEXT));
    ::DrawTextW(dc, m_text.c_str(), static_cast<int>(m_text.size()), &client, DT_WORDBREAK | DT_NOPREFIX);
    ::SetTextColor(dc, oldColour);
    ::SelectObject(dc, oldFont);
    ::SetBkMode(dc, oldMode);
}
