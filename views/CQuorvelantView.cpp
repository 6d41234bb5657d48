#include "views/CQuorvelantView.h"
#include <algorithm>
#include <numeric>
#include <optional>
#include "core/DateTime.h"
#include "core/Locale.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "features/ExternalTaskLoader.h"
#include "kit/ComError.h"
#include "kit/Resources.h"
#include "kit/TimingProbe.h"
#include "kit/Window.h"
#include "model/DateHelpers.h"
#include "model/IdList.h"
#include "ui/CAtlDropSource.h"
#include "ui/Clipboard.h"
#include "ui/ListHandler.h"
#include "ui/WindowState.h"
#include "views/CCategoryTree.h"
#include "views/TaskSortPredicate.h"

namespace {

struct ColumnInfo {
    int width;
    const wchar_t* headerKey;
};

const ColumnInfo kColumns[CQuorvelantView::kColumnCount] = {
    {260, UI_KEY(L"TASK_NAME")},  {70, UI_KEY(L"ESTIMATION")},         {70, UI_KEY(L"REALY_SPENT")},
    {70, UI_KEY(L"PLANNED")},     {70, UI_KEY(L"ORIGINAL_ESTIMATION")}, {70, UI_KEY(L"Priority")},
    {100, UI_KEY(L"DEADLINE")},   {80, UI_KEY(L"COMPLETION_STATUS")},   {80, UI_KEY(L"CATEGORY_COLUMN")},
};

// New, in progress, completed, recurring, then two that no row shows.
const int kRowIcons[] = {IDI_TASK_NEW, IDI_TASK_IN_PROGRESS, IDI_TASK_COMPLETED,
                         IDI_TASK_RECURRING, IDI_SORT_ASCENDING, IDI_SORT_DESCENDING};

const wchar_t kColumnWidthsName[] = L"TasksList";

// The translated text with its first "%s" or "%d" replaced by the value. A translation is only text: a
// placeholder of another kind, or none, never reads past what is given.
EString FillPlaceholder(const EString& text, const EString& value)
{
    for (size_t at = text.find(L'%'); at != std::wstring::npos && at + 1 < text.size(); at = text.find(L'%', at + 2)) {
        wchar_t kind = text[at + 1];
        if (kind == L's' || kind == L'd')
            return EString(text.substr(0, at) + value + text.substr(at + 2));
    }
    return text;
}

class CancelledDialogs : public ITaskListDialogs {
};

ITaskListDialogs& NoDialogs()
{
    static CancelledDialogs none;
    return none;
}

} // namespace

CQuorvelantView* CQuorvelantView::s_instance = nullptr;

CQuorvelantView::CQuorvelantView()
    : m_sortDirection(Options::GetSortDirection(0)), m_sortColumn(Options::GetSortField(0, 0))
{
    if (m_sortColumn < 0 || m_sortColumn >= kColumnCount)
        m_sortColumn = 0;
    m_sortDirection = m_sortDirection == 0 ? 0 : 1;
    m_dialogs = &NoDialogs();
    s_instance = this;
}

CQuorvelantView::~CQuorvelantView()
{
    if (s_instance == this)
        s_instance = nullptr;
}

void CQuorvelantView::SetDialogs(ITaskListDialogs* dialogs)
{
    m_dialogs = dialogs ? dialogs : &NoDialogs();
}

// ---- Window life --------------------------------------------------------------------------------------------

LRESULT CQuorvelantView::OnCreate(kit::Msg& m)
{
    m_tip.Create(m_hWnd);
    m_dropTarget.Register(m_hWnd, this);
    Post(UM_INITIAL_UPDATE);
    m.handled = false;
    return 0;
}

LRESULT CQuorvelantView::OnDestroy(kit::Msg& m)
{
    if (document)
        document->ForgetTaskSummarySource(this);
    WindowState::SaveColumnWidths(kColumnWidthsName, m_hWnd, kColumnCount);
    DestroyReminderDialog();
    m_filling = true;
    Send(LVM_SETITEMCOUNT, 0, 0);
    m_rows.clear();
    m_order.clear();
    m_sortedBy.reset();
    m_orderSortedBy.reset();
    m_previousRows.reset();
    RowsMoved();
    m_filling = false;
    m.handled = false;
    return 0;
}

LRESULT CQuorvelantView::OnTimer(kit::Msg& m)
{
    switch (m.wParam) {
    case IDT_TRACKING_TICK:
        // Killed first: the branch arms it again only while the tracking goes on.
        KillTimer(m.wParam);
        OnTrackingTick();
        return 0;
    case IDT_REMINDER_CHECK:
        // Killed first: the check arms it again.
        KillTimer(m.wParam);
        CheckReminders();
        return 0;
    default:
        m.handled = false;
        return 0;
    }
}

LRESULT CQuorvelantView::OnInitialUpdate(kit::Msg&)
{
    kit::ListView list = List();
    if (list.ColumnCount() == 0) {
        int index = 0;
        for (const ColumnInfo& column : kColumns)
            list.InsertColumn(index++, Resource::Translate(column.headerKey), column.width, LVCFMT_LEFT);
    }
    if (!m_images) {
        kit::ImageList images = kit::ImageList::Create(16, 16, ILC_COLOR32 | ILC_MASK, 6, 4);
        ImageList_SetBkColor(images.Handle(), CLR_NONE);
        for (int icon : kRowIcons) {
            // The list keeps a copy of each icon.
            if (HICON loaded = kit::LoadIconResource(icon, 16)) {
                images.AddIcon(loaded);
                ::DestroyIcon(loaded);
            }
        }
        m_images = images.Handle();
        list.SetImageList(m_images, LVSIL_SMALL);
    }
    WindowState::RestoreColumnWidths(kColumnWidthsName, m_hWnd, kColumnCount);
    return 0;
}

// ---- Keys ---------------------------------------------------------------------------------------------------

BOOL CQuorvelantView::PreTranslateMessage(MSG* msg)
{
    if (!msg)
        return FALSE;
    m_tip.RelayEvent(msg);
    // An open rename takes every key, so that no accelerator (Shift+Insert pasting tasks, F2 refilling the list,
    // Delete deleting the task) runs meanwhile.
    bool key = msg->message >= WM_KEYFIRST && msg->message <= WM_SYSDEADCHAR;
    if (m_labelEditing && key) {
        ::TranslateMessage(msg);
        ::DispatchMessageW(msg);
        return TRUE;
    }
    // Any other key reaches the list's handlers when it is dispatched; running it through them here as well
    // would act on it twice (Enter opened the task dialog a second time after the first one closed).
    if (key)
        return FALSE;
    return CViewBase::PreTranslateMessage(msg) ? TRUE : FALSE;
}

