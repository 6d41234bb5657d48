#include "views/CCategoryTree.h"

#include <optional>
#include <vector>
#include "core/EString.h"
#include "core/Resource.h"
#include "kit/ComError.h"
#include "kit/TreeView.h"
#include "model/Category.h"
#include "model/IdList.h"
#include "ui/CAtlDropSource.h"
#include "ui/CTreeViewHandler.h"
#include "ui/Clipboard.h"
#include "views/CCategoryDialog.h"

namespace {
CCategoryTree* s_instance = nullptr;
}

CCategoryTree::CCategoryTree()
{
    s_instance = this;
}

CCategoryTree::~CCategoryTree()
{
    m_dropTarget.Revoke();
    if (s_instance == this)
        s_instance = nullptr;
}

CCategoryTree* CCategoryTree::GetInstance()
{
    return s_instance;
}

// ---- Window life ---------------------------------------------------------------------------------------------------

LRESULT CCategoryTree::OnCreate(kit::Msg& m)
{
    ::PostMessageW(m_hWnd, UM_INITIAL_UPDATE, 0, 0);
    m.handled = false;
    return 0;
}

LRESULT CCategoryTree::OnInitialUpdate(kit::Msg&)
{
    m_manager.Bind(m_hWnd, document);
    m_manager.SetImageList();
    if (!m_dropTarget.IsRegistered())
        m_dropTarget.Register(m_hWnd, this);
    return 0;
}

LRESULT CCategoryTree::OnDestroy(kit::Msg& m)
{
    ::KillTimer(m_hWnd, IDT_AUTO_SCROLL);
    ::KillTimer(m_hWnd, IDT_AUTO_EXPAND);
    m_dropTarget.Revoke();
    m.handled = false;
    return 0;
}

LRESULT CCategoryTree::OnTimer(kit::Msg& m)
{
    if (m.wParam == IDT_AUTO_SCROLL) {
        ::KillTimer(m_hWnd, IDT_AUTO_SCROLL);
        OnAutoScroll();
    } else if (m.wParam == IDT_AUTO_EXPAND) {
        ::KillTimer(m_hWnd, IDT_AUTO_EXPAND);
        OnExpandTimer();
    } else {
        // The control's own timers.
        m.handled = false;
    }
    return 0;
}

LRESULT CCategoryTree::OnShowItem(kit::Msg& m)
{
    auto item = reinterpret_cast<HTREEITEM>(m.wParam);
    if (!item)
        return 0;
    kit::TreeView tree(m_hWnd);
    if (HTREEITEM parent = tree.ParentItem(item))
        tree.Expand(parent);
    tree.Select(item);
    tree.EnsureVisible(item);
    return 0;
}

// ---- Items ---------------------------------------------------------------------------------------------------------

bool CCategoryTree::IsRootItem(HTREEITEM item) const
{
    kit::TreeView tree(m_hWnd);
    return item && tree.ParentItem(item) == nullptr && CTreeViewHandler(m_hWnd).GetItemData(item) == 0;
}

HTREEITEM CCategoryTree::GetCurrentItem() const
{
    return m_currentItem ? m_currentItem : kit::TreeView(m_hWnd).Root();
}

int CCategoryTree::GetCurrentCategoryId() const
{
    return CTreeViewHandler(m_hWnd).GetItemData(GetCurrentItem());
}

bool CCategoryTree::SelectCategory(int categoryId)
{
    if (!m_hWnd)
        return false;
    return CTreeViewHandler(m_hWnd).SelectByData(categoryId, m_manager.Contents());
}

bool CCategoryTree::IsActiveView() const
{
    return document && document->GetActiveView() == m_hWnd;
}

bool CCategoryTree::CanComplete() const
{
    HTREEITEM item = GetCurrentItem();
    return document && item && !IsRootItem(item) && !document->HasUnfinishedTasks(GetCurrentCategoryId());
}

HTREEITEM CCategoryTree::InsertCategoryItem(HTREEITEM parent, const Category& category)
{
    m_manager.Forget();
    return CTreeViewHandler(m_hWnd).InsertItem(parent, category.GetName().c_str(), category.GetId());
}

// ---- Notifications -------------------------------------------------------------------------------------------------

