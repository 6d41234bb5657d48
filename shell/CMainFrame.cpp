#include "shell/CMainFrame.h"
#include <commctrl.h>
#include <algorithm>
#include <iterator>
#include "core/DateTime.h"
#include "core/FileSystem.h"
#include "core/Locale.h"
#include "core/Log.h"
#include "core/MsxmlSetup.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "core/Translator.h"
#include "features/CategoryPicker.h"
#include "kit/ReBar.h"
#include "kit/Resources.h"
#include "kit/TimingProbe.h"
#include "resources/resource.h"
#include "shell/HandOver.h"
#include "views/CBrowseForCategoryDialog.h"

namespace {

const ToolBarButtonInfo kStandardButtons[] = {
    {IDI_FILE_NEW, ID_FILE_NEW, nullptr}, {IDI_FILE_OPEN, ID_FILE_OPEN, nullptr},
    {IDI_FILE_SAVE, ID_FILE_SAVE, nullptr}, {0, 0, nullptr}, {IDI_CUT, ID_EDIT_CUT, nullptr},
    {IDI_COPY, ID_EDIT_COPY, nullptr}, {IDI_PASTE, ID_EDIT_PASTE, nullptr}, {0, 0, nullptr},
    {IDI_REPORT, ID_FILE_PREPARE_REPORT, nullptr},
};
const ToolBarButtonInfo kViewButtons[] = {
    {IDI_TRANSPARENT_CATEGORIES, ID_VIEW_TRANSPARENT_CATEGORIES, nullptr}, {0, 0, nullptr},
    {IDI_CALENDAR_PANE, ID_VIEW_CALENDAR_PANE, nullptr}, {IDI_CATEGORIES_PANE, ID_VIEW_CATEGORIES_PANE, nullptr},
    {IDI_DAILY_PLAN_PANE, ID_VIEW_DAILY_PLAN_PANE, nullptr}, {IDI_PEOPLE_PANE, ID_VIEW_PEOPLE_PANE, nullptr},
};
const ToolBarButtonInfo kSearchButtons[] = {
    {IDI_FIND, ID_EDIT_FIND, nullptr}, {IDI_FIND_NEXT, ID_EDIT_FIND_NEXT, nullptr}, {0, 0, nullptr},
    {IDI_LOCATE_SCHEDULE, ID_EDIT_LOCATE_SCHEDULE, nullptr},
    {IDI_LOCATE_CATEGORY, ID_EDIT_LOCATE_CATEGORY, nullptr},
};
const ToolBarButtonInfo kItemButtons[] = {
    {IDI_ADD, ID_TASK_ADD, nullptr}, {IDI_EDIT, ID_TASK_EDIT, nullptr}, {IDI_DELETE, ID_TASK_DELETE, nullptr},
    {0, 0, nullptr}, {IDI_SPLIT, ID_TASK_SPLIT, nullptr},
    {IDI_ARRANGE_DEADLINES, ID_TASK_ARRANGE_DEADLINES, nullptr}, {0, 0, nullptr},
    {IDI_REBASE_ESTIMATE, ID_TASK_REBASE_ESTIMATE, nullptr}, {0, 0, nullptr},
    {IDI_TRACK_TIME, ID_TASK_TRACK_TIME, nullptr},
    {IDI_TRACK_NOW_NAME_LATER, ID_TASK_TRACK_NOW_NAME_LATER, nullptr},
};

const kit::MenuIcon kMenuIcons[] = {
    {IDI_FILE_NEW, ID_FILE_NEW}, {IDI_FILE_OPEN, ID_FILE_OPEN}, {IDI_FILE_SAVE, ID_FILE_SAVE},
    {IDI_CUT, ID_EDIT_CUT}, {IDI_COPY, ID_EDIT_COPY}, {IDI_PASTE, ID_EDIT_PASTE},
    {IDI_REPORT, ID_FILE_PREPARE_REPORT}, {IDI_FIND, ID_EDIT_FIND}, {IDI_FIND_NEXT, ID_EDIT_FIND_NEXT},
    {IDI_LOCATE_SCHEDULE, ID_EDIT_LOCATE_SCHEDULE}, {IDI_LOCATE_CATEGORY, ID_EDIT_LOCATE_CATEGORY},
    {IDI_TRANSPARENT_CATEGORIES, ID_VIEW_TRANSPARENT_CATEGORIES}, {IDI_CALENDAR_PANE, ID_VIEW_CALENDAR_PANE},
    {IDI_CATEGORIES_PANE, ID_VIEW_CATEGORIES_PANE}, {IDI_DAILY_PLAN_PANE, ID_VIEW_DAILY_PLAN_PANE},
    {IDI_PEOPLE_PANE, ID_VIEW_PEOPLE_PANE}, {IDI_ADD, ID_TASK_ADD}, {IDI_EDIT, ID_TASK_EDIT},
    {IDI_DELETE, ID_TASK_DELETE}, {IDI_SPLIT, ID_TASK_SPLIT}, {IDI_ARRANGE_DEADLINES, ID_TASK_ARRANGE_DEADLINES},
    {IDI_REBASE_ESTIMATE, ID_TASK_REBASE_ESTIMATE}, {IDI_TRACK_TIME, ID_TASK_TRACK_TIME},
    {IDI_IMPORT, ID_FILE_IMPORT}, {IDI_EXPORT, ID_FILE_EXPORT}, {IDI_RECURRING, ID_TASK_RECURRING},
    {IDI_DAY_PREVIOUS, ID_DAY_PREVIOUS}, {IDI_DAY_NEXT, ID_DAY_NEXT}, {IDI_TODAY, ID_DAY_TODAY},
    {IDI_START_TIME, ID_TASK_ADJUST_START}, {IDI_STOP_TIME, ID_TASK_ADJUST_STOP},
    {IDI_RESCHEDULE_TOMORROW, ID_DAY_RESCHEDULE_TOMORROW}, {IDI_RECURRING, ID_DAY_RECURRING_TASKS},
    {IDI_TRACK_NOW_NAME_LATER, ID_TASK_TRACK_NOW_NAME_LATER}, {IDI_NEW_GROUP, ID_TASK_ADD_GROUP},
};

// The choices of the filter boxes in value order.
const wchar_t* const kStatusFilterKeys[] = {
    UI_KEY(L"ALL"), UI_KEY(L"TODO_TASKS"), UI_KEY(L"NEW_FILTER"), UI_KEY(L"INPROGRESS_FILTER"),
    UI_KEY(L"COMPLETED_FILTER"),
};
const wchar_t* const kDeadlineFilterKeys[] = {
    UI_KEY(L"ALL_DATES"),   UI_KEY(L"TODAY_TASKS"),   UI_KEY(L"THIS_WEEK"),
    UI_KEY(L"NEXT_7_DAYS"), UI_KEY(L"OVERDUE_TASKS"), UI_KEY(L"TODAY_AND_OVERDUE_TASKS"),
};
const wchar_t* const kPriorityFilterKeys[] = {
    UI_KEY(L"AllPriorities"), UI_KEY(L"APriority"), UI_KEY(L"ABImportant"), UI_KEY(L"ABCPriorities"),
};

// The frame's own elements of the update-UI layer; the band and status-bar toggles are refreshed by
// UpdateCommandUI, the pane toggles when idle.
const UINT kBandCommands[] = {
    ID_VIEW_TOOLBAR,       ID_VIEW_VIEW_BUTTONS,    ID_VIEW_SEARCH_BUTTONS,  ID_VIEW_MOOD_PICKER,
    ID_VIEW_STATUS_FILTER, ID_VIEW_DEADLINE_FILTER, ID_VIEW_PRIORITY_FILTER,
};
// The daily plan's commands whose states the frame reports, in the order it reports them.
const UINT kDailyPlanCommands[] = {
    ID_DAY_RECURRING_TASKS, ID_DAY_RESCHEDULE_TOMORROW, ID_DAY_HOLIDAY, ID_DAY_SHOW_LIST,
    ID_DAY_SHOW_GRID,       ID_DAY_ZOOM_OUT,            ID_DAY_ZOOM_IN,
};
// The help file's topics of the Help menu.
const wchar_t kHintsAndTipsTopic[] = L"::/HintsAndTips.htm";
const wchar_t kTutorialTopic[] = L"::/quortutorial/index.htm";
constexpr int kSummaryPane = 1;
constexpr int kClockPane = 2;

constexpr SIZE kFilterHolderSize{200, 24};
constexpr int kFilterDropHeight = 100;
constexpr SIZE kMoodHolderSize{90, 24};
constexpr SIZE kMoodPickerSize{90, 22};
constexpr SIZE kPaneRequestedSize{200, 150};

EString Translated(const wchar_t* key)
{
    EString text = Resource::Translate(key);
    return text.IsEmpty() ? EString(key) : text;
}

// A rebar band's title: the key's text without shortcut, access-key marks or trailing dots.
EString BandTitle(const wchar_t* key)
{
    return Translator::WindowTextOf(Translated(key), true);
}

// A string resource used as a key, translated.
EString TranslatedString(UINT id)
{
    EString key;
    key.LoadString(id);
    return key.IsEmpty() ? key : Translated(key.c_str());
}

HFONT GuiFont()
{
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

} // namespace

CMainFrame::CMainFrame()
{
    // Every question of the document passes the frame, which counts the boxes that are up.
    m_document.SetUserInterface(&m_documentUI);
    m_dailyPlan.SetDayPlanWindows(&m_dayPlanDialogs);
    m_taskList.SetDialogs(&m_taskDialogs);
    m_previousErrorSink =
        kit::SetHandlerErrorSink([this](const kit::HandlerError& report) { OnHandlerError(report); });
    // The dialogs that take a category (the reports dialog) pick it from this frame's plan.
    m_previousCategoryPicker = SetCategoryPicker([this](HWND owner, int& categoryId) {
        CBrowseForCategoryDialog picker;
        picker.document = &m_document;
        picker.categoryId = categoryId;
        if (picker.DoModal(owner) != IDOK)
            return false;
        categoryId = picker.categoryId;
        return true;
    });
}

CMainFrame::~CMainFrame()
{
    kit::SetHandlerErrorSink(std::move(m_previousErrorSink));
    SetCategoryPicker(std::move(m_previousCategoryPicker));
    // The views go before the document: it must not call them while they are being destroyed.
    m_document.DetachAll();
    m_document.SetUserInterface(nullptr);
    // A window that outlives its object (it is detached, not destroyed through its handlers) leaves no icon.
    RemoveTrayIcon();
    if (m_trayIcon)
        ::DestroyIcon(m_trayIcon);
    if (auto* loop = kit::MessageLoop::Current()) {
        if (loop->GetMessageFilter() == this)
            loop->SetMessageFilter(nullptr);
        if (loop->GetIdleHandler() == this)
            loop->SetIdleHandler(nullptr);
    }
}

void CMainFrame::OnHandlerError(const kit::HandlerError& report)
{
    // A command the user gave that failed with a COM error is reported as the document reports its own
    // (logged and shown); anything else leaves a line in the log, so no failure vanishes without a trace.
    if (report.message == WM_COMMAND && report.error.isComError) {
        m_document.ReportError(ComError(report.error.status, report.error.text));
        return;
    }
    LogMessage(L"UNEXPECTED in a handler of %s (message 0x%x, wParam 0x%x): 0x%x %s\n", report.windowClass.c_str(),
               report.message, static_cast<unsigned>(report.wParam), static_cast<unsigned>(report.error.status),
               report.error.text.c_str());
}

HWND CMainFrame::CreateMainWindow()
{
    // The plan the start opens is read and parsed while the window is made; the start-up open takes it.
    m_document.ReadStartupPlanAhead();
    // The first start, before any layout is stored: a good part of the screen, centred.
    RECT work{0, 0, 1024, 768};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    int width = std::min<int>(1100, (work.right - work.left) * 9 / 10);
    int height = std::min<int>(780, (work.bottom - work.top) * 9 / 10);
    int left = work.left + (work.right - work.left - width) / 2;
    int top = work.top + (work.bottom - work.top - height) / 2;
    RECT rect{left, top, left + width, top + height};
    EString title;
    title.LoadString(IDS_PRODUCT_NAME);
    return CreateFrame(title.c_str(), nullptr, &rect);
}

LRESULT CMainFrame::OnCreate(kit::Msg& m)
{
    Publish();
    SetQuitOnDestroy(1);
    {
        kit::TimingProbe probe(kit::kProbeFrameLanguage);
        LoadLanguage();
    }
    {
        kit::TimingProbe probe(kit::kProbeFrameXmlCheck);
        EnsureMsxml();
    }
    {
        kit::TimingProbe probe(kit::kProbeFrameMenu);
        HMENU menu = ::LoadMenuW(kit::ResourceInstance(), MAKEINTRESOURCEW(IDR_MAINFRAME));
        if (menu) {
            HMENU file = ::GetSubMenu(menu, 0);
            m_recentMenu = file ? ::GetSubMenu(file, kRecentMenuPosition) : nullptr;
            Translator::TranslateMenu(menu);
            m_commandBar.Attach(m_hWnd, menu);
            m_commandBar.SetIcons(kMenuIcons, std::size(kMenuIcons));
        }
        LoadAcceleratorTable(IDR_MAINFRAME);
    }
    {
        kit::TimingProbe probe(kit::kProbeFrameBars);
        CreateBars();
    }
    {
        kit::TimingProbe probe(kit::kProbeFrameList);
        static_cast<ICreatableWindow&>(m_taskList).Create(m_hWnd);
    }
    m_hWndClient = m_taskList;
    m_taskList.SetCalendar(&m_calendar);
    UIAddToolBar(m_standardBar);
    UIAddToolBar(m_viewBar);
    UIAddToolBar(m_searchBar);
    UIAddToolBar(m_itemBar);
    if (auto* loop = kit::MessageLoop::Current()) {
        loop->SetMessageFilter(this);
        loop->SetIdleHandler(this);
    }

    AddView(&m_taskList);
    {
        kit::TimingProbe probe(kit::kProbeFramePanes);
        CreatePanes();
    }
    AddView(&m_categoryTree);
    AddView(&m_dailyPlan);
    AddView(&m_calendar);
    AddView(&m_people);
    // Every command a view serves starts greyed, until a view that serves it becomes active and says otherwise:
    // one that no view has reported yet (Add Group before the People pane first had the focus) would show
    // enabled in the menus while the active view does nothing with it.
    m_taskList.UpdateUI(0);
    m_categoryTree.UpdateUI(0);
    m_dailyPlan.UpdateUI(0);
    m_calendar.UpdateUI(0);
    m_people.UpdateUI(0);

    kit::TimingProbe trayProbe(kit::kProbeFrameTray);
    ArmAutoSave();
    ShowClock();
    EString product;
    product.LoadString(IDS_PRODUCT_NAME);
    int iconSize = ::GetSystemMetrics(SM_CXSMICON);
    m_trayIcon = static_cast<HICON>(::LoadImageW(kit::ResourceInstance(), MAKEINTRESOURCEW(IDI_TRAY), IMAGE_ICON,
                                                 iconSize, iconSize, LR_DEFAULTCOLOR));
    // A shell that refuses the icon leaves the program without it: the close box then really closes.
    InstallTrayIcon(product.c_str(), m_trayIcon, IDR_TRAY_MENU);
    m_trayTip.Create(m_hWnd);
    ::AddClipboardFormatListener(m_hWnd);
    Post(UM_RESTORE_LAYOUT);
    Post(UM_STARTUP_OPEN, reinterpret_cast<WPARAM>(m_recentMenu));
    m.handled = false;
    return 0;
}

void CMainFrame::CreateBars()
{
    m_hWndToolBar = kit::rebar::Create(m_hWnd);
    const RECT initial{0, 0, 100, 100};
    m_standardBar.Create(m_hWndToolBar, initial);
    m_standardBar.AddButtons(kStandardButtons, static_cast<int>(std::size(kStandardButtons)));
    m_viewBar.Create(m_hWndToolBar, initial);
    m_viewBar.AddButtons(kViewButtons, static_cast<int>(std::size(kViewButtons)));
    m_searchBar.Create(m_hWndToolBar, initial);
    m_searchBar.AddButtons(kSearchButtons, static_cast<int>(std::size(kSearchButtons)));
    m_itemBar.Create(m_hWndToolBar, initial);
    m_itemBar.AddButtons(kItemButtons, static_cast<int>(std::size(kItemButtons)));

    m_moodHolder.Create(m_hWndToolBar, RECT{0, 0, kMoodHolderSize.cx, kMoodHolderSize.cy});
    m_moodPicker.Create(m_moodHolder, RECT{0, 1, kMoodPickerSize.cx, 1 + kMoodPickerSize.cy}, nullptr, 0, 0,
                        IDC_MOOD_PICKER);
    CreateFilterBox(m_statusFilterHolder, IDC_STATUS_FILTER, kStatusFilterKeys,
                    static_cast<int>(std::size(kStatusFilterKeys)), Options::GetFilterField());
    CreateFilterBox(m_deadlineFilterHolder, IDC_DEADLINE_FILTER, kDeadlineFilterKeys,
                    static_cast<int>(std::size(kDeadlineFilterKeys)), Options::GetDeadlineFilterField());
    CreateFilterBox(m_priorityFilterHolder, IDC_PRIORITY_FILTER, kPriorityFilterKeys,
                    static_cast<int>(std::size(kPriorityFilterKeys)), Options::GetPriorityFilterField());
    m_statusFilterBox = ::GetDlgItem(m_statusFilterHolder, IDC_STATUS_FILTER);
    m_deadlineFilterBox = ::GetDlgItem(m_deadlineFilterHolder, IDC_DEADLINE_FILTER);
    m_priorityFilterBox = ::GetDlgItem(m_priorityFilterHolder, IDC_PRIORITY_FILTER);

    kit::rebar::AddBand(m_hWndToolBar, m_standardBar, nullptr, true);
    kit::rebar::AddBand(m_hWndToolBar, m_viewBar, nullptr, false);
    kit::rebar::AddBand(m_hWndToolBar, m_searchBar, nullptr, false);
    kit::rebar::AddBand(m_hWndToolBar, m_itemBar, nullptr, false);
    // The deadline and priority bands share their keys with the View menu's items, whose texts carry access
    // keys; a band's title takes no keys, so it shows the text as a title bar would.
    kit::rebar::AddBand(m_hWndToolBar, m_moodHolder, BandTitle(UI_KEY(L"Mood")).c_str(), false);
    kit::rebar::AddBand(m_hWndToolBar, m_statusFilterHolder, BandTitle(UI_KEY(L"StatusFilter")).c_str(), true);
    kit::rebar::AddBand(m_hWndToolBar, m_deadlineFilterHolder, BandTitle(UI_KEY(L"DateFilter")).c_str(), false);
    kit::rebar::AddBand(m_hWndToolBar, m_priorityFilterHolder, BandTitle(UI_KEY(L"PriorityFilter")).c_str(), false);

    m_statusBar.Create(m_hWnd, TranslatedString(IDS_IDLE_MESSAGE).c_str());
    EString summaryWidth, clockWidth;
    summaryWidth.LoadString(IDS_SUMMARY_PANE_WIDTH);
    clockWidth.LoadString(IDS_CLOCK_PANE_WIDTH);
    m_statusBar.SetPaneWidthsFor({summaryWidth, clockWidth});
    UIAddStatusBar(m_statusBar);
    UIAddElement(kSummaryPane, kit::kUIStatusBar);
    UIAddElement(kClockPane, kit::kUIStatusBar);
    for (UINT id = ID_VIEW_CALENDAR_PANE; id <= ID_VIEW_PEOPLE_PANE; ++id)
        UIAddElement(id, kit::kUIMenuPopup | kit::kUIToolBar);
    for (UINT id : kBandCommands)
        UIAddElement(id, kit::kUIMenuPopup);
    UIAddElement(ID_VIEW_STATUS_BAR, kit::kUIMenuPopup);
    // The frame reports these itself; as its own elements they keep their states when a view becomes active.
    for (UINT id : kDailyPlanCommands)
        UIAddElement(id, kit::kUIMenuPopup | kit::kUIToolBar);
    UIAddElement(ID_TASK_TRACK_NOW_NAME_LATER, kit::kUIMenuPopup | kit::kUIToolBar);
}

void CMainFrame::CreateFilterBox(IconToolBar& holder, UINT controlId, const wchar_t* const* keys, int count,
                                 int value)
{
    holder.Create(m_hWndToolBar, RECT{0, 0, kFilterHolderSize.cx, kFilterHolderSize.cy});
    HWND box = ::CreateWindowExW(0, WC_COMBOBOXW, nullptr,
                                 WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 0,
                                 kFilterHolderSize.cx, kFilterDropHeight, holder,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(controlId)),
                                 ::GetModuleHandleW(nullptr), nullptr);
    if (!box)
        return;
    ::SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(GuiFont()), FALSE);
    for (int i = 0; i < count; ++i)
        ::SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Translated(keys[i]).c_str()));
    ::SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(value), 0);
}

