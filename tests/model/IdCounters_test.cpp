#include <gtest/gtest.h>
#include "model/Category.h"
#include "model/Goal.h"
#include "model/IdCounter.h"
#include "model/MoodItem.h"
#include "model/MoodState.h"
#include "model/Person.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"

#include <algorithm>
#include <climits>
#include <thread>
#include <vector>

namespace {

struct Kind {
    const char* name;
    int (*next)();
    void (*reset)(int);
    int (*make)(); // builds a record with the constructor that takes an ID and answers that ID
    int (*left)();
};

const Kind kKinds[] = {
    {"category", Category::NextId, Category::SetIdCounter, [] { return Category(L"c", L"", 0, 0).GetId(); },
     Category::IdsLeft},
    {"task", TaskCard::NextId, TaskCard::SetIdCounter, [] { return TaskCard(L"t", L"", 1, 0, 0, 0).GetId(); },
     TaskCard::IdsLeft},
    {"plan entry", TaskPlanEntry::NextId, TaskPlanEntry::SetIdCounter,
     [] { return TaskPlanEntry(1, 0, 0, L"", L"", 0, 0).GetId(); }, TaskPlanEntry::IdsLeft},
    {"goal", Goal::NextId, Goal::SetIdCounter, [] { return Goal(L"g", L"", 0).GetId(); }, Goal::IdsLeft},
    {"mood", MoodItem::NextId, MoodItem::SetIdCounter, [] { return MoodItem(L"m", 0).GetId(); }, MoodItem::IdsLeft},
    {"person", Person::NextId, Person::SetIdCounter, [] { return Person(0, L"p", L"", L"", L"", 0).GetId(); },
     Person::IdsLeft},
    {"mood state", MoodState::NextId, MoodState::SetIdCounter, [] { return MoodState(3).GetId(); },
     MoodState::IdsLeft},
};

} // namespace

TEST(IdCounters, EachKindCountsOnFromItsResetValue)
{
    for (const Kind& kind : kKinds) {
        kind.reset(7);
        EXPECT_EQ(8, kind.make()) << kind.name;
        EXPECT_EQ(9, kind.make()) << kind.name;
        EXPECT_EQ(10, kind.next()) << kind.name;
    }
    // The kinds count apart: resetting one leaves the others where they are.
    Category::SetIdCounter(500);
    EXPECT_EQ(11, TaskCard::NextId());
    EXPECT_EQ(501, Category::NextId());
    // Default and copy construction take no ID.
    EXPECT_EQ(0, Category().GetId());
    EXPECT_EQ(0, TaskCard().GetId());
    EXPECT_EQ(0, TaskPlanEntry().GetId());
    EXPECT_EQ(0, MoodState().GetId());
    EXPECT_EQ(502, Category::NextId());
}

// The open reads no ID past the largest int: a counter hands that one out last and then answers 0 ("no ID"),
// which the store refuses to add, instead of wrapping to a negative ID.
TEST(IdCounters, EachKindStopsAtTheLastIdAPlanCanHold)
{
    for (const Kind& kind : kKinds) {
        kind.reset(INT_MAX - 2);
        EXPECT_EQ(2, kind.left()) << kind.name;
        EXPECT_EQ(INT_MAX - 1, kind.make()) << kind.name;
        EXPECT_EQ(INT_MAX, kind.next()) << kind.name;
        EXPECT_EQ(0, kind.left()) << kind.name;
        EXPECT_EQ(0, kind.make()) << kind.name;
        EXPECT_EQ(0, kind.next()) << kind.name << ": it stays at the end";
        kind.reset(5);
        EXPECT_EQ(6, kind.next()) << kind.name << ": a reset counts on again";
    }
}

TEST(IdCounters, IncrementsFromManyThreadsNeverRepeatAnId)
{
    IdCounter counter;
    counter.Set(1000);
    const int threads = 8, perThread = 20000;
    std::vector<std::vector<int>> taken(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i)
                taken[t].push_back(counter.Next());
        });
    }
    for (auto& worker : workers)
        worker.join();

    std::vector<int> all;
    for (const auto& ids : taken)
        all.insert(all.end(), ids.begin(), ids.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all.end(), std::adjacent_find(all.begin(), all.end()));
    EXPECT_EQ(1001, all.front());
    EXPECT_EQ(1000 + threads * perThread, all.back());
    EXPECT_EQ(1000 + threads * perThread, counter.Get());
}
