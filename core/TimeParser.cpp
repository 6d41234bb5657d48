/*
 * Turns typed time text into day fractions and day fractions into text. NormalizeTimeText splits a
 * typed time into the part before the first A, P, a or p and the designator from there on,
 * reshapes the digits, and joins them again for ParseTime to hand to DateTime's parser. The
 * formatting and time-of-day methods go through DateTime or Locale, and a value that rounds to a
 * full day is held at 23:59 by the end-of-day check.
 */
#include "core/TimeParser.h"

#include <cmath>
#include "core/DateTime.h"
#include "core/Locale.h"

TimeParser::~TimeParser() = default;

double TimeParser::ParseTime(const wchar_t* text)
{
    if (!text || !*text)
        return 0.0;
    DateTime parsed;
    if (!parsed.ParseDateTime(NormalizeTimeText(text).c_str(), VAR_TIMEVALUEONLY, LANG_USER_DEFAULT))
        return 0.0;
    return parsed.GetValue();
}

EString TimeParser::NormalizeTimeText(const EString& text)
{
    EString designator = ExtractDesignator(text);
    EString time = StripDesignator(text);
    time.Replace(L".", L":");
    time.Replace(L",", L":");
    // Only a text with no separator left is reshaped, by its length: one or two characters are
    // whole hours, three get the colon after the first, four after the second; five or more go on
    // unchanged to the parser.
    if (time.find(L':') == EString::npos) {
        switch (time.GetLength()) {
        case 1:
        case 2: time += L":00"; break;
        case 3: time.insert(1, L":"); break;
        case 4: time.insert(2, L":"); break;
        default: break;
        }
    }
    return time + designator;
}

EString TimeParser::ExtractDesignator(const EString& text)
{
    size_t at = text.find_first_of(L"APap");
    // A letter in first place is not taken as a designator, but StripDesignator still cuts there,
    // so for such a text NormalizeTimeText keeps neither part.
    if (at == EString::npos || at == 0)
        return EString();
    return EString(text.substr(at));
}

EString TimeParser::StripDesignator(const EString& text)
{
    size_t at = text.find_first_of(L"APap");
    if (at == EString::npos)
        return text;
    EString before(text.substr(0, at));
    return before.Trim(L" \t");
}

EString TimeParser::GetAmPmDesignator(bool am)
{
    return ExtractDesignator(FormatTime(am ? 2.0 / 24.0 : 14.0 / 24.0));
}

EString TimeParser::GetCurrentDesignator()
{
    return ExtractDesignator(FormatTime(GetCurrentTimeOfDay()));
}

EString TimeParser::Format24Hour(double time)
{
    if (IsEndOfDayOverflow(time))
        time = GetEndOfDay();
    return DateTime(time).Format(L"%H:%M");
}

EString TimeParser::FormatTime(double time)
{
    return Locale::FormatTimeOfDay(time);
}

double TimeParser::GetTimeOfDay(double date)
{
    if (IsEndOfDayOverflow(date))
        return GetEndOfDay();
    return DateTime(date).GetTimeOfDay();
}

double TimeParser::GetCurrentTimeOfDay()
{
    return DateTime::Now().GetTimeOfDay();
}

double TimeParser::GetEndOfDay()
{
    // 23 * 60 + 59 = 1439 minutes out of 1440, about 0.99931.
    return (23 * 60 + 59) / 1440.0;
}

bool TimeParser::IsEndOfDayOverflow(double time)
{
    // Within half a second of a full day counts: 0.999996 is 86399.65 seconds and rounds to 86400;
    // values near 2.0 or more never do.
    return std::llround(time * 86400.0) == 86400;
}
