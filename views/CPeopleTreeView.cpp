#include "views/CPeopleTreeView.h"

void CPeopleTreeView::OnUpdate(ISubject* subject, int hint)
{
    CViewBase::OnUpdate(subject, hint);
}
