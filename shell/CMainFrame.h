// The main window: the menu with its icons, a rebar of four toolbars, the mood picker and three filter boxes,
// a status bar with the summary and the clock, the task list as the client and four docking panes around it,
// one view in each. It is the message loop's filter and idle handler, restores and stores the layout, takes a
// document path handed over by a second start of the program, lives in the notification area as well (hidden
// there by its close box), and runs the autosave and the clock.
//
//     CMainFrame frame;
//     frame.GetDocument().ChooseStartupDocument(commandLine);
//     frame.CreateMainWindow();      // hidden; the layout restore posted at creation shows it
//     loop.Run();
//
// A close runs one at a time and never under a box or dialog of the program: every question of the document
// and every dialog of the frame's commands goes through the frame (SetUserInterface, SetFrameUI), which counts
// them while they are up. An Exit that arrives under one waits until the last is gone, then runs.
#pragma once
#include <windows.h>
#include <deque>
#include "features/CategoryPicker.h"
#include "kit/CommandBar.h"
#include "kit/DockPane.h"
#include "kit/ReBar.h"
#include "kit/ToolBar.h"
#include "resources/resource.h"
#include "shell/CSdiFrame.h"
#include "shell/CTrayIconImpl.h"
#include "shell/DayPlanDialogs.h"
#include "shell/TaskDialogs.h"
#include "shell/FrameDocumentUI.h"
#include "shell/FrameUI.h"
#include "document/CQuorvelantDoc.h"
#include "ui/CPsyColorButton.h"
#include "ui/CYellowTip.h"
#include "views/CCalendarView.h"
#include "views/CCategoryTree.h"
#include "views/CDailyPlanView.h"
#include "views/CPeopleTreeView.h"
#include "views/CQuorvelantView.h"

// The pane that hosts one view: docked at a side with a caption, pin and close button, or pinned away.
using CTabbedAutoHideDockingWindow = kit::DockPane;

class CMainFrame : public CSdiFrame<CMainFrame, CQuorvelantDoc>, public CTrayIconImpl<CMainFrame> {
public:
    DECLARE_FRAME_WND_CLASS(L"QuorvelantMainWndClass", IDR_MAINFRAME)

    // Position of the recent-documents sub-menu in the File menu.
    static constexpr int kRecentMenuPosition = 8;

    static constexpr UINT kClockPeriodMs = 15000;
    static constexpr UINT kMinuteMs = 60000;
    // How often the tray tip looks whether the pointer still rests on the icon, and how far above it it shows.
    static constexpr UINT kTrayTipPeriodMs = 500;
    static constexpr int kTrayTipRise = 10;
    // Paths handed over and not opened yet; more are refused until these are done.
    static constexpr size_t kMaxPendingHandOvers = 8;

    // Panes in creation order (their index in the docking layer).
    enum PaneIndex { kPaneCalendar = 0, kPaneCategories = 1, kPaneDailyPlan = 2, kPanePeople = 3, kPaneCount = 4 };

    CMainFrame();
    ~CMainFrame() override;

    // Creates the window, hidden, at a size fitted to the screen; null when that fails.
    HWND CreateMainWindow();

    // Who answers the document's questions (null: the real boxes and dialogs) and the frame's dialogs, help
    // and web pages (null: FrameUI). Tests give their own.
    void SetUserInterface(IDocumentUI* ui) { m_documentUI.SetInner(ui); }
    void SetFrameUI(IFrameUI* ui) { m_frameUI = ui ? ui : &FrameUI::Instance(); }
    // The length of one "AutoSave" minute; tests shorten it to see the timer fire.
    void SetAutoSaveMinute(UINT milliseconds) { m_autoSaveMinuteMs = milliseconds; }
    // A box or dialog of the program is up: one the frame counts, or a modal window that disabled the frame.
    bool IsProgramBoxOpen() const;
    // A close is asking about unsaved changes.
    bool IsClosing() const { return m_closing != 0; }