void CMainFrame::CreatePanes()
{
    struct PaneSpec {
        ICreatableWindow* view;
        const wchar_t* captionKey;
        int side;
        bool pinned;
    };
    // The first start's layout: the calendar pinned away above the list, the others docked around it.
    const PaneSpec panes[kPaneCount] = {
        {&m_calendar, UI_KEY(L"DeadlinesCalendar"), kit::kDockTop, true},
        {&m_categoryTree, UI_KEY(L"Categories"), kit::kDockLeft, false},
        {&m_dailyPlan, UI_KEY(L"DailyPlan"), kit::kDockBottom, false},
        {&m_people, UI_KEY(L"People"), kit::kDockRight, false},
    };
    for (const PaneSpec& spec : panes) {
        auto* pane = new CTabbedAutoHideDockingWindow(true);
        if (!pane->CreatePane(m_hWnd, this, Translated(spec.captionKey).c_str())) {
            delete pane;
            continue;
        }
        int index = DockPaneAt(pane, spec.side, kPaneRequestedSize);
        pane->SetClient(spec.view->Create(*pane));
        if (spec.pinned)
            PinUp(index);
    }
}

LRESULT CMainFrame::OnSize(kit::Msg& m)
{
    Post(UM_RELAYOUT_BANDS);
    m.handled = false;
    return 0;
}

