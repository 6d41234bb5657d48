// The frame's rebar: bands that hold the command toolbars and filter boxes, each as wide as its row allows.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>

namespace kit {
namespace rebar {

// Band ids are given in order from this number, so a saved layout can find its bands again.
constexpr UINT kFirstBandId = 0xEB00;
constexpr UINT kDefaultId = 59392;

// A rebar as the frame's top bar (variable height, band borders, auto-size, no divider) with the GUI font.
HWND Create(HWND parent, UINT id = kDefaultId);
// Adds a band holding child, sized from the child's window, with an optional title; newRow starts a new row.
// Answers the band's index, -1 on failure.
int AddBand(HWND rebar, HWND child, const wchar_t* title, bool newRow);
int BandCount(HWND rebar);
// The index of the band whose child is the window, -1 when none.
int FindBand(HWND rebar, HWND child);
bool ShowBand(HWND rebar, int index, bool show);
bool IsBandVisible(HWND rebar, int index);
// Gives every band the whole width its row allows.
void MaximizeBands(HWND rebar);

// MaximizeBands that leaves out a pass over bands standing as its last pass left them, on a rebar as wide as
// it was then: such a pass moves nothing, yet on a shown rebar each band's maximising lays the row out again
// and moves its windows (a tenth of a second or more for the frame's bar). Any change of a band (its width,
// row, visibility, order, minimum size) or of the rebar's width makes the next pass run.
class BandMaximizer {
public:
    // Answers whether the pass ran.
    bool Run(HWND rebar);
    // The next Run makes its pass whatever the bands.
    void Forget() { m_after.clear(); }

private:
    static std::vector<long> State(HWND rebar);
    std::vector<long> m_after;
};

// One band as a saved layout keeps it.
struct BandLayout {
    UINT id = 0;
    int width = 0;
    bool newRow = false;
    bool visible = true;
};
std::vector<BandLayout> CaptureBands(HWND rebar);
// Puts the bands in the saved order with their widths, rows and visibility; bands it does not know stay.
void ApplyBands(HWND rebar, const std::vector<BandLayout>& bands);

} // namespace rebar
} // namespace kit
