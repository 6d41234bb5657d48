/*
 * Builds a synthetic plan document as XML text that a seed fully determines. GeneratePlan hands a
 * PlanShape and an output string to Generator, whose Run first settles the structure in memory:
 * the category tree, the tasks with their status and importance, and the plan entries sorted and
 * laid out by day. It then writes every section under ROOT in a fixed order. The shared m_random
 * stream drives the structure and several sections, while each category, task, plan entry and
 * recurrence draws from a generator seeded from the shape's seed, a kind number and its ID.
 * XmlText does the appending and escaping, PlanSummary gathers the counts, maxima and sampled
 * tasks for the caller, and WritePlanFile stores the same text in a file.
 */
#include "bench/PlanGenerator.h"

#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace bench {

namespace {

// SplitMix64: small, fast and the same on every compiler, unlike the standard distributions.
class Random {
public:
    // Any seed is usable, zero included, because Next adds a fixed step to the state before mixing
    // it.
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next()
    {
        // The state moves first, so the returned value depends only on the new state, and equal
        // seeds give equal streams on every build.
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        // Two xor-shift and multiply rounds and a final xor-shift spread every bit of the state
        // over the whole result.
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    int Below(int n) { return n > 0 ? static_cast<int>(Next() % static_cast<std::uint64_t>(n)) : 0; }
    // Inclusive at both ends: Between(1, 4) calls Below(4) and returns 1 to 4. If high is below
    // low, the count is not positive, Below returns 0 and the result is low.
    int Between(int low, int high) { return low + Below(high - low + 1); }
    // True with the chance percent / 100.
    bool Chance(int percent) { return Below(100) < percent; }

private:
    // The only state, so copying a Random copies its position in the stream, as RecordRandom's
    // return does.
    std::uint64_t m_state;
};

// A generator of its own for each record, so the text of a task does not depend on the order of writing.
Random RecordRandom(std::uint64_t seed, int kind, int id)
{
    // The kind goes in the top byte and the ID is multiplied in, so category 5 (kind 1) and task 5
    // (kind 2) get different seeds. One Next of this mixer then gives the record its own starting
    // state.
    Random mixer(seed ^ (static_cast<std::uint64_t>(kind) << 56) ^ (static_cast<std::uint64_t>(id) * 0x2545F4914F6CDD1DULL));
    return Random(mixer.Next());
}

// Pick takes each list's size from its array type, so words can be added to any list here without
// changing a count elsewhere.
const char* const kWords[] = {
    "review", "draft", "budget", "meeting", "report", "client", "update", "plan", "design", "test", "release",
    "invoice", "call", "notes", "follow-up", "migration", "server", "backup", "training", "order", "proposal",
    "contract", "survey", "audit", "inventory", "schedule", "estimate", "analysis", "presentation", "workshop",
    "website", "newsletter", "garden", "kitchen", "tax return", "insurance", "car", "dentist", "holiday",
    "database", "interface", "printer", "spreadsheet", "quarterly", "weekly", "summary", "feedback", "team",
    "supplier", "shipment", "warehouse", "approval", "checklist", "roadmap", "prototype", "customer", "office"};
// Text beyond ASCII, and the characters XML must escape, as real plans hold them.
const char* const kForeignWords[] = {
    "café", "Straße", "Überprüfung", "naïve", "résumé", "Zürich", "Ångström", "façade", "Größe", "señor",
    "São Paulo", "Łódź", "Москва", "отчёт", "встреча", "日本語", "会議", "予定表", "Ελλάδα", "προθεσμία",
    "€ 1 200", "–", "“quoted”", "R&D", "<draft>", "Kraków", "crème brûlée", "Ørsted", "İstanbul", "ß & ü"};
const char* const kVerbs[] = {"Prepare", "Review", "Write", "Call", "Check", "Fix", "Plan", "Send", "Order",
                              "Update", "Finish", "Discuss", "Organise", "Test", "Pay", "Book", "Clean", "Read"};
const char* const kCategoryWords[] = {"Projects", "Home", "Office", "Clients", "Finance", "Research", "Travel",
                                      "Health", "Marketing", "Sales", "Support", "Private", "Archive", "Ideas",
                                      "Bureau", "Équipe", "Família", "Отдел", "Kunden", "Einkauf"};
const char* const kFirstNames[] = {"Ann", "Bob", "José", "Zoë", "Björn", "Mária", "Chen", "Olga", "Søren",
                                   "Fatima", "Kenji", "Łukasz", "Amélie", "Ivan", "Nora", "Priya"};
const char* const kLastNames[] = {"Lee", "Stone", "García", "Müller", "Novák", "Petrov", "Dubois", "Kowalski",
                                  "Tanaka", "Jensen", "O'Brien", "Nguyễn"};
// WriteMoods writes one MOOD per item, with ID equal to its position plus one, and the summary's
// mood count is this list's length.
const char* const kMoods[] = {"Creative", "Focused", "Tired", "Happy", "Calm", "Stressed", "Angry", "Motivated",
                              "Bored", "Curious", "Relaxed", "Anxious", "Energetic", "Sleepy", "Confident",
                              "Frustrated", "Inspired", "Content", "Restless", "Gelassen – ruhig"};

template <size_t N>
const char* Pick(Random& random, const char* const (&list)[N])
{
    // N is deduced from the array, so the index is always 0 to N-1.
    return list[random.Below(static_cast<int>(N))];
}

std::string Word(Random& random, int foreignPercent)
{
    // Two draws per word: the chance decides the list first, then the pick. foreignPercent 12
    // sends about one word in eight to kForeignWords.
    return random.Chance(foreignPercent) ? Pick(random, kForeignWords) : Pick(random, kWords);
}

std::string Sentence(Random& random, int words)
{
    // A verb plus the given number of words, so Sentence(random, 3) has four words. One sentence
    // in five ends with "?".
    std::string text = Pick(random, kVerbs);
    for (int i = 0; i < words; ++i)
        text += " " + Word(random, 12);
    text += random.Chance(20) ? "?" : ".";
    return text;
}

std::string TaskName(Random& random)
{
    std::string name = Pick(random, kVerbs);
    // One to four words after the verb. The first word is foreign 25% of the time and the rest 8%,
    // so names carry non-ASCII and XML-escaped text more often than sentences do.
    int words = random.Between(1, 4);
    for (int i = 0; i < words; ++i)
        name += " " + Word(random, i == 0 ? 25 : 8);
    return name;
}

// Mixed lengths: many empty, most a line or a few, some long notes of a few kilobytes.
std::string Description(Random& random, int emptyPercent)
{
    int kind = random.Below(100);
    if (kind < emptyPercent)
        return std::string();
    // The three cases share one draw. With emptyPercent 40: kind 0-39 is empty, 40-75 (40 + 60 * 6
    // / 10 = 76) is one sentence, 76-94 is 2-6 lines, and 95-99 is 20-60 lines. With 60: 0-59 is
    // empty, 60-83 one sentence, 84-94 a few lines, 95-99 long.
    if (kind < emptyPercent + (100 - emptyPercent) * 6 / 10)
        return Sentence(random, random.Between(3, 14));
    int lines = kind < 95 ? random.Between(2, 6) : random.Between(20, 60);
    std::string text;
    for (int i = 0; i < lines; ++i) {
        // Breaks go between lines, not after them, so the text never ends with a newline. About
        // one break in seven is an empty line.
        if (i)
            text += random.Chance(15) ? "\n\n" : "\n";
        // About one line in ten is a "- " list item with a shorter sentence.
        text += random.Chance(10) ? "- " + Sentence(random, random.Between(2, 8)) : Sentence(random, random.Between(4, 20));
    }
    return text;
}

bool HasNonAscii(const std::string& text)
{
    // Every byte of a UTF-8 multi-byte character is 0x80 or above, so any such character is found.
    // The cast keeps a signed char from reading as negative.
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Today's local date as an OLE automation date, the day numbering that CivilFromDay and
// DayFromCivil use.
int TodayDay()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    // With the time of day zeroed, the variant date is a whole day number and the cast to int
    // loses nothing.
    now.wHour = now.wMinute = now.wSecond = now.wMilliseconds = 0;
    double day = 0;
    SystemTimeToVariantTime(&now, &day);
    return static_cast<int>(day);
}

void CivilFromDay(int day, int& year, int& month, int& dayOfMonth)
{
    // Days since 1970-01-01, then the proleptic Gregorian calendar in eras of 400 years.
    long z = static_cast<long>(day) - 25569 + 719468;
    // Subtracting 146096 before dividing makes the division round down for negative z, so days
    // before the era start fall into the previous era.
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    // Years are counted from March 1, so the leap day is the last day of the year. Worked example:
    // day 25569 gives z 719468, era 4, doe 135080, yoe 369 and doy 306.
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    dayOfMonth = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp 0-9 are March to December, and 10-11 are January and February of the next year. Day 25569
    // gives mp 10 and dayOfMonth 1, so month 1 and year 369 + 1600 + 1 = 1970.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// The inverse of CivilFromDay. (1970, 1, 1) becomes year 1969, era 4, yoe 369, doy 306 and doe
// 135080, which returns 584388 + 135080 - 719468 + 25569 = 25569.
int DayFromCivil(int year, int month, int dayOfMonth)
{
    year -= month <= 2 ? 1 : 0;
    long era = (year >= 0 ? year : year - 399) / 400;
    long yoe = year - era * 400;
    long doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + dayOfMonth - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<int>(era * 146097 + doe - 719468 + 25569);
}

// Appends XML text and attributes in the store's text forms.
class XmlText {
public:
    // The string is held by reference and only appended to, so it must outlive the writer.
    explicit XmlText(std::string& out) : m_out(out) {}

    void Raw(const char* text) { m_out += text; }
    void Indent(int depth) { m_out.append(static_cast<size_t>(depth), '\t'); }
    // Leaves the start tag open so Attribute calls can follow. EndTag or, for a self-closed
    // element, EndTag(true) must come before any child.
    void Open(int depth, const char* name)
    {
        Indent(depth);
        m_out += '<';
        m_out += name;
    }
    // Ends the start tag: ">" and a new line when children follow, "/>" when the element is empty.
    void EndTag(bool empty) { m_out += empty ? "/>\n" : ">\n"; }
    void Close(int depth, const char* name)
    {
        Indent(depth);
        m_out += "</";
        m_out += name;
        m_out += ">\n";
    }
    // The value is escaped as attribute text, so a double quote in a name cannot end the value
    // early.
    void Attribute(const char* name, const std::string& value)
    {
        m_out += ' ';
        m_out += name;
        m_out += "=\"";
        Escaped(value, true);
        m_out += '"';
    }
    // Numbers are turned into decimal text with to_string and then go through the same escaping as
    // any value.
    void Attribute(const char* name, long long value) { Attribute(name, std::to_string(value)); }
    void Attribute(const char* name, int value) { Attribute(name, std::to_string(value)); }
    // Writes YYYY-MM-DD, e.g. day 25569 as "1970-01-01".
    void DateAttribute(const char* name, int day)
    {
        int year, month, dayOfMonth;
        CivilFromDay(day, year, month, dayOfMonth);
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, dayOfMonth);
        Attribute(name, std::string(text));
    }
    void TimeAttribute(const char* name, int minutes)
    {
        char text[8];
        // Hours wrap at 24, so 1500 minutes are written as "01:00". Callers here stay below a day.
        std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60 % 24, minutes % 60);
        Attribute(name, std::string(text));
    }
    // One decimal place: 2.5 becomes "2.5" and 40 becomes "40.0".
    void HoursAttribute(const char* name, double hours)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", hours);
        Attribute(name, std::string(text));
    }
    // A DESCRIPTION (or other text) child on a line of its own.
    void TextChild(int depth, const char* name, const std::string& text)
    {
        Indent(depth);
        m_out += '<';
        m_out += name;
        m_out += '>';
        // Element text keeps double quotes as they are. Only &, < and > are escaped here.
        Escaped(text, false);
        m_out += "</";
        m_out += name;
        m_out += ">\n";
    }

private:
    // Apostrophes and bytes of 0x80 and above are copied unchanged: values are quoted with double
    // quotes and non-ASCII text stays in the encoding of the literals.
    void Escaped(const std::string& text, bool attribute)
    {
        for (char c : text) {
            switch (c) {
            case '&': m_out += "&amp;"; break;
            case '<': m_out += "&lt;"; break;
            case '>': m_out += "&gt;"; break;
            case '"':
                if (attribute) {
                    m_out += "&quot;";
                    break;
                }
                m_out += c;
                break;
            default: m_out += c;
            }
        }
    }

