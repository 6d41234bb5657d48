/*
 * Fills the start with the current time on request and rewrites each field in its read form when
 * left.
 */
#include "features/CManyPlanEntriesDialog.h"
#include "model/DateHelpers.h"

void CManyPlanEntriesDialog::OnNow()
{
    HWND edit = ::GetDlgItem(m_hWnd, IDC_MANY_START);
    ::SetFocus(edit);
    ::SetWindowTextW(edit, FormatLocaleTime(GetCurrentTimeOfDay()).c_str());
}

void CManyPlanEntriesDialog::OnFieldLeft()
{
    DoDataExchange(true);
    DoDataExchange(false);
}
