/*
 * Shows the plan entries of the selected day as rows of a list control, each row keyed by its
 * entry id in the item data, with a status icon, a completion check box and columns for start,
 * end, length, importance and comments. Sorting reads the day once into a map by id and lets
 * DayListRules compare the rows; the sort column and direction are kept in Options and shown as an
 * arrow in the header. A check box change is found in OnItemChanged and posted back to the list as
 * kToggleEntry, which reaches the presentation's ToggleEntryCompleted. Create must succeed before
 * Reload, Sort or the selection calls do anything.
 */
#include "views/CListViewDay.h"
#include <algorithm>
#include "core/Options.h"
#include "core/Resource.h"
#include "kit/HeaderCtrl.h"
#include "kit/ListView.h"
#include "kit/Resources.h"
#include "ui/WindowState.h"

// Initial widths and translation keys in column order; the row code uses DayListRules' column
// values (Start, End, Length, Importance, Comments) as sub-item indexes, so this order must match
// them. Saved widths replace these in Create.
const CListViewDay::ColumnInfo CListViewDay::kColumns[DayListRules::ColumnCount] = {
    {260, UI_KEY(L"TASK_NAME")}, {90, UI_KEY(L"START_TIME")}, {90, UI_KEY(L"END_TIME")},
    {90, UI_KEY(L"TIMING")},     {90, UI_KEY(L"Priority")},   {160, UI_KEY(L"COMMENTS")},
};

namespace {

// Image list 0: not started, running, over, tracked.
const int kStatusIcons[] = {IDI_ENTRY_NOT_STARTED, IDI_ENTRY_RUNNING, IDI_ENTRY_OVER, IDI_TRACK_TIME};
// Image list 1 (state images 1 and 2): clear, ticked.
const int kCheckIcons[] = {IDI_CHECK_CLEAR, IDI_CHECK_TICKED};
// Image list 2: ascending, descending.
const int kArrowIcons[] = {IDI_SORT_ASCENDING, IDI_SORT_DESCENDING};

// Builds a 16x16 masked image list that grows by 4; the image indexes match the array's positions
// only when every icon loads.
template <size_t N>
kit::ImageList MakeImages(const int (&icons)[N])
{
    kit::ImageList images = kit::ImageList::Create(16, 16, ILC_MASK | ILC_COLOR8, 0, 4);
    // CLR_NONE draws the icons through their masks, with no background colour.
    ImageList_SetBkColor(images, CLR_NONE);
    for (int id : icons) {
        // An icon the module lacks is left out.
        if (HICON icon = kit::LoadIconResource(id, 16)) {
            images.AddIcon(icon);
            ::DestroyIcon(icon);
        }
    }
    return images;
}

// Falls back to the key itself when there is no translation, so a column is never left without a
// title.
EString Translated(const wchar_t* key)
{
    EString text = Resource::Translate(key);
    return text.IsEmpty() ? EString(key) : text;
}

} // namespace

// ---- The list control ----------------------------------------------------------------------------------------------

LRESULT CDayListCtrl::OnMouseMove(kit::Msg& m)
{
    POINT point = m.Point();
    if (tip.m_hWnd)
        tip.TrackPoint(point.x, point.y);
    // Not handled, so the list still gets its usual mouse handling after the tip has followed the
    // pointer.
    m.handled = false;
    return 0;
}

LRESULT CDayListCtrl::OnTipText(kit::Msg& m)
{
    // The tip's text request goes to the owner as UM_TIP_TEXT; 0 when there is no owner.
    return events.owner ? events.owner->SendMessage(UM_TIP_TEXT, m.wParam, m.lParam) : 0;
}

LRESULT CDayListCtrl::OnToggleEntry(kit::Msg& m)
{
    // wParam is the entry id posted by CListViewDay::OnItemChanged.
    if (presentation)
        presentation->ToggleEntryCompleted(static_cast<int>(m.wParam));
    return 0;
}

// ---- The presentation ----------------------------------------------------------------------------------------------

CListViewDay::CListViewDay(IDateSelector* selector)
{
    SetDateSelector(selector);
    lastAnnouncedEntry = 0;
    // Any nonzero stored direction becomes 1, which ShowSortArrow draws as the ascending arrow.
    m_sortDirection = Options::GetSortDirection(kSortOptionIndex) ? 1 : 0;
    m_sortColumn = Options::GetSortField(kSortOptionIndex, DayListRules::Start);
    // A stored column outside the column range, say 9 with 6 columns, falls back to Start.
    if (m_sortColumn < 0 || m_sortColumn >= DayListRules::ColumnCount)
        m_sortColumn = DayListRules::Start;
    // Lets the list call back for kToggleEntry.
    m_list.presentation = this;
}

CListViewDay::~CListViewDay()
{
    // The list destroys its own row and check images; the header never does.
    m_images[2].Destroy();
}

