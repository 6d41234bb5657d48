// What the two presentations of the daily plan (the time grid and the list) share: the operations the pane calls
// without knowing which one is shown, auto-scrolling while something is dragged over the presentation, taking
// dropped tasks and plan entries, starting a drag of plan entries, completing entries, moving or copying them
// to the shown day, scheduling several dropped tasks at once, and announcing the plan entry that holds the
// current time (sound and tray popup).
//
// A presentation owns no window besides its control: it posts commands and messages to its owner, the pane, runs
// its timers through the pane's window (the pane kills a timer as it fires and hands it to the shown
// presentation, which arms it again) and reads the shown date from the pane.
//
//     class CListViewDay : public CDayManagerBase {
//         bool Create(ICreatableWindow* owner, const RECT& rect) override;   // the control, the drop target
//         HWND GetControlWindow() const override;
//         void Reload() override;                                             // rows of GetSelectorDate()
//         ... the selection slots ...
//     };
//     list.SetDateSelector(&pane);        // right after construction
//     list.Create(&pane, rect);
//     list.SetDocument(document);         // on every notification, before any other call
#pragma once
#include <windows.h>
#include <vector>
#include "kit/MessageMap.h"
#include "model/TaskPlanEntry.h"
#include "document/CQuorvelantDoc.h"
#include "ui/CTreeDropTarget.h"
#include "ui/NavigationHelper.h"
#include "views/DayPlanWindows.h"
#include "views/ICreatableWindow.h"
#include "views/IDateSelector.h"

class CDayManagerBase : public NavigationHelper, public ISimpleDropCallback, public kit::MessageMap {
public:
    static constexpr UINT kAutoScrollPeriodMs = 600;
    static constexpr UINT kCurrentEntryPeriodMs = 120000;

    CDayManagerBase() = default;
    ~CDayManagerBase() override = default;
    CDayManagerBase(const CDayManagerBase&) = delete;
    CDayManagerBase& operator=(const CDayManagerBase&) = delete;

    // ---- Auto-scroll and drops -------------------------------------------------------------------------------
    // The drag left: the auto-scroll stops.
    void OnDragLeave() override;
    // The drop feedback follows the point, then the auto-scroll zones.
    void OnDragOver(int x, int y) override;
    // One step towards the zone the pointer rests in (left: the day before, right: the day after, top and
    // bottom: one line of the control), then the timer again: it stops only when the pointer leaves the zones,
    // the drag leaves, or the drop is done.
    void OnAutoScroll() override;
    void StartTimer() override;
    void StopTimer() override;

    // ---- What the presentations fill in ------------------------------------------------------------------------
    virtual void ReloadHolidays() {}
    virtual int IsShownDayHoliday() { return 0; }
    // Shows (1) or hides (0) the control.
    virtual void Show(int flag);
    virtual void ClientToScreen(POINT& point);
    virtual void SetSize(const RECT& rect);
    virtual HWND GetControlWindow() const = 0;
    // Where the selection is, in the control's client coordinates (the keyboard's context menu opens there).
    virtual void GetSelectionRect(RECT& rect) = 0;
    // Brings the control to the selector's date.
    virtual void ShowCurrentDay() {}
    virtual void Reload() = 0;
    // Announces the current entry when it changed and arms the check again.
    virtual void Refresh();
    virtual int GetSelectedCount() = 0;
    virtual void SelectEntry(int entryId) = 0;
    virtual int GetSelectedEntryId() = 0;
    virtual void GetSelectedEntryIds(std::vector<int>& ids) = 0;
    virtual int GetSelectedIndex() = 0;
    virtual void SelectIndex(int index) = 0;
    // Where a new entry starts: after the selected entry, or after the day's last one.
    virtual double GetNewEntryStart();
    // The date (and time) a new entry goes to: the selector's date.
    virtual double GetShownDay();
    // Moves (or copies) the entries to the shown day from GetNewEntryStart; 1 when done.
    virtual int MoveEntries(const std::vector<int>& ids, int copy);
    // A list with an open entry becomes all completed, an all-completed list all open; an entry completed while
    // it runs ends now. Entries that cannot be read are skipped.
    virtual void ToggleCompleted(const std::vector<int>& ids);
    virtual void ToggleEntryCompleted(int entryId);
    // 1 when every entry that can be read is completed; 0 for an empty list.
    virtual int AreAllCompleted(const std::vector<int>& ids);
    virtual void SelectAll() = 0;
    // The drop feedback under a point of the control.
    virtual void TrackDropPoint(int x, int y) = 0;
    // Follows the pointer over the control's zones.
    virtual void AutoScroll(int x, int y);
    // The main window; the pane calls it with its command-state flag at the end of its command states.
    virtual HWND GetMainWindow(int flag);
    // Makes the control in the owner's window with the rectangle and registers it as a drop target; false
    // without an owner or when the control cannot be made.
    virtual bool Create(ICreatableWindow* owner, const RECT& rect) = 0;

