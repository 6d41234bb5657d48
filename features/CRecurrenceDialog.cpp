/*
 * Edits a recurrence rule held in the RecurrenceValues members. Every control handler reads the
 * controls into those members, adjusts them and writes them back. On opening, the lists are
 * filled, ranges and limits are set and Settle runs on the members. Then the controls are loaded,
 * the pattern's page is shown and one half of the monthly page is enabled. EditRecurrence copies a
 * rule in with the current date and copies it back out only after OK.
 */
#include "features/CRecurrenceDialog.h"
#include <commctrl.h>
#include <cmath>
#include "core/Locale.h"
#include "core/Resource.h"
#include "features/PlanEntryTimes.h"
#include "features/TaskDatePicker.h"
#include "kit/ComboBox.h"
#include "kit/UpDown.h"
#include "ui/ExchangeText.h"

namespace {

// A combo's index is its stored value, so the order of these keys fixes what a stored interval
// means: index 0 is every one, index 1 every other one.
const wchar_t* const kEveryKeys[] = {UI_KEY(L"Every"),    UI_KEY(L"EveryOther"), UI_KEY(L"Every3rd"),
                                     UI_KEY(L"Every4th"), UI_KEY(L"Every5th"),   UI_KEY(L"Every6th"),
                                     UI_KEY(L"Every7th"), UI_KEY(L"Every8th"),   UI_KEY(L"Every9th"),
                                     UI_KEY(L"Every10th"), UI_KEY(L"Every11th"), UI_KEY(L"Every12th")};
const wchar_t* const kOrdinalKeys[] = {UI_KEY(L"First"), UI_KEY(L"Second"), UI_KEY(L"Third"), UI_KEY(L"Fourth"),
                                       UI_KEY(L"Last")};
// The weekday list is read by index, with Sunday at 0.
const wchar_t* const kWeekdayKeys[] = {UI_KEY(L"SundayLong"),   UI_KEY(L"MondayLong"), UI_KEY(L"TuesdayLong"),
                                       UI_KEY(L"WednesdayLong"), UI_KEY(L"ThursdayLong"), UI_KEY(L"FridayLong"),
                                       UI_KEY(L"SaturdayLong")};

// The controls of each pattern page. ShowPatternPage hides all three pages and then shows at most
// one.
const int kDailyPage[] = {IDC_RECUR_EVERY_DAY, IDC_RECUR_ANY_DAY, IDC_RECUR_WORKDAY, IDC_RECUR_WEEKEND};
const int kWeeklyPage[] = {IDC_RECUR_EVERY_WEEK, IDC_RECUR_WEEK_ON,   IDC_RECUR_SUNDAY,   IDC_RECUR_MONDAY,
                           IDC_RECUR_TUESDAY,    IDC_RECUR_WEDNESDAY, IDC_RECUR_THURSDAY, IDC_RECUR_FRIDAY,
                           IDC_RECUR_SATURDAY};
const int kMonthlyPage[] = {IDC_RECUR_ON_MONTH_DAY, IDC_RECUR_ON_WEEKDAY,     IDC_RECUR_MONTH_DAY,
                            IDC_RECUR_MONTH_DAY_SPIN, IDC_RECUR_DAY_OF,       IDC_RECUR_EVERY_DAY_OF_MONTH,
                            IDC_RECUR_WEEK_NO,      IDC_RECUR_WEEKDAY,        IDC_RECUR_WEEKDAY_OF,
                            IDC_RECUR_EVERY_WEEKDAY_OF_MONTH, IDC_RECUR_DAY_MONTHS, IDC_RECUR_WEEKDAY_MONTHS};
// The two halves of the monthly page; EnableMonthControls enables exactly one of them.
const int kMonthDayControls[] = {IDC_RECUR_MONTH_DAY, IDC_RECUR_MONTH_DAY_SPIN, IDC_RECUR_DAY_OF,
                                 IDC_RECUR_EVERY_DAY_OF_MONTH, IDC_RECUR_DAY_MONTHS};
const int kMonthWeekdayControls[] = {IDC_RECUR_WEEK_NO, IDC_RECUR_WEEKDAY, IDC_RECUR_WEEKDAY_OF,
                                     IDC_RECUR_EVERY_WEEKDAY_OF_MONTH, IDC_RECUR_WEEKDAY_MONTHS};

// Clears a combo and adds the translated keys in array order, so an item's index equals its key's
// index.
template <size_t N>
void FillList(HWND dialog, int id, const wchar_t* const (&keys)[N])
{
    kit::ComboBox box(::GetDlgItem(dialog, id));
    box.ResetContent();
    for (const wchar_t* key : keys)
        box.AddString(Resource::Translate(key));
}

template <size_t N>
void ShowAll(HWND dialog, const int (&ids)[N], bool show)
{
    // SW_SHOWNA shows a control without activating it.
    for (int id : ids)
        ::ShowWindow(::GetDlgItem(dialog, id), show ? SW_SHOWNA : SW_HIDE);
}

template <size_t N>
void EnableAll(HWND dialog, const int (&ids)[N], bool enable)
{
    for (int id : ids)
        ::EnableWindow(::GetDlgItem(dialog, id), enable ? TRUE : FALSE);
}

} // namespace

