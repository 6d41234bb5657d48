/*
 * Edits one plan entry in a window that is shown and hidden. Show refills the task list and the
 * fields, and the handlers run when a field is left keep start, finish and duration in step
 * through PlanEntryTimes. Picking a task copies its colour and duration into a new entry, or its
 * completion status into an edited one. The swatch is painted with a brush rebuilt on each colour
 * change and owned by the dialog. OK calls onAccepted and posts the added or edited message to
 * owner.
 */
#include "features/CPlanDialog.h"
#include <commdlg.h>
#include <cmath>
#include <cstdio>
#include "core/Locale.h"
#include "features/PlanEntryTimes.h"
#include "kit/ComboBox.h"
#include "kit/UpDown.h"
#include "model/DateHelpers.h"
#include "ui/ExchangeText.h"

namespace {

// The standard colour chooser, opened full with the colour given.
bool RunColourChooser(HWND owner, COLORREF& colour)
{
    // Static, so the custom colours chosen in the box stay for every later opening in the process.
    static COLORREF custom[16] = {};
    CHOOSECOLORW choose{};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = owner;
    choose.rgbResult = colour;
    choose.lpCustColors = custom;
    choose.Flags = CC_FULLOPEN | CC_ANYCOLOR | CC_RGBINIT;
    if (!::ChooseColorW(&choose))
        return false;
    colour = choose.rgbResult;
    return true;
}

} // namespace

CPlanDialog::~CPlanDialog()
{
    if (m_brush)
        ::DeleteObject(m_brush);
}

LRESULT CPlanDialog::OnInitDialog(kit::Msg& m)
{
    m_comments.SubclassWindow(::GetDlgItem(m_hWnd, IDC_PLAN_COMMENTS));
    RebuildBrush();
    m.handled = false;
    return TRUE;
}

void CPlanDialog::Show()
{
    if (!m_hWnd)
        return;
    // Filling the list and OnTaskChanged overwrite these two members, so they are put back
    // afterwards.
    const int keptTask = taskId;
    const int keptCompleted = completed;

    kit::ComboBox list(::GetDlgItem(m_hWnd, IDC_PLAN_TASK));
    list.ResetContent();
    for (const TaskCard& task : tasks)
        list.AddString(task.GetName().c_str(), task.GetId());
    // The first task is selected so a task is always chosen when any exist; with an empty list OK
    // stays disabled.
    if (list.Count() > 0)
        list.SetSelection(0);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), list.Count() > 0);

    kit::ddx::LimitText(m_hWnd, IDC_PLAN_START, static_cast<size_t>(Locale::GetTimeTextLimit()));
    kit::ddx::LimitText(m_hWnd, IDC_PLAN_FINISH, static_cast<size_t>(Locale::GetTimeTextLimit()));
    kit::UpDown(::GetDlgItem(m_hWnd, IDC_PLAN_DURATION_SPIN)).SetRange(0, static_cast<int>(kMaxDuration));
    kit::ddx::LimitText(m_hWnd, IDC_PLAN_DURATION, kDurationTextLimit);

    taskId = keptTask;
    // Only the time of day is kept, so a start carrying a date is compared and shown as a time.
    start = DateTime(GetTimeOfDay(start));
    finish = DateTime(GetTimeOfDay(finish));
    // A duration of -1 means none was given: the finish is kept as it is. Otherwise the finish
    // follows the duration, and the duration is then recomputed from the two times either way.
    if (duration != -1)
        FinishFromDuration();
    DurationFromTimes();
    DoDataExchange(false);

    // Reads the selection into taskId; for a new entry it also fills colour, duration and finish
    // from the task.
    OnTaskChanged();

    // The box shows the entry's own flag, whatever the task's status said.
    completed = keptCompleted;
    DoDataExchange(false, IDC_PLAN_COMPLETED);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PLAN_COMPLETED), editing ? TRUE : FALSE);

    ::PostMessageW(m_hWnd, UM_RESTORE_PLACEMENT, 0, 0);
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_PLAN_COMMENTS));
}

void CPlanDialog::Hide()
{
    if (m_hWnd && ::IsWindowVisible(m_hWnd)) {
        ::ShowWindow(m_hWnd, SW_HIDE);
        // Placement is saved only when the window was visible, so a repeated Hide saves nothing
        // twice.
        SavePlacement();
    }
}

const TaskCard* CPlanDialog::FindTask(int id) const
{
    // The first task with the id wins; the pointer is into tasks and lasts only until tasks
    // changes.
    for (const TaskCard& task : tasks)
        if (task.GetId() == id)
            return &task;
    return nullptr;
}

void CPlanDialog::OnTaskChanged()
{
    DoDataExchange(true);
    const TaskCard* found = FindTask(taskId);
    if (!found)
        return;
    TaskCard task = *found;
    daily = task.IsRecurringDaily();
    // An edited entry keeps its own colour and times; here only completed is taken from the task's
    // status.
    if (editing) {
        completed = task.GetStatus() == TaskCard::Completed ? 1 : 0;
    } else {
        colour = static_cast<COLORREF>(task.GetColor());
        duration = PlanEntryTimes::NewEntryDuration(task);
        FinishFromDuration();
        DurationFromTimes();
    }
    RebuildBrush();
    DoDataExchange(false);
    ::InvalidateRect(::GetDlgItem(m_hWnd, IDC_PLAN_SWATCH), nullptr, TRUE);
}