    std::string& m_out;
};

// What the writer must know of a task before its text is made. Category 0 means directly under
// ROOT, status is 0, 1 or 2 with 2 the completed state, and planEntries counts the entries made
// for the task.
struct TaskInfo {
    int category = 0;
    int status = 0;
    int importance = 1;
    bool recurring = false;
    int planEntries = 0;
};

// Times are minutes from midnight. LayOutDays rewrites start and end after sorting.
struct EntryInfo {
    int id;
    int task;
    int day;
    int start;  // minutes of the day
    int end;
    bool fixed;
};

// Importance 0, 2 and 3 have colors of their own, and 1 or any other value gets the last one.
int DefaultColor(int importance)
{
    switch (importance) {
    case 0: return 0xDDDDFF;
    case 2: return 0xDDFFDD;
    case 3: return 0xFFDDDD;
    default: return 0xFFFFFF;
    }
}

// Run must be called once. The Make steps fill the vectors that the Write steps read, and the
// order of the Write steps fixes the order of draws from m_random.
class Generator {
public:
    Generator(const PlanShape& shape, std::string& out) : m_shape(shape), m_random(shape.seed), m_xml(out)
    {
        // firstDay 0 means the range starts 365 days before today, and a shape's days below 1
        // become 1.
        m_summary.firstDay = shape.firstDay ? shape.firstDay : TodayDay() - 365;
        m_summary.days = std::max(1, shape.days);
    }

