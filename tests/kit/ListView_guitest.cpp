// kit::ListView on a report list in a test window: columns, items with their texts and data, states and check
// boxes, sorting and the header's arrow, hit tests and label editing.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "kit/ImageList.h"
#include "kit/ListView.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"

using testing_support::HostWindow;

namespace {

constexpr int kListId = 100;

// Each test gets its own host window. Make must run first, because Fill, Names and the tests all
// use list.
class ListViewTest : public testing::Test {
protected:
    // LVS_SHOWSELALWAYS keeps the selection drawn while the list lacks focus. Extended styles are
    // set only when some are given. The column widths 200, 100 and 80 are relied on by the hit
    // tests, which expect the third column to start at 300.
    void Make(DWORD style, DWORD extended = 0)
    {
        list = host.AddControl(WC_LISTVIEWW, LVS_REPORT | LVS_SHOWSELALWAYS | style, RECT{10, 10, 470, 310}, kListId);
        ASSERT_TRUE(list.IsWindow());
        if (extended)
            list.SetExtendedStyle(extended);
        ASSERT_EQ(list.InsertColumn(0, L"Task", 200), 0);
        ASSERT_EQ(list.InsertColumn(1, L"Priority", 100), 1);
        ASSERT_EQ(list.InsertColumn(2, L"Hours", 80, LVCFMT_RIGHT), 2);
    }
    // Rows of {name, priority, hours} with data 100, 101, ...
    void Fill(const std::vector<std::vector<std::wstring>>& rows)
    {
        // Both ItemCount calls are evaluated before InsertItem runs. The row appended as the nth
        // row therefore gets data 100 + n, with n counting from 0. Cells from column 1 on are set
        // afterwards; column 0 is the item's own text.
        for (const auto& row : rows) {
            int index = list.InsertItem(list.ItemCount(), row[0], 100 + list.ItemCount());
            ASSERT_GE(index, 0);
            for (int column = 1; column < static_cast<int>(row.size()); ++column)
                ASSERT_TRUE(list.SetItemText(index, column, row[static_cast<size_t>(column)]));
        }
    }
    // Column-0 texts in display order, used to check the sorts.
    std::vector<std::wstring> Names() const
    {
        std::vector<std::wstring> names;
        for (int i = 0; i < list.ItemCount(); ++i)
            names.push_back(list.ItemText(i));
        return names;
    }

    HostWindow host{L"List view"};
    kit::ListView list;
};

// Hours are stored as text. Compared as text they order "1", "12", "2", "3"; the numeric sort
// below must give 1, 2, 3, 12.
const std::vector<std::vector<std::wstring>> kRows = {
    {L"Write report", L"High", L"3"}, {L"Call Ann", L"Low", L"1"}, {L"Plan week", L"Medium", L"2"},
    {L"Backup", L"Low", L"12"}};

} // namespace

