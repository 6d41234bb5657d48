#include "views/CPeopleTreeView.h"

void CPeopleTreeView::OnUpdate(ISubject* /*subject*/, int /*hint*/)
{
}

LRESULT CPeopleTreeView::OnForwardMsg(kit::Msg& m)
{
    return RunThroughMap(reinterpret_cast<const MSG*>(m.lParam)) ? 1 : 0;
}
