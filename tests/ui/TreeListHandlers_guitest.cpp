// The tree handler on a tree of records (IDs as item data): selecting and finding by ID with the branches opened
// on the way, the walk in shown order, saving and restoring which items are open, the drop highlight and the
// child count; the list handler's selection.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <vector>
#include "kit/ListView.h"
#include "kit/TreeView.h"
#include "resources/resource.h"
#include "ui/CTreeViewHandler.h"
#include "ui/ListHandler.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"

namespace {

using testing_support::HostWindow;

// Root (1000)
//   Alpha (1)
//     Alpha-1 (11)
//       Alpha-1-a (111)
//       Alpha-1-b (112)
//     Alpha-2 (12)
//   Beta (2)
//     Beta-1 (21)
//   Gamma (3)
class TreeHandler : public testing::Test {
protected:
    // Builds a 400 by 400 tree control with ID 100 in the host and fills it in a scrambled order.
    // The sibling order checked later can then only come from the handler's sorting.
    void SetUp() override
    {
        tree = CTreeViewHandler(host.AddControl(WC_TREEVIEWW,
                                                TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                                                RECT{0, 0, 400, 400}, 100));
        ASSERT_TRUE(tree.GetTreeCtrl().IsWindow());
        // Inserted out of order: the handler sorts.
        root = tree.InsertItem(TVI_ROOT, L"Root", 1000);
        gamma = tree.InsertItem(root, L"Gamma", 3);
        alpha = tree.InsertItem(root, L"Alpha", 1);
        beta = tree.InsertItem(root, L"Beta", 2);
        alpha2 = tree.InsertItem(alpha, L"Alpha-2", 12);
        alpha1 = tree.InsertItem(alpha, L"Alpha-1", 11);
        alpha1b = tree.InsertItem(alpha1, L"Alpha-1-b", 112);
        alpha1a = tree.InsertItem(alpha1, L"Alpha-1-a", 111);
        beta1 = tree.InsertItem(beta, L"Beta-1", 21);
        // Items inserted with the child count asked back need the parent to answer.
        host.onNotify = [this](NMHDR* header) -> LRESULT {
            if (header->code == TVN_GETDISPINFOW) {
                auto* info = reinterpret_cast<NMTVDISPINFOW*>(header);
                if (info->item.mask & TVIF_CHILDREN)
                    tree.FillChildrenInfo(info);
            }
            return 0;
        };
    }

    // Starts at the control's root and follows GetNextVisibleItem until it returns null,
    // collecting each item's data. With only Root open this gives 1000, 1, 2, 3.
    std::vector<int> ShownOrder()
    {
        std::vector<int> ids;
        for (HTREEITEM item = tree.GetTreeCtrl().Root(); item; item = tree.GetNextVisibleItem(item))
            ids.push_back(tree.GetItemData(item));
        return ids;
    }
    // Collapses only the four items that have children; leaves have nothing to collapse.
    void CollapseAll()
    {
        for (HTREEITEM item : {root, alpha, alpha1, beta})
            tree.GetTreeCtrl().Collapse(item);
    }
    // Checks items in this fixed list's order, not the tree's order. The result is therefore 1000,
    // 1, 11, 2 whenever those four are open.
    std::vector<int> ExpandedNow()
    {
        std::vector<int> ids;
        for (HTREEITEM item : {root, alpha, alpha1, alpha2, alpha1a, alpha1b, beta, beta1, gamma})
            if (tree.IsExpanded(item))
                ids.push_back(tree.GetItemData(item));
        return ids;
    }

