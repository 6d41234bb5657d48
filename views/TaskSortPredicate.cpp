#include "views/TaskSortPredicate.h"
#include <windows.h>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include "core/EString.h"

namespace {

int Sign(double value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

int Sign(int value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

int Sign(const std::string& a, const std::string& b)
{
    return Sign(a.compare(b));
}

// The bytes by which the thread's locale orders the text with the case ignored: two texts compare as lstrcmpiW
// (EString::CompareNoCase) compares them exactly when their keys compare so.
std::string MakeCaseBlindKey(const EString& text)
{
    if (text.empty())
        return std::string();
    int length = static_cast<int>(text.size());
    int size = LCMapStringW(GetThreadLocale(), LCMAP_SORTKEY | NORM_IGNORECASE, text.c_str(), length, nullptr, 0);
    if (size <= 0)
        return std::string();
    std::string key(static_cast<size_t>(size), '\0');
    LCMapStringW(GetThreadLocale(), LCMAP_SORTKEY | NORM_IGNORECASE, text.c_str(), length,
                 reinterpret_cast<LPWSTR>(&key[0]), size);
    // The key ends with a zero byte, which orders nothing.
    key.resize(static_cast<size_t>(size) - 1);
    return key;
}

// The keys made so far: a list sorted again (after every refill, most names unchanged) makes few new ones. Kept
// for one locale, and forgotten when it holds far more texts than any list shows. A key stays where it is until
// the keys are forgotten, which happens only before a sort starts (ForgetOldKeys).
std::unordered_map<std::wstring, std::string>& Keys()
{
    static std::unordered_map<std::wstring, std::string> keys;
    return keys;
}

void ForgetOldKeys()
{
    static LCID keysLocale = 0;
    const size_t kMaxKeys = 300000;
    LCID locale = GetThreadLocale();
    if (locale != keysLocale || Keys().size() > kMaxKeys) {
        Keys().clear();
        keysLocale = locale;
    }
}

const std::string& CaseBlindKey(const EString& text)
{
    std::unordered_map<std::wstring, std::string>& keys = Keys();
    auto found = keys.find(text);
    if (found == keys.end())
        found = keys.emplace(text, MakeCaseBlindKey(text)).first;
    return found->second;
}

// What RawCompare reads of a task, read once.
struct SortKey {
    double number = 0;
    const std::string* path = nullptr;
    const std::string* name = nullptr;
    int id = 0;
};

SortKey MakeSortKey(const TaskCard& task, int column)
{
    SortKey key;
    switch (column) {
    case 1:
        key.number = task.GetEstimation();
        break;
    case 2:
        key.number = task.GetSpentHours();
        break;
    case 3:
        key.number = task.GetPlannedHours();
        break;
    case 4:
        key.number = task.GetOriginalEstimation();
        break;
    case 5:
        key.number = task.GetImportance();
        break;
    case 6:
        key.number = task.GetDeadline();
        break;
    case 7:
        key.number = task.GetStatus();
        break;
    case 8:
        key.path = &CaseBlindKey(task.GetCategoryPath());
        break;
    default:
        break;
    }
    key.name = &CaseBlindKey(task.GetName());
    key.id = task.GetId();
    return key;
}

// RawCompare over the keys.
int CompareKeys(const SortKey& a, const SortKey& b, int column)
{
    int r = 0;
    if (column >= 1 && column <= 7)
        r = AdvMath::Compare(a.number, b.number);
    else if (column == 8)
        r = Sign(*a.path, *b.path);
    if (r == 0)
        r = Sign(*a.name, *b.name);
    if (r == 0)
        r = Sign(a.id - b.id);
    return r;
}

} // namespace

std::vector<size_t> SortedOrder(const std::vector<TaskCard>& tasks, int column, int direction)
{
    ForgetOldKeys();
    std::vector<SortKey> keys;
    keys.reserve(tasks.size());
    for (const TaskCard& task : tasks)
        keys.push_back(MakeSortKey(task, column));
    std::vector<size_t> order(tasks.size());
    std::iota(order.begin(), order.end(), size_t{0});
    int s = direction == 1 ? 1 : -1;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return s * CompareKeys(keys[a], keys[b], column) < 0; });
    return order;
}

