// How fast the store works on realistic plans and how its cost grows with them. scripts/bench.sh runs it on the
// three generated sizes and prints the table; it can also be run by hand:
//
//   Store_bench.exe generate <tasks> <plan.qrv>      writes a generated plan (bench/PlanGenerator)
//   Store_bench.exe run <plan.qrv> [repetitions] [part of a name]
//                                                   times every operation on the plan (any plan file will do),
//                                                   or only those whose name contains the text
//
// Each operation runs several times and its median is reported, since the figures are taken on machines busy
// with other work; one that takes long stops repeating after 20 seconds, so a run on the largest plan stays
// affordable. Besides a line for people, each result is printed as one tab-separated line for the script:
//   @ <operation> <scope> <median ms> <goal ms>
// where the scope is "document" (work on the whole plan: its cost may grow with the plan, at most linearly),
// "record" (one record's work: it should hardly grow at all) or "day" (one day's work), and the goal is the time
// the operation should stay under on a plan of 10,000 tasks (0: none). A day of the generated plans holds five
// times as many entries at 50,000 tasks as at 10,000, so one day's work changes more entries on the larger plan:
// each day's operation is followed by the median number of plan entries it changed (added, taken away, moved to
// another day or given other times; scope "count") and by its time per entry changed (scope "record"). Each day's
// operation is also timed on a day made the same size in every plan (scope "same day", followed by its count):
// that time should hardly grow with the plan.
//
// Adding an operation: one Add... call in RegisterOperations, with what it needs prepared outside the timing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "bench/PlanGenerator.h"
#include "core/FileSystem.h"
#include "core/SearchResults.h"
#include "features/Report.h"
#include "kit/ComError.h"
#include "model/Category.h"
#include "model/DataManager.h"
#include "model/DateHelpers.h"
#include "model/FilterInfo.h"
#include "model/RecurrenceInfo.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"
#include "document/CQuorvelantDoc.h"
#include "document/IDocumentUI.h"
#include "support/Bench.h"

