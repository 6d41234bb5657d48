#include "views/CDailyPlanView.h"

void CDailyPlanView::OnUpdate(ISubject* /*subject*/, int /*hint*/)
{
}

LRESULT CDailyPlanView::OnForwardMsg(kit::Msg& m)
{
    return RunThroughMap(reinterpret_cast<const MSG*>(m.lParam)) ? 1 : 0;
}

void CDailyPlanView::GetFrameCommandState(CommandUIState& state) const
{
    state.SetEnabled(1);
    state.SetCheck(0);
}
