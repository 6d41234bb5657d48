#include "views/CategoriesTreeMan.h"

#include <vector>
#include "core/Resource.h"
#include "kit/TreeView.h"
#include "model/Category.h"
#include "resources/resource.h"
#include "document/CQuorvelantDoc.h"

CategoriesTreeMan::~CategoriesTreeMan()
{
    if (m_images)
        ImageList_Destroy(m_images);
}

void CategoriesTreeMan::Bind(HWND tree, CQuorvelantDoc* document)
{
    m_tree = tree;
    m_document = document;
}

void CategoriesTreeMan::SetImageList()
{
    if (!m_tree)
        return;
    if (m_images) {
        kit::TreeView(m_tree).SetImageList(m_images);
        return;
    }
    static const int icons[] = {IDI_CATEGORY, IDI_CATEGORY_OPEN};
    m_images = CTreeViewHandler(m_tree).SetImageList(icons, 2);
}

HTREEITEM CategoriesTreeMan::Fill()
{
    if (!m_tree)
        return nullptr;
    CTreeViewHandler handler(m_tree);
    kit::TreeView tree(m_tree);
    tree.DeleteAllItems();
    HTREEITEM root = handler.InsertItem(TVI_ROOT, Resource::Translate(L"RootName").c_str(), 0);
    if (!root)
        return nullptr;
    AddChildren(root, 0);
    tree.Expand(root);
    return root;
}

void CategoriesTreeMan::AddChildren(HTREEITEM item, int parentId)
{
    if (!m_document)
        return;
    std::vector<Category> children;
    m_document->GetSubCategories(parentId, children);
    CTreeViewHandler handler(m_tree);
    for (const Category& child : children) {
        if (!m_document->IsCategoryVisible(child))
            continue;
        if (HTREEITEM inserted = handler.InsertItem(item, child.GetName().c_str(), child.GetId()))
            AddChildren(inserted, child.GetId());
    }
}
