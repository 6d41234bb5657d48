// The main window: the menu with its icons, a rebar of four toolbars, the mood picker and three filter boxes,
// a status bar with the summary and the clock, the task list as the client and four docking panes around it,
// one view in each. It is the message loop's filter and idle handler, restores and stores the layout, and
// takes a document path handed over by a second start of the program.
//
//     CMainFrame frame;
//     frame.GetDocument().ChooseStartupDocument(commandLine);
//     frame.CreateMainWindow();      // hidden; the layout restore posted at creation shows it
//     loop.Run();
#pragma once
#include <windows.h>
#include <deque>
#include "kit/CommandBar.h"
#include "kit/DockPane.h"
#include "kit/ToolBar.h"
#include "shell/CQuorvelantDoc.h"
#include "shell/CSdiFrame.h"
#include "views/CCalendarView.h"
#include "views/CCategoryTree.h"
#include "views/CDailyPlanView.h"
#include "views/CPeopleTreeView.h"
#include "views/CQuorvelantView.h"

// The pane that hosts one view: docked at a side with a caption, pin and close button, or pinned away.
using CTabbedAutoHideDockingWindow = kit::DockPane;

class CMainFrame : public CSdiFrame<CMainFrame, CQuorvelantDoc> {
public:
    DECLARE_FRAME_WND_CLASS(L"QuorvelantMainWndClass", 128)

    // Resource number of the menu, the icon and the accelerator table.
    static constexpr int kResourceId = 128;
    // Position of the recent-documents sub-menu in the File menu.
    static constexpr int kRecentMenuPosition = 8;

    // Commands of the frame itself.
    enum : UINT {
        kCommandCalendarPane = 32800,   // 32800 + pane index shows or hides that pane
        kCommandCategoriesPane = 32801,
        kCommandDailyPlanPane = 32802,
        kCommandPeoplePane = 32803,
        kCommandRestore = 32810,
        kCommandExit = 57665,
        kCommandStandardBar = 59392,
        kCommandStatusBar = 59393,
        kCommandViewBar = 32827,
        kCommandSearchBar = 32826,
        kCommandStatusFilter = 32822,
        kCommandDeadlineFilter = 32861,
        kCommandPriorityFilter = 32862,
        kCommandMoodPicker = 32880,
    };
    // Controls in the rebar.
    enum : UINT {
        kStatusFilterBox = 1026,
        kDeadlineFilterBox = 1195,
        kPriorityFilterBox = 1196,
        kMoodPickerButton = 1211,
    };
    // Timers of the main window (the docking layer's own are 0xD0C0 and 0xD0C1).
    enum : UINT_PTR { kAutoSaveTimer = 3, kClockTimer = 4 };
    static constexpr UINT kClockPeriodMs = 15000;
    // Paths handed over and not opened yet; more are refused until these are done.
    static constexpr size_t kMaxPendingHandOvers = 8;

    // Panes in creation order (their index in the docking layer).
    enum PaneIndex { kPaneCalendar = 0, kPaneCategories = 1, kPaneDailyPlan = 2, kPanePeople = 3, kPaneCount = 4 };

    CMainFrame();
    ~CMainFrame() override;

    // Creates the window, hidden, at a size fitted to the screen; null when that fails.
    HWND CreateMainWindow();

    BEGIN_MSG_MAP(CMainFrame)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        MESSAGE_HANDLER(WM_CLOSE, OnClose)
        MESSAGE_HANDLER(WM_QUERYENDSESSION, OnQueryEndSession)
        MESSAGE_HANDLER(WM_COPYDATA, OnCopyData)
        MESSAGE_HANDLER(UM_OPEN_HANDED_OVER, OnOpenHandedOver)
        MESSAGE_HANDLER(UM_STARTUP_OPEN, OnStartupOpen)
        MESSAGE_HANDLER(UM_RESTORE_LAYOUT, OnRestoreLayout)
        MESSAGE_HANDLER(UM_RELAYOUT_BANDS, OnRelayoutBands)
        MESSAGE_HANDLER(UM_ENABLE_FILTERS, OnEnableFilters)
        MESSAGE_HANDLER(UM_DOCUMENT_LOADED, OnDocumentLoaded)
        MESSAGE_HANDLER(UM_FORCED_EXIT, OnForcedExit)
        COMMAND_ID_HANDLER(kCommandExit, OnExit)
        COMMAND_ID_HANDLER(kCommandRestore, OnRestore)
        COMMAND_ID_HANDLER(kCommandStatusBar, OnToggleStatusBar)
        COMMAND_ID_HANDLER(kCommandStandardBar, OnToggleBand)
        COMMAND_ID_HANDLER(kCommandViewBar, OnToggleBand)
        COMMAND_ID_HANDLER(kCommandSearchBar, OnToggleBand)
        COMMAND_ID_HANDLER(kCommandStatusFilter, OnToggleBand)
        COMMAND_ID_HANDLER(kCommandDeadlineFilter, OnToggleBand)
        COMMAND_ID_HANDLER(kCommandPriorityFilter, OnToggleBand)
        COMMAND_ID_HANDLER(kCommandMoodPicker, OnToggleBand)
        COMMAND_RANGE_HANDLER(kCommandCalendarPane, kCommandPeoplePane, OnTogglePane)
        COMMAND_HANDLER(kStatusFilterBox, CBN_SELENDOK, OnFilterChosen)
        COMMAND_HANDLER(kDeadlineFilterBox, CBN_SELENDOK, OnFilterChosen)
        COMMAND_HANDLER(kPriorityFilterBox, CBN_SELENDOK, OnFilterChosen)
        CHAIN_MSG_MAP_MEMBER(m_commandBar)
        CHAIN_MSG_MAP(CSdiFrame)
    END_MSG_MAP()

