// The day layout on whole minutes: the rules that keep the entries of one day in start order and free of
// overlaps, apart from where the entries are kept. The store runs them on the PLANENTRY elements of a DAY; a view
// can run them on entries it holds itself (to show where a dragged entry would push the others) and gets the
// same answers.
//
// The rules:
// - A overlaps B when B starts before A ends (both in whole minutes of the day).
// - A fixed-time entry keeps its times: the entry before it is cut to end where it starts (and first moved to
//   its start when it starts later than the fixed one); the entries after it are pushed to start where it ends.
// - Walking the day from an entry, each entry pushes the one after it to start where it ends. A non-fixed entry
//   that runs into a fixed one is cut there, and the entries it would have pushed go behind the fixed one.
// - An entry pushed to start at 23:59 or later leaves the day whole, for 0:00 of the next day; one pushed across
//   23:59 ends there, and the rest of its length continues at 0:00 of the next day.
//
// The walk (RelayoutDayFrom and the steps under it) is written once for any holder of a day: the Day type gives
// handles (pointers, null for none) to its entries and these operations on them:
//   Handle Next(Handle), Handle Previous(Handle)       the neighbours in the day's order
//   bool IsFixed(Handle)                               the fixed-time flag alone
//   bool Read(Handle, LayoutEntry&)                    the minutes and the flag; false for an entry that cannot
//                                                      be laid out (the walk stops at it)
//   void Write(Handle, const LayoutEntry&)             new times
//   void MoveStart(Handle, int minute)                 starts at the minute keeping its length (ShiftPlanEntry)
//   void MoveAfter(Handle, Handle reference)           puts the entry directly after the reference
//   Handle FindBlockingFixedEntry(const LayoutEntry&, Handle)
//                                                      as the function of that name below; a holder that keeps
//                                                      its fixed entries apart may find it faster
//   void MoveToNextDay(Handle)                         the entry leaves the day whole, for 0:00 of the next day
//   void ContinueOnNextDay(Handle, int minutes)        a piece of that length at 0:00 of the next day
//   bool CanSplit()                                    whether a piece can be made (it needs an ID of its own);
//                                                      when not, an entry running past the day leaves it whole
//   void OnUnsettled(Handle)                           the walk gave up (only a fault can make it)
//   void NoteApart(Handle a, Handle b)                 the walk found A and the B after it readable and apart
//   long SkipApart(Handle& a, long most)               moves A on over at most `most` pairs that were found
//                                                      apart and have not changed since; answers how many
//                                                      (a holder that keeps no such notes answers 0)
#pragma once
#include <cstddef>
#include <vector>

