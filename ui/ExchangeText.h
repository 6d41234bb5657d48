// The text forms of the program's own data exchanges (CWinDataExchangeEx.h), apart from any control: a colour as
// six hexadecimal digits, a number in the user's locale, a typed time of day.
//
//     ExchangeText::ColorToText(RGB(0, 255, 0));          // "00FF00"
//     COLORREF colour;
//     ExchangeText::ReadColor(L"ff0000", colour);          // true, colour == RGB(255, 0, 0)
//     double hours = 2;
//     ExchangeText::ReadNumber(L"7,5", hours, 0, 24);      // true, hours == 7.5
//     ExchangeText::ReadNumber(L"abc", hours, 0, 24);      // false, hours stays 7.5
//     ExchangeText::TimeFromText(L"9:30", true);           // 21:30 when typed in the afternoon (12-hour clock)
#pragma once
#include <windows.h>
#include <string>

class ExchangeText {
public:
    virtual ~ExchangeText() = 0;

    // The most characters of a control's text a number or a time is read from.
    static constexpr size_t kNumberTextMost = 31;
    static constexpr size_t kTimeTextMost = 18;

    // Red, green and blue as six upper-case hexadecimal digits.
    static std::wstring ColorToText(COLORREF color);
    // One to six hexadecimal digits (either case, blanks around them) read as red, green and blue, fewer digits
    // being the low ones; false for any other text, and colour stays.
    static bool ReadColor(const std::wstring& text, COLORREF& color);

    // At most one decimal, the locale's separator.
    static std::wstring NumberToText(double value);
    // The text read as a number: blanks around it, a sign, digits with "." or "," as the decimal separator, at
    // most kNumberTextMost characters; an empty text (or one of blanks) is 0. value takes it only when it is
    // such a number and min <= number <= max, and the answer says whether it did.
    static bool ReadNumber(const std::wstring& text, double& value, double min, double max);

    // A typed time of day, of which the first kTimeTextMost characters count. With completeDesignator, a text
    // without an AM/PM designator gets the one of the present moment (so "9:30" typed in the afternoon is 21:30),
    // unless its hour is 0 or above 12, which no designator fits. A text that cannot be read gives 0
    // (midnight) and readable, when given, is set false.
    static double TimeFromText(const std::wstring& text, bool completeDesignator, bool* readable = nullptr);
};