TEST_F(ListViewTest, ColumnsItemsTextsAndData)
{
    Make(0);
    Fill(kRows);
    testing_support::SaveScreenshot(host);
    EXPECT_EQ(list.ColumnCount(), 3);
    EXPECT_EQ(list.ColumnText(1), L"Priority");
    EXPECT_EQ(list.ColumnWidth(0), 200);
    EXPECT_TRUE(list.SetColumnWidth(0, 150));
    EXPECT_EQ(list.ColumnWidth(0), 150);
    EXPECT_TRUE(list.SetColumnText(2, L"Estimate"));
    // The list's column text and LVCFMT_RIGHT show up in its header as the item text and
    // HDF_RIGHT.
    EXPECT_EQ(list.Header().ItemText(2), L"Estimate");
    EXPECT_EQ(list.Header().ItemFormat(2).value_or(0) & HDF_JUSTIFYMASK, HDF_RIGHT);

    ASSERT_EQ(list.ItemCount(), 4);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(list.ItemText(row, column), kRows[static_cast<size_t>(row)][static_cast<size_t>(column)]);
        EXPECT_EQ(list.ItemData(row), 100 + row);
    }
    EXPECT_EQ(list.ItemText(9), L"") << "no such row";
    EXPECT_EQ(list.ItemData(9), 0);

    // Texts of any length come back whole, at the buffer sizes' edges too.
    for (size_t length : {255u, 256u, 1023u, 5000u}) {
        std::wstring text(length, L'x');
        text.back() = L'!';
        ASSERT_TRUE(list.SetItemText(1, 1, text));
        EXPECT_EQ(list.ItemText(1, 1), text) << length;
    }

    // Row n holds data 100 + n, so 102 is row 2. The start row itself is not searched, so starting
    // at 2 finds nothing.
    EXPECT_EQ(list.FindItemByData(102), 2);
    EXPECT_EQ(list.FindItemByData(102, 2), std::nullopt) << "the search starts after start";
    EXPECT_EQ(list.FindItemByData(555), std::nullopt);
    EXPECT_TRUE(list.SetItemData(3, 555));
    EXPECT_EQ(list.FindItemByData(555), 3);
    // Inserting at 0 with data 7 shifts every row down, and deleting it again restores the rows
    // for the checks below.
    EXPECT_EQ(list.InsertItem(0, L"First", 7), 0);
    EXPECT_EQ(list.ItemText(1), L"Write report") << "the rows after it move down";
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_FALSE(list.DeleteItem(9));
    EXPECT_EQ(list.ItemImage(0), 0) << "an item inserted without an image shows the first";
    EXPECT_TRUE(list.SetItemImage(0, 3));
    EXPECT_EQ(list.ItemImage(0), 3);
    EXPECT_EQ(list.ItemImage(9), std::nullopt);
    // Deleting Priority moves Hours into column 1, so row 0, Write report, reads "3" there.
    EXPECT_TRUE(list.DeleteColumn(1));
    EXPECT_EQ(list.ColumnCount(), 2);
    EXPECT_EQ(list.ItemText(0, 1), L"3") << "the hours moved into the second column";
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.ItemCount(), 0);
}

