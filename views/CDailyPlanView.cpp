/*
 * Shows one day's plan entries in one of two presentations, a list or a multi-day grid, below a
 * band that holds a date picker, a day toolbar, a layout toolbar, a days combo and an alignment
 * combo. OnCreate builds and lays out the band, creates both built-in presentations under it,
 * fills the combos from Options and shows the one Options chose. The picker holds the shown day:
 * GetDate reads it, and the commands act on the active presentation's selection through the
 * document, then notify it with a hint. OnUpdate gathers hints into m_reloadWanted, and RefreshDay
 * acts on them once per change. Command states go to the main window through UpdateUI, ApplyRule
 * and GetFrameCommandState.
 */
#include "views/CDailyPlanView.h"
#include <algorithm>
#include <cmath>
#include <iterator>
#include "core/DateTime.h"
#include "core/Locale.h"
#include "core/Log.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "core/TranslatedFormat.h"
#include "kit/ComboBox.h"
#include "kit/DateTimePicker.h"
#include "model/DateHelpers.h"

// Set at the end of OnCreate and cleared by the destructor only while it still points at that
// pane.
CDailyPlanView* CDailyPlanView::s_instance = nullptr;

namespace {

// No day button carries text, unlike the layout toolbar's buttons, which get translated labels in
// CreateBand.
const ToolBarButtonInfo kDayButtons[] = {
    {IDI_DAY_PREVIOUS, ID_DAY_PREVIOUS, nullptr},
    {IDI_TODAY, ID_DAY_TODAY, nullptr},
    {IDI_DAY_NEXT, ID_DAY_NEXT, nullptr},
    {0, 0, nullptr},
    {IDI_RESCHEDULE_TOMORROW, ID_DAY_RESCHEDULE_TOMORROW, nullptr},
    {IDI_RECURRING, ID_DAY_RECURRING_TASKS, nullptr},
    {0, 0, nullptr},
    {IDI_START_TIME, ID_TASK_ADJUST_START, nullptr},
    {IDI_STOP_TIME, ID_TASK_ADJUST_STOP, nullptr},
    {0, 0, nullptr},
    {IDI_ZOOM_IN, ID_DAY_ZOOM_IN, nullptr},
    {IDI_ZOOM_OUT, ID_DAY_ZOOM_OUT, nullptr},
    {0, 0, nullptr},
};

// The day toolbar's place before it is sized to its buttons, and the layout toolbar's right end before.
constexpr RECT kDayToolBarRect{210, 1, 465, 24};
// Used only for the layout toolbar's first rectangle; CreateBand resizes it to its buttons right
// after.
constexpr int kLayoutToolBarRight = 840;
// Combos and the picker sit at the band's top, toolbars one pixel lower and the label four lower,
// in both CreateBand and LayoutBand.
constexpr int kToolBarHeight = 23;
// For a drop-down-list combo the window height includes the list, so kComboDropHeight sets how
// tall the opened list can be.
constexpr int kComboWidth = 80;
constexpr int kComboDropHeight = 160;
constexpr int kLabelWidth = 60;
// The picker's place: 2 pixels from the left, at least 198 wide, the day toolbar 10 pixels after it.
constexpr int kPickerLeft = 2;
// PickerWidth never returns less than this, whatever the measured text.
constexpr int kMinPickerWidth = 198;
// With the minimum width the day toolbar starts at 2 + 198 + 10 = 210, the left of
// kDayToolBarRect.
constexpr int kPickerGap = 10;
// LayoutBand's spacing; CreateBand uses the same 8 as a literal.
constexpr int kGap = 8;
// Both toolbars leave their placement to the pane.
constexpr DWORD kToolBarStyle = WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER |
                                CCS_NORESIZE | CCS_NOPARENTALIGN;

// The days combo's texts for 1 to 7 days and the minutes combo's for its values, in order.
const wchar_t* const kDayKeys[] = {UI_KEY(L"1DAY"), UI_KEY(L"2DAY"), UI_KEY(L"3DAY"), UI_KEY(L"4DAY"),
                                   UI_KEY(L"5DAY"), UI_KEY(L"6DAY"), UI_KEY(L"7DAY")};
// FillCombos reads kDayKeys[n - 1] for n up to kMaxLayoutDays and kMinuteKeys[i] for each index of
// kAlignMinutes, so each array needs at least that many entries, matched by position.
const wchar_t* const kMinuteKeys[] = {UI_KEY(L"1MIN"), UI_KEY(L"5MIN"), UI_KEY(L"10MIN"), UI_KEY(L"15MIN"),
                                      UI_KEY(L"30MIN")};

// The pane's command records, in their fixed order.
const UINT kStateCommands[] = {
    ID_DAY_RECURRING_TASKS, ID_DAY_RESCHEDULE_TOMORROW, ID_DAY_SHOW_LIST,       ID_DAY_SHOW_GRID,
    ID_DAY_ZOOM_OUT,        ID_DAY_ZOOM_IN,             ID_TASK_DELETE,         ID_TASK_EDIT,
    ID_TASK_ADD,            ID_TASK_COMPLETE,           ID_EDIT_LOCATE_CATEGORY, ID_TASK_ADJUST_START,
    ID_TASK_ADJUST_STOP,    ID_EDIT_LOCATE_SCHEDULE,
};

// Used when the language file's text does not take the values.
const wchar_t kDefaultDeleteOne[] = L"Delete the plan entry \"%s\"?";
// Each default takes one value, %s the entry's name or %d the count, matching the "s" and "d"
// OnDelete passes with them.
const wchar_t kDefaultDeleteMany[] = L"Delete the %d selected plan entries?";

// A key without a translation shows as the key itself rather than as empty text.
EString Translated(const wchar_t* key)
{
    EString text = Resource::Translate(key);
    return text.IsEmpty() ? EString(key) : text;
}

// A stock object: it is selected into device contexts and sent to children but never deleted.
HFONT GuiFont()
{
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

// The control ID travels as the HMENU argument, as CreateWindowEx expects for children; the font
// goes out without a redraw.
HWND MakeChild(const wchar_t* className, const wchar_t* text, DWORD style, const RECT& rect, HWND parent, UINT id)
{
    HWND child = ::CreateWindowExW(0, className, text, style, rect.left, rect.top, rect.right - rect.left,
                                   rect.bottom - rect.top, parent,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), ::GetModuleHandleW(nullptr),
                                   nullptr);
    // A failed creation returns null and gets no font.
    if (child)
        ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(GuiFont()), FALSE);
    return child;
}

} // namespace

