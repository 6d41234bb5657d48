/*
 * Stores dialog rectangles and list column widths as DWORD values through Options. Restoring reads
 * each value with the window's current value as the default, so a value that was never stored
 * changes nothing. Restored rectangles are kept on the nearest monitor.
 */
#include "ui/WindowState.h"

#include <algorithm>
#include "core/Options.h"
#include "kit/ListView.h"

namespace {

// The sub-key that holds the column widths of every list.
const wchar_t* const kPaneState = L"PaneState";

} // namespace

// A pure virtual destructor still needs a body, because derived destructors call it.
WindowState::~WindowState() = default;

void WindowState::SavePlacement(const wchar_t* name, HWND window)
{
    if (!window)
        return;
    RECT rect{};
    if (!::GetWindowRect(window, &rect))
        return;
    // The window rectangle is in screen coordinates, so monitor fitting can use it directly on
    // restore.
    Options::SetKeyDword(name, L"Left", rect.left);
    Options::SetKeyDword(name, L"Right", rect.right);
    Options::SetKeyDword(name, L"Top", rect.top);
    Options::SetKeyDword(name, L"Bottom", rect.bottom);
}

void WindowState::RestorePlacement(const wchar_t* name, HWND window)
{
    if (!window)
        return;
    RECT rect{};
    if (!::GetWindowRect(window, &rect))
        return;
    // The window's own edges are the defaults, so a rectangle that was never saved reads back as
    // the window's current rectangle.
    rect.left = Options::GetKeyDword(name, L"Left", rect.left);
    rect.right = Options::GetKeyDword(name, L"Right", rect.right);
    rect.top = Options::GetKeyDword(name, L"Top", rect.top);
    rect.bottom = Options::GetKeyDword(name, L"Bottom", rect.bottom);
    // Applied, such a rectangle would leave a dialog without size: invisible, and a modal one with its owner
    // disabled behind it.
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    FitRectToMonitor(rect);
    ::SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

EString WindowState::ColumnValueName(const wchar_t* listName, int index)
{
    EString name;
    name.Format(L"Col%s_%d", listName, index);
    return name;
}

void WindowState::SaveColumnWidths(const wchar_t* listName, HWND list, int count)
{
    if (!list)
        return;
    kit::ListView view(list);
    for (int i = 0; i < count; ++i)
        Options::SetKeyDword(kPaneState, ColumnValueName(listName, i).c_str(), view.ColumnWidth(i));
}

void WindowState::RestoreColumnWidths(const wchar_t* listName, HWND list, int count)
{
    if (!list)
        return;
    kit::ListView view(list);
    bool anyPositive = false;
    // A missing value reads back as the column's current width. The loop stops at the first
    // positive value it finds.
    for (int i = 0; i < count && !anyPositive; ++i)
        anyPositive = Options::GetKeyDword(kPaneState, ColumnValueName(listName, i).c_str(), view.ColumnWidth(i)) > 0;
    // Nothing stored, or only zeros: applying them would hide every column.
    if (!anyPositive)
        return;
    // Each value is read again. Columns whose value is missing are set to their own width, which
    // leaves them unchanged.
    for (int i = 0; i < count; ++i)
        view.SetColumnWidth(i, Options::GetKeyDword(kPaneState, ColumnValueName(listName, i).c_str(), view.ColumnWidth(i)));
}

RECT FitRectToMonitor(const RECT& rect, const RECT& monitor)
{
    LONG width = rect.right - rect.left;
    LONG height = rect.bottom - rect.top;
    RECT fitted;
    // With a monitor from 0 to 1920 and a 400-wide rectangle at left 1800, min(1800, 1520) moves
    // it to 1520. A 2000-wide one gets min(left, -80) and then max(0, -80), which aligns it to 0.
    fitted.left = std::max(monitor.left, std::min(rect.left, monitor.right - width));
    fitted.top = std::max(monitor.top, std::min(rect.top, monitor.bottom - height));
    fitted.right = fitted.left + width;
    fitted.bottom = fitted.top + height;
    return fitted;
}

void FitRectToMonitor(RECT& rect)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    // Uses the full monitor rectangle (rcMonitor), not the work area. If no monitor or no monitor
    // information is found, the rectangle is left unchanged.
    HMONITOR monitor = ::MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST);
    if (!monitor || !::GetMonitorInfoW(monitor, &info))
        return;
    rect = FitRectToMonitor(rect, info.rcMonitor);
}
