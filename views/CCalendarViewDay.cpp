/*
 * Sets up the day planner control, fills it from the document's plan entries for the shown days
 * and turns the control's notifications into document changes. Create must run before anything
 * else: it stores the owner, sets the settings before the control window exists, then applies
 * working hours and slot length and registers the drop target. Reload gathers entries day by day
 * and redraws only when the items, working hours, clock or a waiting selection changed.
 * OnPlannerEvent dispatches on the notification code, and a finished edge drag ends in
 * OnEdgeDragEnded, which updates or copies the entry and notifies the document.
 */
#include "views/CCalendarViewDay.h"

#include <algorithm>
#include <cmath>
#include "core/Options.h"
#include "core/TimeParser.h"
#include "kit/PrivateMessages.h"
#include "document/Observer.h"
#include "views/DayPlannerGeometry.h"

using namespace day_planner;

bool CCalendarViewDay::Create(ICreatableWindow* givenOwner, const RECT& rect)
{
    if (!givenOwner)
        return false;
    owner = givenOwner;
    m_planner.events.owner = owner;
    CDaySettings& settings = m_planner.settings;
    settings.style = kPlannerRedHolidays;
    settings.SetDayCount(5);
    // A stored interval outside 0..3 is clamped rather than refused.
    settings.SetZoomIndex(std::clamp(Options::GetDayLayoutInterval(), 0, kMaxZoomIndex));
    settings.minimumLength = kMinimumLengthMinutes;
    if (!m_planner.Create(owner->GetHwnd(), rect, nullptr, CDayPlannerCtrl::kStyle, CDayPlannerCtrl::kExStyle,
                          IDC_DAY_PLANNER))
        return false;
    ApplyWorkHours();
    m_planner.ApplySlotLength();
    dropTarget.Register(m_planner, this);
    return true;
}

void CCalendarViewDay::ApplyWorkHours()
{
    CDaySettings& settings = m_planner.settings;
    // The row height is kept from before, so a change made by the working hours can be detected.
    int row = settings.RowHeight();
    ::ApplyWorkHours(settings);
    // The 12-hour clock makes room for the designators: the rows may have grown.
    if (settings.RowHeight() != row)
        m_planner.ApplySlotLength();
}

void CCalendarViewDay::ShowCurrentDay()
{
    // Flooring drops the time part: a selector date of 45000.75 shows day 45000 from its start.
    m_planner.SetCurrent(GridTime::At(static_cast<long long>(std::floor(GetSelectorDate())), 0), false);
}

double CCalendarViewDay::GetShownDay()
{
    return m_planner.settings.CurrentSlot().ToDate();
}

void CCalendarViewDay::ReloadHolidays()
{
    if (!document)
        return;
    std::vector<double> dates;
    try {
        document->GetHolidays(dates);
    } catch (...) {
        // A plan whose holidays cannot be read shows the ones read last.
        return;
    }
    // Every change of the plan reads them again; the grid is drawn again only when they are others.
    if (dates == m_planner.settings.holidays.GetDates())
        return;
    m_planner.settings.holidays.SetDates(dates);
    m_planner.Redraw();
}

int CCalendarViewDay::IsShownDayHoliday()
{
    return m_planner.settings.holidays.IsHoliday(std::floor(GetSelectorDate())) ? 1 : 0;
}

void CCalendarViewDay::Reload()
{
    CDaySettings& settings = m_planner.settings;
    // The old working hours and clock are taken before ApplyWorkHours, so a change in the options
    // alone also counts as a change below.
    int workStart = settings.WorkStart();
    int workEnd = settings.WorkEnd();
    bool clock24 = settings.Is24HourClock();
    ApplyWorkHours();
    std::vector<PlannerItem> items;
    if (document) {
        for (int offset = 0; offset < settings.DayCount(); ++offset) {
            // Shown days run from the first day on: a first day of 45000 with five days reads
            // 45000 to 45004.
            double date = static_cast<double>(settings.FirstDay() + offset);
            std::vector<TaskPlanEntry> entries;
            document->GetPlanEntries(date, entries);
            for (const TaskPlanEntry& entry : entries)
                items.push_back(MakePlannerItem(entry, date));
        }
    }
    // Most changes are to tasks that no entry of the shown days belongs to: the grid is drawn again only when
    // its items or the selection changed.
    bool changed = items != settings.Items() || settings.WorkStart() != workStart || settings.WorkEnd() != workEnd ||
                   settings.Is24HourClock() != clock24;
    if (changed)
        settings.SetItems(std::move(items));
    // A selection the pane asked for is applied once, then cleared, and it forces the repaint even
    // when the items are the same.
    if (pendingSelection != 0) {
        settings.SelectEntry(pendingSelection);
        pendingSelection = 0;
        changed = true;
    }
    m_planner.HideDropTip();
    // Without a change only the base's refresh runs and the grid is not repainted.
    if (changed)
        Refresh();
    else
        CDayManagerBase::Refresh();
    StartCurrentEntryTimer();
}

void CCalendarViewDay::Refresh()
{
    m_planner.Redraw(true);
    CDayManagerBase::Refresh();
}