    PlanSummary Run()
    {
        // The order is needed: MakeTasks reads the category count, and MakePlanEntries reads the
        // task count and the recurring flags.
        MakeCategories();
        MakeTasks();
        MakePlanEntries();
        m_xml.Raw("<ROOT>\n");
        // ROOT's children are the top categories first, each written depth-first, and then the
        // tasks in no category.
        for (int child : m_childCategories[0])
            WriteCategory(child, 1);
        for (int task : m_categoryTasks[0])
            WriteTask(task, 1);
        WriteDaily();
        WriteMoods();
        WritePeople();
        WriteTreeState();
        WriteGoals();
        WriteRecurrences();
        WriteHolidays();
        WriteReminders();
        WriteProperties();
        m_xml.Raw("</ROOT>\n");
        return m_summary;
    }

private:
    int FirstDay() const { return m_summary.firstDay; }
    int Days() const { return m_summary.days; }
    // A uniform day from FirstDay() to FirstDay() + Days() - 1.
    int RandomDay(Random& random) const { return FirstDay() + random.Below(Days()); }

    // About one category per 20 tasks: a few at the top, the rest under a category that is not yet four deep.
    void MakeCategories()
    {
        // One category per 20 tasks, rounded: 1000 tasks give 50 categories, of which min(50, 4 +
        // 2) = 6 are at the top. No tasks still give one category.
        int count = std::max(1, (m_shape.tasks + 10) / 20);
        int top = std::min(count, 4 + count / 25);
        // Index 0 stands for ROOT, with depth 0, so a top category has depth 1.
        m_parent.assign(count + 1, 0);
        m_depth.assign(count + 1, 0);
        m_childCategories.assign(count + 1, {});
        std::vector<int> canHoldMore;
        for (int id = 1; id <= count; ++id) {
            // The first top IDs go under ROOT. Every later one goes under a random category that
            // still has depth below 4, so depth never passes 4.
            int parent = id <= top || canHoldMore.empty() ? 0 : canHoldMore[m_random.Below(static_cast<int>(canHoldMore.size()))];
            m_parent[id] = parent;
            m_depth[id] = m_depth[parent] + 1;
            m_childCategories[parent].push_back(id);
            if (m_depth[id] < 4)
                canHoldMore.push_back(id);
            m_summary.maxCategoryDepth = std::max(m_summary.maxCategoryDepth, m_depth[id]);
        }
        m_summary.categories = count;
    }