    LRESULT OnCreate(kit::Msg& m);
    LRESULT OnSize(kit::Msg& m);
    LRESULT OnTimer(kit::Msg& m);
    LRESULT OnClose(kit::Msg& m);
    LRESULT OnQueryEndSession(kit::Msg& m);
    LRESULT OnCopyData(kit::Msg& m);
    LRESULT OnOpenHandedOver(kit::Msg& m);
    LRESULT OnStartupOpen(kit::Msg& m);
    LRESULT OnRestoreLayout(kit::Msg& m);
    LRESULT OnRelayoutBands(kit::Msg& m);
    LRESULT OnEnableFilters(kit::Msg& m);
    LRESULT OnDocumentLoaded(kit::Msg& m);
    LRESULT OnForcedExit(kit::Msg& m);
    void OnExit();
    void OnRestore();
    void OnToggleStatusBar();
    LRESULT OnToggleBand(kit::Msg& m);
    LRESULT OnTogglePane(kit::Msg& m);
    LRESULT OnFilterChosen(kit::Msg& m);

    // The frame's own command states: the band and status-bar toggles checked while shown.
    void UpdateCommandUI(int flag);
    // The translated text of a command ("prompt\ntip"), for menu prompts and toolbar tooltips.
    std::wstring GetCommandText(UINT id);

    // kit::MessageFilter: the accelerators, then for keys the document's modeless windows, the pane holding
    // the focus and the task list.
    BOOL PreTranslateMessage(MSG* msg) override;
    // kit::IdleHandler: toolbar and status-bar states, the pane toggles, the pane captions.
    BOOL OnIdle() override;

    // The pieces, for the views and the document's neighbours (and tests).
    CQuorvelantView& GetTaskList() { return m_taskList; }
    CCategoryTree& GetCategoryTree() { return m_categoryTree; }
    CDailyPlanView& GetDailyPlan() { return m_dailyPlan; }
    CCalendarView& GetCalendar() { return m_calendar; }
    CPeopleTreeView& GetPeople() { return m_people; }
    kit::CommandBar& GetCommandBar() { return m_commandBar; }
    HWND GetFilterBox(UINT controlId) const;
    HWND GetMoodPicker() const { return m_moodPicker; }
    // The rebar holder of a band toggle command (59392, 32827, ...); null for other ids.
    HWND BandWindow(UINT command) const;
    bool IsBandShown(UINT command) const;
    HMENU GetRecentMenu() const { return m_recentMenu; }
    // Shows the current time in the clock pane and arms the clock timer again.
    void ShowClock();
    // Arms the autosave timer with the current "AutoSave" minutes; nothing when they are 0 or less.
    void ArmAutoSave();

private:
    void CreateBars();
    void CreateFilterBox(IconToolBar& holder, UINT controlId, const wchar_t* const* keys, int count, int value);
    void CreatePanes();
    void AddPane(kit::WindowImplBase& view, const wchar_t* captionKey, int side, bool pinned);
    // Refills the mood picker from the document's moods (after every load).
    void RefillMoodPicker();

    // The views: the task list is the client, the other four live in the panes.
    CQuorvelantView m_taskList;
    CCategoryTree m_categoryTree;
    CDailyPlanView m_dailyPlan;
    CCalendarView m_calendar;
    CPeopleTreeView m_people;

    kit::CommandBar m_commandBar;
    // Band holders: four button toolbars, then the holders of the three filter boxes and the mood picker.
    IconToolBar m_standardBar;
    IconToolBar m_viewBar;
    IconToolBar m_searchBar;
    IconToolBar m_itemBar;
    IconToolBar m_statusFilterHolder;
    IconToolBar m_deadlineFilterHolder;
    IconToolBar m_priorityFilterHolder;
    IconToolBar m_moodHolder;
    HWND m_moodPicker = nullptr;
    HWND m_statusFilterBox = nullptr;
    HWND m_deadlineFilterBox = nullptr;
    HWND m_priorityFilterBox = nullptr;

    // The File menu's recent-documents sub-menu, handed to the document for the start-up open.
    HMENU m_recentMenu = nullptr;
    bool m_startupOpenDone = false;
    // Paths handed over by second starts, opened one at a time while no modal window is up.
    std::deque<EString> m_handOvers;
    bool m_handOverWaiting = false;
};
