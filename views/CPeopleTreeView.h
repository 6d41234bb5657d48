// The people tree: the pane "People", the document's people and the groups they belong to (groups hold persons
// and further groups; there is no root item). It adds, edits, deletes and renames people, keeps its expanded
// and selected state in the document, and shows drag feedback without taking drops.
//
// Each item carries its person's ID; a group shows image 0 (1 when selected), a person image 2. The current
// item is what the commands act on: the selected item, or while the context menu is open the item under it.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <optional>
#include <unordered_set>
#include <vector>
#include "model/Person.h"
#include "resources/resource.h"
#include "document/CQuorvelantDoc.h"
#include "ui/CTreeDropTarget.h"
#include "ui/CTreeViewHandler.h"
#include "ui/NavigationHelper.h"
#include "views/CViewBase.h"
#include "views/PeopleTreeItems.h"

class CPeopleTreeView : public CViewBase<CPeopleTreeView, CQuorvelantDoc>,
                        public NavigationHelper,
                        public ISimpleDropCallback {
public:
    // The class icon is what the view's docking pane shows in its caption and tab.
    static kit::WndClassInfo& GetWndClassInfo()
    {
        static kit::WndClassInfo info{L"QuorPeopleTree", 0, 0, WC_TREEVIEWW, IDI_PEOPLE_PANE};
        return info;
    }
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TVS_HASBUTTONS |
                                    TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS;
    static constexpr DWORD kExStyle = WS_EX_CLIENTEDGE;
    // The images of the tree, in image-list order.
    enum Image { kGroupImage = 0, kGroupSelectedImage = 1, kPersonImage = 2 };
    static constexpr UINT kAutoScrollMs = 600;
    static constexpr UINT kAutoExpandMs = 1800;

    CPeopleTreeView() = default;
    ~CPeopleTreeView() override;

    // Created inside its docking pane, which sizes it.
    HWND Create(HWND parent) override { return WindowImpl::Create(parent); }

    // 0 refills keeping the selection, -10 refills from the document's stored state, -11 stores the state.
    void OnUpdate(ISubject* subject, int hint) override;
    // Delete, Edit, Add, AddGroup, in this order.
    void UpdateUI(int flag) override;

    // Add and AddGroup only at the top (no current item) or inside a group.
    bool CanAddHere() const;
    HTREEITEM GetCurrentItem() const { return m_currentItem; }
    bool IsRenaming() const { return m_labelEditing != 0; }
    bool IsGroupItem(HTREEITEM item) const;
    // The item of a person's ID anywhere in the tree, without expanding anything; null when none.
    HTREEITEM FindItemById(int id) const;
    CTreeDropTarget& GetDropTarget() { return m_dropTarget; }

    BEGIN_MSG_MAP(CPeopleTreeView)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        MESSAGE_HANDLER(UM_INITIAL_UPDATE, OnInitialUpdate)
        MESSAGE_HANDLER(WM_FORWARDMSG, OnForwardMsg)
        REFLECTED_NOTIFY_CODE_HANDLER(TVN_GETDISPINFOW, OnGetDispInfo)
        REFLECTED_NOTIFY_CODE_HANDLER(NM_RCLICK, OnRightClick)
        MESSAGE_HANDLER(WM_CONTEXTMENU, OnContextMenu)
        COMMAND_ID_HANDLER(ID_TASK_ADD_GROUP, OnAddGroup)
        COMMAND_ID_HANDLER(ID_TASK_ADD, OnAddPerson)
        COMMAND_ID_HANDLER(ID_TASK_EDIT, OnEdit)
        COMMAND_ID_HANDLER(ID_TASK_DELETE, OnDelete)
        MESSAGE_HANDLER(UM_SHOW_ITEM, OnShowItem)
        REFLECTED_NOTIFY_CODE_HANDLER(TVN_SELCHANGEDW, OnSelChanged)
        REFLECTED_NOTIFY_CODE_HANDLER(TVN_ITEMEXPANDEDW, OnItemExpanded)
        REFLECTED_NOTIFY_CODE_HANDLER(TVN_ENDLABELEDITW, OnEndLabelEdit)
        REFLECTED_NOTIFY_CODE_HANDLER(TVN_BEGINLABELEDITW, OnBeginLabelEdit)
        CHAIN_MSG_MAP(CViewBase)
    END_MSG_MAP()

    LRESULT OnCreate(kit::Msg& m);
    LRESULT OnDestroy(kit::Msg& m);
    LRESULT OnTimer(kit::Msg& m);
    LRESULT OnInitialUpdate(kit::Msg& m);
    // While a rename is open every key goes to the edit box, before the frame's accelerators see it.
    LRESULT OnForwardMsg(kit::Msg& m);
    LRESULT OnGetDispInfo(kit::Msg& m);
    LRESULT OnRightClick(kit::Msg& m);
    LRESULT OnContextMenu(kit::Msg& m);
    void OnAddGroup();
    void OnAddPerson();
    void OnEdit();
    void OnDelete();
    LRESULT OnShowItem(kit::Msg& m);
    LRESULT OnSelChanged(kit::Msg& m);
    LRESULT OnEndLabelEdit(kit::Msg& m);
    LRESULT OnBeginLabelEdit(kit::Msg& m);

    // ISimpleDropCallback and NavigationHelper: feedback only.
    bool CanAccept(IDataObject* data) override;
    void OnDragLeave() override;
    void OnDragOver(int x, int y) override;
    bool OnDrop(IDataObject* data, int x, int y, DWORD effect) override;
    void OnAutoScroll() override;
    void StartTimer() override;
    void StopTimer() override;

private:
    // The people as the tree shows them: each after its group, with the group's ID (-1 at the top), the name it
    // shows and its image.
    std::vector<TreeItemShown> ReadPeople();
    // Each person is read once: one that carries an ID already read (which the open refuses) is left out with
    // its members, so that a group holding one with its own ID cannot make the reading endless.
    void ReadLevel(int parentId, std::vector<TreeItemShown>& people, std::unordered_set<int>& read);
    // Deletes every item and inserts the people, each level sorted by its labels as the tree sorts them.
    void FillTree(const std::vector<TreeItemShown>& people);
    // What the tree holds, kept beside it so that no step asks the tree about every item; follows every change
    // the view makes.
    PeopleTreeItems m_items;
    // The plan's count of changes to the people when they were last read into the tree (PlanChanges), so that a
    // change of the plan that left the people as they were (most are to tasks) does not read them again.
    std::optional<long> m_peopleReadAt;
    std::optional<long> PeopleChanges();
    // Inserts the person under the group's item (the top level for 0) where the tree's sorted insertion puts it;
    // null when the tree shows no such group.
    HTREEITEM InsertPersonItem(int parentId, const Person& person);
    // The expanded items' IDs into the document (marks it modified), and back from it.
    void StoreTreeState();
    // The data of the open items, in the order the tree shows them.
    std::vector<int> OpenItems() const;
    // StoreTreeState as a refill does it: showing the people is no change of the plan, so a plan that was not
    // modified stays so. The tree stores its open items each time one opens or closes, so a refill that leaves
    // the items as they are need not.
    void KeepTreeState();
    LRESULT OnItemExpanded(kit::Msg& m);
    void RestoreExpanded();
    // Selects the person's item and shows it; false when the ID is not in the tree.
    bool SelectById(int id);
    // Selects the first top-level item, if any.
    void SelectFirst();
    // A rename still open is given up: a refill deletes the item it belongs to.
    void CancelRename();
    // The ID of the current item; 0 without one.
    int CurrentId() const;
    // Adds the record under the current item (or at the top) and shows its new item.
    void AddUnderCurrent(Person& person, int parentId);
    void OnAutoExpand();

    CTreeDropTarget m_dropTarget;
    HIMAGELIST m_images = nullptr;
    HTREEITEM m_currentItem = nullptr;
    int m_autoExpand = 0;
    int m_labelEditing = 0;
    int m_rebuilding = 0;
};
