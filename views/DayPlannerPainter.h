// Painting of the time-grid day planner into any DC: the header row of the control, and the pane's whole
// 24-hour image (ruler, hour cells, entries). The windows call these from WM_PAINT and WM_PRINTCLIENT; tests
// and pictures call PaintPlanner, which draws both as they appear together.
//
//     // CDayPlannerCtrl, WM_PAINT / WM_PRINTCLIENT (nothing with kPlannerNoHeader):
//     PaintPlannerHeader(dc, settings, clientRect, PlannerPaint::Now(IsWindowEnabled(m_hWnd)));
//     // CPlannerPaneCtrl::DoPaint (the kit shifts the DC by the scroll offset):
//     if (PaintPlannerPane(dc, settings, paneWidth, PlannerPaint::Now(enabled)))
//         RebuildTooltips();                   // the entries were arranged anew
//
// Painting places the cells and boxes the hit tests use (DayPlannerGeometry.h) and offers every entry to
// settings.drawItemHook first. The DC's state is restored afterwards; pens and brushes are made and deleted
// per paint, fonts come from the settings.
#pragma once
#include <windows.h>
#include "views/DaySettings.h"

struct PlannerPaint {
    // The local date and time: today's header is underlined, the arrow on the ruler points at the time.
    double now = 0.0;
    // The dotted frame of the current slot shows only while the window is enabled.
    bool enabled = true;

    static PlannerPaint Now(bool enabled = true);
};

// The header row in the control's client rectangle: the day columns above the pane's, and a strip as wide as a
// vertical scroll bar at the right.
void PaintPlannerHeader(HDC dc, const CDaySettings& settings, const RECT& client, const PlannerPaint& paint);
// The pane's image from (0, 0) to (width, 24 rows): arranges first when the layout is dirty. Answers whether
// it arranged (the tooltips are to be rebuilt).
bool PaintPlannerPane(HDC dc, CDaySettings& settings, int width, const PlannerPaint& paint);
// The control as the user sees it: the header, and below it the pane scrolled by scrollY, its scroll bar's
// place left in the button face colour. Answers as PaintPlannerPane.
bool PaintPlanner(HDC dc, CDaySettings& settings, const RECT& client, int scrollY, const PlannerPaint& paint);