LRESULT CMainFrame::OnRelayoutBands(kit::Msg&)
{
    m_bandMaximizer.Run(m_hWndToolBar);
    return 0;
}

LRESULT CMainFrame::OnTimer(kit::Msg& m)
{
    switch (m.wParam) {
    case IDT_AUTOSAVE:
        // Stopped while it works so a slow save never runs twice at once.
        KillTimer(IDT_AUTOSAVE);
        m_document.AutoSave();
        ArmAutoSave();
        return 0;
    case IDT_CLOCK:
        KillTimer(IDT_CLOCK);
        ShowClock();
        return 0;
    case IDT_TRAY_TIP: {
        KillTimer(IDT_TRAY_TIP);
        // The pointer still rests where it was last seen over the icon: the tip shows (once) and the timer
        // looks again; anywhere else the tip goes and the timer stops until the pointer comes back.
        POINT cursor{};
        if (!::GetCursorPos(&cursor) || cursor.x != m_trayPoint.x || cursor.y != m_trayPoint.y) {
            m_trayTip.Hide();
            return 0;
        }
        if (!m_trayTip.IsVisible()) {
            m_trayTip.SetAnchor(POINT{cursor.x, cursor.y - kTrayTipRise});
            m_trayTip.Popup();
        }
        SetTimer(IDT_TRAY_TIP, kTrayTipPeriodMs);
        return 0;
    }
    default:
        m.handled = false;
        return 0;
    }
}

