/*
 * Moves the plan settings between the stored options and the page's members. OnOpening reads each
 * setting and sets the ranges and limits of the controls, and WriteOptions stores the members
 * back. The day's beginning is stored as text but kept on the page as a DateTime.
 */
#include "features/CPlanOptionsPage.h"
#include <iterator>
#include "core/Locale.h"
#include "core/Options.h"
#include "core/TimeParser.h"
#include "kit/UpDown.h"
#include "ui/ChooseFile.h"

void CPlanOptionsPage::OnOpening()
{
    planSound = Options::GetPlanSound();
    deadlinePeriod = Options::GetDeadlinePeriod();
    prolongPrevious = Options::GetProlongPrevious();
    allowSimultaneous = Options::GetAllowSimultaneous();
    regularHours = Options::GetRegularHours();
    // The stored text is parsed into a time and wrapped as a DateTime; WriteOptions writes back
    // only its time of day, in 24-hour form.
    dayBegin = DateTime(TimeParser::ParseTime(Options::GetDayBegin().c_str()));

    // This spin's range is the same -10..100 that the DDX map uses for the deadline period.
    kit::UpDown(Item(IDC_OPTIONS_DEADLINE_PERIOD_SPIN)).SetRange(-10, 100);
    kit::UpDown(Item(IDC_OPTIONS_REGULAR_HOURS_SPIN)).SetRange(1, 24);
    ::SendDlgItemMessageW(m_hWnd, IDC_OPTIONS_DAY_BEGIN, EM_SETLIMITTEXT,
                          static_cast<WPARAM>(Locale::GetTimeTextLimit()), 0);
}

void CPlanOptionsPage::OnBrowseSound()
{
    static const wchar_t filter[] = L"Wave Files (*.wav)\0*.wav\0";
    // The filter's pairs are split by embedded nulls. std::size also counts the array's implicit
    // final null, so subtracting one leaves the string ending on the literal's own null.
    EString chosen = ChooseFile(EString(filter, std::size(filter) - 1), m_hWnd);
    // An empty result leaves the sound and the page as they were.
    if (chosen.IsEmpty())
        return;
    planSound = chosen;
    // Only the sound's field: what the user typed into the others stays as typed.
    LoadControls(IDC_OPTIONS_PLAN_SOUND);
    OnChanged();
}

void CPlanOptionsPage::WriteOptions()
{
    Options::SetPlanSound(planSound.c_str());
    Options::SetDeadlinePeriod(deadlinePeriod);
    Options::SetProlongPrevious(prolongPrevious);
    Options::SetAllowSimultaneous(allowSimultaneous);
    Options::SetRegularHours(regularHours);
    Options::SetDayBegin(TimeParser::Format24Hour(dayBegin.GetTimeOfDay()).c_str());
}
