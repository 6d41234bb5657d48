/*
 * Fills the category tree when the dialog opens, answers the tree's requests for child counts, and
 * reads the chosen category's ID on OK.
 */
#include "views/CBrowseForCategoryDialog.h"

#include "ui/CTreeViewHandler.h"

LRESULT CBrowseForCategoryDialog::OnInitDialog(kit::Msg& m)
{
    HWND tree = ::GetDlgItem(m_hWnd, IDC_BROWSE_CATEGORY_TREE);
    m_manager.Bind(tree, document);
    m_manager.SetImageList();
    m_manager.Fill();
    CTreeViewHandler(tree).SelectByData(categoryId);
    // Not handled, so the chained dialog base also sees WM_INITDIALOG.
    m.handled = false;
    return TRUE;
}

LRESULT CBrowseForCategoryDialog::OnGetDispInfo(kit::Msg& m)
{
    auto* info = m.Notify<NMTVDISPINFOW>();
    // Answers only requests that ask whether an item has children.
    if (info && (info->item.mask & TVIF_CHILDREN))
        CTreeViewHandler(m_manager.GetTree()).FillChildrenInfo(info);
    return 0;
}

bool CBrowseForCategoryDialog::OnOKSaved()
{
    categoryId = CTreeViewHandler(::GetDlgItem(m_hWnd, IDC_BROWSE_CATEGORY_TREE)).GetSelectedData();
    return true;
}
