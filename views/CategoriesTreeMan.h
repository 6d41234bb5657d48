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
#include <optional>
#include <string>
#include <unordered_set>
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
    // Fill with categories read before (ReadCategories).
    HTREEITEM Fill(const std::vector<TreeItemShown>& categories);
    // The visible categories, each after its parent, with its parent's ID (0 under the root item) and its name;
    // a category the status filter hides hides its whole branch.
    std::vector<TreeItemShown> ReadCategories();
    // True when the control holds the root item and exactly these categories: a fill would change nothing.
    bool Shows(const std::vector<TreeItemShown>& categories) const;

    // What a fill depends on at a moment: how many changes of its categories the plan has seen (none when the
    // plan cannot tell), the status filter that hides completed categories, and the root item's text.
    struct Moment {
        std::optional<long> categoryChanges;
        int statusFilter = 0;
        std::wstring rootText;
        bool operator==(const Moment& other) const
        {
            return categoryChanges == other.categoryChanges && statusFilter == other.statusFilter &&
                   rootText == other.rootText;
        }
    };
    Moment Now() const;
    // The control shows what was read at the moment (a fill, or categories found shown); Forget and a fill of
    // other categories undo it.
    void Confirm(const Moment& moment);
    // True when a fill would change nothing without reading a category: the control shows the categories as
    // confirmed at a moment since which the plan has seen no change of them, under the same filter.
    bool ShowsAsOf(const Moment& now) const;
    // What the last fill put into the control (the root item's data is 0).
    const TreeContents& Contents() const { return m_contents; }
    // The owner changed an item by itself: what the control holds is no longer known.
    void Forget()
    {
        m_contents.Clear();
        m_confirmed.reset();
    }

private:
    // Each category is read once: one that carries an ID already read (which the open refuses) is left out with
    // what it holds, so that a category holding one with its own ID cannot make the reading endless.
    void ReadChildren(int parentId, std::vector<TreeItemShown>& categories, std::unordered_set<int>& read);
    static std::wstring RootText();
    static TreeItemShown RootItem();

    HWND m_tree = nullptr;
    CQuorvelantDoc* m_document = nullptr;
    HIMAGELIST m_images = nullptr;
    TreeContents m_contents;
    std::optional<Moment> m_confirmed;
};