bool CListViewDay::Create(ICreatableWindow* givenOwner, const RECT& rect)
{
    // Fails without an owner or when the list window can't be made; nothing is built then.
    if (!givenOwner)
        return false;
    owner = givenOwner;
    m_list.events.owner = owner;
    if (!m_list.Create(owner->GetHwnd(), rect, nullptr, 0, 0, IDC_DAY_LIST))
        return false;
    kit::ListView list(m_list);
    // The check boxes style comes first because it gives the list a state image list of its own,
    // which is then swapped for the program's and destroyed.
    list.SetExtendedStyle(LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
    m_images[0] = MakeImages(kStatusIcons);
    m_images[1] = MakeImages(kCheckIcons);
    m_images[2] = MakeImages(kArrowIcons);
    list.SetImageList(m_images[0], LVSIL_SMALL);
    // The check boxes' own images give way to the program's.
    if (HIMAGELIST previous = list.SetImageList(m_images[1], LVSIL_STATE))
        if (previous != m_images[1].Handle())
            ImageList_Destroy(previous);
    // The arrows go to the header directly; m_images[2] stays this object's to destroy.
    if (HWND header = list.Header())
        ::SendMessageW(header, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images[2].Handle()));
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    for (int i = 0; i < DayListRules::ColumnCount; ++i)
        list.InsertColumn(i, Translated(kColumns[i].key), kColumns[i].width, LVCFMT_LEFT);
    // Comes after the columns exist, since it walks the header's items.
    ShowSortArrow();
    WindowState::RestoreColumnWidths(kWidthsName, m_list, DayListRules::ColumnCount);
    m_list.tip.Create(m_list);
    dropTarget.Register(m_list, this);
    return true;
}

// ---- Rows ----------------------------------------------------------------------------------------------------------

std::map<int, TaskPlanEntry> CListViewDay::ReadDay()
{
    // Empty without a document; a duplicate id keeps the last entry read.
    std::map<int, TaskPlanEntry> byId;
    if (!document)
        return byId;
    std::vector<TaskPlanEntry> entries;
    document->GetPlanEntries(GetSelectorDate(), entries);
    for (const TaskPlanEntry& entry : entries)
        byId[entry.GetId()] = entry;
    return byId;
}

void CListViewDay::Reload()
{
    kit::ListView list(m_list);
    // A pending selection, when set, wins over the current one and is used up; the choice is
    // selected again by id after the rows are rebuilt, and nothing is selected if that entry is
    // gone.
    int remembered = GetSelectedEntryId();
    if (pendingSelection > 0) {
        remembered = pendingSelection;
        pendingSelection = 0;
    }
    list.DeleteAllItems();
    if (document && m_list.m_hWnd) {
        double day = GetSelectorDate();
        std::vector<TaskPlanEntry> entries;
        document->GetPlanEntries(day, entries);
        for (const TaskPlanEntry& entry : entries)
            AddRow(entry, day);
        Sort();
    }
    SelectEntry(remembered);
    StartCurrentEntryTimer();
}

void CListViewDay::AddRow(const TaskPlanEntry& entry, double day)
{
    kit::ListView list(m_list);
    // Set while the row is built, so OnItemChanged does not take the inserted row or its check
    // mark for a user's toggle.
    m_filling = 1;
    // The icon depends on the entry's progress, on whether it is the tracked entry and on whether
    // tracking runs at all.
    int icon = DayListRules::RowIcon(entry.GetProgressState(day),
                                     document && entry.GetId() == document->GetTrackedEntryId(),
                                     document && document->IsTracking());
    // The row is appended with the entry id as its item data; Reload sorts afterwards.
    int row = list.InsertItem(list.ItemCount(), entry.GetName().c_str(), entry.GetId(), icon);
    if (row >= 0) {
        list.SetItemText(row, DayListRules::Start, entry.GetStartText().c_str());
        list.SetItemText(row, DayListRules::End, entry.GetEndText().c_str());
        list.SetItemText(row, DayListRules::Length, entry.GetDurationText().c_str());
        list.SetItemText(row, DayListRules::Importance, entry.GetTask().GetImportanceText().c_str());
        list.SetItemText(row, DayListRules::Comments, entry.GetSingleLineDescription().c_str());
        list.SetChecked(row, entry.IsCompleted() != 0);
    }
    m_filling = 0;
}

void CListViewDay::Refresh()
{
    kit::ListView list(m_list);
    // Only the row icons change: each row's image is set straight from the entry's progress state;
    // a row whose entry can't be read keeps its icon.
    if (document && m_list.m_hWnd) {
        double day = GetSelectorDate();
        for (int row = 0, count = list.ItemCount(); row < count; ++row) {
            int id = static_cast<int>(list.ItemData(row));
            TaskPlanEntry entry;
            if (id > 0 && document->GetPlanEntry(id, entry))
                list.SetItemImage(row, entry.GetProgressState(day));
        }
    }
    CDayManagerBase::Refresh();
}

