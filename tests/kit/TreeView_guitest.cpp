// kit::TreeView on a tree in a test window: inserting and walking, texts and data, expanding and the visible
// order, selection and drop highlight, hit tests and rectangles, label editing.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "kit/TreeView.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"

using testing_support::HostWindow;

namespace {

// Each test gets a fresh host window with a tree view holding the five items sketched below. The
// third InsertItem argument becomes the item's data, and the handles are kept so that tests can
// compare what the walkers return.
class TreeViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        // TVS_EDITLABELS is needed by the label-edit test; check boxes are added later by changing
        // the style.
        tree = host.AddControl(WC_TREEVIEWW,
                               TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_EDITLABELS,
                               RECT{10, 10, 310, 330}, 200);
        ASSERT_TRUE(tree.IsWindow());
        // Work (1) { Report (11), Calls (12) { Ann (121) } }, Home (2)
        work = tree.InsertItem(TVI_ROOT, L"Work", 1);
        home = tree.InsertItem(TVI_ROOT, L"Home", 2);
        report = tree.InsertItem(work, L"Report", 11);
        calls = tree.InsertItem(work, L"Calls", 12);
        ann = tree.InsertItem(calls, L"Ann", 121);
        // A fatal failure in SetUp skips the test body, so no test runs on a partly built tree.
        ASSERT_TRUE(work && home && report && calls && ann);
    }
    // Texts from an item on with one way of walking.
    std::vector<std::wstring> Walk(HTREEITEM from, HTREEITEM (kit::TreeView::*next)(HTREEITEM) const) const
    {
        std::vector<std::wstring> texts;
        // Starts at from and applies the given member step until it returns null. NextSibling
        // gives one level, ParentItem gives the chain up to a root, and NextVisible gives the
        // shown order. A null start gives an empty list.
        for (HTREEITEM item = from; item; item = (tree.*next)(item))
            texts.push_back(tree.ItemText(item));
        return texts;
    }

    HostWindow host{L"Tree view"};
    kit::TreeView tree;
    HTREEITEM work = nullptr, home = nullptr, report = nullptr, calls = nullptr, ann = nullptr;
};

using Texts = std::vector<std::wstring>;

} // namespace

TEST_F(TreeViewTest, InsertsAndWalksWithTextsAndData)
{
    // Count includes collapsed children: 2 roots plus 3 items below them.
    EXPECT_EQ(tree.Count(), 5);
    EXPECT_EQ(tree.Root(), work);
    EXPECT_EQ(Walk(tree.Root(), &kit::TreeView::NextSibling), (Texts{L"Work", L"Home"}));
    EXPECT_EQ(Walk(tree.Child(work), &kit::TreeView::NextSibling), (Texts{L"Report", L"Calls"}));
    // ParentItem climbs Ann, then Calls, then Work, and stops at null above the root.
    EXPECT_EQ(Walk(ann, &kit::TreeView::ParentItem), (Texts{L"Ann", L"Calls", L"Work"}));
    EXPECT_EQ(tree.PrevSibling(calls), report);
    // The walkers return null at every edge: no earlier sibling, no child, no parent.
    EXPECT_EQ(tree.PrevSibling(report), nullptr);
    EXPECT_EQ(tree.Child(report), nullptr);
    EXPECT_EQ(tree.ParentItem(work), nullptr);

    struct Case {
        HTREEITEM item;
        LPARAM data;
    };
    // Each item's data equals the third argument given to InsertItem in SetUp.
    for (Case c : {Case{work, 1}, Case{home, 2}, Case{report, 11}, Case{calls, 12}, Case{ann, 121}})
        EXPECT_EQ(tree.ItemData(c.item), c.data) << testing::PrintToString(tree.ItemText(c.item));
    // A null item gives 0 and an empty text rather than an error.
    EXPECT_EQ(tree.ItemData(nullptr), 0);
    EXPECT_EQ(tree.ItemText(nullptr), L"");
    EXPECT_TRUE(tree.SetItemData(ann, 9));
    EXPECT_EQ(tree.ItemData(ann), 9);
    // Lengths on either side of 256, and one far past it, check that texts of each length come
    // back whole.
    for (size_t length : {255u, 256u, 1500u}) {
        std::wstring text(length, L'y');
        ASSERT_TRUE(tree.SetItemText(home, text));
        EXPECT_EQ(tree.ItemText(home), text) << length;
    }
    // Restores the text because the root walk below expects "Home".
    tree.SetItemText(home, L"Home");

    // Places: first, after an item, sorted.
    HTREEITEM first = tree.InsertItem(work, L"Agenda", 10, TVI_FIRST);
    HTREEITEM after = tree.InsertItem(work, L"Budget", 13, report);
    HTREEITEM sorted = tree.InsertItem(TVI_ROOT, L"Garden", 3, TVI_SORT);
    EXPECT_EQ(Walk(tree.Child(work), &kit::TreeView::NextSibling), (Texts{L"Agenda", L"Report", L"Budget", L"Calls"}));
    EXPECT_EQ(Walk(tree.Root(), &kit::TreeView::NextSibling), (Texts{L"Garden", L"Work", L"Home"}))
        << "before the first item it sorts before; the others stay out of order";
    EXPECT_TRUE(first && after && sorted);

    // The tree now holds 8 items, and deleting Calls takes Ann with it, leaving 6.
    EXPECT_TRUE(tree.DeleteItem(calls));
    EXPECT_EQ(tree.Count(), 6) << "the item and its child went";
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_EQ(tree.Root(), nullptr);
}

