// Choosing a category from the tree the category pane shows (the root item stands for all categories, ID 0).
//
//     CBrowseForCategoryDialog picker;
//     picker.document = &document;
//     picker.categoryId = current;                  // selected when the picker opens (the root when not there)
//     if (picker.DoModal(owner) == IDOK) use(picker.categoryId);
#pragma once
#include <windows.h>
#include "resources/resource.h"
#include "ui/CQuorDialogImpl.h"
#include "views/CategoriesTreeMan.h"

class CQuorvelantDoc;

class CBrowseForCategoryDialog : public CQuorDialogImpl<CBrowseForCategoryDialog> {
public:
    enum { IDD = IDD_BROWSE_CATEGORY };
    const wchar_t* GetDialogName() const override { return L"BrowseForCategory"; }

    BEGIN_MSG_MAP(CBrowseForCategoryDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        NOTIFY_HANDLER(IDC_BROWSE_CATEGORY_TREE, TVN_GETDISPINFOW, OnGetDispInfo)
        CHAIN_MSG_MAP(CQuorDialogImpl<CBrowseForCategoryDialog>)
    END_MSG_MAP()

    BEGIN_DLGRESIZE_MAP(CBrowseForCategoryDialog)
        DLGRESIZE_CONTROL(IDC_BROWSE_CATEGORY_TREE, kit::kSizeX | kit::kSizeY)
        DLGRESIZE_CONTROL(IDOK, kit::kMoveX | kit::kMoveY)
        DLGRESIZE_CONTROL(IDCANCEL, kit::kMoveX | kit::kMoveY)
    END_DLGRESIZE_MAP()

    // The chosen category: the selected item's ID, 0 for the root.
    bool OnOKSaved();

    CQuorvelantDoc* document = nullptr;
    // In: the category to select first; out after OK: the chosen one.
    int categoryId = 0;

private:
    LRESULT OnInitDialog(kit::Msg& m);
    LRESULT OnGetDispInfo(kit::Msg& m);

    CategoriesTreeMan m_manager;
};
