// What the list of a day's plan entries decides without a window: the order of two rows, whether a change of a row
// ticks or unticks its entry, and the status icon of a row.
//
//     int order = DayListRules::Compare(&first, &second, column, ascending);   // a null entry: unreadable
//     if (DayListRules::TogglesEntry(change, filling, entry.IsCompleted())) post the toggle;
#pragma once
#include <windows.h>
#include "model/TaskPlanEntry.h"

class DayListRules {
public:
    virtual ~DayListRules() = 0;

    // The six columns, in order.
    enum Column { Name = 0, Start = 1, End = 2, Length = 3, Importance = 4, Comments = 5, ColumnCount = 6 };
    // The row icons (image list 0), in order.
    enum StatusIcon { NotStarted = 0, Running = 1, Over = 2, Tracked = 3 };

    // Below, at or above 0 as the first row sorts before, with or after the second by the column: start (then
    // end), end, length, importance or comments, then the names ignoring case; reversed when not ascending. A
    // pair of which one cannot be read (null) compares equal.
    static int Compare(const TaskPlanEntry* first, const TaskPlanEntry* second, int column, int ascending);

    // One change of a row as the list reports it: which parts changed (LVIF_ flags) and the state before and
    // after.
    struct RowChange {
        UINT changed = 0;
        UINT oldState = 0;
        UINT newState = 0;
    };
    // True when the change is a click on the row's check box that disagrees with the entry: the state image went
    // from one check image to the other (1 clear, 2 ticked) while the list was not being filled, and the entry's
    // completed flag (-1: the entry cannot be read) is not yet what the box now shows. A change of the selection
    // or the focus carries the state images too and does nothing here.
    static bool TogglesEntry(const RowChange& change, int filling, int entryCompleted);

    // The icon of a row: the entry's progress on the day, the tracked entry's own icon, and a running entry shown
    // as not started while time is tracked on another one.
    static int RowIcon(int progressState, bool isTrackedEntry, bool isTracking);
};
