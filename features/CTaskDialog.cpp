/*
 * Edits one task's members through its controls: they are written into the controls at start and
 * read back on each change, and OK stays disabled while the name is blank. The estimation's arrows
 * step by half hours, never below zero; recurrence, reminder and category each open their own
 * picker. New presses OK with repeatNew set, and clears it again if OK did not end the dialog.
 */
#include "features/CTaskDialog.h"
#include <commctrl.h>
#include <vector>
#include "core/Resource.h"
#include "features/CRecurrenceDialog.h"
#include "features/CategoryPicker.h"
#include "features/ReminderSettingsDialog.h"
#include "features/TaskDatePicker.h"
#include "kit/ComboBox.h"
#include "kit/UpDown.h"
#include "model/TaskCard.h"
#include "ui/ExchangeText.h"

namespace {

// True for an empty text as well as one of whitespace only, since find_first_not_of then finds
// nothing.
bool IsBlank(const std::wstring& text)
{
    return text.find_first_not_of(L" \t\r\n\f\v") == std::wstring::npos;
}

void FillList(HWND box, const std::vector<EString>& names)
{
    kit::ComboBox list(box);
    list.ResetContent();
    for (const EString& name : names)
        list.AddString(name);
}

} // namespace

CTaskDialog::CTaskDialog(int editing) : editing(editing) {}

// Example: current 1.0 and delta -1 give 0.5; current 0.25 and delta -1 give -0.25, so nullopt is
// returned and the caller leaves the text as it is.
std::optional<double> CTaskDialog::StepEstimation(double current, int delta)
{
    double value = current + delta * kEstimationStep;
    if (value < 0)
        return std::nullopt;
    return value;
}

LRESULT CTaskDialog::OnInitDialog(kit::Msg& m)
{
    m_descriptionEdit.SubclassWindow(::GetDlgItem(m_hWnd, IDC_TASK_DESCRIPTION));
    m_nameEdit.SubclassWindow(::GetDlgItem(m_hWnd, IDC_TASK_NAME));
    SetTaskDateFormat(::GetDlgItem(m_hWnd, IDC_TASK_DEADLINE));
    kit::UpDown(::GetDlgItem(m_hWnd, IDC_TASK_ESTIMATION_SPIN)).SetRange(0, static_cast<int>(kMaxEstimation));

    // A new task gets no status choice but gets the New button; a stored one gets the reverse.
    const BOOL stored = editing ? TRUE : FALSE;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TASK_STATUS), stored);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TASK_STATUS_LABEL), stored);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TASK_NEW), !stored);

    std::vector<EString> names;
    TaskCard::GetImportanceNames(names);
    FillList(::GetDlgItem(m_hWnd, IDC_TASK_PRIORITY), names);
    names.clear();
    TaskCard::GetStatusNames(names);
    FillList(::GetDlgItem(m_hWnd, IDC_TASK_STATUS), names);

    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TASK_PATTERN), recurring ? TRUE : FALSE);
    if (!editing) {
        if (name.empty())
            name = Resource::Translate(L"NEW_TASK");
        importance = TaskCard::Important;
        status = TaskCard::New;
    }
    // Only a new task is placed in a category here; a stored one keeps its own.
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TASK_BROWSE_CATEGORY), !stored);
    // The controls must be loaded before RefreshCategoryText, which first reads them back into the
    // members; otherwise the members would be overwritten from empty controls.
    DoDataExchange(false);
    RefreshCategoryText();
    EnableOK();
    return CQuorDialogImpl<CTaskDialog>::OnInitDialog(m);
}

void CTaskDialog::EnableOK()
{
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), IsBlank(name) ? FALSE : TRUE);
}

void CTaskDialog::OnNameChanged()
{
    // While the controls are being loaded the exchange is busy and the name member already holds the text.
    DoDataExchange(true);
    EnableOK();
}

void CTaskDialog::OnTextFull()
{
    // The edit takes no more: the user hears that nothing was cut silently.
    ::MessageBeep(MB_OK);
}

void CTaskDialog::OnEstimationLeft()
{
    // Reading and then writing back shows the estimation as the exchange parsed it.
    DoDataExchange(true);
    DoDataExchange(false);
}

LRESULT CTaskDialog::OnEstimationStep(kit::Msg& m)
{
    auto* step = m.Notify<NMUPDOWN>();
    // The controls are read first so the step starts from the typed value; only the edit's text
    // changes here.
    DoDataExchange(true);
    if (std::optional<double> value = StepEstimation(estimation, step->iDelta))
        ::SetDlgItemTextW(m_hWnd, IDC_TASK_ESTIMATION, ExchangeText::NumberToText(*value).c_str());
    return 0;
}

LRESULT CTaskDialog::OnDateDropDown(kit::Msg& m)
{
    SetCalendarFirstDay(m.Nmhdr()->hwndFrom);
    return 0;
}

void CTaskDialog::OnPattern()
{
    DoDataExchange(true);
    recurrence.SetName(name.c_str());
    if (EditRecurrence(recurrence, m_hWnd))
        DoDataExchange(false);
}

void CTaskDialog::OnRecurringClicked()
{
    DoDataExchange(true);
    // Checking the box opens the pattern dialog at once.
    if (recurring)
        OnPattern();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TASK_PATTERN), recurring ? TRUE : FALSE);
}

void CTaskDialog::OnNewPressed()
{
    repeatNew = 1;
    ::SendMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDOK)));
    // OK refused (a blank name): the dialog stays, and a later OK is no request for one more task.
    if (::IsWindow(m_hWnd) && ::IsWindowVisible(m_hWnd) && !m_ending)
        repeatNew = 0;
}

void CTaskDialog::OnBrowseCategory()
{
    int picked = categoryId;
    HWND owner = ::GetActiveWindow();
    if (!PickCategory(owner ? owner : m_hWnd, picked))
        return;
    categoryId = picked;
    RefreshCategoryText();
}

void CTaskDialog::RefreshCategoryText()
{
    // Typed values are read first, because the write-back below would otherwise replace them with
    // the members' older values.
    DoDataExchange(true);
    categoryText.clear();
    if (categoryName)
        categoryText = categoryName(categoryId);
    DoDataExchange(false);
}

void CTaskDialog::OnReminder()
{
    EditReminder(reminderOn, reminder, m_hWnd);
}

bool CTaskDialog::OnOKSaved()
{
    // Returning false keeps the dialog open and leaves m_ending false, which OnNewPressed checks.
    if (IsBlank(name))
        return false;
    m_ending = true;
    return true;
}