void CCategoryTree::OnUpdate(ISubject* subject, int hint)
{
    CViewBase::OnUpdate(subject, hint);
    if (!m_hWnd || !document)
        return;
    if (hint > 0) {
        Rebuild(hint, 0);
        return;
    }
    switch (hint) {
    case HintRefreshAll: {
        CTreeViewHandler handler(m_hWnd);
        int selected = handler.GetSelectedData();
        int parent = handler.GetSelectedParentData();
        Rebuild(selected, parent, true);
        break;
    }
    case HintSaveViewState:
        if (!m_rebuilding) {
            StoreTreeState();
            StoreSelection();
        }
        break;
    case HintDocumentLoaded: {
        int selected = document->GetSelectedCategory();
        CancelRename();
        {
            BoolSwitch rebuilding(&m_rebuilding);
            kit::QuietRedrawScope drawOnce(m_hWnd);
            FillTree();
            RestoreExpanded();
            SelectCategory(selected);
        }
        // A plan just loaded is not changed by showing it: its stored state stays as it is.
        SettleSelection();
        break;
    }
    case HintFindHit:
        SelectCategory(document->GetSearchResults().GetFoundCategoryId());
        break;
    case HintTasksChanged:
        document->UpdateTaskSummary();
        break;
    default:
        break;
    }
}

void CCategoryTree::Rebuild(int categoryId, int fallbackId, bool storeOpenItems)
{
    CancelRename();
    m_manager.Bind(m_hWnd, document);
    // Most changes are to tasks: when the plan has seen no change of its categories since the tree was filled
    // or last compared, and the filter is the same, the categories are not read again.
    CategoriesTreeMan::Moment now = m_manager.Now();
    bool current = m_manager.ShowsAsOf(now);
    std::vector<TreeItemShown> categories;
    if (!current)
        categories = m_manager.ReadCategories();
    {
        BoolSwitch rebuilding(&m_rebuilding);
        // When nothing the tree shows has changed (a task was edited), it stays as it is, opened items and all,
        // and only selects: the same tree a refill would make, without redrawing it.
        std::optional<kit::NoRedrawScope> drawOnce;
        if (!current && !m_manager.Shows(categories)) {
            // The open items are kept before the refill drops them. A tree left as it is keeps them itself, and
            // the document has them already: every expansion by the user stores them.
            if (storeOpenItems)
                StoreTreeState();
            drawOnce.emplace(m_hWnd);
            m_currentItem = nullptr;
            m_manager.Fill(categories);
            RestoreExpanded();
        }
        if (!current)
            m_manager.Confirm(now);
        if (!SelectCategory(categoryId) && fallbackId)
            SelectCategory(fallbackId);
    }
    if (SettleSelection())
        StoreSelection();
}

bool CCategoryTree::SettleSelection()
{
    HTREEITEM selected = kit::TreeView(m_hWnd).Selection();
    m_currentItem = selected;
    int id = CTreeViewHandler(m_hWnd).GetItemData(selected);
    bool changed = id != document->GetCurrentCategory();
    // The same category too: its tasks, their cells and the summary may be others now, and the task list waits
    // for this notification to show them.
    document->SetCurrentCategory(id);
    document->Notify(this, HintCategorySelected);
    if (IsActiveView())
        UpdateCommandUI(TRUE);
    return changed;
}

void CCategoryTree::TellCategoryTasksChanged()
{
    document->SetCurrentCategory(document->GetCurrentCategory());
    document->Notify(this, HintCategorySelected);
}

void CCategoryTree::FillTree()
{
    m_manager.Bind(m_hWnd, document);
    m_currentItem = nullptr;
    m_manager.Fill();
}

// Written only when it changed: a refill for a filter or after a load leaves the plan as it is (unmodified).
void CCategoryTree::StoreTreeState()
{
    std::vector<int> expanded, stored;
    CTreeViewHandler(m_hWnd).GetExpandedData(expanded);
    document->GetExpandedCategories(stored);
    if (expanded != stored)
        document->SetExpandedCategories(expanded);
}

void CCategoryTree::StoreSelection()
{
    int selected = CTreeViewHandler(m_hWnd).GetSelectedData();
    if (selected != document->GetSelectedCategory())
        document->SetSelectedCategory(selected);
}

void CCategoryTree::RestoreExpanded()
{
    std::vector<int> expanded;
    document->GetExpandedCategories(expanded);
    // The root item is opened by the fill.
    CTreeViewHandler(m_hWnd).ExpandByData(expanded, m_manager.Contents(), {0});
}

