// The time-grid presentation of the daily plan. Until the planner control is built it shows an empty control
// and selects nothing; what the pane sets on it (the days shown, the alignment of dropped entries, the zoom of
// its two toolbar buttons) it keeps already.
#pragma once
#include <windows.h>
#include "core/Holidays.h"
#include "kit/WindowImpl.h"
#include "resources/resource.h"
#include "views/CDayManagerBase.h"
#include "views/DayControlEvents.h"

class CDayPlannerCtrl : public kit::WindowImpl<CDayPlannerCtrl> {
public:
    DECLARE_WND_CLASS(L"QuorDayPlanner")
    static constexpr DWORD kStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    static constexpr DWORD kExStyle = WS_EX_STATICEDGE;

    BEGIN_MSG_MAP(CDayPlannerCtrl)
        CHAIN_MSG_MAP_MEMBER(events)
    END_MSG_MAP()

    DayControlEvents events;
};

class CCalendarViewDay : public CDayManagerBase {
public:
    static constexpr int kMaxDays = 14;
    static constexpr int kMaxZoomIndex = 3;

    explicit CCalendarViewDay(IDateSelector* selector = nullptr) { SetDateSelector(selector); }

    // The control (id IDC_DAY_PLANNER, hidden until the pane shows it), five days, the stored zoom.
    bool Create(ICreatableWindow* owner, const RECT& rect) override;
    HWND GetControlWindow() const override { return m_planner.m_hWnd; }
    void GetSelectionRect(RECT& /*rect*/) override {}
    // A reload announces the current entry at once.
    void Reload() override { Refresh(); }
    int GetSelectedCount() override { return 0; }
    void SelectEntry(int /*entryId*/) override {}
    int GetSelectedEntryId() override { return -1; }
    void GetSelectedEntryIds(std::vector<int>& /*ids*/) override {}
    int GetSelectedIndex() override { return -1; }
    void SelectIndex(int /*index*/) override {}
    void SelectAll() override {}
    void TrackDropPoint(int /*x*/, int /*y*/) override {}
    // The document's holidays, and whether the selector's date is free by them.
    void ReloadHolidays() override;
    int IsShownDayHoliday() override;

    // Days shown from the current day on: 1..14; another count is refused (false).
    bool SetDayCount(int days);
    int GetDayCount() const { return m_dayCount; }
    // The step of the time offered under a drop, in minutes (0 or less: 1).
    void SetAlignment(int minutes) { m_alignmentMinutes = minutes > 0 ? minutes : 1; }
    int GetAlignment() const { return m_alignmentMinutes; }
    // 0..3: 30, 20, 15, 10 minutes a row of the ruler.
    int GetZoomIndex() const { return m_zoomIndex; }

    BEGIN_MSG_MAP(CCalendarViewDay)
        COMMAND_ID_HANDLER(ID_DAY_ZOOM_OUT, OnZoomOut)
        COMMAND_ID_HANDLER(ID_DAY_ZOOM_IN, OnZoomIn)
    END_MSG_MAP()

    // One step coarser or finer, clamped to 0..3 and stored as "DayLayoutInterval".
    void OnZoomOut() { StepZoom(-1); }
    void OnZoomIn() { StepZoom(+1); }

private:
    void StepZoom(int step);

    CDayPlannerCtrl m_planner;
    Holidays m_holidays;
    int m_dayCount = 5;
    int m_alignmentMinutes = 1;
    int m_zoomIndex = 0;
};
