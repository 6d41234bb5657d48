// The mood chosen from a time of a day on.
#pragma once
#include "core/EString.h"

class MoodState {
public:
    MoodState() = default;
    // Takes the next mood-state ID (0 when none is left: the store refuses to add it) and the current time of day.
    explicit MoodState(int moodId);
    virtual ~MoodState() = default;

    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    // -1 = none.
    int GetMoodId() const { return m_moodId; }
    void SetMoodId(int id) { m_moodId = id; }
    double GetStartTime() const { return m_startTime; }
    void SetStartTime(double time) { m_startTime = time; }
    // "%H:%M"; the setter reads typed or stored time text forgivingly.
    EString GetStartTimeText() const;
    void SetStartTimeText(const wchar_t* text);

    static int NextId();
    static void SetIdCounter(int value);
    // How many more IDs NextId can hand out before the last one a plan can hold.
    static int IdsLeft();

private:
    int m_id = 0;
    int m_moodId = -1;
    double m_startTime = 0;
};