// ---- Sorting -------------------------------------------------------------------------------------------------------

void CListViewDay::Sort()
{
    // Does nothing before the list window exists.
    if (!m_list.m_hWnd)
        return;
    // Each entry is read once for the whole sort.
    std::map<int, TaskPlanEntry> entries = ReadDay();
    // The comparer gets fixed copies; an id missing from the map is passed to Compare as a null
    // entry.
    const int column = m_sortColumn;
    const int ascending = m_sortDirection;
    kit::ListView(m_list).SortItems([&](LPARAM first, LPARAM second) {
        auto a = entries.find(static_cast<int>(first));
        auto b = entries.find(static_cast<int>(second));
        return DayListRules::Compare(a != entries.end() ? &a->second : nullptr,
                                     b != entries.end() ? &b->second : nullptr, column, ascending);
    });
}

void CListViewDay::OnColumnClicked(int column)
{
    if (column < 0 || column >= DayListRules::ColumnCount)
        return;
    // Clicking the sorted column flips the direction; another column keeps it, e.g. Start
    // ascending (1), click Start gives 0, then click End sorts End with 0.
    if (column == m_sortColumn)
        m_sortDirection = m_sortDirection ? 0 : 1;
    m_sortColumn = column;
    Sort();
    // Both are stored on every click, so the next presentation starts with them.
    Options::SetSortField(m_sortColumn, kSortOptionIndex);
    Options::SetSortDirection(m_sortDirection, kSortOptionIndex);
    ShowSortArrow();
}