// Both built-in presentations are given the pane as they are constructed.
CDailyPlanView::CDailyPlanView() : m_list(this), m_grid(this)
{
}

// A pane that no longer holds the pointer leaves it to the one that does.
CDailyPlanView::~CDailyPlanView()
{
    if (s_instance == this)
        s_instance = nullptr;
}

void CDailyPlanView::SetDayPlanWindows(DayPlanWindows* windows)
{
    // Null falls back to DayPlanWindows::None(), so m_windows is never null after this call.
    m_windows = windows ? windows : &DayPlanWindows::None();
    m_list.SetDayPlanWindows(m_windows);
    m_grid.SetDayPlanWindows(m_windows);
    // Both slots are dereferenced, so they must already hold presentations; they may be the same
    // objects as m_list and m_grid.
    m_listPresentation->SetDayPlanWindows(m_windows);
    m_gridPresentation->SetDayPlanWindows(m_windows);
}

// ---- Creation ------------------------------------------------------------------------------------------------------

LRESULT CDailyPlanView::OnCreate(kit::Msg& m)
{
    // The band's windows must exist before LayoutBand moves them.
    CreateBand();
    // The main window shows the toolbars' buttons by the commands' states.
    if (HWND main = ::GetMainWindow()) {
        ::PostMessageW(main, UM_ADD_TOOLBAR, reinterpret_cast<WPARAM>(m_dayToolBar.toolbar), 0);
        ::PostMessageW(main, UM_ADD_TOOLBAR, reinterpret_cast<WPARAM>(m_layoutToolBar.toolbar), 0);
    }
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // The band height is known before the presentations are placed below it.
    m_bandHeight = LayoutBand(client.right);
    const RECT below{0, m_bandHeight, client.right, client.bottom};
    // Both presentations share one rectangle; ShowGrid or ShowList decides which is visible.
    m_list.Create(this, below);
    m_grid.Create(this, below);
    // Runs after m_grid exists, since it passes the day count and alignment to it.
    FillCombos();
    if (Options::GetShowAsLayoutDays())
        ShowGrid();
    else
        ShowList();
    // OnDestroy destroys this dialog again.
    m_windows->CreatePlanEntryDialog(m_hWnd);
    s_instance = this;
    // Unhandled lets the message go on to the default processing.
    m.handled = false;
    return 0;
}

