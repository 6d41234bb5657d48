#include "views/CPeopleTreeView.h"

#include <windowsx.h>
#include <optional>
#include <unordered_set>
#include "core/Resource.h"
#include "kit/TreeView.h"
#include "ui/CTreeViewHandler.h"
#include "kit/ComError.h"
#include "kit/TimingProbe.h"
#include "ui/Clipboard.h"
#include "views/CGroupDialog.h"
#include "views/CPersonDialog.h"

namespace {

// The pieces of a refill a benchmark tells apart.
constexpr char kProbeRead[] = "people: reading the people (store)";
constexpr char kProbeFill[] = "people: filling the tree";
constexpr char kProbeEmpty[] = "people: emptying the tree";
constexpr char kProbeOrder[] = "people: ordering the labels";
constexpr char kProbeOpenGroups[] = "people: opening the stored groups";

// Inserts an item with the person's label, ID and images (a group 0 and 1 when selected, a person 2), its child
// count asked back.
HTREEITEM InsertItem(HWND tree, HTREEITEM parent, HTREEITEM after, const std::wstring& text, int data, int image)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    insert.item.pszText = const_cast<wchar_t*>(text.c_str());
    insert.item.lParam = data;
    bool person = image == CPeopleTreeView::kPersonImage;
    insert.item.iImage = person ? CPeopleTreeView::kPersonImage : CPeopleTreeView::kGroupImage;
    insert.item.iSelectedImage = person ? CPeopleTreeView::kPersonImage : CPeopleTreeView::kGroupSelectedImage;
    insert.item.cChildren = I_CHILDRENCALLBACK;
    return kit::TreeView(tree).InsertItem(insert);
}

} // namespace

CPeopleTreeView::~CPeopleTreeView()
{
    if (m_images)
        ImageList_Destroy(m_images);
}

// ---- Notifications ------------------------------------------------------------------------------------------------

void CPeopleTreeView::OnUpdate(ISubject* subject, int hint)
{
    CViewBase::OnUpdate(subject, hint);
    if (!document || !m_hWnd)
        return;
    CTreeViewHandler handler(m_hWnd);
    // Showing a document is no change of it: the default people given to a plan without any and the open
    // groups carried across a refill leave a document just made or opened unmodified, as the moods do.
    const bool wasModified = document->IsModified() != 0;
    switch (hint) {
    case HintRefreshAll: {
        CancelRename();
        BoolSwitch rebuilding(&m_rebuilding);
        int selected = handler.GetSelectedData();
        int parent = handler.GetSelectedParentData();
        // A change that left the people as they are (most changes are to tasks) leaves the tree as it is; when
        // the plan tells that no change touched the people since they were read, they are not read again.
        std::optional<long> changes = PeopleChanges();
        std::optional<kit::NoRedrawScope> drawOnce;
        if (!m_items.IsAsFilled() || !changes || changes != m_peopleReadAt) {
            std::vector<TreeItemShown> people = ReadPeople();
            if (!m_items.Matches(people)) {
                // The open items are kept before the refill drops them.
                StoreTreeState();
                drawOnce.emplace(m_hWnd);
                FillTree(people);
                RestoreExpanded();
            }
            m_peopleReadAt = changes;
        }
        if (!SelectById(selected) && !SelectById(parent))
            SelectFirst();
        if (!wasModified)
            document->SetModified(0);
        break;
    }
    case HintSaveViewState:
        if (!m_rebuilding) {
            document->SetExpandedPeople(OpenItems());
            document->SetSelectedPerson(handler.GetSelectedData());
        }
        break;
    case HintDocumentLoaded: {
        CancelRename();
        BoolSwitch rebuilding(&m_rebuilding);
        kit::QuietRedrawScope drawOnce(m_hWnd);
        int selected = document->GetSelectedPerson();
        m_peopleReadAt = PeopleChanges();
        FillTree(ReadPeople());
        RestoreExpanded();
        if (!SelectById(selected))
            SelectFirst();
        if (!wasModified)
            document->SetModified(0);
        break;
    }
    default:
        break;
    }
}

std::optional<long> CPeopleTreeView::PeopleChanges()
{
    try {
        if (std::optional<PlanChanges::Counts> counts = document->GetDataManager().GetChangeCounts())
            return counts->people;
    } catch (const ComError&) {
    }
    return std::nullopt;
}

std::vector<TreeItemShown> CPeopleTreeView::ReadPeople()
{
    kit::TimingProbe probe(kProbeRead);
    std::vector<TreeItemShown> people;
    std::unordered_set<int> read{0};
    ReadLevel(0, people, read);
    return people;
}