void CMainFrame::OnTrayMouseMove()
{
    POINT cursor{};
    if (!::GetCursorPos(&cursor) || (cursor.x == m_trayPoint.x && cursor.y == m_trayPoint.y))
        return;
    m_trayPoint = cursor;
    SetTimer(IDT_TRAY_TIP, kTrayTipPeriodMs);
}

LRESULT CMainFrame::OnTipText(kit::Msg&)
{
    m_trayTip.SetText(L"");
    // One line per entry; the last line's break would show as an empty line at the bottom of the tip.
    EString plan = m_document.GetTodayPlanText();
    plan.TrimRight(L"\r\n");
    m_trayTip.SetText(plan);
    return 0;
}

void CMainFrame::ArmAutoSave()
{
    int minutes = Options::GetAutoSave();
    if (minutes <= 0 || !m_hWnd)
        return;
    // A period past what the timer can hold (about 24.8 days) waits that long, not a wrapped-round remainder.
    unsigned long long period = static_cast<unsigned long long>(minutes) * m_autoSaveMinuteMs;
    SetTimer(IDT_AUTOSAVE, static_cast<UINT>(std::min<unsigned long long>(period, USER_TIMER_MAXIMUM)));
}

void CMainFrame::ShowClock()
{
    UISetText(kClockPane, Locale::FormatTimeOfDay(DateTime::Now().GetValue()));
    UIUpdateStatusBar();
    SetTimer(IDT_CLOCK, kClockPeriodMs);
}

