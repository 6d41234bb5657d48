#include "features/CFindDialog.h"

LRESULT CFindDialog::OnInitDialog(kit::Msg& m)
{
    EnableFindNext();
    m.handled = false;
    return TRUE;
}

void CFindDialog::EnableFindNext()
{
    ::EnableWindow(GetDlgItem(m_hWnd, IDC_FIND_NEXT), searchText.IsEmpty() ? FALSE : TRUE);
}

void CFindDialog::OnTextChanged()
{
    DoDataExchange(true);
    EnableFindNext();
}

void CFindDialog::OnFindNext()
{
    if (!CommitControls() || searchText.IsEmpty())
        return;
    // Up is the other radio button of the direction: down alone tells it.
    if (document)
        document->FindText(searchText, down, matchCase, wholeWord, regularExpression);
}