void CPeopleTreeView::ReadLevel(int parentId, std::vector<TreeItemShown>& shown, std::unordered_set<int>& read)
{
    std::vector<Person> people;
    document->GetPeople(parentId, people);
    for (const Person& person : people) {
        if (!read.insert(person.GetId()).second)
            continue;
        TreeItemShown item;
        item.parent = parentId == 0 ? -1 : parentId;
        item.data = person.GetId();
        item.text = person.GetDisplayName();
        item.image = person.IsGroup() ? kGroupImage : kPersonImage;
        shown.push_back(std::move(item));
        ReadLevel(person.GetId(), shown, read);
    }
}

void CPeopleTreeView::FillTree(const std::vector<TreeItemShown>& people)
{
    kit::TimingProbe probe(kProbeFill);
    kit::TreeView tree(m_hWnd);
    {
        kit::TimingProbe emptying(kProbeEmpty);
        tree.DeleteAllItems();
    }
    m_currentItem = nullptr;
    // Each item is appended after its siblings in the order the tree's sorted insertion would give them: the
    // tree compares a sorted insertion with every sibling before it, which for a large group costs the square
    // of its size.
    m_items.BeginFill();
    std::vector<size_t> order;
    {
        kit::TimingProbe ordering(kProbeOrder);
        order = PeopleTreeItems::InsertionOrder(people);
    }
    for (size_t index : order) {
        const TreeItemShown& person = people[index];
        HTREEITEM parent = person.parent >= 0 ? m_items.Find(person.parent) : TVI_ROOT;
        if (!parent)
            continue;
        if (HTREEITEM item = InsertItem(m_hWnd, parent, TVI_LAST, person.text, person.data, person.image))
            m_items.Appended(person, item);
    }
    m_items.EndFill();
}

HTREEITEM CPeopleTreeView::InsertPersonItem(int parentId, const Person& person)
{
    // Found afresh: the tree may have been refilled while the dialog was up.
    HTREEITEM parentItem = parentId ? FindItemById(parentId) : TVI_ROOT;
    if (!parentItem)
        return nullptr;
    kit::TreeView tree(m_hWnd);
    TreeItemShown shown;
    shown.parent = parentId ? parentId : -1;
    shown.data = person.GetId();
    shown.text = person.GetDisplayName();
    shown.image = person.IsGroup() ? kGroupImage : kPersonImage;
    // One item among its siblings: where the tree's own sorted insertion puts it, which the record learns.
    HTREEITEM item = InsertItem(m_hWnd, parentItem, TVI_SORT, shown.text, shown.data, shown.image);
    if (item) {
        HTREEITEM before = tree.PrevSibling(item);
        m_items.Inserted(shown, item, before ? static_cast<int>(tree.ItemData(before)) : 0);
    }
    return item;
}

std::vector<int> CPeopleTreeView::OpenItems() const
{
    kit::TreeView tree(m_hWnd);
    return m_items.OpenItems([&tree](HTREEITEM item) { return tree.IsExpanded(item); });
}

void CPeopleTreeView::StoreTreeState()
{
    document->SetExpandedPeople(OpenItems());
}

void CPeopleTreeView::KeepTreeState()
{
    if (!document || m_rebuilding)
        return;
    const bool wasModified = document->IsModified() != 0;
    StoreTreeState();
    if (!wasModified)
        document->SetModified(0);
}

LRESULT CPeopleTreeView::OnItemExpanded(kit::Msg&)
{
    KeepTreeState();
    return 0;
}

void CPeopleTreeView::RestoreExpanded()
{
    kit::TimingProbe probe(kProbeOpenGroups);
    std::vector<int> expanded;
    document->GetExpandedPeople(expanded);
    // An item is opened when it shows, that is when its group is open (or it has none).
    kit::TreeView tree(m_hWnd);
    std::unordered_set<int> open;
    for (int id : expanded) {
        HTREEITEM item = m_items.Find(id);
        if (!item || open.count(id))
            continue;
        int parent = m_items.ParentOf(id);
        if (parent != -1 && !open.count(parent))
            continue;
        tree.Expand(item, TVE_EXPAND);
        open.insert(id);
    }
}

HTREEITEM CPeopleTreeView::FindItemById(int id) const
{
    return id != 0 ? m_items.Find(id) : nullptr;
}

bool CPeopleTreeView::SelectById(int id)
{
    HTREEITEM item = FindItemById(id);
    if (!item)
        return false;
    kit::TreeView tree(m_hWnd);
    tree.Select(item);
    tree.EnsureVisible(item);
    return true;
}

