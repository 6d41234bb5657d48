#include "ui/NavigationHelper.h"

void NavigationHelper::UpdateTimer()
{
    if (zone != kNoZone)
        StartTimer();
    else
        StopTimer();
}

bool NavigationHelper::TrackPoint(const RECT& rect, POINT point)
{
    int hit = HitTest(rect, point);
    // At rest: the timer already runs for this zone (or none runs). A zone the view cleared when it stopped
    // the timer (the drag left and came back to the same pixel) is taken up again.
    if (point.x == lastPoint.x && point.y == lastPoint.y && hit == zone)
        return hit != kNoZone;
    zone = hit;
    UpdateTimer();
    previousZone = hit;
    lastPoint = point;
    return hit != kNoZone;
}

int NavigationHelper::HitTest(const RECT& rect, POINT point) const
{
    const RECT left{rect.left, rect.top, rect.left + GetLeftZone(), rect.bottom};
    const RECT right{rect.right - GetRightZone(), rect.top, rect.right, rect.bottom};
    const RECT top{rect.left, rect.top, rect.right, rect.top + GetTopZone()};
    const RECT bottom{rect.left, rect.bottom - GetBottomZone(), rect.right, rect.bottom};
    if (::PtInRect(&left, point))
        return kLeftZone;
    if (::PtInRect(&right, point))
        return kRightZone;
    if (::PtInRect(&top, point))
        return kTopZone;
    if (::PtInRect(&bottom, point))
        return kBottomZone;
    return kNoZone;
}

bool NavigationHelper::ScrollTowardsZone(HWND window) const
{
    switch (zone) {
    case kLeftZone:
        ::SendMessageW(window, WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0), 0);
        return true;
    case kRightZone:
        ::SendMessageW(window, WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
        return true;
    case kTopZone:
        ::SendMessageW(window, WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
        return true;
    case kBottomZone:
        ::SendMessageW(window, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
        return true;
    default:
        return false;
    }
}
