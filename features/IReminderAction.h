// What the reminder window's buttons do, answered by its owner (the task list). Each call names the task whose
// reminder the window shows; the owner hides the window when the reminder is settled.
#pragma once

class IReminderAction {
public:
    virtual ~IReminderAction() = default;
    // Shows the task in its category; the window stays.
    virtual void LocateTask(int taskId) = 0;
    // Opens the task for editing.
    virtual void ShowTaskProperties(int taskId) = 0;
    // Moves the alarm to now plus the minutes and remembers them as the next default.
    virtual void RemindLater(int taskId, unsigned minutes) = 0;
    // Deletes the reminder.
    virtual void DismissReminder(int taskId) = 0;
};