TEST_F(ListViewTest, SelectionFocusAndCheckBoxes)
{
    Make(0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    Fill(kRows);
    EXPECT_TRUE(list.ExtendedStyle() & LVS_EX_CHECKBOXES);
    EXPECT_EQ(list.FirstSelected(), std::nullopt);
    EXPECT_EQ(list.SelectedCount(), 0);

    // Select adds to the selection without clearing other rows, so two rows end up selected.
    EXPECT_TRUE(list.Select(1));
    EXPECT_TRUE(list.Select(3));
    EXPECT_EQ(list.SelectedCount(), 2);
    EXPECT_EQ(list.FirstSelected(), 1);
    EXPECT_EQ(list.NextItem(1, LVNI_SELECTED), 3);
    EXPECT_EQ(list.NextItem(3, LVNI_SELECTED), std::nullopt);
    EXPECT_TRUE(list.IsSelected(3));
    EXPECT_TRUE(list.Select(3, false));
    EXPECT_FALSE(list.IsSelected(3));

    // SelectOnly clears other rows and also gives the row the focus. An out-of-range row fails.
    EXPECT_TRUE(list.SelectOnly(2));
    EXPECT_EQ(list.SelectedCount(), 1);
    EXPECT_EQ(list.FirstSelected(), 2);
    EXPECT_EQ(list.FocusedItem(), 2);
    EXPECT_EQ(list.ItemState(2, LVIS_SELECTED | LVIS_FOCUSED), static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_FALSE(list.SelectOnly(7));
    // The changes above must have reached the host as LVN_ITEMCHANGED notifications.
    EXPECT_TRUE(host.Received(LVN_ITEMCHANGED));
    EXPECT_TRUE(list.SetItemState(-1, 0, LVIS_SELECTED)) << "-1: every row";
    EXPECT_EQ(list.SelectedCount(), 0);

    // Check boxes, with and without a selection in between: the check stays apart from the selection.
    struct Step {
        int row;
        bool checked;
    };
    // Row 0 is checked and then unchecked, and rows 2 and 3 are checked, giving false, false,
    // true, true. The selection moves to each row between steps.
    for (Step step : {Step{0, true}, Step{2, true}, Step{0, false}, Step{3, true}}) {
        EXPECT_TRUE(list.SetChecked(step.row, step.checked));
        list.SelectOnly(step.row);
    }
    const bool expected[] = {false, false, true, true};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(list.IsChecked(row), expected[row]) << row;
    // Scrolling to the last row leaves the top row at 0, so no scrolling was needed.
    EXPECT_TRUE(list.EnsureVisible(3));
    EXPECT_EQ(list.TopIndex(), 0);
    testing_support::SaveScreenshot(host);
}

TEST_F(ListViewTest, SortsByDataAndByRowAndShowsOneArrowInTheHeader)
{
    Make(0);
    Fill(kRows);
    // By data, highest first.
    EXPECT_TRUE(list.SortItems([](LPARAM a, LPARAM b) { return a > b ? -1 : a < b ? 1 : 0; }));
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Backup", L"Plan week", L"Call Ann", L"Write report"}));
    // By the hours as numbers: the comparison gets rows and reads their cells.
    EXPECT_TRUE(list.SortRows([&](int a, int b) {
        int ha = std::stoi(list.ItemText(a, 2)), hb = std::stoi(list.ItemText(b, 2));
        return ha - hb;
    }));
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Call Ann", L"Plan week", L"Write report", L"Backup"}));
    EXPECT_EQ(list.ItemData(0), 101) << "the data moves with its row";
    // By priority: equal rows keep their order.
    EXPECT_TRUE(list.SortRows([&](int a, int b) { return list.ItemText(a, 1).compare(list.ItemText(b, 1)); }));
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Write report", L"Call Ann", L"Backup", L"Plan week"}));
    // The plain callback form, with its context.
    struct Order {
        static int CALLBACK ByDataFrom(LPARAM a, LPARAM b, LPARAM pivot)
        {
            // This is each value's distance after the pivot, modulo 4. With pivot 102 the values
            // 102, 103, 100, 101 map to 0, 1, 2, 3. The + 4 keeps the left operand non-negative
            // for data down to 100.
            return static_cast<int>((a - pivot + 4) % 4 - (b - pivot + 4) % 4);
        }
    };
    EXPECT_TRUE(list.SortItems(Order::ByDataFrom, 102));
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Plan week", L"Backup", L"Write report", L"Call Ann"}));
    // Rows holding the same data cannot be placed by it: nothing moves.
    list.SetItemData(3, 100);
    EXPECT_FALSE(list.SortRows([&](int a, int b) { return list.ItemText(a).compare(list.ItemText(b)); }));
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Plan week", L"Backup", L"Write report", L"Call Ann"}));

    kit::HeaderCtrl header = list.Header();
    EXPECT_EQ(list.SortIndicator(), std::nullopt);
    struct Case {
        int column;
        kit::SortArrow arrow;
    };
    // Each case checks all three columns, so setting an arrow on a new column must clear the arrow
    // on the previous one.
    for (Case c : {Case{1, kit::SortArrow::Up}, Case{2, kit::SortArrow::Down}, Case{0, kit::SortArrow::Down}}) {
        EXPECT_TRUE(list.SetSortIndicator(c.column, c.arrow));
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(header.GetSortArrow(column), column == c.column ? c.arrow : kit::SortArrow::None)
                << c.column << " " << column;
        ASSERT_TRUE(list.SortIndicator().has_value());
        EXPECT_EQ(list.SortIndicator()->first, c.column);
        EXPECT_EQ(list.SortIndicator()->second, c.arrow);
    }
    EXPECT_EQ(header.ItemFormat(2).value_or(0) & HDF_JUSTIFYMASK, HDF_RIGHT) << "the arrow keeps the alignment";
    testing_support::SaveScreenshot(host);
    // Column -1 with None clears every arrow, and SortIndicator then reports none.
    EXPECT_TRUE(list.SetSortIndicator(-1, kit::SortArrow::None));
    EXPECT_EQ(list.SortIndicator(), std::nullopt);
    EXPECT_FALSE(list.SetSortIndicator(5, kit::SortArrow::Up)) << "no such column";
}

TEST_F(ListViewTest, HitTestsFindRowColumnAndCheckBox)
{
    Make(0, LVS_EX_CHECKBOXES);
    Fill(kRows);
    // These are the whole row 1, its third cell and its label, all in list client coordinates.
    std::optional<RECT> row = list.ItemRect(1);
    std::optional<RECT> cell = list.SubItemRect(1, 2);
    std::optional<RECT> label = list.ItemRect(1, LVIR_LABEL);
    ASSERT_TRUE(row && cell && label);
    EXPECT_EQ(cell->left, 200 + 100) << "the third column starts after the first two";
    EXPECT_EQ(list.ItemRect(9), std::nullopt);

    // The centre of a rectangle, using integer division.
    auto centre = [](const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
    kit::ListViewHit onCell = list.HitTest(centre(*cell));
    EXPECT_EQ(onCell.item, 1);
    EXPECT_EQ(onCell.subItem, 2);
    kit::ListViewHit onLabel = list.HitTest(centre(*label));
    EXPECT_TRUE(onLabel.OnItem());
    EXPECT_FALSE(onLabel.OnStateIcon());
    EXPECT_EQ(onLabel.subItem, 0);

    // The check box is drawn in the state image, left of the label.
    kit::ImageList states = list.GetImageList(LVSIL_STATE);
    ASSERT_FALSE(states.IsNull());
    // The point is half a state image's width, plus 2 pixels, in from the row's left edge, at the
    // row's vertical middle.
    POINT box{row->left + states.ImageSize()->cx / 2 + 2, (row->top + row->bottom) / 2};
    kit::ListViewHit onBox = list.HitTest(box);
    EXPECT_EQ(onBox.item, 1);
    EXPECT_TRUE(onBox.OnStateIcon());

    // The point lies below the four rows: the hit reports item -1 and LVHT_NOWHERE.
    kit::ListViewHit below = list.HitTest(POINT{50, 280});
    EXPECT_EQ(below.item, -1);
    EXPECT_FALSE(below.OnItem());
    EXPECT_TRUE(below.flags & LVHT_NOWHERE);
}

TEST_F(ListViewTest, LabelEditsOpenGiveTheirBoxAndEndCancelledOrTaken)
{
    Make(LVS_EDITLABELS);
    Fill(kRows);
    std::vector<std::wstring> ended;
    int endings = 0;
    // A null pszText in LVN_ENDLABELEDIT means the edit was cancelled; it is recorded as
    // "<cancelled>". Returning TRUE lets the list take the new text.
    host.onNotify = [&](NMHDR* header) -> LRESULT {
        if (header->code == LVN_ENDLABELEDITW) {
            ++endings;
            auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
            ended.push_back(info->item.pszText ? info->item.pszText : L"<cancelled>");
            return TRUE; // take the text
        }
        return 0;
    };
    EXPECT_FALSE(list.EditControl().IsWindow()) << "no edit open";
    // LVM_EDITLABEL works only while the list has the focus.
    SetFocus(list);
    kit::Window edit = list.EditLabel(2);
    ASSERT_TRUE(edit.IsWindow());
    EXPECT_EQ(list.EditControl().m_hWnd, edit.m_hWnd);
    EXPECT_EQ(edit.Text(), L"Plan week");
    EXPECT_TRUE(host.Received(LVN_BEGINLABELEDITW));
    edit.SetText(L"Not taken");
    // PumpPending lets the messages queued by the cancel be handled before the checks below. The
    // cancelled text is not applied.
    list.CancelEditLabel();
    testing_support::PumpPending();
    EXPECT_FALSE(edit.IsWindow());
    EXPECT_EQ(list.ItemText(2), L"Plan week");
    EXPECT_EQ(ended, (std::vector<std::wstring>{L"<cancelled>"}));

    edit = list.EditLabel(2);
    ASSERT_TRUE(edit.IsWindow());
    edit.SetText(L"Plan month");
    testing_support::SaveScreenshot(host);
    // The edit ends with the text when the focus leaves it.
    SetFocus(host);
    testing_support::PumpPending();
    EXPECT_FALSE(edit.IsWindow());
    EXPECT_EQ(endings, 2);
    EXPECT_EQ(ended.back(), L"Plan month");
    EXPECT_EQ(list.ItemText(2), L"Plan month");
}

TEST(HeaderCtrlTest, ItemsTheirFormatsDataRectanglesAndHits)
{
    HostWindow host(L"Header");
    kit::HeaderCtrl header = host.AddControl(WC_HEADERW, HDS_BUTTONS | HDS_HORZ, RECT{0, 0, 400, 24}, 7);
    ASSERT_TRUE(header.IsWindow());
    // The arguments are index, text, width, format and item data. Inserting Owner at 1 moves Due
    // to index 2.
    EXPECT_EQ(header.InsertItem(0, L"Name", 150, HDF_LEFT, 11), 0);
    EXPECT_EQ(header.InsertItem(1, L"Due", 100, HDF_RIGHT, 12), 1);
    EXPECT_EQ(header.InsertItem(1, L"Owner", 90), 1) << "inserted between";
    EXPECT_EQ(header.ItemCount(), 3);
    EXPECT_EQ(header.ItemText(2), L"Due");
    EXPECT_EQ(header.ItemData(2), 12);
    EXPECT_EQ(header.ItemData(0), 11);
    EXPECT_TRUE(header.SetItemData(1, 99));
    EXPECT_EQ(header.ItemData(1), 99);
    // Owner is 90 wide until it is set to 60. A missing item reports width -1 and no format.
    EXPECT_EQ(header.ItemWidth(1), 90);
    EXPECT_TRUE(header.SetItemWidth(1, 60));
    EXPECT_EQ(header.ItemWidth(9), -1);
    EXPECT_EQ(header.ItemFormat(9), std::nullopt);
    std::wstring longText(700, L'h');
    EXPECT_TRUE(header.SetItemText(0, longText));
    EXPECT_EQ(header.ItemText(0), longText);

    std::optional<RECT> due = header.ItemRect(2);
    ASSERT_TRUE(due.has_value());
    // Due starts after Name at 150 and Owner at 60. The items end at 150 + 60 + 100 = 310, so x =
    // 390 hits nothing.
    EXPECT_EQ(due->left, 150 + 60);
    EXPECT_EQ(header.HitTest(POINT{due->left + 20, 10}), 2);
    EXPECT_EQ(header.HitTest(POINT{390, 10}), std::nullopt) << "past the last item";

    EXPECT_TRUE(header.SetSortArrow(2, kit::SortArrow::Up));
    EXPECT_EQ(header.GetSortArrow(2), kit::SortArrow::Up);
    EXPECT_EQ(header.ItemFormat(2).value_or(0) & HDF_JUSTIFYMASK, HDF_RIGHT);
    // Setting Down replaces Up: only HDF_SORTDOWN remains among the arrow flags.
    EXPECT_TRUE(header.SetSortArrow(2, kit::SortArrow::Down));
    EXPECT_EQ(header.ItemFormat(2).value_or(0) & (HDF_SORTUP | HDF_SORTDOWN), HDF_SORTDOWN) << "one arrow at a time";
    EXPECT_FALSE(header.SetSortArrow(7, kit::SortArrow::Up));
    EXPECT_TRUE(header.DeleteItem(0));
    EXPECT_EQ(header.ItemCount(), 2);
}