void CPeopleTreeView::SelectFirst()
{
    kit::TreeView tree(m_hWnd);
    if (HTREEITEM first = tree.Root()) {
        tree.Select(first);
        tree.EnsureVisible(first);
    }
}

void CPeopleTreeView::CancelRename()
{
    if (m_labelEditing)
        kit::TreeView(m_hWnd).CancelEditLabel();
    m_labelEditing = 0;
}

// ---- Command states -----------------------------------------------------------------------------------------------

bool CPeopleTreeView::IsGroupItem(HTREEITEM item) const
{
    if (!item)
        return false;
    auto images = kit::TreeView(m_hWnd).ItemImage(item);
    return images && images->first == kGroupImage;
}

bool CPeopleTreeView::CanAddHere() const
{
    return !m_currentItem || IsGroupItem(m_currentItem);
}

int CPeopleTreeView::CurrentId() const
{
    return CTreeViewHandler(m_hWnd).GetItemData(m_currentItem);
}

void CPeopleTreeView::UpdateUI(int flag)
{
    const bool on = flag != 0;
    const bool hasItem = m_currentItem != nullptr;
    const bool canAdd = CanAddHere();
    const struct {
        UINT id;
        bool enabled;
    } commands[] = {
        {ID_TASK_DELETE, on && hasItem},
        {ID_TASK_EDIT, on && hasItem},
        {ID_TASK_ADD, on && canAdd},
        {ID_TASK_ADD_GROUP, on && canAdd},
    };
    for (const auto& command : commands) {
        CommandUIState state(command.id);
        state.SetEnabled(command.enabled ? 1 : 0);
        state.SetCheck(0);
        SendCommandState(state);
    }
}

// ---- Messages -----------------------------------------------------------------------------------------------------

LRESULT CPeopleTreeView::OnCreate(kit::Msg& m)
{
    // The tree starts empty, and its record as the fill of no item: from here on the record answers for the
    // tree, also before the first plan is shown.
    m_items.BeginFill();
    m_items.EndFill();
    ::PostMessageW(m_hWnd, UM_INITIAL_UPDATE, 0, 0);
    m.handled = false;
    return 0;
}

LRESULT CPeopleTreeView::OnDestroy(kit::Msg& m)
{
    ::KillTimer(m_hWnd, IDT_AUTO_SCROLL);
    ::KillTimer(m_hWnd, IDT_AUTO_EXPAND);
    m_dropTarget.Revoke();
    m.handled = false;
    return 0;
}

LRESULT CPeopleTreeView::OnTimer(kit::Msg& m)
{
    // The tree control runs timers of its own; only ours are taken.
    if (m.wParam == IDT_AUTO_SCROLL) {
        ::KillTimer(m_hWnd, IDT_AUTO_SCROLL);
        OnAutoScroll();
        return 0;
    }
    if (m.wParam == IDT_AUTO_EXPAND) {
        ::KillTimer(m_hWnd, IDT_AUTO_EXPAND);
        OnAutoExpand();
        return 0;
    }
    m.handled = false;
    return 0;
}

LRESULT CPeopleTreeView::OnInitialUpdate(kit::Msg&)
{
    if (!m_images) {
        static const int icons[] = {IDI_PEOPLE_GROUP, IDI_PEOPLE_GROUP_SELECTED, IDI_PERSON};
        m_images = CTreeViewHandler(m_hWnd).SetImageList(icons, static_cast<int>(std::size(icons)));
    }
    if (!m_dropTarget.IsRegistered())
        m_dropTarget.Register(m_hWnd, this);
    return 0;
}

LRESULT CPeopleTreeView::OnForwardMsg(kit::Msg& m)
{
    auto* forwarded = reinterpret_cast<MSG*>(m.lParam);
    if (m_labelEditing && forwarded && forwarded->message >= WM_KEYFIRST && forwarded->message <= WM_SYSDEADCHAR) {
        kit::Window edit = kit::TreeView(m_hWnd).EditControl();
        if (edit.IsWindow()) {
            MSG toEdit = *forwarded;
            toEdit.hwnd = edit;
            ::TranslateMessage(&toEdit);
            ::DispatchMessageW(&toEdit);
            return 1;
        }
    }
    m.handled = false;
    return 0;
}