LRESULT CMainFrame::OnRestoreLayout(kit::Msg&)
{
    {
        kit::TimingProbe probe(kit::kProbeLayoutRestore);
        RestoreLayout(HKEY_CURRENT_USER, m_document.GetRegistryKey(), SW_SHOWDEFAULT);
        UpdateLayout();
        m_bandMaximizer.Run(m_hWndToolBar);
    }
    UpdateCommandUI(1);
    // The start-up open, posted after this message, runs while the tip is up.
    if (Options::GetShowTipOnSturtup())
        OnTipOfTheDay();
    if (m_taskList.m_hWnd) {
        m_taskList.SetFocus();
        m_taskList.Post(UM_ACTIVATE_VIEW);
    }
    return 0;
}

LRESULT CMainFrame::OnStartupOpen(kit::Msg& m)
{
    m_document.StartupOpen(reinterpret_cast<HMENU>(m.wParam));
    // A read-ahead the open did not take (it opened another file first) holds a whole plan for nothing.
    m_document.GetDataManager().DropReadAhead();
    m_startupOpenDone = true;
    if (!m_handOvers.empty())
        Post(UM_OPEN_HANDED_OVER);
    return 0;
}

bool CMainFrame::IsProgramBoxOpen() const
{
    // The counted ones cover the moment a box appears, when its owner is still enabled.
    return m_openBoxes > 0 || (m_hWnd && !::IsWindowEnabled(m_hWnd));
}

void CMainFrame::BringOpenBoxToFront()
{
    HWND popup = ::GetLastActivePopup(m_hWnd);
    if (popup && popup != m_hWnd && ::IsWindowVisible(popup))
        ::SetForegroundWindow(popup);
}

LRESULT CMainFrame::OnClose(kit::Msg& m)
{
    // One close at a time, and none under a box or dialog of the program (the tray menu and a second start's
    // "exit" still reach the window): a second save prompt would stack on the first, and answering it would
    // destroy the window under the first box and under the dialog's caller.
    if (m_closing || m_closeConfirmed || IsProgramBoxOpen()) {
        // An Exit that arrives under a box (chosen in a menu while a box came up, from the tray, or by a second
        // start) is not lost: it runs once the last box or dialog is gone. One that arrives while a close asks
        // about unsaved changes is that close.
        if (m.wParam && !m_closing && !m_closeConfirmed)
            m_exitWaiting = true;
        BringOpenBoxToFront();
        return 0;
    }
    // The layout is stored while the window shows it.
    if (IsVisible())
        SaveLayout(HKEY_CURRENT_USER, m_document.GetRegistryKey());
    // The close box hides the window to the tray, but only while the icon is there to bring it back.
    bool forced = m.wParam != 0;
    if (!forced && Options::GetMinimizeToTrayIcon() && IsTrayIconInstalled()) {
        Show(SW_HIDE);
        return 0;
    }
    {
        BoolSwitch closing(&m_closing);
        // Unsaved changes first; "RestorePath" is cleared only once the close goes ahead, so a crash after
        // Cancel still recovers.
        if (!m_document.QueryClose())
            return 0;
        m_closeConfirmed = true;
    }
    DestroyWindow(m_hWnd);
    return 0;
}

LRESULT CMainFrame::OnDestroy(kit::Msg& m)
{
    ::RemoveClipboardFormatListener(m_hWnd);
    RemoveTrayIcon();
    KillTimer(IDT_AUTOSAVE);
    KillTimer(IDT_CLOCK);
    KillTimer(IDT_TRAY_TIP);
    m.handled = false;
    return 0;
}

LRESULT CMainFrame::OnQueryEndSession(kit::Msg& m)
{
    // Silent and guarded by the document: no box may hold up the end of the session, even under an open one.
    m_document.SaveToDefaultPath();
    m.handled = false;
    return 0;
}