    void MakeTasks()
    {
        int count = std::max(0, m_shape.tasks);
        m_tasks.assign(count + 1, TaskInfo());
        m_categoryTasks.assign(m_summary.categories + 1, {});
        for (int id = 1; id <= count; ++id) {
            TaskInfo& task = m_tasks[id];
            // About 1% of tasks sit directly under ROOT. The rest are spread evenly over all
            // categories, of any depth.
            task.category = m_random.Chance(1) ? 0 : m_random.Between(1, m_summary.categories);
            int status = m_random.Below(100);
            // Status 0 for 60%, 1 for 15% and 2 for 25%. Importance follows as 15%, 45%, 20% and
            // 20% for 0 to 3.
            task.status = status < 60 ? 0 : status < 75 ? 1 : 2;
            int importance = m_random.Below(100);
            task.importance = importance < 15 ? 0 : importance < 60 ? 1 : importance < 80 ? 2 : 3;
            // A completed task has no rule: completing it removes the rule.
            task.recurring = task.status != 2 && m_random.Chance(7);
            m_categoryTasks[task.category].push_back(id);
            if (task.recurring) {
                ++m_summary.recurrences;
                // The lowest recurring task ID, or 0 when no task recurs.
                if (!m_summary.recurringTaskId)
                    m_summary.recurringTaskId = id;
            }
        }
        m_summary.tasks = count;
        m_summary.rootTasks = static_cast<int>(m_categoryTasks[0].size());
        // The category whose task count is nearest the average.
        int average = m_summary.categories ? count / m_summary.categories : 0;
        int best = -1;
        for (int id = 1; id <= m_summary.categories; ++id) {
            int distance = std::abs(static_cast<int>(m_categoryTasks[id].size()) - average);
            if (best < 0 || distance < best) {
                best = distance;
                m_summary.typicalCategoryId = id;
                m_summary.typicalCategoryTasks = static_cast<int>(m_categoryTasks[id].size());
            }
        }
    }

    // About three per task, on any day of the range, in office hours; IDs in the order they were made, and each
    // day's entries in order of their start, laid out.
    void MakePlanEntries()
    {
        // Three per task on average, but a task can get none or many, since each entry picks its
        // task at random. No tasks means no entries.
        int count = m_summary.tasks * 3;
        m_entries.reserve(count);
        for (int id = 1; id <= count; ++id) {
            EntryInfo entry;
            entry.id = id;
            entry.task = m_random.Between(1, m_summary.tasks);
            entry.day = RandomDay(m_random);
            // Starts at 7:00 to 18:00 in quarter hours (28 to 72 times 15 minutes). Lengths are 15
            // minutes to 3 hours, ended no later than 23:45.
            entry.start = m_random.Between(7 * 4, 18 * 4) * 15;
            entry.end = std::min(entry.start + m_random.Between(1, 12) * 15, 23 * 60 + 45);
            entry.fixed = m_random.Chance(20);
            m_entries.push_back(entry);
            // The entry count and the recurring list are taken before sorting, by entry ID, so
            // sorting does not change them.
            ++m_tasks[entry.task].planEntries;
            if (m_tasks[entry.task].recurring)
                m_recurringEntries[entry.task].push_back(id);
        }
        // Sorting groups each day's entries together for LayOutDays and WriteDaily. Being stable,
        // equal starts keep ID order.
        std::stable_sort(m_entries.begin(), m_entries.end(), [](const EntryInfo& a, const EntryInfo& b) {
            return a.day != b.day ? a.day < b.day : a.start < b.start;
        });
        LayOutDays();
        m_summary.planEntries = count;
    }

    // Days as the program leaves them: no entry overlaps another, all between 7:00 and 19:00, the evening and
    // night free, so that adding work to a day pushes its entries no further than the next date. Each entry
    // gets an equal share of the day, starts a little into it and keeps its length as far as the share allows;
    // as the entries per day grow with the plan, the shares shrink.
    void LayOutDays()
    {
        const int first = 7 * 60, last = 19 * 60;
        for (size_t begin = 0; begin < m_entries.size();) {
            size_t end = begin;
            while (end < m_entries.size() && m_entries[end].day == m_entries[begin].day)
                ++end;
            // The 12 hours from 7:00 to 19:00 are split evenly. With 8 entries the share is 90
            // minutes. An entry with ID 7 in slot 1 starts at 8:30 + 22 * 3 / 4 = 8:46, and a
            // 60-minute entry ends at 9:46, inside the slot's 10:00.
            int share = std::max(1, (last - first) / static_cast<int>(end - begin));
            for (size_t i = begin; i < end; ++i) {
                EntryInfo& entry = m_entries[i];
                int length = entry.end - entry.start;
                int slot = first + static_cast<int>(i - begin) * share;
                entry.start = slot + share / 4 * (entry.id % 4) / 4;
                // The end never passes its slot and is always after the start. With more than 720
                // entries a day the share is 1 minute and every entry lasts one minute.
                entry.end = std::max(entry.start + 1, std::min(entry.start + length, slot + share));
            }
            begin = end;
        }
    }