void CCategoryTree::CancelRename()
{
    if (m_labelEditing)
        kit::TreeView(m_hWnd).CancelEditLabel();
    m_labelEditing = 0;
}

// ---- Tree notifications --------------------------------------------------------------------------------------------

LRESULT CCategoryTree::OnSelChanged(kit::Msg& m)
{
    auto* info = m.Notify<NMTREEVIEWW>();
    m_currentItem = info->itemNew.hItem;
    // A rebuild selects and expands on its way; only where it ends counts, once (SettleSelection).
    if (m_rebuilding || !document)
        return 0;
    {
        // One change: the status bar counts the category's tasks once the task list has read them, from its
        // rows, not from the store before it (which costs the reading of the whole plan at "All Categories").
        ISubjectImpl::OneChange change(*document);
        document->SetCurrentCategory(CTreeViewHandler(m_hWnd).GetItemData(m_currentItem));
        document->Notify(this, HintCategorySelected);
        document->Notify(nullptr, HintSaveViewState);
    }
    // Another view that selects a category here (the task list before it adds a task) keeps its commands.
    if (IsActiveView())
        UpdateCommandUI(TRUE);
    return 0;
}

LRESULT CCategoryTree::OnItemExpanded(kit::Msg&)
{
    if (document && !m_rebuilding)
        document->Notify(nullptr, HintSaveViewState);
    return 0;
}

LRESULT CCategoryTree::OnGetDispInfo(kit::Msg& m)
{
    auto* info = m.Notify<NMTVDISPINFOW>();
    if (info->item.mask & TVIF_CHILDREN)
        CTreeViewHandler(m_hWnd).FillChildrenInfo(info);
    return 0;
}

LRESULT CCategoryTree::OnBeginLabelEdit(kit::Msg& m)
{
    auto* info = m.Notify<NMTVDISPINFOW>();
    // The root stands for all categories and has no name of its own.
    if (IsRootItem(info->item.hItem) || !document)
        return TRUE;
    m_labelEditing = 1;
    return FALSE;
}

LRESULT CCategoryTree::OnEndLabelEdit(kit::Msg& m)
{
    // The label the edit leaves may not be the name stored.
    m_manager.Forget();
    auto* info = m.Notify<NMTVDISPINFOW>();
    m_labelEditing = 0;
    if (!info->item.pszText || !document)
        return FALSE;
    int id = CTreeViewHandler(m_hWnd).GetItemData(info->item.hItem);
    Category category;
    if (id <= 0 || !document->GetCategory(id, category))
        return FALSE;
    category.SetName(info->item.pszText);
    if (!document->UpdateCategory(category))
        return FALSE;
    // The task list shows the category's name in every row below it.
    TellCategoryTasksChanged();
    return TRUE;
}

// While a rename is open the keys are the edit's: Delete, Ctrl+X, Ctrl+V and the rest must not reach the
// frame's shortcuts and act on categories.
LRESULT CCategoryTree::OnForwardKey(kit::Msg& m)
{
    auto* msg = reinterpret_cast<MSG*>(m.lParam);
    if (!m_labelEditing || !msg || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) {
        m.handled = false;
        return 0;
    }
    kit::Window edit = kit::TreeView(m_hWnd).EditControl();
    if (!edit.IsWindow()) {
        m.handled = false;
        return 0;
    }
    MSG copy = *msg;
    copy.hwnd = edit;
    ::TranslateMessage(&copy);
    ::DispatchMessageW(&copy);
    return 1;
}

// ---- Context menu --------------------------------------------------------------------------------------------------

LRESULT CCategoryTree::OnMenuKey(kit::Msg& m)
{
    bool shiftF10 = m.wParam == VK_F10 && (::GetKeyState(VK_SHIFT) & 0x8000);
    if (!shiftF10 && m.wParam != VK_APPS) {
        m.handled = false;
        return 0;
    }
    // The key-up is kept too, so the menu opens once and the frame's menu bar is not entered.
    if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN)
        ::SendMessageW(m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(-1, -1));
    return 0;
}

LRESULT CCategoryTree::OnRightClick(kit::Msg&)
{
    DWORD position = ::GetMessagePos();
    ::SendMessageW(m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), static_cast<LPARAM>(position));
    return 1;
}