bool CMainFrame::IsThisThreadWindow(HWND window)
{
    return window && ::GetWindowThreadProcessId(window, nullptr) == ::GetCurrentThreadId();
}

LRESULT CMainFrame::OnActivate(kit::Msg& m)
{
    m.handled = false;
    HWND other = reinterpret_cast<HWND>(m.lParam);
    bool minimised = HIWORD(m.wParam) != 0 || ::IsIconic(m_hWnd);
    if (LOWORD(m.wParam) != WA_INACTIVE) {
        // An activation change while minimised saves as well; the window then has the focus again, and losing
        // it later saves once more.
        if (minimised)
            SaveOnFocusLost();
        m_focusLostSaved = false;
        return 0;
    }
    // Activation goes to no window of this thread (one of another program, or none named), or away from the
    // minimised window. (The window's own close and destruction are guarded in SaveOnFocusLost.)
    if (!IsThisThreadWindow(other) || minimised)
        SaveOnFocusLost();
    return 0;
}

LRESULT CMainFrame::OnActivateApp(kit::Msg& m)
{
    m.handled = false;
    // Sent when activation moves to a window of another program, even where WM_ACTIVATE does not name it.
    if (!m.wParam)
        SaveOnFocusLost();
    return 0;
}

LRESULT CMainFrame::OnClipboardUpdate(kit::Msg&)
{
    // Paste's state is the focused pane's to tell; without this, text copied while the program keeps the focus
    // (by another program, or a script) left Paste greyed and Ctrl+V doing nothing until the next click.
    if (HWND view = m_document.GetActiveView())
        ::PostMessageW(view, UM_REFRESH_UI, 0, 0);
    return 0;
}

LRESULT CMainFrame::OnEnable(kit::Msg& m)
{
    if (!m.wParam)
        CYellowTip::HideTipsOf(m_hWnd);
    m.handled = false;
    return 0;
}

void CMainFrame::SaveOnFocusLost()
{
    // Never for or under a box or dialog of the program, never once a close went ahead (the user may have
    // just refused the changes), never inside another such save (its error box deactivates the window again),
    // once per loss of the focus, and only for a document that has a file.
    if (!Options::GetSaveOnFocusLost() || m_focusLostSaved || m_savingOnFocusLost || m_closing ||
        m_closeConfirmed || m_destroying || IsProgramBoxOpen() || m_document.GetPathName().IsEmpty())
        return;
    m_focusLostSaved = true;
    BoolSwitch saving(&m_savingOnFocusLost);
    m_document.DoSave();
}

LRESULT CMainFrame::OnForcedExit(kit::Msg&)
{
    Post(WM_CLOSE, 1);
    return 0;
}

void CMainFrame::OnExit()
{
    Send(UM_FORCED_EXIT);
}

void CMainFrame::OnRestore()
{
    Show(::IsIconic(m_hWnd) ? SW_RESTORE : SW_SHOW);
    // A box of the program that is up comes to the front with the window.
    HWND popup = ::GetLastActivePopup(m_hWnd);
    ::SetForegroundWindow(popup ? popup : m_hWnd);
}

HWND CMainFrame::ActiveOwner() const
{
    HWND active = ::GetActiveWindow();
    return active ? active : m_hWnd;
}

void CMainFrame::OnAbout()
{
    OpenBoxScope box(m_openBoxes);
    m_frameUI->ShowAbout(ActiveOwner());
}

void CMainFrame::OnTipOfTheDay()
{
    OpenBoxScope box(m_openBoxes);
    m_frameUI->ShowTipOfTheDay(ActiveOwner());
}

void CMainFrame::OnOptions()
{
    {
        OpenBoxScope box(m_openBoxes);
        m_frameUI->RunOptions(m_hWnd);
    }
    // OK or Cancel: the views read their settings again and the autosave follows the current minutes.
    m_document.Notify(nullptr, HintTasksChanged);
    ArmAutoSave();
}

LRESULT CMainFrame::OnCustomize(kit::Msg& m)
{
    IFrameUI::Customize which = IFrameUI::Customize::Reports;
    switch (m.Id()) {
    case ID_TOOLS_CUSTOMIZE_TEMPLATES: which = IFrameUI::Customize::Templates; break;
    case ID_TOOLS_CUSTOMIZE_EXPORTS: which = IFrameUI::Customize::Exports; break;
    case ID_TOOLS_CUSTOMIZE_IMPORTS: which = IFrameUI::Customize::Imports; break;
    default: break;
    }
    OpenBoxScope box(m_openBoxes);
    m_frameUI->RunCustomize(which, m_hWnd);
    return 0;
}

EString CMainFrame::GetHelpFilePath() const
{
    EString product;
    product.LoadString(IDS_PRODUCT_NAME);
    EString name;
    name.Format(L"%s.chm", product.c_str());
    return FileSystem::GetProgramPath(name);
}

LRESULT CMainFrame::OnHelp(kit::Msg& m)
{
    EString file = GetHelpFilePath();
    EString target = file;
    if (m.Id() == ID_HELP_HINTS_AND_TIPS)
        target += kHintsAndTipsTopic;
    else if (m.Id() == ID_HELP_TUTORIAL)
        target += kTutorialTopic;
    // The help window is modeless: it is not counted as a box.
    if (!m_frameUI->ShowHelp(m_hWnd, target))
        ReportCannotOpen(UI_KEY(L"HELP_CANNOT_OPEN"), file);
    return 0;
}

LRESULT CMainFrame::OnWebPage(kit::Msg& m)
{
    EString address = m.Id() == ID_HELP_HOME_PAGE          ? Options::GetHomePageAddress()
                      : m.Id() == ID_HELP_HOME_PAGE_MIRROR ? Options::GetHomePageMirrorAddress()
                                                           : Options::GetBlogAddress();
    if (!m_frameUI->OpenWebPage(address))
        ReportCannotOpen(UI_KEY(L"WEB_PAGE_CANNOT_OPEN"), address);
    return 0;
}

