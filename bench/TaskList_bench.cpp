// The task list in the real main window on generated plans: opening a plan until the list is painted, the refill
// after an edit, Select All until the selection reaches the document, a re-sort by another column, and the
// priority of 1,000 selected tasks. Needs a display (scripts/run.sh starts one; or run it under xvfb-run).
//
//   TaskList_bench.exe [tasks ...]          (default 1,000 and 10,000)
//
// Goals at 10,000 tasks: open until painted under 1.5 s, the refill after an edit under 300 ms.
#include <windows.h>
#include <commctrl.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "bench/PlanGenerator.h"
#include "kit/ListView.h"
#include "kit/MessageLoop.h"
#include "shell/CMainFrame.h"
#include "document/IDocumentUI.h"
#include "support/Bench.h"

namespace {

// Every question answered No, nothing on the screen but the frame.
class QuietUI : public NoDocumentUI {
public:
    HWND main = nullptr;
    HWND GetMainWindow() override { return main; }
    int ShowMessage(const EString&, UINT) override { return IDNO; }
};

// Stands in for the category tree, which answers a load or a general change by selecting its category.
class TreeStandIn : public IObserver {
public:
    explicit TreeStandIn(CQuorvelantDoc& document) : document(document) {}
    void OnUpdate(ISubject*, int hint) override
    {
        if (hint == HintRefreshAll || hint == HintDocumentLoaded)
            document.Notify(this, HintCategorySelected);
    }
    CQuorvelantDoc& document;
};

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

std::wstring WritePlan(int tasks)
{
    bench::PlanShape shape;
    shape.tasks = tasks;
    std::string text;
    bench::GeneratePlan(shape, text);
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    std::wstring path = std::wstring(folder) + L"TaskListBench" + std::to_wstring(tasks) + L".qrv";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return path;
}

void Run(int taskCount)
{
    std::printf("-- the task list on a plan of %d tasks\n", taskCount);
    std::wstring path = WritePlan(taskCount);
    kit::MessageLoop loop;
    QuietUI ui;
    CMainFrame frame;
    if (!frame.CreateMainWindow()) {
        std::printf("no main window\n");
        return;
    }
    ui.main = frame;
    frame.SetUserInterface(&ui);
    frame.SetQuitOnDestroy(-1);
    ShowWindow(frame, SW_SHOW);
    Pump();
    CQuorvelantDoc& doc = frame.GetDocument();
    TreeStandIn tree(doc);
    doc.Attach(&tree);
    doc.SetStatusFilter(0);
    doc.SetDeadlineFilter(0);
    doc.SetPriorityFilter(0);
    CQuorvelantView& view = frame.GetTaskList();
    kit::ListView list(view.m_hWnd);

    double start = bench::Now();
    doc.OpenDocument(path);
    UpdateWindow(list);
    bench::Report("open until painted", 1, bench::Now() - start);
    std::printf("   %d rows\n", list.ItemCount());

    if (list.ItemCount() > 0) {
        const TaskCard* first = view.RowTask(0);
        TaskCard task;
        doc.GetTask(first->GetId(), task, 0);
        task.SetName(L"Renamed by the benchmark");
        doc.UpdateTask(task);
        start = bench::Now();
        doc.Notify(nullptr, HintCategorySelected);
        UpdateWindow(list);
        bench::Report("refill after an edit", 1, bench::Now() - start);
    }

    start = bench::Now();
    SendMessageW(view, WM_COMMAND, MAKEWPARAM(ID_EDIT_SELECT_ALL, 0), 0);
    Pump();
    view.FlushSelection();
    bench::Report("select all into the document", 1, bench::Now() - start);

    start = bench::Now();
    NMLISTVIEW click{};
    click.hdr.hwndFrom = list;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iSubItem = 6;
    SendMessageW(frame, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&click));
    UpdateWindow(list);
    bench::Report("re-sort by deadline", 1, bench::Now() - start);

    view.SelectRow(-1);
    for (int row = 0; row < 1000 && row < list.ItemCount(); ++row)
        view.SelectRow(row);
    Pump();
    start = bench::Now();
    SendMessageW(view, WM_COMMAND, MAKEWPARAM(ID_TASK_PRIORITY_C, 0), 0);
    UpdateWindow(list);
    bench::Report("priority of 1,000 tasks", 1, bench::Now() - start);

    doc.Detach(&tree);
    DestroyWindow(frame);
    Pump();
}

} // namespace

int RunBenchmark(int argc, char** argv)
{
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES | ICC_COOL_CLASSES | ICC_LISTVIEW_CLASSES |
                                              ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        if (int n = std::atoi(argv[i]); n > 0)
            sizes.push_back(n);
    if (sizes.empty())
        sizes = {1000, bench::kMediumPlanTasks};
    for (int size : sizes)
        Run(size);
    return 0;
}
