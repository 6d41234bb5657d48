// The program's task, batch and recurrence dialogs behind the task list's seam. The frame keeps one and gives it
// to the task list:
//
//     TaskDialogs taskDialogs;                   // a member of the frame
//     taskList.SetDialogs(&taskDialogs);
#pragma once
#include <windows.h>
#include "views/TaskListDialogs.h"

class TaskDialogs : public ITaskListDialogs {
public:
    // The task dialog shows the category's name from the document and picks another from its tree.
    bool RunTaskDialog(HWND owner, CQuorvelantDoc& document, TaskDialogData& data) override;
    bool RunManyTasksDialog(HWND owner, int& importance, double& deadline) override;
    bool EditRecurrence(HWND owner, RecurrenceInfo& rule) override;
};
