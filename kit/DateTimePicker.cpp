/*
 * Wraps the date-time picker's messages in typed calls. The time is read or set as a SYSTEMTIME
 * and converted to and from OLE DATE with the platform's variant-time functions. The range is
 * passed as a two-element SYSTEMTIME array, with GDTR flags saying which sides apply.
 */
#include "kit/DateTimePicker.h"

#include <oleauto.h>

namespace kit {

std::optional<SYSTEMTIME> DateTimePicker::Time() const
{
    SYSTEMTIME time{};
    // Both GDT_NONE (the check box is cleared) and GDT_ERROR give nullopt.
    if (Send(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) != GDT_VALID)
        return std::nullopt;
    return time;
}

std::optional<DATE> DateTimePicker::OleDate() const
{
    std::optional<SYSTEMTIME> time = Time();
    DATE date = 0;
    if (!time || !SystemTimeToVariantTime(&*time, &date))
        return std::nullopt;
    return date;
}

bool DateTimePicker::SetOleDate(DATE date) const
{
    SYSTEMTIME time{};
    // If the conversion fails, the picker is not touched.
    return VariantTimeToSystemTime(date, &time) && SetTime(time);
}

DateTimePicker::Range DateTimePicker::GetRange() const
{
    SYSTEMTIME limits[2] = {};
    // The flags returned say which elements of the array hold a limit. An unset side leaves its
    // element zeroed and is ignored.
    DWORD set = static_cast<DWORD>(Send(DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(limits)));
    Range range;
    if (set & GDTR_MIN)
        range.earliest = limits[0];
    if (set & GDTR_MAX)
        range.latest = limits[1];
    return range;
}

bool DateTimePicker::SetRange(const Range& range) const
{
    SYSTEMTIME limits[2] = {};
    WPARAM set = 0;
    if (range.earliest) {
        limits[0] = *range.earliest;
        set |= GDTR_MIN;
    }
    if (range.latest) {
        limits[1] = *range.latest;
        set |= GDTR_MAX;
    }
    // When neither side is given, no flag is sent.
    return Send(DTM_SETRANGE, set, reinterpret_cast<LPARAM>(limits)) != FALSE;
}

} // namespace kit
