// What the help pages say the document does, held against the document itself: the status bar of the plan the
// tutorial has the user make, the deadline a new task or category is proposed, and where Move Unfinished to
// Tomorrow and Add Recurring Tasks put the entries they add to a day.
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>
#include "core/DateTime.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "model/Category.h"
#include "model/RecurrenceInfo.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"
#include "document/CQuorvelantDoc.h"
#include "support/HelpPages.h"
#include "support/Sandbox.h"
#include "tests/document/DocumentTestSupport.h"

using document_test::RecordingWindow;
using document_test::ScriptedUI;
using testing_support::HelpPageTable;
using testing_support::HelpPageText;

namespace {

class HelpPagesAgree : public ::testing::Test {
public:
    void SetUp() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quorvelant");
        TranslationTable.Clear();
        ASSERT_EQ(1, Resource::Load(EString(testing_support::ExecutableFolder().c_str()) +
                                    L"\\Language\\English.txt"));
        ui.mainWindow = main.hwnd();
        doc.SetUserInterface(&ui);
    }

    // The ID of the sub-category of the given parent with that name; 0 when there is none.
    int SubCategory(int parentId, const wchar_t* name)
    {
        std::vector<Category> children;
        doc.GetSubCategories(parentId, children);
        for (const Category& child : children)
            if (child.GetName() == name)
                return child.GetId();
        return 0;
    }

    // A blank plan with one category, current, holding a task of each name (one hour of estimation each).
    void NewPlanWithTasks(const std::vector<std::wstring>& names)
    {
        ui.templatePath.clear();
        // The example before is not kept.
        doc.SetModified(0);
        doc.NewDocument();
        Category work(L"Work", L"", doc.GetDefaultDeadline(), Category::Open);
        ASSERT_EQ(doc.AddCategory(0, work), 1);
        doc.SetCurrentCategory(work.GetId());
        tasks.clear();
        for (const std::wstring& name : names) {
            TaskCard task(name.c_str(), L"", 1.0, doc.GetDefaultDeadline(), TaskCard::Important, TaskCard::New);
            ASSERT_EQ(doc.AddTask(task), 1);
            tasks[name] = task.GetId();
        }
    }

    // Puts the entries a page writes ("Report 8:30-10:00, Call 10:00-10:30 (fixed time)") on the day, in order.
    void PutEntries(double day, const std::wstring& written)
    {
        for (const PageEntry& entry : ReadEntries(written)) {
            ASSERT_TRUE(tasks.count(entry.name)) << "a task named " << std::string(entry.name.begin(), entry.name.end());
            TaskPlanEntry added(tasks[entry.name], entry.start, entry.end, L"", entry.name.c_str(), entry.fixed, 0);
            ASSERT_EQ(doc.AddPlanEntry(day, added), 1);
        }
    }

    // The day's entries as a page writes them.
    std::wstring DayAsWritten(double day)
    {
        std::vector<TaskPlanEntry> entries;
        doc.GetPlanEntries(day, entries);
        std::wstring written;
        for (const TaskPlanEntry& entry : entries) {
            if (!written.empty())
                written += L", ";
            written += entry.GetName() + L" " + Clock(entry.GetStart()) + L"-" + Clock(entry.GetEnd());
            if (entry.IsFixedTime())
                written += L" (fixed time)";
        }
        return written;
    }

    struct PageEntry {
        std::wstring name;
        double start = 0;
        double end = 0;
        int fixed = 0;
    };
    static std::vector<PageEntry> ReadEntries(const std::wstring& written)
    {
        std::vector<PageEntry> entries;
        const std::wregex entry(L"(\\w+) (\\d+):(\\d\\d)-(\\d+):(\\d\\d)( \\(fixed time\\))?");
        for (std::wsregex_iterator it(written.begin(), written.end(), entry), end; it != end; ++it) {
            const std::wsmatch& m = *it;
            entries.push_back({m[1].str(), TimeOf(std::stoi(m[2].str()), std::stoi(m[3].str())),
                               TimeOf(std::stoi(m[4].str()), std::stoi(m[5].str())), m[6].matched ? 1 : 0});
        }
        return entries;
    }
    static double TimeOf(int hours, int minutes) { return (hours * 60 + minutes) / 1440.0; }
    // "9:00", "10:30": as the pages write a time.
    static std::wstring Clock(double time)
    {
        long long minute = std::llround(time * 1440) % 1440;
        wchar_t text[8];
        swprintf(text, 8, L"%lld:%02lld", minute / 60, minute % 60);
        return text;
    }

