/*
 * Keeps a task's reminder as two numbers, a day and a time of day, and turns each to and from its
 * stored text. The text setters use the stored-text readers, and the getters write an ISO date and
 * a 24-hour time.
 */
#include "model/ReminderInfo.h"
#include "core/TimeParser.h"
#include "model/DateHelpers.h"
#include "model/StoredTimeText.h"

#include <cmath>

ReminderInfo::ReminderInfo() : m_alarmDate(GetCurrentDateTime()), m_alarmTime(m_alarmDate)
{
}

ReminderInfo::ReminderInfo(int taskId, double alarmDate, double alarmTime)
    : m_alarmDate(alarmDate), m_alarmTime(alarmTime)
{
    SetId(taskId);
}

EString ReminderInfo::GetAlarmDateText() const
{
    return FormatIsoDate(m_alarmDate);
}

void ReminderInfo::SetAlarmDateText(const wchar_t* text)
{
    m_alarmDate = ReadStoredDate(text);
}

EString ReminderInfo::GetAlarmTimeText() const
{
    return TimeParser::Format24Hour(m_alarmTime);
}

void ReminderInfo::SetAlarmTimeText(const wchar_t* text)
{
    m_alarmTime = ReadStoredTime(text);
}

void ReminderInfo::SetInMinutes(int minutes)
{
    // Dates count in days, so 90 minutes adds 90 / 1440 = 0.0625. The floor gives the day, and the
    // rest gives the time, so an alarm past midnight moves to the next date.
    double moment = GetCurrentDateTime() + minutes / 1440.0;
    m_alarmDate = std::floor(moment);
    m_alarmTime = GetTimeOfDay(moment);
}
