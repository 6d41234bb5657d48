// What a plan may hold so that the program can open it again: IDs no larger than the last one a counter hands
// out (IdCounter), and elements nested no deeper than the XML reader reads (xml_limits::kMaxNesting). The store
// checks them where records are added or moved, before anything changes, and raises PlanLimitError, so that every
// source of a change (the dialogs, paste, import, drag and drop) is held to them.
#pragma once
#include "core/XmlDoc.h"
#include "kit/ComError.h"

namespace plan_limits {

// The deepest level a category may lie at (a top-level category is at level 1): ROOT stands above the top level,
// and the deepest category must still hold a task with its DESCRIPTION.
constexpr int kMaxCategoryLevel = static_cast<int>(xml_limits::kMaxNesting) - 3;
// The deepest level a person or group may lie at (the top of the people tree is level 1): ROOT and PEOPLESECTION
// stand above it, and a person holds no element.
constexpr int kMaxPersonLevel = static_cast<int>(xml_limits::kMaxNesting) - 2;

// The kinds of records that take IDs from a counter.
enum class IdKind { Category, Task, PlanEntry, Person, Mood, MoodState, Goal };

// How many more IDs the kind's counter can hand out.
int IdsLeft(IdKind kind);

} // namespace plan_limits

// A change refused because the plan could not be opened again after it. Raised before anything was changed.
class PlanLimitError : public ComError {
public:
    // E_BOUNDS, which the headers at hand do not name.
    static constexpr HRESULT kStatus = static_cast<HRESULT>(0x8000000BL);
    explicit PlanLimitError(const std::wstring& description) : ComError(kStatus, description) {}
};

namespace plan_limits {

// Raises PlanLimitError when fewer than count new IDs of the kind are left.
void RequireNewIds(IdKind kind, long long count);
// Raises PlanLimitError for a record of the kind that is to be added without an ID (0, what the counter hands out
// when none is left) while its counter has none left.
void RequireRecordId(IdKind kind, int id);
// Raise PlanLimitError for categories (or people) that would lie at the level given.
[[noreturn]] void RaiseCategoriesTooDeep(long long level);
[[noreturn]] void RaisePeopleTooDeep(long long level);

} // namespace plan_limits
