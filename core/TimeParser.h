// Time-of-day text: the forgiving parser for typed times, the fixed form the plan document stores and the
// user's clock form. Times are day fractions.
#pragma once
#include "core/EString.h"

class TimeParser {
public:
    virtual ~TimeParser() = 0;

    // 0 for a null or empty text; otherwise the cleaned-up text through the platform's time parser in the
    // user's locale; 0 (midnight) when it cannot be read.
    static double ParseTime(const wchar_t* text);
    // Makes a typed time readable: "9" -> "9:00", "930" -> "9:30", "0930" -> "09:30", "9.30" -> "9:30",
    // "9 pm" -> "9:00pm", "12,5" -> "12:5".
    static EString NormalizeTimeText(const EString& text);
    // From the first of "APap" to the end; "" when there is none or it is the first character.
    static EString ExtractDesignator(const EString& text);
    // The text before the designator, trimmed of blanks and tabs; the whole text when there is none.
    static EString StripDesignator(const EString& text);
    // The designator the user's clock puts after 02:00 (am) or 14:00; "" with the 24-hour clock.
    static EString GetAmPmDesignator(bool am);
    static EString GetCurrentDesignator();

    // "%H:%M" whatever the clock setting: the form the plan document stores.
    static EString Format24Hour(double time);
    // The user's clock form.
    static EString FormatTime(double time);

    // The fractional part of a date-time. A value that reached 24:00 of day zero (a grid snap near midnight)
    // gives 23:59, so a time never wraps to 00:00 of the same day.
    static double GetTimeOfDay(double date);
    static double GetCurrentTimeOfDay();

    // 23:59 as a time of day.
    static double GetEndOfDay();
    // True for a value that rounds to 24:00 of day zero.
    static bool IsEndOfDayOverflow(double time);
};