std::vector<size_t> SortedOrderFrom(const std::vector<TaskCard>& tasks, int column, int direction,
                                    const std::vector<int>& previousIds, const std::vector<size_t>& previousOrder)
{
    // More tasks come or gone than this, and they are all sorted.
    const size_t kFewChanges = 16;
    if (previousOrder.size() != previousIds.size() || previousIds.empty() ||
        tasks.size() + kFewChanges < previousIds.size() || previousIds.size() + kFewChanges < tasks.size())
        return SortedOrder(tasks, column, direction);
    ForgetOldKeys();
    std::vector<SortKey> keys;
    keys.reserve(tasks.size());
    for (const TaskCard& task : tasks) {
        keys.push_back(MakeSortKey(task, column));
        // A number that equals every other orders nothing the same way twice: only sorting gives sorting's order.
        if (std::isnan(keys.back().number))
            return SortedOrder(tasks, column, direction);
    }
    int s = direction == 1 ? 1 : -1;
    auto before = [&](size_t a, size_t b) { return s * CompareKeys(keys[a], keys[b], column) < 0; };

    // Where each task of before stands now: both lists come in the plan's order, so a walk through both finds
    // the tasks that went and came.
    const size_t kNone = static_cast<size_t>(-1);
    std::vector<size_t> nowOf(previousIds.size(), kNone);
    std::vector<bool> placed(tasks.size(), false);
    size_t changes = 0;
    for (size_t was = 0, now = 0; was < previousIds.size() && now < tasks.size();) {
        if (previousIds[was] == tasks[now].GetId()) {
            nowOf[was++] = now;
            placed[now++] = true;
        } else if (++changes > kFewChanges) {
            return SortedOrder(tasks, column, direction);
        } else if (was + 1 < previousIds.size() && previousIds[was + 1] == tasks[now].GetId()) {
            ++was;  // the task before went
        } else {
            ++now;  // this one came
        }
    }
    std::vector<size_t> order;
    order.reserve(tasks.size());
    for (size_t was : previousOrder) {
        if (was >= nowOf.size())
            return SortedOrder(tasks, column, direction);
        if (nowOf[was] != kNone)
            order.push_back(nowOf[was]);
    }
    for (size_t now = 0; now < tasks.size(); ++now) {
        if (placed[now])
            continue;
        if (++changes > kFewChanges)
            return SortedOrder(tasks, column, direction);
        order.insert(std::upper_bound(order.begin(), order.end(), now, before), now);
    }
    // Two tasks are never equal (the ID decides last), so an order in which each task goes before the next one
    // is the one sorting gives; any task whose keys changed since shows here, and they are all sorted.
    if (order.size() != tasks.size())
        return SortedOrder(tasks, column, direction);
    for (size_t i = 1; i < order.size(); ++i)
        if (!before(order[i - 1], order[i]))
            return SortedOrder(tasks, column, direction);
    return order;
}

void SortTasks(std::vector<TaskCard>& tasks, int column, int direction)
{
    std::vector<size_t> order = SortedOrder(tasks, column, direction);
    std::vector<TaskCard> sorted;
    sorted.reserve(tasks.size());
    for (size_t i : order)
        sorted.push_back(std::move(tasks[i]));
    tasks.swap(sorted);
}

int TaskSortPredicate::RawCompare(const TaskCard& a, const TaskCard& b) const
{
    int r = 0;
    switch (m_column) {
    case 1:
        r = AdvMath::Compare(a.GetEstimation(), b.GetEstimation());
        break;
    case 2:
        r = AdvMath::Compare(a.GetSpentHours(), b.GetSpentHours());
        break;
    case 3:
        r = AdvMath::Compare(a.GetPlannedHours(), b.GetPlannedHours());
        break;
    case 4:
        r = AdvMath::Compare(a.GetOriginalEstimation(), b.GetOriginalEstimation());
        break;
    case 5:
        r = Sign(a.GetImportance() - b.GetImportance());
        break;
    case 6:
        r = Sign(a.GetDeadline() - b.GetDeadline());
        break;
    case 7:
        r = Sign(a.GetStatus() - b.GetStatus());
        break;
    case 8:
        r = Sign(a.GetCategoryPath().CompareNoCase(b.GetCategoryPath().c_str()));
        break;
    default:
        break;
    }
    if (r == 0)
        r = Sign(a.GetName().CompareNoCase(b.GetName().c_str()));
    if (r == 0)
        r = Sign(a.GetId() - b.GetId());
    return r;
}

bool TaskSortPredicate::operator()(const TaskCard& a, const TaskCard& b) const
{
    int s = m_direction == 1 ? 1 : -1;
    return s * RawCompare(a, b) < 0;
}

int CompareTaskCopies(const TaskCard* a, const TaskCard* b, int column, int direction)
{
    if (!a || !b || a->GetId() == b->GetId())
        return 0;
    return TaskSortPredicate(column, direction)(*a, *b) ? -1 : 1;
}

void MergeCalendarTasks(std::vector<TaskCard>& shown, std::vector<TaskCard> wider, int column, int direction)
{
    SortTasks(shown, column, direction);
    SortTasks(wider, column, direction);
    std::unordered_set<int> ids;
    ids.reserve(shown.size() + wider.size());
    for (const TaskCard& task : shown)
        ids.insert(task.GetId());
    for (TaskCard& task : wider)
        if (ids.insert(task.GetId()).second)
            shown.push_back(std::move(task));
}