TEST_F(TreeViewTest, ExpandingChangesTheVisibleOrderAndSelectionAndDropHighlightMove)
{
    // Items start collapsed, so only the two roots are shown.
    EXPECT_FALSE(tree.IsExpanded(work));
    EXPECT_EQ(Walk(tree.FirstVisible(), &kit::TreeView::NextVisible), (Texts{L"Work", L"Home"}));
    EXPECT_TRUE(tree.Expand(work));
    EXPECT_TRUE(tree.IsExpanded(work));
    EXPECT_EQ(Walk(tree.FirstVisible(), &kit::TreeView::NextVisible), (Texts{L"Work", L"Report", L"Calls", L"Home"}));
    // EnsureVisible expands every ancestor of Ann, which is why Calls is open afterwards.
    tree.EnsureVisible(ann);
    EXPECT_TRUE(tree.IsExpanded(calls));
    EXPECT_EQ(Walk(tree.FirstVisible(), &kit::TreeView::NextVisible),
              (Texts{L"Work", L"Report", L"Calls", L"Ann", L"Home"}));
    // The item shown just above Home is the deepest open descendant of Work, which is Ann.
    EXPECT_EQ(tree.PrevVisible(home), ann);
    EXPECT_TRUE(tree.Collapse(work));
    // Collapsing Work hides its children, so the next item shown after it is Home.
    EXPECT_EQ(tree.NextVisible(work), home);
    // TVE_TOGGLE opens Work again because it was collapsed.
    EXPECT_TRUE(tree.Expand(work, TVE_TOGGLE));
    EXPECT_TRUE(tree.IsExpanded(work));

    // An item with children still to come shows a button.
    HTREEITEM later = tree.InsertItem(TVI_ROOT, L"Later", 4);
    // Marks Later as having children although none are inserted. The raw TVM_GETITEMW below reads
    // cChildren straight from the control.
    EXPECT_TRUE(tree.SetHasChildren(later, true));
    TVITEMW info{};
    info.mask = TVIF_CHILDREN;
    info.hItem = later;
    tree.Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.cChildren, 1);

    // Nothing is selected in a fresh fixture.
    EXPECT_EQ(tree.Selection(), nullptr);
    EXPECT_TRUE(tree.Select(report));
    EXPECT_EQ(tree.Selection(), report);
    EXPECT_TRUE(tree.ItemState(report, TVIS_SELECTED));
    // The host records the notifications it received; selecting sends TVN_SELCHANGEDW to it.
    EXPECT_TRUE(host.Received(TVN_SELCHANGEDW));
    EXPECT_TRUE(tree.Select(nullptr));
    EXPECT_EQ(tree.Selection(), nullptr);
    // Reselects Report so the drop highlight below can be seen to leave the selection alone.
    tree.Select(report);

    EXPECT_TRUE(tree.SelectDropTarget(home));
    EXPECT_EQ(tree.DropHighlight(), home);
    EXPECT_TRUE(tree.ItemState(home, TVIS_DROPHILITED));
    EXPECT_EQ(tree.Selection(), report) << "the drop highlight is apart from the selection";
    testing_support::SaveScreenshot(host);
    EXPECT_TRUE(tree.SelectDropTarget(nullptr));
    EXPECT_EQ(tree.DropHighlight(), nullptr);
    EXPECT_FALSE(tree.ItemState(home, TVIS_DROPHILITED));

    // SetItemState takes the new state and then a mask. With the mask TVIS_BOLD, a state of
    // TVIS_BOLD sets the flag and a state of 0 clears it. ItemState returns only the masked bits.
    EXPECT_TRUE(tree.SetItemState(home, TVIS_BOLD, TVIS_BOLD));
    EXPECT_EQ(tree.ItemState(home, TVIS_BOLD), static_cast<UINT>(TVIS_BOLD));
    EXPECT_TRUE(tree.SetItemState(home, 0, TVIS_BOLD));
    EXPECT_EQ(tree.ItemState(home, TVIS_BOLD), 0u);
}