void CMainFrame::ReportCannotOpen(const wchar_t* key, const EString& what)
{
    m_documentUI.ShowMessage(Translated(key) + L"\r\n" + what, MB_OK | MB_ICONERROR);
}

void CMainFrame::OnBackToAllTasks()
{
    if (m_categoryTree.m_hWnd)
        m_categoryTree.SelectRootItem();
}

LRESULT CMainFrame::OnDailyPlanCommand(kit::Msg& m)
{
    // The deadlines calendar marks the day its context menu named: while it is the active view, Holiday is its.
    if (m.Id() == ID_DAY_HOLIDAY && m_calendar.m_hWnd && m_document.GetActiveView() == m_calendar.m_hWnd) {
        m.handled = false;
        return 0;
    }
    // The daily plan's handler runs whichever view is active: with the task list focused, Day > Holiday must
    // mark the day the daily plan shows, not fall through to a view that does not know the command.
    if (CDailyPlanView* plan = CDailyPlanView::GetInstance())
        plan->Send(WM_COMMAND, MAKEWPARAM(m.Id(), 0), 0);
    if (!m_destroying)
        UpdateCommandUI(1);
    return 0;
}

LRESULT CMainFrame::OnClientNotify(kit::Msg& m)
{
    const NMHDR* header = m.Nmhdr();
    LRESULT result = 0;
    if (!header || !m_taskList.m_hWnd || header->hwndFrom != m_taskList.m_hWnd || !kit::ReflectNotification(m, result))
        m.handled = false;
    return result;
}

LRESULT CMainFrame::OnTaskListCommand(kit::Msg& m)
{
    if (m_taskList.m_hWnd)
        m_taskList.Send(WM_COMMAND, MAKEWPARAM(m.Id(), 0), 0);
    return 0;
}

LRESULT CMainFrame::OnCopyData(kit::Msg& m)
{
    const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(m.lParam);
    if (!record || record->dwData != HandOver::kDataId) {
        m.handled = false;
        return 0;
    }
    // The record belongs to the sender and lives only during this call: the path is checked and copied, and
    // opened later, so the sender is never kept waiting on a save prompt.
    EString path;
    if (!HandOver::ReadPath(record, path) || m_handOvers.size() >= kMaxPendingHandOvers)
        return 0;
    m_handOvers.push_back(path);
    Post(UM_OPEN_HANDED_OVER);
    return 1;
}

LRESULT CMainFrame::OnOpenHandedOver(kit::Msg&)
{
    if (m_handOvers.empty() || !m_startupOpenDone)
        return 0;
    if (IsProgramBoxOpen() || m_closing) {
        // A box or dialog (a save prompt) is up; the document must not change under it. The idle handler asks
        // again once it is gone.
        m_handOverWaiting = true;
        return 0;
    }
    EString path = m_handOvers.front();
    m_handOvers.pop_front();
    // Like every other open: unsaved changes first; a path that fails to open keeps the current document.
    if (m_document.SaveModified())
        m_document.OpenDocument(path);
    if (!m_handOvers.empty())
        Post(UM_OPEN_HANDED_OVER);
    return 0;
}

LRESULT CMainFrame::OnEnableFilters(kit::Msg& m)
{
    bool enable = m.wParam != 0;
    if (m_deadlineFilterBox)
        ::EnableWindow(m_deadlineFilterBox, enable);
    if (m_priorityFilterBox)
        ::EnableWindow(m_priorityFilterBox, enable);
    return 0;
}

LRESULT CMainFrame::OnDocumentLoaded(kit::Msg&)
{
    RefillMoodPicker();
    return 0;
}

void CMainFrame::RefillMoodPicker()
{
    if (!m_moodPicker.IsWindow())
        return;
    m_moodPicker.ClearItems();
    // A plan without moods is given the default ones to show. Only that the user acts on them (a choice) is a
    // change of the plan: a document just opened or made stays unmodified.
    bool wasModified = m_document.IsModified() != 0;
    std::vector<MoodItem> moods;
    m_document.GetMoods(moods);
    if (!wasModified && m_document.IsModified())
        m_document.SetModified(0);
    for (const MoodItem& mood : moods)
        m_moodPicker.AddItem(mood.GetName(), static_cast<COLORREF>(mood.GetColor()), mood.GetId());
    m_moodPicker.SelectData(m_document.GetCurrentMood());
}

void CMainFrame::OnMoodChosen()
{
    // A choice the plan refused leaves the picker on the mood the plan has.
    if (!m_document.SetCurrentMood(m_moodPicker.GetSelectedData()))
        m_moodPicker.SelectData(m_document.GetCurrentMood());
}

LRESULT CMainFrame::OnFilterChosen(kit::Msg& m)
{
    int index = static_cast<int>(::SendMessageW(m.Control(), CB_GETCURSEL, 0, 0));
    if (index < 0)
        return 0;
    switch (m.Id()) {
    case IDC_STATUS_FILTER:
        m_document.SetStatusFilter(index);
        Options::SetFilterField(index);
        break;
    case IDC_DEADLINE_FILTER:
        m_document.SetDeadlineFilter(index);
        Options::SetDeadlineFilterField(index);
        break;
    case IDC_PRIORITY_FILTER:
        m_document.SetPriorityFilter(index);
        Options::SetPriorityFilterField(index);
        break;
    default:
        break;
    }
    return 0;
}

HWND CMainFrame::GetFilterBox(UINT controlId) const
{
    switch (controlId) {
    case IDC_STATUS_FILTER: return m_statusFilterBox;
    case IDC_DEADLINE_FILTER: return m_deadlineFilterBox;
    case IDC_PRIORITY_FILTER: return m_priorityFilterBox;
    default: return nullptr;
    }
}