    // ---- ISimpleDropCallback --------------------------------------------------------------------------------
    // Only the program's own drags of tasks or plan entries.
    bool CanAccept(IDataObject* data) override;
    // Tasks: one opens the plan-entry window (through the pane's "add" command), several are scheduled at once;
    // plan entries are moved, or copied when the drag entered with Ctrl held. False when nothing was read.
    bool OnDrop(IDataObject* data, int x, int y, DWORD effect) override;

    // ---- kit::MessageMap ------------------------------------------------------------------------------------
    // The pane's messages the presentation handles while it is shown (its control's notifications, its own
    // commands); none here.
    bool ProcessWindowMessage(kit::Msg& /*m*/, LRESULT& /*result*/, DWORD /*mapId*/ = 0) override { return false; }

    // ---- The rest ---------------------------------------------------------------------------------------------
    CQuorvelantDoc* GetDocument() const { return document; }
    void SetDocument(CQuorvelantDoc* given) { document = given; }
    void SetDateSelector(IDateSelector* selector) { dateSelector = selector; }
    IDateSelector* GetDateSelector() const { return dateSelector; }
    ICreatableWindow* GetOwner() const { return owner; }
    // The plan-entry dialogs and the tray popup (null: none).
    void SetDayPlanWindows(DayPlanWindows* given) { windows = given ? given : &DayPlanWindows::None(); }
    DayPlanWindows& GetDayPlanWindows() const { return *windows; }

    // The selector's date; the current date and time without a selector.
    double GetSelectorDate();
    void StartCurrentEntryTimer();
    // Announces the entry of today that holds the current time, once for each entry that becomes current.
    void AnnounceCurrentEntry();
    // Today's first entry, in the document's order, whose time holds the current time. Read quietly: a check
    // that runs on a timer shows no message box.
    bool FindCurrentEntry(TaskPlanEntry& entry);
    // The sound of "PlanSound", then the tray popup while "ShowTrayNotifications" is on.
    void OnCurrentEntryChanged(const TaskPlanEntry& entry);
    int GetLastAnnouncedEntry() const { return lastAnnouncedEntry; }
    void PostPreviousDay();
    void PostNextDay();
    // Starts a drag of the plan entries: the pane's view base runs the drag loop.
    void StartDrag(const std::vector<int>& ids);
    int GetPendingSelection() const { return pendingSelection; }
    void SetPendingSelection(int entryId) { pendingSelection = entryId; }
    bool HasSingleSelection() { return GetSelectedCount() == 1; }
    bool HasMultipleSelection() { return GetSelectedCount() > 1; }
    // The batch settings for the tasks (start, shortest and longest entry), then the tasks scheduled into the
    // shown day one after another.
    void ScheduleDroppedTasks(const std::vector<int>& taskIds);

protected:
    // Posts a command as a control would (notification code 1) to the owner.
    void PostCommand(UINT command);

    // The entry last announced as current; 0: none yet.
    int lastAnnouncedEntry = 0;
    // The entry to select after the next reload; 0: none.
    int pendingSelection = 0;
    ICreatableWindow* owner = nullptr;
    CQuorvelantDoc* document = nullptr;
    IDateSelector* dateSelector = nullptr;
    CTreeDropTarget dropTarget;
    DayPlanWindows* windows = &DayPlanWindows::None();
};