LRESULT CCategoryTree::OnContextMenu(kit::Msg& m)
{
    kit::TreeView tree(m_hWnd);
    POINT point{static_cast<short>(LOWORD(m.lParam)), static_cast<short>(HIWORD(m.lParam))};
    if (point.x == -1 && point.y == -1) {
        m_currentItem = tree.Selection();
        point = POINT{0, 0};
        if (m_currentItem) {
            if (std::optional<RECT> text = tree.ItemRect(m_currentItem, true))
                point = POINT{text->left, text->bottom};
        }
        ::ClientToScreen(m_hWnd, &point);
    } else {
        POINT client = point;
        ::ScreenToClient(m_hWnd, &client);
        TVHITTESTINFO hit{};
        hit.pt = client;
        m_currentItem = reinterpret_cast<HTREEITEM>(::SendMessageW(m_hWnd, TVM_HITTEST, 0,
                                                                    reinterpret_cast<LPARAM>(&hit)));
        if (!(hit.flags & (TVHT_ONITEM | TVHT_ONITEMBUTTON | TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT)))
            m_currentItem = nullptr;
    }
    if (!m_currentItem)
        m_currentItem = tree.Root();
    // The chosen command runs inside this call, on the item under the menu (ShowContextMenu makes this view the
    // active one, which the frame hands it to, whatever had the focus before).
    ShowContextMenu(&point, IDR_CATEGORY_MENU);
    m_currentItem = tree.Selection();
    UpdateCommandUI(TRUE);
    return 0;
}

// ---- Command states ------------------------------------------------------------------------------------------------

void CCategoryTree::UpdateUI(int flag)
{
    if (!::GetMainWindow())
        return;
    HTREEITEM item = GetCurrentItem();
    bool onCategory = flag && m_hWnd && item && !IsRootItem(item);
    bool completable = onCategory && CanComplete();
    int completedCheck = 0;
    if (completable) {
        Category category;
        if (document->GetCategory(GetCurrentCategoryId(), category))
            completedCheck = category.GetStatus() == Category::Completed ? 1 : 0;
    }
    struct Row {
        UINT id;
        bool enabled;
        int check;
    };
    const Row rows[] = {
        {ID_TASK_DELETE, onCategory, 0},
        {ID_TASK_EDIT, onCategory, 0},
        {ID_TASK_ADD, flag != 0, 0},
        {ID_TASK_COMPLETE, completable, completedCheck},
        {ID_EDIT_COPY, onCategory, 0},
        {ID_EDIT_CUT, onCategory, 0},
        {ID_EDIT_PASTE, flag && Clipboard::IsFormatAvailable(), 0},
        {ID_FILE_EXPORT, flag && GetCurrentCategoryId() != 0, 0},
        {ID_FILE_IMPORT, flag != 0, 0},
        {ID_TASK_REBASE_ESTIMATE, onCategory, 0},
    };
    for (const Row& row : rows) {
        CommandUIState state(static_cast<int>(row.id));
        state.SetEnabled(row.enabled ? 1 : 0);
        state.SetCheck(row.check);
        SendCommandState(state);
    }
}

// ---- Commands ------------------------------------------------------------------------------------------------------

void CCategoryTree::OnAddCategory()
{
    if (!document || !m_hWnd)
        return;
    HTREEITEM current = GetCurrentItem();
    if (!current || !document->CanAddCategory(CTreeViewHandler(m_hWnd).GetItemData(current)))
        return;
    CCategoryDialog dialog;
    dialog.name = Resource::Translate(L"NEW_CATEGORY");
    dialog.description = L"";
    dialog.deadline = DateTime(document->GetDefaultDeadline());
    dialog.allowCompleted = false;
    HWND owner = ::GetActiveWindow();
    if (dialog.DoModal(owner ? owner : ::GetMainWindow()) != IDOK)
        return;
    Category category(dialog.name.c_str(), dialog.description.c_str(), dialog.deadline, Category::Open);
    HTREEITEM parent = GetCurrentItem();
    if (!parent || !document->AddCategory(CTreeViewHandler(m_hWnd).GetItemData(parent), category))
        return;
    if (HTREEITEM item = InsertCategoryItem(parent, category))
        ::PostMessageW(m_hWnd, UM_SHOW_ITEM, reinterpret_cast<WPARAM>(item), 0);
}

