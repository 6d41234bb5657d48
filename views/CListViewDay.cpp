#include "views/CListViewDay.h"

bool CListViewDay::Create(ICreatableWindow* givenOwner, const RECT& rect)
{
    if (!givenOwner)
        return false;
    owner = givenOwner;
    m_list.events.owner = owner;
    if (!m_list.Create(owner->GetHwnd(), rect, nullptr, 0, 0, IDC_DAY_LIST))
        return false;
    ListView_SetExtendedListViewStyle(m_list, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    dropTarget.Register(m_list, this);
    return true;
}