    RecordingWindow main;
    ScriptedUI ui;
    CQuorvelantDoc doc;
    std::map<std::wstring, int> tasks;
};

// The number a page writes as a word or in digits; -1 for anything else.
int NumberOf(const std::wstring& word)
{
    const wchar_t* words[] = {L"zero", L"one", L"two", L"three", L"four", L"five",
                              L"six",  L"seven", L"eight", L"nine", L"ten"};
    for (int i = 0; i < 11; ++i)
        if (word == words[i])
            return i;
    if (!word.empty() && word.find_first_not_of(L"0123456789") == std::wstring::npos)
        return std::stoi(word);
    return -1;
}

// Steps 1 and 2 of the tutorial, done through the document as the windows do them: a new plan from the template
// "Work and personal planner", the category "Website relaunch" under Projects, and the three tasks with the
// hours the page gives them. The status bar's task summary is then the one the page quotes.
TEST_F(HelpPagesAgree, TheTutorialsStatusBarIsTheOneItsTasksGive)
{
    struct Task {
        const wchar_t* name;
        double hours;
        int importance;
    };
    const Task tasks[] = {{L"Write the content plan", 4, TaskCard::UrgentAndImportant},
                          {L"Design the start page", 6, TaskCard::Important},
                          {L"Review with the client", 1.5, TaskCard::Important}};
    const std::wstring page = HelpPageText(L"quortutorial\\02-tasks.htm");
    ASSERT_FALSE(page.empty()) << "the tutorial's page is beside the tests";
    // Each task is named on the page with its hours: the first number after its name.
    for (const Task& task : tasks) {
        SCOPED_TRACE(task.name);
        size_t at = page.find(task.name);
        ASSERT_NE(at, std::wstring::npos);
        std::wsmatch number;
        std::wstring after = page.substr(at);
        ASSERT_TRUE(std::regex_search(after, number, std::wregex(L"[0-9]+(\\.[0-9]+)?")));
        EXPECT_DOUBLE_EQ(std::stod(number.str()), task.hours);
    }

    ui.templatePath = testing_support::ExecutableFolder() + L"\\Templates\\Personal.qrv";
    doc.NewDocument();
    int projects = SubCategory(SubCategory(0, L"Work"), L"Projects");
    ASSERT_NE(projects, 0) << "the template holds Work > Projects";
    Category relaunch(L"Website relaunch", L"New website for Miller & Sons", doc.GetDefaultDeadline(), 0);
    ASSERT_EQ(doc.AddCategory(projects, relaunch), 1);
    doc.SetCurrentCategory(relaunch.GetId());
    for (const Task& task : tasks) {
        TaskCard card(task.name, L"", task.hours, doc.GetDefaultDeadline(), task.importance, TaskCard::New);
        ASSERT_EQ(doc.AddTask(card), 1);
    }
    doc.UpdateTaskSummary();
    const std::wstring& bar = ui.statusTexts[1];
    size_t tasksPart = bar.find(L"Tasks:");
    ASSERT_NE(tasksPart, std::wstring::npos) << bar;
    const std::wstring summary = bar.substr(tasksPart);
    EXPECT_EQ(summary, L"Tasks: 3, 11.5 hours, 2 days");
    EXPECT_NE(page.find(summary), std::wstring::npos) << "the page quotes the status bar as " << summary;
}

// The pages that tell of a new deadline give it as "N days from today" at the first settings; the document
// proposes it from the time now.
TEST_F(HelpPagesAgree, TheDeadlineANewTaskOrCategoryIsProposedIsTheOneThePagesGive)
{
    double today = std::floor(DateTime::Now().GetValue());
    int days = static_cast<int>(std::llround(doc.GetDefaultDeadline() - today));
    const wchar_t* pages[] = {L"task-dialog.htm", L"category-dialog.htm", L"options.htm", L"concepts.htm"};
    const std::wregex daysFromToday(L"(\\w+) days from today");
    for (const wchar_t* name : pages) {
        SCOPED_TRACE(name);
        const std::wstring page = HelpPageText(name);
        ASSERT_FALSE(page.empty());
        int statements = 0;
        for (std::wsregex_iterator it(page.begin(), page.end(), daysFromToday), end; it != end; ++it) {
            ++statements;
            EXPECT_EQ(NumberOf((*it)[1].str()), days) << (*it)[0].str();
        }
        EXPECT_GE(statements, 1) << "the page says when a new deadline falls";
        EXPECT_EQ(page.find(L"today plus"), std::wstring::npos) << "the program adds the days to tomorrow";
    }
}

