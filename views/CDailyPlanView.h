// The daily plan: the pane that shows the plan entries of one day, on a time grid or as a list. A band above
// the presentations chooses the day (a date picker and the day toolbar), switches the presentation (the layout
// toolbar), and sets the days the grid shows and the minutes it aligns to. The pane opens the plan-entry window
// to add or edit an entry and stores what the window reports, and serves the commands of the "Day" menu and of
// its context menu while it is the active view.
//
// The main window runs the commands of the Day menu and asks it for the states of recurring tasks, carry-over,
// "holiday", list, grid and the zoom whichever view is active, through GetInstance.
//
//     CDailyPlanView plan;
//     plan.SetDayPlanWindows(&planWindows);     // the plan-entry dialogs and the tray popup (default: none)
//     static_cast<ICreatableWindow&>(plan).Create(dockPane);
//     frame.AddView(&plan);                     // the document's notifications
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "core/EString.h"
#include "kit/CommandUIState.h"
#include "kit/ToolBar.h"
#include "resources/resource.h"
#include "document/CQuorvelantDoc.h"
#include "views/CCalendarViewDay.h"
#include "views/CDayManagerBase.h"
#include "views/CListViewDay.h"
#include "views/CViewBase.h"
#include "views/DayPlanWindows.h"
#include "views/IDateSelector.h"

class CDailyPlanView : public CViewBase<CDailyPlanView, CQuorvelantDoc>, public IDateSelector {
public:
    // One row of the band above the presentations; a pane too narrow for the band's controls in one row gets
    // two.
    static constexpr int kBandHeight = 28;
    // The choices of the two combos (item data).
    static constexpr int kMaxLayoutDays = 7;
    static constexpr int kAlignMinutes[] = {1, 5, 10, 15, 30};

    // The class icon is what the view's docking pane shows in its caption and tab.
    static kit::WndClassInfo& GetWndClassInfo()
    {
        static kit::WndClassInfo info{L"QuorDailyPlan", CS_DBLCLKS, COLOR_BTNFACE + 1, nullptr, IDI_DAILY_PLAN_PANE};
        return info;
    }
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    static constexpr DWORD kExStyle = 0;

    CDailyPlanView();
    ~CDailyPlanView() override;

    // The pane whose window exists now (the last one made); null when none does.
    static CDailyPlanView* GetInstance() { return s_instance; }

    // Created inside its docking pane, which sizes it.
    HWND Create(HWND parent) override { return WindowImpl::Create(parent); }

    // The plan-entry dialogs and the tray popup; null: none. Set before the window is made.
    void SetDayPlanWindows(DayPlanWindows* windows);
    DayPlanWindows& GetDayPlanWindows() const { return *m_windows; }

    // ---- IDateSelector ----------------------------------------------------------------------------------------
    // The picker's date without the time of day (today before the picker exists).
    double GetDate() override;
    // Writes the picker; with notify the day is reloaded.
    void SetDate(double date, int notify) override;

    // ---- The presentations -------------------------------------------------------------------------------------
    // The one shown now: the list while IsListShown, else the grid.
    CDayManagerBase& GetActivePresentation() { return m_listShown ? *m_listPresentation : *m_gridPresentation; }
    int IsListShown() const { return m_listShown; }
    // The grid's own settings (days shown, alignment, zoom) stay with the grid whatever stands in for it.
    CCalendarViewDay& GetGrid() { return m_grid; }
    CListViewDay& GetList() { return m_list; }
    // Puts another presentation in the place of the grid (grid 1) or the list (grid 0): it is made in this window
    // when it has no control yet, given the date selector, the dialogs and the document, and shown when its kind
    // is shown. The one it replaces is hidden. Null brings back the pane's own.
    void SetPresentation(int grid, CDayManagerBase* presentation);

