// Auto-scroll while something is dragged over a view: four 14-pixel strips along the edges of its client
// rectangle, and a timer that runs while the pointer rests in one.
//
//     class CCategoryTree : ..., public ISimpleDropCallback, public NavigationHelper {
//         void OnDragOver(int x, int y) override    // both bases' operation
//         {
//             ...  // drop highlight
//             TrackPoint(ClientRect(), POINT{x, y});
//         }
//         void OnDragLeave() override { ...; StopTimer(); }
//         void StartTimer() override { SetTimer(IDT_AUTO_SCROLL, 600); }
//         void StopTimer() override { KillTimer(IDT_AUTO_SCROLL); zone = kNoZone; }
//         void OnAutoScroll() override { if (ScrollTowardsZone(m_hWnd)) StartTimer(); }   // on IDT_AUTO_SCROLL
//     };
#pragma once
#include <windows.h>

class NavigationBox {
public:
    virtual ~NavigationBox() = default;
    // The width of every strip in pixels.
    virtual int GetZoneSize() const { return 14; }
    virtual int GetTopZone() const { return GetZoneSize(); }
    virtual int GetBottomZone() const { return GetZoneSize(); }
    virtual int GetLeftZone() const { return GetZoneSize(); }
    virtual int GetRightZone() const { return GetZoneSize(); }
};

class NavigationHelper : public NavigationBox {
public:
    enum Zone { kNoZone = 0, kLeftZone = 1, kRightZone = 2, kTopZone = 3, kBottomZone = 4 };

    // What the view does: the drag's moves and its leaving, one step of scrolling, its timer.
    virtual void OnDragLeave() = 0;
    virtual void OnDragOver(int x, int y) = 0;
    virtual void OnAutoScroll() = 0;
    virtual void StartTimer() = 0;
    virtual void StopTimer() = 0;

    // Starts the timer while the pointer is in a strip, stops it otherwise.
    virtual void UpdateTimer();
    // Follows the pointer over the rectangle: the strip it is in becomes the zone and the timer follows. A
    // pointer resting in the zone it is already in changes nothing, so the timer keeps its pace. True when the
    // point is in a strip.
    virtual bool TrackPoint(const RECT& rect, POINT point);

    // The strip a point is in: left, right, top, bottom tested in this order (so in a corner left or right
    // wins); the left and top edges of each strip are inside it, the right and bottom edges outside.
    int HitTest(const RECT& rect, POINT point) const;

    int GetZone() const { return zone; }

    // One line of scrolling of the window towards the current strip, as its scroll bars would: false (nothing
    // scrolled) when the pointer is in none.
    bool ScrollTowardsZone(HWND window) const;

protected:
    POINT lastPoint{0, 0};
    int previousZone = kNoZone;
    int zone = kNoZone;
};
