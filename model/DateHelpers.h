// Date, time and hour helpers the records share. Dates are OLE automation dates (days since 30 December 1899,
// the fraction being the time of day); hours are doubles.
#pragma once
#include "core/EString.h"

// "%Y-%m-%d": the form the plan document and the stylesheets use.
EString FormatIsoDate(double date);
// The date in the user's locale: short form, or long form when the option asks for it or longForm is set.
EString FormatLocaleDate(double date, bool longForm = false);
// The date in the user's short form whatever the option says.
EString FormatShortDate(double date);
// The time in the user's clock format.
EString FormatLocaleTime(double time);
// "%.1f" with a period whatever the locale, rounded as every view rounds hours (AdvMath::RoundHours).
EString FormatHours(double hours);

// The current local date and time.
double GetCurrentDateTime();
// The whole day of a date-time (floor).
double TruncateToDate(double date);
// The fractional part: the time of day.
double GetTimeOfDay(double date);
double GetCurrentTimeOfDay();
// 23:59 as a time of day.
double GetEndOfDay();
// Cuts a value greater than 23:59 (compared as a plain number) to 23:59 and answers 0; else answers 1.
int ClampToEndOfDay(double& dateTime);
// The first day of the week (Sunday or Monday by the user's choice) on or before the day.
double GetStartOfWeek(double day);
// The first day of the current week.
double GetStartOfCurrentWeek();