namespace day_layout {

// 23:59, the last minute an entry may end at.
const int kLastMinute = 23 * 60 + 59;

// The minute of the day a time of day (a fraction of a day) falls in; seconds are cut, as in the stored "%H:%M"
// text.
int MinuteOfTime(double time);
// The time of day of a minute.
double TimeOfMinute(long long minute);

// A plan entry as the layout sees it: its minutes of the day and whether its times are fixed. The ID is the
// holder's, for telling entries apart.
struct LayoutEntry {
    int id = 0;
    int start = 0;
    int end = 0;
    bool fixed = false;
};

// B starts before A ends.
bool Overlaps(const LayoutEntry& a, const LayoutEntry& b);
// The entry starting at the minute with its length, as far as the day allows (the end is cut at 23:59 and
// never comes before the start).
LayoutEntry MovedTo(const LayoutEntry& entry, int start);
// Cuts X to end where Y starts when X overlaps Y; X first moves to Y's start (keeping its length) when Y starts
// before it. Answers whether X was cut.
bool TrimEntryBefore(LayoutEntry& x, const LayoutEntry& y);
// Whether the candidate is a fixed-time entry that A runs into: one that A overlaps and that does not start
// before A. (A fixed entry that starts before A is not ahead of A: the walk brings it forward when it meets it.)
bool BlocksEntry(const LayoutEntry& a, const LayoutEntry& candidate);

// What pushing an entry to start at a minute makes of it.
struct Shift {
    // The entry leaves the day whole; moved is then the entry at 0:00 of the next day.
    bool leavesDay = false;
    // The entry where it stays (or, leaving, where it goes).
    LayoutEntry moved;
    // The minutes past 23:59 that continue at 0:00 of the next day; 0 for none.
    int rest = 0;
};
// A start of 0:00 or earlier moves nothing.
Shift ShiftPlanEntry(const LayoutEntry& entry, int start);

// Lays out a day held as a vector in the day's order, from the entry at the index (see RelayoutDayFrom below).
// Entries that leave the day, and the rests of entries split at 23:59 (carrying the ID of the entry they were
// cut from), are appended to nextDay in the order they leave, at their times on the next day; that day is not
// laid out.
void RelayoutDayFrom(std::vector<LayoutEntry>& day, size_t index, std::vector<LayoutEntry>& nextDay);

// ---- The walk, on any holder of a day --------------------------------------------------------------------------

// The walk stops after this many steps; every step moves on, or moves an entry later in time or further down the
// day, so only a fault can reach it.
const long kMaxSteps = 10000;

// TrimEntryBefore on the held entries: X is written when it is cut. Nothing when either cannot be read.
template <class Day>
void TrimEntryBefore(Day& day, typename Day::Handle x, typename Day::Handle y)
{
    LayoutEntry first, second;
    if (!day.Read(x, first) || !day.Read(y, second))
        return;
    if (TrimEntryBefore(first, second))
        day.Write(x, first);
}

// A fixed entry cuts the entry directly before it, fixed or not.
template <class Day>
void TrimPreviousToFixed(Day& day, typename Day::Handle fixedEntry)
{
    if (typename Day::Handle previous = day.Previous(fixedEntry))
        TrimEntryBefore(day, previous, fixedEntry);
}

// The first readable fixed-time entry from B on, however far down the day, that A runs into (BlocksEntry).
template <class Day>
typename Day::Handle FindBlockingFixedEntry(Day& day, const LayoutEntry& a, typename Day::Handle b)
{
    LayoutEntry candidate;
    for (typename Day::Handle node = b; node; node = day.Next(node)) {
        if (day.IsFixed(node) && day.Read(node, candidate) && BlocksEntry(a, candidate))
            return node;
    }
    return nullptr;
}

// The fixed entry that blocks A, found further down the day, goes directly after B, the entry that follows A,
// so that it is pushed before B is.
template <class Day>
void BringBlockingEntryForward(Day& day, typename Day::Handle blocking, typename Day::Handle b)
{
    day.MoveAfter(blocking, b);
}

// Pushes the entry to start at the minute (ShiftPlanEntry above): it stays, is split at 23:59, or leaves the day
// whole. Answers whether it left the day.
template <class Day>
bool ShiftPlanEntry(Day& day, typename Day::Handle n, int start)
{
    if (!n || start <= 0)
        return false;
    LayoutEntry entry;
    day.Read(n, entry);
    Shift shift = ShiftPlanEntry(entry, start);
    if (shift.leavesDay || (shift.rest > 0 && !day.CanSplit())) {
        day.MoveToNextDay(n);
        return true;
    }
    if (shift.rest > 0)
        day.ContinueOnNextDay(n, shift.rest);
    day.MoveStart(n, start);
    return false;
}

// Walks the day from A: each entry pushes or is cut by the one after it. Wherever an entry leaves its place
// (moved behind a fixed entry, or whole to the next day), the two entries that become neighbours are compared
// next, so no overlap is left behind the walk. Stops at the end of the day and at an entry that cannot be read.
template <class Day>
void RelayoutFollowing(Day& day, typename Day::Handle a)
{
    using Handle = typename Day::Handle;
    long steps = 0;
    LayoutEntry first, second;
    bool firstIsRead = false;
    while (a) {
        if (++steps > kMaxSteps) {
            day.OnUnsettled(a);
            return;
        }
        Handle b = day.Next(a);
        if (!b)
            return;
        // A was read as the B of the step before when that step changed nothing.
        if (!firstIsRead && !day.Read(a, first))
            return;
        if (!day.Read(b, second))
            return;
        firstIsRead = false;
        Handle next = b;
        if (!Overlaps(first, second)) {
            day.NoteApart(a, b);
            first = second;
            firstIsRead = true;
            // The pairs after B that were found apart before and have not changed since would be read and
            // passed one by one: they are passed at once, as the steps they stand for.
            long skipped = day.SkipApart(next, kMaxSteps - steps);
            if (skipped > 0) {
                steps += skipped;
                firstIsRead = false;
            }
        } else if (!first.fixed && second.fixed) {
            if (first.start < second.start) {
                TrimEntryBefore(day, a, b);
            } else {
                // A goes behind the fixed entry; the entry before A now meets the fixed one.
                Handle previous = day.Previous(a);
                day.MoveAfter(a, b);
                if (previous)
                    next = previous;
            }
        } else {
            Handle blocking = day.FindBlockingFixedEntry(first, b);
            bool blockingIsSecond = blocking == b;
            bool secondMovedAway = false;
            if (blocking) {
                if (!first.fixed) {
                    TrimEntryBefore(day, a, blocking);
                    day.Read(a, first);
                }
                if (!blockingIsSecond)
                    BringBlockingEntryForward(day, blocking, b);
                bool moved = ShiftPlanEntry(day, blocking, first.end);
                if (blockingIsSecond)
                    secondMovedAway = moved;
            }
            if (!blockingIsSecond)
                secondMovedAway = ShiftPlanEntry(day, b, first.end);
            // An entry that went whole to the next day leaves this one: A meets the one that followed.
            if (secondMovedAway)
                next = a;
        }
        a = next;
    }
}

// Lays the day out after a change of the entry E: a fixed E cuts the entry before it and the walk starts at E;
// any other E starts the walk at the entry before it, which may push it. An E that cannot be read starts the
// walk at itself.
template <class Day>
void RelayoutDayFrom(Day& day, typename Day::Handle e)
{
    if (!e)
        return;
    typename Day::Handle start = e;
    LayoutEntry entry;
    if (day.Read(e, entry)) {
        if (entry.fixed)
            TrimPreviousToFixed(day, e);
        else if (typename Day::Handle previous = day.Previous(e))
            start = previous;
    }
    RelayoutFollowing(day, start);
}

} // namespace day_layout