    // The host is declared before the tree, so it is constructed first, which SetUp needs, and
    // destroyed after the tree handler.
    HostWindow host{L"Tree handler"};
    CTreeViewHandler tree;
    // Filled by SetUp with the handles of the items drawn in the comment above the class.
    HTREEITEM root = nullptr, alpha = nullptr, alpha1 = nullptr, alpha1a = nullptr, alpha1b = nullptr,
              alpha2 = nullptr, beta = nullptr, beta1 = nullptr, gamma = nullptr;
};

TEST_F(TreeHandler, InsertsSortedWithImagesAndTheChildCountAskedBack)
{
    kit::TreeView control = tree.GetTreeCtrl();
    EXPECT_EQ(control.Child(root), alpha);
    EXPECT_EQ(control.NextSibling(alpha), beta);
    EXPECT_EQ(control.NextSibling(beta), gamma);
    EXPECT_EQ(control.Child(alpha1), alpha1a);
    // A branch item reads back the image pair 0 and 1.
    auto images = control.ItemImage(alpha);
    ASSERT_TRUE(images.has_value());
    EXPECT_EQ(images->first, 0);
    EXPECT_EQ(images->second, 1);

    // The answer to the tree's question about children.
    NMTVDISPINFOW info{};
    info.item.mask = TVIF_CHILDREN;
    struct Case {
        HTREEITEM item;
        int children;
    } cases[] = {{alpha, 1}, {alpha1, 1}, {alpha1a, 0}, {gamma, 0}};
    for (const Case& c : cases) {
        info.item.hItem = c.item;
        // Reset to an impossible value before each call, so a call that wrote nothing cannot pass
        // on a value left from the previous case.
        info.item.cChildren = -5;
        tree.FillChildrenInfo(&info);
        EXPECT_EQ(info.item.cChildren, c.children) << tree.GetItemData(c.item);
    }
    EXPECT_TRUE(tree.HasChildren(beta));
    EXPECT_FALSE(tree.HasChildren(beta1));
    // A null item reads as data 0, the same value the other getters use for "none".
    EXPECT_EQ(tree.GetItemData(nullptr), 0);

    const int icons[] = {IDI_CATEGORIES_PANE, IDI_PEOPLE_PANE, IDI_FIND};
    // Three icons are loaded into a 16 by 16 image list, and that list is also set on the control.
    HIMAGELIST images3 = tree.SetImageList(icons, 3);
    ASSERT_NE(images3, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(images3), 3);
    EXPECT_EQ(control.GetImageList(), images3);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(images3, &cx, &cy);
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
    tree.SelectByData(112);
    control.Expand(root);
    // The picture shows Alpha-1-b selected, with the branches down to it opened by SelectByData.
    testing_support::SaveScreenshot(host);
    // The list is detached from the control before it is destroyed, so the control holds no handle
    // to a destroyed list.
    control.SetImageList(nullptr);
    ImageList_Destroy(images3);
}

TEST_F(TreeHandler, SelectByDataOpensTheWayToTheItemAndZeroMeansTheTop)
{
    EXPECT_EQ(tree.GetSelectedData(), 0) << "nothing selected yet";
    EXPECT_EQ(tree.GetSelectedParentData(), 0);

    EXPECT_TRUE(tree.SelectByData(112));
    EXPECT_EQ(tree.GetSelectedData(), 112);
    EXPECT_EQ(tree.GetSelectedParentData(), 11);
    EXPECT_TRUE(tree.IsExpanded(alpha));
    EXPECT_TRUE(tree.IsExpanded(alpha1));

    // Data 0 selects the top item and still returns false. Callers therefore cannot use the return
    // value to tell "top selected" from "not found".
    EXPECT_FALSE(tree.SelectByData(0)) << "ID 0 stands for the top item and is no hit";
    EXPECT_EQ(tree.GetTreeCtrl().Selection(), root);
    EXPECT_EQ(tree.GetSelectedParentData(), 0) << "the top item has no parent";

    EXPECT_TRUE(tree.SelectByData(2));
    // A miss also moves the selection to the top item: Beta was selected just before, and
    // afterwards Root is.
    EXPECT_FALSE(tree.SelectByData(4711)) << "an ID that is not there";
    EXPECT_EQ(tree.GetTreeCtrl().Selection(), root);
    // Root carries 1000, yet searching for 1000 misses, because the search starts below the top
    // item.
    EXPECT_FALSE(tree.SelectByData(1000)) << "the top item's own data is not compared";

    // An empty tree answers false and selects nothing.
    tree.GetTreeCtrl().DeleteAllItems();
    // With no items there is no top item either, so even ID 0 leaves the selection null.
    EXPECT_FALSE(tree.SelectByData(0));
    EXPECT_EQ(tree.GetTreeCtrl().Selection(), nullptr);
}

TEST_F(TreeHandler, FindChildByDataOpensTheBranchDownToTheHitsParentButNotTheStart)
{
    CollapseAll();
    // The search starts at Root but is not limited to its direct children: 111 is two levels
    // further down.
    EXPECT_EQ(tree.FindChildByData(root, 111), alpha1a);
    EXPECT_TRUE(tree.IsExpanded(alpha));
    EXPECT_TRUE(tree.IsExpanded(alpha1));
    EXPECT_FALSE(tree.IsExpanded(root)) << "the start item stays as it was";
    EXPECT_FALSE(tree.IsExpanded(beta)) << "a branch searched in vain stays closed";

    CollapseAll();
    // A direct child of the start needs nothing opened, so every item stays collapsed.
    EXPECT_EQ(tree.FindChildByData(alpha, 11), alpha1) << "a child of the start itself opens nothing";
    EXPECT_EQ(ExpandedNow(), std::vector<int>{});
    EXPECT_EQ(tree.FindChildByData(root, 999), nullptr);
    EXPECT_EQ(ExpandedNow(), std::vector<int>{});
    // The search covers only the start's subtree: 111 lies under Alpha, not Beta, so starting at
    // Beta misses.
    EXPECT_EQ(tree.FindChildByData(beta, 111), nullptr) << "only below the start";
}

TEST_F(TreeHandler, WalkInShownOrderEntersOnlyOpenItemsAndEndsAfterTheLast)
{
    CollapseAll();
    kit::TreeView control = tree.GetTreeCtrl();
    EXPECT_EQ(ShownOrder(), std::vector<int>{1000});
    control.Expand(root);
    EXPECT_EQ(ShownOrder(), (std::vector<int>{1000, 1, 2, 3}));
    control.Expand(alpha);
    control.Expand(alpha1);
    EXPECT_EQ(ShownOrder(), (std::vector<int>{1000, 1, 11, 111, 112, 12, 2, 3}));
    EXPECT_EQ(tree.GetNextVisibleItem(gamma), nullptr) << "after the last shown item";
    // From Alpha-1-b, the last child of Alpha-1, the next shown item is Alpha-1's next sibling,
    // Alpha-2.
    EXPECT_EQ(tree.GetNextVisibleItem(alpha1b), alpha2) << "climbs to the parent's sibling";
    EXPECT_EQ(tree.GetNextVisibleItem(nullptr), nullptr);

    // A null start means "begin at the top item", and that item itself is compared.
    EXPECT_EQ(tree.FindVisibleItemByData(nullptr, 1000), root) << "from the top item itself";
    EXPECT_EQ(tree.FindVisibleItemByData(alpha, 12), alpha2);
    // From a given item the search looks only at items shown after it; Alpha-1 comes before
    // Alpha-2, so it is not found.
    EXPECT_EQ(tree.FindVisibleItemByData(alpha2, 11), nullptr) << "only after the given item";
    // Beta-1 is under the collapsed Beta, so the walk over shown items never reaches it.
    EXPECT_EQ(tree.FindVisibleItemByData(nullptr, 21), nullptr) << "inside a closed branch";

    // An item left marked open after its last child went shows nothing below it; the walk goes on after it.
    control.Expand(beta);
    // Beta keeps its expanded state after its only child is deleted; the walk must treat it as
    // having nothing below it.
    control.DeleteItem(beta1);
    EXPECT_EQ(ShownOrder(), (std::vector<int>{1000, 1, 11, 111, 112, 12, 2, 3}));
}

TEST_F(TreeHandler, ExpandedItemsComeBackOpenSkippingOnesThatWentAway)
{
    kit::TreeView control = tree.GetTreeCtrl();
    for (HTREEITEM item : {root, alpha, alpha1, beta})
        control.Expand(item);
    std::vector<int> open;
    tree.GetExpandedData(open);
    // Open items are reported in shown order: Root, Alpha, Alpha-1, then Beta.
    EXPECT_EQ(open, (std::vector<int>{1000, 1, 11, 2}));

    CollapseAll();
    ASSERT_EQ(ExpandedNow(), std::vector<int>{});
    tree.ExpandByData(open);
    EXPECT_EQ(ExpandedNow(), (std::vector<int>{1000, 1, 11, 2}));

    // Alpha-1 is gone (with its children): the IDs after it still open.
    CollapseAll();
    control.DeleteItem(alpha1);
    // ID 11 no longer exists and is skipped, and the IDs after it in the list are still applied,
    // so Beta opens. Its children 111 and 112 were deleted with it.
    tree.ExpandByData(open);
    EXPECT_EQ(ExpandedNow(), (std::vector<int>{1000, 1, 2}));
    std::vector<int> again;
    tree.GetExpandedData(again);
    EXPECT_EQ(again, (std::vector<int>{1000, 1, 2}));
}

TEST_F(TreeHandler, DropHighlightOnlyOnAnItemsLabelOrIcon)
{
    kit::TreeView control = tree.GetTreeCtrl();
    control.Expand(root);
    control.Expand(alpha);
    // Waits until the control is visible before item rectangles and hit tests are read.
    ASSERT_TRUE(testing_support::PumpUntil([&] { return control.IsVisible(); }));
    auto label = control.ItemRect(beta, true);
    ASSERT_TRUE(label.has_value());
    // The centre of Beta's rectangle, asked for with true, lies on its label.
    POINT onLabel{(label->left + label->right) / 2, (label->top + label->bottom) / 2};
    tree.HighlightDropTarget(onLabel);
    EXPECT_EQ(control.DropHighlight(), beta);

    auto other = control.ItemRect(alpha2, true);
    ASSERT_TRUE(other.has_value());
    POINT beside{other->right + 60, (other->top + other->bottom) / 2};
    // Guards the premise: the point 60 pixels right of Alpha-2 must really miss label, icon and
    // state icon, or the next check would test something else.
    ASSERT_FALSE(control.HitTest(beside).flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON | TVHT_ONITEMSTATEICON));
    tree.HighlightDropTarget(beside);
    EXPECT_EQ(control.DropHighlight(), beta) << "beside a label nothing changes";
    // y 390 in the 400-high control lies below the last shown item.
    POINT below{onLabel.x, 390};
    tree.HighlightDropTarget(below);
    EXPECT_EQ(control.DropHighlight(), beta) << "below every item nothing changes";

