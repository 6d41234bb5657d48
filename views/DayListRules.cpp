/*
 * Implements the list's window-free rules: a comparison chain whose every step is reduced to -1, 0
 * or 1, a check-box toggle test on the list's state-image bits, and a mapping from an entry's
 * progress to its row icon.
 */
#include "views/DayListRules.h"
#include <commctrl.h>
#include "core/EString.h"

// A pure virtual destructor still needs a body, because the destructor of any derived class calls
// it.
DayListRules::~DayListRules() = default;

namespace {

int Sign(double difference)
{
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

int CompareTextNoCase(const EString& first, const EString& second)
{
    return Sign(first.CompareNoCase(second.c_str()));
}

int CheckImage(UINT state)
{
    // LVIS_STATEIMAGEMASK keeps the state image index in bits 12 to 15, so shifting by 12 gives 0
    // for no image, and 1 or 2 for the two check images tested below.
    return static_cast<int>((state & LVIS_STATEIMAGEMASK) >> 12);
}

} // namespace

int DayListRules::Compare(const TaskPlanEntry* first, const TaskPlanEntry* second, int column, int ascending)
{
    if (!first || !second)
        return 0;
    int result = 0;
    switch (column) {
    case Start:
        result = Sign(first->GetStart() - second->GetStart());
        if (result == 0)
            result = Sign(first->GetEnd() - second->GetEnd());
        break;
    case End:
        result = Sign(first->GetEnd() - second->GetEnd());
        break;
    case Length:
        result = Sign(first->GetDurationHours() - second->GetDurationHours());
        break;
    case Importance:
        result = Sign(first->GetTask().GetImportance() - second->GetTask().GetImportance());
        break;
    case Comments:
        result = CompareTextNoCase(first->GetDescription(), second->GetDescription());
        break;
    default:
        break;
    }
    // Every tie is settled by the name. This includes the Name column, which falls to the default
    // case. Negating at the end reverses the whole chain, tie-break included.
    if (result == 0)
        result = CompareTextNoCase(first->GetName(), second->GetName());
    return ascending ? result : -result;
}

bool DayListRules::TogglesEntry(const RowChange& change, int filling, int entryCompleted)
{
    if (filling || !(change.changed & LVIF_STATE) || entryCompleted < 0)
        return false;
    int before = CheckImage(change.oldState);
    int after = CheckImage(change.newState);
    bool isCheckImage = (before == 1 || before == 2) && (after == 1 || after == 2);
    if (!isCheckImage || before == after)
        return false;
    int ticked = after == 2 ? 1 : 0;
    // Example: the box goes from image 1 to image 2, so ticked is 1. An entry with completed 0
    // toggles. An entry already completed (1) does not.
    return (entryCompleted ? 1 : 0) != ticked;
}

int DayListRules::RowIcon(int progressState, bool isTrackedEntry, bool isTracking)
{
    if (isTrackedEntry)
        return Tracked;
    // The tracked entry was handled above, so this applies only to a running entry while tracking
    // is on another one.
    if (progressState == Running && isTracking)
        return NotStarted;
    return progressState;
}
