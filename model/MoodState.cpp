/*
 * Gives mood states their IDs from a counter private to this file. It keeps the start as a
 * time-of-day value, shown and read as 24-hour text.
 */
#include "model/MoodState.h"
#include "core/TimeParser.h"
#include "model/DateHelpers.h"
#include "model/IdCounter.h"
#include "model/StoredTimeText.h"

namespace {
IdCounter g_moodStateIds;
}

MoodState::MoodState(int moodId) : m_id(NextId()), m_moodId(moodId), m_startTime(GetCurrentTimeOfDay())
{
}

EString MoodState::GetStartTimeText() const
{
    return TimeParser::Format24Hour(m_startTime);
}

void MoodState::SetStartTimeText(const wchar_t* text)
{
    m_startTime = ReadStoredTime(text);
}

int MoodState::NextId()
{
    return g_moodStateIds.Next();
}

void MoodState::SetIdCounter(int value)
{
    g_moodStateIds.Set(value);
}

int MoodState::IdsLeft()
{
    return g_moodStateIds.Left();
}
