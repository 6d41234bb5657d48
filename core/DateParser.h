// Date text in the fixed form the plan document and the stylesheets use.
#pragma once
#include "core/EString.h"

class DateParser {
public:
    virtual ~DateParser() = 0;

    // "%Y-%m-%d"; "" for a value outside the years 100 to 9999.
    static EString FormatIsoDate(double date);
    // 0 for a null or empty text; otherwise the platform's date parser (date only, locale 0); 0 when it fails.
    static double ParseDate(const wchar_t* text);
};