HWND CMainFrame::BandWindow(UINT command) const
{
    switch (command) {
    case ID_VIEW_TOOLBAR: return m_standardBar;
    case ID_VIEW_VIEW_BUTTONS: return m_viewBar;
    case ID_VIEW_SEARCH_BUTTONS: return m_searchBar;
    case ID_VIEW_MOOD_PICKER: return m_moodHolder;
    case ID_VIEW_STATUS_FILTER: return m_statusFilterHolder;
    case ID_VIEW_DEADLINE_FILTER: return m_deadlineFilterHolder;
    case ID_VIEW_PRIORITY_FILTER: return m_priorityFilterHolder;
    default: return nullptr;
    }
}

bool CMainFrame::IsBandShown(UINT command) const
{
    HWND window = BandWindow(command);
    if (!window || !m_hWndToolBar)
        return false;
    return kit::rebar::IsBandVisible(m_hWndToolBar, kit::rebar::FindBand(m_hWndToolBar, window));
}

LRESULT CMainFrame::OnToggleBand(kit::Msg& m)
{
    HWND window = BandWindow(m.Id());
    int band = window ? kit::rebar::FindBand(m_hWndToolBar, window) : -1;
    if (band < 0)
        return 0;
    kit::rebar::ShowBand(m_hWndToolBar, band, !kit::rebar::IsBandVisible(m_hWndToolBar, band));
    UpdateLayout();
    UpdateCommandUI(1);
    return 0;
}

void CMainFrame::OnToggleStatusBar()
{
    ::ShowWindow(m_statusBar, IsStatusBarVisible() ? SW_HIDE : SW_SHOW);
    UpdateLayout();
    UpdateCommandUI(1);
}

LRESULT CMainFrame::OnTogglePane(kit::Msg& m)
{
    TogglePane(static_cast<int>(m.Id() - ID_VIEW_CALENDAR_PANE));
    return 0;
}

void CMainFrame::UpdateCommandUI(int flag)
{
    // Sent to the frame itself like a view's records, so each goes the same way into the menus and toolbars.
    auto report = [&](UINT id, int enabled, int check) {
        CommandUIState state(static_cast<int>(id));
        state.SetEnabled(flag && enabled ? 1 : 0);
        state.SetCheck(flag ? check : 0);
        Send(UM_COMMAND_STATE, 0, reinterpret_cast<LPARAM>(&state));
    };
    report(ID_VIEW_TOOLBAR, 1, IsBandShown(ID_VIEW_TOOLBAR));
    report(ID_VIEW_STATUS_BAR, 1, IsStatusBarVisible());
    for (UINT id : {ID_VIEW_STATUS_FILTER, ID_VIEW_DEADLINE_FILTER, ID_VIEW_PRIORITY_FILTER, ID_VIEW_VIEW_BUTTONS,
                    ID_VIEW_SEARCH_BUTTONS, ID_VIEW_MOOD_PICKER})
        report(id, 1, IsBandShown(id));
    for (UINT id : kDailyPlanCommands) {
        // Enabled and unchecked while there is no daily plan to ask.
        CommandUIState state(static_cast<int>(id));
        state.SetEnabled(1);
        if (CDailyPlanView* plan = CDailyPlanView::GetInstance())
            plan->GetFrameCommandState(state);
        report(id, state.enabled, state.check);
    }
    report(ID_TASK_TRACK_NOW_NAME_LATER, 1, 0);
}

std::wstring CMainFrame::GetCommandText(UINT id)
{
    std::wstring key = kit::LoadCommandString(id);
    if (key.empty())
        return key;
    return Resource::Translate(key.c_str());
}

bool CMainFrame::RunAccelerator(MSG* msg)
{
    UINT command = AcceleratorCommand(msg);
    if (!command)
        return TranslateAccelerators(m_hWnd, msg);
    // The command's current state decides, not the menu item's, which is brought up to date only when its menu
    // opens: a command a view disabled never runs from the keyboard, and one it enabled always does. Commands
    // without a state record (Select All, the file commands) always run.
    if (const kit::UpdateUI::Element* element = UIFind(command); element && !element->enabled)
        return true;
    if (!IsEnabled())
        return false;
    Send(WM_COMMAND, MAKEWPARAM(command, 1), 0);
    return true;
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg)
{
    if (!msg || !m_hWnd)
        return FALSE;
    // Keys typed into the open mood list are the list's (Delete there must not delete a task).
    if (m_moodPicker.IsInDropDown(msg->hwnd))
        return FALSE;
    bool forFrame = msg->hwnd == m_hWnd;
    if (forFrame && RunAccelerator(msg))
        return TRUE;
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_SYSDEADCHAR) {
        if (m_document.PreTranslateMessage(msg))
            return TRUE;
        if (PreTranslatePanes(msg))
            return TRUE;
        if (m_taskList.m_hWnd && m_taskList.HoldsFocus() && m_taskList.PreTranslateMessage(msg))
            return TRUE;
    }
    return !forFrame && RunAccelerator(msg);
}

BOOL CMainFrame::OnIdle()
{
    if (!m_hWnd || m_destroying)
        return FALSE;
    UIUpdateToolBar();
    UIUpdateStatusBar();
    for (int i = 0; i < PaneCount(); ++i) {
        if (!Pane(i))
            continue;
        UINT id = ID_VIEW_CALENDAR_PANE + static_cast<UINT>(i);
        UIEnable(id, true);
        UISetCheck(id, IsPaneVisible(i) ? 1 : 0);
    }
    RefreshCaptions();
    if (m_exitWaiting && !IsProgramBoxOpen() && !m_closing) {
        m_exitWaiting = false;
        Post(WM_CLOSE, 1);
        return FALSE;
    }
    if (m_handOverWaiting && !IsProgramBoxOpen() && !m_closing) {
        m_handOverWaiting = false;
        Post(UM_OPEN_HANDED_OVER);
        return FALSE;
    }
    // The document's own idle work, one slice per call: the loop calls again while it asks to and no message is
    // waiting.
    return !m_closing && m_document.DoIdleWork() ? TRUE : FALSE;
}
