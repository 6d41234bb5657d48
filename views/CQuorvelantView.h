// The task list: the main window's client, a report list of the tasks of the current category under the
// document's filters, one row per task. Tasks are added, edited, deleted, completed, re-prioritised, renamed in
// place, copied, cut and pasted and split into categories here; the list is a drag source of task IDs and a drop
// target for plan entries (removed from the plan) and for mail (each message becomes a task).
//
// The list holds no rows of its own (an owner-data list view): the view keeps a copy of each row's task in row
// order, tells the control how many rows there are, and answers the cells of the rows on screen when the control
// asks for them. A refill of tens of thousands of tasks therefore costs the query and a sort (after a task came
// or went, the order before with that task put in or taken out), and the control only the rows on screen that
// show something else than before. The control keeps the selection by row; the view moves it with the rows when they are
// sorted. The selection is mirrored into the document once per burst of selection changes, before the next
// command runs.
//
// The list also brings up the reminders of tasks: it checks them after each load and every minute, and shows the
// first due one in its reminder window, one at a time (CQuorvelantViewReminders.cpp).
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <optional>
#include <unordered_map>
#include <vector>
#include "features/CTrackingDialog.h"
#include "features/ITrackingAction.h"
#include "features/CReminderDialog.h"
#include "features/IReminderAction.h"
#include "kit/ImageList.h"
#include "kit/ListView.h"
#include "kit/PrivateMessages.h"
#include "resources/resource.h"
#include "document/CQuorvelantDoc.h"
#include "ui/CTreeDropTarget.h"
#include "ui/CYellowTip.h"
#include "views/CCalendarView.h"
#include "views/CViewBase.h"
#include "views/TaskListDialogs.h"

