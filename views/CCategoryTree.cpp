#include "views/CCategoryTree.h"

void CCategoryTree::OnUpdate(ISubject* /*subject*/, int /*hint*/)
{
}

LRESULT CCategoryTree::OnForwardMsg(kit::Msg& m)
{
    return RunThroughMap(reinterpret_cast<const MSG*>(m.lParam)) ? 1 : 0;
}
