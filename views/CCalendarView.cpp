#include "views/CCalendarView.h"

void CCalendarView::OnUpdate(ISubject* subject, int hint)
{
    CViewBase::OnUpdate(subject, hint);
}