    void WriteCategory(int id, int depth)
    {
        // Kind 1 seeds the category's own generator, so its name, status, deadline and description
        // do not depend on the order of writing.
        Random random = RecordRandom(m_shape.seed, 1, id);
        std::string name = Pick(random, kCategoryWords);
        if (random.Chance(70))
            name += " " + Word(random, 15);
        m_xml.Open(depth, "CATEGORY");
        m_xml.Attribute("ID", id);
        m_xml.Attribute("NAME", name);
        m_xml.Attribute("STATUS", random.Chance(8) ? 1 : 0);
        m_xml.DateAttribute("DEADLINE", RandomDay(random));
        m_xml.EndTag(false);
        m_xml.TextChild(depth + 1, "DESCRIPTION", Description(random, 60));
        // Subcategories come before the category's own tasks, each one nested a level deeper.
        for (int child : m_childCategories[id])
            WriteCategory(child, depth + 1);
        for (int task : m_categoryTasks[id])
            WriteTask(task, depth + 1);
        m_xml.Close(depth, "CATEGORY");
    }

    void WriteTask(int id, int depth)
    {
        const TaskInfo& info = m_tasks[id];
        Random random = RecordRandom(m_shape.seed, 2, id);
        std::string name = TaskName(random);
        std::string description = Description(random, 40);
        // Estimates run from 0.5 to 40 hours in half-hour steps. 85% of tasks have their
        // importance's color and the rest a random 24-bit one.
        double estimation = random.Between(1, 80) * 0.5;
        int color = random.Chance(85) ? DefaultColor(info.importance)
                                      : static_cast<int>(random.Next() & 0xFFFFFF);
        m_xml.Open(depth, "TASK");
        m_xml.Attribute("ID", id);
        m_xml.Attribute("NAME", name);
        m_xml.Attribute("STATUS", info.status);
        m_xml.Attribute("IMPORTANCE", info.importance);
        m_xml.DateAttribute("DEADLINE", RandomDay(random));
        m_xml.HoursAttribute("ESTIMATION", estimation);
        // The color goes through unsigned so it is written as a non-negative number.
        m_xml.Attribute("COLORDEF", static_cast<long long>(static_cast<unsigned>(color)));
        if (random.Chance(30))
            m_xml.HoursAttribute("ORIGINALESTIMATION", estimation * random.Between(5, 15) / 10.0);
        m_xml.EndTag(false);
        m_xml.TextChild(depth + 1, "DESCRIPTION", description);
        m_xml.Close(depth, "TASK");

        if (HasNonAscii(name) || HasNonAscii(description))
            ++m_summary.nonAsciiTasks;
        // Samples are task 1, the last task and every 97th ID, recorded with the same text that
        // was written.
        if (id == 1 || id == m_summary.tasks || id % 97 == 0) {
            PlanSummary::TaskSample sample;
            sample.id = id;
            sample.categoryId = info.category;
            sample.depth = m_depth[info.category];
            sample.name = name;
            sample.description = description;
            sample.status = info.status;
            sample.importance = info.importance;
            sample.estimation = estimation;
            sample.planEntries = info.planEntries;
            m_summary.samples.push_back(sample);
        }
    }

    // One DAY per distinct date, in date order, which needs the sort done in MakePlanEntries. Days
    // without entries get no DAY.
    void WriteDaily()
    {
        m_xml.Raw("\t<DAILY>\n");
        size_t i = 0;
        while (i < m_entries.size()) {
            int day = m_entries[i].day;
            m_xml.Open(2, "DAY");
            m_xml.DateAttribute("DATE", day);
            m_xml.EndTag(false);
            int onDay = 0;
            for (; i < m_entries.size() && m_entries[i].day == day; ++i, ++onDay) {
                const EntryInfo& entry = m_entries[i];
                // Kind 3 gives each entry its own generator. Three quarters of the entries get an
                // empty DESCRIPTION element.
                Random random = RecordRandom(m_shape.seed, 3, entry.id);
                m_xml.Open(3, "PLANENTRY");
                m_xml.Attribute("ID", entry.id);
                m_xml.Attribute("TASKID", entry.task);
                m_xml.TimeAttribute("STARTTIME", entry.start);
                m_xml.TimeAttribute("ENDTIME", entry.end);
                m_xml.Attribute("FIXEDTIME", entry.fixed ? 1 : 0);
                m_xml.EndTag(false);
                m_xml.TextChild(4, "DESCRIPTION", random.Chance(25) ? Sentence(random, random.Between(2, 8)) : "");
                m_xml.Close(3, "PLANENTRY");
            }
            m_xml.Close(2, "DAY");
            ++m_summary.planDays;
            // The strict > keeps the earliest day among those with the most entries.
            if (onDay > m_summary.busiestDayEntries) {
                m_summary.busiestDayEntries = onDay;
                m_summary.busiestDay = day;
            }
        }
        m_xml.Raw("\t</DAILY>\n");
    }

