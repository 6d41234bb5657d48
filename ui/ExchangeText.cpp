#include "ui/ExchangeText.h"

#include <cwchar>
#include <cwctype>
#include "core/DateTime.h"
#include "core/Locale.h"
#include "core/TimeParser.h"

ExchangeText::~ExchangeText() = default;

std::wstring ExchangeText::ColorToText(COLORREF color)
{
    unsigned long rgb = (static_cast<unsigned long>(GetRValue(color)) << 16) |
                        (static_cast<unsigned long>(GetGValue(color)) << 8) | GetBValue(color);
    wchar_t text[16];
    swprintf(text, 16, L"%06lX", rgb);
    return text;
}

COLORREF ExchangeText::ColorFromText(const std::wstring& text)
{
    std::wstring number = L"0x" + text;
    unsigned long rgb = std::wcstoul(number.c_str(), nullptr, 16);
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

std::wstring ExchangeText::NumberToText(double value)
{
    return Locale::FormatNumber(value);
}

bool ExchangeText::ReadNumber(const std::wstring& text, double& value, double min, double max)
{
    double number = Locale::ParseNumber(text.substr(0, kNumberTextMost).c_str());
    // Written so that a text the reader takes for "nan" is out of every range.
    if (!(number >= min && number <= max))
        return false;
    value = number;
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
    for (; i < normalized.size() && normalized[i] >= L'0' && normalized[i] <= L'9' && hour < 100; ++i)
        hour = (hour < 0 ? 0 : hour * 10) + (normalized[i] - L'0');
    return hour;
}

} // namespace

double ExchangeText::TimeFromText(const std::wstring& typed, bool completeDesignator, bool* readable)
{
    EString text(typed.substr(0, kTimeTextMost));
    if (completeDesignator && TimeParser::ExtractDesignator(text).IsEmpty()) {
        // "21:30" or "0:15" already says which half of the day it means; a designator after it would make it
        // unreadable.
        int hour = LeadingHour(TimeParser::NormalizeTimeText(text));
        if (hour >= 1 && hour <= 12)
            text += TimeParser::GetCurrentDesignator();
    }
    DateTime parsed;
    bool read = !text.IsEmpty() &&
                parsed.ParseDateTime(TimeParser::NormalizeTimeText(text).c_str(), VAR_TIMEVALUEONLY, LANG_USER_DEFAULT);
    if (readable)
        *readable = read;
    return read ? parsed.GetTimeOfDay() : 0.0;
}