TEST_F(TreeViewTest, HitTestsAndRectanglesFollowWhatShows)
{
    // Opening Work shows Calls; Ann stays hidden because Calls is still collapsed.
    tree.Expand(work);
    // Without the flag the rectangle covers the whole row; with true it covers only the text.
    std::optional<RECT> row = tree.ItemRect(calls);
    std::optional<RECT> text = tree.ItemRect(calls, true);
    ASSERT_TRUE(row && text);
    EXPECT_EQ(row->left, 0) << "the row spans the tree";
    EXPECT_GT(text->left, 0);
    EXPECT_EQ(tree.ItemRect(ann), std::nullopt) << "Calls is collapsed";
    EXPECT_EQ(tree.ItemRect(nullptr), std::nullopt);

    // The centre of the text rectangle hits Calls on its label, not on its button.
    kit::TreeViewHit onText = tree.HitTest(POINT{(text->left + text->right) / 2, (text->top + text->bottom) / 2});
    EXPECT_EQ(onText.item, calls);
    EXPECT_TRUE(onText.OnItem());
    EXPECT_FALSE(onText.OnButton());

    // The button sits left of the text, one indent in from it.
    int indent = static_cast<int>(tree.Send(TVM_GETINDENT));
    // The button is drawn in the column just before the label. A point half an indent plus 2
    // pixels left of the text lands inside that column on the same row.
    kit::TreeViewHit onButton = tree.HitTest(POINT{text->left - indent / 2 - 2, (text->top + text->bottom) / 2});
    EXPECT_EQ(onButton.item, calls);
    EXPECT_TRUE(onButton.OnButton());

    // Only four rows are shown, so y 300 in a control 320 high lies below the last one.
    kit::TreeViewHit empty = tree.HitTest(POINT{100, 300});
    EXPECT_EQ(empty.item, nullptr);
    EXPECT_FALSE(empty.OnItem());
    EXPECT_TRUE(empty.flags & TVHT_NOWHERE);
}

