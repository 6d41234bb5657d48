/*
 * Connects the task list's dialog seam to the concrete dialogs. Each method copies the caller's
 * values into a dialog's public fields and runs it modally over the given owner. Values are
 * written back only when the user confirms with OK, so a cancel leaves the caller's data as it
 * was.
 */
#include "shell/TaskDialogs.h"
#include "features/CManyTasksDialog.h"
#include "features/CRecurrenceDialog.h"
#include "features/CTaskDialog.h"
#include "model/Category.h"
#include "document/CQuorvelantDoc.h"

bool TaskDialogs::RunTaskDialog(HWND owner, CQuorvelantDoc& document, TaskDialogData& data)
{
    // The constructor argument depends only on whether the task is new. The deadline travels as a
    // double and is wrapped in a DateTime for the dialog, then assigned back.
    CTaskDialog dialog(data.newTask ? 0 : 1);
    dialog.name = data.name;
    dialog.description = data.description;
    dialog.estimation = data.estimation;
    dialog.deadline = DateTime(data.deadline);
    dialog.importance = data.importance;
    dialog.status = data.status;
    dialog.categoryId = data.categoryId;
    dialog.recurring = data.recurring;
    dialog.recurrence = data.recurrence;
    dialog.reminderOn = data.remind;
    dialog.reminder = data.reminder;
    // The lambda holds the document by reference, which is safe to use while this local dialog
    // runs. An id the document does not know gives an empty name.
    dialog.categoryName = [&document](int id) {
        Category category;
        return document.GetCategory(id, category) ? category.GetName() : EString();
    };
    if (dialog.DoModal(owner) != IDOK)
        return false;
    data.name = dialog.name;
    data.description = dialog.description;
    data.estimation = dialog.estimation;
    data.deadline = dialog.deadline;
    data.importance = dialog.importance;
    data.status = dialog.status;
    data.categoryId = dialog.categoryId;
    data.recurring = dialog.recurring;
    data.recurrence = dialog.recurrence;
    data.remind = dialog.reminderOn;
    data.reminder = dialog.reminder;
    // The dialog's own flag for going on to make another task is reported back as a bool.
    data.another = dialog.repeatNew != 0;
    return true;
}

bool TaskDialogs::RunManyTasksDialog(HWND owner, int& importance, double& deadline)
{
    CManyTasksDialog dialog;
    dialog.importance = importance;
    dialog.deadline = DateTime(deadline);
    if (dialog.DoModal(owner) != IDOK)
        return false;
    importance = dialog.importance;
    deadline = dialog.deadline;
    return true;
}

bool TaskDialogs::EditRecurrence(HWND owner, RecurrenceInfo& rule)
{
    // The global function takes its arguments in the other order; any nonzero answer counts as
    // success.
    return ::EditRecurrence(rule, owner) != 0;
}