LRESULT CPeopleTreeView::OnGetDispInfo(kit::Msg& m)
{
    auto* info = m.Notify<NMTVDISPINFOW>();
    if (!info || !(info->item.mask & TVIF_CHILDREN))
        return 0;
    // Answered from the record where it knows the item, without asking the tree.
    int data = static_cast<int>(info->item.lParam);
    if (info->item.hItem && m_items.Find(data) == info->item.hItem)
        info->item.cChildren = m_items.HasChildren(data) ? 1 : 0;
    else
        CTreeViewHandler(m_hWnd).FillChildrenInfo(info);
    return 0;
}

LRESULT CPeopleTreeView::OnRightClick(kit::Msg&)
{
    DWORD position = ::GetMessagePos();
    ::SendMessageW(m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), static_cast<LPARAM>(position));
    // Handled: the control shows no menu of its own.
    return 1;
}

LRESULT CPeopleTreeView::OnContextMenu(kit::Msg& m)
{
    kit::TreeView tree(m_hWnd);
    POINT point{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
    if (point.x == -1 && point.y == -1) {
        // From the keyboard: under the selected item's text.
        m_currentItem = tree.Selection();
        RECT text{};
        if (m_currentItem) {
            if (auto rect = tree.ItemRect(m_currentItem, true))
                text = *rect;
        }
        point = POINT{text.left, text.bottom};
        ::ClientToScreen(m_hWnd, &point);
    } else {
        POINT client = point;
        ::ScreenToClient(m_hWnd, &client);
        m_currentItem = tree.HitTest(client).item;
    }
    // The chosen command runs inside this call, on the item under the menu.
    ShowContextMenu(&point, IDR_PEOPLE_MENU);
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        m_currentItem = tree.Selection();
        UpdateCommandUI(TRUE);
    }
    return 0;
}

LRESULT CPeopleTreeView::OnShowItem(kit::Msg& m)
{
    auto item = reinterpret_cast<HTREEITEM>(m.wParam);
    if (!item)
        return 0;
    kit::TreeView tree(m_hWnd);
    if (HTREEITEM parent = tree.ParentItem(item)) {
        tree.Expand(parent, TVE_EXPAND);
        KeepTreeState();
    }
    tree.Select(item);
    tree.EnsureVisible(item);
    return 0;
}

LRESULT CPeopleTreeView::OnSelChanged(kit::Msg& m)
{
    auto* change = m.Notify<NMTREEVIEWW>();
    m_currentItem = change ? change->itemNew.hItem : nullptr;
    // A rebuild selects on its way; the active view's commands are refreshed after every notification anyway.
    if (!m_rebuilding)
        UpdateCommandUI(TRUE);
    return 0;
}

LRESULT CPeopleTreeView::OnBeginLabelEdit(kit::Msg&)
{
    if (!m_currentItem)
        return TRUE;
    m_labelEditing = 1;
    return FALSE;
}

LRESULT CPeopleTreeView::OnEndLabelEdit(kit::Msg& m)
{
    // The label the edit leaves may not be the name stored.
    m_items.Changed();
    m_labelEditing = 0;
    auto* info = m.Notify<NMTVDISPINFOW>();
    if (!info || !info->item.pszText || !document)
        return FALSE;
    // A person is never left without a name: the dialogs refuse one too.
    if (info->item.pszText[0] == L'\0')
        return FALSE;
    HTREEITEM item = info->item.hItem ? info->item.hItem : kit::TreeView(m_hWnd).Selection();
    int id = CTreeViewHandler(m_hWnd).GetItemData(item);
    Person person;
    if (id == 0 || !document->GetPerson(id, person))
        return FALSE;
    person.SetName(info->item.pszText);
    if (!document->UpdatePerson(person))
        return FALSE;
    m_items.Relabelled(id, info->item.pszText);
    return TRUE;
}

// ---- Commands -----------------------------------------------------------------------------------------------------

void CPeopleTreeView::AddUnderCurrent(Person& person, int parentId)
{
    if (!document->AddPerson(parentId, person))
        return;
    if (HTREEITEM item = InsertPersonItem(parentId, person))
        ::PostMessageW(m_hWnd, UM_SHOW_ITEM, reinterpret_cast<WPARAM>(item), 0);
}

void CPeopleTreeView::OnAddPerson()
{
    // The command state disables this on a person, but an accelerator still delivers it.
    if (!document || !CanAddHere())
        return;
    int parentId = CurrentId();
    CPersonDialog dialog;
    if (dialog.DoModal(::GetActiveWindow()) != IDOK)
        return;
    Person person(0, dialog.name, dialog.comments, dialog.fullName, dialog.email, dialog.requireInvitation);
    AddUnderCurrent(person, parentId);
}

