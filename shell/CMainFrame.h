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
#include "resources/resource.h"
#include "shell/CSdiFrame.h"
#include "shell/document/CQuorvelantDoc.h"
#include "views/CCalendarView.h"
#include "views/CCategoryTree.h"
#include "views/CDailyPlanView.h"
#include "views/CPeopleTreeView.h"
#include "views/CQuorvelantView.h"

// The pane that hosts one view: docked at a side with a caption, pin and close button, or pinned away.
using CTabbedAutoHideDockingWindow = kit::DockPane;

class CMainFrame : public CSdiFrame<CMainFrame, CQuorvelantDoc> {
public:
    DECLARE_FRAME_WND_CLASS(L"QuorvelantMainWndClass", IDR_MAINFRAME)

    // Position of the recent-documents sub-menu in the File menu.
    static constexpr int kRecentMenuPosition = 8;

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
        COMMAND_ID_HANDLER(ID_APP_EXIT, OnExit)
        COMMAND_ID_HANDLER(ID_TRAY_RESTORE, OnRestore)
        COMMAND_ID_HANDLER(ID_VIEW_STATUS_BAR, OnToggleStatusBar)
        COMMAND_ID_HANDLER(ID_VIEW_TOOLBAR, OnToggleBand)
        COMMAND_ID_HANDLER(ID_VIEW_VIEW_BUTTONS, OnToggleBand)
        COMMAND_ID_HANDLER(ID_VIEW_SEARCH_BUTTONS, OnToggleBand)
        COMMAND_ID_HANDLER(ID_VIEW_STATUS_FILTER, OnToggleBand)
        COMMAND_ID_HANDLER(ID_VIEW_DEADLINE_FILTER, OnToggleBand)
        COMMAND_ID_HANDLER(ID_VIEW_PRIORITY_FILTER, OnToggleBand)
        COMMAND_ID_HANDLER(ID_VIEW_MOOD_PICKER, OnToggleBand)
        COMMAND_RANGE_HANDLER(ID_VIEW_CALENDAR_PANE, ID_VIEW_PEOPLE_PANE, OnTogglePane)
        COMMAND_HANDLER(IDC_STATUS_FILTER, CBN_SELENDOK, OnFilterChosen)
        COMMAND_HANDLER(IDC_DEADLINE_FILTER, CBN_SELENDOK, OnFilterChosen)
        COMMAND_HANDLER(IDC_PRIORITY_FILTER, CBN_SELENDOK, OnFilterChosen)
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
    // The rebar holder of a band toggle command (ID_VIEW_TOOLBAR, ID_VIEW_VIEW_BUTTONS, ...); null for other ids.
    HWND BandWindow(UINT command) const;
    bool IsBandShown(UINT command) const;
    HMENU GetRecentMenu() const { return m_recentMenu; }
    // Shows the current time in the clock pane and arms the clock timer again.
    void ShowClock();
    // Arms the autosave timer with the current "AutoSave" minutes; nothing when they are 0 or less.
    void ArmAutoSave();

private:
    // Errors of window handlers that the kit kept inside the program (see kit::SetHandlerErrorSink).
    void OnHandlerError(const kit::HandlerError& report);
    kit::HandlerErrorSink m_previousErrorSink;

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
