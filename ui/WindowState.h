// Where the program's windows were, per user: each dialog's rectangle under its name, and the column widths of
// the report lists under "PaneState", all in the program's registry key.
//
//     WindowState::RestorePlacement(L"FindDialog", dialog);     // when it opens (the dialog base does this)
//     WindowState::SavePlacement(L"FindDialog", dialog);        // when it is hidden or closed
//     WindowState::RestoreColumnWidths(L"TasksList", list, 9);  // once the columns exist
//     WindowState::SaveColumnWidths(L"TasksList", list, 9);     // when the list goes
//
// A stored rectangle comes back moved onto the nearest monitor (FitRectToMonitor); one that is empty or inverted,
// as a write cut off half-way leaves it, is not applied. Stored widths are applied only when one of them is
// positive; then a width of 0 hides its column.
#pragma once
#include <windows.h>
#include "core/EString.h"

class WindowState {
public:
    virtual ~WindowState() = 0;

    // Writes the window's screen rectangle as "Left", "Right", "Top", "Bottom" under the sub-key name; nothing
    // for a null window.
    static void SavePlacement(const wchar_t* name, HWND window);
    // Moves and sizes the window to the rectangle stored under name (each missing edge keeps the window's own),
    // fitted to the nearest monitor; nothing for a null window or a stored rectangle without area.
    static void RestorePlacement(const wchar_t* name, HWND window);

    // The width of each of the list view's first count columns as "Col<listName>_<index>" under "PaneState".
    static void SaveColumnWidths(const wchar_t* listName, HWND list, int count);
    // Sets the stored widths (each missing one is the column's own) when any of them is positive; otherwise
    // leaves every column as it is.
    static void RestoreColumnWidths(const wchar_t* listName, HWND list, int count);

    // "Col<listName>_<index>".
    static EString ColumnValueName(const wchar_t* listName, int index);
};

// The rectangle moved, keeping its size, onto the monitor rectangle: an edge beyond the monitor's right or bottom
// comes back to it, then one beyond its left or top; a rectangle larger than the monitor is aligned to the
// monitor's left or top edge and sticks out on the other side.
RECT FitRectToMonitor(const RECT& rect, const RECT& monitor);
// Fits the rectangle (screen coordinates) onto the full rectangle of the monitor nearest to it.
void FitRectToMonitor(RECT& rect);
