/*
 * Gives the minute arithmetic of the day layout and runs the walk on a plain vector. VectorDay
 * fits a copy of the entries to the walk's Day interface: handles are pointers into that copy, the
 * day's order is a separate vector of handles, and entries that leave the day or are split go to
 * the caller's nextDay. RelayoutDayFrom builds the adapter, walks, then copies the reordered
 * entries back.
 */
#include "model/DayLayout.h"

#include <algorithm>
#include <cmath>
#include "model/DateHelpers.h"

namespace day_layout {

int MinuteOfTime(double time)
{
    // The small epsilon keeps a stored 9:30 whose product falls a hair below 570 in floating point
    // from becoming minute 569.
    return static_cast<int>(std::floor(GetTimeOfDay(time) * 1440.0 + 1e-6));
}

double TimeOfMinute(long long minute)
{
    return minute / 1440.0;
}

bool Overlaps(const LayoutEntry& a, const LayoutEntry& b)
{
    // Only B's start and A's end are compared: A 540–600 overlaps a B starting at 590 but not one
    // starting at 600.
    return b.start < a.end;
}

LayoutEntry MovedTo(const LayoutEntry& entry, int start)
{
    LayoutEntry moved = entry;
    moved.start = start;
    // An entry 60 minutes long moved to 1420 ends at 1439. A start past 1439 gives an end equal to
    // the start.
    moved.end = std::max(start, std::min(start + (entry.end - entry.start), kLastMinute));
    return moved;
}

bool TrimEntryBefore(LayoutEntry& x, const LayoutEntry& y)
{
    if (!Overlaps(x, y))
        return false;
    if (y.start < x.start)
        x = MovedTo(x, y.start);
    // X now starts at or before Y, so this end is always Y's start. For example, X 600–700 and Y
    // at 650 give X 600–650, while X 660–720 and Y at 650 give X 650–650.
    x.end = std::max(x.start, y.start);
    return true;
}

bool BlocksEntry(const LayoutEntry& a, const LayoutEntry& candidate)
{
    return candidate.fixed && candidate.start >= a.start && Overlaps(a, candidate);
}

Shift ShiftPlanEntry(const LayoutEntry& entry, int start)
{
    Shift shift;
    shift.moved = entry;
    if (start <= 0)
        return shift;
    if (start >= kLastMinute) {
        shift.leavesDay = true;
        shift.moved = MovedTo(entry, 0);
        return shift;
    }
    // An entry 90 minutes long pushed to 1400 keeps 1400–1439 and carries 1400 + 90 − 1439 = 51
    // minutes to the next day.
    shift.rest = std::max(0, start + entry.end - entry.start - kLastMinute);
    shift.moved = MovedTo(entry, start);
    return shift;
}

namespace {

// A day held as a vector, for the walk: handles point into a copy of the entries that never moves, and the
// order of the day is a list of those handles.
class VectorDay {
public:
    using Handle = LayoutEntry*;

    // The walk reorders only m_order and never resizes the copy, so the handles stay valid.
    VectorDay(const std::vector<LayoutEntry>& entries, std::vector<LayoutEntry>& nextDay)
        : m_entries(entries), m_nextDay(nextDay)
    {
        for (LayoutEntry& entry : m_entries)
            m_order.push_back(&entry);
    }

    Handle At(size_t index) { return index < m_order.size() ? m_order[index] : nullptr; }

    std::vector<LayoutEntry> Result() const
    {
        std::vector<LayoutEntry> day;
        for (Handle entry : m_order)
            day.push_back(*entry);
        return day;
    }

    // A handle already sent to the next day is not in m_order; Place then gives the size, and it
    // has no neighbours.
    Handle Next(Handle entry)
    {
        size_t at = Place(entry);
        return at + 1 < m_order.size() ? m_order[at + 1] : nullptr;
    }
    Handle Previous(Handle entry)
    {
        size_t at = Place(entry);
        return at > 0 && at < m_order.size() ? m_order[at - 1] : nullptr;
    }
    bool IsFixed(Handle entry) { return entry->fixed; }
    bool Read(Handle entry, LayoutEntry& read)
    {
        read = *entry;
        return true;
    }
    void Write(Handle entry, const LayoutEntry& written) { *entry = written; }
    void MoveStart(Handle entry, int start) { *entry = MovedTo(*entry, start); }
    void MoveAfter(Handle entry, Handle reference)
    {
        if (entry == reference)
            return;
        // The reference's place is found after the erase, so the insert lands directly after it.
        m_order.erase(m_order.begin() + static_cast<long>(Place(entry)));
        m_order.insert(m_order.begin() + static_cast<long>(Place(reference)) + 1, entry);
    }
    Handle FindBlockingFixedEntry(const LayoutEntry& a, Handle b) { return day_layout::FindBlockingFixedEntry(*this, a, b); }
    void MoveToNextDay(Handle entry)
    {
        m_nextDay.push_back(MovedTo(*entry, 0));
        m_order.erase(m_order.begin() + static_cast<long>(Place(entry)));
    }
    bool CanSplit() { return true; }
    // The piece keeps the entry's ID and flag; the walk then shortens the entry itself through
    // MoveStart.
    void ContinueOnNextDay(Handle entry, int minutes)
    {
        LayoutEntry rest = *entry;
        rest.start = 0;
        rest.end = std::min(minutes, kLastMinute);
        m_nextDay.push_back(rest);
    }
    // No notes are kept, so SkipApart skips nothing and every pair is read.
    void OnUnsettled(Handle) {}
    void NoteApart(Handle, Handle) {}
    long SkipApart(Handle&, long) { return 0; }

private:
    size_t Place(Handle entry) const
    {
        return static_cast<size_t>(std::find(m_order.begin(), m_order.end(), entry) - m_order.begin());
    }

    std::vector<LayoutEntry> m_entries;
    std::vector<Handle> m_order;
    std::vector<LayoutEntry>& m_nextDay;
};

} // namespace

void RelayoutDayFrom(std::vector<LayoutEntry>& day, size_t index, std::vector<LayoutEntry>& nextDay)
{
    VectorDay held(day, nextDay);
    RelayoutDayFrom(held, held.At(index));
    // Entries sent to the next day are not in the result.
    day = held.Result();
}

} // namespace day_layout