void CCategoryTree::OnEditCategory()
{
    HTREEITEM item = GetCurrentItem();
    if (!document || !item || IsRootItem(item))
        return;
    Category category;
    if (!document->GetCategory(GetCurrentCategoryId(), category))
        return;
    bool open = document->HasUnfinishedTasks(category.GetId()) != 0;
    CCategoryDialog dialog;
    dialog.name = category.GetName();
    dialog.description = category.GetDescription();
    dialog.deadline = DateTime(category.GetDeadline());
    dialog.status = open ? 0 : (category.GetStatus() == Category::Completed ? 1 : 0);
    dialog.allowCompleted = !open;
    HWND owner = ::GetActiveWindow();
    if (dialog.DoModal(owner ? owner : ::GetMainWindow()) != IDOK)
        return;
    category.SetName(dialog.name.c_str());
    category.SetDescription(dialog.description.c_str());
    category.SetStatus(dialog.status ? Category::Completed : Category::Open);
    category.SetDeadline(dialog.deadline);
    if (!document->UpdateCategory(category))
        return;
    m_manager.Forget();
    kit::TreeView(m_hWnd).SetItemText(item, category.GetName());
    // The tree hears of the change too (no sender): its rebuild tells the task list, whose rows show the name in
    // every task below the category, and hides a category the status filter no longer shows; the other panes
    // follow as for any general change.
    document->Notify(nullptr, HintRefreshAll);
}

void CCategoryTree::OnDeleteCategory()
{
    HTREEITEM item = GetCurrentItem();
    if (!document || !item || IsRootItem(item))
        return;
    int answer = document->GetUserInterface().ShowMessage(Resource::Translate(L"ConfirmDeleteCategory"),
                                                          MB_YESNO | MB_ICONQUESTION);
    if (answer == IDYES)
        DeleteCurrentCategory();
}

void CCategoryTree::DeleteCurrentCategory()
{
    HTREEITEM item = GetCurrentItem();
    if (!document || !item || IsRootItem(item))
        return;
    CTreeViewHandler handler(m_hWnd);
    int id = handler.GetItemData(item);
    document->DeleteCategory(id);
    // The item goes only with its category: a delete the store refused leaves the tree as the plan is.
    std::vector<Category> siblings;
    document->GetSubCategories(handler.GetItemData(kit::TreeView(m_hWnd).ParentItem(item)), siblings);
    for (const Category& sibling : siblings)
        if (sibling.GetId() == id)
            return;
    if (m_currentItem == item)
        m_currentItem = nullptr;
    m_manager.Forget();
    kit::TreeView tree(m_hWnd);
    HTREEITEM selected = tree.Selection();
    tree.DeleteItem(item);
    // Deleting the selected item (or one holding it) selects another, which tells the views; deleting any other
    // leaves the selection, and the list of the root or a parent would go on showing the tasks that went.
    if (tree.Selection() == selected)
        TellCategoryTasksChanged();
}

void CCategoryTree::OnComplete()
{
    HTREEITEM item = GetCurrentItem();
    if (!document || !item || !CanComplete())
        return;
    Category category;
    if (!document->GetCategory(GetCurrentCategoryId(), category))
        return;
    category.SetStatus(category.GetStatus() == Category::Open ? Category::Completed : Category::Open);
    if (!document->UpdateCategory(category))
        return;
    if (!document->IsCategoryVisible(category)) {
        if (m_currentItem == item)
            m_currentItem = nullptr;
        m_manager.Forget();
        kit::TreeView(m_hWnd).DeleteItem(item);
    }
}

void CCategoryTree::OnCopy()
{
    HTREEITEM item = GetCurrentItem();
    if (!document || !item || IsRootItem(item))
        return;
    Clipboard::SetText(document->CopyCategoryAsXml(GetCurrentCategoryId()), m_hWnd);
}

void CCategoryTree::OnCut()
{
    HTREEITEM item = GetCurrentItem();
    if (!document || !item || IsRootItem(item))
        return;
    EString xml = document->CopyCategoryAsXml(GetCurrentCategoryId());
    // The category goes only once its copy is really on the clipboard.
    if (xml.empty() || !Clipboard::SetText(xml, m_hWnd))
        return;
    DeleteCurrentCategory();
}

void CCategoryTree::OnPaste()
{
    if (!document)
        return;
    std::wstring text = Clipboard::GetText(m_hWnd);
    if (text.empty())
        return;
    // Into the category the command is for (the right-clicked one from the context menu).
    document->PasteXmlInto(GetCurrentCategoryId(), text, 0);
    document->Notify(nullptr, HintRefreshAll);
}

void CCategoryTree::OnExport()
{
    int id = GetCurrentCategoryId();
    if (document && id != 0)
        document->ExportCategory(id);
}