void CListViewDay::ShowSortArrow()
{
    // Set on the header itself: Wine's list does not pass a column's image on to its header item.
    kit::HeaderCtrl header(kit::ListView(m_list).Header());
    for (int i = 0, count = header.ItemCount(); i < count; ++i) {
        HDITEMW item{};
        item.mask = HDI_FORMAT | HDI_IMAGE;
        // The item's format is kept minus any image flags, or left-aligned text when it can't be
        // read; only the sorted column gets the arrow, at its right.
        item.fmt = header.ItemFormat(i).value_or(HDF_LEFT | HDF_STRING) & ~(HDF_IMAGE | HDF_BITMAP_ON_RIGHT);
        if (i == m_sortColumn) {
            item.fmt |= HDF_IMAGE | HDF_BITMAP_ON_RIGHT;
            // Direction 1 shows image 0, the ascending arrow; 0 shows descending.
            item.iImage = m_sortDirection ? 0 : 1;
        }
        ::SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
}

// ---- Selection -----------------------------------------------------------------------------------------------------

void CListViewDay::GetSelectionRect(RECT& rect)
{
    kit::ListView list(m_list);
    // The rectangle is left as given when no row is selected.
    if (std::optional<int> row = list.FirstSelected())
        if (std::optional<RECT> label = list.ItemRect(*row, LVIR_LABEL))
            rect = *label;
}

int CListViewDay::GetSelectedCount()
{
    return m_list.m_hWnd ? kit::ListView(m_list).SelectedCount() : 0;
}

int CListViewDay::GetSelectedIndex()
{
    if (!m_list.m_hWnd)
        return -1;
    return kit::ListView(m_list).FirstSelected().value_or(-1);
}

int CListViewDay::GetSelectedEntryId()
{
    int row = GetSelectedIndex();
    // 0 stands for no selection; entry ids here are positive.
    return row >= 0 ? static_cast<int>(kit::ListView(m_list).ItemData(row)) : 0;
}

void CListViewDay::GetSelectedEntryIds(std::vector<int>& ids)
{
    if (!m_list.m_hWnd)
        return;
    kit::ListView list(m_list);
    // Appends to ids without clearing it.
    for (std::optional<int> row = list.NextItem(-1, LVNI_SELECTED); row; row = list.NextItem(*row, LVNI_SELECTED))
        ids.push_back(static_cast<int>(list.ItemData(*row)));
}

void CListViewDay::SelectRow(int row)
{
    kit::ListView list(m_list);
    if (std::optional<int> selected = list.FirstSelected())
        list.SetItemState(*selected, 0, LVIS_SELECTED);
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisible(row, false);
}

void CListViewDay::SelectEntry(int entryId)
{
    // Ids of 0 or less never match a row.
    if (!m_list.m_hWnd || entryId <= 0)
        return;
    if (std::optional<int> row = kit::ListView(m_list).FindItemByData(entryId))
        SelectRow(*row);
}

void CListViewDay::SelectIndex(int index)
{
    // An index outside the rows is ignored.
    if (m_list.m_hWnd && index >= 0 && index < kit::ListView(m_list).ItemCount())
        SelectRow(index);
}

void CListViewDay::SelectAll()
{
    if (m_list.m_hWnd)
        kit::ListView(m_list).SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
}

void CListViewDay::TrackDropPoint(int x, int y)
{
    kit::ListView list(m_list);
    // While something is dragged over the list, the row under the point is selected; over empty
    // space the first selected row loses its selection and none gains it.
    kit::ListViewHit hit = list.HitTest(POINT{x, y});
    if (std::optional<int> selected = list.FirstSelected())
        list.SetItemState(*selected, 0, LVIS_SELECTED);
    if (hit.item >= 0)
        list.SetItemState(hit.item, LVIS_SELECTED, LVIS_SELECTED);
}

// ---- Notifications -------------------------------------------------------------------------------------------------

LRESULT CListViewDay::OnDoubleClick(kit::Msg&)
{
    PostCommand(ID_TASK_EDIT);
    return 0;
}

LRESULT CListViewDay::OnItemChanged(kit::Msg& m)
{
    const auto* change = m.Notify<NMLISTVIEW>();
    DayListRules::RowChange row{change->uChanged, change->uOldState, change->uNewState};
    // The entry is read only when the check image changed at all: selection changes are many.
    if (document && !m_filling && change->iItem >= 0 &&
        ((change->uOldState ^ change->uNewState) & LVIS_STATEIMAGEMASK)) {
        // The notification's lParam carries the item data when set; otherwise the row is asked for
        // it.
        int id = static_cast<int>(change->lParam ? change->lParam : kit::ListView(m_list).ItemData(change->iItem));
        TaskPlanEntry entry;
        // -1 tells TogglesEntry that the entry could not be read.
        int completed = id > 0 && document->GetPlanEntry(id, entry) ? entry.IsCompleted() : -1;
        if (DayListRules::TogglesEntry(row, m_filling, completed))
            ::PostMessageW(m_list, CDayListCtrl::kToggleEntry, static_cast<WPARAM>(id), 0);
    }
    // Any state change, selection included, sets the document's selected entry and has the owner
    // refresh its interface.
    if (change->uChanged & LVIF_STATE) {
        if (document)
            document->SetSelectedPlanEntry(GetSelectedEntryId());
        if (owner)
            owner->SendMessage(UM_REFRESH_UI, 0, 0);
    }
    return 0;
}

LRESULT CListViewDay::OnColumnClick(kit::Msg& m)
{
    OnColumnClicked(m.Notify<NMLISTVIEW>()->iSubItem);
    return 0;
}

LRESULT CListViewDay::OnKeyDown(kit::Msg& m)
{
    // Left and right arrows move to the previous or next day; other keys keep the list's default
    // behaviour.
    switch (m.Notify<NMLVKEYDOWN>()->wVKey) {
    case VK_LEFT:
        PostPreviousDay();
        break;
    case VK_RIGHT:
        PostNextDay();
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CListViewDay::OnBeginDrag(kit::Msg&)
{
    ::SetFocus(m_list);
    kit::ListView list(m_list);
    // If any selected row shows the tracked icon, no drag starts at all.
    for (std::optional<int> row = list.NextItem(-1, LVNI_SELECTED); row; row = list.NextItem(*row, LVNI_SELECTED)) {
        // The entry whose time is being tracked stays where it is.
        if (list.ItemImage(*row).value_or(-1) == DayListRules::Tracked)
            return 0;
    }
    std::vector<int> ids;
    GetSelectedEntryIds(ids);
    StartDrag(ids);
    return 0;
}

LRESULT CListViewDay::OnDestroy(kit::Msg& m)
{
    // Widths are saved while the window still exists; not handled, so destruction goes on as
    // usual.
    if (m_list.m_hWnd)
        WindowState::SaveColumnWidths(kWidthsName, m_list, DayListRules::ColumnCount);
    m.handled = false;
    return 0;
}

LRESULT CListViewDay::OnTipText(kit::Msg&)
{
    UpdateTipText();
    return 0;
}

void CListViewDay::UpdateTipText()
{
    CYellowTip& tip = m_list.tip;
    // Cleared first, so a point over no row or an unreadable entry shows an empty tip.
    tip.SetText(L"");
    if (!document || !m_list.m_hWnd)
        return;
    // The row under the tip's anchor gives the entry whose task description is shown.
    kit::ListViewHit hit = kit::ListView(m_list).HitTest(tip.GetAnchor());
    if (hit.item < 0)
        return;
    TaskPlanEntry entry;
    int id = static_cast<int>(kit::ListView(m_list).ItemData(hit.item));
    if (id > 0 && document->GetPlanEntry(id, entry))
        tip.SetText(entry.GetTask().GetDescription().c_str());
}