    // ---- The band ---------------------------------------------------------------------------------------------
    HWND GetPicker() const { return m_picker; }
    const IconToolBar& GetDayToolBar() const { return m_dayToolBar; }
    const IconToolBar& GetLayoutToolBar() const { return m_layoutToolBar; }
    HWND GetDaysCombo() const { return m_daysCombo; }
    HWND GetAlignLabel() const { return m_alignLabel; }
    HWND GetMinutesCombo() const { return m_minutesCombo; }
    // The band's height now: one row, or two when the pane is too narrow for one.
    int GetBandHeight() const { return m_bandHeight; }

    // ---- Document and command states -----------------------------------------------------------------------------
    void OnUpdate(ISubject* subject, int hint) override;
    // The pane's fourteen commands in their fixed order: with flag each by its rule, else all disabled.
    void UpdateUI(int flag) override;
    // The state of a daily-plan command the main window reports with its own: recurring tasks and carry-over
    // always enabled; holiday checked on a free day; list and grid checked by the presentation shown; the zoom
    // enabled only with the grid, and each way only while the grid can zoom further. Other commands keep the
    // state given.
    void GetFrameCommandState(CommandUIState& state);

    BEGIN_MSG_MAP(CDailyPlanView)
        MESSAGE_HANDLER(UM_PLAN_ENTRY_ADDED, OnPlanEntryAdded)
        MESSAGE_HANDLER(UM_PLAN_ENTRY_EDITED, OnPlanEntryEdited)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_SETFOCUS, OnSetFocus)
        MESSAGE_HANDLER(WM_CONTEXTMENU, OnContextMenu)
        COMMAND_ID_HANDLER(ID_DAY_PREVIOUS, OnDayPrevious)
        COMMAND_ID_HANDLER(ID_DAY_TODAY, OnToday)
        COMMAND_ID_HANDLER(ID_DAY_NEXT, OnDayNext)
        COMMAND_ID_HANDLER(ID_DAY_RECURRING_TASKS, OnRecurringTasks)
        COMMAND_ID_HANDLER(ID_DAY_RESCHEDULE_TOMORROW, OnRescheduleTomorrow)
        COMMAND_ID_HANDLER(ID_DAY_SHOW_LIST, OnShowList)
        COMMAND_ID_HANDLER(ID_DAY_SHOW_GRID, OnShowGrid)
        COMMAND_ID_HANDLER(ID_DAY_HOLIDAY, OnMarkHoliday)
        NOTIFY_HANDLER(IDC_DAY_PICKER, DTN_DATETIMECHANGE, OnPickerChanged)
        MESSAGE_HANDLER(WM_XBUTTONUP, OnXButtonUp)
        NOTIFY_HANDLER(IDC_DAY_PICKER, DTN_DROPDOWN, OnPickerDropDown)
        NOTIFY_CODE_HANDLER(TTN_GETDISPINFOW, OnToolTipText)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        COMMAND_HANDLER(IDC_LAYOUT_DAYS, CBN_SELCHANGE, OnLayoutDaysChosen)
        COMMAND_HANDLER(IDC_ALIGN_MINUTES, CBN_SELCHANGE, OnAlignMinutesChosen)
        COMMAND_ID_HANDLER(ID_TASK_DELETE, OnDelete)
        COMMAND_ID_HANDLER(ID_TASK_EDIT, OnEdit)
        COMMAND_ID_HANDLER(ID_TASK_ADD, OnNewEntry)
        COMMAND_ID_HANDLER(ID_TASK_COMPLETE, OnMarkCompleted)
        COMMAND_ID_HANDLER(ID_EDIT_LOCATE_CATEGORY, OnLocateCategory)
        COMMAND_ID_HANDLER(ID_TASK_ADJUST_START, OnAdjustStartTime)
        COMMAND_ID_HANDLER(ID_TASK_ADJUST_STOP, OnAdjustStopTime)
        COMMAND_ID_HANDLER(ID_EDIT_LOCATE_SCHEDULE, OnLocateSchedule)
        COMMAND_ID_HANDLER(ID_EDIT_SELECT_ALL, OnSelectAll)
        COMMAND_RANGE_HANDLER(ID_DAY_ZOOM_OUT, ID_DAY_ZOOM_IN, OnZoom)
        CHAIN_MSG_MAP_MEMBER(GetActivePresentation())
        CHAIN_MSG_MAP(CViewBase)
    END_MSG_MAP()

    LRESULT OnPlanEntryAdded(kit::Msg& m);
    LRESULT OnPlanEntryEdited(kit::Msg& m);
    LRESULT OnDestroy(kit::Msg& m);
    LRESULT OnCreate(kit::Msg& m);
    LRESULT OnSize(kit::Msg& m);
    LRESULT OnSetFocus(kit::Msg& m);
    LRESULT OnContextMenu(kit::Msg& m);
    void OnDayPrevious() { StepDay(-1); }
    void OnToday() { StepDay(0); }
    void OnDayNext() { StepDay(+1); }
    void OnRecurringTasks();
    void OnRescheduleTomorrow();
    void OnShowList();
    void OnShowGrid();
    void OnMarkHoliday();
    LRESULT OnPickerChanged(kit::Msg& m);
    LRESULT OnXButtonUp(kit::Msg& m);
    LRESULT OnPickerDropDown(kit::Msg& m);
    LRESULT OnToolTipText(kit::Msg& m);
    LRESULT OnTimer(kit::Msg& m);
    void OnLayoutDaysChosen();
    void OnAlignMinutesChosen();
    void OnDelete();
    void OnEdit();
    void OnNewEntry();
    // Shows the plan-entry window with the values set for it.
    void ShowEntryWindow();
    void OnMarkCompleted();
    void OnLocateCategory();
    void OnAdjustStartTime() { AdjustTime(true); }
    void OnAdjustStopTime();
    void OnLocateSchedule();
    void OnSelectAll() { GetActivePresentation().SelectAll(); }
    // The shown presentation zooms (the grid does); then the zoom commands' states follow the new step.
    LRESULT OnZoom(kit::Msg& m);

    // n days from the shown date (0: today), then the day is reloaded.
    void StepDay(int days);
    // The shown presentation reloads its holidays and the day; the status bar's summary follows the day.
    void ReloadDay();
    // The day's summary, and the day reloaded first when a hint asked for that since the last time.
    void RefreshDay();
    // Moves the selected entry's start (keeping its length, cut at 23:59) or its end to the current time; the
    // entry becomes fixed in time.
    void AdjustTime(bool start);
    // A plan entry found by "locate in schedule": its day is shown and it is selected.
    void OnEntryFound();

