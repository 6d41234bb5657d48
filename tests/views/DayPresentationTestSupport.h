// Test doubles for the daily plan: a presentation on the day manager base whose rows are the shown day's plan
// entries and whose selection the test sets, an owner that records what a presentation posts and the timers it
// runs, a date selector, and the dialogs seam answered by the test.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "model/TaskPlanEntry.h"
#include "views/CDayManagerBase.h"
#include "views/DayPlanWindows.h"
#include "views/ICreatableWindow.h"
#include "views/IDateSelector.h"

namespace day_test {

// One message a window or an owner received.
struct Message {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// The pane as a presentation sees it, without a window: posts, sends and timers are recorded.
class RecordingOwner : public ICreatableWindow {
public:
    HWND window = nullptr;
    std::vector<Message> posted;
    std::vector<Message> sent;
    std::vector<std::pair<UINT_PTR, UINT>> timersSet;
    std::vector<UINT_PTR> timersKilled;

    HWND Create(HWND) override { return nullptr; }
    HWND GetHwnd() const override { return window; }
    LRESULT SendMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        sent.push_back(Message{message, wParam, lParam});
        return 0;
    }
    bool PostMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        posted.push_back(Message{message, wParam, lParam});
        return true;
    }
    bool KillTimer(UINT_PTR id) override
    {
        timersKilled.push_back(id);
        return true;
    }
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse) override
    {
        timersSet.push_back({id, elapse});
        return id;
    }
    void Clear()
    {
        posted.clear();
        sent.clear();
        timersSet.clear();
        timersKilled.clear();
    }
    // The commands posted (WM_COMMAND), as (command, notification code).
    std::vector<std::pair<UINT, UINT>> PostedCommands() const
    {
        std::vector<std::pair<UINT, UINT>> commands;
        for (const Message& m : posted)
            if (m.message == WM_COMMAND)
                commands.push_back({LOWORD(m.wParam), HIWORD(m.wParam)});
        return commands;
    }
};

class FixedDateSelector : public IDateSelector {
public:
    double date = 0;
    std::vector<std::pair<double, int>> set;
    double GetDate() override { return date; }
    void SetDate(double given, int notify) override
    {
        date = given;
        set.push_back({given, notify});
    }
};

// The dialogs seam: the batch settings answer as the test says (and may change the values), every plan-entry
// window shown and every tray popup is counted.
class ScriptedDayWindows : public DayPlanWindows {
public:
    bool manyAnswer = false;
    std::function<void(ManyPlanEntriesValues&)> onMany;
    std::vector<ManyPlanEntriesValues> manyAsked;
    int planEntryShown = 0;
    std::vector<PlanEntryDialogValues> planEntryValues;
    std::vector<int> popups;
    HWND createdFor = nullptr;
    int destroyed = 0;

    void CreatePlanEntryDialog(HWND owner) override { createdFor = owner; }
    void DestroyPlanEntryDialog() override { ++destroyed; }
    void ShowPlanEntryDialog() override
    {
        ++planEntryShown;
        planEntryValues.push_back(planEntry);
    }
    bool RunManyPlanEntriesDialog(HWND, ManyPlanEntriesValues& values) override
    {
        manyAsked.push_back(values);
        if (onMany)
            onMany(values);
        return manyAnswer;
    }
    void ShowTrayPopup(const TaskPlanEntry& entry) override { popups.push_back(entry.GetId()); }
};

// A presentation whose rows are the plan entries of the selector's date, in the document's order, read at each
// Reload; the selection is a list of row indexes. Its control is a report list of the rows in the owner's window,
// or, for an owner without a window, a message-only window that records what it is sent.
class TestPresentation : public CDayManagerBase {
public:
    std::vector<int> rows;
    std::vector<int> selected;
    // The day a new entry goes to (a grid shows several); 0: the selector's date.
    double shownDay = 0;
    int reloads = 0;
    int showCurrentDays = 0;
    int holidayReloads = 0;
    std::vector<POINT> dropPoints;
    // What the control window received (message-only control only).
    std::vector<Message> controlMessages;

    ~TestPresentation() override
    {
        if (control && ::IsWindow(control))
            ::DestroyWindow(control);
    }

