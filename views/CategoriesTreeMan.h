// Fills a tree-view control with the document's categories: one root item standing for all of them (data 0),
// below it every category the status filter shows, each under its parent in sorted place with its ID as data.
// The category pane and the category picker each keep one, bound to their own control.
//
//     CategoriesTreeMan manager;
//     manager.Bind(treeWindow, &document);
//     manager.SetImageList();            // once: the closed and open folder
//     manager.Fill();                    // again after every change
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "ui/CTreeViewHandler.h"

class CQuorvelantDoc;

class CategoriesTreeMan {
public:
    CategoriesTreeMan() = default;
    CategoriesTreeMan(const CategoriesTreeMan&) = delete;
    CategoriesTreeMan& operator=(const CategoriesTreeMan&) = delete;
    // Destroys the image list it made (the control never does).
    virtual ~CategoriesTreeMan();

    void Bind(HWND tree, CQuorvelantDoc* document);
    HWND GetTree() const { return m_tree; }

    // Gives the control the two category images (made once, kept for the manager's life).
    void SetImageList();

    // Deletes every item, inserts the root item and the visible categories below it, and expands the root.
    // Answers the root item (null without a control).
    HTREEITEM Fill();
    // Inserts the visible sub-categories of the parent ID under the item, each with its own below it; a
    // category the status filter hides hides its whole branch.
    void AddChildren(HTREEITEM item, int parentId);

private:
    HWND m_tree = nullptr;
    CQuorvelantDoc* m_document = nullptr;
    HIMAGELIST m_images = nullptr;
};
