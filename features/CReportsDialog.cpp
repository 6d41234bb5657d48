/*
 * Runs the report dialog's controls. The period combo box is filled at start with fixed entries,
 * and the custom weeks of m_weeks are placed before them. The category and period controls follow
 * the selected stylesheet's Feature, and OK follows the selection and the output path. Choosing
 * the last period entry opens a date range dialog; its week is added to m_weeks and selected, and
 * periodIndex tracks the combo box. On OK the base's saving runs first, then the chosen week's
 * range is read and Keep is called on m_weeks.
 */
#include "features/CReportsDialog.h"

#include <commdlg.h>
#include "core/Resource.h"
#include "features/CDateRangeDialog.h"
#include "features/CategoryPicker.h"
#include "kit/ComboBox.h"
#include "ui/ChooseFile.h"

namespace {

// The fixed items after the custom weeks.
const wchar_t* const kFixedPeriods[] = {L"ThisWeek", L"LastWeek", L"TwoWeeksAgo", L"CustomWeek"};

} // namespace

LRESULT CReportsDialog::OnInitDialog(kit::Msg& m)
{
    kit::ComboBox periods(::GetDlgItem(m_hWnd, IDC_REPORT_PERIOD));
    for (const wchar_t* key : kFixedPeriods)
        periods.AddString(Resource::Translate(key));
    // Fixed entries are appended first, and each custom week i is then inserted at index i. With
    // two custom weeks the list reads week 0, week 1, ThisWeek, LastWeek, TwoWeeksAgo, CustomWeek,
    // so the custom-week item is the last entry that OnPeriodChanged looks for.
    for (int i = 0, count = m_weeks.GetCustomCount(); i < count; ++i)
        periods.InsertString(i, m_weeks.GetText(i));
    // Nothing is offered until a stylesheet is chosen.
    EnableFeatureControls(false, false);
    RefreshCategoryText();
    // handled stays false so the message goes on to the chained base map.
    m.handled = false;
    return TRUE;
}

void CReportsDialog::EnableFeatureControls(bool category, bool period)
{
    for (int id : {IDC_REPORT_CATEGORY_LABEL, IDC_REPORT_CATEGORY})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), category);
    // The picker is offered only where one is installed.
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_REPORT_BROWSE_CATEGORY), category && HasCategoryPicker());
    for (int id : {IDC_REPORT_PERIOD_LABEL, IDC_REPORT_PERIOD})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), period);
}

void CReportsDialog::OnSelectionChanged(int row, bool selected)
{
    if (!selected) {
        EnableFeatureControls(false, false);
        return;
    }
    // The row's item data is the stylesheet's index into m_features; a value outside 0 to size-1,
    // such as -1, or 5 with five features, takes the next branch.
    LPARAM position = kit::ListView(::GetDlgItem(m_hWnd, IDC_FILE_LIST)).ItemData(row);
    // A stylesheet whose features are not known is offered everything.
    if (position < 0 || position >= static_cast<LPARAM>(m_features.size())) {
        EnableFeatureControls(true, true);
        return;
    }
    const Feature& feature = m_features[static_cast<size_t>(position)];
    // Each control group is enabled only when the feature reports a nonzero use.
    EnableFeatureControls(feature.UsesCategory() != 0, feature.UsesPeriod() != 0);
}

void CReportsDialog::UpdateOkButton()
{
    // m_selectedRow must be 0 or more, and the output edit must hold at least one character.
    bool ready = m_selectedRow >= 0 && ::GetWindowTextLengthW(::GetDlgItem(m_hWnd, IDC_REPORT_OUTPUT)) > 0;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), ready);
}

void CReportsDialog::OnOutputChanged()
{
    UpdateOkButton();
}