// The daily plan page shows by examples where Move Unfinished to Tomorrow puts the unfinished work of a Monday on
// the Tuesday: each example's Tuesday, made through the document, is the one the page shows after the command.
TEST_F(HelpPagesAgree, MovingUnfinishedWorkPutsTheEntriesWhereThePageShows)
{
    const std::wstring page = HelpPageText(L"daily-plan.htm");
    EXPECT_NE(page.find(L"unfinished entry of Draft from 14:00 to 15:00"), std::wstring::npos);
    EXPECT_NE(page.find(L"the working day begins at 9:00"), std::wstring::npos);
    Options::SetDayBegin(L"09:00");
    Options::SetIsAutoSatSun(1);
    const double monday = DateTime(2024, 3, 4, 0, 0, 0).GetValue(), tuesday = monday + 1;

    const auto rows = HelpPageTable(L"daily-plan.htm", L"carry-over-examples");
    ASSERT_GE(rows.size(), 4u) << "a header and the examples";
    for (size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 2u);
        const std::wstring& before = rows[i][0];
        SCOPED_TRACE(std::string(before.begin(), before.end()));
        NewPlanWithTasks({L"Draft", L"Call"});
        PutEntries(monday, L"Draft 14:00-15:00");
        PutEntries(tuesday, before);
        ASSERT_EQ(DayAsWritten(tuesday), before) << "the example's Tuesday as it stands before";
        EXPECT_EQ(doc.CarryOverUnfinished(monday), tuesday);
        EXPECT_EQ(DayAsWritten(tuesday), rows[i][1]);
        EXPECT_EQ(DayAsWritten(monday), L"Draft 14:00-15:00") << "the shown day stays as it is";
    }
}

// The daily plan page shows by examples where Add Recurring Tasks puts a meeting that recurs every day from 9:00
// to 9:30: each example's day, made through the document, is the one the page shows after the command.
TEST_F(HelpPagesAgree, RecurringTasksArePutWhereThePageShows)
{
    const double monday = DateTime(2024, 3, 4, 0, 0, 0).GetValue();
    const auto rows = HelpPageTable(L"daily-plan.htm", L"recurring-examples");
    ASSERT_GE(rows.size(), 4u) << "a header and the examples";
    int fixedRules = 0;
    for (size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 3u);
        SCOPED_TRACE(std::string(rows[i][0].begin(), rows[i][0].end()) + " / " +
                     std::string(rows[i][1].begin(), rows[i][1].end()));
        NewPlanWithTasks({L"Meeting", L"Report", L"Call"});
        std::vector<PageEntry> times = ReadEntries(L"Meeting " + rows[i][0]);
        ASSERT_EQ(times.size(), 1u) << "the rule's times";
        RecurrenceInfo rule;
        rule.SetId(tasks[L"Meeting"]);
        rule.SetPatternPeriod(0);
        rule.SetStartDate(monday);
        rule.MoveStart(times[0].start);
        rule.SetEnd(times[0].end);
        rule.SetFixedTime(times[0].fixed);
        fixedRules += times[0].fixed;
        doc.SetRecurrence(rule, 0);
        PutEntries(monday, rows[i][1]);
        ASSERT_EQ(DayAsWritten(monday), rows[i][1]) << "the example's day as it stands before";
        doc.AddRecurringEntries(monday);
        EXPECT_EQ(DayAsWritten(monday), rows[i][2]);
        doc.AddRecurringEntries(monday);
        EXPECT_EQ(DayAsWritten(monday), rows[i][2]) << "a second time adds nothing";
    }
    EXPECT_GE(fixedRules, 1) << "an example of a rule with a fixed time";
}

} // namespace
