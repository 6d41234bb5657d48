/*
 * Reads the control's 32-bit range and position; Pos turns the control's error flag into nullopt.
 */
#include "kit/UpDown.h"

namespace kit {

std::pair<int, int> UpDown::Range() const
{
    int lower = 0, upper = 0;
    Send(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    return {lower, upper};
}

std::optional<int> UpDown::Pos() const
{
    BOOL failed = FALSE;
    int pos = static_cast<int>(Send(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)));
    if (failed)
        return std::nullopt;
    return pos;
}

} // namespace kit