void CReportsDialog::OnBrowseOutput()
{
    std::vector<wchar_t> buffer(kFileDialogPathLength, L'\0');
    std::wstring current = kit::ddx::GetText(m_hWnd, IDC_REPORT_OUTPUT);
    // The current path seeds the dialog only when it fits with room for the terminating zero that
    // the buffer's zero fill provides; a longer one leaves the dialog's name field empty.
    if (current.size() < buffer.size())
        current.copy(buffer.data(), current.size());
    static const wchar_t kFilter[] = L"Html Files (.htm; .html)\0*.htm;*.html\0All Files (*.*)\0*.*\0";
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    HWND active = ::GetActiveWindow();
    ofn.hwndOwner = active ? active : m_hWnd;
    ofn.lpstrFilter = kFilter;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrDefExt = L"htm";
    // Replacing an existing report is asked for, as in any save dialog.
    ofn.Flags = OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    // On cancel or failure the output edit keeps its text.
    if (!::GetSaveFileNameW(&ofn))
        return;
    kit::ddx::SetText(m_hWnd, IDC_REPORT_OUTPUT, buffer.data());
    UpdateOkButton();
}

void CReportsDialog::OnBrowseCategory()
{
    // The picker edits a copy, so a cancelled pick leaves categoryId unchanged.
    int picked = categoryId;
    if (!PickCategory(m_hWnd, picked))
        return;
    categoryId = picked;
    RefreshCategoryText();
}

void CReportsDialog::RefreshCategoryText()
{
    // Cleared first so that without a categoryName callback the field shows nothing and
    // categoryText, which DDX also reads, is empty.
    categoryText.clear();
    if (categoryName)
        categoryText = categoryName(categoryId);
    kit::ddx::SetText(m_hWnd, IDC_REPORT_CATEGORY, categoryText);
}

void CReportsDialog::OnPeriodChanged()
{
    // m_inPeriodChange keeps a nested selection change, raised while the range dialog or the
    // selection updates run, from starting a second pass.
    if (m_inPeriodChange)
        return;
    m_inPeriodChange = true;
    kit::ComboBox periods(::GetDlgItem(m_hWnd, IDC_REPORT_PERIOD));
    int selected = periods.Selection().value_or(-1);
    int count = periods.Count();
    // Only the last entry opens the range dialog: with 2 custom weeks, count is 6 and selected
    // must be 5.
    if (selected >= 0 && selected == count - 1) {
        CDateRangeDialog range;
        double start = 0, end = 0;
        ReportWeekList::GetFixedWeek(0, start, end);
        range.since = DateTime(start);
        range.to = DateTime(end);
        if (range.DoModal(m_hWnd) == IDOK) {
            double since = range.since.GetValue(), to = range.to.GetValue();
            // AddWeek is true for a newly added week, which then heads both m_weeks and the list
            // at index 0.
            if (m_weeks.AddWeek(since, to))
                periods.InsertString(0, m_weeks.GetText(0));
            // The entered week is selected, whether it was new or already listed.
            WeekRange entered(since, to);
            int position = 0;
            // Custom weeks sit at the same indices in m_weeks and the combo box, so the match's
            // index selects it; with no match the first entry is selected.
            for (int i = 0, weeks = m_weeks.GetCustomCount(); i < weeks; ++i) {
                double s = 0, e = 0;
                m_weeks.GetRange(i, s, e);
                if (WeekRange(s, e) == entered) {
                    position = i;
                    break;
                }
            }
            periods.SetSelection(position);
        }
    }
    // After a cancelled range dialog the custom-week item stays selected and its index is stored;
    // with no selection, periodIndex keeps its last value.
    periodIndex = periods.Selection().value_or(periodIndex);
    m_inPeriodChange = false;
}

bool CReportsDialog::OnOKSaved()
{
    if (!CTemplatesDialogBase<CReportsDialog>::OnOKSaved())
        return false;
    // Reached only when the base accepted OK; the range at periodIndex fills periodStart and
    // periodEnd.
    m_weeks.GetRange(periodIndex, periodStart, periodEnd);
    m_weeks.Keep();
    return true;
}