    BEGIN_MSG_MAP(CMainFrame)
        MESSAGE_HANDLER(WM_NOTIFY, OnClientNotify)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        MESSAGE_HANDLER(WM_CLOSE, OnClose)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        MESSAGE_HANDLER(WM_QUERYENDSESSION, OnQueryEndSession)
        MESSAGE_HANDLER(WM_ACTIVATE, OnActivate)
        MESSAGE_HANDLER(WM_ACTIVATEAPP, OnActivateApp)
        MESSAGE_HANDLER(WM_CLIPBOARDUPDATE, OnClipboardUpdate)
        MESSAGE_HANDLER(WM_ENABLE, OnEnable)
        MESSAGE_HANDLER(WM_COPYDATA, OnCopyData)
        MESSAGE_HANDLER(UM_OPEN_HANDED_OVER, OnOpenHandedOver)
        MESSAGE_HANDLER(UM_STARTUP_OPEN, OnStartupOpen)
        MESSAGE_HANDLER(UM_RESTORE_LAYOUT, OnRestoreLayout)
        MESSAGE_HANDLER(UM_RELAYOUT_BANDS, OnRelayoutBands)
        MESSAGE_HANDLER(UM_ENABLE_FILTERS, OnEnableFilters)
        MESSAGE_HANDLER(UM_DOCUMENT_LOADED, OnDocumentLoaded)
        MESSAGE_HANDLER(UM_FORCED_EXIT, OnForcedExit)
        MESSAGE_HANDLER(UM_TIP_TEXT, OnTipText)
        COMMAND_ID_HANDLER(ID_APP_EXIT, OnExit)
        COMMAND_ID_HANDLER(ID_TRAY_EXIT, OnExit)
        COMMAND_ID_HANDLER(ID_TRAY_RESTORE, OnRestore)
        COMMAND_ID_HANDLER(ID_VIEW_STATUS_BAR, OnToggleStatusBar)
        COMMAND_ID_HANDLER(ID_VIEW_TOOLBAR, OnToggleBand)
        COMMAND_ID_HANDLER(ID_VIEW_VIEW_BUTTONS, OnToggleBand)
        COMMAND_ID_HANDLER(ID_VIEW_SEARCH_BUTTONS, OnToggleBand)
        COMMAND_ID_HANDLER(ID_VIEW_STATUS_FILTER, OnToggleBand)
        COMMAND_ID_HANDLER(ID_VIEW_DEADLINE_FILTER, OnToggleBand)
        COMMAND_ID_HANDLER(ID_VIEW_PRIORITY_FILTER, OnToggleBand)
        COMMAND_ID_HANDLER(ID_VIEW_MOOD_PICKER, OnToggleBand)
        COMMAND_ID_HANDLER(ID_APP_ABOUT, OnAbout)
        COMMAND_ID_HANDLER(ID_TOOLS_OPTIONS, OnOptions)
        COMMAND_ID_HANDLER(ID_HELP_HOME_PAGE, OnWebPage)
        COMMAND_ID_HANDLER(ID_HELP_HOME_PAGE_MIRROR, OnWebPage)
        COMMAND_ID_HANDLER(ID_HELP_BLOG, OnWebPage)
        COMMAND_ID_HANDLER(ID_TOOLS_CUSTOMIZE_REPORTS, OnCustomize)
        COMMAND_ID_HANDLER(ID_TOOLS_CUSTOMIZE_TEMPLATES, OnCustomize)
        COMMAND_ID_HANDLER(ID_TOOLS_CUSTOMIZE_EXPORTS, OnCustomize)
        COMMAND_ID_HANDLER(ID_TOOLS_CUSTOMIZE_IMPORTS, OnCustomize)
        COMMAND_ID_HANDLER(ID_HELP_TOPICS, OnHelp)
        COMMAND_ID_HANDLER(ID_HELP_HINTS_AND_TIPS, OnHelp)
        COMMAND_ID_HANDLER(ID_HELP_TUTORIAL, OnHelp)
        COMMAND_ID_HANDLER(ID_HELP_TIP_OF_THE_DAY, OnTipOfTheDay)
        COMMAND_ID_HANDLER(ID_VIEW_BACK_TO_ALL_TASKS, OnBackToAllTasks)
        COMMAND_ID_HANDLER(ID_DAY_PREVIOUS, OnDailyPlanCommand)
        COMMAND_ID_HANDLER(ID_DAY_TODAY, OnDailyPlanCommand)
        COMMAND_ID_HANDLER(ID_DAY_NEXT, OnDailyPlanCommand)
        COMMAND_ID_HANDLER(ID_DAY_RECURRING_TASKS, OnDailyPlanCommand)
        COMMAND_ID_HANDLER(ID_DAY_RESCHEDULE_TOMORROW, OnDailyPlanCommand)
        COMMAND_ID_HANDLER(ID_DAY_HOLIDAY, OnDailyPlanCommand)
        COMMAND_ID_HANDLER(ID_DAY_SHOW_LIST, OnDailyPlanCommand)
        COMMAND_ID_HANDLER(ID_DAY_SHOW_GRID, OnDailyPlanCommand)
        COMMAND_ID_HANDLER(ID_DAY_ZOOM_IN, OnDailyPlanCommand)
        COMMAND_ID_HANDLER(ID_DAY_ZOOM_OUT, OnDailyPlanCommand)
        COMMAND_ID_HANDLER(ID_TASK_TRACK_NOW_NAME_LATER, OnTaskListCommand)
        COMMAND_RANGE_HANDLER(ID_VIEW_CALENDAR_PANE, ID_VIEW_PEOPLE_PANE, OnTogglePane)
        COMMAND_HANDLER(IDC_STATUS_FILTER, CBN_SELENDOK, OnFilterChosen)
        COMMAND_HANDLER(IDC_DEADLINE_FILTER, CBN_SELENDOK, OnFilterChosen)
        COMMAND_HANDLER(IDC_PRIORITY_FILTER, CBN_SELENDOK, OnFilterChosen)
        CHAIN_COMMAND_ID_MEMBER(IDC_MOOD_PICKER, m_moodPicker)
        COMMAND_HANDLER(IDC_MOOD_PICKER, CPsyColorButton::kColorChosen, OnMoodChosen)
        CHAIN_MSG_MAP_MEMBER(m_commandBar)
        CHAIN_MSG_MAP(CSdiFrame)
        CHAIN_MSG_MAP(CTrayIconImpl<CMainFrame>)
    END_MSG_MAP()

