// Kit windows over system controls on the test display: superclassed list view, tree view and button, with
// their notifications reflected back to them by the parent.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include "kit/WindowImpl.h"

namespace {

// Registers the common-control classes the superclasses below are built on, before any of their
// windows is created.
void InitControls()
{
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES |
                                              ICC_COOL_CLASSES | ICC_DATE_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);
}

// A list view superclass that handles the reflected item-change notice, counting only state
// changes, and the reflected delete notice.
class TaskList : public kit::WindowImpl<TaskList> {
public:
    DECLARE_WND_SUPERCLASS(L"QuorKitTestList", WC_LISTVIEWW)
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS;

    BEGIN_MSG_MAP(TaskList)
        REFLECTED_NOTIFY_CODE_HANDLER(LVN_ITEMCHANGED, OnItemChanged)
        REFLECTED_NOTIFY_CODE_HANDLER(LVN_DELETEITEM, OnDeleteItem)
    END_MSG_MAP()

    LRESULT OnItemChanged(kit::Msg& m)
    {
        // Views the message's lParam as the list view's change record.
        auto* change = m.Notify<NMLISTVIEW>();
        if (change->uChanged & LVIF_STATE)
            ++stateChanges;
        return 0;
    }
    void OnDeleteItem() { ++deletes; }
    int stateChanges = 0;
    int deletes = 0;
};

// A tree view superclass that counts the reflected selection-change notices.
class Tree : public kit::WindowImpl<Tree> {
public:
    DECLARE_WND_SUPERCLASS(L"QuorKitTestTree", WC_TREEVIEWW)
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_SHOWSELALWAYS;
    BEGIN_MSG_MAP(Tree)
        REFLECTED_NOTIFY_CODE_HANDLER(TVN_SELCHANGEDW, OnSelChanged)
    END_MSG_MAP()
    void OnSelChanged() { ++selections; }
    int selections = 0;
};

// A button superclass that counts the reflected clicks.
class PickerButton : public kit::WindowImpl<PickerButton> {
public:
    DECLARE_WND_SUPERCLASS(L"QuorKitTestButton", WC_BUTTONW)
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
    BEGIN_MSG_MAP(PickerButton)
        REFLECTED_COMMAND_CODE_HANDLER(BN_CLICKED, OnClicked)
    END_MSG_MAP()
    void OnClicked() { ++clicks; }
    int clicks = 0;
};

// The parent. Its entry for id 77 takes the plain button's command; REFLECT_NOTIFICATIONS sends
// children's notices back to them. The LVN_ITEMCHANGED entry after it counts only notices that got
// past the reflection.
class Host : public kit::WindowImpl<Host> {
public:
    DECLARE_WND_CLASS(L"QuorKitTestHost")
    static constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    BEGIN_MSG_MAP(Host)
        COMMAND_ID_HANDLER(77, OnPlainButton)
        REFLECT_NOTIFICATIONS()
        NOTIFY_CODE_HANDLER(LVN_ITEMCHANGED, OnUnreflected)
    END_MSG_MAP()
    void OnPlainButton() { ++plainClicks; }
    void OnUnreflected() { ++unreflected; }
    int plainClicks = 0;
    int unreflected = 0;
};

TEST(WindowImplGui, SuperclassedControlsGetTheirNotificationsBackAndKeepTheirOwnBehaviour)
{
    InitControls();
    Host host;
    RECT frame{50, 50, 450, 400};
    ASSERT_NE(host.Create(nullptr, frame, L"host"), nullptr);
    TaskList list;
    Tree tree;
    PickerButton button;
    RECT listRect{0, 0, 200, 150}, treeRect{200, 0, 380, 150}, buttonRect{0, 160, 100, 190};
    ASSERT_NE(list.Create(host, listRect, nullptr, 0, 0, 10), nullptr);
    ASSERT_NE(tree.Create(host, treeRect, nullptr, 0, 0, 11), nullptr);
    ASSERT_NE(button.Create(host, buttonRect, L"Pick", 0, 0, 12), nullptr);
    HWND plain = CreateWindowExW(0, WC_BUTTONW, L"Plain", WS_CHILD | WS_VISIBLE, 100, 160, 80, 30, host,
                                 reinterpret_cast<HMENU>(77), nullptr, nullptr);
    // Created and shown before any control is driven, so notices have a parent to go through.
    host.Show();

    // The list view's own procedure still does the work.
    LVCOLUMNW column{LVCF_WIDTH | LVCF_TEXT, 0, 120, const_cast<wchar_t*>(L"Name")};
    // The new column's index is 0; the list view's own procedure does the inserting.
    ASSERT_EQ(ListView_InsertColumn(list, 0, &column), 0);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<wchar_t*>(L"first");
    ASSERT_EQ(ListView_InsertItem(list, &item), 0);
    EXPECT_EQ(ListView_GetItemCount(list), 1);
    ListView_SetItemState(list, 0, LVIS_SELECTED, LVIS_SELECTED);
    // At least one state change came back to the list.
    EXPECT_GE(list.stateChanges, 1);
    EXPECT_EQ(host.unreflected, 0) << "the list kept its reflected notification";
    ListView_DeleteAllItems(list);
    // One item was deleted, so one delete notice arrived.
    EXPECT_EQ(list.deletes, 1);

    TVINSERTSTRUCTW insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<wchar_t*>(L"root");
    HTREEITEM root = TreeView_InsertItem(tree, &insert);
    ASSERT_NE(root, nullptr);
    TreeView_SelectItem(tree, root);
    EXPECT_EQ(tree.selections, 1);

    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_EQ(button.clicks, 1);
    // The plain button's click reaches the host's id-77 entry and leaves the superclassed button's
    // count unchanged.
    SendMessageW(plain, BM_CLICK, 0, 0);
    EXPECT_EQ(host.plainClicks, 1) << "a plain control's command goes on to the parent's entries";
    EXPECT_EQ(button.clicks, 1);

    // Destroying the parent takes the children and unbinds every object.
    HWND listHandle = list;
    host.Destroy();
    EXPECT_EQ(list.m_hWnd, nullptr);
    // After destruction, looking up the old handle finds no object.
    EXPECT_EQ(kit::WindowImplBase::FromHandle(listHandle), nullptr);
}

} // namespace