    bool Create(ICreatableWindow* givenOwner, const RECT& rect) override
    {
        if (!givenOwner)
            return false;
        owner = givenOwner;
        HWND parent = owner->GetHwnd();
        if (parent) {
            control = ::CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | LVS_REPORT | LVS_SHOWSELALWAYS,
                                        rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                                        nullptr, ::GetModuleHandleW(nullptr), nullptr);
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.cx = 320;
            column.pszText = const_cast<wchar_t*>(L"Test presentation");
            ::SendMessageW(control, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        } else {
            control = ::CreateWindowExW(0, RecordingClass(), L"", WS_POPUP, rect.left, rect.top, rect.right - rect.left,
                                        rect.bottom - rect.top, HWND_MESSAGE, nullptr, ::GetModuleHandleW(nullptr),
                                        this);
        }
        return control != nullptr;
    }
    HWND GetControlWindow() const override { return control; }
    void GetSelectionRect(RECT& rect) override
    {
        if (!selected.empty())
            rect = RECT{10, 20 + 16 * selected.front(), 110, 36 + 16 * selected.front()};
    }
    void ShowCurrentDay() override { ++showCurrentDays; }
    void ReloadHolidays() override { ++holidayReloads; }
    void Reload() override
    {
        ++reloads;
        std::vector<int> keep = SelectedIds();
        if (pendingSelection > 0) {
            keep = {pendingSelection};
            pendingSelection = 0;
        }
        rows.clear();
        if (document) {
            std::vector<TaskPlanEntry> entries;
            try {
                document->GetDataManager().GetPlanEntries(GetSelectorDate(), entries);
            } catch (...) {
            }
            for (const TaskPlanEntry& entry : entries)
                rows.push_back(entry.GetId());
            FillControl(entries);
        }
        selected.clear();
        for (size_t i = 0; i < rows.size(); ++i)
            if (std::find(keep.begin(), keep.end(), rows[i]) != keep.end())
                selected.push_back(static_cast<int>(i));
    }
    int GetSelectedCount() override { return static_cast<int>(selected.size()); }
    void SelectEntry(int entryId) override
    {
        auto at = std::find(rows.begin(), rows.end(), entryId);
        if (at != rows.end())
            selected = {static_cast<int>(at - rows.begin())};
    }
    int GetSelectedEntryId() override { return selected.empty() ? 0 : rows[selected.front()]; }
    void GetSelectedEntryIds(std::vector<int>& ids) override
    {
        for (int row : selected)
            ids.push_back(rows[row]);
    }
    int GetSelectedIndex() override { return selected.empty() ? -1 : selected.front(); }
    void SelectIndex(int index) override
    {
        selected.clear();
        if (index >= 0 && index < static_cast<int>(rows.size()))
            selected.push_back(index);
    }
    void SelectAll() override
    {
        selected.clear();
        for (size_t i = 0; i < rows.size(); ++i)
            selected.push_back(static_cast<int>(i));
    }
    void TrackDropPoint(int x, int y) override { dropPoints.push_back(POINT{x, y}); }
    double GetShownDay() override { return shownDay != 0 ? shownDay : CDayManagerBase::GetShownDay(); }

    std::vector<int> SelectedIds()
    {
        std::vector<int> ids;
        GetSelectedEntryIds(ids);
        return ids;
    }
    // Selects the rows of these entries.
    void SelectEntries(const std::vector<int>& ids)
    {
        selected.clear();
        for (size_t i = 0; i < rows.size(); ++i)
            if (std::find(ids.begin(), ids.end(), rows[i]) != ids.end())
                selected.push_back(static_cast<int>(i));
    }

private:
    void FillControl(const std::vector<TaskPlanEntry>& entries)
    {
        if (!control || !::GetParent(control))
            return;
        ::SendMessageW(control, LVM_DELETEALLITEMS, 0, 0);
        for (size_t i = 0; i < entries.size(); ++i) {
            std::wstring text = entries[i].GetStartText() + L" - " + entries[i].GetEndText() + L"  " +
                                entries[i].GetName();
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(i);
            item.pszText = const_cast<wchar_t*>(text.c_str());
            ::SendMessageW(control, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
    }

    static const wchar_t* RecordingClass()
    {
        static ATOM atom = 0;
        if (!atom) {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof(wc);
            wc.lpfnWndProc = RecordingProc;
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.lpszClassName = L"QuorTestDayControl";
            atom = ::RegisterClassExW(&wc);
        }
        return L"QuorTestDayControl";
    }
    static LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE) {
            auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<TestPresentation*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && (message == WM_VSCROLL || message == WM_HSCROLL))
            self->controlMessages.push_back(Message{message, wParam, lParam});
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }

    HWND control = nullptr;
};

} // namespace day_test
