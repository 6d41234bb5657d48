/*
 * Implements what the daily-plan presentations share. Drags over the control drive an auto-scroll
 * that runs on a timer kept by the owner pane, and drops of tasks and plan entries are turned into
 * document calls. The class also completes, moves and batch-schedules plan entries, and announces
 * the entry that holds the current time. The document operations return early when no document is
 * set, and the window operations return early when there is no owner or control. A change that
 * goes through the document is followed by a Notify with a hint, so that observers reload.
 */
#include "views/CDayManagerBase.h"
#include "core/Log.h"
#include "core/MessageBox.h"
#include "core/Options.h"
#include "kit/ComError.h"
#include "kit/PrivateMessages.h"
#include "model/CustomActionPlayer.h"
#include "model/DateHelpers.h"
#include "model/IdList.h"
#include "resources/resource.h"
#include "document/Observer.h"
#include "ui/CAtlDropSource.h"
#include "ui/Clipboard.h"

// ---- Auto-scroll ---------------------------------------------------------------------------------------------------

void CDayManagerBase::OnDragLeave()
{
    StopTimer();
}

void CDayManagerBase::OnDragOver(int x, int y)
{
    // The drop mark is placed first; AutoScroll then finds the zone from the same point.
    TrackDropPoint(x, y);
    AutoScroll(x, y);
}

void CDayManagerBase::AutoScroll(int x, int y)
{
    HWND control = GetControlWindow();
    // The zones are measured against the control's client area; with no control the rectangle
    // stays all zeros.
    RECT client{};
    if (control)
        ::GetClientRect(control, &client);
    TrackPoint(client, POINT{x, y});
}

void CDayManagerBase::OnAutoScroll()
{
    // Left and right go through posted commands, so the pane changes the date after this handler
    // returns; top and bottom scroll the control at once with a sent WM_VSCROLL.
    switch (GetZone()) {
    case kLeftZone:
        PostPreviousDay();
        break;
    case kRightZone:
        PostNextDay();
        break;
    case kTopZone:
    case kBottomZone:
        if (HWND control = GetControlWindow())
            ::SendMessageW(control, WM_VSCROLL, GetZone() == kTopZone ? SB_LINEUP : SB_LINEDOWN, 0);
        break;
    default:
        break;
    }
    // A step that was already queued when the drag left finds no zone: the timer stays off then.
    if (GetZone() != kNoZone)
        StartTimer();
}

void CDayManagerBase::StartTimer()
{
    if (owner)
        owner->SetTimer(IDT_AUTO_SCROLL, kAutoScrollPeriodMs);
}

void CDayManagerBase::StopTimer()
{
    if (owner)
        owner->KillTimer(IDT_AUTO_SCROLL);
    // The zone is cleared together with the timer, so the next drag starts with no zone.
    zone = kNoZone;
}

// ---- The control ---------------------------------------------------------------------------------------------------

void CDayManagerBase::Show(int flag)
{
    // Any nonzero flag shows the control; before the control exists the call does nothing.
    if (HWND control = GetControlWindow())
        ::ShowWindow(control, flag ? SW_SHOW : SW_HIDE);
}

void CDayManagerBase::ClientToScreen(POINT& point)
{
    if (HWND control = GetControlWindow())
        ::ClientToScreen(control, &point);
}

