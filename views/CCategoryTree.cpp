#include "views/CCategoryTree.h"
#include "kit/TreeView.h"

void CCategoryTree::OnUpdate(ISubject* /*subject*/, int /*hint*/)
{
}

LRESULT CCategoryTree::OnForwardMsg(kit::Msg& m)
{
    return RunThroughMap(reinterpret_cast<const MSG*>(m.lParam)) ? 1 : 0;
}

void CCategoryTree::SelectRootItem()
{
    kit::TreeView tree(m_hWnd);
    if (HTREEITEM root = tree.Root()) {
        tree.Select(root);
        tree.EnsureVisible(root);
    }
}
