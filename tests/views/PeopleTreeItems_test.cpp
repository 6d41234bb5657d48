// The people tree's record of its items, without a window: the order a fill inserts the items in, and the record
// following the changes the pane makes, down to the open items it stores.
#include <gtest/gtest.h>
#include <windows.h>
#include <set>
#include <string>
#include <vector>
#include "views/PeopleTreeItems.h"

namespace {

// A parent of -1 puts the item at the top level, and data is its ID. Groups in these tests pass
// image 0; others keep the default 2.
TreeItemShown Item(int parent, int data, const wchar_t* text, int image = 2)
{
    TreeItemShown item;
    item.parent = parent;
    item.data = data;
    item.text = text;
    item.image = image;
    return item;
}

// Maps the indexes InsertionOrder returns back to IDs, so cases compare IDs rather than positions.
std::vector<int> Order(const std::vector<TreeItemShown>& items)
{
    std::vector<int> data;
    for (size_t i : PeopleTreeItems::InsertionOrder(items))
        data.push_back(items[i].data);
    return data;
}

TEST(PeopleTreeItems, AFillInsertsLevelByLevelEachGroupSortedAsTheTreeSortsIt)
{
    struct Case {
        const char* what;
        std::vector<TreeItemShown> items;
        std::vector<int> order;
    } cases[] = {
        {"letter case: lower case first; equal labels: the first read, then the rest from the last read back",
         {Item(-1, 1, L"b"), Item(-1, 2, L"B"), Item(-1, 3, L"a"), Item(-1, 4, L"b"), Item(-1, 5, L"b"),
          Item(-1, 6, L"A"), Item(-1, 7, L"b")},
         {3, 6, 1, 7, 5, 4, 2}},
        {"hyphens and apostrophes weigh last; digits as text; accents after the plain letter",
         {Item(-1, 1, L"x"), Item(-1, 2, L"-x"), Item(-1, 3, L"O'Brien"), Item(-1, 4, L"Ob"), Item(-1, 5, L"10"),
          Item(-1, 6, L"9"), Item(-1, 7, L"Zo\u00eb"), Item(-1, 8, L"Zoe"), Item(-1, 9, L"Zof")},
         {5, 6, 4, 3, 1, 2, 8, 7, 9}},
        {"the top level first, then every member of the groups on it, then theirs",
         {Item(-1, 10, L"Team", 0), Item(10, 11, L"zed"), Item(10, 12, L"Board", 0), Item(12, 13, L"carl"),
          Item(-1, 14, L"bob"), Item(10, 15, L"amy")},
         {14, 10, 15, 12, 11, 13}},
        {"an item whose group was not read before it, and an ID read twice, are left out",
         {Item(-1, 1, L"a"), Item(7, 2, L"orphan"), Item(1, 3, L"m"), Item(-1, 1, L"again"), Item(3, 4, L"n")},
         {1, 3, 4}},
    };
    // In the third case, the top level is sorted first (bob 14, then Team 10), then Team's members
    // amy, Board and zed, then Board's carl.
    for (const Case& c : cases)
        EXPECT_EQ(Order(c.items), c.order) << c.what;
}

// The record of a filled tree, with handles made up for the test.
class PeopleTreeRecord : public testing::Test {
protected:
    // Handles are IDs offset by 0x1000, so none is null and Open can recover the ID by subtracting
    // the offset.
    HTREEITEM Handle(int data) { return reinterpret_cast<HTREEITEM>(static_cast<INT_PTR>(0x1000 + data)); }
    // Feeds the record as a real fill does: BeginFill, one Appended per item in insertion order,
    // then EndFill.
    void Fill(const std::vector<TreeItemShown>& items)
    {
        record.BeginFill();
        for (size_t i : PeopleTreeItems::InsertionOrder(items))
            record.Appended(items[i], Handle(items[i].data));
        record.EndFill();
    }
    std::vector<int> Open()
    {
        // The callback stands in for asking the control whether an item is open. It answers from
        // the open set and counts each question.
        return record.OpenItems([this](HTREEITEM item) {
            ++asked;
            return open.count(static_cast<int>(reinterpret_cast<INT_PTR>(item)) - 0x1000) != 0;
        });
    }
    PeopleTreeItems record;
    std::set<int> open;
    int asked = 0;
};

TEST_F(PeopleTreeRecord, TheOpenItemsComeInTheOrderShownAskingOnlyAboutItemsThatHoldOrHeldMembers)
{
    std::vector<TreeItemShown> items = {Item(-1, 1, L"B", 0), Item(1, 2, L"y", 0), Item(2, 3, L"p"),
                                        Item(1, 4, L"x", 0),  Item(4, 5, L"q"),    Item(-1, 6, L"A", 0),
                                        Item(6, 7, L"r"),     Item(-1, 8, L"C", 0), Item(-1, 9, L"z")};
    Fill(items);
    EXPECT_TRUE(record.Matches(items));
    // The top level is sorted as A, B, C, z.
    EXPECT_EQ(record.Children(-1), (std::vector<int>{6, 1, 8, 9}));
    EXPECT_EQ(record.Children(1), (std::vector<int>{4, 2}));
    open = {1, 2, 4, 6};
    // The open items come depth first in shown order: A (6), then B (1) and its children x (4) and
    // y (2).
    EXPECT_EQ(Open(), (std::vector<int>{6, 1, 4, 2}));
    // Groups 1, 2, 4 and 6 hold members. Group 8 is empty and persons 3, 5, 7 and 9 are never
    // asked about.
    EXPECT_EQ(asked, 4) << "only the four groups with members, the empty group and the persons never";
    open = {2, 4};
    EXPECT_TRUE(Open().empty()) << "open items inside a closed group do not show";

    // A member inserted after its sibling 4, a group emptied: asked about still, as the tree keeps it open.
    record.Inserted(Item(1, 20, L"xa"), Handle(20), 4);
    EXPECT_EQ(record.Children(1), (std::vector<int>{4, 20, 2}));
    EXPECT_EQ(record.Find(20), Handle(20));
    EXPECT_EQ(record.ParentOf(20), 1);
    EXPECT_FALSE(record.Matches(items)) << "a fill may place what the pane put in otherwise";
    record.Removed(7);
    EXPECT_FALSE(record.HasChildren(6));
    open = {1, 6};
    // Group 6 lost its only member but is still asked about and reported open.
    EXPECT_EQ(Open(), (std::vector<int>{6, 1}));
    // A group removed with its members.
    record.Removed(2);
    EXPECT_EQ(record.Find(3), nullptr);
    EXPECT_EQ(record.Children(1), (std::vector<int>{4, 20}));
    record.Relabelled(9, L"zz");
    // 9 items filled, plus 20, minus 7, minus group 2 and its member 3, leaves 7.
    EXPECT_EQ(record.Count(), 7);
    EXPECT_TRUE(record.IsKnown());
    // After these edits the record is still known, but no longer as filled.
    EXPECT_FALSE(record.IsAsFilled());
}

} // namespace