private:
    void CreateBand();
    // Places the band's controls for the pane's width: the picker and the day toolbar, then the layout toolbar
    // and the combos on the same row when they fit there, else on a second row. Answers the band's height.
    int LayoutBand(int width);
    // The picker's width: what the longest date of a year needs in the long format.
    int PickerWidth() const;
    void FillCombos();
    void ShowGrid();
    void ShowList();
    // The command states again after the presentation changed: the pane's own when it is the active view, the
    // main window's rows otherwise.
    void RefreshCommandStates();
    // The entry selected in the shown presentation; false when none is or it cannot be read.
    bool ReadSelectedEntry(TaskPlanEntry& entry);
    // The rule of one command of the pane's records (enabled and check); with flag 0 all are off.
    void ApplyRule(CommandUIState& state);

    static CDailyPlanView* s_instance;

    HWND m_picker = nullptr;
    IconToolBar m_dayToolBar;
    IconToolBar m_layoutToolBar;
    HWND m_daysCombo = nullptr;
    HWND m_alignLabel = nullptr;
    HWND m_minutesCombo = nullptr;
    int m_pickerWidth = 0;
    int m_labelWidth = 0;
    int m_bandHeight = kBandHeight;
    // 1 while the list is shown, 0 while the grid is.
    int m_listShown = 1;
    CListViewDay m_list;
    CCalendarViewDay m_grid;
    CDayManagerBase* m_listPresentation = &m_list;
    CDayManagerBase* m_gridPresentation = &m_grid;
    DayPlanWindows* m_windows = &DayPlanWindows::None();
    bool m_reloadWanted = false;
    // The layout toolbar's button texts, kept while the toolbar lives.
    EString m_listText;
    EString m_layoutText;
};
