// The windows the daily plan opens but does not build itself: the modeless plan-entry window, the batch
// settings for scheduling several tasks at once, and the tray popup that announces the current plan entry.
// The pane and its presentations reach them only through this seam, which holds the values the plan-entry
// window edits: the pane fills them before showing the window and reads them when the window reports OK
// (UM_PLAN_ENTRY_ADDED for a new entry, UM_PLAN_ENTRY_EDITED for an edited one, posted to the owner).
//
//     class PlanWindows : public DayPlanWindows {       // the program's: the real dialogs
//         void CreatePlanEntryDialog(HWND owner) override { dialog.Create(owner); dialog.SetOwner(owner); }
//         void ShowPlanEntryDialog() override { dialog.Take(planEntry); dialog.Show(); }
//         ...
//     };
//     dailyPlan.SetDayPlanWindows(&planWindows);       // before the pane's window is made
//
// The base does nothing: no window, every dialog cancelled, no popup.
#pragma once
#include <windows.h>
#include <vector>
#include "core/EString.h"
#include "kit/MessageLoop.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"

// What the plan-entry window edits.
struct PlanEntryDialogValues {
    // The tasks offered; taskId is the chosen one.
    std::vector<TaskCard> tasks;
    // 1: an existing entry (entryId) is edited; 0: a new entry is made.
    int editing = 1;
    int taskId = 0;
    int entryId = 0;
    // Hours; -1 derives it from start and finish.
    double duration = 0;
    // Times of day.
    double start = 0;
    double finish = 0;
    EString comments;
    int completed = 0;
    int fixedTime = 0;
    // The entry recurs daily (its recurring flag).
    int daily = 0;
    COLORREF colour = 0xFFFFFF;
};

// What the batch settings edit: the start of the first entry and the bounds of each entry's hours.
struct ManyPlanEntriesValues {
    double start = 0;
    double maxDuration = 0;
    double minDuration = 0;
};

class DayPlanWindows {
public:
    virtual ~DayPlanWindows() = default;

    // Filled by the pane before ShowPlanEntryDialog, read by it after the window reported OK.
    PlanEntryDialogValues planEntry;

    // Prepares the modeless plan-entry window, made once for the pane's window, which receives the window's OK;
    // it may be made only when it is first shown.
    virtual void CreatePlanEntryDialog(HWND /*owner*/) {}
    virtual void DestroyPlanEntryDialog() {}
    // The window (null while not made) and the filter of its keys, for the document's routing of keyboard
    // messages.
    virtual HWND GetPlanEntryDialogWindow() const { return nullptr; }
    virtual kit::MessageFilter* GetPlanEntryDialogFilter() { return nullptr; }
    // Shows the window with the values of planEntry.
    virtual void ShowPlanEntryDialog() {}
    // Hides the window without a result (its values would name records of a document no longer shown).
    virtual void HidePlanEntryDialog() {}

    // The batch settings, modal over the parent: true after OK, the values then changed.
    virtual bool RunManyPlanEntriesDialog(HWND /*parent*/, ManyPlanEntriesValues& /*values*/) { return false; }

    // The tray popup that announces the entry.
    virtual void ShowTrayPopup(const TaskPlanEntry& /*entry*/) {}

    // The seam that does nothing.
    static DayPlanWindows& None();
};
