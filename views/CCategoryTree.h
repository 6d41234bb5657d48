// The category tree: the pane "Categories", the document's categories under one root item that stands for all
// of them. Selecting a category makes it the document's current one, which the task list shows. The pane adds,
// edits, deletes, completes, renames, copies, cuts and pastes categories, imports into and exports one, rebases
// the estimations of its tasks, takes dropped tasks and categories, and keeps its expanded and selected
// categories in the document so they are the same after the next load.
//
// Every command acts on the current item: the selected one, or the right-clicked one while its context menu is
// open. A command does nothing where its state would be disabled (the frame may run a shortcut regardless).
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include "resources/resource.h"
#include "document/CQuorvelantDoc.h"
#include "ui/CTreeDropTarget.h"
#include "ui/NavigationHelper.h"
#include "views/CViewBase.h"
#include "views/CategoriesTreeMan.h"

class CCategoryTree : public CViewBase<CCategoryTree, CQuorvelantDoc>,
                      public NavigationHelper,
                      public ISimpleDropCallback {
public:
    // The class icon is what the view's docking pane shows in its caption and tab.
    static kit::WndClassInfo& GetWndClassInfo()
    {
        static kit::WndClassInfo info{L"QuorCategoryTree", 0, 0, WC_TREEVIEWW, IDI_CATEGORIES_PANE};
        return info;
    }
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TVS_HASBUTTONS |
                                    TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS;
    static constexpr DWORD kExStyle = WS_EX_CLIENTEDGE;
    // While a drag rests on an item outside the scroll strips, the item opens after this long, and again.
    static constexpr UINT kAutoExpandMs = 1800;
    static constexpr UINT kAutoScrollMs = 600;

    CCategoryTree();
    ~CCategoryTree() override;

    // The one pane of the program; null before it is made and after it is gone.
    static CCategoryTree* GetInstance();

    // Created inside its docking pane, which sizes it.
    HWND Create(HWND parent) override { return WindowImpl::Create(parent); }

    void OnUpdate(ISubject* subject, int hint) override;
    // One record per command, in a fixed order; all disabled and unchecked with flag 0.
    void UpdateUI(int flag) override;

    // Selects the item of the category (0: the root; the root also when it is not there) and shows it; true
    // when it was found.
    bool SelectCategory(int categoryId);
    // Selects the root item, the whole document ("Back to all tasks").
    void SelectRootItem() { SelectCategory(0); }
    // The item the commands act on: the right-clicked one while its menu is open, else the selected one; the
    // root item when there is neither.
    HTREEITEM GetCurrentItem() const;
    int GetCurrentCategoryId() const;
    bool IsLabelEditing() const { return m_labelEditing != 0; }
    bool IsRebuilding() const { return m_rebuilding != 0; }
    bool IsAutoExpandArmed() const { return m_autoExpand != 0; }

    // Drag and drop (ISimpleDropCallback; OnDragLeave and OnDragOver also serve NavigationHelper).
    bool CanAccept(IDataObject* data) override;
    void OnDragLeave() override;
    void OnDragOver(int x, int y) override;
    bool OnDrop(IDataObject* data, int x, int y, DWORD effect) override;
    // NavigationHelper.
    void OnAutoScroll() override;
    void StartTimer() override { SetTimer(IDT_AUTO_SCROLL, kAutoScrollMs); }
    void StopTimer() override
    {
        KillTimer(IDT_AUTO_SCROLL);
        zone = kNoZone;
    }
    using NavigationHelper::TrackPoint;
    // Follows a drag's point (client coordinates) over the client rectangle; true in a scroll strip.
    bool TrackPoint(int x, int y);

    BEGIN_MSG_MAP(CCategoryTree)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        MESSAGE_HANDLER(UM_SHOW_ITEM, OnShowItem)
        MESSAGE_HANDLER(WM_CONTEXTMENU, OnContextMenu)
        MESSAGE_HANDLER(UM_INITIAL_UPDATE, OnInitialUpdate)
        MESSAGE_HANDLER(WM_FORWARDMSG, OnForwardKey)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        MESSAGE_HANDLER(WM_KEYDOWN, OnMenuKey)
        MESSAGE_HANDLER(WM_SYSKEYDOWN, OnMenuKey)
        MESSAGE_HANDLER(WM_KEYUP, OnMenuKey)
        MESSAGE_HANDLER(WM_SYSKEYUP, OnMenuKey)
        COMMAND_ID_HANDLER(ID_TASK_ADD, OnAddCategory)
        COMMAND_ID_HANDLER(ID_TASK_EDIT, OnEditCategory)
        COMMAND_ID_HANDLER(ID_TASK_DELETE, OnDeleteCategory)
        COMMAND_ID_HANDLER(ID_TASK_COMPLETE, OnComplete)
        COMMAND_ID_HANDLER(ID_EDIT_COPY, OnCopy)
        COMMAND_ID_HANDLER(ID_EDIT_CUT, OnCut)
        COMMAND_ID_HANDLER(ID_EDIT_PASTE, OnPaste)
        COMMAND_ID_HANDLER(ID_FILE_EXPORT, OnExportCommand)
        COMMAND_ID_HANDLER(ID_FILE_IMPORT, OnImportCommand)
        COMMAND_ID_HANDLER(ID_TASK_REBASE_ESTIMATE, OnRebaseEstimate)
        REFLECTED_NOTIFY_CODE_HANDLER(NM_RCLICK, OnRightClick)
        REFLECTED_NOTIFY_CODE_HANDLER(TVN_SELCHANGEDW, OnSelChanged)
        REFLECTED_NOTIFY_CODE_HANDLER(TVN_ITEMEXPANDEDW, OnItemExpanded)
        REFLECTED_NOTIFY_CODE_HANDLER(TVN_GETDISPINFOW, OnGetDispInfo)
        REFLECTED_NOTIFY_CODE_HANDLER(TVN_BEGINDRAGW, OnBeginDrag)
        REFLECTED_NOTIFY_CODE_HANDLER(TVN_ENDLABELEDITW, OnEndLabelEdit)
        REFLECTED_NOTIFY_CODE_HANDLER(TVN_BEGINLABELEDITW, OnBeginLabelEdit)
        CHAIN_MSG_MAP(CViewBase)
    END_MSG_MAP()

    // Commands (public for the frame's routing and the tests).
    void OnAddCategory();
    void OnEditCategory();
    void OnDeleteCategory();
    void OnComplete();
    void OnCopy();
    void OnCut();
    void OnPaste();
    void OnExport();
    void OnImport();
    void OnRebaseEstimate();

private:
    LRESULT OnCreate(kit::Msg& m);
    LRESULT OnTimer(kit::Msg& m);
    LRESULT OnShowItem(kit::Msg& m);
    LRESULT OnContextMenu(kit::Msg& m);
    LRESULT OnInitialUpdate(kit::Msg& m);
    LRESULT OnForwardKey(kit::Msg& m);
    LRESULT OnDestroy(kit::Msg& m);
    // Shift+F10 and the menu key open the context menu at the selected item.
    LRESULT OnMenuKey(kit::Msg& m);
    // File > Import and Export act on the pane's current item and end there: the document, next on the way,
    // would run them again on the current category.
    LRESULT OnExportCommand(kit::Msg& m);
    LRESULT OnImportCommand(kit::Msg& m);
    LRESULT OnRightClick(kit::Msg& m);
    LRESULT OnSelChanged(kit::Msg& m);
    LRESULT OnItemExpanded(kit::Msg& m);
    LRESULT OnGetDispInfo(kit::Msg& m);
    LRESULT OnBeginDrag(kit::Msg& m);
    LRESULT OnEndLabelEdit(kit::Msg& m);
    LRESULT OnBeginLabelEdit(kit::Msg& m);

    void OnExpandTimer();
    // Arms the auto-expand timer once a drag rests on an item outside the scroll strips.
    void CheckAutoExpand(bool inScrollZone);

    // Refills the tree under the rebuilding flag, opens what was open and selects the category (else the
    // fallback, else the root); then the selection counts once.
    void Rebuild(int categoryId, int fallbackId, bool storeOpenItems = false);
    void FillTree();
    // The expanded categories, and the selected one, into the document when they differ from what it holds.
    void StoreTreeState();
    void StoreSelection();
    void RestoreExpanded();
    // After a rebuild: the selected item becomes current and the document's current category follows it; the
    // views hear of it once (-7) whether or not the category changed, since what the rebuild answered (a general
    // change, a load) may have changed its tasks. Answers whether the category changed.
    bool SettleSelection();
    // The views were told nothing of a change below the current category (a category deleted or renamed here
    // without the selection moving): they hear of it now (-7).
    void TellCategoryTasksChanged();
    // Ends an open rename without taking its text.
    void CancelRename();
    HTREEITEM InsertCategoryItem(HTREEITEM parent, const Category& category);
    void DeleteCurrentCategory();
    bool IsRootItem(HTREEITEM item) const;
    bool IsActiveView() const;
    // Whether the current category may be completed (it has no open task).
    bool CanComplete() const;

    CategoriesTreeMan m_manager;
    CTreeDropTarget m_dropTarget;
    HTREEITEM m_currentItem = nullptr;
    int m_autoExpand = 0;
    int m_labelEditing = 0;
    int m_rebuilding = 0;
};