    // About 60% of the days get one to three mood states. The first is between 7:00 and 10:00 and
    // each next one 30 to 240 minutes later, capped at 23:00.
    void WriteMoods()
    {
        m_summary.moods = static_cast<int>(sizeof kMoods / sizeof kMoods[0]);
        m_xml.Open(1, "MOODSDAILY");
        m_xml.Attribute("MOODID", 1 + m_random.Below(m_summary.moods));
        m_xml.EndTag(false);
        int stateId = 0;
        for (int day = FirstDay(); day < FirstDay() + Days(); ++day) {
            if (!m_random.Chance(60))
                continue;
            m_xml.Open(2, "DAY");
            m_xml.DateAttribute("DATE", day);
            m_xml.EndTag(false);
            int states = m_random.Between(1, 3);
            int minute = m_random.Between(7 * 60, 10 * 60);
            for (int i = 0; i < states; ++i) {
                m_xml.Open(3, "MOODSTATE");
                // State IDs run on across days from 1, so their count is also the highest ID.
                m_xml.Attribute("ID", ++stateId);
                m_xml.TimeAttribute("STARTTIME", minute);
                m_xml.Attribute("MOODID", 1 + m_random.Below(m_summary.moods));
                m_xml.EndTag(true);
                minute = std::min(minute + m_random.Between(30, 240), 23 * 60);
            }
            m_xml.Close(2, "DAY");
        }
        m_xml.Raw("\t</MOODSDAILY>\n");
        m_summary.moodStates = stateId;
        m_summary.maxMoodStateId = stateId;

        m_xml.Raw("\t<AVAILABLEMOODS>\n");
        for (int id = 1; id <= m_summary.moods; ++id) {
            char color[8];
            // Six lowercase hex digits, e.g. "0a1b2c".
            std::snprintf(color, sizeof color, "%06x", static_cast<unsigned>(m_random.Next() & 0xFFFFFF));
            m_xml.Open(2, "MOOD");
            m_xml.Attribute("ID", id);
            m_xml.Attribute("NAME", std::string(kMoods[id - 1]));
            m_xml.Attribute("COLOR", std::string(color));
            m_xml.EndTag(true);
        }
        m_xml.Raw("\t</AVAILABLEMOODS>\n");
    }

    // With empty false the element stays open, and the caller must write its Close. Every person
    // and group counts toward the people total and the highest ID.
    void WritePerson(int depth, int id, const std::string& name, const std::string& description,
                     const std::string& email, const std::string& fullName, bool group, bool empty)
    {
        m_xml.Open(depth, "PERSON");
        m_xml.Attribute("ID", id);
        m_xml.Attribute("NAME", name);
        m_xml.Attribute("DESCRIPTION", description);
        m_xml.Attribute("EMAIL", email);
        m_xml.Attribute("FULLNAME", fullName);
        m_xml.Attribute("ISGROUP", group ? 1 : 0);
        m_xml.EndTag(empty);
        ++m_summary.people;
        m_summary.maxPersonId = std::max(m_summary.maxPersonId, id);
    }

    // The support group the program makes, then groups of about a dozen members, then people in no group.
    void WritePeople()
    {
        // A shape that names its persons uses WriteManyPeople instead of this default layout.
        if (m_shape.persons > 0) {
            WriteManyPeople();
            return;
        }
        // Worked example for 5000 tasks: 50 people and 4 groups, each with 50 / 4 * 2 / 3 = 8
        // members. IDs 1 and 2 are support, groups take 3, 12, 21 and 30, and after ID 38 the loop
        // below adds IDs 39 to 50 as people in no group.
        int people = std::max(10, m_summary.tasks / 100);
        int groups = std::max(2, people / 12);
        int id = 0;
        m_xml.Open(1, "PEOPLESECTION");
        m_xml.Attribute("ID", 2);
        m_xml.EndTag(false);
        WritePerson(2, ++id, "Quorvelant support", "", "", "", true, false);
        WritePerson(3, ++id, "QuorvelantSupport", "", "support@example.com", "Quorvelant support", false, true);
        // Closes the support group opened two lines above.
        m_xml.Close(2, "PERSON");
        auto person = [&](int depth) {
            std::string first = Pick(m_random, kFirstNames);
            std::string last = Pick(m_random, kLastNames);
            std::string description = m_random.Chance(30) ? Sentence(m_random, 3) : "";
            ++id;
            WritePerson(depth, id, first, description, "p" + std::to_string(id) + "@example.com",
                        first + " " + last, false, true);
        };
        for (int g = 0; g < groups; ++g) {
            // The group is written with the next ID, so it is recorded first.
            m_groupIds.push_back(id + 1);
            WritePerson(2, ++id, std::string(Pick(m_random, kCategoryWords)) + " team", "", "", "", true, false);
            for (int i = 0; i < people / groups * 2 / 3; ++i)
                person(3);
            m_xml.Close(2, "PERSON");
        }
        while (id < people)
            person(2);
        // The support group is counted too.
        m_summary.groups = groups + 1;
        m_xml.Raw("\t</PEOPLESECTION>\n");
    }

    // The support group, then the shape's persons: all in one group, or in groups of the shape's size. Names
    // repeat as in a real address book (a few hundred first and last names), and so do some whole names.
    void WriteManyPeople()
    {
        int id = 0;
        m_xml.Open(1, "PEOPLESECTION");
        m_xml.Attribute("ID", 2);
        m_xml.EndTag(false);
        WritePerson(2, ++id, "Quorvelant support", "", "", "", true, false);
        WritePerson(3, ++id, "QuorvelantSupport", "", "support@example.com", "Quorvelant support", false, true);
        m_xml.Close(2, "PERSON");
        // A per-group size of 0 puts every person in one group. With 25 persons and 10 per group,
        // the groups hold 10, 10 and 5.
        int perGroup = m_shape.personsPerGroup > 0 ? m_shape.personsPerGroup : m_shape.persons;
        int written = 0;
        for (int group = 0; written < m_shape.persons; ++group) {
            m_groupIds.push_back(id + 1);
            WritePerson(2, ++id, std::string(Pick(m_random, kCategoryWords)) + " team " + std::to_string(group + 1),
                        "", "", "", true, false);
            for (int i = 0; i < perGroup && written < m_shape.persons; ++i, ++written) {
                std::string first = Pick(m_random, kFirstNames);
                std::string last = Pick(m_random, kLastNames);
                // Most are told apart by a middle initial, as in a large address book; some share a name.
                std::string full = m_random.Chance(80) ? first + " " + static_cast<char>('A' + m_random.Below(26)) +
                                                             ". " + last + " " + std::to_string(m_random.Below(1000))
                                                       : first + " " + last;
                std::string description = m_random.Chance(30) ? Sentence(m_random, 3) : "";
                ++id;
                WritePerson(3, id, first, description, "p" + std::to_string(id) + "@example.com",
                            m_random.Chance(90) ? full : "", false, true);
            }
            m_xml.Close(2, "PERSON");
        }
        m_summary.groups = static_cast<int>(m_groupIds.size()) + 1;
        m_xml.Raw("\t</PEOPLESECTION>\n");
    }

