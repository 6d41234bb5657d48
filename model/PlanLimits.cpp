/*
 * Checks a plan's limits before a change. IdsLeft asks the record class of each IdKind how many
 * IDs its counter has left; RequireNewIds compares a wanted count with that and RequireRecordId
 * turns a missing ID into a request for one. When a check fails, a translated message naming the
 * kind and the limit is built and thrown as PlanLimitError. The two depth functions only build and
 * throw, since the caller has already found the level too deep.
 */
#include "model/PlanLimits.h"

#include "core/Resource.h"
#include "core/TranslatedFormat.h"
#include "model/Category.h"
#include "model/Goal.h"
#include "model/IdCounter.h"
#include "model/MoodItem.h"
#include "model/MoodState.h"
#include "model/Person.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"

namespace plan_limits {

namespace {

// The kind's records in the words of the boxes (plural: "No more categories can be added"); English when the
// language file lacks the word.
EString KindWords(IdKind kind)
{
    struct Words {
        IdKind kind;
        const wchar_t* key;
        const wchar_t* english;
    };
    static const Words kWords[] = {
        {IdKind::Category, UI_KEY(L"PLAN_LIMIT_CATEGORIES"), L"categories"},
        {IdKind::Task, UI_KEY(L"PLAN_LIMIT_TASKS"), L"tasks"},
        {IdKind::PlanEntry, UI_KEY(L"PLAN_LIMIT_PLAN_ENTRIES"), L"plan entries"},
        {IdKind::Person, UI_KEY(L"PLAN_LIMIT_PEOPLE"), L"people"},
        {IdKind::Mood, UI_KEY(L"PLAN_LIMIT_MOODS"), L"moods"},
        {IdKind::MoodState, UI_KEY(L"PLAN_LIMIT_MOOD_CHOICES"), L"mood choices"},
        {IdKind::Goal, UI_KEY(L"PLAN_LIMIT_GOALS"), L"goals"},
    };
    // A linear search of the table; a kind not in it gives an empty text.
    for (const Words& words : kWords) {
        if (words.kind != kind)
            continue;
        EString text = Resource::Translate(words.key);
        // An empty translation means the language file lacks the word, so the English plural is
        // used instead.
        return text.empty() ? EString(words.english) : text;
    }
    return EString();
}

int ToInt(long long value)
{
    // Counts and levels arrive as long long but are printed through %d; anything above kLastId
    // prints as kLastId.
    return value > IdCounter::kLastId ? IdCounter::kLastId : static_cast<int>(value);
}

} // namespace

int IdsLeft(IdKind kind)
{
    switch (kind) {
    case IdKind::Category:
        return Category::IdsLeft();
    case IdKind::Task:
        return TaskCard::IdsLeft();
    case IdKind::PlanEntry:
        return TaskPlanEntry::IdsLeft();
    case IdKind::Person:
        return Person::IdsLeft();
    case IdKind::Mood:
        return MoodItem::IdsLeft();
    case IdKind::MoodState:
        return MoodState::IdsLeft();
    case IdKind::Goal:
        return Goal::IdsLeft();
    }
    // A value outside the enum has no counter and answers 0 left, so RequireNewIds refuses any
    // positive count for it.
    return 0;
}

void RequireNewIds(IdKind kind, long long count)
{
    int left = IdsLeft(kind);
    // A count of zero or less never raises.
    if (count <= left)
        return;
    EString text;
    // With 0 left the shorter message, without a count, is used; otherwise, with 3 left and a
    // count of 5, it says it would add 5 and only 3 more can be added.
    if (left == 0) {
        // The letters after the key match, in order, the kinds of the values passed after the
        // format.
        text.Format(TranslatedFormat(UI_KEY(L"PLAN_LIMIT_NO_ID"), L"sd",
                                     L"No more %s can be added to this plan: their IDs have reached %d, the largest "
                                     L"a plan can hold. Nothing was changed.")
                        .c_str(),
                    KindWords(kind).c_str(), IdCounter::kLastId);
    } else {
        text.Format(TranslatedFormat(UI_KEY(L"PLAN_LIMIT_IDS"), L"dsdd",
                                     L"This would add %d %s, and only %d more can be added to this plan: their IDs "
                                     L"would pass %d, the largest a plan can hold. Nothing was changed.")
                        .c_str(),
                    ToInt(count), KindWords(kind).c_str(), left, IdCounter::kLastId);
    }
    throw PlanLimitError(text);
}

void RequireRecordId(IdKind kind, int id)
{
    // Only a missing ID is checked: asking for one new ID raises when the counter has none left.
    if (id == 0)
        RequireNewIds(kind, 1);
}

void RaiseCategoriesTooDeep(long long level)
{
    EString text;
    // The level is clamped only for the message; the call throws whatever the level is.
    text.Format(TranslatedFormat(UI_KEY(L"PLAN_LIMIT_CATEGORY_DEPTH"), L"dd",
                                 L"Categories can be nested at most %d levels deep, so that the plan can be opened "
                                 L"again; this would nest them %d levels deep. Nothing was changed.")
                    .c_str(),
                kMaxCategoryLevel, ToInt(level));
    throw PlanLimitError(text);
}

void RaisePeopleTooDeep(long long level)
{
    EString text;
    text.Format(TranslatedFormat(UI_KEY(L"PLAN_LIMIT_PERSON_DEPTH"), L"dd",
                                 L"People and groups can be nested at most %d levels deep, so that the plan can be "
                                 L"opened again; this would nest them %d levels deep. Nothing was changed.")
                    .c_str(),
                kMaxPersonLevel, ToInt(level));
    throw PlanLimitError(text);
}

} // namespace plan_limits
