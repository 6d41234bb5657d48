#include "views/CDailyPlanView.h"

void CDailyPlanView::OnUpdate(ISubject* subject, int hint)
{
    CViewBase::OnUpdate(subject, hint);
}

void CDailyPlanView::GetFrameCommandState(CommandUIState& state) const
{
    state.SetEnabled(1);
    state.SetCheck(0);
}
