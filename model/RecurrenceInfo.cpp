#include "model/RecurrenceInfo.h"
#include "core/DateParser.h"
#include "model/DateHelpers.h"

#include <cmath>

RecurrenceInfo::RecurrenceInfo()
{
    m_startDate = std::floor(GetCurrentDateTime());
    m_endDate = m_startDate;
}

EString RecurrenceInfo::GetStartDateText() const
{
    return FormatIsoDate(m_startDate);
}

void RecurrenceInfo::SetStartDateText(const wchar_t* text)
{
    m_startDate = DateParser::ParseDate(text);
}

EString RecurrenceInfo::GetEndDateText() const
{
    return FormatIsoDate(m_endDate);
}

void RecurrenceInfo::SetEndDateText(const wchar_t* text)
{
    m_endDate = DateParser::ParseDate(text);
}
