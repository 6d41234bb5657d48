/*
 * Formats a date as year-month-day through DateTime, and parses date-only text through DateTime's
 * platform parser, answering 0 on failure.
 */
#include "core/DateParser.h"

#include "core/DateTime.h"

DateParser::~DateParser() = default;

EString DateParser::FormatIsoDate(double date)
{
    return DateTime(date).Format(L"%Y-%m-%d");
}

double DateParser::ParseDate(const wchar_t* text)
{
    if (!text || !*text)
        return 0.0;
    DateTime parsed;
    if (!parsed.ParseDateTime(text, VAR_DATEVALUEONLY, 0))
        return 0.0;
    return parsed.GetValue();
}