class CQuorvelantView : public CViewBase<CQuorvelantView, CQuorvelantDoc>,
                        public ISimpleDropCallback,
                        public ITrackingAction,
                        public IReminderAction,
                        public ITaskSummarySource {
public:
    static kit::WndClassInfo& GetWndClassInfo()
    {
        static kit::WndClassInfo info{L"QuorTaskList", 0, 0, WC_LISTVIEWW};
        return info;
    }
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | LVS_REPORT |
                                    LVS_SHOWSELALWAYS | LVS_EDITLABELS | LVS_OWNERDATA;
    static constexpr DWORD kExStyle = WS_EX_CLIENTEDGE | WS_EX_TRANSPARENT;
    static constexpr int kColumnCount = 9;
    // Posted to itself after the first selection change of a burst.
    static constexpr UINT kSelectionSettled = WM_APP + 28;
    // Posted to itself when a load emptied the rows: fills them unless the category's notification did.
    static constexpr UINT kRefillIfAwaiting = WM_APP + 29;
    // The tracked entry grows this often while a task is tracked.
    static constexpr UINT kTrackingTickInterval = 15000;
    // Letters typed within this time of the one before add to the name being typed; after a longer pause a
    // letter starts a new one.
    static constexpr DWORD kTypeAheadPauseMs = 1000;

    CQuorvelantView();
    ~CQuorvelantView() override;
    CQuorvelantView(const CQuorvelantView&) = delete;
    CQuorvelantView& operator=(const CQuorvelantView&) = delete;

    // The program's one task list; null while there is none.
    static CQuorvelantView* GetInstance() { return s_instance; }

    // The frame lays the list out, so it starts with an empty rectangle.
    HWND Create(HWND parent) override { return WindowImpl::Create(parent); }

    // The deadlines calendar, told which row is current (null: none).
    void SetCalendar(CCalendarView* calendar) { m_calendar = calendar; }
    // The dialogs the list runs (null: every one answers cancelled).
    void SetDialogs(ITaskListDialogs* dialogs);

    // Keys the list must handle before the frame's accelerators see them; TRUE when it took the message. While
    // a row is being renamed every key goes to the edit box.
    BOOL PreTranslateMessage(MSG* msg);

    void OnUpdate(ISubject* subject, int hint) override;
    // One record per command the list serves, in a fixed order.
    void UpdateUI(int flag) override;

    // A row in range becomes selected and focused, -1 clears the selection.
    void SelectRow(int row);
    // The calendar's tasks: the list's own in its order, then those of the wider filter, each once.
    void TasksForCalendar(std::vector<TaskCard>& tasks, int useStatus, int useDeadline);

    // Rows, sorting and selection. A refill is all three, once per change: the rows of the document's current
    // category under its filters, in the list's order, with the document's selection.
    void Refill();
    void FillList();
    void SortTasks();
    void RestoreSelection();
    // Writes the document's selection now when a burst of changes is still waiting.
    void FlushSelection();
    // The row showing the task, -1 when none does.
    int RowOfTask(int taskId);
    // The copy of the task a row shows; null when there is no such row.
    const TaskCard* RowTask(int row) const;
    // The IDs of the selected rows, in row order.
    std::vector<int> SelectedTaskIds() const;
    // The first row from start on whose task name begins with the text, letter case aside (the whole name
    // equals it when partial is false); with wrap the search goes on from the top up to the row before start.
    // -1 when none does.
    int FindRowByName(const std::wstring& text, int start, bool partial, bool wrap) const;
    // ITaskSummarySource: the rows, when they are the tasks the summary counts and the plan has not changed since
    // they were read.
    bool SummariseShownTasks(int categoryId, const FilterInfo& filter, int& count, double& estimation) override;
    int GetSortColumn() const { return m_sortColumn; }
    int GetSortDirection() const { return m_sortDirection; }

    // The commands, also for callers that run them directly.
    void AddTask(const EString& name, const EString& description);
    void EditTask(int taskId);
    void EditSelectedTasks();
    void DeleteSelectedTasks();
    void SetPriorityOfSelection(int importance);
    void SelectTasks(const std::vector<int>& taskIds);

    // ISimpleDropCallback: plan entries and mail are taken, tasks and categories refused.
    bool CanAccept(IDataObject* data) override;
    void OnDragLeave() override {}
    void OnDragOver(int /*x*/, int /*y*/) override {}
    bool OnDrop(IDataObject* data, int x, int y, DWORD effect) override;

    CYellowTip& GetTip() { return m_tip; }
    CTreeDropTarget& GetDropTarget() { return m_dropTarget; }
    bool IsLabelEditing() const { return m_labelEditing != 0; }

    BEGIN_MSG_MAP(CQuorvelantView)
        MESSAGE_HANDLER(WM_COMMAND, OnAnyCommand)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        MESSAGE_HANDLER(UM_INITIAL_UPDATE, OnInitialUpdate)
        MESSAGE_HANDLER(kSelectionSettled, OnSelectionSettled)
        MESSAGE_HANDLER(kRefillIfAwaiting, OnRefillIfAwaiting)
        REFLECTED_NOTIFY_CODE_HANDLER(NM_DBLCLK, OnDoubleClick)
        MESSAGE_HANDLER(WM_CONTEXTMENU, OnContextMenu)
        COMMAND_ID_HANDLER(ID_TASK_ADD, OnAddTask)
        COMMAND_ID_HANDLER(ID_TASK_EDIT, OnEdit)
        COMMAND_ID_HANDLER(ID_TASK_DELETE, OnDelete)
        COMMAND_ID_HANDLER(ID_TASK_ADD_SUBTASK, OnAddSubtask)
        COMMAND_ID_HANDLER(ID_TASK_SPLIT, OnSplit)
        COMMAND_ID_HANDLER(ID_TASK_COMPLETE, OnComplete)
        COMMAND_ID_HANDLER(ID_EDIT_COPY, OnCopy)
        COMMAND_ID_HANDLER(ID_EDIT_CUT, OnCut)
        COMMAND_ID_HANDLER(ID_EDIT_PASTE, OnPaste)
        COMMAND_ID_HANDLER(ID_EDIT_LOCATE_SCHEDULE, OnLocateSchedule)
        COMMAND_ID_HANDLER(ID_EDIT_LOCATE_CATEGORY, OnLocateCategory)
        COMMAND_ID_HANDLER(ID_EDIT_SELECT_ALL, OnSelectAll)
        COMMAND_ID_HANDLER(ID_TASK_PRIORITY_A, OnPriority)
        COMMAND_ID_HANDLER(ID_TASK_PRIORITY_B, OnPriority)
        COMMAND_ID_HANDLER(ID_TASK_PRIORITY_C, OnPriority)
        COMMAND_ID_HANDLER(ID_TASK_PRIORITY_D, OnPriority)
        COMMAND_ID_HANDLER(ID_TASK_REBASE_ESTIMATE, OnRebaseEstimate)
        COMMAND_ID_HANDLER(ID_TASK_RECURRING, OnRecurring)
        COMMAND_ID_HANDLER(ID_TASK_TRACK_NOW_NAME_LATER, OnTrackNowNameLater)
        COMMAND_ID_HANDLER(ID_TASK_TRACK_TIME, OnTrackTime)
        COMMAND_ID_HANDLER(ID_TASK_ADJUST_START, OnAdjustStartTime)
        COMMAND_ID_HANDLER(ID_TASK_ADJUST_STOP, OnAdjustStopTime)
        REFLECTED_NOTIFY_CODE_HANDLER(LVN_ITEMCHANGED, OnItemChanged)
        REFLECTED_NOTIFY_CODE_HANDLER(LVN_ODSTATECHANGED, OnRangeChanged)
        REFLECTED_NOTIFY_CODE_HANDLER(LVN_COLUMNCLICK, OnColumnClick)
        REFLECTED_NOTIFY_CODE_HANDLER(LVN_BEGINDRAG, OnBeginDrag)
        REFLECTED_NOTIFY_CODE_HANDLER(LVN_BEGINLABELEDITW, OnBeginLabelEdit)
        REFLECTED_NOTIFY_CODE_HANDLER(LVN_ENDLABELEDITW, OnEndLabelEdit)
        REFLECTED_NOTIFY_CODE_HANDLER(LVN_GETDISPINFOW, OnGetDispInfo)
        REFLECTED_NOTIFY_CODE_HANDLER(LVN_ODFINDITEMW, OnFindItem)
        MESSAGE_HANDLER(WM_CHAR, OnChar)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(UM_TIP_TEXT, OnTipTextRequest)
        CHAIN_MSG_MAP(CViewBase)
    END_MSG_MAP()

    // ---- Time tracking (CQuorvelantViewTracking.cpp) ----------------------------------------------------------
    // The document tracks the selected task (continuing: the tracking window's task, its count going on); only
    // once it really does, the tracking window shows and the tick runs. A tracking that runs is stopped first.
    void StartTracking(bool continuing);
    // The tracking window gives up the name typed into it and hides, then the stop action.
    void StopTracking();
    // ITrackingAction: the tick ends, the document stops tracking (the entry ends now) and the task takes the
    // window's name (not when it differs only in letter case, nor when the name was emptied).
    void StopTrackingAction() override;
    void ResumeTracking() override { StartTracking(true); }
    // Stops while the document tracks, else starts.
    void OnTrackTime();
    // "Track now, name later", which the frame passes here whichever view is active: a new task in the current
    // category, tracked at once; the user names it in the tracking window.
    void OnTrackNowNameLater();
    void OnAdjustStartTime() { StartTracking(false); }
    void OnAdjustStopTime() { StopTracking(); }
    CTrackingDialog& GetTrackingDialog() { return m_trackingDialog; }
    // The tick is armed (the list's side of a tracking runs).
    bool IsTrackingTickArmed() const { return m_trackingTick; }

    // Timers of the list's own; the list control's timers go on to it.
    LRESULT OnTimer(kit::Msg& m);

    LRESULT OnAnyCommand(kit::Msg& m);
    LRESULT OnCreate(kit::Msg& m);
    LRESULT OnDestroy(kit::Msg& m);
    // Once the window exists: the columns with their translated headers, the row images, the saved widths.
    LRESULT OnInitialUpdate(kit::Msg& m);
    LRESULT OnSelectionSettled(kit::Msg& m);
    LRESULT OnRefillIfAwaiting(kit::Msg& m);
    LRESULT OnDoubleClick(kit::Msg& m);
    LRESULT OnContextMenu(kit::Msg& m);
    void OnAddTask();
    void OnEdit();
    void OnDelete();
    void OnAddSubtask();
    void OnSplit();
    // The first selected task made a category holding it; false when the plan refused that (nothing selected
    // is no refusal).
    bool SplitSelectedTask();
    void OnComplete();
    void OnCopy();
    void OnCut();
    void OnPaste();
    void OnLocateSchedule();
    void OnLocateCategory();
    void OnSelectAll();
    LRESULT OnPriority(kit::Msg& m);
    void OnRebaseEstimate();
    void OnRecurring();
    LRESULT OnItemChanged(kit::Msg& m);
    LRESULT OnColumnClick(kit::Msg& m);
    LRESULT OnBeginDrag(kit::Msg& m);
    LRESULT OnRangeChanged(kit::Msg& m);
    void SelectionChanged();
    LRESULT OnBeginLabelEdit(kit::Msg& m);
    LRESULT OnEndLabelEdit(kit::Msg& m);
    LRESULT OnGetDispInfo(kit::Msg& m);
    // The list holds no texts of its own: it asks the view to find a row by its name.
    LRESULT OnFindItem(kit::Msg& m);
    // Type-ahead: letters typed select the next row whose name begins with them.
    LRESULT OnChar(kit::Msg& m);
    LRESULT OnMouseMove(kit::Msg& m);
    LRESULT OnTipTextRequest(kit::Msg& m);

    // ---- Reminders (CQuorvelantViewReminders.cpp) ----
    // Shows the first due reminder unless one is up already, then checks again in a minute.
    void CheckReminders();
    // Shows the reminder when it is due, its task can be read and no other reminder is up.
    void FireReminder(const ReminderInfo& reminder);
    // IReminderAction: what the reminder window's buttons do.
    void LocateTask(int taskId) override;
    void ShowTaskProperties(int taskId) override;
    void RemindLater(int taskId, unsigned minutes) override;
    void DismissReminder(int taskId) override;
    bool IsReminderShown() const { return m_reminderShown != 0; }
    CReminderDialog& GetReminderDialog() { return m_reminderDialog; }

private:
    // A loaded document: the reminder up belongs to the one before, and is put away unsettled.
    void ResetReminders();
    void DestroyReminderDialog();
    // Puts the reminder window away once its reminder is settled and looks for the next one.
    void CloseReminder();

    kit::ListView List() const { return kit::ListView(m_hWnd); }
    // How many changes the plan has seen (PlanChanges); none when it cannot tell.
    std::optional<long> PlanChangeCount() const;
    // Whether the list or the document holds a selection of more than a few rows.
    bool ManyRowsSelected() const;
    // Empties the rows without reading the document.
    void ClearRows();
    // Replaces the row's copy by the task (with the recurring flag) and redraws the row.
    void FillTaskRow(int row, const TaskCard& task, int recurring);
    // The text of a cell of the task's row, as the list shows it.
    std::wstring CellText(const TaskCard& task, int column) const;
    // The tasks of the rows on screen, from the top row; a refill compares what they show before and after, to
    // draw again only the rows that changed.
    struct ScreenRows {
        int top = -1;
        std::vector<TaskCard> rows;
    };
    // Whether the two tasks' rows show the same image and cells.
    static bool ShowSame(const TaskCard& a, const TaskCard& b);
    ScreenRows RowsOnScreen() const;
    // Invalidates the rows on screen that show something else than before; all of them when the list scrolled
    // or its end moved on screen.
    void InvalidateChangedRows(const ScreenRows& before);
    // Takes the states (selected, focused) from every row that has them.
    void ClearRowStates(UINT states);
    // Adds the rows to the selection, the last one focused.
    void SelectRows(const std::vector<int>& rows);
    // FillTaskRow for each task that has a row, with the task's own rule flag; the list is redrawn once.
    void FillTaskRows(const std::vector<TaskCard>& tasks);
    void StoreSelection();
    void NotifyCalendarOfRow(int row);
    void SelectSearchHit();
    // Copies the selected tasks to the clipboard; true when the copy is there.
    bool CopySelection();
    HWND DialogOwner() const;
    int FirstSelectedRow() const;
    // The first selected row's task ID, 0 when none is selected.
    int FirstSelectedTaskId() const;

    // Tracking: starts the document's tracking of the task and the list's side; the tick; the list's side ended
    // because the document no longer tracks (another plan, or a tick that finds it stopped).
    void TrackTask(int taskId, bool continuing);
    void OnTrackingTick();
    // Rewrites the row of the tracked task, whose spent hours grew with its entry.
    void ShowTrackedTask();
    void EndTrackingSide();

    static CQuorvelantView* s_instance;

    // The rows' small images; the list destroys them with itself.
    HIMAGELIST m_images = nullptr;
    int m_sortDirection = 1;
    int m_sortColumn = 0;
    CTreeDropTarget m_dropTarget;
    CYellowTip m_tip{true, false, false};
    int m_labelEditing = 0;
    CCalendarView* m_calendar = nullptr;
    ITaskListDialogs* m_dialogs = nullptr;
    // Made on the first tracking, owned by the list's window.
    CTrackingDialog m_trackingDialog;
    bool m_trackingTick = false;

    // The rows' tasks as the document gave them, and the index of each row's task: a sort orders the indexes.
    std::vector<TaskCard> m_rows;
    std::vector<size_t> m_order;
    // While the rows are rebuilt or reordered, the selection the view clears and moves is no change of it.
    bool m_filling = false;
    // During a refill, which draws again only the rows that changed: the fill and the sort invalidate nothing.
    bool m_redrawChangedRowsOnly = false;
    // The deadlines' form (the option "IsLongDateFormat"), read once a refill rather than for every cell drawn:
    // a setting read costs a tenth of a millisecond here. The options sheet notifies when it closes.
    bool m_longDates = false;
    // A load emptied the rows and no refill followed yet.
    bool m_awaitingRefill = false;
    bool m_selectionPending = false;
    // The column and direction m_order was sorted by; none once rows were read or rewritten since. The second
    // stays when rows are rewritten in place: the order was sorted by it, though a rewritten row may be out of
    // it now.
    std::optional<std::pair<int, int>> m_sortedBy;
    std::optional<std::pair<int, int>> m_orderSortedBy;
    // The rows before a refill, for the sort that follows it: their tasks' IDs as read, their sorted order, and
    // what they were sorted by. After a task came or went, the new order is found from it.
    struct PreviousRows {
        std::pair<int, int> sortedBy;
        std::vector<int> ids;
        std::vector<size_t> order;
    };
    std::optional<PreviousRows> m_previousRows;
    // Task ID to row, made again when rows were added, removed or moved since (after a few look-ups that walk
    // the rows instead).
    std::unordered_map<int, int> m_rowOfTask;
    bool m_rowsChanged = true;
    static constexpr int kWalksBeforeMap = 4;
    int m_walksSinceChange = 0;
    void RowsMoved()
    {
        m_rowsChanged = true;
        m_walksSinceChange = 0;
    }
    // What the rows were read for: the category, the filters, whether at every depth and with future tasks;
    // and the plan's change count just after (none: not known, or rows not read from the plan).
    struct RowsRead {
        int categoryId = 0;
        int statusFilter = 0;
        int dateFilter = 0;
        int priorityFilter = 0;
        bool everyDepth = false;
        bool futureTasks = false;
        std::optional<long> planChanges;
    };
    RowsRead m_rowsRead;
    // The text of the last cell asked for (the list copies it before it asks again).
    std::wstring m_cellText;
    // The letters typed so far for the type-ahead, and when the last one came.
    std::wstring m_typed;
    DWORD m_lastTypedAt = 0;

    // Made on the first due reminder and kept; one reminder is up at a time.
    CReminderDialog m_reminderDialog;
    int m_reminderShown = 0;
};
