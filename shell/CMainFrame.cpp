#include "shell/CMainFrame.h"
#include <commctrl.h>
#include <algorithm>
#include <iterator>
#include "core/DateTime.h"
#include "core/Locale.h"
#include "core/Log.h"
#include "core/MsxmlSetup.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "core/Translator.h"
#include "kit/ReBar.h"
#include "kit/Resources.h"
#include "resources/resource.h"
#include "shell/DocumentUI.h"
#include "shell/HandOver.h"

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
    m_document.SetUserInterface(&DocumentUI::Instance());
    m_previousErrorSink =
        kit::SetHandlerErrorSink([this](const kit::HandlerError& report) { OnHandlerError(report); });
}

CMainFrame::~CMainFrame()
{
    kit::SetHandlerErrorSink(std::move(m_previousErrorSink));
    // The views go before the document: it must not call them while they are being destroyed.
    m_document.DetachAll();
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
    LoadLanguage();
    EnsureMsxml();

    HMENU menu = ::LoadMenuW(kit::ResourceInstance(), MAKEINTRESOURCEW(IDR_MAINFRAME));
    if (menu) {
        HMENU file = ::GetSubMenu(menu, 0);
        m_recentMenu = file ? ::GetSubMenu(file, kRecentMenuPosition) : nullptr;
        Translator::TranslateMenu(menu);
        m_commandBar.Attach(m_hWnd, menu);
        m_commandBar.SetIcons(kMenuIcons, std::size(kMenuIcons));
    }
    LoadAcceleratorTable(IDR_MAINFRAME);

    CreateBars();
    m_taskList.Create(m_hWnd);
    m_hWndClient = m_taskList;
    UIAddToolBar(m_standardBar);
    UIAddToolBar(m_viewBar);
    UIAddToolBar(m_searchBar);
    UIAddToolBar(m_itemBar);
    if (auto* loop = kit::MessageLoop::Current()) {
        loop->SetMessageFilter(this);
        loop->SetIdleHandler(this);
    }

    m_document.Attach(&m_taskList);
    CreatePanes();
    m_document.Attach(&m_categoryTree);
    m_document.Attach(&m_dailyPlan);
    m_document.Attach(&m_calendar);
    m_document.Attach(&m_people);

    ArmAutoSave();
    ShowClock();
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
    m_moodPicker = ::CreateWindowExW(0, WC_BUTTONW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 1,
                                     kMoodPickerSize.cx, kMoodPickerSize.cy, m_moodHolder,
                                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_MOOD_PICKER)),
                                     ::GetModuleHandleW(nullptr), nullptr);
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
    kit::rebar::AddBand(m_hWndToolBar, m_moodHolder, Translated(UI_KEY(L"Mood")).c_str(), false);
    kit::rebar::AddBand(m_hWndToolBar, m_statusFilterHolder, Translated(UI_KEY(L"StatusFilter")).c_str(), true);
    kit::rebar::AddBand(m_hWndToolBar, m_deadlineFilterHolder, Translated(UI_KEY(L"DateFilter")).c_str(), false);
    kit::rebar::AddBand(m_hWndToolBar, m_priorityFilterHolder, Translated(UI_KEY(L"PriorityFilter")).c_str(),
                        false);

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
        kit::WindowImplBase* view;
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
        HWND view = nullptr;
        if (spec.view == &m_calendar)
            view = m_calendar.Create(*pane);
        else if (spec.view == &m_categoryTree)
            view = m_categoryTree.Create(*pane);
        else if (spec.view == &m_dailyPlan)
            view = m_dailyPlan.Create(*pane);
        else
            view = m_people.Create(*pane);
        pane->SetClient(view);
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
    if (m_hWndToolBar)
        kit::rebar::MaximizeBands(m_hWndToolBar);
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
    default:
        m.handled = false;
        return 0;
    }
}

void CMainFrame::ArmAutoSave()
{
    int minutes = Options::GetAutoSave();
    if (minutes > 0)
        SetTimer(IDT_AUTOSAVE, static_cast<UINT>(minutes) * 60000u);
}

void CMainFrame::ShowClock()
{
    UISetText(kClockPane, Locale::FormatTimeOfDay(DateTime::Now().GetValue()));
    UIUpdateStatusBar();
    SetTimer(IDT_CLOCK, kClockPeriodMs);
}

LRESULT CMainFrame::OnRestoreLayout(kit::Msg&)
{
    RestoreLayout(HKEY_CURRENT_USER, m_document.GetRegistryKey(), SW_SHOWDEFAULT);
    UpdateLayout();
    kit::rebar::MaximizeBands(m_hWndToolBar);
    UpdateCommandUI(1);
    if (m_taskList.m_hWnd) {
        m_taskList.SetFocus();
        m_taskList.Post(UM_ACTIVATE_VIEW);
    }
    return 0;
}

LRESULT CMainFrame::OnStartupOpen(kit::Msg& m)
{
    m_document.StartupOpen(reinterpret_cast<HMENU>(m.wParam));
    m_startupOpenDone = true;
    if (!m_handOvers.empty())
        Post(UM_OPEN_HANDED_OVER);
    return 0;
}

LRESULT CMainFrame::OnClose(kit::Msg& m)
{
    // The layout is stored while the window shows it; the document then asks about unsaved changes and may
    // stop the close.
    if (IsVisible())
        SaveLayout(HKEY_CURRENT_USER, m_document.GetRegistryKey());
    m.handled = false;
    return 0;
}

LRESULT CMainFrame::OnQueryEndSession(kit::Msg& m)
{
    m_document.SaveToDefaultPath();
    m.handled = false;
    return 0;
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
    ::SetForegroundWindow(m_hWnd);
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
    if (!IsEnabled()) {
        // A modal window (a dialog, a save prompt) is up; the document must not change under it. The idle
        // handler asks again once it is gone.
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
    // The picker shows the document's moods once the document offers them; until then it stays empty.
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
    for (UINT id : kBandCommands) {
        UIEnable(id, flag != 0);
        UISetCheck(id, flag && IsBandShown(id) ? 1 : 0);
    }
    UIEnable(ID_VIEW_STATUS_BAR, flag != 0);
    UISetCheck(ID_VIEW_STATUS_BAR, flag && IsStatusBarVisible() ? 1 : 0);
    UIEnable(ID_TASK_TRACK_NOW_NAME_LATER, flag != 0);
}

std::wstring CMainFrame::GetCommandText(UINT id)
{
    std::wstring key = kit::LoadCommandString(id);
    if (key.empty())
        return key;
    return Resource::Translate(key.c_str());
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg)
{
    if (!msg || !m_hWnd)
        return FALSE;
    bool forFrame = msg->hwnd == m_hWnd;
    if (forFrame && TranslateAccelerators(m_hWnd, msg))
        return TRUE;
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_SYSDEADCHAR) {
        if (m_document.PreTranslateMessage(msg))
            return TRUE;
        if (PreTranslatePanes(msg))
            return TRUE;
        if (m_taskList.m_hWnd && m_taskList.HoldsFocus() && m_taskList.PreTranslateMessage(msg))
            return TRUE;
    }
    return !forFrame && TranslateAccelerators(m_hWnd, msg);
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
    if (m_handOverWaiting && IsEnabled()) {
        m_handOverWaiting = false;
        Post(UM_OPEN_HANDED_OVER);
    }
    return FALSE;
}
