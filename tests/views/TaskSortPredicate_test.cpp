// The task list's row order and the deadlines calendar's feed, which must agree with it position for position.
#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <functional>
#include <cmath>
#include <string>
#include <vector>
#include "support/Locales.h"
#include "views/TaskSortPredicate.h"

namespace {

// Every task starts with deadline 45000 and estimation 1, so two tasks differ only where a test
// sets them and otherwise tie on every column.
TaskCard Task(int id, const wchar_t* name)
{
    TaskCard task;
    task.SetId(id);
    task.SetName(name);
    task.SetDeadline(45000);
    task.SetEstimation(1);
    return task;
}

// a is below b in the column; the names say the opposite, so only the column can decide.
struct ColumnCase {
    // The list column to sort by, 1 to 8 here.
    int column;
    // Gives a the lower value of that column; setHigh gives b the higher one.
    void (*setLow)(TaskCard&);
    void (*setHigh)(TaskCard&);
};

// Column 4 puts a task with no original estimation below one of 0, column 3 sorts 0 below 0.1, and
// column 8 puts "home" below "Work/Web", which holds only when case is ignored, since "W" comes
// before "h" in character order.
const ColumnCase kColumns[] = {
    {1, [](TaskCard& t) { t.SetEstimation(1.5); }, [](TaskCard& t) { t.SetEstimation(2); }},
    {2, [](TaskCard& t) { t.SetSpentHours(0.5); }, [](TaskCard& t) { t.SetSpentHours(3); }},
    {3, [](TaskCard& t) { t.SetPlannedHours(0); }, [](TaskCard& t) { t.SetPlannedHours(0.1); }},
    {4, [](TaskCard& t) { t.SetOriginalEstimation(TaskCard::NoEstimation()); },
     [](TaskCard& t) { t.SetOriginalEstimation(0); }},
    {5, [](TaskCard& t) { t.SetImportance(0); }, [](TaskCard& t) { t.SetImportance(3); }},
    {6, [](TaskCard& t) { t.SetDeadline(45000); }, [](TaskCard& t) { t.SetDeadline(45001); }},
    {7, [](TaskCard& t) { t.SetStatus(0); }, [](TaskCard& t) { t.SetStatus(2); }},
    {8, [](TaskCard& t) { t.SetCategoryPath(L"home"); }, [](TaskCard& t) { t.SetCategoryPath(L"Work/Web"); }},
};

TEST(TaskSortPredicate, EachColumnOrdersBothWaysBeforeTheName)
{
    for (const ColumnCase& c : kColumns) {
        SCOPED_TRACE(c.column);
        // Zeta and alpha would sort the other way by name, so a pass shows the column decided.
        TaskCard low = Task(1, L"Zeta");
        TaskCard high = Task(2, L"alpha");
        c.setLow(low);
        c.setHigh(high);
        // Direction 1 sorts up and 0 down; the predicate is a strict less-than, so each pair is
        // checked both ways round.
        EXPECT_TRUE(TaskSortPredicate(c.column, 1)(low, high));
        EXPECT_FALSE(TaskSortPredicate(c.column, 1)(high, low));
        EXPECT_TRUE(TaskSortPredicate(c.column, 0)(high, low));
        EXPECT_FALSE(TaskSortPredicate(c.column, 0)(low, high));
        // CompareTaskCopies gives -1, 1 or 0, and turning the direction round turns the sign.
        EXPECT_EQ(CompareTaskCopies(&low, &high, c.column, 1), -1);
        EXPECT_EQ(CompareTaskCopies(&high, &low, c.column, 1), 1);
        EXPECT_EQ(CompareTaskCopies(&low, &high, c.column, 0), 1);
    }
    // Column 0 and columns the list does not have sort by name, case ignored.
    for (int column : {0, 9, -1}) {
        // apple before Banana holds only with case ignored, since "B" is below "a" in character
        // order.
        TaskCard a = Task(7, L"apple");
        TaskCard b = Task(3, L"Banana");
        EXPECT_TRUE(TaskSortPredicate(column, 1)(a, b)) << column;
        EXPECT_TRUE(TaskSortPredicate(column, 0)(b, a)) << column;
    }
}

TEST(TaskSortPredicate, TiesGoToTheNameThenToTheIdInTheChosenDirection)
{
    // Task gives both tasks the same value in every column, so each column ties and the names
    // decide.
    for (int column = 0; column <= 8; ++column) {
        SCOPED_TRACE(column);
        TaskCard a = Task(9, L"alpha");
        TaskCard b = Task(2, L"Beta");
        // alpha with ID 9 goes before Beta with ID 2: the name wins over the smaller ID.
        EXPECT_TRUE(TaskSortPredicate(column, 1)(a, b));
        EXPECT_TRUE(TaskSortPredicate(column, 0)(b, a));
        // Same name but for the case: the ID decides, and never both ways.
        TaskCard first = Task(4, L"Same");
        TaskCard second = Task(5, L"same");
        // Names equal when case is ignored: ID 4 goes before 5 going up, and after it going down.
        EXPECT_TRUE(TaskSortPredicate(column, 1)(first, second));
        EXPECT_FALSE(TaskSortPredicate(column, 1)(second, first));
        EXPECT_TRUE(TaskSortPredicate(column, 0)(second, first));
        EXPECT_EQ(CompareTaskCopies(&first, &second, column, 1), -1);
        EXPECT_EQ(CompareTaskCopies(&second, &first, column, 1), 1);
    }
}

TEST(TaskSortPredicate, MissingCopiesAndTheSameTaskCompareEqual)
{
    TaskCard a = Task(1, L"a");
    TaskCard again = Task(1, L"a");
    // A null copy on either side, or on both, compares equal whatever the column and direction.
    EXPECT_EQ(CompareTaskCopies(nullptr, &a, 0, 1), 0);
    EXPECT_EQ(CompareTaskCopies(&a, nullptr, 6, 0), 0);
    EXPECT_EQ(CompareTaskCopies(nullptr, nullptr, 1, 1), 0);
    // Two copies with the same ID and name compare equal too.
    EXPECT_EQ(CompareTaskCopies(&a, &again, 1, 1), 0);
}

std::vector<int> Ids(const std::vector<TaskCard>& tasks)
{
    std::vector<int> ids;
    for (const TaskCard& task : tasks)
        ids.push_back(task.GetId());
    return ids;
}

TEST(TaskSortPredicate, TheCalendarGetsTheListsOrderThenTheWiderTasksEachOnce)
{
    // Three tasks of one name and one deadline: only the ID can order them, whatever order they come in.
    std::vector<TaskCard> shown = {Task(5, L"Call"), Task(3, L"call"), Task(8, L"Write")};
    std::vector<TaskCard> wider = {Task(8, L"Write"), Task(4, L"CALL"), Task(5, L"Call"), Task(3, L"call"),
                                   Task(1, L"Archive")};
    // Column 6, going up: tasks 3 and 5 tie on deadline and on name with case ignored, so the ID
    // puts 3 before 5, then 8 Write. Of the wider tasks, 8, 5 and 3 are already there and are
    // dropped; 1 Archive and 4 CALL follow, 1 first.
    MergeCalendarTasks(shown, wider, 6, 1);
    EXPECT_EQ(Ids(shown), (std::vector<int>{3, 5, 8, 1, 4}));

    // The list sorts its rows on its own: its order is the calendar's first part.
    std::vector<TaskCard> rows = {Task(8, L"Write"), Task(3, L"call"), Task(5, L"Call")};
    // Sorting the rows alone gives 3, 5, 8, the merged list's first three.
    std::sort(rows.begin(), rows.end(), TaskSortPredicate(6, 1));
    EXPECT_EQ(Ids(rows), (std::vector<int>{3, 5, 8}));

    std::vector<TaskCard> descending = {Task(5, L"Call"), Task(3, L"call")};
    // Column 0, going down: 5 and 3 keep their order, the wider list's 3 is dropped, and 4 comes
    // last, after the shown tasks, although by ID alone it would fall between 5 and 3.
    MergeCalendarTasks(descending, {Task(3, L"call"), Task(4, L"call")}, 0, 0);
    EXPECT_EQ(Ids(descending), (std::vector<int>{5, 3, 4}));
}

// Names and paths where a locale's order is not the order of the characters: case, accents, hyphens and
// apostrophes (which a word sort nearly ignores), digits, blanks, the German sharp s and umlauts, other scripts,
// the empty text. The keyed sort must give exactly the predicate's order for every column and direction.
void ExpectKeyedSortMatchesThePredicate()
{
    const wchar_t* names[] = {L"co-op", L"coop", L"Coop", L"co op", L"it's", L"its", L"Its", L"\u00C9clair",
                              L"eclair", L"Eclair", L"\u00E9clair", L"Stra\u00DFe", L"Strasse", L"strasse",
                              L"\u00C4rger", L"Arger", L"Zebra", L"zebra", L"10 tasks", L"9 tasks", L"", L" ",
                              L"-", L"\u65E5\u672C", L"\u0416\u0443\u043A", L"alpha", L"ALPHA", L"Alpha"};
    std::vector<TaskCard> tasks;
    int id = 0;
    for (const wchar_t* name : names) {
        for (int copy = 0; copy < 2; ++copy) {
            // id*7 mod 61 gives each of the 56 tasks a different ID, since 61 is prime and id
            // stays below it, and the IDs do not follow the order the tasks are made in.
            TaskCard task = Task(++id * 7 % 61, name);
            // Few distinct values per column, so most rows tie on the column and the names decide.
            task.SetEstimation(id % 3);
            task.SetSpentHours(id % 2 * 0.5);
            task.SetPlannedHours(id % 4);
            task.SetOriginalEstimation(id % 3 == 0 ? TaskCard::NoEstimation() : 1);
            task.SetImportance(id % 4);
            task.SetDeadline(45000 + id % 3);
            task.SetStatus(id % 3);
            // The category path is another entry of the names list, picked by (id*5) mod 28.
            task.SetCategoryPath(names[(id * 5) % (sizeof names / sizeof *names)]);
            tasks.push_back(task);
        }
    }
    // Column 9 lies outside the list's columns, which the predicate sorts by name.
    for (int column = 0; column <= 9; ++column) {
        for (int direction : {1, 0}) {
            SCOPED_TRACE(testing::Message() << "column " << column << " direction " << direction);
            std::vector<TaskCard> expected = tasks;
            std::sort(expected.begin(), expected.end(), TaskSortPredicate(column, direction));
            std::vector<TaskCard> keyed = tasks;
            // SortTasks sorts in place; with every ID distinct, equal ID lists mean equal orders.
            SortTasks(keyed, column, direction);
            EXPECT_EQ(Ids(keyed), Ids(expected));
        }
    }
}

TEST(TaskSortPredicate, TheKeyedSortGivesThePredicatesOrder)
{
    // Runs under the locale the test process starts in; the German fixture below runs it again.
    ExpectKeyedSortMatchesThePredicate();
}

// After tasks came or went, the order found from the previous one is the order sorting gives, whatever else
// changed meanwhile (then it sorts them all).
TEST(TaskSortPredicate, TheOrderFoundFromThePreviousOneIsTheSortedOrder)
{
    const wchar_t* names[] = {L"alpha", L"Alpha", L"beta", L"co-op", L"coop", L"delta", L"", L"zeta", L"\u00C9clair"};
    // A fixed seed, so each run makes the same tasks and the same changes.
    std::mt19937 random(48);
    int nextId = 1;
    // Each call draws from the shared generator, so the tasks made depend on the order of calls,
    // which the seed keeps the same from run to run.
    auto make = [&](int id) {
        TaskCard task = Task(id, names[random() % (sizeof names / sizeof *names)]);
        task.SetEstimation(random() % 3);
        task.SetSpentHours(random() % 2 * 0.5);
        task.SetPlannedHours(random() % 4);
        task.SetOriginalEstimation(random() % 3 == 0 ? TaskCard::NoEstimation() : 1);
        task.SetImportance(random() % 4);
        task.SetDeadline(45000 + random() % 3);
        task.SetStatus(random() % 3);
        task.SetCategoryPath(names[random() % (sizeof names / sizeof *names)]);
        return task;
    };
    std::vector<TaskCard> base;
    for (int i = 0; i < 120; ++i)
        base.push_back(make(nextId++));
    struct Change {
        const char* what;
        std::function<void(std::vector<TaskCard>&)> apply;
    };
    // Returns a change that inserts a new task at the position, clamped to the end so 1000 adds
    // last; it captures make and nextId by reference, so the task is made when the change runs.
    auto addAt = [&](size_t at) {
        return [&, at](std::vector<TaskCard>& tasks) { tasks.insert(tasks.begin() + static_cast<long>(std::min(at, tasks.size())), make(nextId++)); };
    };
    // Returns a change that deletes the task at the position, clamped to the last one so 1000
    // deletes the last.
    auto removeAt = [](size_t at) {
        return [at](std::vector<TaskCard>& tasks) { tasks.erase(tasks.begin() + static_cast<long>(std::min(at, tasks.size() - 1))); };
    };
    const Change changes[] = {
        {"nothing", [](std::vector<TaskCard>&) {}},
        {"one added first", addAt(0)},
        {"one added in the middle", addAt(60)},
        {"one added last", addAt(1000)},
        {"the first deleted", removeAt(0)},
        {"one in the middle deleted", removeAt(60)},
        {"the last deleted", removeAt(1000)},
        {"three added and three deleted", [&](std::vector<TaskCard>& tasks) {
             // At each position one task is deleted and a new one is inserted three places on.
             for (size_t at : {5u, 50u, 100u}) {
                 tasks.erase(tasks.begin() + static_cast<long>(at));
                 tasks.insert(tasks.begin() + static_cast<long>(at + 3), make(nextId++));
             }
         }},
        {"one renamed", [](std::vector<TaskCard>& tasks) { tasks[30].SetName(L"\u00C4rger"); }},
        {"each column's value of one changed", [](std::vector<TaskCard>& tasks) {
             TaskCard& task = tasks[31];
             task.SetEstimation(7);
             task.SetSpentHours(9);
             task.SetPlannedHours(0.25);
             task.SetOriginalEstimation(8);
             task.SetImportance(3 - task.GetImportance());
             task.SetDeadline(44000);
             task.SetStatus(2 - task.GetStatus());
             task.SetCategoryPath(L"moved/away");
         }},
        {"two swapped in the plan's order", [](std::vector<TaskCard>& tasks) { std::swap(tasks[10], tasks[90]); }},
        {"one added and one renamed", [&](std::vector<TaskCard>& tasks) {
             tasks.insert(tasks.begin() + 7, make(nextId++));
             tasks[70].SetName(L"");
         }},
        {"forty added", [&](std::vector<TaskCard>& tasks) {
             for (int i = 0; i < 40; ++i)
                 tasks.insert(tasks.begin() + static_cast<long>(random() % tasks.size()), make(nextId++));
         }},
        {"forty deleted", [&](std::vector<TaskCard>& tasks) { tasks.erase(tasks.begin() + 20, tasks.begin() + 60); }},
        {"a second task with an ID already there", [&](std::vector<TaskCard>& tasks) {
             // An exact copy of task 40, ID included, inserted right after it.
             TaskCard twin = tasks[40];
             tasks.insert(tasks.begin() + 41, twin);
         }},
        {"an estimation that is no number", [](std::vector<TaskCard>& tasks) {
             // NaN makes every comparison on the estimation false; both routes must still agree.
             tasks[12].SetEstimation(std::nan(""));
         }},
        {"all deleted", [](std::vector<TaskCard>& tasks) { tasks.clear(); }},
    };
    for (int column = 0; column <= 9; ++column) {
        for (int direction : {1, 0}) {
            // Positions into base in sorted order for this column and direction, the previous
            // order each change starts from.
            std::vector<size_t> previousOrder = SortedOrder(base, column, direction);
            for (const Change& change : changes) {
                SCOPED_TRACE(testing::Message() << change.what << ", column " << column << ", direction " << direction);
                std::vector<TaskCard> now = base;
                change.apply(now);
                // Given the previous IDs and order, SortedOrderFrom must return the same positions
                // into now as sorting now from scratch.
                EXPECT_EQ(SortedOrderFrom(now, column, direction, Ids(base), previousOrder),
                          SortedOrder(now, column, direction));
            }
            // From an empty list, and with an order that does not fit the IDs given.
            EXPECT_EQ(SortedOrderFrom(base, column, direction, {}, {}), SortedOrder(base, column, direction));
            // One position fewer than there are IDs, so the previous order does not fit them.
            std::vector<size_t> shortOrder(previousOrder.begin(), previousOrder.end() - 1);
            EXPECT_EQ(SortedOrderFrom(base, column, direction, Ids(base), shortOrder),
                      SortedOrder(base, column, direction));
        }
    }
}

// The keyed-sort test again, run under testing_support::GermanLocaleTest.
class TaskSortPredicate_deDE : public testing_support::GermanLocaleTest {
};

TEST_F(TaskSortPredicate_deDE, TheKeyedSortGivesThePredicatesOrder)
{
    ExpectKeyedSortMatchesThePredicate();
}

} // namespace