    LRESULT OnCreate(kit::Msg& m);
    // The task list's notifications go back to it (the panes reflect their own views').
    LRESULT OnClientNotify(kit::Msg& m);
    LRESULT OnSize(kit::Msg& m);
    LRESULT OnTimer(kit::Msg& m);
    LRESULT OnClose(kit::Msg& m);
    LRESULT OnDestroy(kit::Msg& m);
    LRESULT OnQueryEndSession(kit::Msg& m);
    LRESULT OnActivate(kit::Msg& m);
    LRESULT OnActivateApp(kit::Msg& m);
    LRESULT OnClipboardUpdate(kit::Msg& m);
    // A modal box or dialog disables the window as it comes up: the hover tips go (they stand above everything).
    LRESULT OnEnable(kit::Msg& m);
    LRESULT OnCopyData(kit::Msg& m);
    LRESULT OnOpenHandedOver(kit::Msg& m);
    LRESULT OnStartupOpen(kit::Msg& m);
    LRESULT OnRestoreLayout(kit::Msg& m);
    LRESULT OnRelayoutBands(kit::Msg& m);
    LRESULT OnEnableFilters(kit::Msg& m);
    LRESULT OnDocumentLoaded(kit::Msg& m);
    LRESULT OnForcedExit(kit::Msg& m);
    // The tray tip asks for its text: today's plan, one line per entry.
    LRESULT OnTipText(kit::Msg& m);
    // The pointer moved over the tray icon: the tip shows once it rests there.
    void OnTrayMouseMove() override;
    void OnExit();
    void OnRestore();
    void OnToggleStatusBar();
    LRESULT OnToggleBand(kit::Msg& m);
    LRESULT OnTogglePane(kit::Msg& m);
    LRESULT OnFilterChosen(kit::Msg& m);
    // A mood chosen in the picker becomes the current one.
    void OnMoodChosen();
    void OnAbout();
    void OnTipOfTheDay();
    void OnOptions();
    LRESULT OnCustomize(kit::Msg& m);
    LRESULT OnHelp(kit::Msg& m);
    LRESULT OnWebPage(kit::Msg& m);
    void OnBackToAllTasks();
    // Every command of the Day menu: the daily plan runs it whichever view is active (the day is the daily
    // plan's), then the frame's states follow what it changed (holiday, presentation, zoom).
    LRESULT OnDailyPlanCommand(kit::Msg& m);
    LRESULT OnTaskListCommand(kit::Msg& m);

    // The frame's own command states, one record (UM_COMMAND_STATE) each in a fixed order: the band and
    // status-bar toggles checked while shown, the daily plan's own commands as it reports them, "track now, name
    // later". With flag 0 every one is disabled.
    void UpdateCommandUI(int flag);
    // The translated text of a command ("prompt\ntip"), for menu prompts and toolbar tooltips.
    std::wstring GetCommandText(UINT id);

    // kit::MessageFilter: the accelerators, then for keys the document's modeless windows, the pane holding
    // the focus and the task list. An accelerator whose command a view reported disabled is swallowed. The
    // open mood list keeps its keys.
    BOOL PreTranslateMessage(MSG* msg) override;
    // kit::IdleHandler: toolbar and status-bar states, the pane toggles, the pane captions, then a slice of the
    // document's idle work (TRUE while more of it is left).
    BOOL OnIdle() override;

