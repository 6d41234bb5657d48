/*
 * Builds the category tree in a tree-view control and remembers what it put there. ReadCategories
 * walks the document's visible categories depth first, and Fill(list) rebuilds the control from
 * such a list, recording the result in m_contents. Fill() does both and then has Confirm store a
 * Moment taken before the read. ShowsAsOf compares that Moment with a fresh one from Now, so a
 * caller can skip a rebuild while nothing the fill depends on has changed. Forget drops both
 * records.
 */
#include "views/CategoriesTreeMan.h"

#include <unordered_map>
#include <vector>
#include "core/Resource.h"
#include "kit/ComError.h"
#include "kit/TreeView.h"
#include "model/Category.h"
#include "resources/resource.h"
#include "document/CQuorvelantDoc.h"

CategoriesTreeMan::~CategoriesTreeMan()
{
    // The image list exists only if SetImageList made one.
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
    // The list is made once; later calls hand the same list to the control again.
    if (m_images) {
        kit::TreeView(m_tree).SetImageList(m_images);
        return;
    }
    static const int icons[] = {IDI_CATEGORY, IDI_CATEGORY_OPEN};
    m_images = CTreeViewHandler(m_tree).SetImageList(icons, 2);
}

HTREEITEM CategoriesTreeMan::Fill()
{
    // The moment is taken before the read, so a change made during the read leaves an older count,
    // and the next ShowsAsOf with a fresh Now fails.
    Moment moment = Now();
    HTREEITEM root = Fill(ReadCategories());
    // Confirm runs only after a successful fill. Confirm itself records nothing when the contents
    // or the change count are unknown.
    if (root)
        Confirm(moment);
    return root;
}

HTREEITEM CategoriesTreeMan::Fill(const std::vector<TreeItemShown>& categories)
{
    if (!m_tree)
        return nullptr;
    CTreeViewHandler handler(m_tree);
    kit::TreeView tree(m_tree);
    // The records are dropped before any item is deleted, so a fill that stops early leaves
    // nothing recorded as shown.
    Forget();
    tree.DeleteAllItems();
    HTREEITEM root = handler.InsertItem(TVI_ROOT, RootText().c_str(), 0);
    if (!root)
        return nullptr;
    // Each category comes after its parent, whose item is found by its ID.
    std::unordered_map<int, HTREEITEM> items;
    items.reserve(categories.size() + 1);
    // ID 0 maps to the root item, so top-level categories find their parent.
    items.emplace(0, root);
    std::vector<TreeItemShown> shown;
    shown.reserve(categories.size() + 1);
    shown.push_back(RootItem());
    for (const TreeItemShown& category : categories) {
        // A negative parent marks the root entry, which is already inserted.
        if (category.parent < 0)
            continue;
        HTREEITEM parent = category.parent == 0 ? root : nullptr;
        if (!parent) {
            auto found = items.find(category.parent);
            // A category whose parent was not inserted before it is dropped; its children then
            // find no parent either, so the whole branch goes.
            if (found == items.end())
                continue;
            parent = found->second;
        }
        if (HTREEITEM inserted = handler.InsertItem(parent, category.text.c_str(), category.data)) {
            // With a duplicate ID, emplace keeps the first item as the parent for later children.
            items.emplace(category.data, inserted);
            shown.push_back(category);
        }
    }
    tree.Expand(root);
    m_contents.Set(std::move(shown), std::move(items));
    return root;
}

std::vector<TreeItemShown> CategoriesTreeMan::ReadCategories()
{
    std::vector<TreeItemShown> categories;
    if (m_document) {
        // 0 starts out as read, so a category carrying ID 0 is skipped instead of being confused
        // with the root.
        std::unordered_set<int> read{0};
        ReadChildren(0, categories, read);
    }
    return categories;
}

void CategoriesTreeMan::ReadChildren(int parentId, std::vector<TreeItemShown>& categories,
                                     std::unordered_set<int>& read)
{
    std::vector<Category> children;
    m_document->GetSubCategories(parentId, children);
    for (const Category& child : children) {
        // A hidden category is never recursed into, so its children are left out with it.
        if (!m_document->IsCategoryVisible(child) || !read.insert(child.GetId()).second)
            continue;
        TreeItemShown shown;
        shown.parent = parentId;
        shown.data = child.GetId();
        shown.text = child.GetName();
        categories.push_back(std::move(shown));
        ReadChildren(child.GetId(), categories, read);
    }
}

bool CategoriesTreeMan::Shows(const std::vector<TreeItemShown>& categories) const
{
    if (!m_tree)
        return false;
    std::vector<TreeItemShown> items = categories;
    // The root item is added because the recorded contents include it.
    items.push_back(RootItem());
    return m_contents.Matches(std::move(items));
}

CategoriesTreeMan::Moment CategoriesTreeMan::Now() const
{
    Moment moment;
    if (m_document) {
        try {
            if (std::optional<PlanChanges::Counts> counts = m_document->GetDataManager().GetChangeCounts())
                moment.categoryChanges = counts->categories;
        } catch (const ComError&) {
            // A ComError leaves the count unknown, and both Confirm and ShowsAsOf refuse an
            // unknown count.
            moment.categoryChanges.reset();
        }
        moment.statusFilter = m_document->GetStatusFilter();
    }
    // The root text is part of the moment, so a change of language makes ShowsAsOf fail.
    moment.rootText = RootText();
    return moment;
}

void CategoriesTreeMan::Confirm(const Moment& moment)
{
    if (m_contents.IsKnown() && moment.categoryChanges)
        m_confirmed = moment;
    else
        m_confirmed.reset();
}

bool CategoriesTreeMan::ShowsAsOf(const Moment& now) const
{
    return m_tree && m_contents.IsKnown() && now.categoryChanges && m_confirmed && *m_confirmed == now;
}

std::wstring CategoriesTreeMan::RootText()
{
    return Resource::Translate(L"RootName");
}

TreeItemShown CategoriesTreeMan::RootItem()
{
    TreeItemShown root;
    root.parent = -1;
    root.data = 0;
    root.text = RootText();
    return root;
}