namespace {

enum class Scope { Document, Record, Day, SameDay };

// What the operations know of the plan, read from the store once it is loaded (never timed).
struct PlanFacts {
    EString path;
    EString scratchFolder;
    int maxTaskId = 0;
    int maxCategoryId = 0;
    int recurringTaskId = 0;
    // The dates of the plan's days, in document order; the first and last plan date.
    std::vector<double> planDays;
    double firstPlanDay = 0;
    double lastPlanDay = 0;
};

// One timed operation. Run is called once per repetition and answers the seconds of the part that is measured,
// so each operation can prepare its input (and tidy up) outside its timing.
struct Operation {
    std::string name;
    Scope scope;
    double goalMs;
    int repetitions;
    std::function<double(DataManager& store, const PlanFacts& facts, int repetition)> run;
    // Called once the repetitions are over (however many ran): frees what the operation kept between them, so
    // that it does not weigh on the operations after it.
    std::function<void()> done;
    // For a day's operation: the plan entries each repetition changed, filled by run.
    std::shared_ptr<std::vector<double>> changedEntries;
};

double Seconds(const std::function<void()>& body)
{
    double start = bench::Now();
    body();
    return bench::Now() - start;
}

// Task IDs spread over the whole plan, a different one for each repetition.
int SpreadTaskId(const PlanFacts& facts, int repetition, int offset = 0)
{
    return static_cast<int>((static_cast<long long>(repetition) * 7919 + offset * 104729) % facts.maxTaskId) + 1;
}

// A day of the plan, a different one for each repetition; 0 when the plan has none.
double PlanDay(const PlanFacts& facts, int repetition)
{
    if (facts.planDays.empty())
        return 0;
    return facts.planDays[(static_cast<size_t>(repetition) * 7919) % facts.planDays.size()];
}

int SpreadCategoryId(const PlanFacts& facts, int repetition)
{
    return static_cast<int>((static_cast<long long>(repetition) * 613) % facts.maxCategoryId) + 1;
}

// A task as the add dialog makes it: a name, a description of a few lines, an estimation and a deadline.
TaskCard NewTask(int repetition)
{
    EString name;
    name.Format(L"Benchmark task %d – Überprüfung", repetition);
    return TaskCard(name.c_str(), L"Added by the benchmark.\r\nSecond line with café and 会議.", 2.5, 45500, 1, 0);
}

// The plan entries of the days around a date (the day before it to two weeks after it; a day's operation pushes
// entries a day or two on at most), each with its day and times, by ID.
using EntrySnapshot = std::map<int, std::wstring>;

EntrySnapshot SnapshotDays(DataManager& store, double date)
{
    EntrySnapshot entries;
    XmlNode daily = store.GetDailySection();
    for (int offset = -1; offset <= 14; ++offset) {
        EString text = FormatIsoDate(date + offset);
        EString path = L"DAY[@DATE=\"" + text + L"\"]/PLANENTRY";
        XmlNodeList list = daily.SelectNodes(path.c_str());
        for (long i = 0, count = list.GetLength(); i < count; ++i) {
            XmlNode entry = list.GetItem(i);
            entries[store.ReadIntAttribute(entry, L"ID")] = text + L" " +
                                                           store.ReadTextAttribute(entry, L"STARTTIME") + L"-" +
                                                           store.ReadTextAttribute(entry, L"ENDTIME");
        }
    }
    return entries;
}

// Entries added, taken away, or on another day or at other times.
double CountChanged(const EntrySnapshot& before, const EntrySnapshot& after)
{
    double changed = 0;
    for (const auto& entry : after) {
        auto old = before.find(entry.first);
        if (old == before.end() || old->second != entry.second)
            ++changed;
    }
    for (const auto& entry : before) {
        if (!after.count(entry.first))
            ++changed;
    }
    return changed;
}

// Times the day's operation on the date and notes how many plan entries it changed.
double TimeDayOperation(DataManager& store, double date, std::vector<double>& changed,
                        const std::function<void()>& operation)
{
    EntrySnapshot before = SnapshotDays(store, date);
    double seconds = Seconds(operation);
    changed.push_back(CountChanged(before, SnapshotDays(store, date)));
    return seconds;
}

// ---- One day's work on a day of the same size ------------------------------------------------------------------
// A day of the generated L plan holds five times the entries of a day of M, so a plan day cannot tell whether one
// day's work costs the same on a larger plan. These operations work on a day made the same in every plan: forty
// unfinished entries of tasks without a rule (a day of M holds about forty), and for the recurrences ten more
// tasks whose rule falls on that day alone. The day lies before the plan's first day, where no generated entry or
// rule falls, a week apart for each repetition; what the preparation and the operation leave there is taken away
// again after each repetition, and these operations run after all others, so they change no other figure.
const int kSameDayEntries = 40;
const int kSameDayRules = 10;

struct SameSizeDay {
    double date = 0;
    std::vector<int> ruleTasks;
};

double SameSizeDate(const PlanFacts& facts, int repetition)
{
    return std::floor(facts.firstPlanDay) - 100 - 7.0 * repetition;
}

// Distinct tasks spread over the plan that have no rule, none of those already taken.
void TakePlainTasks(DataManager& store, const PlanFacts& facts, int repetition, int offset, size_t count,
                    std::vector<int>& taken)
{
    size_t wanted = taken.size() + count;
    for (int i = 0; taken.size() < wanted && i < 2000; ++i) {
        int id = SpreadTaskId(facts, repetition * 97 + i, offset);
        if (store.FindTaskNode(id) && !store.HasRecurrence(id) &&
            std::find(taken.begin(), taken.end(), id) == taken.end())
            taken.push_back(id);
    }
}

SameSizeDay PrepareSameSizeDay(DataManager& store, const PlanFacts& facts, int repetition, bool withRules)
{
    SameSizeDay day;
    day.date = SameSizeDate(facts, repetition);
    std::vector<int> tasks;
    TakePlainTasks(store, facts, repetition, 5, kSameDayEntries, tasks);
    for (size_t i = 0; i < tasks.size(); ++i) {
        TaskCard task;
        store.GetTask(tasks[i], task);
        double start = 8.0 / 24 + static_cast<double>(i) * 15 / 1440;
        TaskPlanEntry entry(tasks[i], start, start + 15.0 / 1440, L"", task.GetName().c_str(), 0, 0);
        store.AddPlanEntry(day.date, entry, 0, 0);
    }
    if (withRules) {
        std::vector<int> ruleTasks = tasks;
        TakePlainTasks(store, facts, repetition, 6, kSameDayRules, ruleTasks);
        day.ruleTasks.assign(ruleTasks.begin() + static_cast<long>(tasks.size()), ruleTasks.end());
        for (int id : day.ruleTasks) {
            RecurrenceInfo rule;
            rule.SetId(id);
            rule.SetPatternPeriod(RecurrenceInfo::Daily);
            rule.SetStartDate(day.date);
            rule.SetEndType(RecurrenceInfo::EndByDate);
            rule.SetEndDate(day.date);
            rule.SetStart(9.0 / 24);
            rule.SetEnd(9.5 / 24);
            store.SetRecurrence(rule, 0);
        }
    }
    return day;
}

void ClearSameSizeDay(DataManager& store, const SameSizeDay& day)
{
    std::vector<int> ids;
    for (int offset = 0; offset < 7; ++offset) {
        std::vector<TaskPlanEntry> entries;
        store.GetPlanEntries(day.date + offset, entries);
        for (const TaskPlanEntry& entry : entries)
            ids.push_back(entry.GetId());
    }
    store.DeletePlanEntries(ids);
    for (int id : day.ruleTasks)
        store.DeleteRecurrence(id);
}

// Times the day's operation on a same-size day made for the repetition, then takes the day away.
double TimeOnSameSizeDay(DataManager& store, const PlanFacts& facts, int repetition, bool withRules,
                         std::vector<double>& changed, const std::function<void(double date)>& operation)
{
    SameSizeDay day = PrepareSameSizeDay(store, facts, repetition, withRules);
    double seconds = TimeDayOperation(store, day.date, changed, [&] { operation(day.date); });
    ClearSameSizeDay(store, day);
    return seconds;
}

std::vector<Operation> RegisterOperations(int documentRepetitions, int recordRepetitions)
{
    std::vector<Operation> operations;
    auto addDocument = [&](const char* name, double goalMs, std::function<double(DataManager&, const PlanFacts&, int)> run) {
        operations.push_back({name, Scope::Document, goalMs, documentRepetitions, std::move(run), nullptr});
    };
    auto addRecord = [&](const char* name, double goalMs,
                         std::function<double(DataManager&, const PlanFacts&, int)> run) {
        operations.push_back({name, Scope::Record, goalMs, recordRepetitions, std::move(run), nullptr});
    };
    // A day's operation: run gets the list to note the entries each repetition changed in.
    auto addDay = [&](const char* name,
                      std::function<double(DataManager&, const PlanFacts&, int, std::vector<double>&)> run) {
        auto changed = std::make_shared<std::vector<double>>();
        operations.push_back({name, Scope::Day, 0, recordRepetitions,
                              [run, changed](DataManager& store, const PlanFacts& facts, int repetition) {
                                  return run(store, facts, repetition, *changed);
                              },
                              nullptr, changed});
    };

    // ---- The whole document ------------------------------------------------------------------------------------
    // Open as the program opens a file at start-up: parse into a new store, then read every ID (checking them)
    // and reset the ID counters.
    addDocument("open (load + counter reset)", 1000, [](DataManager&, const PlanFacts& facts, int) {
        DataManager fresh;
        return Seconds([&] {
            fresh.Load(facts.path);
            fresh.OnPlanOpened();
        });
    });
    // The part of it that is the parser's own (reading the file and MSXML's parse into a new document): what is
    // left of the open is the store's reading of every ID and the counters.
    addDocument("open: the parse alone (MSXML)", 0, [](DataManager&, const PlanFacts& facts, int) {
        DataManager fresh;
        return Seconds([&] { fresh.Load(facts.path); });
    });
    addDocument("open: ID reading and counters after the parse", 0, [](DataManager&, const PlanFacts& facts, int) {
        DataManager fresh;
        fresh.Load(facts.path);
        return Seconds([&] { fresh.OnPlanOpened(); });
    });
    // Open while a plan of the same size is open (File > Open, a recent document).
    addDocument("open over an open plan", 0, [](DataManager& store, const PlanFacts& facts, int) {
        return Seconds([&] {
            store.Load(facts.path);
            store.OnPlanOpened();
        });
    });
    // The same through the program's document, which also keeps what it needs to put the open plan back should
    // the new one prove unusable, and tells the views.
    auto document = std::make_shared<std::unique_ptr<CQuorvelantDoc>>();
    auto quiet = std::make_shared<NoDocumentUI>();
    addDocument("open in the program over an open plan", 0,
                [document, quiet](DataManager&, const PlanFacts& facts, int) {
                    if (!*document) {
                        *document = std::make_unique<CQuorvelantDoc>();
                        (*document)->SetUserInterface(quiet.get());
                        (*document)->OnOpenDocument(facts.path);
                    }
                    int opened = 0;
                    double seconds = Seconds([&] { opened = (*document)->OnOpenDocument(facts.path); });
                    if (!opened)
                        throw ComError(E_FAIL, L"The document did not open the plan.");
                    return seconds;
                });
    operations.back().done = [document] { document->reset(); };
    addDocument("counter reset alone", 0, [](DataManager& store, const PlanFacts&, int) {
        return Seconds([&] { store.OnLoaded(); });
    });
    // The part of opening over an open plan that frees the plan before: the whole DOM goes back to the heap.
    addDocument("free the previous plan (part of open)", 0, [](DataManager&, const PlanFacts& facts, int) {
        auto previous = std::make_unique<DataManager>();
        previous->Load(facts.path);
        previous->OnLoaded();
        return Seconds([&] { previous.reset(); });
    });
    addDocument("save", 500, [](DataManager& store, const PlanFacts& facts, int) {
        EString target = facts.scratchFolder + L"\\saved.qrv";
        double seconds = Seconds([&] { store.Save(target); });
        DeleteFileW(target.c_str());
        return seconds;
    });
    // The look-ups by ID remember where elements stand; the first one after a load reads the plan to learn it.
    addDocument("first task look-up after a load", 0, [](DataManager& store, const PlanFacts& facts, int repetition) {
        store.InvalidateLookups();
        return Seconds([&] { store.FindTaskNode(SpreadTaskId(facts, repetition)); });
    });

    // ---- One record --------------------------------------------------------------------------------------------
    addRecord("read one task", 1.0, [](DataManager& store, const PlanFacts& facts, int repetition) {
        TaskCard task;
        return Seconds([&] { store.GetTask(SpreadTaskId(facts, repetition), task); });
    });
    addRecord("add one task", 1.0, [](DataManager& store, const PlanFacts& facts, int repetition) {
        TaskCard task = NewTask(repetition);
        int category = SpreadCategoryId(facts, repetition);
        return Seconds([&] { store.AddTask(category, task); });
    });
    addRecord("update one task", 1.0, [](DataManager& store, const PlanFacts& facts, int repetition) {
        TaskCard task;
        store.GetTask(SpreadTaskId(facts, repetition, 1), task);
        task.SetEstimation(task.GetEstimation() + 0.5);
        task.SetDescription(L"Changed by the benchmark.\r\nStraße");
        return Seconds([&] { store.UpdateTask(task); });
    });
    addRecord("delete one task", 1.0, [](DataManager& store, const PlanFacts& facts, int repetition) {
        int id = SpreadTaskId(facts, repetition, 2);
        if (!store.FindTaskNode(id))
            return 0.0;
        return Seconds([&] { store.DeleteTask(id); });
    });

    // The day view and the calendar read a day at a time: its entries in day order, each with its task. The
    // generated plans spread three entries a task over the same two years, so a day holds about 4, 41 and 205
    // entries at the three sizes: the day grows with the plan, and the cost of each entry is the record's.
    addDocument("read one day with its layout", 0, [](DataManager& store, const PlanFacts& facts, int repetition) {
        std::vector<TaskPlanEntry> entries;
        double date = PlanDay(facts, repetition);
        return Seconds([&] { store.GetPlanEntries(date, entries); });
    });
    addRecord("read one day, per plan entry", 1.0, [](DataManager& store, const PlanFacts& facts, int repetition) {
        std::vector<TaskPlanEntry> entries;
        double date = PlanDay(facts, repetition);
        double seconds = Seconds([&] { store.GetPlanEntries(date, entries); });
        return seconds / static_cast<double>(std::max<size_t>(1, entries.size()));
    });

    // ---- Task queries --------------------------------------------------------------------------------------------
    // The task list of ROOT with every filter at "all": every task of the plan with its spent and planned hours.
    // The store remembers what it read for this list and reads again only what changed, so the list is timed
    // the way the program asks for it: first after opening, then after each kind of edit (the edit itself is
    // not timed), and once more with nothing changed, as a filter change asks.
    auto rootList = [](DataManager& store) {
        std::vector<TaskCard> tasks;
        FilterInfo filter(FilterInfo::AllStatuses, FilterInfo::AllDates, FilterInfo::AllPriorities, 0);
        return Seconds([&] { store.GetTasks(0, tasks, filter, 1, 1, 1); });
    };
    addDocument("task list: ROOT, first after open", 0, [rootList](DataManager& store, const PlanFacts&, int) {
        store.GetTaskListMemory().Forget();
        return rootList(store);
    });
    addDocument("task list: ROOT with hours, all filters", 100, [rootList](DataManager& store, const PlanFacts& facts,
                                                                         int repetition) {
        // Every repetition after an edit of a task, as the list refills after the task dialog closes.
        int id = SpreadTaskId(facts, repetition, 3);
        if (store.FindTaskNode(id)) {
            TaskCard task;
            store.GetTask(id, task);
            task.SetEstimation(task.GetEstimation() + 0.5);
            store.UpdateTask(task);
        }
        return rootList(store);
    });
    addDocument("task list: ROOT after adding a task", 100, [rootList](DataManager& store, const PlanFacts& facts,
                                                                     int repetition) {
        TaskCard task = NewTask(repetition);
        store.AddTask(SpreadCategoryId(facts, repetition), task);
        return rootList(store);
    });
    addDocument("task list: ROOT after moving a plan entry", 100, [rootList](DataManager& store,
                                                                           const PlanFacts& facts, int repetition) {
        std::vector<TaskPlanEntry> entries;
        store.GetPlanEntries(PlanDay(facts, repetition + 300), entries);
        if (!entries.empty())
            store.MovePlanEntry(PlanDay(facts, repetition + 301), 10.0 / 24, entries.front().GetId(), 0);
        return rootList(store);
    });
    addDocument("task list: ROOT with nothing changed", 100, [rootList](DataManager& store, const PlanFacts&, int) {
        return rootList(store);
    });
    // One category's list (its own tasks, about 20) with hours: it should cost the same in any plan.
    addRecord("task list: one category with hours", 0, [](DataManager& store, const PlanFacts& facts, int repetition) {
        std::vector<TaskCard> tasks;
        int category = SpreadCategoryId(facts, repetition);
        FilterInfo filter(FilterInfo::AllStatuses, FilterInfo::AllDates, FilterInfo::AllPriorities, category);
        return Seconds([&] { store.GetTasks(category, tasks, filter, 0, 1, 1); });
    });

    // ---- Scheduling ----------------------------------------------------------------------------------------------
    // Twenty tasks from all over the plan, one after another from 8:00 of a plan day, each for 0.5 to 2 hours.
    addDay("schedule 20 tasks into a day", [](DataManager& store, const PlanFacts& facts, int repetition,
                                              std::vector<double>& changed) {
        std::vector<int> ids;
        for (int i = 0; ids.size() < 20 && i < 200; ++i) {
            int id = SpreadTaskId(facts, repetition * 20 + i, 3);
            if (store.FindTaskNode(id) && std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
        }
        double date = PlanDay(facts, repetition);
        return TimeDayOperation(store, date, changed, [&] { store.ScheduleTasks(date, 8.0 / 24, ids, 0.5, 2.0); });
    });
    // New deadlines for every open task of the plan, eight hours a working day from the plan's middle.
    addDocument("arrange all deadlines", 0, [](DataManager& store, const PlanFacts& facts, int) {
        double start = std::floor((facts.firstPlanDay + facts.lastPlanDay) / 2);
        return Seconds([&] { store.ArrangeDeadlines(0, FilterInfo::ToDo, start, 8.0); });
    });
    // The unfinished entries of a plan day go on to the next working day.
    addDay("carry over a day", [](DataManager& store, const PlanFacts& facts, int repetition,
                                  std::vector<double>& changed) {
        double date = PlanDay(facts, repetition + 1000);
        return TimeDayOperation(store, date, changed, [&] { store.CarryOverUnfinished(date); });
    });
    // The day's occurrences of every rule become plan entries. Every rule is read to find them, and one plan in
    // twenty has a rule, so a day's occurrences grow with the plan as its entries do.
    addDay("materialise a day's recurrences", [](DataManager& store, const PlanFacts& facts, int repetition,
                                                 std::vector<double>& changed) {
        double date = PlanDay(facts, repetition + 2000);
        return TimeDayOperation(store, date, changed, [&] { store.MaterializeRecurrences(date); });
    });

    // ---- The whole document again ------------------------------------------------------------------------------
    // Find: the search copies the document, matches every category and task and picks the next hit after the
    // selection. (It is given the document, not its text: the text of a plan of 10,000 tasks takes seconds to
    // make under Wine, and four times as long for twice the plan.)
    addDocument("find a text in all tasks", 0, [](DataManager& store, const PlanFacts&, int) {
        return Seconds([&] {
            SearchResults search;
            search.SetDocument(store.GetDocument(true));
            search.SetCriteria(L"\u00c5ngstr\u00f6m");
            search.SetOptions(1, 0, 0, 0);
            search.SetSelection(0, 0);
            search.Find();
        });
    });
    // The largest shipped report (the period plan writes about 1.3 KB per task over the plan's whole span, the
    // task list 0.5 KB), made from the plan file as the program makes it from a saved, unchanged document.
    for (const char* name : {"PeriodPlan"}) {
        std::string label = std::string("report: ") + name;
        EString file = EString(std::wstring(name, name + std::strlen(name)).c_str()) + L".xsl";
        operations.push_back({label, Scope::Document, 0, documentRepetitions,
                              [file](DataManager&, const PlanFacts& facts, int repetition) {
            Report reports;
            EString templatePath = FileSystem::JoinPath(reports.GetSharedFolder(), file);
            EString output = facts.scratchFolder + L"\\report.htm";
            ReportParameters parameters;
            parameters.startOfWeek = 2;
            parameters.is24HoursFormat = 1;
            parameters.reportingPeriodStart = static_cast<int>(facts.firstPlanDay);
            parameters.reportingPeriodEnd = static_cast<int>(facts.lastPlanDay);
            parameters.SetNow(facts.firstPlanDay + 365.5);
            double seconds = Seconds([&] { GenerateReport(templatePath, facts.path, output, parameters); });
            WIN32_FILE_ATTRIBUTE_DATA data;
            if (repetition == 0 && GetFileAttributesExW(output.c_str(), GetFileExInfoStandard, &data))
                std::printf("  the report %ls wrote %.1f MB\n", file.c_str(), data.nFileSizeLow / 1048576.0);
            DeleteFileW(output.c_str());
            return seconds;
        }, nullptr});
    }

    // ---- One day's work on a day of the same size in every plan (last: they add to the plan while they run) ------
    auto addSameDay = [&](const char* name,
                          std::function<double(DataManager&, const PlanFacts&, int, std::vector<double>&)> run) {
        addDay(name, std::move(run));
        operations.back().scope = Scope::SameDay;
    };
    addSameDay("same-size day: schedule 20 tasks", [](DataManager& store, const PlanFacts& facts, int repetition,
                                                      std::vector<double>& changed) {
        std::vector<int> ids;
        TakePlainTasks(store, facts, repetition, 7, 20, ids);
        return TimeOnSameSizeDay(store, facts, repetition, false, changed, [&](double date) {
            store.ScheduleTasks(date, 8.0 / 24, ids, 0.5, 2.0);
        });
    });
    addSameDay("same-size day: carry over", [](DataManager& store, const PlanFacts& facts, int repetition,
                                               std::vector<double>& changed) {
        return TimeOnSameSizeDay(store, facts, repetition, false, changed,
                                 [&](double date) { store.CarryOverUnfinished(date); });
    });
    addSameDay("same-size day: materialise recurrences", [](DataManager& store, const PlanFacts& facts,
                                                            int repetition, std::vector<double>& changed) {
        return TimeOnSameSizeDay(store, facts, repetition, true, changed,
                                 [&](double date) { store.MaterializeRecurrences(date); });
    });

    return operations;
}

PlanFacts ReadFacts(DataManager& store, const EString& path)
{
    PlanFacts facts;
    facts.path = path;
    size_t slash = path.find_last_of(L"\\/");
    facts.scratchFolder = slash == EString::npos ? EString(L".") : EString(path.substr(0, slash));
    facts.maxTaskId = std::max(1, store.GetMaxId(L"TASK"));
    facts.maxCategoryId = std::max(1, store.GetMaxId(L"CATEGORY"));
    if (XmlNode rule = store.GetRecurrenceSection().SelectSingleNode(L"RECURRENCE"))
        facts.recurringTaskId = store.ReadIntAttribute(rule, L"ID");
    XmlNodeList days = store.GetDailySection().SelectNodes(L"DAY");
    for (long i = 0, count = days.GetLength(); i < count; ++i) {
        double date = store.ReadDateAttribute(days.GetItem(i), L"DATE");
        if (date <= 0)
            continue;
        facts.planDays.push_back(date);
        facts.firstPlanDay = facts.firstPlanDay == 0 ? date : std::min(facts.firstPlanDay, date);
        facts.lastPlanDay = std::max(facts.lastPlanDay, date);
    }
    return facts;
}

void PrintResult(const Operation& operation, const std::vector<double>& samples)
{
    double median = bench::Median(samples) * 1000.0;
    double fastest = samples.empty() ? 0 : *std::min_element(samples.begin(), samples.end()) * 1000.0;
    std::printf("%-40s %12.3f ms median %12.3f ms fastest  (%zu runs)\n", operation.name.c_str(), median, fastest,
                samples.size());
    const char* scope = operation.scope == Scope::Document ? "document"
                        : operation.scope == Scope::Day    ? "day"
                        : operation.scope == Scope::SameDay ? "same day"
                                                            : "record";
    std::printf("@\t%s\t%s\t%.4f\t%g\n", operation.name.c_str(), scope, median, operation.goalMs);
    if (operation.changedEntries && !operation.changedEntries->empty()) {
        const std::vector<double>& changed = *operation.changedEntries;
        std::vector<double> perEntry;
        for (size_t i = 0; i < samples.size() && i < changed.size(); ++i)
            perEntry.push_back(samples[i] * 1000.0 / std::max(1.0, changed[i]));
        std::string counted = operation.name + ": plan entries changed";
        std::string each = operation.name + ", per plan entry changed";
        std::printf("%-40s %12.0f entries median\n", counted.c_str(), bench::Median(changed));
        std::printf("@\t%s\tcount\t%.4f\t0\n", counted.c_str(), bench::Median(changed));
        // On a same-size day the entries changed are the same in every plan: the time itself is the figure.
        if (operation.scope != Scope::SameDay) {
            std::printf("%-40s %12.3f ms median\n", each.c_str(), bench::Median(perEntry));
            std::printf("@\t%s\trecord\t%.4f\t0\n", each.c_str(), bench::Median(perEntry));
        }
    }
    std::fflush(stdout);
}

int Generate(int tasks, const EString& path)
{
    bench::PlanShape shape;
    shape.tasks = tasks;
    bench::PlanSummary summary;
    double start = bench::Now();
    if (!bench::WritePlanFile(shape, path, summary)) {
        std::fprintf(stderr, "cannot write %ls\n", path.c_str());
        return 1;
    }
    std::printf("generated %ls in %.2f s: %d tasks in %d categories (%d deep), %d plan entries on %d days, "
                "%d rules, %d reminders, %d holidays, %d mood states, %d people\n",
                path.c_str(), bench::Now() - start, summary.tasks, summary.categories, summary.maxCategoryDepth,
                summary.planEntries, summary.planDays, summary.recurrences, summary.reminders, summary.holidays,
                summary.moodStates, summary.people);
    return 0;
}

int Run(const EString& path, int repetitions, const std::string& only)
{
    DataManager store;
    double loadSeconds = Seconds([&] {
        store.Load(path);
        store.OnLoaded();
    });
    PlanFacts facts = ReadFacts(store, path);
    std::printf("plan %ls: %d tasks, %d categories; loaded in %.2f s\n", path.c_str(), facts.maxTaskId,
                facts.maxCategoryId, loadSeconds);
    // The memory of one open plan; the peak at the end is higher, as up to three plans are open at once.
    double open = bench::WorkingSet() / (1024.0 * 1024.0);
    std::printf("%-40s %12.1f MB\n", "working set with the plan open", open);
    std::printf("@\tworking set with the plan open (MB)\tinfo\t%.1f\t0\n", open);
    int recordRepetitions = std::max(15, repetitions * 5);
    for (const Operation& operation : RegisterOperations(repetitions, recordRepetitions)) {
        if (!only.empty() && operation.name.find(only) == std::string::npos)
            continue;
        // Work on the whole of a large plan takes long: its repetitions stop once they have taken this long.
        const double kTimeBudgetSeconds = 20;
        // The program shows the whole plan's task list, so its memory follows every edit: each operation is
        // timed with it filled (untimed here), as the user's edits are.
        {
            std::vector<TaskCard> shown;
            store.GetTasks(0, shown, FilterInfo(), 1, 1, 1);
        }
        std::vector<double> samples;
        double spent = 0;
        for (int i = 0; i < operation.repetitions && spent < kTimeBudgetSeconds; ++i) {
            samples.push_back(operation.run(store, facts, i));
            spent += samples.back();
        }
        if (operation.done)
            operation.done();
        PrintResult(operation, samples);
    }
    double peak = bench::PeakWorkingSet() / (1024.0 * 1024.0);
    std::printf("%-40s %12.1f MB\n", "peak working set", peak);
    std::printf("@\tpeak working set (MB)\tinfo\t%.1f\t0\n", peak);
    return 0;
}

EString Wide(const char* text)
{
    int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(length > 0 ? length - 1 : 0, L'\0');
    if (length > 1)
        MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], length);
    return EString(wide.c_str());
}

int Usage()
{
    std::fprintf(stderr, "usage: Store_bench generate <tasks> <plan.qrv>\n"
                         "       Store_bench run <plan.qrv> [repetitions] [part of an operation name]\n");
    return 2;
}

} // namespace

int RunBenchmark(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "generate") == 0)
        return Generate(std::atoi(argv[2]), Wide(argv[3]));
    if (argc >= 3 && std::strcmp(argv[1], "run") == 0)
        return Run(Wide(argv[2]), argc >= 4 ? std::max(1, std::atoi(argv[3])) : 5, argc >= 5 ? argv[4] : "");
    return Usage();
}