    // The pieces, for the views and the document's neighbours (and tests).
    CQuorvelantView& GetTaskList() { return m_taskList; }
    CCategoryTree& GetCategoryTree() { return m_categoryTree; }
    CDailyPlanView& GetDailyPlan() { return m_dailyPlan; }
    DayPlanDialogs& GetDayPlanDialogs() { return m_dayPlanDialogs; }
    CCalendarView& GetCalendar() { return m_calendar; }
    CPeopleTreeView& GetPeople() { return m_people; }
    CYellowTip& GetTrayTip() { return m_trayTip; }
    kit::CommandBar& GetCommandBar() { return m_commandBar; }
    HWND GetFilterBox(UINT controlId) const;
    HWND GetMoodPicker() const { return m_moodPicker.m_hWnd; }
    CPsyColorButton& MoodPicker() { return m_moodPicker; }
    // The rebar holder of a band toggle command (ID_VIEW_TOOLBAR, ID_VIEW_VIEW_BUTTONS, ...); null for other ids.
    HWND BandWindow(UINT command) const;
    bool IsBandShown(UINT command) const;
    HMENU GetRecentMenu() const { return m_recentMenu; }
    // Shows the current time in the clock pane and arms the clock timer again.
    void ShowClock();
    // Arms the autosave timer with the current "AutoSave" minutes; nothing when they are 0 or less (a timer
    // already running is not stopped).
    void ArmAutoSave();
    // The help file beside the program ("Quorvelant.chm").
    EString GetHelpFilePath() const;

private:
    // Runs the accelerator of a key message, unless its command's state record says disabled; true when the
    // key was an accelerator (run or swallowed).
    bool RunAccelerator(MSG* msg);
    // A window of the program's window thread (null is none).
    static bool IsThisThreadWindow(HWND window);
    // The save of "SaveOnFocusLost", once per loss of the focus, under the guards in the definition.
    void SaveOnFocusLost();
    void BringOpenBoxToFront();
    // The owner of the About box and the tip of the day: the active window, else the frame.
    HWND ActiveOwner() const;
    // A message box that says what could not be shown (a language key) and names it.
    void ReportCannotOpen(const wchar_t* key, const EString& what);

    // Errors of window handlers that the kit kept inside the program (see kit::SetHandlerErrorSink).
    void OnHandlerError(const kit::HandlerError& report);
    kit::HandlerErrorSink m_previousErrorSink;
    CategoryPicker m_previousCategoryPicker;

    void CreateBars();
    void CreateFilterBox(IconToolBar& holder, UINT controlId, const wchar_t* const* keys, int count, int value);
    void CreatePanes();
    void AddPane(kit::WindowImplBase& view, const wchar_t* captionKey, int side, bool pinned);
    // Refills the mood picker from the document's moods and selects the current one (after every load).
    void RefillMoodPicker();

    // The task list's dialogs; they outlive the list.
    TaskDialogs m_taskDialogs;
    // The views: the task list is the client, the other four live in the panes.
    CQuorvelantView m_taskList;
    CCategoryTree m_categoryTree;
    // The plan-entry window and batch settings of the daily plan; they outlive the pane.
    DayPlanDialogs m_dayPlanDialogs;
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
    CPsyColorButton m_moodPicker;
    HWND m_statusFilterBox = nullptr;
    HWND m_deadlineFilterBox = nullptr;
    HWND m_priorityFilterBox = nullptr;
    // Maximises the bands after a resize unless they stand as its last pass left them.
    kit::rebar::BandMaximizer m_bandMaximizer;

    // The File menu's recent-documents sub-menu, handed to the document for the start-up open.
    HMENU m_recentMenu = nullptr;
    bool m_startupOpenDone = false;
    // Paths handed over by second starts, opened one at a time while no modal window is up.
    std::deque<EString> m_handOvers;
    bool m_handOverWaiting = false;

    // Boxes and dialogs of the program up now (the document's questions and the frame's dialogs).
    int m_openBoxes = 0;
    FrameDocumentUI m_documentUI{m_openBoxes};
    IFrameUI* m_frameUI = &FrameUI::Instance();
    // A close is asking about unsaved changes; a close went ahead (the window is going); an Exit came while a
    // box was up and runs once none is.
    int m_closing = 0;
    bool m_closeConfirmed = false;
    bool m_exitWaiting = false;
    // The focus-lost save runs now; it ran since the window was last active.
    int m_savingOnFocusLost = 0;
    bool m_focusLostSaved = false;
    HICON m_trayIcon = nullptr;
    // Today's plan over the tray icon, and where the pointer was last seen over the icon (screen).
    CYellowTip m_trayTip{true, true, true};
    POINT m_trayPoint{0, 0};
    UINT m_autoSaveMinuteMs = kMinuteMs;
};
