// The arithmetic of the docking area and the saved form of the main window's layout.
//
// Panes dock at the four edges of the area between the rebar and the status bar. The left and right sides
// take the full height, the top and bottom sides lie between them, and the client window gets the rest.
// Each docked side is separated from the client by a splitter the user drags. A pane pinned away
// (auto-hidden) leaves the side and shows as a tab on a strip along that edge; pointing at the tab slides
// the pane out over the client.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "kit/ReBar.h"

namespace kit {

// Dock side codes; bit 0 chooses the orientation (1: the left or right edge, a vertical side).
enum DockSide : int { kDockBottom = 0, kDockRight = 1, kDockTop = 2, kDockLeft = 3 };
inline bool IsVerticalSide(int side) { return (side & 1) != 0; }

enum class PaneState : int { Docked = 0, AutoHidden = 1, Closed = 2 };

struct PaneLayout {
    int side = kDockLeft;
    PaneState state = PaneState::Docked;
    int extent = 200;                     // width at a vertical side, height at a horizontal one
    PaneState reopenAs = PaneState::Docked; // what showing a closed pane brings back
};

struct DockMetrics {
    int splitter = 4;
    int strip = 24;
    int minPane = 100;
    int minClient = 40;
    int tabGap = 2;
};

struct DockGeometry {
    RECT inner{};                 // the area less the auto-hide strips
    RECT client{};
    std::vector<RECT> panes;      // per pane; empty unless docked
    struct Splitter {
        RECT rect;
        int side;
    };
    std::vector<Splitter> splitters;
    RECT strips[4]{};             // per side code; empty when the side has no pinned-away pane
    std::vector<RECT> tabs;       // per pane; its tab when pinned away
};

// Lays out the panes in the area. tabLengths holds the length each pane's tab needs along its strip.
DockGeometry ComputeDockLayout(const RECT& area, const std::vector<PaneLayout>& panes,
                               const std::vector<int>& tabLengths, const DockMetrics& metrics = DockMetrics());
// Where a pinned-away pane slides out: at its side of the inner area, its extent deep (at most the area).
RECT SlideOutRect(const DockGeometry& geometry, int side, int extent);
// The extent a side takes when its splitter is dragged to the point (never below the minimum pane size).
int ExtentFromDrag(const DockGeometry& geometry, int side, POINT point, const DockMetrics& metrics = DockMetrics());

// The main window's layout as it is stored under the product key, sub-key "Main Window".
struct SavedLayout {
    RECT normal{};                // the restored window's rectangle in screen coordinates
    int showCmd = SW_SHOWNORMAL;  // SW_SHOWNORMAL or SW_SHOWMAXIMIZED
    bool statusBarVisible = true;
    std::vector<PaneLayout> panes;
    std::vector<rebar::BandLayout> bands;
};

// Reads the layout; false (and nothing changed) when none is stored. Stored values out of range are
// brought back into range.
bool LoadSavedLayout(HKEY root, const std::wstring& keyPath, SavedLayout& layout);
bool SaveSavedLayout(HKEY root, const std::wstring& keyPath, const SavedLayout& layout);

} // namespace kit
