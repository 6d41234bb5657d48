// The time-grid presentation of the daily plan: the day planner control filled with the plan entries of the
// shown days. It turns what the user does on the grid into the document's changes: a click on a day's column
// shows that day in the pane, a dragged edge changes an entry's times or copies it to the days it was dragged
// over, a tick in the completed box completes it, a double click adds or edits, and a drag moves entries out.
//
//     CCalendarViewDay grid(&pane);           // the pane is the date selector
//     grid.Create(&pane, rect);               // the control (IDC_DAY_PLANNER), five days, the stored zoom
//     grid.SetDocument(document);             // on every notification
//     grid.Reload();                          // the entries of the shown days
#pragma once
#include <windows.h>
#include "kit/MessageMap.h"
#include "resources/resource.h"
#include "views/CDayManagerBase.h"
#include "views/CDayPlannerCtrl.h"

class CCalendarViewDay : public CDayManagerBase {
public:
    static constexpr int kMaxDays = CDaySettings::kMaxDays;
    static constexpr int kMaxZoomIndex = 3;
    // A drop of entries shorter than this is still laid out this long, so that it can be seen and grabbed.
    static constexpr int kMinimumLengthMinutes = 5;

    explicit CCalendarViewDay(IDateSelector* selector = nullptr) { SetDateSelector(selector); }

    // The control in the owner's window, hidden until the pane shows it: holiday dates in red, five days, the
    // stored zoom, entries at least five minutes long, the working hours of the options.
    bool Create(ICreatableWindow* owner, const RECT& rect) override;
    void ApplyWorkHours();

    HWND GetControlWindow() const override { return m_planner.m_hWnd; }
    // The grid shows no selection rectangle: the keyboard's context menu opens at the control's corner.
    void GetSelectionRect(RECT& /*rect*/) override {}
    // The selector's date at 00:00 becomes the current slot, without telling the pane.
    void ShowCurrentDay() override;
    // The current slot: its date and time.
    double GetShownDay() override;
    void ReloadHolidays() override;
    int IsShownDayHoliday() override;
    // The items of every shown day again; the selection follows its entry (or the entry the pane asked for).
    void Reload() override;
    // Repaints at once, then announces the current entry.
    void Refresh() override;

    int GetSelectedCount() override { return m_planner.settings.SelectedIndex() >= 0 ? 1 : 0; }
    void SelectEntry(int entryId) override;
    int GetSelectedEntryId() override { return m_planner.settings.SelectedEntryId(); }
    void GetSelectedEntryIds(std::vector<int>& ids) override;
    int GetSelectedIndex() override { return m_planner.settings.SelectedIndex(); }
    // An index outside the items selects nothing.
    void SelectIndex(int index) override;
    void SelectAll() override {}
    // The clicked date and time, or the time under a drop; else after the day's entries.
    double GetNewEntryStart() override;
    // The time under the point (snapped to the alignment, within the day) shown in a tip and offered for the
    // drop; the day column under it becomes the shown day.
    void TrackDropPoint(int x, int y) override;
    void OnDragLeave() override;

    int GetTopZone() const override;
    int GetLeftZone() const override;
    int GetRightZone() const override;

    // Days shown from the current day on: 1..14; another count is refused (false).
    bool SetDayCount(int days) { return m_planner.SetDayCount(days); }
    int GetDayCount() const { return m_planner.settings.DayCount(); }
    // The step of the time offered under a drop, in minutes (0 or less: 1).
    void SetAlignment(int minutes) { m_planner.settings.alignmentMinutes = minutes > 0 ? minutes : 1; }
    int GetAlignment() const { return m_planner.settings.alignmentMinutes; }
    // 0..3: 30, 20, 15, 10 minutes a row of the ruler.
    int GetZoomIndex() const { return m_planner.settings.ZoomIndex(); }
    CDayPlannerCtrl& GetPlanner() { return m_planner; }

    BEGIN_MSG_MAP(CCalendarViewDay)
        COMMAND_ID_HANDLER(IDC_DAY_PLANNER, OnPlannerEvent)
        COMMAND_ID_HANDLER(ID_DAY_ZOOM_OUT, OnZoomOut)
        COMMAND_ID_HANDLER(ID_DAY_ZOOM_IN, OnZoomIn)
    END_MSG_MAP()

    LRESULT OnPlannerEvent(kit::Msg& m);
    // One step coarser or finer, clamped to 0..3 and stored as "DayLayoutInterval".
    void OnZoomOut() { Zoom(-1); }
    void OnZoomIn() { Zoom(+1); }

private:
    void Zoom(int step);
    // A dragged edge: the top or bottom changes the entry's times; a side copies it to the days up to the
    // column where the button went up.
    void OnEdgeDragEnded();

    CDayPlannerCtrl m_planner;
};
