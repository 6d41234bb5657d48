// Reading the time and date texts the plan stores: "%H:%M" times and "%Y-%m-%d" dates. A plan holds tens of
// thousands of them, and the general parsers (TimeParser::ParseTime, DateParser::ParseDate) hand every text to
// the system's date parser; these two forms are read here directly, to the same value, and any other text still
// goes to the general parser.
#pragma once

// A time of day as TimeParser::ParseTime reads the text.
double ReadStoredTime(const wchar_t* text);
// A date as DateParser::ParseDate reads the text.
double ReadStoredDate(const wchar_t* text);
