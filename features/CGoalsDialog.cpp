/*
 * Shows the offered goals as rows of one column and copies the selected ones into chosen when OK
 * is accepted. Each row carries its index into offered, so OnOKSaved maps the selection back
 * without comparing goals. Selection changes turn OK on or off, and a double click goes the same
 * way as pressing OK.
 */
#include "features/CGoalsDialog.h"
#include <commctrl.h>
#include "kit/ListView.h"

namespace {

kit::ListView GoalList(HWND dialog)
{
    return kit::ListView(::GetDlgItem(dialog, IDC_GOALS_LIST));
}

} // namespace

LRESULT CGoalsDialog::OnInitDialog(kit::Msg& m)
{
    kit::ListView list = GoalList(m_hWnd);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    // The single column starts with no width; FitColumn gives it the list's client width once the
    // rows are in.
    list.InsertColumn(0, L"", 0);
    // Each row holds the goal's place in the offered list, which stays right even when goals share an ID.
    for (size_t i = 0; i < offered.size(); ++i)
        list.InsertItem(static_cast<int>(i), offered[i].GetName(), static_cast<LPARAM>(i));
    FitColumn();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
    // Left unhandled so the base dialog's own opening steps still run after the list is filled.
    m.handled = false;
    return TRUE;
}

void CGoalsDialog::FitColumn()
{
    kit::ListView list = GoalList(m_hWnd);
    RECT client = {};
    ::GetClientRect(list, &client);
    list.SetColumnWidth(0, client.right - client.left);
}

LRESULT CGoalsDialog::OnSize(kit::Msg& m)
{
    // A minimized window reports a zero size, which would squeeze the layout.
    if (m.wParam != SIZE_MINIMIZED) {
        DlgResize_UpdateLayout(m.Size().cx, m.Size().cy);
        FitColumn();
    }
    return 0;
}

LRESULT CGoalsDialog::OnItemChanged(kit::Msg& m)
{
    const auto* change = m.Notify<NMLISTVIEW>();
    // Only a change in the selected bit counts; focus and other state changes leave OK as it is.
    if ((change->uChanged & LVIF_STATE) && ((change->uOldState ^ change->uNewState) & LVIS_SELECTED))
        ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), GoalList(m_hWnd).SelectedCount() > 0);
    return 0;
}

LRESULT CGoalsDialog::OnDoubleClick(kit::Msg& m)
{
    // iItem is -1 when the click lands below the rows; otherwise a click on OK is sent, so the
    // choice is taken exactly as OK takes it.
    if (m.Notify<NMITEMACTIVATE>()->iItem >= 0)
        ::SendMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDOK)));
    return 0;
}

bool CGoalsDialog::OnOKSaved()
{
    kit::ListView list = GoalList(m_hWnd);
    std::vector<Goal> picked;
    for (std::optional<int> row = list.FirstSelected(); row; row = list.NextItem(*row, LVNI_SELECTED)) {
        size_t index = static_cast<size_t>(list.ItemData(*row));
        // An index beyond offered, for example after offered changed while the dialog was open, is
        // skipped rather than read.
        if (index < offered.size())
            picked.push_back(offered[index]);
    }
    if (picked.empty())
        return false;
    chosen = picked;
    return true;
}