void CDayManagerBase::SetSize(const RECT& rect)
{
    // The rectangle gives the position and, by its differences, the size: {0, 28, 400, 300} places
    // the control at (0, 28), 400 wide and 272 high.
    if (HWND control = GetControlWindow())
        ::SetWindowPos(control, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND CDayManagerBase::GetMainWindow(int /*flag*/)
{
    return ::GetMainWindow();
}

// ---- The day -------------------------------------------------------------------------------------------------------

double CDayManagerBase::GetSelectorDate()
{
    // Without a selector the time of day stays in the value.
    return dateSelector ? dateSelector->GetDate() : GetCurrentDateTime();
}

double CDayManagerBase::GetShownDay()
{
    return GetSelectorDate();
}

double CDayManagerBase::GetNewEntryStart()
{
    if (!document)
        return 0;
    return document->GetNextFreeStartTime(GetSelectorDate(), GetSelectedEntryId());
}

int CDayManagerBase::MoveEntries(const std::vector<int>& ids, int copy)
{
    if (!document)
        return 0;
    // The start is read before the move, so it reflects the day as it was before the moved entries
    // land.
    double start = GetNewEntryStart();
    int moved = document->MovePlanEntries(GetSelectorDate(), start, ids, copy);
    // Observers are told only when something was moved or copied.
    if (moved)
        document->Notify(nullptr, HintTasksChanged);
    return moved;
}

int CDayManagerBase::AreAllCompleted(const std::vector<int>& ids)
{
    // An empty list or a missing document answers 0, so ToggleCompleted then marks the entries
    // completed.
    if (ids.empty() || !document)
        return 0;
    for (int id : ids) {
        TaskPlanEntry entry;
        if (!document->GetPlanEntry(id, entry))
            continue;
        if (!entry.IsCompleted())
            return 0;
    }
    return 1;
}

void CDayManagerBase::ToggleCompleted(const std::vector<int>& ids)
{
    if (!document)
        return;
    // The choice is made once for the whole list, before any entry changes, so the updates inside
    // the loop cannot flip it. With ids {3, 5}, where 3 is done and 5 is open, all is 0: 3 is
    // skipped and 5 becomes completed. A second call finds all at 1 and reopens both.
    int all = AreAllCompleted(ids);
    double day = GetSelectorDate();
    for (int id : ids) {
        TaskPlanEntry entry;
        if (!document->GetPlanEntry(id, entry))
            continue;
        if (!all && entry.IsCompleted())
            continue;
        entry.SetCompleted(all ? 0 : 1);
        // Work that is done while it runs is done now: the entry no longer claims the rest of its time.
        if (entry.IsCompleted() && entry.GetProgressState(day) == 1)
            entry.EndNow();
        document->UpdatePlanEntry(entry);
    }
    // One refresh-all notification follows the loop, even when no entry could be read.
    document->Notify(nullptr, HintRefreshAll);
}

void CDayManagerBase::ToggleEntryCompleted(int entryId)
{
    ToggleCompleted(std::vector<int>{entryId});
}

void CDayManagerBase::ScheduleDroppedTasks(const std::vector<int>& taskIds)
{
    if (!document)
        return;
    ManyPlanEntriesValues values;
    values.start = GetNewEntryStart();
    double longest = document->GetMaxRemaining(taskIds);
    // Worked ranges: a longest remaining value of 0.05 gives 0.5 to 0.5, 0.3 gives 0.3 to 0.3, and
    // 2 gives 0.5 to 2.
    double shortest = 0.5;
    // Tasks with next to nothing left still get a usable half hour; a little left bounds both ends.
    if (longest < 0.1)
        longest = 0.5;
    else if (longest < 0.5)
        shortest = longest;
    values.maxDuration = longest;
    values.minDuration = shortest;
    // A cancelled dialog leaves the document untouched; otherwise the values as the dialog returns
    // them are what gets scheduled.
    if (!windows->RunManyPlanEntriesDialog(::GetActiveWindow(), values))
        return;
    if (document->ScheduleTasks(GetSelectorDate(), values.start, taskIds, values.minDuration, values.maxDuration))
        document->Notify(nullptr, HintTasksChanged);
}

// ---- The current entry ---------------------------------------------------------------------------------------------

void CDayManagerBase::Refresh()
{
    // The announcement comes before the timer is armed, so a change is reported at once rather
    // than after the first period of 120000 ms.
    AnnounceCurrentEntry();
    StartCurrentEntryTimer();
}

void CDayManagerBase::StartCurrentEntryTimer()
{
    if (owner)
        owner->SetTimer(IDT_CURRENT_ENTRY, kCurrentEntryPeriodMs);
}

void CDayManagerBase::AnnounceCurrentEntry()
{
    TaskPlanEntry entry;
    // The same entry is never announced twice in a row. While no entry is current,
    // lastAnnouncedEntry keeps its value, so an entry that becomes current again after a gap is
    // announced only if another entry came in between.
    if (!FindCurrentEntry(entry) || entry.GetId() == lastAnnouncedEntry)
        return;
    lastAnnouncedEntry = entry.GetId();
    OnCurrentEntryChanged(entry);
}

bool CDayManagerBase::FindCurrentEntry(TaskPlanEntry& entry)
{
    if (!document)
        return false;
    std::vector<TaskPlanEntry> entries;
    try {
        // Today is read, not the shown day, because the current entry is about the present time.
        document->GetDataManager().GetPlanEntries(TruncateToDate(GetCurrentDateTime()), entries);
    } catch (...) {
        // The next check reads again; nothing is announced meanwhile.
        return false;
    }
    for (const TaskPlanEntry& candidate : entries) {
        if (candidate.ContainsNow()) {
            entry = candidate;
            return true;
        }
    }
    return false;
}

void CDayManagerBase::OnCurrentEntryChanged(const TaskPlanEntry& entry)
{
    CustomActionPlayer::Play(entry);
    if (Options::GetShowTrayNotifications())
        windows->ShowTrayPopup(entry);
}

// ---- Commands to the pane and drags --------------------------------------------------------------------------------

void CDayManagerBase::PostCommand(UINT command)
{
    // Posted, not sent, so the command runs after the current handler (an auto-scroll step or a
    // drop) has returned.
    if (owner)
        owner->PostMessage(WM_COMMAND, MAKEWPARAM(command, 1), 0);
}

void CDayManagerBase::PostPreviousDay()
{
    PostCommand(ID_DAY_PREVIOUS);
}

void CDayManagerBase::PostNextDay()
{
    PostCommand(ID_DAY_NEXT);
}

void CDayManagerBase::StartDrag(const std::vector<int>& ids)
{
    if (!owner || ids.empty())
        return;
    HGLOBAL block = nullptr;
    try {
        // The ids are packed into a global memory block for the data object; when packing fails,
        // the call ends before any drag object exists.
        block = IdList(IdList::PlanEntries, ids).ToGlobal();
    } catch (const ComError&) {
        return;
    }
    CAtlDropSource* drag = CAtlDropSource::Make(Clipboard::GetFormat(), block);
    // The object travels in the WPARAM, so the drag starts outside the current call.
    if (!owner->PostMessage(UM_START_DRAG, reinterpret_cast<WPARAM>(drag), 0)) {
        // Nobody will run it: the object and its block go now.
        drag->AddRef();
        drag->Release();
    }
}

bool CDayManagerBase::CanAccept(IDataObject* data)
{
    if (!data || !Clipboard::HasFormat(data))
        return false;
    try {
        IdList dropped = ReadIdList(data, Clipboard::GetFormat());
        // Id lists of other kinds in the program's format are refused.
        return dropped.kind == IdList::Tasks || dropped.kind == IdList::PlanEntries;
    } catch (...) {
        return false;
    }
}

bool CDayManagerBase::OnDrop(IDataObject* data, int /*x*/, int /*y*/, DWORD effect)
{
    IdList dropped;
    bool read = true;
    try {
        dropped = ReadIdList(data, Clipboard::GetFormat());
    } catch (...) {
        // Accepted as the drag entered, unreadable now: nothing arrives, and the source is told so.
        read = false;
    }
    if (read) {
        if (dropped.kind == IdList::Tasks) {
            int count = static_cast<int>(dropped.ids.size());
            // Zero or one task goes through the add command; two or more go through the batch
            // dialog.
            if (count < 2) {
                // The dragged task is the task list's selected one: the pane's "add" opens the plan-entry
                // window for it, starting where the drop fell.
                LogMessage(L"PostMessage2(ID_NEW_TASK, %d)\n", count);
                PostCommand(ID_TASK_ADD);
            } else {
                ScheduleDroppedTasks(dropped.ids);
            }
        } else if (dropped.kind == IdList::PlanEntries) {
            // Any effect other than copy moves the entries.
            MoveEntries(dropped.ids, effect == DROPEFFECT_COPY ? 1 : 0);
        }
    }
    // The auto-scroll timer stops whether or not the data could be read.
    OnDragLeave();
    return read;
}
