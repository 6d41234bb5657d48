// The user's locale as the program sees it: 12- or 24-hour clock, decimal separator, number text, first day of
// the week, translated month and weekday names, and the user-interface language.
#pragma once
#include "core/EString.h"

class Locale {
public:
    virtual ~Locale() = 0;

    // Option "TimeFormat": 1 the 24-hour clock, 2 the 12-hour clock, otherwise the user locale's clock
    // (24-hour when the locale cannot be asked).
    static bool Is24HourFormat();
    // The most characters a typed time may have; every time edit box is limited to it.
    static int GetTimeTextLimit() { return 8; }
    // The user locale's decimal separator; '.' when the locale cannot be asked.
    static wchar_t GetDecimalSeparator();
    // x with at most one decimal (AdvMath::RoundHours) and the locale's separator, without trailing zeros: 2.5, 3,
    // 0.3, -1.3, 1.8 for 1.75.
    static EString FormatNumber(double x);
    // Drops the trailing zeros of a decimal fraction, then a trailing separator ("." or ","); "0" when nothing
    // is left. A text without a separator is a whole number and stays as it is.
    static EString FormatNumberTrim(const EString& text);
    // Reads a number written with "." or "," as the separator; leading blanks are skipped, reading stops at
    // the first character that does not fit, and no number gives 0.
    static double ParseNumber(const wchar_t* text);
    // "%H:%M" with the 24-hour clock, else "%I:%M %p". 24:00 of day zero shows as 23:59.
    static EString FormatTimeOfDay(double dateTime);

    // The translated name of the date's month; "" for an invalid date.
    static EString GetMonthName(double date);
    // "Mon, 5": the translated short weekday name and the day of the month; "" for an invalid date.
    static EString FormatWeekdayAndDay(double date);

    // Primary language id of the user's default language.
    static int GetUserLanguage();
    // Option "UiLanguage" when set, else the user's language.
    static int GetUiLanguage();
    // The locale's first day of the week: 0 Monday ... 6 Sunday; 0 when the locale cannot be asked.
    static int GetLocaleFirstDayOfWeek();
    // 1 Sunday or 2 Monday: option "StartOfWeek" when it is 1 or 2, else Monday when the locale's week starts
    // on Monday and Sunday for every other locale.
    static int GetFirstDayOfWeek();
    // The first day for month-calendar controls: 6 (Sunday) or 0 (Monday).
    static int GetCalendarFirstDayOfWeek();

    // The folder's sub-folder named after the user-interface language (Reports\German) when that language is
    // not English, its language file exists, and the sub-folder exists or create is set (then it is made);
    // otherwise the folder itself.
    static EString GetLocalizedFolder(const EString& path, bool create);
};
