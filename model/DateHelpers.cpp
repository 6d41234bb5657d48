/*
 * Formats OLE automation dates, times and hours for the records and splits date-times into day and
 * time parts, mostly by handing off to the core date and time parsers. Dates from the system's
 * formatting are cut to the length the views allow, and hours are given with a period as the
 * decimal mark.
 */
#include "model/DateHelpers.h"
#include "core/DateParser.h"
#include "core/DateTime.h"
#include "core/Locale.h"
#include "core/Options.h"
#include "core/TimeParser.h"

#include <cmath>

namespace {

// What the system's date formatting may give into the fixed buffer the views size for it.
const int kMaxDateTextLength = 49;

EString FormatUserDate(double date, DWORD flags)
{
    EString text = DateTime(date).FormatDate(flags);
    // Over-long system text is cut rather than refused, so a caller gets at most
    // kMaxDateTextLength characters.
    if (text.GetLength() > kMaxDateTextLength)
        text.resize(kMaxDateTextLength);
    return text;
}

} // namespace

EString FormatIsoDate(double date)
{
    return DateParser::FormatIsoDate(date);
}

EString FormatLocaleDate(double date, bool longForm)
{
    // The option can only widen a date to the long form; longForm cannot force the short form.
    bool useLong = longForm || Options::GetIsLongDateFormat() != 0;
    return FormatUserDate(date, useLong ? DATE_LONGDATE : DATE_SHORTDATE);
}

EString FormatShortDate(double date)
{
    return FormatUserDate(date, DATE_SHORTDATE);
}

EString FormatLocaleTime(double time)
{
    return TimeParser::FormatTime(time);
}

EString FormatHours(double hours)
{
    EString text;
    text.Format(L"%.1f", AdvMath::RoundHours(hours));
    // The document and the stylesheets read a period whatever the run time's locale says.
    text.Replace(L",", L".");
    return text;
}

double GetCurrentDateTime()
{
    return DateTime::Now().GetValue();
}

double TruncateToDate(double date)
{
    return std::floor(date);
}

double GetTimeOfDay(double date)
{
    return TimeParser::GetTimeOfDay(date);
}

double GetCurrentTimeOfDay()
{
    return TimeParser::GetCurrentTimeOfDay();
}

double GetEndOfDay()
{
    return TimeParser::GetEndOfDay();
}

int ClampToEndOfDay(double& dateTime)
{
    if (dateTime > GetEndOfDay()) {
        dateTime = GetEndOfDay();
        return 0;
    }
    return 1;
}

double GetStartOfWeek(double day)
{
    double t = std::floor(day);
    if (Locale::GetFirstDayOfWeek() == 1)
        return t - DateTime(t).GetDayOfWeek() + 1;
    // This branch reads the weekday of the day before, so the week it gives starts one weekday
    // later than the branch above.
    return t - DateTime(t - 1).GetDayOfWeek() + 1;
}

double GetStartOfCurrentWeek()
{
    return GetStartOfWeek(GetCurrentDateTime());
}
