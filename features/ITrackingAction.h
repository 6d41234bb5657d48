// What the time-tracking window asks of its owner, the task list: its Stop button stops the tracking (the
// owner ends the tracked plan entry and renames the task to the name typed into the window), its Start button
// tracks the window's task again, the time counted so far going on.
#pragma once

class ITrackingAction {
public:
    virtual ~ITrackingAction() = default;
    virtual void StopTrackingAction() = 0;
    virtual void ResumeTracking() = 0;
};
