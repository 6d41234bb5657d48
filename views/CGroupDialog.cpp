#include "views/CGroupDialog.h"
#include "views/PeopleDialogRules.h"

LRESULT CGroupDialog::OnInitDialog(kit::Msg& m)
{
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), !name.IsEmpty());
    return CQuorDialogImpl<CGroupDialog>::OnInitDialog(m);
}

LRESULT CGroupDialog::OnNameChange(kit::Msg&)
{
    // During the base's loading the exchange refuses to run again, so the comments are not read back empty.
    DoDataExchange(true);
    EnableOkByName(m_hWnd);
    return 0;
}