TEST_F(TreeViewTest, LabelEditsOpenGiveTheirBoxAndEndCancelledOrTaken)
{
    std::vector<std::wstring> ended;
    // Records each end of an edit. A null pszText means the edit was cancelled; returning TRUE
    // lets the tree take the new text.
    host.onNotify = [&](NMHDR* header) -> LRESULT {
        if (header->code == TVN_ENDLABELEDITW) {
            auto* info = reinterpret_cast<NMTVDISPINFOW*>(header);
            ended.push_back(info->item.pszText ? info->item.pszText : L"<cancelled>");
            return TRUE; // take the text
        }
        return 0;
    };
    // No edit box exists before an edit begins.
    EXPECT_FALSE(tree.EditControl().IsWindow());
    SetFocus(tree);
    kit::Window edit = tree.EditLabel(home);
    ASSERT_TRUE(edit.IsWindow());
    EXPECT_EQ(tree.EditControl().m_hWnd, edit.m_hWnd);
    EXPECT_EQ(edit.Text(), L"Home");
    EXPECT_TRUE(host.Received(TVN_BEGINLABELEDITW));
    edit.SetText(L"Not taken");
    tree.CancelEditLabel();
    // Lets queued messages run so the edit box is destroyed and the end notification has arrived
    // before the checks.
    testing_support::PumpPending();
    EXPECT_FALSE(edit.IsWindow());
    // A cancelled edit leaves the text as it was, whatever was typed into the box.
    EXPECT_EQ(tree.ItemText(home), L"Home");
    EXPECT_EQ(ended, (Texts{L"<cancelled>"})) << "one notification, without text";

    edit = tree.EditLabel(home);
    ASSERT_TRUE(edit.IsWindow());
    edit.SetText(L"House");
    testing_support::SaveScreenshot(host);
    // Ending the edit at once keeps the typed text. Because the host returned TRUE, the item takes
    // "House".
    EXPECT_TRUE(tree.EndEditLabelNow());
    testing_support::PumpPending();
    EXPECT_FALSE(edit.IsWindow());
    EXPECT_EQ(ended.back(), L"House");
    EXPECT_EQ(tree.ItemText(home), L"House");
}

TEST_F(TreeViewTest, CheckBoxesAndImages)
{
    // Check boxes are turned on after the items exist. Each root is set unchecked first so that
    // both have a check state before the checks below.
    tree.ModifyStyle(0, TVS_CHECKBOXES);
    for (HTREEITEM item : {work, home})
        EXPECT_TRUE(tree.SetChecked(item, false));
    EXPECT_TRUE(tree.SetChecked(home, true));
    EXPECT_TRUE(tree.IsChecked(home));
    EXPECT_FALSE(tree.IsChecked(work));
    EXPECT_TRUE(tree.SetChecked(home, false));
    EXPECT_FALSE(tree.IsChecked(home));

    // The first number is the image and the second the selected image; ItemImage returns them as a
    // pair.
    EXPECT_TRUE(tree.SetItemImage(report, 2, 3));
    ASSERT_TRUE(tree.ItemImage(report).has_value());
    EXPECT_EQ(tree.ItemImage(report)->first, 2);
    EXPECT_EQ(tree.ItemImage(report)->second, 3);
    HTREEITEM withImage = tree.InsertItem(TVI_ROOT, L"Pictured", 5, TVI_LAST, 4);
    EXPECT_EQ(tree.ItemImage(withImage), std::make_optional(std::make_pair(4, 4))) << "the selected image too";
    // A null item has no images.
    EXPECT_EQ(tree.ItemImage(nullptr), std::nullopt);
}

namespace {

// A tree of many items (so that it scrolls), filled and given a selection with drawing off.
template <class Scope>
void FillQuietly(kit::TreeView tree)
{
    // The scope object lives for the whole fill, so drawing stays off until the function returns.
    Scope drawOnce(tree);
    // 40 groups of 12 items give 520 items. Every third group (0, 3, up to 39, so 14 groups) is
    // expanded, which makes the tree far taller than its window.
    for (int group = 0; group < 40; ++group) {
        HTREEITEM parent = tree.InsertItem(TVI_ROOT, (L"Group " + std::to_wstring(group)).c_str(), group);
        HTREEITEM last = nullptr;
        for (int i = 0; i < 12; ++i)
            last = tree.InsertItem(parent, (L"Item " + std::to_wstring(group) + L"." + std::to_wstring(i)).c_str(),
                                   group * 100 + i);
        if (group % 3 == 0)
            tree.Expand(parent);
        // Group 6 is also expanded (6 % 3 is 0), and its last item, "Item 6.11", is selected.
        if (group == 6)
            tree.Select(last);
    }
}

} // namespace