    auto alpha2Label = control.ItemRect(alpha2, true);
    // Two pixels inside the left end of Alpha-2's rectangle, still on the label, moves the
    // highlight off Beta.
    tree.HighlightDropTarget(POINT{alpha2Label->left + 2, (alpha2Label->top + alpha2Label->bottom) / 2});
    EXPECT_EQ(control.DropHighlight(), alpha2);
}

class ListSelection : public testing::Test {
protected:
    // Builds a 300 by 200 report list with five rows, "Row 0" to "Row 4", each carrying its index
    // as data. The handler is attached after the rows exist.
    void SetUp() override
    {
        list = host.AddControl(WC_LISTVIEWW, LVS_REPORT | LVS_SHOWSELALWAYS, RECT{0, 0, 300, 200}, 101);
        list.InsertColumn(0, L"Task", 200);
        for (int i = 0; i < 5; ++i)
            list.InsertItem(i, L"Row " + std::to_wstring(i), i);
        handler = ListHandler(list);
    }
    std::vector<int> Selected()
    {
        std::vector<int> rows;
        for (int i = 0; i < list.ItemCount(); ++i)
            if (list.IsSelected(i))
                rows.push_back(i);
        return rows;
    }
    // Returns -1 when no row has the focus.
    int Focused() { return list.NextItem(-1, LVNI_FOCUSED).value_or(-1); }

