// A date-time picker: the time as SYSTEMTIME or as an OLE date, the "no date" state of DTS_SHOWNONE, the range
// and the display format.
//
//     kit::DateTimePicker due(GetDlgItem(dialog, IDC_DUE));
//     due.SetFormat(L"ddd dd MMM yyyy");
//     if (task.HasDeadline()) due.SetOleDate(task.Deadline()); else due.SetNone();
//     std::optional<DATE> chosen = due.OleDate();   // nullopt: the box is unchecked
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <optional>
#include <string>
#include "kit/Window.h"

namespace kit {

class DateTimePicker : public Window {
public:
    DateTimePicker() = default;
    DateTimePicker(HWND hwnd) : Window(hwnd) {}

    // The time shown; nullopt when the picker shows no date (its check box cleared, DTS_SHOWNONE).
    std::optional<SYSTEMTIME> Time() const;
    bool SetTime(const SYSTEMTIME& time) const
    {
        return Send(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time)) != FALSE;
    }
    // Clears the check box: only a picker with DTS_SHOWNONE takes it. (The time passed along is not used, but
    // Wine's picker refuses GDT_NONE without one.)
    bool SetNone() const
    {
        SYSTEMTIME unused{};
        ::GetLocalTime(&unused);
        return Send(DTM_SETSYSTEMTIME, GDT_NONE, reinterpret_cast<LPARAM>(&unused)) != FALSE;
    }
    bool IsNone() const { return !Time(); }

    // The same as OLE dates (days since 30 December 1899, the time of day as the fraction).
    std::optional<DATE> OleDate() const;
    bool SetOleDate(DATE date) const;

    // The earliest and latest times the picker allows; a side is nullopt when it has no limit.
    struct Range {
        std::optional<SYSTEMTIME> earliest;
        std::optional<SYSTEMTIME> latest;
    };
    Range GetRange() const;
    bool SetRange(const Range& range) const;

    // The width the picker needs to show its current time whole (DTM_GETIDEALSIZE); 0 when it cannot say.
    int IdealWidth() const
    {
        SIZE size{};
        return Send(DTM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&size)) ? static_cast<int>(size.cx) : 0;
    }

    // A format of the picker's own ("dd MMM yyyy", "HH':'mm"); empty goes back to the style's format.
    bool SetFormat(const std::wstring& format) const
    {
        return Send(DTM_SETFORMATW, 0, format.empty() ? 0 : reinterpret_cast<LPARAM>(format.c_str())) != FALSE;
    }
};

} // namespace kit