// Places the band's controls left to right at first positions; LayoutBand later repositions them
// to the pane's width.
void CDailyPlanView::CreateBand()
{
    m_picker = MakeChild(DATETIMEPICK_CLASSW, L"DayPicker", WS_CHILD | WS_VISIBLE | DTS_LONGDATEFORMAT,
                         RECT{kPickerLeft, 0, kPickerLeft + kMinPickerWidth, 24}, m_hWnd, IDC_DAY_PICKER);
    // Measured only once the picker exists, since it probes the picker itself.
    m_pickerWidth = PickerWidth();

    m_dayToolBar.Create(m_hWnd, kDayToolBarRect, kToolBarStyle, IDC_DAY_TOOLBAR);
    m_dayToolBar.AddButtons(kDayButtons, static_cast<int>(std::size(kDayButtons)));
    int dayWidth = m_dayToolBar.GetButtonsWidth();
    ::SetWindowPos(m_dayToolBar, nullptr, kDayToolBarRect.left, kDayToolBarRect.top, dayWidth, kToolBarHeight,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    // With day buttons 200 pixels wide, x1 = 210 + 200 = 410, where the layout toolbar starts.
    int x1 = kDayToolBarRect.left + dayWidth;

    // Kept in members so the c_str pointers in layoutButtons stay valid after this function
    // returns.
    m_listText = Translated(UI_KEY(L"List"));
    m_layoutText = Translated(UI_KEY(L"Layout"));
    const ToolBarButtonInfo layoutButtons[] = {
        {IDI_DAY_AS_LIST, ID_DAY_SHOW_LIST, m_listText.c_str()},
        {IDI_DAY_AS_GRID, ID_DAY_SHOW_GRID, m_layoutText.c_str()},
    };
    // TBSTYLE_LIST puts each button's text to the right of its icon.
    m_layoutToolBar.Create(m_hWnd, RECT{x1, 1, kLayoutToolBarRight, 24}, kToolBarStyle | TBSTYLE_LIST,
                           IDC_LAYOUT_TOOLBAR);
    ::SendMessageW(m_layoutToolBar, WM_SETFONT, reinterpret_cast<WPARAM>(GuiFont()), FALSE);
    m_layoutToolBar.AddButtons(layoutButtons, static_cast<int>(std::size(layoutButtons)));
    // The layout toolbar gets 8 pixels beyond its buttons, as kGap adds in LayoutBand.
    int x2 = x1 + m_layoutToolBar.GetButtonsWidth() + 8;
    ::SetWindowPos(m_layoutToolBar, nullptr, x1, 1, x2 - x1, kToolBarHeight, SWP_NOZORDER | SWP_NOACTIVATE);

    m_daysCombo = MakeChild(WC_COMBOBOXW, nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST,
                            RECT{x2, 0, x2 + kComboWidth, kComboDropHeight}, m_hWnd, IDC_LAYOUT_DAYS);
    x2 += kComboWidth + 8;
    EString align = Translated(UI_KEY(L"Align"));
    m_alignLabel = MakeChild(WC_STATICW, align.c_str(), WS_CHILD | WS_VISIBLE,
                             RECT{x2, 4, x2 + kLabelWidth, 24}, m_hWnd, static_cast<UINT>(IDC_STATIC));
    // A translation longer than the label's width widens it.
    m_labelWidth = kLabelWidth;
    // Measured with the GUI font selected, the one the label shows: a 75-pixel text gives 77, a
    // 40-pixel text keeps 60.
    if (HDC dc = ::GetDC(m_alignLabel)) {
        HGDIOBJ old = ::SelectObject(dc, GuiFont());
        SIZE text{};
        if (::GetTextExtentPoint32W(dc, align.c_str(), static_cast<int>(align.size()), &text))
            m_labelWidth = std::max(kLabelWidth, static_cast<int>(text.cx) + 2);
        ::SelectObject(dc, old);
        ::ReleaseDC(m_alignLabel, dc);
    }
    x2 += kLabelWidth + 8;
    m_minutesCombo = MakeChild(WC_COMBOBOXW, nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST,
                               RECT{x2, 0, x2 + kComboWidth, kComboDropHeight}, m_hWnd, IDC_ALIGN_MINUTES);
}

// Measures the widest long-format date the picker can show: days 22 to 28 of each month are seven
// days in a row, so 84 probes cover every weekday with every month in a fixed year.
int CDailyPlanView::PickerWidth() const
{
    // The long format's width changes with the weekday and the month: a week of every month covers them all.
    kit::DateTimePicker picker(m_picker);
    // The shown date is restored after probing.
    std::optional<SYSTEMTIME> shown = picker.Time();
    int widest = 0;
    for (WORD month = 1; month <= 12; ++month) {
        for (WORD day = 22; day <= 28; ++day) {
            SYSTEMTIME probe{};
            probe.wYear = 2028;
            probe.wMonth = month;
            probe.wDay = day;
            // SystemTimeToFileTime ignores wDayOfWeek and FileTimeToSystemTime computes it, so the
            // round trip fills in the weekday.
            FILETIME file{};
            // The weekday follows from the date.
            if (::SystemTimeToFileTime(&probe, &file) && ::FileTimeToSystemTime(&file, &probe) &&
                picker.SetTime(probe))
                widest = std::max(widest, picker.IdealWidth());
        }
    }
    // A picker that showed no date is left at the last probe.
    if (shown)
        picker.SetTime(*shown);
    return std::max(kMinPickerWidth, widest);
}

// Places the band to the pane's width and returns its height: kBandHeight for one row, twice that
// when the second group wraps.
int CDailyPlanView::LayoutBand(int width)
{
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    ::SetWindowPos(m_picker, nullptr, kPickerLeft, 0, m_pickerWidth, 24, flags);
    int dayLeft = kPickerLeft + m_pickerWidth + kPickerGap;
    int dayWidth = m_dayToolBar.GetButtonsWidth();
    ::SetWindowPos(m_dayToolBar, nullptr, dayLeft, 1, dayWidth, kToolBarHeight, flags);

    int layoutWidth = m_layoutToolBar.GetButtonsWidth() + kGap;
    // Example: layout buttons 120 wide give layoutWidth 128, and with a 60-pixel label rest = 128
    // + 80 + 8 + 60 + 8 + 80 = 364.
    int rest = layoutWidth + kComboWidth + kGap + m_labelWidth + kGap + kComboWidth;
    int x = dayLeft + dayWidth;
    int top = 0;
    // The second group moves below the first when it does not fit beside it but fits a row of its own.
    if (x + rest > width && kPickerLeft + rest <= width) {
        x = kPickerLeft;
        top = kBandHeight;
    }
    ::SetWindowPos(m_layoutToolBar, nullptr, x, top + 1, layoutWidth, kToolBarHeight, flags);
    x += layoutWidth;
    ::SetWindowPos(m_daysCombo, nullptr, x, top, kComboWidth, kComboDropHeight, flags);
    x += kComboWidth + kGap;
    ::SetWindowPos(m_alignLabel, nullptr, x, top + 4, m_labelWidth, 20, flags);
    x += m_labelWidth + kGap;
    ::SetWindowPos(m_minutesCombo, nullptr, x, top, kComboWidth, kComboDropHeight, flags);
    return top + kBandHeight;
}

// The days combo's item data is the count n, the minutes combo's the value from kAlignMinutes,
// read back by the handlers.
void CDailyPlanView::FillCombos()
{
    kit::ComboBox days(m_daysCombo);
    for (int n = 1; n <= kMaxLayoutDays; ++n)
        days.AddString(Translated(kDayKeys[n - 1]).c_str(), n);
    int layoutDays = Options::GetLayoutDays();
    // A stored count the combo does not offer is still the grid's; the combo then shows none.
    days.SetSelection(layoutDays >= 1 && layoutDays <= kMaxLayoutDays ? layoutDays - 1 : -1);
    m_grid.SetDayCount(layoutDays);

    kit::ComboBox minutes(m_minutesCombo);
    for (size_t i = 0; i < std::size(kAlignMinutes); ++i)
        minutes.AddString(Translated(kMinuteKeys[i]).c_str(), kAlignMinutes[i]);
    int align = Options::GetAlignToGridMinutes();
    // A stored alignment of zero or less becomes 1 minute.
    if (align <= 0)
        align = 1;
    // A stored value the combo does not offer shows the first item, while the grid still gets the
    // stored value.
    if (!minutes.SelectByData(align))
        minutes.SetSelection(0);
    m_grid.SetAlignment(align);
}

// Pairs with CreatePlanEntryDialog in OnCreate.
LRESULT CDailyPlanView::OnDestroy(kit::Msg& m)
{
    m_windows->DestroyPlanEntryDialog();
    m.handled = false;
    return 0;
}

// A band that wraps or unwraps changes height, and the whole pane is invalidated so the old band
// area is repainted.
LRESULT CDailyPlanView::OnSize(kit::Msg& m)
{
    SIZE size = m.Size();
    int band = LayoutBand(size.cx);
    if (band != m_bandHeight) {
        m_bandHeight = band;
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
    const RECT below{0, m_bandHeight, size.cx, size.cy};
    // Both slots are resized, shown or not, so a switch needs no resize.
    m_listPresentation->SetSize(below);
    m_gridPresentation->SetSize(below);
    m.handled = false;
    return 0;
}

// Focus passes to the active presentation's control only while that control is visible.
LRESULT CDailyPlanView::OnSetFocus(kit::Msg& m)
{
    if (HWND control = GetActivePresentation().GetControlWindow(); control && ::IsWindowVisible(control))
        ::SetFocus(control);
    m.handled = false;
    return 0;
}

// ---- The presentations ---------------------------------------------------------------------------------------------

void CDailyPlanView::SetPresentation(int grid, CDayManagerBase* presentation)
{
    // A reference to the member, so the assignment below replaces the list or grid slot itself.
    CDayManagerBase*& slot = grid ? m_gridPresentation : m_listPresentation;
    // Null puts the built-in presentation back in the slot.
    if (!presentation)
        presentation = grid ? static_cast<CDayManagerBase*>(&m_grid) : static_cast<CDayManagerBase*>(&m_list);
    if (slot == presentation)
        return;
    // True when the slot's kind is the one showing: grid = 1 with m_listShown = 0, or grid = 0
    // with m_listShown = 1.
    bool shown = (grid != 0) == (m_listShown == 0);
    if (shown)
        slot->Show(0);
    presentation->SetDateSelector(this);
    presentation->SetDayPlanWindows(m_windows);
    presentation->SetDocument(GetDocument());
    // A presentation without a window is created below the band, but only once the pane has one.
    if (m_hWnd && !presentation->GetControlWindow()) {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        presentation->Create(this, RECT{0, m_bandHeight, client.right, client.bottom});
    }
    slot = presentation;
    // The replacement takes over the old one's visibility.
    presentation->Show(shown ? 1 : 0);
}

// The days combo counts only for the grid, so it is enabled here and disabled by ShowList.
void CDailyPlanView::ShowGrid()
{
    m_listShown = 0;
    ::EnableWindow(m_daysCombo, TRUE);
    m_listPresentation->Show(0);
    m_gridPresentation->Show(1);
    // The hint sets m_reloadWanted in OnUpdate, so the presentation just shown reloads the day.
    if (CQuorvelantDoc* doc = GetDocument())
        doc->Notify(nullptr, HintTasksChanged);
}

void CDailyPlanView::ShowList()
{
    m_listShown = 1;
    ::EnableWindow(m_daysCombo, FALSE);
    m_gridPresentation->Show(0);
    m_listPresentation->Show(1);
    if (CQuorvelantDoc* doc = GetDocument())
        doc->Notify(nullptr, HintTasksChanged);
}

// A click on the layout already shown does nothing; otherwise the choice is stored in Options for
// the next OnCreate.
void CDailyPlanView::OnShowList()
{
    if (m_listShown)
        return;
    Options::SetShowAsLayoutDays(0);
    ShowList();
    RefreshCommandStates();
}

void CDailyPlanView::OnShowGrid()
{
    if (!m_listShown)
        return;
    Options::SetShowAsLayoutDays(1);
    ShowGrid();
    RefreshCommandStates();
}

// The active presentation handles the zoom; the states are refreshed because the grid's zoom index
// may have reached an end.
LRESULT CDailyPlanView::OnZoom(kit::Msg& m)
{
    LRESULT result = 0;
    if (!GetActivePresentation().ProcessWindowMessage(m, result))
        m.handled = false;
    RefreshCommandStates();
    return result;
}

void CDailyPlanView::RefreshCommandStates()
{
    // The main window runs these commands whatever view is active; the pane's records would then stand for
    // a view the main window does not route to.
    CQuorvelantDoc* doc = GetDocument();
    // Sent, not posted, so the main window refreshes before this returns.
    if (doc && doc->GetActiveView() == m_hWnd)
        UpdateCommandUI(1);
    else if (HWND main = ::GetMainWindow())
        ::SendMessageW(main, UM_REFRESH_UI, 0, 0);
}

// ---- The day -------------------------------------------------------------------------------------------------------

double CDailyPlanView::GetDate()
{
    // Without a picker or a date in it, the current date is used; floor drops the time of day,
    // turning 45000.75 into 45000.
    if (m_picker) {
        if (std::optional<DATE> shown = kit::DateTimePicker(m_picker).OleDate())
            return std::floor(*shown);
    }
    return std::floor(GetCurrentDateTime());
}

// notify = 0 leaves the reload to the caller, as StepDay does after showing the day.
void CDailyPlanView::SetDate(double date, int notify)
{
    if (m_picker)
        kit::DateTimePicker(m_picker).SetOleDate(date);
    if (notify)
        ReloadDay();
}

// Holidays are reloaded before the entries, then the document updates the summary for the picker's
// day.
void CDailyPlanView::ReloadDay()
{
    CDayManagerBase& shown = GetActivePresentation();
    shown.ReloadHolidays();
    shown.Reload();
    if (CQuorvelantDoc* doc = GetDocument())
        doc->UpdateDaySummary(GetDate());
}

void CDailyPlanView::StepDay(int days)
{
    // days = 0 means today; otherwise -1 from a shown day D sets D - 1. The time of day in the
    // current date-time is dropped by GetDate.
    double base = days != 0 ? GetDate() : GetCurrentDateTime();
    SetDate(base + days, 0);
    GetActivePresentation().ShowCurrentDay();
    ReloadDay();
}

// A date picked by hand gets the same steps StepDay takes after setting it.
LRESULT CDailyPlanView::OnPickerChanged(kit::Msg&)
{
    GetActivePresentation().ShowCurrentDay();
    ReloadDay();
    return 0;
}

LRESULT CDailyPlanView::OnPickerDropDown(kit::Msg&)
{
    // The month calendar exists while the picker is dropped down, so the locale's first weekday is
    // applied each time it opens.
    if (HWND calendar = reinterpret_cast<HWND>(::SendMessageW(m_picker, DTM_GETMONTHCAL, 0, 0)))
        ::SendMessageW(calendar, MCM_SETFIRSTDAYOFWEEK, 0, Locale::GetCalendarFirstDayOfWeek());
    return 0;
}

LRESULT CDailyPlanView::OnXButtonUp(kit::Msg& m)
{
    // XBUTTON1 goes back a day, any other extra button forward; TRUE is the return WM_XBUTTONUP
    // expects.
    StepDay(GET_XBUTTON_WPARAM(m.wParam) == XBUTTON1 ? -1 : +1);
    return TRUE;
}

LRESULT CDailyPlanView::OnToolTipText(kit::Msg& m)
{
    HWND main = ::GetMainWindow();
    // Tooltip text requests from the band's toolbars are answered by the main window; without one
    // the answer is 0.
    return main ? ::SendMessageW(main, WM_NOTIFY, m.wParam, m.lParam) : 0;
}

LRESULT CDailyPlanView::OnTimer(kit::Msg& m)
{
    // Timers other than these two go on to other handlers.
    if (m.wParam != IDT_AUTO_SCROLL && m.wParam != IDT_CURRENT_ENTRY) {
        m.handled = false;
        return 0;
    }
    // The shown presentation arms its timer again when it wants the next one.
    ::KillTimer(m_hWnd, m.wParam);
    // The timer fires once, since it was killed above, and the presentation re-arms it.
    if (m.wParam == IDT_AUTO_SCROLL)
        GetActivePresentation().OnAutoScroll();
    else
        GetActivePresentation().Refresh();
    return 0;
}

void CDailyPlanView::OnLayoutDaysChosen()
{
    // Nothing is selected when the stored count was not offered, and then nothing changes.
    std::optional<LPARAM> days = kit::ComboBox(m_daysCombo).SelectedData();
    if (!days)
        return;
    Options::SetLayoutDays(static_cast<int>(*days));
    m_grid.SetDayCount(static_cast<int>(*days));
    // Changing the day count needs the days reloaded.
    ReloadDay();
}

void CDailyPlanView::OnAlignMinutesChosen()
{
    std::optional<LPARAM> minutes = kit::ComboBox(m_minutesCombo).SelectedData();
    if (!minutes)
        return;
    // Alignment changes no entries, so nothing is reloaded.
    Options::SetAlignToGridMinutes(static_cast<int>(*minutes));
    m_grid.SetAlignment(static_cast<int>(*minutes));
}

// ---- Day commands --------------------------------------------------------------------------------------------------

void CDailyPlanView::OnRecurringTasks()
{
    if (CQuorvelantDoc* doc = GetDocument())
        doc->AddRecurringEntries(GetDate());
}

void CDailyPlanView::OnRescheduleTomorrow()
{
    CQuorvelantDoc* doc = GetDocument();
    if (!doc)
        return;
    // The returned day is where the unfinished entries went; the pane moves there and reloads.
    double day = doc->CarryOverUnfinished(GetDate());
    // 0 is the document's answer after it reported a failure: the day shown stays.
    if (day == 0)
        return;
    SetDate(day, 1);
    GetActivePresentation().ShowCurrentDay();
    // The carried entries add to their tasks' planned hours and may start a task: the task list, the calendar
    // and the summary follow, as after the pane's other changes to entries.
    doc->Notify(nullptr, HintTasksChanged);
}

void CDailyPlanView::OnMarkHoliday()
{
    CQuorvelantDoc* doc = GetDocument();
    if (!doc)
        return;
    // Toggles the holiday for the picker's day, then this pane reloads its own holidays and
    // repaints itself and its children at once.
    doc->ToggleHoliday(GetDate());
    doc->Notify(this, HintHolidaysChanged);
    GetActivePresentation().ReloadHolidays();
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// ---- Entry commands ------------------------------------------------------------------------------------------------

bool CDailyPlanView::ReadSelectedEntry(TaskPlanEntry& entry)
{
    // False when there is no document, no selection (an ID of 0 or less), or the document cannot
    // read the entry.
    CQuorvelantDoc* doc = GetDocument();
    if (!doc)
        return false;
    int id = GetActivePresentation().GetSelectedEntryId();
    return id > 0 && doc->GetPlanEntry(id, entry);
}

void CDailyPlanView::OnDelete()
{
    CQuorvelantDoc* doc = GetDocument();
    CDayManagerBase& shown = GetActivePresentation();
    int count = shown.GetSelectedCount();
    if (!doc || count <= 0)
        return;
    EString question;
    // One entry is named in the question, several are counted; a single entry that cannot be read
    // asks nothing.
    if (count == 1) {
        TaskPlanEntry entry;
        if (!ReadSelectedEntry(entry))
            return;
        question.Format(TranslatedFormat(UI_KEY(L"ConfirmDeletePlan"), L"s", kDefaultDeleteOne).c_str(),
                        entry.GetName().c_str());
    } else {
        question.Format(TranslatedFormat(UI_KEY(L"ConfirmDeletePlanMulti"), L"d", kDefaultDeleteMany).c_str(),
                        count);
    }
    if (doc->GetUserInterface().ShowMessage(question, MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    // Read before deleting, so the selection can move to the row above the first deleted one:
    // index 3 selects 2, index 0 stays 0.
    int index = shown.GetSelectedIndex();
    std::vector<int> ids;
    shown.GetSelectedEntryIds(ids);
    // Every selected entry is deleted, followed by a single notification for all of them.
    for (int id : ids)
        doc->DeletePlanEntry(id);
    doc->Notify(nullptr, HintTasksChanged);
    if (index > 0)
        --index;
    // Asked again after the notification, which may have reloaded the day.
    GetActivePresentation().SelectIndex(index);
}

// Opens the entry window on the first selected entry; its task is the only one offered, and the
// colour comes from that task.
void CDailyPlanView::OnEdit()
{
    CQuorvelantDoc* doc = GetDocument();
    if (!doc)
        return;
    std::vector<int> ids;
    GetActivePresentation().GetSelectedEntryIds(ids);
    if (ids.empty())
        return;
    TaskPlanEntry entry;
    if (!doc->GetPlanEntry(ids.front(), entry))
        return;
    // The shared values the entry window is shown with and that OnPlanEntryAdded and
    // OnPlanEntryEdited read back.
    PlanEntryDialogValues& values = m_windows->planEntry;
    values.tasks.assign(1, entry.GetTask());
    values.editing = 1;
    values.entryId = ids.front();
    values.taskId = entry.GetTaskId();
    values.duration = -1.0;
    values.start = entry.GetStart();
    values.finish = entry.GetEnd();
    values.comments = entry.GetDescription();
    values.fixedTime = entry.IsFixedTime();
    values.daily = entry.IsRecurring();
    values.completed = entry.IsCompleted();
    values.colour = static_cast<COLORREF>(entry.GetTask().GetColor());
    ShowEntryWindow();
}

void CDailyPlanView::ShowEntryWindow()
{
    m_windows->ShowPlanEntryDialog();
    // The window may have been made just now: the document gives it its keys from then on.
    if (CQuorvelantDoc* doc = GetDocument())
        doc->SetPlanDialog(m_windows->GetPlanEntryDialogWindow(), m_windows->GetPlanEntryDialogFilter());
}

// Two or more selected tasks are scheduled at once by the presentation without the window;
// otherwise the window opens with the selected task preset.
void CDailyPlanView::OnNewEntry()
{
    CQuorvelantDoc* doc = GetDocument();
    if (!doc)
        return;
    std::vector<int> ids;
    doc->GetSelectedTasks(ids);
    LogMessage(L"OnNewPlan(%d)\n", static_cast<int>(ids.size()));
    CDayManagerBase& shown = GetActivePresentation();
    if (ids.size() >= 2) {
        shown.ScheduleDroppedTasks(ids);
        return;
    }
    PlanEntryDialogValues& values = m_windows->planEntry;
    values.tasks.clear();
    doc->GetTasks(values.tasks, 1, 1);
    values.editing = 0;
    values.duration = -1.0;
    values.start = shown.GetNewEntryStart();
    // A new entry starts and finishes at the presentation's proposed start.
    values.finish = values.start;
    values.taskId = doc->GetSelectedTaskId();
    // As in a new plan entry.
    values.comments = L"";
    values.fixedTime = 0;
    values.daily = 0;
    values.completed = 0;
    ShowEntryWindow();
}

// Builds an entry from the window's values and adds it to the day the presentation shows; it is
// selected once that presentation reloads.
LRESULT CDailyPlanView::OnPlanEntryAdded(kit::Msg&)
{
    CQuorvelantDoc* doc = GetDocument();
    if (!doc)
        return 0;
    const PlanEntryDialogValues& values = m_windows->planEntry;
    TaskCard task;
    // A task deleted while the window was open has nothing to plan (the document reported it).
    if (!doc->GetTask(values.taskId, task, 1))
        return 0;
    TaskPlanEntry entry(values.taskId, values.start, values.finish, values.comments.c_str(), L"", values.fixedTime,
                        values.daily);
    entry.SetTask(task);
    entry.SetTaskColor(static_cast<int>(values.colour));
    CDayManagerBase& shown = GetActivePresentation();
    if (doc->AddPlanEntry(shown.GetShownDay(), entry)) {
        shown.SetPendingSelection(entry.GetId());
        // Only a successful add notifies.
        doc->Notify(nullptr, HintTasksChanged);
    }
    return 0;
}

// The stored entry is read first, so fields the window does not carry keep their values.
LRESULT CDailyPlanView::OnPlanEntryEdited(kit::Msg&)
{
    CQuorvelantDoc* doc = GetDocument();
    if (!doc)
        return 0;
    const PlanEntryDialogValues& values = m_windows->planEntry;
    TaskPlanEntry entry;
    // An entry deleted while the window was open stays deleted: writing it would fail or bring it back.
    if (!doc->GetPlanEntry(values.entryId, entry))
        return 0;
    entry.SetTaskId(values.taskId);
    entry.SetCompleted(values.completed);
    entry.MoveStart(values.start);
    // Set after MoveStart, so the finish is the window's whatever MoveStart did to the end.
    entry.SetEnd(values.finish);
    entry.SetDescription(values.comments.c_str());
    entry.SetFixedTime(values.fixedTime);
    entry.SetRecurring(values.daily);
    entry.SetTaskColor(static_cast<int>(values.colour));
    doc->UpdatePlanEntry(entry);
    GetActivePresentation().SetPendingSelection(entry.GetId());
    doc->Notify(nullptr, HintRefreshAll);
    return 0;
}

void CDailyPlanView::OnMarkCompleted()
{
    CDayManagerBase& shown = GetActivePresentation();
    std::vector<int> ids;
    shown.GetSelectedEntryIds(ids);
    // Toggles completion for all selected entries together.
    shown.ToggleCompleted(ids);
}

void CDailyPlanView::OnLocateCategory()
{
    TaskPlanEntry entry;
    if (!ReadSelectedEntry(entry))
        return;
    CQuorvelantDoc* doc = GetDocument();
    // The task's category value is passed as the hint; ReadSelectedEntry succeeding means doc is
    // not null here.
    doc->Notify(nullptr, doc->GetTaskCategory(entry.GetTaskId()));
}

void CDailyPlanView::OnAdjustStopTime()
{
    CQuorvelantDoc* doc = GetDocument();
    // While tracking, the stop command ends tracking instead of changing the entry.
    if (doc && doc->IsTracking())
        doc->StopTracking();
    else
        AdjustTime(false);
}

// Start: an entry of 9:00 to 10:30 adjusted at 14:00 becomes 14:00 to 15:30, its end clamped to
// the day's end. Stop: the end becomes now, and a start after now moves to now, leaving a
// zero-length entry.
void CDailyPlanView::AdjustTime(bool start)
{
    TaskPlanEntry entry;
    if (!ReadSelectedEntry(entry))
        return;
    double now = GetCurrentTimeOfDay();
    if (start) {
        double length = entry.GetEnd() - entry.GetStart();
        entry.MoveStart(now);
        double end = now + length;
        ClampToEndOfDay(end);
        entry.SetEnd(end);
    } else {
        if (now < entry.GetStart())
            entry.MoveStart(now);
        entry.SetEnd(now);
    }
    // An entry adjusted to the clock is fixed in time.
    entry.SetFixedTime(1);
    CQuorvelantDoc* doc = GetDocument();
    doc->UpdatePlanEntry(entry);
    doc->Notify(nullptr, HintTasksChanged);
}

void CDailyPlanView::OnLocateSchedule()
{
    TaskPlanEntry entry;
    if (!ReadSelectedEntry(entry))
        return;
    GetDocument()->LocateNextPlanEntry(entry.GetTaskId(), entry.GetId());
}

// ---- Context menu --------------------------------------------------------------------------------------------------

LRESULT CDailyPlanView::OnContextMenu(kit::Msg& m)
{
    POINT point = m.Point();
    // Both coordinates -1 mean the menu was asked for from the keyboard.
    if (point.x == -1 && point.y == -1) {
        // From the keyboard: below the selection's left end.
        RECT selection{};
        GetActivePresentation().GetSelectionRect(selection);
        point = POINT{selection.left, selection.bottom};
        // The corner is converted from the client area of the window in wParam, or of the pane
        // when wParam is null.
        HWND from = m.wParam ? reinterpret_cast<HWND>(m.wParam) : m_hWnd;
        ::ClientToScreen(from, &point);
    }
    ShowContextMenu(&point, IDR_DAILY_PLAN_MENU);
    return 0;
}

// ---- Notifications -------------------------------------------------------------------------------------------------

void CDailyPlanView::OnUpdate(ISubject* subject, int hint)
{
    // The document is passed to all four presentations on every hint, null included.
    CViewBase::OnUpdate(subject, hint);
    CQuorvelantDoc* doc = GetDocument();
    m_list.SetDocument(doc);
    m_grid.SetDocument(doc);
    m_listPresentation->SetDocument(doc);
    m_gridPresentation->SetDocument(doc);
    if (!doc)
        return;
    // The entry window is handed to the document again on each update, as in ShowEntryWindow.
    doc->SetPlanDialog(m_windows->GetPlanEntryDialogWindow(), m_windows->GetPlanEntryDialogFilter());
    switch (hint) {
    case HintRefreshAll:
    case HintTasksChanged:
    case HintCategorySelected:
        m_reloadWanted = true;
        break;
    case HintDocumentLoaded:
        // An entry or task ID of the document that was shown means something else in this one.
        m_windows->HidePlanEntryDialog();
        m_reloadWanted = true;
        break;
    default:
        break;
    }
    // Every hint brings the shown day's summary up to date, and some the day itself: once for all the hints of
    // one change (a load comes with the category the tree then selects).
    doc->RunOncePerChange(this, [this] { RefreshDay(); });
    switch (hint) {
    case HintHolidaysChanged:
        // Runs after the day refresh, so the holidays reloaded here are the ones shown.
        GetActivePresentation().ReloadHolidays();
        if (m_hWnd)
            ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        break;
    case HintPlanEntryFound:
        OnEntryFound();
        break;
    default:
        break;
    }
}

void CDailyPlanView::RefreshDay()
{
    bool reload = m_reloadWanted;
    // Cleared before the reload, so a hint raised during it sets the flag again rather than being
    // lost.
    m_reloadWanted = false;
    if (reload)
        ReloadDay();
    else if (CQuorvelantDoc* doc = GetDocument())
        doc->UpdateDaySummary(GetDate());
}

void CDailyPlanView::OnEntryFound()
{
    CQuorvelantDoc* doc = GetDocument();
    if (!doc)
        return;
    try {
        PlanEntryFinder& finder = doc->GetPlanEntryFinder();
        double found = finder.GetFoundDate();
        // A found date of 0 leaves the day as it is.
        if (found == 0)
            return;
        SetDate(found, 1);
        CDayManagerBase& shown = GetActivePresentation();
        shown.ShowCurrentDay();
        shown.SelectEntry(finder.GetFoundEntryId());
        // Focus moves to the pane so the selected entry can take keys.
        if (m_hWnd)
            ::SetFocus(m_hWnd);
    } catch (const ComError&) {
        // The entry was found a moment ago; a store that cannot show it now leaves the day as it is.
    }
}

// ---- Command states ------------------------------------------------------------------------------------------------

void CDailyPlanView::UpdateUI(int flag)
{
    // flag 1 enables each command and then applies its rule; flag 0 disables and unchecks them
    // all.
    HWND main = ::GetMainWindow();
    if (!main)
        return;
    for (UINT id : kStateCommands) {
        CommandUIState state(static_cast<int>(id));
        if (flag) {
            state.SetEnabled(1);
            ApplyRule(state);
        } else {
            state.SetEnabled(0);
            state.SetCheck(0);
        }
        SendCommandState(state);
    }
    // The shown presentation is given the same flag after the pane's own commands.
    GetActivePresentation().GetMainWindow(flag);
}

void CDailyPlanView::ApplyRule(CommandUIState& state)
{
    CDayManagerBase& shown = GetActivePresentation();
    // Frame commands go to GetFrameCommandState; delete and complete need at least one selected
    // entry, edit, locate and time adjustment exactly one, and add needs filtered tasks in the
    // document.
    switch (state.commandId) {
    case ID_DAY_RECURRING_TASKS:
    case ID_DAY_RESCHEDULE_TOMORROW:
    case ID_DAY_SHOW_LIST:
    case ID_DAY_SHOW_GRID:
    case ID_DAY_ZOOM_OUT:
    case ID_DAY_ZOOM_IN:
        GetFrameCommandState(state);
        break;
    case ID_TASK_DELETE:
        state.SetEnabled(shown.GetSelectedCount() >= 1 ? 1 : 0);
        break;
    case ID_TASK_ADD: {
        CQuorvelantDoc* doc = GetDocument();
        state.SetEnabled(doc && doc->HasFilteredTasks() ? 1 : 0);
        break;
    }
    case ID_TASK_COMPLETE: {
        state.SetEnabled(shown.GetSelectedCount() >= 1 ? 1 : 0);
        std::vector<int> ids;
        shown.GetSelectedEntryIds(ids);
        // Checked only when every selected entry is completed.
        state.SetCheck(shown.AreAllCompleted(ids));
        break;
    }
    case ID_TASK_EDIT:
    case ID_EDIT_LOCATE_CATEGORY:
    case ID_TASK_ADJUST_START:
    case ID_TASK_ADJUST_STOP:
    case ID_EDIT_LOCATE_SCHEDULE:
        state.SetEnabled(shown.GetSelectedCount() == 1 ? 1 : 0);
        break;
    default:
        break;
    }
}

// List and grid checks mirror m_listShown; the recurring and reschedule commands are always
// enabled and never checked.
void CDailyPlanView::GetFrameCommandState(CommandUIState& state)
{
    switch (state.commandId) {
    case ID_DAY_RECURRING_TASKS:
    case ID_DAY_RESCHEDULE_TOMORROW:
        state.SetEnabled(1);
        state.SetCheck(0);
        break;
    case ID_DAY_HOLIDAY:
        state.SetEnabled(1);
        state.SetCheck(GetActivePresentation().IsShownDayHoliday() ? 1 : 0);
        break;
    case ID_DAY_SHOW_LIST:
        state.SetEnabled(1);
        state.SetCheck(m_listShown ? 1 : 0);
        break;
    case ID_DAY_SHOW_GRID:
        state.SetEnabled(1);
        state.SetCheck(m_listShown ? 0 : 1);
        break;
    case ID_DAY_ZOOM_OUT:
    case ID_DAY_ZOOM_IN: {
        // Only the grid zooms, and only while a step is left in that direction.
        int zoom = m_grid.GetZoomIndex();
        // At index 0 zoom out is disabled, at kMaxZoomIndex zoom in; with the list shown both are.
        bool room = state.commandId == ID_DAY_ZOOM_IN ? zoom < CCalendarViewDay::kMaxZoomIndex : zoom > 0;
        state.SetEnabled(!m_listShown && room ? 1 : 0);
        state.SetCheck(0);
        break;
    }
    default:
        break;
    }
}