    HostWindow host{L"List handler"};
    kit::ListView list;
    ListHandler handler;
};

TEST_F(ListSelection, SelectAddsClearsOrIgnoresByIndex)
{
    EXPECT_EQ(handler.GetSelectedIndex(), -1);
    handler.Select(3);
    handler.Select(1);
    // Select adds a row to the selection and does not replace it, and the row selected last gets
    // the focus.
    EXPECT_EQ(Selected(), (std::vector<int>{1, 3})) << "a row joins the selection";
    EXPECT_EQ(Focused(), 1);
    EXPECT_EQ(handler.GetSelectedIndex(), 1) << "the first selected row";

    // Five rows make 5 the first invalid index; 5 and 99 leave both selection and focus unchanged.
    handler.Select(5);
    handler.Select(99);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 3})) << "an index at or past the count does nothing";
    EXPECT_EQ(Focused(), 1);

    handler.Select(-1);
    EXPECT_EQ(Selected(), std::vector<int>{}) << "a negative index clears the selection";
    EXPECT_EQ(handler.GetSelectedIndex(), -1);

    handler.SelectAll();
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2, 3, 4}));
    // SelectAll leaves the focus on the last row, index 4.
    EXPECT_EQ(Focused(), 4) << "the last row ends up focused";
}

} // namespace
