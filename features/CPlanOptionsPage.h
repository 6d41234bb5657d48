// The plan page of the options sheet: when the working day begins, the regular hours of a day, the default
// deadline of a new task, the sound of a plan entry that begins, and two switches of the daily plan.
#pragma once
#include "core/DateTime.h"
#include "core/EString.h"
#include "features/COptionsPageImpl.h"
#include "resources/resource.h"

class CPlanOptionsPage : public COptionsPageImpl<CPlanOptionsPage> {
public:
    enum { IDD = IDD_OPTIONS_PLAN };

    BEGIN_MSG_MAP(CPlanOptionsPage)
        COMMAND_HANDLER(IDC_OPTIONS_PLAN_SOUND, EN_CHANGE, OnChanged)
        COMMAND_HANDLER(IDC_OPTIONS_DEADLINE_PERIOD, EN_CHANGE, OnChanged)
        COMMAND_HANDLER(IDC_OPTIONS_REGULAR_HOURS, EN_CHANGE, OnChanged)
        COMMAND_HANDLER(IDC_OPTIONS_DAY_BEGIN, EN_CHANGE, OnChanged)
        COMMAND_HANDLER(IDC_OPTIONS_ALLOW_SIMULTANEOUS, BN_CLICKED, OnChanged)
        COMMAND_HANDLER(IDC_OPTIONS_PROLONG_PREVIOUS, BN_CLICKED, OnChanged)
        COMMAND_HANDLER(IDC_OPTIONS_REGULAR_HOURS, EN_KILLFOCUS, OnRegularHoursLeft)
        COMMAND_HANDLER(IDC_OPTIONS_DAY_BEGIN, EN_KILLFOCUS, OnDayBeginLeft)
        COMMAND_HANDLER(IDC_OPTIONS_BROWSE_PLAN_SOUND, BN_CLICKED, OnBrowseSound)
        CHAIN_MSG_MAP(COptionsPageImpl<CPlanOptionsPage>)
    END_MSG_MAP()

    BEGIN_DDX_MAP(CPlanOptionsPage)
        DDX_TEXT_LEN(IDC_OPTIONS_PLAN_SOUND, planSound, MAX_PATH)
        DDX_INT_RANGE(IDC_OPTIONS_DEADLINE_PERIOD, deadlinePeriod, -10, 100)
        DDX_CHECK(IDC_OPTIONS_PROLONG_PREVIOUS, prolongPrevious)
        DDX_CHECK(IDC_OPTIONS_ALLOW_SIMULTANEOUS, allowSimultaneous)
        DDX_DOUBLE(IDC_OPTIONS_REGULAR_HOURS, regularHours, 0.1, 24)
        DDX_TIME_TEXT(IDC_OPTIONS_DAY_BEGIN, dayBegin, false)
    END_DDX_MAP()

    // The members from the settings; the controls' ranges and limits.
    void OnOpening();
    void WriteOptions();

    EString planSound;
    // Days from today to the deadline of a new task.
    int deadlinePeriod = 0;
    int prolongPrevious = 0;
    int allowSimultaneous = 0;
    double regularHours = 0;
    // Only the time of day counts.
    DateTime dayBegin;

private:
    void OnRegularHoursLeft() { TidyField(IDC_OPTIONS_REGULAR_HOURS); }
    void OnDayBeginLeft() { TidyField(IDC_OPTIONS_DAY_BEGIN); }
    void OnBrowseSound();
};