LRESULT CRecurrenceDialog::OnInitDialog(kit::Msg& m)
{
    FillList(m_hWnd, IDC_RECUR_EVERY_DAY, kEveryKeys);
    FillList(m_hWnd, IDC_RECUR_EVERY_WEEK, kEveryKeys);
    FillList(m_hWnd, IDC_RECUR_EVERY_DAY_OF_MONTH, kEveryKeys);
    FillList(m_hWnd, IDC_RECUR_EVERY_WEEKDAY_OF_MONTH, kEveryKeys);
    FillList(m_hWnd, IDC_RECUR_WEEK_NO, kOrdinalKeys);
    FillList(m_hWnd, IDC_RECUR_WEEKDAY, kWeekdayKeys);

    // The month-day spin uses the same limits as the DDX_DOUBLE of its field.
    kit::UpDown(::GetDlgItem(m_hWnd, IDC_RECUR_MONTH_DAY_SPIN))
        .SetRange(static_cast<int>(kMinMonthDay), static_cast<int>(kMaxMonthDay));
    kit::UpDown(::GetDlgItem(m_hWnd, IDC_RECUR_OCCURRENCES_SPIN)).SetRange(1, 5000);
    kit::UpDown(::GetDlgItem(m_hWnd, IDC_RECUR_DURATION_SPIN)).SetRange(0, static_cast<int>(kMaxDuration));
    kit::ddx::LimitText(m_hWnd, IDC_RECUR_START, static_cast<size_t>(Locale::GetTimeTextLimit()));
    kit::ddx::LimitText(m_hWnd, IDC_RECUR_FINISH, static_cast<size_t>(Locale::GetTimeTextLimit()));
    kit::ddx::LimitText(m_hWnd, IDC_RECUR_DURATION, kDurationTextLimit);

    // Settle works on the members before the first load, so the controls show the adjusted values.
    // The page and the enabling come after the load because they depend on pattern and
    // monthPattern.
    Settle();
    DoDataExchange(false);
    ShowPatternPage();
    EnableMonthControls();
    m.handled = false;
    return TRUE;
}

void CRecurrenceDialog::ShowPatternPage()
{
    ShowAll(m_hWnd, kDailyPage, false);
    ShowAll(m_hWnd, kWeeklyPage, false);
    ShowAll(m_hWnd, kMonthlyPage, false);
    // An irregular rule matches no branch, so every page stays hidden.
    if (pattern == RecurrenceInfo::Daily)
        ShowAll(m_hWnd, kDailyPage, true);
    else if (pattern == RecurrenceInfo::Weekly)
        ShowAll(m_hWnd, kWeeklyPage, true);
    else if (pattern == RecurrenceInfo::Monthly)
        ShowAll(m_hWnd, kMonthlyPage, true);
}

void CRecurrenceDialog::EnableMonthControls()
{
    EnableAll(m_hWnd, kMonthDayControls, false);
    EnableAll(m_hWnd, kMonthWeekdayControls, false);
    // Any month pattern other than OnOrdinalWeekday enables the month-day half.
    if (monthPattern == RecurrenceInfo::OnOrdinalWeekday)
        EnableAll(m_hWnd, kMonthWeekdayControls, true);
    else
        EnableAll(m_hWnd, kMonthDayControls, true);
}

void CRecurrenceDialog::OnPatternClicked()
{
    // The controls are read first so that pattern holds the radio button just clicked.
    DoDataExchange(true);
    ShowPatternPage();
}

void CRecurrenceDialog::OnMonthPatternClicked()
{
    DoDataExchange(true);
    EnableMonthControls();
}

void CRecurrenceDialog::OnStartLeft()
{
    // The old value is kept so StartLeft can compare it with the one just typed; the write-back
    // then shows whatever it derived.
    const double before = start;
    DoDataExchange(true);
    StartLeft(before);
    DoDataExchange(false);
}

void CRecurrenceDialog::OnFinishLeft()
{
    const double before = finish;
    DoDataExchange(true);
    FinishLeft(before);
    DoDataExchange(false);
}

void CRecurrenceDialog::OnDurationLeft()
{
    const double before = duration;
    DoDataExchange(true);
    DurationLeft(before);
    DoDataExchange(false);
}

void CRecurrenceDialog::OnMonthDayLeft()
{
    // Read and written straight back, so the field shows the number as DDX_DOUBLE keeps it.
    DoDataExchange(true);
    DoDataExchange(false);
}

LRESULT CRecurrenceDialog::OnDurationStep(kit::Msg& m)
{
    auto* step = m.Notify<NMUPDOWN>();
    DoDataExchange(true);
    // Each arrow step moves the typed duration by half an hour: from 1.5, a step of +1 gives 2. A
    // negative result leaves the text unchanged. Only the text is set here, and the member follows
    // at the next read.
    double value = duration + step->iDelta * kDurationStep;
    if (value >= 0)
        ::SetDlgItemTextW(m_hWnd, IDC_RECUR_DURATION, PlanEntryTimes::DurationText(value).c_str());
    return 0;
}

LRESULT CRecurrenceDialog::OnDateDropDown(kit::Msg& m)
{
    SetCalendarFirstDay(m.Nmhdr()->hwndFrom);
    return 0;
}

LRESULT CRecurrenceDialog::OnOKPressed(kit::Msg& m)
{
    // A time or duration being typed is applied by its edit's focus handler before OK reads the controls.
    ::SetFocus(::GetDlgItem(m_hWnd, IDOK));
    m.handled = false;
    return 0;
}

bool CRecurrenceDialog::DDX_Duration(bool save)
{
    // Saving takes the field within 0..kMaxDuration; loading uses the member's formatted text.
    return DDX_NumberText(IDC_RECUR_DURATION, duration, save, 0, kMaxDuration, PlanEntryTimes::DurationText(duration));
}

int EditRecurrence(RecurrenceInfo& rule, HWND owner)
{
    CRecurrenceDialog dialog;
    // Read receives the rule and the current date value rounded down to its whole part.
    dialog.Read(rule, std::floor(static_cast<double>(DateTime::Now())));
    // Any result other than IDOK returns before WriteTo, so the rule stays as it was.
    if (dialog.DoModal(owner) != IDOK)
        return 0;
    dialog.WriteTo(rule);
    return 1;
}