LRESULT CQuorvelantView::OnChar(kit::Msg& m)
{
    // The list cannot search rows it holds no text of, and the list controls of the platforms differ in how they
    // gather the letters and where they search from; the view does it alone, alike everywhere.
    auto typed = static_cast<wchar_t>(m.wParam);
    DWORD now = ::GetTickCount();
    bool goingOn = !m_typed.empty() && now - m_lastTypedAt < kTypeAheadPauseMs;
    // Enter, Escape, Backspace and Ctrl with a letter are no part of a name, nor a space that would begin one.
    if (typed < L' ' || typed == 0x7F || (typed == L' ' && !goingOn)) {
        m.handled = false;
        return 0;
    }
    m_typed = goingOn ? m_typed + typed : std::wstring(1, typed);
    m_lastTypedAt = now;
    if (m_rows.empty())
        return 0;
    int focused = List().FocusedItem().value_or(-1);
    // One letter, or the same one again and again, steps to the next row with that letter; more letters go on
    // from the row found for the first ones, which may match them still.
    std::wstring first(1, m_typed.front());
    bool oneLetter = std::all_of(m_typed.begin(), m_typed.end(), [&](wchar_t c) {
        return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, &c, 1, first.c_str(), 1) == CSTR_EQUAL;
    });
    int row = oneLetter ? FindRowByName(first, focused + 1, true, true)
                        : FindRowByName(m_typed, std::max(focused, 0), true, true);
    // No name begins so: the selection stays.
    if (row < 0 || (row == focused && List().SelectedCount() == 1 && List().FirstSelected() == row))
        return 0;
    SelectRow(-1);
    SelectRow(row);
    Send(LVM_SETSELECTIONMARK, 0, row);
    List().EnsureVisible(row);
    return 0;
}

LRESULT CQuorvelantView::OnFindItem(kit::Msg& m)
{
    auto* find = m.Notify<NMLVFINDITEMW>();
    if (!find || !find->lvfi.psz || !(find->lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)))
        return -1;
    return FindRowByName(find->lvfi.psz, find->iStart, (find->lvfi.flags & LVFI_PARTIAL) != 0,
                         (find->lvfi.flags & LVFI_WRAP) != 0);
}

int CQuorvelantView::FindRowByName(const std::wstring& text, int start, bool partial, bool wrap) const
{
    int count = static_cast<int>(m_order.size());
    if (text.empty() || count == 0)
        return -1;
    if (start < 0)
        start = 0;
    if (start >= count) {
        if (!wrap)
            return -1;
        start = 0;
    }
    int length = static_cast<int>(text.size());
    int steps = wrap ? count : count - start;
    for (int step = 0; step < steps; ++step) {
        int row = (start + step) % count;
        const EString name = RowTask(row)->GetName();
        int compared = partial ? length : static_cast<int>(name.size());
        if (partial && static_cast<int>(name.size()) < length)
            continue;
        if (::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, name.c_str(), compared, text.c_str(), length) ==
            CSTR_EQUAL)
            return row;
    }
    return -1;
}

// ---- Notifications ------------------------------------------------------------------------------------------

void CQuorvelantView::OnUpdate(ISubject* subject, int hint)
{
    CViewBase::OnUpdate(subject, hint);
    // The status bar counts the rows this list reads, when they are its tasks.
    if (document && m_hWnd)
        document->SetTaskSummarySource(this);
    switch (hint) {
    case HintRefreshAll:
    case HintPlanEntryFound:
    case HintSaveViewState:
        // A general change reaches the list through the category tree, which reselects its category.
        return;
    case HintFindHit:
        SelectSearchHit();
        return;
    case HintDocumentLoaded:
        // A new plan was stopped tracking before it came (a load that kept the plan keeps its tracking): the
        // tracking window's task belongs to the plan that went. The reminder window's task does too, whatever
        // the tracking.
        if (!document || !document->IsTracking())
            EndTrackingSide();
        ResetReminders();
        // No row of the plan that went may stay a moment longer: its task IDs name other tasks, or none, in
        // this one. The rows come with the category the tree selects for the loaded plan; should that never
        // come, the list fills itself once the notification is over.
        ClearRows();
        if (document)
            document->SetSelectedTasks(std::vector<int>());
        m_awaitingRefill = true;
        Post(kRefillIfAwaiting);
        return;
    default:
        if (m_trackingTick && document && !document->IsTracking())
            EndTrackingSide();
        Refill();
    }
}

void CQuorvelantView::Refill()
{
    auto refill = [this] {
        // Turning the list's drawing off and on again costs more (tens of milliseconds here) than the few rows an
        // edit selects and clears being drawn again one by one, and the rows are drawn once all the same: at the
        // next paint, after every step below. Only a refill that selects or clears many rows, each of which the
        // list would draw again on its own, turns the drawing off meanwhile.
        std::optional<kit::NoRedrawScope> drawOnce;
        if (m_hWnd && ManyRowsSelected())
            drawOnce.emplace(m_hWnd);
        // Drawing a row costs about as much as reading it from the store here: the rows that show what they
        // showed before (those above an added or deleted task, or all of them when it is off screen) are not
        // drawn again.
        ScreenRows before = RowsOnScreen();
        bool longDates = m_longDates;
        m_redrawChangedRowsOnly = !drawOnce;
        FillList();
        SortTasks();
        m_redrawChangedRowsOnly = false;
        RestoreSelection();
        // Another form of the deadlines changes every row.
        if (m_longDates != longDates)
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
        else if (!drawOnce)
            InvalidateChangedRows(before);
    };
    // One change may come as several hints (a general change, then the category the tree selects again): the
    // rows are made once, when all of them are told.
    if (document)
        document->RunOncePerChange(this, refill);
    else
        refill();
}

bool CQuorvelantView::ManyRowsSelected() const
{
    constexpr size_t kFewRows = 32;
    if (m_hWnd && static_cast<size_t>(std::max(0, List().SelectedCount())) > kFewRows)
        return true;
    std::vector<int> ids;
    if (document)
        document->GetSelectedTasks(ids);
    return ids.size() > kFewRows;
}

