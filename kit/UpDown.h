// An up-down control: its range, position, buddy window, number base and steps.
//
//     kit::UpDown spin(GetDlgItem(dialog, IDC_DAYS_SPIN));
//     spin.SetBuddy(GetDlgItem(dialog, IDC_DAYS));
//     spin.SetRange(0, 365);
//     spin.SetPos(7);
//     std::optional<int> days = spin.Pos();   // nullopt: the buddy holds no number
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <optional>
#include <utility>
#include "kit/Window.h"

namespace kit {

class UpDown : public Window {
public:
    UpDown() = default;
    UpDown(HWND hwnd) : Window(hwnd) {}

    // The lower and upper ends (the upper may be below the lower: the arrows then count down).
    void SetRange(int lower, int upper) const { Send(UDM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
    std::pair<int, int> Range() const;
    // Answers the previous position. The control keeps the position within the range.
    int SetPos(int pos) const { return static_cast<int>(Send(UDM_SETPOS32, 0, pos)); }
    // With a buddy whose text is not a number in the range: nullopt.
    std::optional<int> Pos() const;

    // Answers the previous buddy; with UDS_SETBUDDYINT the buddy's text follows the position.
    Window SetBuddy(HWND buddy) const
    {
        return reinterpret_cast<HWND>(Send(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy)));
    }
    Window Buddy() const { return reinterpret_cast<HWND>(Send(UDM_GETBUDDY)); }
    // 10 or 16, for the buddy's text; false for any other base.
    bool SetBase(int base) const { return Send(UDM_SETBASE, static_cast<WPARAM>(base)) != 0; }
    int Base() const { return static_cast<int>(Send(UDM_GETBASE)); }
    // Steps by how long an arrow has been held: {seconds, increment} pairs.
    bool SetAccel(const UDACCEL* steps, int count) const
    {
        return Send(UDM_SETACCEL, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(steps)) != FALSE;
    }
};

} // namespace kit
