/*
 * Converts colours, numbers and typed times between text and values, each reader checking the text
 * before handing it on. Colours are handled here as hexadecimal digits. Numbers and times leave
 * the locale-specific part to Locale, TimeParser and DateTime after their own checks of form and
 * length.
 */
#include "ui/ExchangeText.h"

#include <cwchar>
#include <cwctype>
#include "core/DateTime.h"
#include "core/Locale.h"
#include "core/TimeParser.h"

ExchangeText::~ExchangeText() = default;

std::wstring ExchangeText::ColorToText(COLORREF color)
{
    // COLORREF keeps red in its low byte; this reorders the parts as 0xRRGGBB, so RGB(255, 128, 0)
    // gives 0xFF8000 and "FF8000".
    unsigned long rgb = (static_cast<unsigned long>(GetRValue(color)) << 16) |
                        (static_cast<unsigned long>(GetGValue(color)) << 8) | GetBValue(color);
    wchar_t text[16];
    swprintf(text, 16, L"%06lX", rgb);
    return text;
}

namespace {

// The text without the blanks around it.
std::wstring Trimmed(const std::wstring& text)
{
    size_t first = 0;
    while (first < text.size() && std::iswspace(text[first]))
        ++first;
    size_t last = text.size();
    while (last > first && std::iswspace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

} // namespace

bool ExchangeText::ReadColor(const std::wstring& text, COLORREF& color)
{
    std::wstring digits = Trimmed(text);
    // Six digits at most keep the value within 24 bits; "ff" reads as 0x0000FF, which is blue 255.
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of(L"0123456789abcdefABCDEF") != std::wstring::npos)
        return false;
    unsigned long rgb = std::wcstoul(digits.c_str(), nullptr, 16);
    color = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    return true;
}

std::wstring ExchangeText::NumberToText(double value)
{
    return Locale::FormatNumber(value);
}

bool ExchangeText::ReadNumber(const std::wstring& text, double& value, double min, double max)
{
    std::wstring number = Trimmed(text);
    if (number.size() > kNumberTextMost)
        return false;
    // A sign, then digits with at most one separator among or before them.
    size_t i = (!number.empty() && (number[0] == L'-' || number[0] == L'+')) ? 1 : 0;
    size_t digits = 0;
    size_t separators = 0;
    for (; i < number.size(); ++i) {
        if (number[i] >= L'0' && number[i] <= L'9')
            ++digits;
        else if ((number[i] == L'.' || number[i] == L',') && separators == 0)
            ++separators;
        else
            return false;
    }
    // A lone sign such as "-" has no digit and is refused; an empty text passes on to ParseNumber.
    if (digits == 0 && !number.empty())
        return false;
    double read = Locale::ParseNumber(number.c_str());
    // Written as a negation so that a NaN, which fails every comparison, is refused too.
    if (!(read >= min && read <= max))
        return false;
    value = read;
    return true;
}

namespace {

// The hour a typed time starts with once made readable ("930" is 9:30); -1 when it starts with no digit.
int LeadingHour(const EString& normalized)
{
    size_t i = 0;
    while (i < normalized.size() && std::iswspace(normalized[i]))
        ++i;
    int hour = -1;
    // Reading stops once the value reaches 100, so a long run of digits cannot overflow: "21:30"
    // gives 21, "0:15" gives 0.
    for (; i < normalized.size() && normalized[i] >= L'0' && normalized[i] <= L'9' && hour < 100; ++i)
        hour = (hour < 0 ? 0 : hour * 10) + (normalized[i] - L'0');
    return hour;
}

} // namespace

double ExchangeText::TimeFromText(const std::wstring& typed, bool completeDesignator, bool* readable)
{
    // The length cap applies before any designator is added.
    EString text(typed.substr(0, kTimeTextMost));
    if (completeDesignator && TimeParser::ExtractDesignator(text).IsEmpty()) {
        // "21:30" or "0:15" already says which half of the day it means; a designator after it would make it
        // unreadable.
        int hour = LeadingHour(TimeParser::NormalizeTimeText(text));
        if (hour >= 1 && hour <= 12)
            text += TimeParser::GetCurrentDesignator();
    }
    DateTime parsed;
    // An empty text is not parsed at all; it counts as unreadable and gives 0.
    bool read = !text.IsEmpty() &&
                parsed.ParseDateTime(TimeParser::NormalizeTimeText(text).c_str(), VAR_TIMEVALUEONLY, LANG_USER_DEFAULT);
    if (readable)
        *readable = read;
    return read ? parsed.GetTimeOfDay() : 0.0;
}