// Turned back on while marked hidden, drawing leaves the tree as a plain turning on does: shown (or still hidden),
// with the same scroll bars, first item and selection, and drawn alike.
TEST(QuietRedrawScope, LeavesATreeAsNoRedrawScopeDoes)
{
    HostWindow host{L"Quiet redraw", RECT{40, 40, 700, 420}};
    const DWORD style = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    kit::TreeView plain(host.AddControl(WC_TREEVIEWW, style, RECT{10, 10, 310, 330}, 201));
    kit::TreeView quiet(host.AddControl(WC_TREEVIEWW, style, RECT{330, 10, 630, 330}, 202));
    // Shares the rectangle of the plain tree, but it is hidden before anything is drawn.
    kit::TreeView hidden(host.AddControl(WC_TREEVIEWW, style, RECT{10, 10, 310, 330}, 203));
    ASSERT_TRUE(plain.IsWindow() && quiet.IsWindow() && hidden.IsWindow());
    ShowWindow(hidden, SW_HIDE);
    // Both compared trees must be on screen before filling, so the scopes act on visible windows.
    ASSERT_TRUE(testing_support::PumpUntil([&] { return plain.IsVisible() && quiet.IsVisible(); }));

    FillQuietly<kit::NoRedrawScope>(plain);
    FillQuietly<kit::QuietRedrawScope>(quiet);
    FillQuietly<kit::QuietRedrawScope>(hidden);
    // Gives the trees time to finish the painting and layout that were put off while drawing was
    // off.
    testing_support::PumpFor(100);

    EXPECT_TRUE(quiet.IsVisible());
    // Turning drawing back on did not show the hidden tree.
    EXPECT_FALSE(IsWindowVisible(hidden));
    // Only visibility and the two scroll-bar styles are compared, not the whole style.
    const LONG_PTR kept = WS_VISIBLE | WS_VSCROLL | WS_HSCROLL;
    EXPECT_EQ(GetWindowLongPtrW(quiet, GWL_STYLE) & kept, GetWindowLongPtrW(plain, GWL_STYLE) & kept);
    EXPECT_TRUE(GetWindowLongPtrW(quiet, GWL_STYLE) & WS_VSCROLL) << "the tree is taller than its window";
    for (int bar : {SB_VERT, SB_HORZ}) {
        // Compares the range, page size and position of each bar.
        SCROLLINFO a{sizeof a, SIF_ALL}, b{sizeof b, SIF_ALL};
        GetScrollInfo(plain, bar, &a);
        GetScrollInfo(quiet, bar, &b);
        EXPECT_EQ(std::vector<int>({a.nMin, a.nMax, static_cast<int>(a.nPage), a.nPos}),
                  std::vector<int>({b.nMin, b.nMax, static_cast<int>(b.nPage), b.nPos}))
            << (bar == SB_VERT ? "vertical" : "horizontal");
    }
    EXPECT_EQ(quiet.ItemText(quiet.Selection()), L"Item 6.11");
    EXPECT_EQ(quiet.ItemText(quiet.Selection()), plain.ItemText(plain.Selection()));
    // Reads the first shown item with the raw message instead of the wrapper.
    auto firstShown = [](kit::TreeView tree) {
        return tree.ItemText(reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0)));
    };
    EXPECT_EQ(firstShown(quiet), firstShown(plain));

    testing_support::WindowImage a = testing_support::RenderWindow(plain);
    testing_support::WindowImage b = testing_support::RenderWindow(quiet);
    ASSERT_FALSE(a.Empty());
    EXPECT_EQ(a.Width(), b.Width());
    EXPECT_EQ(a.Height(), b.Height());
    // Both trees have the same size, so equal pixel data means they are drawn alike.
    EXPECT_TRUE(a.Pixels() == b.Pixels()) << "both trees are drawn alike";
    testing_support::SaveScreenshot(host);
}
