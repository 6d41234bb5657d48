// The reminder of a task (its ID is the task's ID): the day and the time of day the alarm goes off.
#pragma once
#include "model/NamedEntry.h"

class ReminderInfo : public NamedEntry {
public:
    // ID 0; both values the current date and time.
    ReminderInfo();
    ReminderInfo(int taskId, double alarmDate, double alarmTime);

    double GetAlarmDate() const { return m_alarmDate; }
    void SetAlarmDate(double date) { m_alarmDate = date; }
    double GetAlarmTime() const { return m_alarmTime; }
    void SetAlarmTime(double time) { m_alarmTime = time; }

    // "%Y-%m-%d"; empty or bad text gives 0.
    EString GetAlarmDateText() const;
    void SetAlarmDateText(const wchar_t* text);
    // "%H:%M"; the setter reads typed or stored time text forgivingly.
    EString GetAlarmTimeText() const;
    void SetAlarmTimeText(const wchar_t* text);

    // The alarm n minutes from now.
    void SetInMinutes(int minutes);

private:
    double m_alarmDate;
    double m_alarmTime;
};
