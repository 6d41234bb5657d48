#include "model/StoredTimeText.h"

#include "core/DateParser.h"
#include "core/DateTime.h"
#include "core/TimeParser.h"

namespace {

// The number of `count` digits at the text, or -1.
int Digits(const wchar_t* text, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return -1;
        value = value * 10 + (text[i] - L'0');
    }
    return value;
}

} // namespace

double ReadStoredTime(const wchar_t* text)
{
    // "HH:MM" and nothing more; the parser takes it as that hour and minute, which DateTime holds as the same
    // value (both keep whole seconds).
    if (text && text[0] && text[1] && text[2] == L':' && text[3] && text[4] && !text[5]) {
        int hour = Digits(text, 2);
        int minute = Digits(text + 3, 2);
        DateTime time;
        if (hour >= 0 && minute >= 0 && time.SetTime(hour, minute, 0))
            return time.GetValue();
    }
    return TimeParser::ParseTime(text);
}

double ReadStoredDate(const wchar_t* text)
{
    // "YYYY-MM-DD" of a day of the calendar, and nothing more.
    if (text && Digits(text, 4) >= 0 && text[4] == L'-' && text[5] && text[6] && text[7] == L'-' && text[8] &&
        text[9] && !text[10]) {
        int year = Digits(text, 4);
        int month = Digits(text + 5, 2);
        int day = Digits(text + 8, 2);
        DateTime date;
        if (year >= 1000 && month >= 0 && day >= 0 && date.SetDate(year, month, day))
            return date.GetValue();
    }
    return DateParser::ParseDate(text);
}
