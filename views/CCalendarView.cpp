#include "views/CCalendarView.h"

void CCalendarView::OnUpdate(ISubject* /*subject*/, int /*hint*/)
{
}

LRESULT CCalendarView::OnForwardMsg(kit::Msg& m)
{
    return RunThroughMap(reinterpret_cast<const MSG*>(m.lParam)) ? 1 : 0;
}