void CQuorvelantView::SelectSearchHit()
{
    if (!document)
        return;
    FlushSelection();
    SearchResults& results = document->GetSearchResults();
    if (!results.IsTaskFound())
        return;
    int taskId = results.GetFoundTaskId();
    int row = RowOfTask(taskId);
    if (row < 0) {
        // The hit is in another category: the tree switches to it next, and the refill selects the hit.
        document->SetSelectedTasks(std::vector<int>{taskId});
        return;
    }
    SelectRow(-1);
    SelectRow(row);
    List().EnsureVisible(row);
    FlushSelection();
}

// ---- Rows ---------------------------------------------------------------------------------------------------

void CQuorvelantView::FillList()
{
    if (!m_hWnd)
        return;
    m_awaitingRefill = false;
    kit::ListView list = List();
    // A rename left open would survive the refill and rename whatever task then stands at its index.
    if (m_labelEditing)
        list.CancelEditLabel();
    FlushSelection();
    std::vector<TaskCard> tasks;
    m_rowsRead = RowsRead();
    m_longDates = Options::GetIsLongDateFormat() != 0;
    if (document) {
        document->GetTasks(tasks, 1, 1);
        m_rowsRead.categoryId = document->GetCurrentCategory();
        m_rowsRead.statusFilter = document->GetStatusFilter();
        m_rowsRead.dateFilter = document->GetDeadlineFilter();
        m_rowsRead.priorityFilter = document->GetPriorityFilter();
        m_rowsRead.everyDepth = document->GetTransparentCategories() != 0;
        m_rowsRead.futureTasks = document->GetShowLowPriority() != 0;
        m_rowsRead.planChanges = PlanChangeCount();
    }
    kit::TimingProbe probe(kit::kProbeListRows);
    // No row of the old list stays: the selection, the focus and the scroll position go, as they do when every
    // row is deleted. The count is set only when it changes: each setting lays the scroll bar out again.
    m_filling = true;
    ClearRowStates(LVIS_SELECTED | LVIS_FOCUSED);
    Send(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    m_previousRows.reset();
    if (m_orderSortedBy) {
        PreviousRows previous;
        previous.sortedBy = *m_orderSortedBy;
        previous.ids.reserve(m_rows.size());
        for (const TaskCard& task : m_rows)
            previous.ids.push_back(task.GetId());
        previous.order = std::move(m_order);
        m_previousRows = std::move(previous);
    }
    m_rows = std::move(tasks);
    m_order.resize(m_rows.size());
    std::iota(m_order.begin(), m_order.end(), size_t{0});
    m_sortedBy.reset();
    m_orderSortedBy.reset();
    if (list.ItemCount() != static_cast<int>(m_rows.size()))
        Send(LVM_SETITEMCOUNT, static_cast<WPARAM>(m_rows.size()), LVSICF_NOINVALIDATEALL);
    Send(LVM_SETSELECTIONMARK, 0, -1);
    m_filling = false;
    RowsMoved();
    if (!m_redrawChangedRowsOnly)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CQuorvelantView::ClearRows()
{
    m_rowsRead = RowsRead();
    if (!m_hWnd)
        return;
    kit::ListView list = List();
    if (m_labelEditing)
        list.CancelEditLabel();
    // The selection goes with the rows; the document keeps the one it holds for the refill to restore.
    m_selectionPending = false;
    m_filling = true;
    Send(LVM_SETITEMCOUNT, 0, 0);
    m_rows.clear();
    m_order.clear();
    m_sortedBy.reset();
    m_orderSortedBy.reset();
    m_previousRows.reset();
    m_filling = false;
    RowsMoved();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

LRESULT CQuorvelantView::OnRefillIfAwaiting(kit::Msg&)
{
    if (m_awaitingRefill)
        Refill();
    return 0;
}

void CQuorvelantView::FillTaskRow(int row, const TaskCard& task, int recurring)
{
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size())
        return;
    TaskCard copy(task);
    copy.SetHasRecurrence(recurring);
    TaskCard& shown = m_rows[m_order[static_cast<size_t>(row)]];
    if (copy.GetId() != shown.GetId())
        RowsMoved();
    shown = copy;
    m_sortedBy.reset();
    Send(LVM_REDRAWITEMS, static_cast<WPARAM>(row), static_cast<LPARAM>(row));
}

void CQuorvelantView::FillTaskRows(const std::vector<TaskCard>& tasks)
{
    for (const TaskCard& task : tasks) {
        int row = RowOfTask(task.GetId());
        if (row >= 0)
            m_rows[m_order[static_cast<size_t>(row)]] = TaskCard(task);
    }
    m_sortedBy.reset();
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

std::optional<long> CQuorvelantView::PlanChangeCount() const
{
    if (!document)
        return std::nullopt;
    try {
        if (std::optional<PlanChanges::Counts> counts = document->GetDataManager().GetChangeCounts())
            return counts->any;
    } catch (const ComError&) {
    }
    return std::nullopt;
}

bool CQuorvelantView::SummariseShownTasks(int categoryId, const FilterInfo& filter, int& count, double& estimation)
{
    // GetTasks reads the tasks the summary counts when it reads at every depth with future tasks: the same
    // category and filters, and no change of the plan since, make the rows those tasks.
    const RowsRead& read = m_rowsRead;
    if (!m_hWnd || !read.planChanges || !read.everyDepth || !read.futureTasks || read.categoryId != categoryId ||
        read.statusFilter != filter.GetStatusFilter() || read.dateFilter != filter.GetDateFilter() ||
        read.priorityFilter != filter.GetPriorityFilter() || PlanChangeCount() != read.planChanges)
        return false;
    count = static_cast<int>(m_rows.size());
    estimation = DataManager::SumEstimations(m_rows);
    return true;
}

const TaskCard* CQuorvelantView::RowTask(int row) const
{
    if (row < 0 || static_cast<size_t>(row) >= m_order.size())
        return nullptr;
    return &m_rows[m_order[static_cast<size_t>(row)]];
}

int CQuorvelantView::RowOfTask(int taskId)
{
    if (m_rowsChanged && m_walksSinceChange < kWalksBeforeMap) {
        // The first look-ups after the rows changed (putting back the selection of a row or two after a refill)
        // walk the rows: a walk costs a tenth of making the map.
        ++m_walksSinceChange;
        for (size_t index = 0; index < m_rows.size(); ++index) {
            if (m_rows[index].GetId() != taskId)
                continue;
            auto row = std::find(m_order.begin(), m_order.end(), index);
            return row == m_order.end() ? -1 : static_cast<int>(row - m_order.begin());
        }
        return -1;
    }
    if (m_rowsChanged) {
        m_rowOfTask.clear();
        m_rowOfTask.reserve(m_rows.size());
        for (size_t row = 0; row < m_order.size(); ++row)
            m_rowOfTask.emplace(m_rows[m_order[row]].GetId(), static_cast<int>(row));
        m_rowsChanged = false;
    }
    auto found = m_rowOfTask.find(taskId);
    return found == m_rowOfTask.end() ? -1 : found->second;
}

std::wstring CQuorvelantView::CellText(const TaskCard& task, int column) const
{
    switch (column) {
    case 0:
        return task.GetName();
    case 1:
        return Locale::FormatNumber(task.GetEstimation());
    case 2:
        return Locale::FormatNumber(task.GetSpentHours());
    case 3:
        return Locale::FormatNumber(task.GetPlannedHours());
    case 4:
        return task.HasOriginalEstimation() ? Locale::FormatNumber(task.GetOriginalEstimation()) : EString();
    case 5:
        return task.GetImportanceText();
    case 6:
        return m_longDates ? FormatLocaleDate(task.GetDeadline(), true) : FormatShortDate(task.GetDeadline());
    case 7:
        return task.GetStatusText();
    case 8:
        return task.GetCategoryPath();
    default:
        return std::wstring();
    }
}

CQuorvelantView::ScreenRows CQuorvelantView::RowsOnScreen() const
{
    ScreenRows screen;
    if (!m_hWnd)
        return screen;
    screen.top = List().TopIndex();
    // The rows wholly shown and the one cut at the bottom.
    int shown = static_cast<int>(Send(LVM_GETCOUNTPERPAGE)) + 1;
    for (int row = std::max(0, screen.top); row < screen.top + shown; ++row) {
        const TaskCard* task = RowTask(row);
        if (!task)
            break;
        screen.rows.push_back(*task);
    }
    return screen;
}

bool CQuorvelantView::ShowSame(const TaskCard& a, const TaskCard& b)
{
    // What CellText and the image are made of.
    return a.GetStatusIcon(a.HasRecurrence()) == b.GetStatusIcon(b.HasRecurrence()) && a.GetName() == b.GetName() &&
           a.GetEstimation() == b.GetEstimation() && a.GetSpentHours() == b.GetSpentHours() &&
           a.GetPlannedHours() == b.GetPlannedHours() && a.HasOriginalEstimation() == b.HasOriginalEstimation() &&
           (!a.HasOriginalEstimation() || a.GetOriginalEstimation() == b.GetOriginalEstimation()) &&
           a.GetImportance() == b.GetImportance() && a.GetDeadline() == b.GetDeadline() &&
           a.GetStatus() == b.GetStatus() && a.GetCategoryPath() == b.GetCategoryPath();
}

void CQuorvelantView::InvalidateChangedRows(const ScreenRows& before)
{
    if (!m_hWnd)
        return;
    ScreenRows after = RowsOnScreen();
    // Scrolled, or the list's end on screen moved (rows came or went below the last one shown): all of it.
    if (after.top != before.top || after.rows.size() != before.rows.size()) {
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return;
    }
    for (size_t i = 0; i < after.rows.size(); ++i) {
        if (ShowSame(after.rows[i], before.rows[i]))
            continue;
        int row = after.top + static_cast<int>(i);
        Send(LVM_REDRAWITEMS, static_cast<WPARAM>(row), static_cast<LPARAM>(row));
    }
}

LRESULT CQuorvelantView::OnGetDispInfo(kit::Msg& m)
{
    auto* info = m.Notify<NMLVDISPINFOW>();
    if (!info)
        return 0;
    const TaskCard* task = RowTask(info->item.iItem);
    if ((info->item.mask & LVIF_IMAGE) && info->item.iSubItem == 0)
        info->item.iImage = task ? task->GetStatusIcon(task->HasRecurrence()) : I_IMAGENONE;
    if (!(info->item.mask & LVIF_TEXT) || !info->item.pszText || info->item.cchTextMax <= 0)
        return 0;
    m_cellText.clear();
    if (task)
        m_cellText = CellText(*task, info->item.iSubItem);
    size_t room = static_cast<size_t>(info->item.cchTextMax) - 1;
    size_t count = std::min(room, m_cellText.size());
    m_cellText.copy(info->item.pszText, count);
    info->item.pszText[count] = L'\0';
    return 0;
}

// ---- Sorting ------------------------------------------------------------------------------------------------

void CQuorvelantView::SortTasks()
{
    if (!m_hWnd)
        return;
    kit::ListView list = List();
    {
        kit::TimingProbe probe(kit::kProbeListSort);
        // Rows already in this order since they were read (adding a task sorts once in the refill, and again
        // once the new row is selected) keep their order, selection, focus and place on screen: only the
        // notification below is left to do.
        std::pair<int, int> sortedBy(m_sortColumn, m_sortDirection);
        if (m_sortedBy != sortedBy) {
            // The selection and the focus stay with their tasks. Moving them is no change of the selection: the
            // document's list stays as it was.
            std::vector<int> selected = SelectedTaskIds();
            const TaskCard* focusedTask = RowTask(list.FocusedItem().value_or(-1));
            int focused = focusedTask ? focusedTask->GetId() : 0;
            if (m_previousRows && m_previousRows->sortedBy == sortedBy)
                m_order = SortedOrderFrom(m_rows, m_sortColumn, m_sortDirection, m_previousRows->ids,
                                          m_previousRows->order);
            else
                m_order = SortedOrder(m_rows, m_sortColumn, m_sortDirection);
            m_previousRows.reset();
            m_sortedBy = sortedBy;
            m_orderSortedBy = sortedBy;
            RowsMoved();
            // Every row selected stays every row selected.
            bool allSelected = !selected.empty() && selected.size() == m_rows.size();
            if ((!selected.empty() && !allSelected) || focused) {
                m_filling = true;
                if (!allSelected) {
                    list.SetItemState(-1, 0, LVIS_SELECTED);
                    for (int id : selected)
                        list.SetItemState(RowOfTask(id), LVIS_SELECTED, LVIS_SELECTED);
                }
                if (int row = RowOfTask(focused); row >= 0) {
                    // The focus scrolls to its row; the rows stay where they were on screen, only their order
                    // changes.
                    int top = list.TopIndex();
                    list.SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
                    int moved = list.TopIndex() - top;
                    RECT bounds{};
                    bounds.left = LVIR_BOUNDS;
                    if (moved != 0 && Send(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&bounds)))
                        Send(LVM_SCROLL, 0, static_cast<LPARAM>(-moved * (bounds.bottom - bounds.top)));
                }
                m_filling = false;
            }
            if (!m_redrawChangedRowsOnly)
                ::InvalidateRect(m_hWnd, nullptr, FALSE);
        }
        // The arrow always says how the rows are ordered, from the first fill on.
        list.SetSortIndicator(m_sortColumn, m_sortDirection == 1 ? kit::SortArrow::Up : kit::SortArrow::Down);
    }
    if (document)
        document->Notify(this, HintTaskOrderChanged);
}

LRESULT CQuorvelantView::OnColumnClick(kit::Msg& m)
{
    auto* info = m.Notify<NMLISTVIEW>();
    if (!info || info->iSubItem < 0 || info->iSubItem >= kColumnCount)
        return 0;
    if (info->iSubItem == m_sortColumn)
        m_sortDirection = m_sortDirection == 1 ? 0 : 1;
    m_sortColumn = info->iSubItem;
    SortTasks();
    Options::SetSortField(m_sortColumn, 0);
    Options::SetSortDirection(m_sortDirection, 0);
    return 0;
}

// ---- Selection ----------------------------------------------------------------------------------------------

void CQuorvelantView::SelectRow(int row)
{
    if (row < 0)
        ClearRowStates(LVIS_SELECTED);
    else
        ListHandler(m_hWnd).Select(row);
}

void CQuorvelantView::ClearRowStates(UINT states)
{
    // The list clears a state from all rows at once by visiting every row (milliseconds for ten thousand rows
    // here); the few rows that have it are found and cleared quicker.
    constexpr int kFewRows = 32;
    kit::ListView list = List();
    int selected = list.SelectedCount();
    if (!(states & LVIS_SELECTED) || selected > kFewRows) {
        list.SetItemState(-1, 0, states);
        return;
    }
    std::vector<int> rows;
    rows.reserve(static_cast<size_t>(std::max(0, selected)) + 1);
    for (std::optional<int> row = list.NextItem(-1, LVNI_SELECTED); row && rows.size() <= kFewRows;
         row = list.NextItem(*row, LVNI_SELECTED))
        rows.push_back(*row);
    if (rows.size() > kFewRows) {
        list.SetItemState(-1, 0, states);
        return;
    }
    if (states & LVIS_FOCUSED)
        if (std::optional<int> focused = list.FocusedItem())
            rows.push_back(*focused);
    for (int row : rows)
        list.SetItemState(row, 0, states);
}

void CQuorvelantView::SelectTasks(const std::vector<int>& taskIds)
{
    SelectRow(-1);
    std::vector<int> rows;
    rows.reserve(taskIds.size());
    for (int id : taskIds)
        if (int row = RowOfTask(id); row >= 0)
            rows.push_back(row);
    SelectRows(rows);
    if (!rows.empty())
        List().EnsureVisible(rows.front());
    FlushSelection();
}

void CQuorvelantView::SelectRows(const std::vector<int>& rows)
{
    // The focus goes to the last, as selecting them one by one leaves it; given to each in turn, it would scroll
    // the list to each (and draw it) on its way.
    kit::ListView list = List();
    for (int row : rows)
        list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    if (!rows.empty())
        SelectRow(rows.back());
}

void CQuorvelantView::RestoreSelection()
{
    if (!document || !m_hWnd)
        return;
    std::vector<int> ids;
    document->GetSelectedTasks(ids);
    document->SetSelectedTasks(std::vector<int>());
    std::vector<int> rows;
    {
        kit::TimingProbe probe(kit::kProbeListSelection);
        rows.reserve(ids.size());
        for (int id : ids)
            if (int row = RowOfTask(id); row >= 0)
                rows.push_back(row);
        // The rows are selected with the list's notifications of each held back: what a settled selection asks
        // for is done once below from the rows themselves, without asking the list for its selection again.
        m_filling = true;
        SelectRows(rows);
        m_filling = false;
    }
    if (rows.empty()) {
        FlushSelection();
        return;
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    m_selectionPending = false;
    NotifyCalendarOfRow(rows.front());
    std::vector<int> selected;
    selected.reserve(rows.size());
    for (int row : rows)
        selected.push_back(RowTask(row)->GetId());
    document->SetSelectedTasks(selected);
    UpdateCommandUI(1);
    List().EnsureVisible(rows.front());
}

std::vector<int> CQuorvelantView::SelectedTaskIds() const
{
    std::vector<int> ids;
    kit::ListView list = List();
    size_t count = static_cast<size_t>(std::max(0, list.SelectedCount()));
    ids.reserve(count);
    if (count > 0 && count == m_rows.size()) {
        // All of them (Select All): no need to ask the list row by row.
        for (size_t index : m_order)
            ids.push_back(m_rows[index].GetId());
        return ids;
    }
    for (std::optional<int> row = list.NextItem(-1, LVNI_SELECTED); row; row = list.NextItem(*row, LVNI_SELECTED))
        if (const TaskCard* task = RowTask(*row))
            ids.push_back(task->GetId());
    return ids;
}

void CQuorvelantView::StoreSelection()
{
    if (document)
        document->SetSelectedTasks(SelectedTaskIds());
}

int CQuorvelantView::FirstSelectedRow() const
{
    return List().FirstSelected().value_or(-1);
}

int CQuorvelantView::FirstSelectedTaskId() const
{
    const TaskCard* task = RowTask(FirstSelectedRow());
    return task ? task->GetId() : 0;
}

LRESULT CQuorvelantView::OnItemChanged(kit::Msg& m)
{
    auto* info = m.Notify<NMLISTVIEW>();
    if (m_filling || !info || !(info->uChanged & LVIF_STATE) || info->uOldState == info->uNewState)
        return 0;
    SelectionChanged();
    return 0;
}

LRESULT CQuorvelantView::OnRangeChanged(kit::Msg&)
{
    // A range of rows changed at once (shift and a click).
    if (!m_filling)
        SelectionChanged();
    return 0;
}

void CQuorvelantView::SelectionChanged()
{
    // One settling per burst: a selection made row by row changes each row alone.
    if (!m_selectionPending) {
        m_selectionPending = true;
        Post(kSelectionSettled);
    }
}

LRESULT CQuorvelantView::OnSelectionSettled(kit::Msg&)
{
    FlushSelection();
    return 0;
}

void CQuorvelantView::FlushSelection()
{
    if (!m_selectionPending)
        return;
    m_selectionPending = false;
    NotifyCalendarOfRow(FirstSelectedRow());
    StoreSelection();
    UpdateCommandUI(1);
}

LRESULT CQuorvelantView::OnAnyCommand(kit::Msg& m)
{
    // A command works on the selection as the user sees it.
    FlushSelection();
    m.handled = false;
    return 0;
}

void CQuorvelantView::NotifyCalendarOfRow(int row)
{
    if (document && m_calendar)
        m_calendar->OnTaskListRow(row);
}

void CQuorvelantView::TasksForCalendar(std::vector<TaskCard>& tasks, int useStatus, int useDeadline)
{
    tasks.clear();
    if (!document)
        return;
    // The list's own tasks are its rows, sorted as they are shown, so the calendar's numbers are the rows'.
    tasks.reserve(m_order.size());
    for (size_t index : m_order)
        tasks.push_back(m_rows[index]);
    if (useStatus && useDeadline)
        return;
    std::vector<TaskCard> wider;
    document->GetTasks(wider, useStatus, useDeadline);
    MergeCalendarTasks(tasks, std::move(wider), m_sortColumn, m_sortDirection);
}

// ---- Command states -----------------------------------------------------------------------------------------

void CQuorvelantView::UpdateUI(int flag)
{
    FlushSelection();
    kit::ListView list = List();
    int count = m_hWnd ? list.SelectedCount() : 0;
    int first = m_hWnd ? FirstSelectedRow() : -1;
    const TaskCard* firstTask = RowTask(first);
    bool one = count == 1 && firstTask;
    bool some = count >= 1;
    int tracking = document ? document->IsTracking() : 0;

    int recurring = 0;
    int readable = 0;
    int completed = 0;
    if (flag && document && firstTask && count <= 1) {
        // Command states are asked again and again (after every change, whenever a view gets the focus): a row
        // whose task went must not raise a box each time, so the rule is read only for a task that is there.
        TaskCard task;
        readable = document->GetTask(firstTask->GetId(), task, 0);
        completed = readable && task.GetStatus() == TaskCard::Completed ? 1 : 0;
        RecurrenceInfo rule;
        recurring = one && readable ? document->GetRecurrence(firstTask->GetId(), rule) : 0;
    }

    struct Record {
        UINT id;
        bool enabled;
        int check;
    };
    const Record records[] = {
        {ID_TASK_DELETE, some, 0},
        {ID_TASK_RECURRING, one, recurring},
        {ID_TASK_PRIORITY_A, some, 0},
        {ID_TASK_PRIORITY_B, some, 0},
        {ID_TASK_PRIORITY_C, some, 0},
        {ID_TASK_PRIORITY_D, some, 0},
        {ID_EDIT_CUT, some, 0},
        {ID_EDIT_PASTE, Clipboard::IsFormatAvailable(), 0},
        {ID_EDIT_LOCATE_SCHEDULE, one, 0},
        {ID_EDIT_LOCATE_CATEGORY, one, 0},
        {ID_TASK_ADJUST_START, one && !tracking, 0},
        {ID_TASK_ADJUST_STOP, tracking != 0, 0},
        {ID_TASK_TRACK_TIME, one, tracking},
        {ID_TASK_EDIT, some, 0},
        {ID_TASK_ADD, true, 0},
        {ID_TASK_SPLIT, one, 0},
        {ID_TASK_COMPLETE, readable != 0, completed},
        {ID_EDIT_COPY, some, 0},
        {ID_TASK_REBASE_ESTIMATE, some, 0},
        {ID_TASK_ADD_SUBTASK, one, 0},
    };
    for (const Record& record : records) {
        CommandUIState state(static_cast<int>(record.id));
        state.SetEnabled(flag && record.enabled ? 1 : 0);
        state.SetCheck(flag ? record.check : 0);
        SendCommandState(state);
    }
}

// ---- Commands -----------------------------------------------------------------------------------------------

HWND CQuorvelantView::DialogOwner() const
{
    HWND active = ::GetActiveWindow();
    return active ? active : ::GetAncestor(m_hWnd, GA_ROOT);
}

void CQuorvelantView::OnAddTask()
{
    AddTask(EString(), EString());
}

void CQuorvelantView::AddTask(const EString& name, const EString& description)
{
    if (!document)
        return;
    bool another = true;
    while (another) {
        TaskDialogData data;
        data.newTask = true;
        data.name = name;
        data.description = description;
        data.deadline = document->GetDefaultDeadline();
        data.estimation = 2.0;
        data.categoryId = document->GetCurrentCategory();
        if (!m_dialogs->RunTaskDialog(DialogOwner(), *document, data))
            break;
        another = data.another;
        TaskCard task(data.name.c_str(), data.description.c_str(), data.estimation, data.deadline, data.importance,
                      TaskCard::New, 0, 0, TaskCard::NoEstimation());
        // The category tree selects the dialog's category (a positive hint names one; the root has no hint and
        // is selected in the tree itself), which makes it the current one the task goes into; the list follows.
        if (data.categoryId != document->GetCurrentCategory()) {
            if (data.categoryId > 0)
                document->Notify(this, data.categoryId);
            else if (CCategoryTree* tree = CCategoryTree::GetInstance())
                tree->SelectRootItem();
        }
        {
            // One change for the panes: the status bar counts the tasks once, from the rows the list reads
            // again at its end, instead of from the store as soon as the task is added.
            ISubjectImpl::OneChange change(*document);
            if (!document->AddTask(task))
                continue;
            if (data.recurring) {
                data.recurrence.SetId(task.GetId());
                document->SetRecurrence(data.recurrence, 1);
            } else {
                document->Notify(nullptr, HintTasksChanged);
            }
            if (data.remind) {
                data.reminder.SetId(task.GetId());
                document->SetReminder(data.reminder);
            }
        }
        int row = RowOfTask(task.GetId());
        SelectRow(-1);
        SelectRow(row);
        SortTasks();
        FlushSelection();
        int first = FirstSelectedRow();
        if (first >= 0)
            List().EnsureVisible(first);
    }
    UpdateCommandUI(1);
}

void CQuorvelantView::OnEdit()
{
    kit::ListView list = List();
    if (list.SelectedCount() > 1)
        EditSelectedTasks();
    else if (int id = FirstSelectedTaskId())
        EditTask(id);
}

void CQuorvelantView::EditTask(int taskId)
{
    if (!document)
        return;
    TaskCard task;
    if (!document->GetTask(taskId, task, 1))
        return;
    TaskDialogData data;
    data.newTask = false;
    data.categoryId = document->GetTaskCategory(taskId);
    data.name = task.GetName();
    data.description = task.GetDescription();
    data.estimation = task.GetEstimation();
    data.deadline = task.GetDeadline();
    data.importance = task.GetImportance();
    data.status = task.GetStatus();
    data.recurring = document->GetRecurrence(taskId, data.recurrence);
    data.remind = document->GetReminder(taskId, data.reminder);
    if (!m_dialogs->RunTaskDialog(DialogOwner(), *document, data))
        return;
    task.SetName(data.name.c_str());
    task.SetDescription(data.description.c_str());
    task.SetEstimation(data.estimation);
    task.SetDeadline(data.deadline);
    task.SetImportance(data.importance);
    task.SetStatus(data.status);
    document->UpdateTask(task);
    TaskCard stored;
    if (document->GetTask(taskId, stored, 1))
        FillTaskRow(RowOfTask(taskId), stored, data.recurring);
    if (data.recurring) {
        data.recurrence.SetId(taskId);
        document->SetRecurrence(data.recurrence, 0);
    } else {
        document->DeleteRecurrence(taskId);
    }
    if (data.remind) {
        data.reminder.SetId(taskId);
        document->SetReminder(data.reminder);
    } else {
        document->DeleteReminder(taskId);
    }
    document->Notify(this, HintRefreshAll);
}

void CQuorvelantView::EditSelectedTasks()
{
    if (!document)
        return;
    int importance = 1;
    double deadline = DateTime::Now();
    if (!m_dialogs->RunManyTasksDialog(DialogOwner(), importance, deadline))
        return;
    std::vector<TaskCard> tasks;
    document->GetTasksById(SelectedTaskIds(), tasks);
    for (TaskCard& task : tasks) {
        task.SetImportance(importance);
        task.SetDeadline(deadline);
    }
    document->UpdateTasks(tasks);
    // As stored: a deadline is kept as a whole day.
    std::vector<int> ids;
    for (const TaskCard& task : tasks)
        ids.push_back(task.GetId());
    document->GetTasksById(ids, tasks);
    FillTaskRows(tasks);
    document->Notify(this, HintRefreshAll);
}

void CQuorvelantView::OnDelete()
{
    if (!document)
        return;
    kit::ListView list = List();
    int count = list.SelectedCount();
    if (count <= 0)
        return;
    EString question;
    if (count == 1)
        question = FillPlaceholder(Resource::Translate(L"ConfirmDeleteTask"), list.ItemText(FirstSelectedRow(), 0));
    else
        question = FillPlaceholder(Resource::Translate(L"ConfirmDeleteTaskMulti"), std::to_wstring(count));
    if (document->GetUserInterface().ShowMessage(question, MB_ICONQUESTION | MB_YESNO) == IDYES)
        DeleteSelectedTasks();
}

void CQuorvelantView::DeleteSelectedTasks()
{
    if (!document)
        return;
    std::vector<int> ids = SelectedTaskIds();
    if (!ids.empty())
        document->DeleteTasks(ids);
    document->Notify(this, HintRefreshAll);
}

void CQuorvelantView::OnAddSubtask()
{
    // A subtask goes into the category the task became; when it could not become one, none is asked for.
    if (SplitSelectedTask())
        OnAddTask();
}

void CQuorvelantView::OnSplit()
{
    SplitSelectedTask();
}

bool CQuorvelantView::SplitSelectedTask()
{
    if (!document)
        return false;
    int id = FirstSelectedTaskId();
    if (!id)
        return true;
    int category = document->ConvertTaskToCategory(id);
    if (category <= 0)
        return false;
    document->Notify(this, category);
    return true;
}

void CQuorvelantView::OnComplete()
{
    if (!document)
        return;
    int row = FirstSelectedRow();
    const TaskCard* shown = RowTask(row);
    if (!shown)
        return;
    int id = shown->GetId();
    // The row keeps the image of a recurring task: completing it does not end its rule.
    int recurring = shown->HasRecurrence();
    TaskCard task;
    if (!document->GetTask(id, task, 1))
        return;
    task.ToggleCompleted();
    document->UpdateTask(task);
    TaskCard stored;
    if (document->GetTask(id, stored, 1))
        FillTaskRow(RowOfTask(id), stored, recurring);
    document->Notify(nullptr, HintRefreshAll);
}

void CQuorvelantView::SetPriorityOfSelection(int importance)
{
    if (!document)
        return;
    std::vector<TaskCard> tasks;
    document->GetTasksById(SelectedTaskIds(), tasks);
    for (TaskCard& task : tasks)
        task.SetImportance(importance);
    document->UpdateTasks(tasks);
    FillTaskRows(tasks);
    document->Notify(this, HintRefreshAll);
}

LRESULT CQuorvelantView::OnPriority(kit::Msg& m)
{
    switch (m.Id()) {
    case ID_TASK_PRIORITY_A:
        SetPriorityOfSelection(TaskCard::UrgentAndImportant);
        break;
    case ID_TASK_PRIORITY_B:
        SetPriorityOfSelection(TaskCard::Important);
        break;
    case ID_TASK_PRIORITY_C:
        SetPriorityOfSelection(TaskCard::Urgent);
        break;
    default:
        SetPriorityOfSelection(TaskCard::FutureTask);
        break;
    }
    return 0;
}

void CQuorvelantView::OnRebaseEstimate()
{
    if (!document)
        return;
    for (int id : SelectedTaskIds()) {
        document->ResetTaskEstimation(id);
        int row = RowOfTask(id);
        const TaskCard* shown = RowTask(row);
        int recurring = shown ? shown->HasRecurrence() : 0;
        TaskCard task;
        if (document->GetTask(id, task, 1))
            FillTaskRow(row, task, recurring);
    }
}

void CQuorvelantView::OnRecurring()
{
    if (!document)
        return;
    int id = FirstSelectedTaskId();
    if (!id)
        return;
    RecurrenceInfo rule;
    document->GetRecurrence(id, rule);
    if (!m_dialogs->EditRecurrence(DialogOwner(), rule))
        return;
    rule.SetId(id);
    document->SetRecurrence(rule, 1);
    TaskCard task;
    if (document->GetTask(id, task, 1))
        FillTaskRow(RowOfTask(id), task, 1);
}

bool CQuorvelantView::CopySelection()
{
    if (!document)
        return false;
    EString xml = document->CopyTasksAsXml();
    return !xml.empty() && Clipboard::SetText(xml, m_hWnd);
}

void CQuorvelantView::OnCopy()
{
    CopySelection();
}

void CQuorvelantView::OnCut()
{
    // The tasks go only once their copy is on the clipboard.
    if (List().SelectedCount() > 0 && CopySelection())
        DeleteSelectedTasks();
}

void CQuorvelantView::OnPaste()
{
    if (!document)
        return;
    std::wstring text = Clipboard::GetText(m_hWnd);
    if (text.empty())
        return;
    document->PasteXml(EString(text));
    document->Notify(nullptr, HintRefreshAll);
}

void CQuorvelantView::OnLocateSchedule()
{
    if (document)
        if (int id = FirstSelectedTaskId())
            document->LocateNextPlanEntry(id, -1);
}

void CQuorvelantView::OnLocateCategory()
{
    if (document)
        if (int id = FirstSelectedTaskId())
            document->Notify(this, document->GetTaskCategory(id));
}

void CQuorvelantView::OnSelectAll()
{
    List().SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
}

// ---- Mouse: double click, context menu, hover tip -----------------------------------------------------------

LRESULT CQuorvelantView::OnDoubleClick(kit::Msg& m)
{
    auto* info = m.Notify<NMITEMACTIVATE>();
    FlushSelection();
    NotifyCalendarOfRow(info ? info->iItem : -1);
    OnEdit();
    return 0;
}

LRESULT CQuorvelantView::OnContextMenu(kit::Msg& m)
{
    FlushSelection();
    kit::ListView list = List();
    int remembered = FirstSelectedRow();
    POINT at = m.Point();
    if (at.x == -1 && at.y == -1) {
        // From the keyboard: at the first selected row's label, else at the list's corner.
        NotifyCalendarOfRow(remembered);
        at = POINT{0, 0};
        if (remembered >= 0)
            if (std::optional<RECT> label = list.ItemRect(remembered, LVIR_LABEL))
                at = POINT{label->left, label->bottom};
        ::ClientToScreen(m_hWnd, &at);
    } else {
        POINT client = at;
        ::ScreenToClient(m_hWnd, &client);
        kit::ListViewHit hit = list.HitTest(client);
        NotifyCalendarOfRow(hit.OnItem() ? hit.item : -1);
    }
    ShowContextMenu(&at, IDR_TASK_MENU);
    NotifyCalendarOfRow(remembered);
    return 0;
}

LRESULT CQuorvelantView::OnMouseMove(kit::Msg& m)
{
    POINT at = m.Point();
    m_tip.TrackPoint(at.x, at.y);
    m.handled = false;
    return 0;
}

LRESULT CQuorvelantView::OnTipTextRequest(kit::Msg&)
{
    m_tip.SetText(L"");
    kit::ListViewHit hit = List().HitTest(m_tip.GetAnchor());
    if (!document || !hit.OnItem())
        return 0;
    const TaskCard* shown = RowTask(hit.item);
    TaskCard task;
    // Resting the pointer on a row is no command: a task that cannot be read shows no tip and no box.
    if (shown && document->GetTask(shown->GetId(), task, 0))
        m_tip.SetText(task.GetDescription());
    return 0;
}

// ---- In-place rename ----------------------------------------------------------------------------------------

LRESULT CQuorvelantView::OnBeginLabelEdit(kit::Msg&)
{
    m_labelEditing = 1;
    return FALSE;
}

LRESULT CQuorvelantView::OnEndLabelEdit(kit::Msg& m)
{
    m_labelEditing = 0;
    auto* info = m.Notify<NMLVDISPINFOW>();
    if (!info || !info->item.pszText || !document)
        return 0;
    const TaskCard* shown = RowTask(info->item.iItem);
    TaskCard task;
    if (!shown || !document->GetTask(shown->GetId(), task, 1))
        return 0;
    task.SetName(info->item.pszText);
    document->UpdateTask(task);
    // The row shows the new name after the refill that follows the tree's reselection.
    document->Notify(this, HintRefreshAll);
    return 0;
}

// ---- Drag and drop ------------------------------------------------------------------------------------------

LRESULT CQuorvelantView::OnBeginDrag(kit::Msg&)
{
    SetFocus();
    FlushSelection();
    std::vector<int> ids = SelectedTaskIds();
    if (ids.empty())
        return 0;
    try {
        HGLOBAL block = IdList(IdList::Tasks, ids).ToGlobal();
        CAtlDropSource* drag = CAtlDropSource::Make(Clipboard::GetFormat(), block);
        CAtlDropSource::PostTo(m_hWnd, drag);
    } catch (const ComError&) {
    }
    return 0;
}

bool CQuorvelantView::CanAccept(IDataObject* data)
{
    try {
        if (Clipboard::HasFormat(data) && ReadIdList(data, Clipboard::GetFormat()).kind == IdList::PlanEntries)
            return true;
        return ExternalTaskLoader::CanLoad(data) != 0;
    } catch (const ComError&) {
        return false;
    }
}

bool CQuorvelantView::OnDrop(IDataObject* data, int /*x*/, int /*y*/, DWORD /*effect*/)
{
    if (!document)
        return false;
    try {
        if (Clipboard::HasFormat(data)) {
            IdList dropped = ReadIdList(data, Clipboard::GetFormat());
            if (dropped.kind != IdList::PlanEntries)
                return false;
            document->DeletePlanEntries(dropped.ids);
            document->Notify(nullptr, HintTasksChanged);
            return true;
        }
        std::vector<SimpleTask> mail;
        if (!ExternalTaskLoader::LoadAll(data, mail))
            return false;
        // The messages dropped together become tasks together, or none does.
        if (!document->HasNewIds(plan_limits::IdKind::Task, static_cast<long long>(mail.size())))
            return false;
        double now = DateTime::Now();
        std::vector<int> added;
        for (const SimpleTask& message : mail) {
            TaskCard task(message.name.c_str(), message.description.c_str(), 2.0, now, TaskCard::Important,
                          TaskCard::New, 0, 0, TaskCard::NoEstimation());
            if (document->AddTask(task))
                added.push_back(task.GetId());
        }
        document->Notify(this, HintRefreshAll);
        SelectTasks(added);
        return true;
    } catch (const ComError&) {
        return false;
    }
}
