// What the help pages say the document does, held against the document itself: the status bar of the plan the
// tutorial has the user make, and the deadline a new task or category is proposed.
#include <gtest/gtest.h>
#include <cmath>
#include <regex>
#include <string>
#include <vector>
#include "core/DateTime.h"
#include "core/Resource.h"
#include "model/Category.h"
#include "model/TaskCard.h"
#include "document/CQuorvelantDoc.h"
#include "support/HelpPages.h"
#include "support/Sandbox.h"
#include "tests/document/DocumentTestSupport.h"

using document_test::RecordingWindow;
using document_test::ScriptedUI;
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

    RecordingWindow main;
    ScriptedUI ui;
    CQuorvelantDoc doc;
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

} // namespace