void CPlanDialog::FinishFromDuration()
{
    finish = DateTime(PlanEntryTimes::FinishFromDuration(GetTimeOfDay(start), duration));
}

void CPlanDialog::DurationFromTimes()
{
    duration = PlanEntryTimes::DurationFromTimes(GetTimeOfDay(start), GetTimeOfDay(finish));
}

void CPlanDialog::OnStartLeft()
{
    const double before = start;
    DoDataExchange(true);
    // Unchanged text leaves the finish alone; a new start moves the finish and keeps the duration.
    if (static_cast<double>(start) != before)
        FinishFromDuration();
    DoDataExchange(false);
}

void CPlanDialog::OnFinishLeft()
{
    const double before = finish;
    DoDataExchange(true);
    if (static_cast<double>(finish) != before) {
        // A finish before the start is not taken as a duration: with start 9:00, duration 2 and
        // finish typed as 8:00, the duration stays and the finish is recomputed from the start.
        if (GetTimeOfDay(finish) >= GetTimeOfDay(start))
            DurationFromTimes();
        else
            FinishFromDuration();
    }
    DoDataExchange(false);
}

void CPlanDialog::OnDurationLeft()
{
    const double before = duration;
    DoDataExchange(true);
    if (duration != before) {
        FinishFromDuration();
        // A finish cut at the end of the day shows the hours that are left.
        DurationFromTimes();
    }
    DoDataExchange(false);
}

LRESULT CPlanDialog::OnDurationStep(kit::Msg& m)
{
    auto* step = m.Notify<NMUPDOWN>();
    DoDataExchange(true);
    // The value starts from what the edit holds now; a step that goes below 0 or above
    // kMaxDuration is ignored and the text stays.
    double value = duration + step->iDelta * kDurationStep;
    if (value >= 0 && value <= kMaxDuration) {
        ::SetDlgItemTextW(m_hWnd, IDC_PLAN_DURATION, PlanEntryTimes::DurationText(value).c_str());
        // The arrows leave the focus where it is: the finish follows at once rather than on leaving the edit.
        OnDurationLeft();
    }
    return 0;
}

void CPlanDialog::OnColourLeft()
{
    DoDataExchange(true);
    // Shows the colour text as it was read, then repaints the swatch in the new colour.
    DoDataExchange(false);
    RebuildBrush();
    ::InvalidateRect(::GetDlgItem(m_hWnd, IDC_PLAN_SWATCH), nullptr, TRUE);
}

void CPlanDialog::OnSwatchClicked()
{
    // What was typed so far stays: the controls are read before they show the new colour.
    DoDataExchange(true);
    COLORREF chosen = colour;
    // When chooseColour is set it is used in place of the standard chooser; either way, chosen
    // changes only when the user accepts.
    bool accepted = chooseColour ? chooseColour(m_hWnd, chosen) : RunColourChooser(m_hWnd, chosen);
    if (!accepted)
        return;
    colour = chosen;
    DoDataExchange(false);
    RebuildBrush();
    ::InvalidateRect(::GetDlgItem(m_hWnd, IDC_PLAN_SWATCH), nullptr, TRUE);
}

void CPlanDialog::PutNow(int editId)
{
    // The edit takes the focus before its text becomes the current time in the locale's clock
    // format.
    HWND edit = ::GetDlgItem(m_hWnd, editId);
    ::SetFocus(edit);
    ::SetWindowTextW(edit, FormatLocaleTime(GetCurrentTimeOfDay()).c_str());
}

void CPlanDialog::RebuildBrush()
{
    // The old brush is deleted before the new one is made, so one brush at a time belongs to the
    // dialog; the destructor frees the last one.
    if (m_brush)
        ::DeleteObject(m_brush);
    m_brush = ::CreateSolidBrush(colour);
}

LRESULT CPlanDialog::OnCtlColorStatic(kit::Msg& m)
{
    // Other statics, or a failed brush, get the default colours.
    if (reinterpret_cast<HWND>(m.lParam) != ::GetDlgItem(m_hWnd, IDC_PLAN_SWATCH) || !m_brush) {
        m.handled = false;
        return 0;
    }
    return reinterpret_cast<LRESULT>(m_brush);
}

LRESULT CPlanDialog::OnOKPressed(kit::Msg& m)
{
    // A start, finish or duration being typed is applied by its edit's focus handler first.
    ::SetFocus(::GetDlgItem(m_hWnd, IDOK));
    // Left unhandled so the base's OK handling runs after the focus has moved.
    m.handled = false;
    return 0;
}

bool CPlanDialog::OnOKSaved()
{
    if (onAccepted)
        onAccepted();
    // Posted, so owner handles the entry only after this handler has returned.
    if (owner)
        ::PostMessageW(owner, editing ? UM_PLAN_ENTRY_EDITED : UM_PLAN_ENTRY_ADDED, 0, 0);
    return true;
}

bool CPlanDialog::DDX_Duration(UINT id, bool save)
{
    // The duration is read as a number from 0 to kMaxDuration and shown as DurationText formats
    // it.
    return DDX_NumberText(id, duration, save, 0, kMaxDuration, PlanEntryTimes::DurationText(duration));
}
