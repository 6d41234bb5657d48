// A progress bar: a position in a range, or (PBS_MARQUEE) a block that keeps moving while the length of the work
// is not known.
//
//     kit::ProgressBar bar(GetDlgItem(dialog, IDC_SCRIPT_PROGRESS_BAR));
//     bar.SetMarquee(true, 30);
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "kit/Window.h"

namespace kit {

class ProgressBar : public Window {
public:
    ProgressBar() = default;
    ProgressBar(HWND hwnd) : Window(hwnd) {}

    void SetRange(int lower, int upper) const { Send(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
    // Answers the previous position.
    int SetPos(int pos) const { return static_cast<int>(Send(PBM_SETPOS, static_cast<WPARAM>(pos))); }
    int Pos() const { return static_cast<int>(Send(PBM_GETPOS)); }
    // Starts or stops the moving block of a marquee bar; it moves one step every intervalMs.
    void SetMarquee(bool on, UINT intervalMs = 0) const
    {
        Send(PBM_SETMARQUEE, on ? TRUE : FALSE, static_cast<LPARAM>(intervalMs));
    }
};

} // namespace kit
