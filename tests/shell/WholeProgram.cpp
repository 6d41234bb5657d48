/*
 * Drives the real main frame as a user does and checks every pane against what the saved plan file
 * gives. SetUp clears the program's registry key and options and fixes the clock. Fixture copies a
 * plan, edited if asked, into a temporary folder, and Start opens it as a command line would. Each
 * action posts input messages and calls RunAction, which pumps them while a ModalDriver guards
 * against dialogs nobody armed for. ExpectPanesShowTheSavedPlan saves the plan, reads the filters
 * and sort the program shows, captures the panes, and rebuilds the same lines from a fresh load of
 * the file, so both sides must use one line format. The context-menu helpers pass the wanted
 * command to a timer callback through file-level variables.
 */
#include "tests/shell/WholeProgram.h"

#include <commctrl.h>
#include <algorithm>
#include <cmath>
#include <cwctype>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include "core/Clock.h"
#include "core/CommandLine.h"
#include "core/DateTime.h"
#include "core/Locale.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "kit/ListView.h"
#include "kit/StatusBar.h"
#include "kit/TreeView.h"
#include "model/Category.h"
#include "model/DataManager.h"
#include "model/DateHelpers.h"
#include "model/FilterInfo.h"
#include "model/Person.h"
#include "model/TaskPlanEntry.h"
#include "shell/CTrayIconImpl.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "views/DayListRules.h"
#include "views/TaskSortPredicate.h"

