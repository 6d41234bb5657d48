#include "views/CPersonDialog.h"
#include "views/PeopleDialogRules.h"

LRESULT CPersonDialog::OnInitDialog(kit::Msg& m)
{
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), !name.IsEmpty());
    return CQuorDialogImpl<CPersonDialog>::OnInitDialog(m);
}

LRESULT CPersonDialog::OnTextChange(kit::Msg&)
{
    // While the base loads the controls the exchange refuses to run again, so the members keep what the
    // opener gave; OK then follows what the name control shows.
    DoDataExchange(true);
    EnableOkByName(m_hWnd);
    return 0;
}
