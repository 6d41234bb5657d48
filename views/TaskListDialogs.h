// The dialogs the task list runs to add and edit tasks, as one seam: the program puts its dialogs behind it,
// and until it does every dialog answers as if the user had cancelled it. Tests answer them.
#pragma once
#include <windows.h>
#include "core/EString.h"
#include "model/RecurrenceInfo.h"
#include "model/ReminderInfo.h"

class CQuorvelantDoc;

// What the task dialog edits: filled by the task list, read back after OK.
struct TaskDialogData {
    // A new task (the dialog then offers to add another) or an existing one.
    bool newTask = true;
    EString name;
    EString description;
    double estimation = 2.0;
    double deadline = 0;
    int importance = 1;
    int status = 0;
    int categoryId = 0;
    // With recurring set, the rule is stored with the task; without, a stored rule goes.
    int recurring = 0;
    RecurrenceInfo recurrence;
    int remind = 0;
    ReminderInfo reminder;
    // Set by a new-task dialog closed with its button for one more task.
    bool another = false;
};

class ITaskListDialogs {
public:
    virtual ~ITaskListDialogs() = default;
    // The task dialog, modal over the owner; true for OK.
    virtual bool RunTaskDialog(HWND /*owner*/, CQuorvelantDoc& /*document*/, TaskDialogData& /*data*/) { return false; }
    // The batch dialog for the selected tasks: the importance and deadline they all take; true for OK.
    virtual bool RunManyTasksDialog(HWND /*owner*/, int& /*importance*/, double& /*deadline*/) { return false; }
    // The recurrence of one task; true for OK.
    virtual bool EditRecurrence(HWND /*owner*/, RecurrenceInfo& /*rule*/) { return false; }
};
