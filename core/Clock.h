// The one place the program reads the local date and time. DateTime::Now and Today, and through them the
// records' "running now" tests, the document's clock and the day views, all ask here, so a test can stop the
// clock at a moment of its choosing and every part of the program sees the same moment.
//
//     Clock::Fix(DateTime(2024, 3, 1, 23, 30, 0));   // every reading answers 1 March 2024, 23:30:00
//     ...
//     Clock::Release();                               // back to the system's clock
#pragma once
#include <windows.h>

class Clock {
public:
    virtual ~Clock() = 0;

    // The local date and time: the system's, or the fixed moment while one is set.
    static SYSTEMTIME LocalTime();
    // Every reading answers this local date and time (an OLE date, rounded to the second) until Release.
    static void Fix(double localDateTime);
    static void Release();
    static bool IsFixed();
};