    void WriteTreeState()
    {
        m_xml.Raw("\t<PEOPLESTATE>\n");
        // Every group made after the support group is listed.
        for (int group : m_groupIds) {
            m_xml.Open(2, "CATEGORYSTATE");
            m_xml.Attribute("ID", group);
            m_xml.EndTag(true);
        }
        m_xml.Raw("\t</PEOPLESTATE>\n");
        m_xml.Open(1, "STATESECTION");
        // The typical category found in MakeTasks is the selected one.
        m_xml.Attribute("SELECTEDCATEGORY", m_summary.typicalCategoryId);
        m_xml.EndTag(false);
        for (int id = 1; id <= m_summary.categories; ++id) {
            // About 30% of the categories at depth 1 or 2 are listed. Deeper ones never are.
            if (m_depth[id] < 3 && m_random.Chance(30)) {
                m_xml.Open(2, "CATEGORYSTATE");
                m_xml.Attribute("ID", id);
                m_xml.EndTag(true);
            }
        }
        m_xml.Raw("\t</STATESECTION>\n");
    }

    void WriteGoals()
    {
        m_xml.Raw("\t<AVAILABLEGOALS>\n");
        // Always five goals with IDs 1 to 5.
        for (int id = 1; id <= 5; ++id) {
            m_xml.Open(2, "GOAL");
            m_xml.Attribute("ID", id);
            m_xml.Attribute("NAME", Sentence(m_random, 2));
            m_xml.DateAttribute("DEADLINE", RandomDay(m_random));
            m_xml.EndTag(false);
            m_xml.TextChild(3, "DESCRIPTION", Description(m_random, 30));
            m_xml.Close(2, "GOAL");
        }
        m_xml.Raw("\t</AVAILABLEGOALS>\n");
        m_summary.goals = 5;
        m_summary.maxGoalId = 5;
    }

