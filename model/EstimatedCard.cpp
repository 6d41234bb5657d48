/*
 * Stores the deadline as given; GetDeadline floors it to a whole day and uses the current
 * date-time when it is 0. Both text forms format that floored day.
 */
#include "model/EstimatedCard.h"
#include "model/DateHelpers.h"
#include "model/StoredTimeText.h"

#include <cmath>

EstimatedCard::EstimatedCard(const wchar_t* name, const wchar_t* description, double deadline)
    : NamedEntry(name, description), m_deadline(deadline)
{
}

EstimatedCard::EstimatedCard(const EstimatedCard& other) : NamedEntry(other), m_deadline(other.GetDeadline())
{
}

double EstimatedCard::GetDeadline() const
{
    return std::floor(m_deadline == 0 ? GetCurrentDateTime() : m_deadline);
}

EString EstimatedCard::GetDeadlineText() const
{
    return FormatLocaleDate(GetDeadline());
}

EString EstimatedCard::GetDeadlineIsoText() const
{
    return FormatIsoDate(GetDeadline());
}

void EstimatedCard::SetDeadlineIsoText(const wchar_t* text)
{
    m_deadline = ReadStoredDate(text);
}