namespace whole_program {
namespace {

// Deleted in SetUp and TearDown, so each run starts and ends without stored settings.
const wchar_t kProductKey[] = L"Software\\Quorvelant\\Quorvelant";
// Index of the status bar pane that holds the summary.
constexpr int kSummaryPane = 1;
// How long, in milliseconds, a dialog that no driver was armed for stays open before it is ended.
constexpr DWORD kUnexpectedBoxMs = 4000;

// Puts '|' between the parts and none at the ends: {"7", "-1", "Work"} gives "7|-1|Work".
std::wstring Join(std::initializer_list<std::wstring> parts)
{
    std::wstring line;
    bool first = true;
    for (const std::wstring& part : parts) {
        if (!first)
            line += L'|';
        line += part;
        first = false;
    }
    return line;
}

std::wstring Number(long long value)
{
    return std::to_wstring(value);
}

// Keeps the whole day of a date value by rounding down: 45358.75 gives "45358", and -0.25 gives
// "-1".
std::wstring Day(double date)
{
    return Number(static_cast<long long>(std::floor(date)));
}

// Sorting makes each comparison independent of the order in which items were walked or inserted.
std::vector<std::wstring> Sorted(std::vector<std::wstring> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Every item of a tree control as "data|parent data|text" (a top-level item's parent is -1).
std::vector<std::wstring> TreeLines(HWND window)
{
    kit::TreeView tree(window);
    std::vector<std::wstring> lines;
    std::function<void(HTREEITEM, long long)> walk = [&](HTREEITEM first, long long parent) {
        for (HTREEITEM item = first; item; item = tree.NextSibling(item)) {
            long long id = static_cast<long long>(tree.ItemData(item));
            lines.push_back(Join({Number(id), Number(parent), tree.ItemText(item)}));
            // Depth first: each item's data becomes the parent field of its children's lines.
            walk(tree.Child(item), id);
        }
    };
    walk(tree.Root(), -1);
    return Sorted(lines);
}

std::wstring TaskRowLine(int id, int image, const std::vector<std::wstring>& cells)
{
    // Lines have the form "id|image|cell|...", the same for shown rows and expected rows.
    std::wstring line = Number(id) + L"|" + Number(image);
    for (const std::wstring& cell : cells)
        line += L"|" + cell;
    return line;
}

std::vector<std::wstring> ExpectedCells(const TaskCard& task)
{
    // Cells in the list's column order; a task without an original estimation gives an empty cell
    // there.
    return {task.GetName(),
            Locale::FormatNumber(task.GetEstimation()),
            Locale::FormatNumber(task.GetSpentHours()),
            Locale::FormatNumber(task.GetPlannedHours()),
            task.HasOriginalEstimation() ? Locale::FormatNumber(task.GetOriginalEstimation()) : EString(),
            task.GetImportanceText(),
            task.GetDeadlineText(),
            task.GetStatusText(),
            task.GetCategoryPath()};
}

// Minute 555 gives the start "09:15". Any nonzero completed value is written as 1.
std::wstring GridLine(int entryId, double day, int minuteOfDay, int minutes, const std::wstring& name, int completed)
{
    wchar_t start[16];
    swprintf(start, 16, L"%02d:%02d", minuteOfDay / 60, minuteOfDay % 60);
    return Join({Number(entryId), Day(day), start, Number(minutes), name, Number(completed ? 1 : 0)});
}

} // namespace

// Reads each run of digits, keeping a dot only when a digit follows it: "3 entries, 2.50 hours."
// gives 3 and 2.5. A minus sign is not read, so "-4" gives 4.
std::vector<double> NumbersIn(const std::wstring& text)
{
    std::vector<double> numbers;
    for (size_t i = 0; i < text.size();) {
        if (!std::iswdigit(text[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && (std::iswdigit(text[end]) || (text[end] == L'.' && end + 1 < text.size() &&
                                                                   std::iswdigit(text[end + 1]))))
            ++end;
        numbers.push_back(std::stod(text.substr(i, end - i)));
        i = end;
    }
    return numbers;
}


// ---- Reading the panes --------------------------------------------------------------------------------------

ShownState ReadShownState(CMainFrame& frame)
{
    ShownState state;
    kit::TreeView tree(frame.GetCategoryTree().m_hWnd);
    HTREEITEM selected = tree.Selection();
    // No selection reads as category 0.
    state.category = selected ? static_cast<int>(tree.ItemData(selected)) : 0;
    // The combo's current index, as CB_GETCURSEL answers it, which is -1 when nothing is chosen.
    auto choice = [&](UINT id) { return static_cast<int>(SendMessageW(frame.GetFilterBox(id), CB_GETCURSEL, 0, 0)); };
    state.statusFilter = choice(IDC_STATUS_FILTER);
    state.deadlineFilter = choice(IDC_DEADLINE_FILTER);
    state.priorityFilter = choice(IDC_PRIORITY_FILTER);
    // The order the header's arrow shows; before any arrow, the list's own.
    state.sortColumn = frame.GetTaskList().GetSortColumn();
    state.sortDirection = frame.GetTaskList().GetSortDirection();
    // An Up arrow maps to direction 1 and any other arrow to 0, replacing the list's own values.
    if (auto arrow = kit::ListView(frame.GetTaskList().m_hWnd).SortIndicator()) {
        state.sortColumn = arrow->first;
        state.sortDirection = arrow->second == kit::SortArrow::Up ? 1 : 0;
    }
    state.transparentCategories = frame.GetDocument().GetTransparentCategories();
    state.lowPriorityTasks = frame.GetDocument().GetShowLowPriority();
    state.calendarStatusFilter = Options::GetStatusFilterOnCalendar();
    state.calendarDateFilter = Options::GetDateFilterOnCalendar();
    CDailyPlanView& plan = frame.GetDailyPlan();
    state.summaryDay = std::floor(plan.GetDate());
    state.dayListShown = plan.IsListShown() != 0;
    // The day list shows a single day; the grid's planner settings give its first day and day
    // count instead.
    if (state.dayListShown) {
        state.firstDay = std::floor(plan.GetDate());
        state.dayCount = 1;
    } else {
        state.firstDay = static_cast<double>(plan.GetGrid().GetPlanner().settings.FirstDay());
        state.dayCount = plan.GetGrid().GetPlanner().settings.DayCount();
    }
    return state;
}

PaneSnapshot TakeSnapshot(CMainFrame& frame)
{
    PaneSnapshot shown;

    CQuorvelantView& view = frame.GetTaskList();
    kit::ListView list(view.m_hWnd);
    // One line per list row: its task's ID, its image and the text of each column. A row without a
    // task gives ID 0, and a row without an image gives -1.
    for (int row = 0, count = list.ItemCount(); row < count; ++row) {
        std::vector<std::wstring> cells;
        for (int column = 0; column < CQuorvelantView::kColumnCount; ++column)
            cells.push_back(list.ItemText(row, column));
        const TaskCard* task = view.RowTask(row);
        shown.taskRows.push_back(TaskRowLine(task ? task->GetId() : 0, list.ItemImage(row).value_or(-1), cells));
    }

    HWND tree = frame.GetCategoryTree().m_hWnd;
    shown.categories = TreeLines(tree);
    HTREEITEM selected = kit::TreeView(tree).Selection();
    // No selection gives -1 here, unlike ReadShownState's 0.
    shown.selectedCategory = selected ? static_cast<int>(kit::TreeView(tree).ItemData(selected)) : -1;
    shown.people = TreeLines(frame.GetPeople().m_hWnd);

    CDailyPlanView& plan = frame.GetDailyPlan();
    if (plan.IsListShown()) {
        // Each day-list row becomes its item data, every column's text, then 1 or 0 for its check
        // box.
        kit::ListView rows(plan.GetList().GetList().m_hWnd);
        for (int row = 0, count = rows.ItemCount(); row < count; ++row) {
            std::wstring line = Number(static_cast<long long>(rows.ItemData(row)));
            for (int column = 0; column < DayListRules::ColumnCount; ++column)
                line += L"|" + rows.ItemText(row, column);
            line += L"|" + Number(rows.IsChecked(row) ? 1 : 0);
            shown.dailyPlan.push_back(line);
        }
    } else {
        for (const PlannerItem& item : plan.GetGrid().GetPlanner().settings.Items())
            shown.dailyPlan.push_back(GridLine(item.entryId, item.start.Date(), item.start.MinuteOfDay(), item.length,
                                               item.name, item.completed));
    }
    shown.dailyPlan = Sorted(shown.dailyPlan);

    CCalendarView& calendar = frame.GetCalendar();
    const CalendarImage& image = calendar.GetImage();
    const std::vector<TaskCard>& tasks = calendar.GetTasks();
    shown.calendar.push_back(Join({L"range", Day(image.GetFirstDay()), Day(image.GetLastDay())}));
    shown.calendar.push_back(Join({L"marker", Day(image.GetMarkerDate())}));
    std::vector<std::wstring> boxes;
    for (const TaskCard& task : tasks)
        boxes.push_back(Join({L"task", Number(task.GetId()), task.GetName(), Day(task.GetDeadline())}));
    for (int group : {PlanItemsMan::kPlan, PlanItemsMan::kReality}) {
        for (const auto& [number, item] : image.GetItems(group)) {
            // Item numbers count the calendar's tasks from 1, so number 2 maps to tasks[1]'s ID. A
            // number outside that range is kept negated: number 5 with 3 tasks gives -5, which no
            // expected line carries.
            int id = number >= 1 && static_cast<size_t>(number) <= tasks.size() ? tasks[number - 1].GetId() : -number;
            boxes.push_back(Join({group == PlanItemsMan::kPlan ? L"plan" : L"reality", Number(id), Day(item.day)}));
        }
    }
    boxes = Sorted(boxes);
    shown.calendar.insert(shown.calendar.end(), boxes.begin(), boxes.end());

    HWND bar = GetDlgItem(frame.m_hWnd, kit::MultiPaneStatusBar::kDefaultId);
    // The length is in the low word. The buffer gets one more character for the terminating null,
    // and the string is cut back to what was written.
    int length = LOWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, kSummaryPane, 0));
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(bar, SB_GETTEXTW, kSummaryPane, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(wcslen(text.c_str()));
    shown.summary = text;
    return shown;
}

// ---- What the saved plan gives ------------------------------------------------------------------------------

PaneSnapshot ExpectedFromPlan(const std::wstring& planPath, const ShownState& state)
{
    PaneSnapshot expected;
    // A fresh store loaded from the file, so the expected lines come from what was saved, not from
    // the program's memory.
    DataManager store;
    store.Load(planPath.c_str());

    // The same filter and category as the list, taken from the shown state.
    FilterInfo filter(state.statusFilter, state.deadlineFilter, state.priorityFilter, state.category);
    std::vector<TaskCard> rows;
    store.GetTasks(state.category, rows, filter, state.transparentCategories, state.lowPriorityTasks, 1);
    // The rows are ordered by the same predicate and the same column and direction that the list
    // shows.
    std::sort(rows.begin(), rows.end(), TaskSortPredicate(state.sortColumn, state.sortDirection));
    for (const TaskCard& task : rows)
        expected.taskRows.push_back(TaskRowLine(task.GetId(), task.GetStatusIcon(task.HasRecurrence()),
                                                ExpectedCells(task)));

    // The root's line has data 0, no parent, and the translated root name.
    expected.categories.push_back(Join({L"0", L"-1", Resource::Translate(L"RootName")}));
    // Under all statuses or completed only, every category is listed. Otherwise a category that is
    // not open is skipped together with its whole subtree, because the skip comes before the
    // recursion.
    bool allShown = state.statusFilter == FilterInfo::AllStatuses || state.statusFilter == FilterInfo::CompletedOnly;
    std::function<void(int)> categories = [&](int parent) {
        std::vector<Category> children;
        store.GetSubCategories(parent, children);
        for (const Category& child : children) {
            if (!allShown && child.GetStatus() != Category::Open)
                continue;
            expected.categories.push_back(Join({Number(child.GetId()), Number(parent), child.GetName()}));
            categories(child.GetId());
        }
    };
    categories(0);
    expected.categories = Sorted(expected.categories);

    std::function<void(int, int)> people = [&](int group, int parent) {
        std::vector<Person> members;
        store.GetPersons(group, members);
        for (const Person& person : members) {
            expected.people.push_back(Join({Number(person.GetId()), Number(parent), person.GetDisplayName()}));
            // Each person's ID serves both as the group that holds their members and as the parent
            // field of those members' lines.
            people(person.GetId(), person.GetId());
        }
    };
    people(0, -1);
    expected.people = Sorted(expected.people);

    // Covers the days the daily plan shows: one for the day list, the grid's range otherwise.
    for (int offset = 0; offset < state.dayCount; ++offset) {
        double day = state.firstDay + offset;
        std::vector<TaskPlanEntry> entries;
        store.GetPlanEntries(day, entries);
        for (const TaskPlanEntry& entry : entries) {
            if (state.dayListShown) {
                expected.dailyPlan.push_back(Join({Number(entry.GetId()), entry.GetName(), entry.GetStartText(),
                                                   entry.GetEndText(), entry.GetDurationText(),
                                                   entry.GetTask().GetImportanceText(),
                                                   entry.GetSingleLineDescription(),
                                                   Number(entry.IsCompleted() ? 1 : 0)}));
            } else {
                // Duration is rounded to seconds, then cut to whole minutes, and never goes below
                // 0: 90.4 minutes gives 5424 seconds, so 90. The start is the time of day times
                // 1440, rounded: 0.3854 gives 555. A value that rounds to 1440 wraps to 0.
                long long seconds = std::llround(entry.GetDurationMinutes() * 60.0);
                int startMinute = static_cast<int>(std::llround(GetTimeOfDay(entry.GetStart()) * 1440.0)) % 1440;
                expected.dailyPlan.push_back(GridLine(entry.GetId(), day, startMinute,
                                                      static_cast<int>(std::max(0LL, seconds / 60)), entry.GetName(),
                                                      entry.IsCompleted()));
            }
        }
    }
    expected.dailyPlan = Sorted(expected.dailyPlan);

    // The calendar: the list's tasks and those of its own (wider) filter, each once.
    FilterInfo calendarFilter(state.calendarStatusFilter ? state.statusFilter : 0,
                              state.calendarDateFilter ? state.deadlineFilter : 0, state.priorityFilter,
                              state.category);
    // The calendar keeps the list's status and deadline filters only where its options say so, and
    // 0 otherwise. Its date range comes from that filter.
    double first = 0, last = 0;
    store.GetTimelineRange(state.category, calendarFilter, first, last);
    expected.calendar.push_back(Join({L"range", Day(first), Day(last)}));
    double marker = 0;
    // The marker is the current category's deadline. The root, category 0, has none, so its marker
    // day is 0.
    if (state.category > 0) {
        Category current;
        store.GetCategory(state.category, current);
        marker = current.GetDeadline();
    }
    expected.calendar.push_back(Join({L"marker", Day(marker)}));
    std::vector<TaskCard> wider;
    store.GetTasks(state.category, wider, calendarFilter, state.transparentCategories, state.lowPriorityTasks, 1);
    // Keyed by ID, and emplace keeps the first card. A task that is in both sets therefore uses
    // the list's card, and the boxes come out in ID order.
    std::map<int, TaskCard> feed;
    for (const TaskCard& task : rows)
        feed.emplace(task.GetId(), task);
    for (const TaskCard& task : wider)
        feed.emplace(task.GetId(), task);
    std::vector<std::wstring> boxes;
    // Compares whole days only, so a deadline late on the last day still counts.
    auto inRange = [&](double day) { return std::floor(day) >= std::floor(first) && std::floor(day) <= std::floor(last); };
    for (auto& [id, task] : feed) {
        boxes.push_back(Join({L"task", Number(id), task.GetName(), Day(task.GetDeadline())}));
        if (inRange(task.GetDeadline()))
            boxes.push_back(Join({L"plan", Number(id), Day(task.GetDeadline())}));
        // A reality box appears only for a completed task whose last plan date is nonzero and
        // falls in the range.
        if (task.GetStatus() == TaskCard::Completed) {
            double lastPlan = store.GetLastPlanDate(id);
            if (lastPlan != 0 && inRange(lastPlan))
                boxes.push_back(Join({L"reality", Number(id), Day(lastPlan)}));
        }
    }
    boxes = Sorted(boxes);
    expected.calendar.insert(expected.calendar.end(), boxes.begin(), boxes.end());

    // The summary's numbers: the shown day's entries and hours, the filtered tasks and their estimation.
    std::vector<TaskPlanEntry> today;
    store.GetPlanEntries(state.summaryDay, today);
    double hours = 0;
    for (const TaskPlanEntry& entry : today)
        hours += entry.GetDurationHours();
    double estimation = 0;
    std::vector<TaskCard> counted;
    // The estimation total passes fixed flags 1 and 1 rather than the shown state's category and
    // priority flags.
    store.GetTasks(state.category, counted, filter, 1, 1, 0);
    for (const TaskCard& task : counted)
        estimation += task.GetEstimation();
    wchar_t summary[160];
    // Only the numbers in this text are compared, so the wording here need not match the
    // program's.
    swprintf(summary, 160, L"%d entries, %.2f hours; %d tasks, %.2f hours", static_cast<int>(today.size()), hours,
             store.CountTasks(state.category, filter), estimation);
    expected.summary = summary;
    return expected;
}

// ---- The fixture ------------------------------------------------------------------------------------------------

double WholeProgram::JourneyNow()
{
    // A fixed moment, so the program's today is the same on every run.
    return DateTime(2024, 3, 7, 8, 0, 0).GetValue();
}

void WholeProgram::SetUp()
{
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES | ICC_COOL_CLASSES | ICC_LISTVIEW_CLASSES |
                                              ICC_TREEVIEW_CLASSES | ICC_DATE_CLASSES};
    InitCommonControlsEx(&icc);
    // Removes settings left by earlier runs before the options below are written.
    RegDeleteTreeW(HKEY_CURRENT_USER, kProductKey);
    // Every task passes the filters at the start; no tip, no autosave and no tray icon get in the way.
    Options::SetFilterField(0);
    Options::SetDeadlineFilterField(0);
    Options::SetPriorityFilterField(0);
    Options::SetShowTipOnSturtup(0);
    Options::SetAutoSave(0);
    // Replaced with a function that answers TRUE without showing anything. The previous function
    // is kept so TearDown can put it back.
    m_previousTray = SetTrayNotifyFunction([](DWORD, NOTIFYICONDATAW*) { return TRUE; });
    Clock::Fix(JourneyNow());
    m_folder = testing_support::MakeTempFolder(L"journey");
}

void WholeProgram::TearDown()
{
    // The window may already be gone if a journey closed it.
    if (m_frame && m_frame->m_hWnd)
        DestroyWindow(*m_frame);
    m_frame.reset();
    Clock::Release();
    SetTrayNotifyFunction(std::move(m_previousTray));
    RegDeleteTreeW(HKEY_CURRENT_USER, kProductKey);
}

std::wstring WholeProgram::Fixture(const wchar_t* name, const wchar_t* copyName,
                                   const std::function<void(std::string&)>& edit)
{
    // Read as raw bytes, so an edit can change the file exactly as stored.
    std::string plan = testing_support::ReadFileBytes(testing_support::ExecutableFolder() + L"\\fixtures\\" + name);
    EXPECT_FALSE(plan.empty()) << "the plan fixture is beside the tests";
    if (edit)
        edit(plan);
    // copyName lets one fixture be written under a different file name.
    std::wstring target = m_folder + L"\\" + (copyName ? copyName : name);
    testing_support::WriteFileBytes(target, plan);
    return target;
}

void WholeProgram::Start(const std::wstring& planPath)
{
    m_frame = std::make_unique<CMainFrame>();
    CommandLine line;
    // The plan path is parsed as the program's command line, so startup picks it as a launch from
    // a shortcut would.
    line.Parse(planPath.c_str());
    m_frame->GetDocument().ChooseStartupDocument(line);
    ASSERT_NE(m_frame->CreateMainWindow(), nullptr);
    // The test ends the loop, not the window.
    m_frame->SetQuitOnDestroy(-1);
    CMainFrame* frame = m_frame.get();
    std::wstring title = planPath + L" - Quorvelant";
    // The title equals "path - Quorvelant" only once the plan is loaded and unchanged; a changed
    // plan's title has a star, as TitleFor shows.
    ASSERT_TRUE(testing_support::PumpUntil(
        [&] { return frame->IsVisible() && testing_support::WindowText(*frame) == title; }))
        << "the program shows the plan it was started with";
    // The day picker starts on the system's date; the program's today is the clock's.
    m_frame->GetDailyPlan().SetDate(JourneyNow(), 1);
    testing_support::PumpPending();
}

// ---- What a user does -------------------------------------------------------------------------------------

namespace {

// Holds modifier keys down (as the program reads them) for its lifetime.
class HeldKeys {
public:
    // Copies the thread's key state and sets the high bit, 0x80, of each held key so GetKeyState
    // reports it as down. The destructor puts the saved state back; copying is deleted so the
    // state is restored only once.
    explicit HeldKeys(const std::vector<int>& keys)
    {
        GetKeyboardState(m_saved);
        BYTE state[256];
        memcpy(state, m_saved, sizeof(state));
        for (int key : keys)
            state[key] = 0x80;
        SetKeyboardState(state);
    }
    ~HeldKeys() { SetKeyboardState(m_saved); }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    BYTE m_saved[256];
};

// Runs the messages an action posted. A box or dialog the journey did not arm a driver for is ended after a while
// and fails the journey, rather than wait for ever.
void RunAction()
{
    // Arms a driver with the timeout only when none is armed, so it guards just this pump and is
    // destroyed on return.
    std::optional<testing_support::ModalDriver> unexpected;
    if (!testing_support::ModalDriver::IsArmed())
        unexpected.emplace(kUnexpectedBoxMs);
    testing_support::PumpPending();
}

} // namespace

void WholeProgram::Command(UINT id)
{
    // Posted, so the handler runs inside RunAction's pump, where the unexpected-dialog guard
    // applies.
    PostMessageW(*m_frame, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    RunAction();
}

void WholeProgram::Key(UINT vk, const std::vector<int>& held)
{
    // Keys go to the window that holds the focus, as real typing would.
    HWND target = GetFocus();
    EXPECT_NE(target, nullptr) << "a window of the program holds the focus";
    HeldKeys keys(held);
    UINT scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
    // lParam holds a repeat count of 1 and the scan code in bits 16 to 23. Key-up also sets bits
    // 30 and 31, previous state and transition.
    PostMessageW(target, WM_KEYDOWN, vk, static_cast<LPARAM>(1 | (scan << 16)));
    PostMessageW(target, WM_KEYUP, vk, static_cast<LPARAM>(1 | (scan << 16) | 0xC0000000u));
    RunAction();
}

void WholeProgram::Click(HWND window, POINT client, const std::vector<int>& held)
{
    POINT screen = client;
    ClientToScreen(window, &screen);
    // The cursor is put at the same point as the posted coordinates.
    SetCursorPos(screen.x, screen.y);
    HeldKeys keys(held);
    WPARAM modifiers = 0;
    for (int key : held)
        modifiers |= key == VK_CONTROL ? MK_CONTROL : key == VK_SHIFT ? MK_SHIFT : 0;
    LPARAM at = MAKELPARAM(client.x, client.y);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON | modifiers, at);
    PostMessageW(window, WM_LBUTTONUP, modifiers, at);
    RunAction();
}

void WholeProgram::DoubleClick(HWND window, POINT client)
{
    // Gives the system's order for a double click: down, up, double-click, up.
    Click(window, client);
    LPARAM at = MAKELPARAM(client.x, client.y);
    PostMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageW(window, WM_LBUTTONUP, 0, at);
    RunAction();
}

HTREEITEM WholeProgram::CategoryItem(int categoryId)
{
    kit::TreeView tree(Tree());
    HTREEITEM found = nullptr;
    std::function<void(HTREEITEM)> walk = [&](HTREEITEM first) {
        // Depth first, keeping the first match. The !found test also ends the sibling loops above
        // once a deeper call has found the item.
        for (HTREEITEM item = first; item && !found; item = tree.NextSibling(item)) {
            if (static_cast<int>(tree.ItemData(item)) == categoryId) {
                found = item;
                return;
            }
            walk(tree.Child(item));
        }
    };
    walk(tree.Root());
    EXPECT_NE(found, nullptr) << "the tree shows category " << categoryId;
    return found;
}

POINT WholeProgram::CategoryPoint(int categoryId)
{
    kit::TreeView tree(Tree());
    HTREEITEM found = CategoryItem(categoryId);
    // Not found gives (0, 0); CategoryItem has already recorded the failure.
    if (!found)
        return POINT{0, 0};
    tree.EnsureVisible(found);
    RECT text = tree.ItemRect(found, true).value_or(RECT{});
    // The centre of the item's text, scrolled into view first.
    return POINT{(text.left + text.right) / 2, (text.top + text.bottom) / 2};
}

void WholeProgram::ClickCategory(int categoryId)
{
    Click(Tree(), CategoryPoint(categoryId));
}

POINT WholeProgram::RowPoint(int taskId)
{
    kit::ListView list(TaskList());
    int row = m_frame->GetTaskList().RowOfTask(taskId);
    EXPECT_GE(row, 0) << "the list shows task " << taskId;
    list.EnsureVisible(row);
    RECT label = list.ItemRect(row, LVIR_LABEL).value_or(RECT{});
    // The centre of the row's label, after scrolling the row into view.
    return POINT{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
}

void WholeProgram::ClickRow(int taskId, bool addToSelection)
{
    kit::ListView list(TaskList());
    int row = m_frame->GetTaskList().RowOfTask(taskId);
    EXPECT_GE(row, 0) << "the list shows task " << taskId;
    list.EnsureVisible(row);
    // On the row's icon: a click on the name of a row that is selected already would start renaming it.
    RECT icon = list.ItemRect(row, LVIR_ICON).value_or(RECT{});
    POINT at{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
    if (addToSelection)
        Click(TaskList(), at, {VK_CONTROL});
    else
        Click(TaskList(), at);
}

void WholeProgram::ChooseFilter(UINT boxId, int index)
{
    HWND box = m_frame->GetFilterBox(boxId);
    // CB_SETCURSEL sends no notification, so the selection-end notice is sent to the box's parent
    // as a user's choice would send it.
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(boxId, CBN_SELENDOK), reinterpret_cast<LPARAM>(box));
    RunAction();
}

namespace {

// The command to choose in the next context menu, and whether it was found.
UINT s_menuCommand = 0;
bool s_menuChosen = false;
// Counts timer ticks while no menu is visible.
int s_menuTicks = 0;
// 150 ticks of 30 ms, about 4.5 seconds before the search gives up.
constexpr int kMenuTicks = 150;

// Looks for the popup menu every 30 ms; once it is up, walks down to the command with the arrow keys and chooses
// it, as a user does with the keyboard.
void CALLBACK ChooseInMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
    // "#32768" is the system's window class for popup menus.
    HWND menuWindow = FindWindowW(L"#32768", nullptr);
    if (!menuWindow || !IsWindowVisible(menuWindow)) {
        // Gives up after kMenuTicks; s_menuChosen stays false, so ChooseFromContextMenu reports a
        // failure.
        if (++s_menuTicks > kMenuTicks)
            KillTimer(nullptr, timer);
        return;
    }
    KillTimer(nullptr, timer);
    auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    // Counts the items that are not separators, up to and including the target. With nothing
    // highlighted, the first Down highlights the first item, so the third such item needs three
    // presses.
    int steps = 0;
    for (int i = 0, count = GetMenuItemCount(menu); i < count; ++i) {
        UINT id = GetMenuItemID(menu, i);
        if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR)
            continue;
        ++steps;
        if (id == s_menuCommand) {
            s_menuChosen = true;
            break;
        }
    }
    if (!s_menuChosen) {
        // The command is not offered: closing the menu keeps the action from stalling, and
        // s_menuChosen stays false.
        EndMenu();
        return;
    }
    for (int i = 0; i < steps; ++i) {
        PostMessageW(menuWindow, WM_KEYDOWN, VK_DOWN, 1);
        PostMessageW(menuWindow, WM_KEYUP, VK_DOWN, static_cast<LPARAM>(0xC0000001u));
    }
    PostMessageW(menuWindow, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(menuWindow, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001u));
}

} // namespace

void WholeProgram::ChooseFromContextMenu(HWND window, POINT client, UINT command)
{
    s_menuCommand = command;
    s_menuChosen = false;
    s_menuTicks = 0;
    // A thread timer with no window, set before the click, so it is already running when the menu
    // comes up. The callback receives its ID, which KillTimer needs.
    SetTimer(nullptr, 0, 30, ChooseInMenu);
    POINT screen = client;
    ClientToScreen(window, &screen);
    SetCursorPos(screen.x, screen.y);
    LPARAM at = MAKELPARAM(client.x, client.y);
    PostMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, at);
    PostMessageW(window, WM_RBUTTONUP, 0, at);
    RunAction();
    EXPECT_TRUE(s_menuChosen) << "the context menu offered command " << command;
}

namespace {

// Opens the popups of the menu down to the one holding the command, each as the user's click opens it; answers
// that popup, or null when no popup holds the command.
HMENU OpenPopupHolding(HWND frame, HMENU menu, UINT command)
{
    for (int i = 0, count = GetMenuItemCount(menu); i < count; ++i) {
        HMENU sub = GetSubMenu(menu, i);
        // Looking up the command inside a popup also searches that popup's nested popups and
        // answers -1 when it is absent, so only a branch that holds the command is entered.
        if (!sub || GetMenuState(sub, command, MF_BYCOMMAND) == static_cast<UINT>(-1))
            continue;
        // Sends the notice a popup gets before it is shown, so the frame sets enabled and checked
        // states as it would for a user. FALSE marks it as not the system menu.
        SendMessageW(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(i, FALSE));
        if (HMENU deeper = OpenPopupHolding(frame, sub, command))
            return deeper;
        // No deeper popup holds the command, so this popup holds it directly.
        return sub;
    }
    return nullptr;
}

} // namespace

UINT WholeProgram::MenuItemState(UINT command)
{
    // Runs pending messages first, so the state reflects the last action.
    testing_support::PumpPending();
    HMENU popup = OpenPopupHolding(*m_frame, GetMenu(*m_frame), command);
    EXPECT_NE(popup, nullptr) << "the menu holds command " << command;
    // A missing command reads as grayed, so ChooseFromMenu does not send it.
    return popup ? GetMenuState(popup, command, MF_BYCOMMAND) : static_cast<UINT>(MF_GRAYED);
}

bool WholeProgram::ChooseFromMenu(UINT command)
{
    // A grayed or disabled item cannot be clicked, so no command is posted and the caller learns
    // it was refused.
    if (MenuItemState(command) & (MF_GRAYED | MF_DISABLED))
        return false;
    Command(command);
    return true;
}

void WholeProgram::MovePointer(HWND window, POINT client)
{
    POINT screen = client;
    ClientToScreen(window, &screen);
    SetCursorPos(screen.x, screen.y);
    // wParam 0 means no button or key is held while the pointer moves.
    PostMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    RunAction();
}

void WholeProgram::ClickCloseBox(int pane)
{
    kit::DockPane* window = m_frame->Pane(pane);
    ASSERT_NE(window, nullptr);
    RECT close = window->CloseButtonRect();
    RECT place{};
    GetWindowRect(*window, &place);
    // The close button's rectangle is relative to the pane window's top-left corner, so the
    // window's screen position is added to get a screen point.
    POINT screen{place.left + (close.left + close.right) / 2, place.top + (close.top + close.bottom) / 2};
    SetCursorPos(screen.x, screen.y);
    LPARAM at = MAKELPARAM(screen.x, screen.y);
    // Non-client mouse messages carry screen coordinates and a hit-test code. The code is taken
    // from the window itself, as the system does before it posts them.
    WPARAM hit = static_cast<WPARAM>(SendMessageW(*window, WM_NCHITTEST, 0, at));
    PostMessageW(*window, WM_NCLBUTTONDOWN, hit, at);
    PostMessageW(*window, WM_NCLBUTTONUP, hit, at);
    RunAction();
}

// ---- What a user sees -------------------------------------------------------------------------------------

std::vector<int> WholeProgram::RowIds()
{
    std::vector<int> ids;
    CQuorvelantView& view = m_frame->GetTaskList();
    for (int row = 0, count = kit::ListView(view.m_hWnd).ItemCount(); row < count; ++row)
        ids.push_back(view.RowTask(row) ? view.RowTask(row)->GetId() : 0);
    return ids;
}

std::wstring WholeProgram::Cell(int taskId, int column)
{
    int row = m_frame->GetTaskList().RowOfTask(taskId);
    // A task with no row gives "(no row)" rather than failing, so the caller's comparison shows
    // it.
    return row < 0 ? std::wstring(L"(no row)") : kit::ListView(TaskList()).ItemText(row, column);
}

std::wstring WholeProgram::Summary()
{
    return TakeSnapshot(*m_frame).summary;
}

void WholeProgram::ExpectTaskListPainted(const std::string& step)
{
    SCOPED_TRACE(step);
    testing_support::PumpPending();
    kit::ListView list(TaskList());
    ASSERT_TRUE(IsWindowVisible(list.m_hWnd));
    ASSERT_GT(list.ItemCount(), 0) << "the list shows rows to look at";
    testing_support::WindowImage shown = testing_support::CaptureAsShown(list.m_hWnd);
    ASSERT_FALSE(shown.Empty());
    HWND header = reinterpret_cast<HWND>(SendMessageW(list.m_hWnd, LVM_GETHEADER, 0, 0));
    ASSERT_TRUE(header && IsWindowVisible(header)) << "the list has its header";
    RECT headerRect{};
    GetWindowRect(header, &headerRect);
    // Converts the header's screen rectangle to the list's client coordinates, the frame the image
    // is counted in.
    MapWindowPoints(nullptr, list.m_hWnd, reinterpret_cast<POINT*>(&headerRect), 2);
    EXPECT_GT(headerRect.bottom - headerRect.top, 10) << "the header keeps its height";
    // At least 41 dark pixels in the header and 21 in the first row's label count as painted text.
    EXPECT_GT(shown.CountDarkInClient(headerRect), 40) << "the header's titles are painted";
    RECT first = list.ItemRect(0, LVIR_LABEL).value_or(RECT{});
    EXPECT_GT(shown.CountDarkInClient(first), 20) << "the first row's name is painted";
    RECT last = list.ItemRect(list.ItemCount() - 1, LVIR_BOUNDS).value_or(RECT{});
    RECT client{};
    GetClientRect(list.m_hWnd, &client);
    // The area below the last row: 2 pixels in from the left, right and last row, at most 400
    // wide, stopping 20 pixels above the bottom.
    RECT body{client.left + 2, last.bottom + 2, std::min<LONG>(client.right, 400) - 2, client.bottom - 20};
    int area = (body.right - body.left) * (body.bottom - body.top);
    ASSERT_GT(area, 0) << "the list has room below its rows";
    // More than 90% of that area must be the window colour: 300 by 100 pixels needs over 27000.
    EXPECT_GT(shown.CountInClient(body, GetSysColor(COLOR_WINDOW)), area * 9 / 10)
        << "below the rows the list is the window colour";
    // HasFailure is true after any failure in the test so far. The file name turns each
    // non-alphanumeric character into '-', so "after sort" becomes "after-sort".
    if (HasFailure()) {
        std::wstring name(step.begin(), step.end());
        std::replace_if(name.begin(), name.end(), [](wchar_t c) { return !std::iswalnum(c); }, L'-');
        testing_support::SavePng(shown, testing_support::ScreenshotFolder() + L"\\" +
                                            testing_support::CurrentTestName() + L"-list-" + name + L".png");
    }
}

std::wstring WholeProgram::TitleFor(bool modified)
{
    std::wstring path = Doc().GetPathName().c_str();
    // A modified plan at Tasks.qrv gives "Tasks.qrv* - Quorvelant"; a plan with no path shows
    // "Untitled".
    return (path.empty() ? std::wstring(L"Untitled") : path) + (modified ? L"*" : L"") + L" - Quorvelant";
}

void WholeProgram::ExpectTitleShowsTheChangeFlag(const std::string& step)
{
    EXPECT_EQ(testing_support::WindowText(*m_frame), TitleFor(Doc().IsModified() != 0))
        << step << ": the title shows whether the plan has changes, as soon as it has them";
}

void WholeProgram::ExpectPanesShowTheSavedPlan(const std::string& step)
{
    SCOPED_TRACE(step);
    // Read before the save clears the flag, right after the step's messages ran.
    ExpectTitleShowsTheChangeFlag(step);
    {
        // A save that fails shows a box: the driver ends it and fails the test rather than wait for ever.
        testing_support::ModalDriver noBox;
        Command(ID_FILE_SAVE);
    }
    // A save that did not clear the flag ends the check here, since the comparisons below read the
    // file.
    ASSERT_FALSE(Doc().IsModified()) << "the plan was saved";
    ExpectTitleShowsTheChangeFlag("saved");
    // The state is read from the program's own controls, so the expected lines use the filters and
    // sort shown on screen.
    ShownState state = ReadShownState(*m_frame);
    PaneSnapshot shown = TakeSnapshot(*m_frame);
    PaneSnapshot expected = ExpectedFromPlan(Doc().GetPathName().c_str(), state);
    EXPECT_EQ(shown.taskRows, expected.taskRows) << "the task list";
    EXPECT_EQ(shown.categories, expected.categories) << "the category tree";
    EXPECT_EQ(shown.selectedCategory, Doc().GetCurrentCategory()) << "the tree's selection is the list's category";
    EXPECT_EQ(shown.people, expected.people) << "the people pane";
    EXPECT_EQ(shown.dailyPlan, expected.dailyPlan) << "the daily plan";
    EXPECT_EQ(shown.calendar, expected.calendar) << "the deadlines calendar";
    // The summary's numbers, whatever its wording: the day's entries and hours, the tasks and their estimation
    // (each shown to a tenth of an hour).
    std::vector<double> numbers = NumbersIn(shown.summary);
    std::vector<double> wanted = NumbersIn(expected.summary);
    ASSERT_GE(numbers.size(), 4u) << "the summary: " << testing::PrintToString(shown.summary);
    EXPECT_EQ(numbers[0], wanted[0]) << "the day's entries: " << testing::PrintToString(shown.summary);
    // 0.051 is just above the 0.05 that rounding to a tenth can introduce.
    EXPECT_NEAR(numbers[1], wanted[1], 0.051) << "the day's hours: " << testing::PrintToString(shown.summary);
    EXPECT_EQ(numbers[2], wanted[2]) << "the tasks: " << testing::PrintToString(shown.summary);
    EXPECT_NEAR(numbers[3], wanted[3], 0.051) << "the tasks' hours: " << testing::PrintToString(shown.summary);
}

void WholeProgram::Screenshot(const std::wstring& suffix)
{
    // Invalidates and repaints the frame and all its children, then pumps, so the screenshot shows
    // the current state.
    RedrawWindow(*m_frame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    testing_support::PumpPending();
    testing_support::SaveScreenshot(*m_frame, suffix);
}

} // namespace whole_program
