#include "views/CCategoryTree.h"
#include "kit/TreeView.h"

void CCategoryTree::OnUpdate(ISubject* subject, int hint)
{
    CViewBase::OnUpdate(subject, hint);
}

void CCategoryTree::SelectRootItem()
{
    kit::TreeView tree(m_hWnd);
    if (HTREEITEM root = tree.Root()) {
        tree.Select(root);
        tree.EnsureVisible(root);
    }
}