void CCalendarViewDay::SelectEntry(int entryId)
{
    if (m_planner.settings.SelectEntry(entryId))
        m_planner.Redraw(true);
}

void CCalendarViewDay::GetSelectedEntryIds(std::vector<int>& ids)
{
    int id = GetSelectedEntryId();
    if (id != -1)
        ids.push_back(id);
}

void CCalendarViewDay::SelectIndex(int index)
{
    m_planner.settings.Select(index);
    m_planner.Redraw(true);
}

double CCalendarViewDay::GetNewEntryStart()
{
    const std::optional<double>& selected = m_planner.settings.selectedTime;
    // A selected time of 0 or less falls back to the base's start.
    if (selected && *selected > 0)
        return *selected;
    return CDayManagerBase::GetNewEntryStart();
}

void CCalendarViewDay::TrackDropPoint(int x, int y)
{
    CDaySettings& settings = m_planner.settings;
    // The scroll offset is passed so the point maps to the time under the scrolled grid, not the
    // unscrolled one.
    DropTrack track = TrackDrop(settings, POINT{x, y}, m_planner.ScrollY());
    settings.selectedTime = track.time;
    // The pane may reload for the column's day first; the tip is shown after that.
    if (track.slot)
        m_planner.SetCurrent(*track.slot, true);
    // The tip's point is moved up by the header's height.
    m_planner.ShowDropTip(POINT{x, y - settings.HeaderHeight()}, TimeParser::FormatTime(track.time).c_str());
}

void CCalendarViewDay::OnDragLeave()
{
    m_planner.HideDropTip();
    CDayManagerBase::OnDragLeave();
}

int CCalendarViewDay::GetTopZone() const
{
    // The zones start past the fixed header and ruler, so only the grid's edge counts.
    return GetZoneSize() + m_planner.settings.HeaderHeight();
}

int CCalendarViewDay::GetLeftZone() const
{
    return GetZoneSize() + m_planner.settings.RulerWidth();
}

int CCalendarViewDay::GetRightZone() const
{
    return GetZoneSize() + ::GetSystemMetrics(SM_CXVSCROLL);
}

void CCalendarViewDay::Zoom(int step)
{
    StepZoom(m_planner.settings, step);
    m_planner.ApplySlotLength();
}

LRESULT CCalendarViewDay::OnPlannerEvent(kit::Msg& m)
{
    switch (m.Code()) {
    case kPlannerSlotChanged:
        if (dateSelector) {
            // Dates are compared floored, so a different time of day on the same date leaves the
            // selector alone.
            double shown = std::floor(GetShownDay());
            if (std::floor(dateSelector->GetDate()) != shown)
                dateSelector->SetDate(shown, 1);
        }
        break;
    case kPlannerSelectionChanged:
        if (owner)
            owner->SendMessage(UM_REFRESH_UI, 0, 0);
        break;
    case kPlannerDoubleClick:
        // An id below 1 means no entry is selected, so a double click adds instead of editing.
        PostCommand(GetSelectedEntryId() < 1 ? ID_TASK_ADD : ID_TASK_EDIT);
        break;
    case kPlannerDragOut: {
        // The owner takes the focus before the drag starts.
        if (owner && owner->GetHwnd())
            ::SetFocus(owner->GetHwnd());
        std::vector<int> ids;
        GetSelectedEntryIds(ids);
        if (!ids.empty())
            StartDrag(ids);
        break;
    }
    case kPlannerFocus:
        if (owner)
            owner->SendMessage(UM_ACTIVATE_VIEW, 0, 0);
        break;
    case kPlannerCompletedBox:
        if (GetSelectedEntryId() > 0)
            ToggleEntryCompleted(GetSelectedEntryId());
        break;
    case kPlannerEdgeDragEnded:
        OnEdgeDragEnded();
        break;
    default:
        break;
    }
    return 0;
}

void CCalendarViewDay::OnEdgeDragEnded()
{
    // A copy is taken so the edit stays as it was when the drag ended.
    const EdgeEdit edit = m_planner.settings.edgeEdit;
    int id = GetSelectedEntryId();
    // Nothing happens without a document, a selected entry or an edge.
    if (!document || id <= 0 || edit.kind == PlannerEdge::none)
        return;
    TaskPlanEntry entry;
    if (!document->GetPlanEntry(id, entry))
        return;
    if (edit.kind == PlannerEdge::top || edit.kind == PlannerEdge::bottom) {
        ApplyEdgeEdit(entry, edit);
        document->UpdatePlanEntry(entry);
    } else {
        // A side edge copies the entry from the shown day to each day up to the target column.
        long long shown = static_cast<long long>(std::floor(GetSelectorDate()));
        std::vector<double> dates;
        for (long long day : CopyTargetDays(shown, edit.targetDay))
            dates.push_back(static_cast<double>(day));
        document->AddPlanEntryCopies(entry, dates);
    }
    // The document is notified on every path that changed it, so all views reload.
    document->Notify(nullptr, HintTasksChanged);
}