    // Daily, weekly and monthly rules in both monthly forms, with and without an end.
    void WriteRecurrences()
    {
        m_xml.Raw("\t<RECURRENCESECTION>\n");
        for (int id = 1; id <= m_summary.tasks; ++id) {
            if (!m_tasks[id].recurring)
                continue;
            Random random = RecordRandom(m_shape.seed, 4, id);
            int kind = random.Below(100);
            // 40% daily, 35% weekly and 25% monthly. Only weekly rules set weekdays.
            int period = kind < 40 ? 0 : kind < 75 ? 1 : 2;
            int weekdays[7] = {};
            if (period == 1) {
                for (int i = random.Between(1, 3); i > 0; --i)
                    weekdays[random.Between(1, 5)] = 1;
            }
            int start = RandomDay(random);
            // 60% get end type 0 and 20% each get 1 and 2. The end date and occurrence count are
            // written for all.
            int endType = random.Below(100) < 60 ? 0 : random.Chance(50) ? 1 : 2;
            int startTime = random.Between(7 * 4, 17 * 4) * 15;
            m_xml.Open(2, "RECURRENCE");
            // A recurrence's ID is its task's ID.
            m_xml.Attribute("ID", id);
            m_xml.Attribute("PATTERNPERIOD", period);
            m_xml.Attribute("EVERYDAYINDEX", period == 0 ? random.Between(0, 2) : 0);
            m_xml.Attribute("DAYWORKDAY", period == 0 ? random.Between(0, 1) : 0);
            m_xml.Attribute("EVERYWEEKINDEX", period == 1 ? random.Between(0, 1) : 0);
            const char* const names[7] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY",
                                          "SATURDAY"};
            for (int i = 0; i < 7; ++i)
                m_xml.Attribute(names[i], weekdays[i]);
            bool ordinal = period == 2 && random.Chance(40);
            m_xml.Attribute("MONTHPATTERN", ordinal ? 1 : 0);
            // Days 1 to 28 exist in every month.
            m_xml.Attribute("MONTHDAY", random.Between(1, 28));
            m_xml.Attribute("EVERYDAYOFMONTH", random.Between(0, 2));
            m_xml.Attribute("EVERYWEEKDAYOFMONTH", random.Between(0, 2));
            m_xml.Attribute("WEEKNOMONTH", random.Between(0, 4));
            m_xml.Attribute("WEEKDAYMONTH", random.Between(0, 6));
            m_xml.DateAttribute("STARTDATE", start);
            m_xml.DateAttribute("ENDDATE", start + random.Between(30, 400));
            m_xml.Attribute("ENDTYPE", endType);
            m_xml.Attribute("OCCURRENCESNUMBER", random.Between(5, 50));
            m_xml.TimeAttribute("STARTTIME", startTime);
            m_xml.TimeAttribute("ENDTIME", startTime + random.Between(1, 8) * 15);
            m_xml.Attribute("FIXEDTIME", random.Chance(30) ? 1 : 0);
            // Some of its plan entries are marked done.
            auto found = m_recurringEntries.find(id);
            // Zero to two of the task's entries, taken from the lowest IDs and capped by how many
            // the task has.
            int done = found == m_recurringEntries.end() ? 0
                                                          : std::min<int>(static_cast<int>(found->second.size()),
                                                                          random.Below(3));
            // With nothing completed the element closes itself, otherwise COMPLETEDPLAN children
            // follow and Close ends it.
            m_xml.EndTag(done == 0);
            if (done) {
                for (int i = 0; i < done; ++i) {
                    m_xml.Open(3, "COMPLETEDPLAN");
                    m_xml.Attribute("ID", found->second[i]);
                    m_xml.EndTag(true);
                }
                m_xml.Close(2, "RECURRENCE");
                m_summary.completedPlans += done;
            }
        }
        m_xml.Raw("\t</RECURRENCESECTION>\n");
    }

    // New Year, 1 May, Christmas and a few more days in each year of the range.
    void WriteHolidays()
    {
        // The set removes duplicate days and keeps them in order. Whole years are covered, so some
        // holidays fall outside the plan's range.
        std::set<int> days;
        int firstYear, lastYear, month, dayOfMonth;
        CivilFromDay(FirstDay(), firstYear, month, dayOfMonth);
        CivilFromDay(FirstDay() + Days() - 1, lastYear, month, dayOfMonth);
        for (int year = firstYear; year <= lastYear; ++year) {
            days.insert(DayFromCivil(year, 1, 1));
            days.insert(DayFromCivil(year, 5, 1));
            days.insert(DayFromCivil(year, 12, 25));
            days.insert(DayFromCivil(year, 12, 26));
            for (int i = 0; i < 6; ++i)
                days.insert(DayFromCivil(year, 1, 1) + m_random.Below(365));
        }
        m_xml.Raw("\t<HOLIDAYS>\n");
        for (int day : days) {
            m_xml.Open(2, "HOLIDAY");
            // Holidays are written as day numbers, not as YYYY-MM-DD dates.
            m_xml.Attribute("DATE", day);
            m_xml.EndTag(true);
        }
        m_xml.Raw("\t</HOLIDAYS>\n");
        m_summary.holidays = static_cast<int>(days.size());
    }

    void WriteReminders()
    {
        m_xml.Raw("\t<REMINDERSECTION>\n");
        for (int id = 1; id <= m_summary.tasks; ++id) {
            // Completed tasks never get one. About 4% of the others do, with alarms from 7:00 to
            // 20:00.
            if (m_tasks[id].status == 2 || !m_random.Chance(4))
                continue;
            m_xml.Open(2, "REMINDER");
            m_xml.Attribute("ID", id);
            m_xml.DateAttribute("ALARMDATE", RandomDay(m_random));
            m_xml.TimeAttribute("ALARMTIME", m_random.Between(7 * 4, 20 * 4) * 15);
            m_xml.EndTag(true);
            ++m_summary.reminders;
        }
        m_xml.Raw("\t</REMINDERSECTION>\n");
    }

    void WriteProperties()
    {
        m_xml.Open(1, "PROPERTIES");
        m_xml.Attribute("AUTHOR", std::string("Zoë Müller"));
        m_xml.Attribute("COMPANY", std::string("Société Générale & Co"));
        m_xml.Attribute("MANAGER", std::string("José García"));
        m_xml.Attribute("TITLE", std::string("Plan of ") + std::to_string(m_summary.tasks) + " tasks");
        m_xml.EndTag(false);
        // The element text holds a newline, which is written unescaped.
        m_xml.TextChild(2, "ADDRESS", "1 Main Street\nZürich");
        m_xml.Close(1, "PROPERTIES");
    }

    // A copy, so the caller's shape need not outlive the generator.
    PlanShape m_shape;
    Random m_random;
    XmlText m_xml;
    PlanSummary m_summary;
    std::vector<int> m_parent;
    // By category ID. Index 0 holds 0, so a task under ROOT is sampled with depth 0.
    std::vector<int> m_depth;
    std::vector<std::vector<int>> m_childCategories;  // by category ID; 0 is ROOT
    std::vector<std::vector<int>> m_categoryTasks;    // by category ID; 0 is ROOT
    std::vector<TaskInfo> m_tasks;                    // by task ID
    std::vector<EntryInfo> m_entries;
    std::map<int, std::vector<int>> m_recurringEntries;  // plan entries of each recurring task, by task ID
    // IDs of the groups after the support group, in writing order, for PEOPLESTATE.
    std::vector<int> m_groupIds;
};

} // namespace

PlanSummary GeneratePlan(const PlanShape& shape, std::string& text)
{
    text.clear();
    // About 900 bytes per task plus 64 KiB. Clearing first means a reused string holds exactly one
    // plan.
    text.reserve(static_cast<size_t>(std::max(0, shape.tasks)) * 900 + 65536);
    return Generator(shape, text).Run();
}

bool WritePlanFile(const PlanShape& shape, const std::wstring& path, PlanSummary& summary)
{
    std::string text;
    summary = GeneratePlan(shape, text);
    // Binary mode keeps "\n" from becoming CRLF, so the file matches the generated text byte for
    // byte. The summary is filled even when the file cannot be opened.
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return false;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose is checked as well, since buffered bytes may only be written there.
    return std::fclose(file) == 0 && written;
}

} // namespace bench