void CPeopleTreeView::OnAddGroup()
{
    if (!document || !CanAddHere())
        return;
    int parentId = CurrentId();
    CGroupDialog dialog;
    if (dialog.DoModal(::GetActiveWindow()) != IDOK)
        return;
    Person group(1, dialog.name, dialog.comments, L"", L"", 0);
    AddUnderCurrent(group, parentId);
}

void CPeopleTreeView::OnEdit()
{
    if (!document)
        return;
    int id = CurrentId();
    Person person;
    if (id == 0 || !document->GetPerson(id, person))
        return;
    if (person.IsGroup()) {
        CGroupDialog dialog;
        dialog.name = person.GetName();
        dialog.comments = person.GetDescription();
        if (dialog.DoModal(::GetActiveWindow()) != IDOK)
            return;
        person.SetName(dialog.name);
        person.SetDescription(dialog.comments);
    } else {
        CPersonDialog dialog;
        dialog.name = person.GetName();
        dialog.comments = person.GetDescription();
        dialog.fullName = person.GetFullName();
        dialog.email = person.GetEmail();
        dialog.requireInvitation = person.GetRequireInvitation();
        if (dialog.DoModal(::GetActiveWindow()) != IDOK)
            return;
        person.SetName(dialog.name);
        person.SetDescription(dialog.comments);
        person.SetFullName(dialog.fullName);
        person.SetEmail(dialog.email);
        person.SetRequireInvitation(dialog.requireInvitation);
    }
    if (!document->UpdatePerson(person))
        return;
    if (HTREEITEM item = FindItemById(id)) {
        m_items.Relabelled(id, person.GetDisplayName().c_str());
        kit::TreeView(m_hWnd).SetItemText(item, person.GetDisplayName());
    }
}

void CPeopleTreeView::OnDelete()
{
    if (!document || !m_currentItem)
        return;
    int id = CurrentId();
    bool group = IsGroupItem(m_currentItem);
    Person person;
    EString name;
    if (document->GetPerson(id, person)) {
        name = person.GetDisplayName();
        group = person.IsGroup() != 0;
    }
    // The name is put in as text, never read as a format.
    EString question = Resource::Translate(group ? L"ConfirmDeleteGroup" : L"ConfirmDeletePerson");
    question.Replace(L"%s", name);
    if (document->GetUserInterface().ShowMessage(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    document->DeletePerson(id);
    if (HTREEITEM item = FindItemById(id)) {
        m_items.Removed(id);
        kit::TreeView(m_hWnd).DeleteItem(item);
    }
}

// ---- Drag feedback ------------------------------------------------------------------------------------------------

bool CPeopleTreeView::CanAccept(IDataObject* data)
{
    return Clipboard::HasFormat(data);
}

void CPeopleTreeView::OnDragOver(int x, int y)
{
    POINT point{x, y};
    CTreeViewHandler(m_hWnd).HighlightDropTarget(point);
    if (TrackPoint(ClientRect(), point))
        return;
    if (kit::TreeView(m_hWnd).DropHighlight() && !m_autoExpand) {
        m_autoExpand = 1;
        ::SetTimer(m_hWnd, IDT_AUTO_EXPAND, kAutoExpandMs, nullptr);
    }
}

void CPeopleTreeView::OnDragLeave()
{
    kit::TreeView(m_hWnd).SelectDropTarget(nullptr);
    StopTimer();
    ::KillTimer(m_hWnd, IDT_AUTO_EXPAND);
    m_autoExpand = 0;
}

bool CPeopleTreeView::OnDrop(IDataObject*, int x, int y, DWORD)
{
    OnDragLeave();
    kit::TreeView(m_hWnd).HitTest(POINT{x, y});
    // Nothing is dropped on people.
    return false;
}

void CPeopleTreeView::OnAutoScroll()
{
    if (ScrollTowardsZone(m_hWnd))
        StartTimer();
}

void CPeopleTreeView::StartTimer()
{
    ::SetTimer(m_hWnd, IDT_AUTO_SCROLL, kAutoScrollMs, nullptr);
}

void CPeopleTreeView::StopTimer()
{
    ::KillTimer(m_hWnd, IDT_AUTO_SCROLL);
    zone = kNoZone;
}

void CPeopleTreeView::OnAutoExpand()
{
    kit::TreeView tree(m_hWnd);
    if (HTREEITEM highlighted = tree.DropHighlight()) {
        tree.Expand(highlighted, TVE_EXPAND);
        // An item opened by the program tells no one.
        KeepTreeState();
    }
    if (m_autoExpand)
        ::SetTimer(m_hWnd, IDT_AUTO_EXPAND, kAutoExpandMs, nullptr);
}