void CCategoryTree::OnImport()
{
    if (!document)
        return;
    int id = GetCurrentCategoryId();
    document->ImportIntoCategory(id);
    SelectCategory(id);
}

LRESULT CCategoryTree::OnExportCommand(kit::Msg&)
{
    OnExport();
    return 1;
}

LRESULT CCategoryTree::OnImportCommand(kit::Msg&)
{
    OnImport();
    return 1;
}

void CCategoryTree::OnRebaseEstimate()
{
    HTREEITEM item = GetCurrentItem();
    if (!document || !item || IsRootItem(item))
        return;
    document->ResetCategoryEstimations(GetCurrentCategoryId());
    document->Notify(this, HintCategorySelected);
}

// ---- Drag and drop -------------------------------------------------------------------------------------------------

LRESULT CCategoryTree::OnBeginDrag(kit::Msg& m)
{
    auto* info = m.Notify<NMTREEVIEWW>();
    ::SetFocus(m_hWnd);
    int id = CTreeViewHandler(m_hWnd).GetItemData(info->itemNew.hItem);
    if (id <= 0)
        return 0;
    HGLOBAL block = nullptr;
    try {
        block = IdList(IdList::Categories, {id}).ToGlobal();
    } catch (...) {
        return 0;
    }
    CAtlDropSource* drag = CAtlDropSource::Make(Clipboard::GetFormat(), block);
    CAtlDropSource::PostTo(m_hWnd, drag);
    return 0;
}

bool CCategoryTree::CanAccept(IDataObject* data)
{
    if (!Clipboard::HasFormat(data))
        return false;
    try {
        IdList list = ReadIdList(data, Clipboard::GetFormat());
        return list.kind == IdList::Categories || list.kind == IdList::Tasks;
    } catch (...) {
        return false;
    }
}

bool CCategoryTree::TrackPoint(int x, int y)
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    return NavigationHelper::TrackPoint(client, POINT{x, y});
}

void CCategoryTree::OnDragOver(int x, int y)
{
    CTreeViewHandler(m_hWnd).HighlightDropTarget(POINT{x, y});
    CheckAutoExpand(TrackPoint(x, y));
}

void CCategoryTree::CheckAutoExpand(bool inScrollZone)
{
    if (inScrollZone || m_autoExpand || !kit::TreeView(m_hWnd).DropHighlight())
        return;
    m_autoExpand = 1;
    SetTimer(IDT_AUTO_EXPAND, kAutoExpandMs);
}

void CCategoryTree::OnExpandTimer()
{
    kit::TreeView tree(m_hWnd);
    if (HTREEITEM target = tree.DropHighlight()) {
        tree.Expand(target);
        // An item opened by the program tells no one; the document keeps what is open, as after the user's.
        if (document && !m_rebuilding)
            document->Notify(nullptr, HintSaveViewState);
    }
    SetTimer(IDT_AUTO_EXPAND, kAutoExpandMs);
}

void CCategoryTree::OnAutoScroll()
{
    if (ScrollTowardsZone(m_hWnd))
        StartTimer();
}

void CCategoryTree::OnDragLeave()
{
    kit::TreeView(m_hWnd).SelectDropTarget(nullptr);
    StopTimer();
    KillTimer(IDT_AUTO_EXPAND);
    m_autoExpand = 0;
}

bool CCategoryTree::OnDrop(IDataObject* data, int x, int y, DWORD /*effect*/)
{
    OnDragLeave();
    if (!document)
        return false;
    kit::TreeView tree(m_hWnd);
    TVHITTESTINFO hit{};
    hit.pt = POINT{x, y};
    auto target = reinterpret_cast<HTREEITEM>(::SendMessageW(m_hWnd, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (!target || !(hit.flags & TVHT_ONITEM))
        return false;
    int targetId = CTreeViewHandler(m_hWnd).GetItemData(target);
    try {
        IdList list = ReadIdList(data, Clipboard::GetFormat());
        int done = 0;
        if (list.kind == IdList::Tasks) {
            done = document->MoveTasks(targetId, list.ids);
        } else if (list.kind == IdList::Categories && list.ids.size() == 1) {
            done = document->MoveCategory(list.ids.front(), targetId);
        } else {
            return false;
        }
        document->Notify(nullptr, HintRefreshAll);
        return done != 0;
    } catch (...) {
        return false;
    }
}
