#include "core/IdText.h"

#include <climits>
#include <cwchar>

bool ParseIdText(const wchar_t* text, size_t length, int& id)
{
    if (!text || length == 0)
        return false;
    size_t i = 0;
    bool negative = text[0] == L'-';
    if (negative)
        i = 1;
    // At most ten digits; a leading zero only as the whole text "0".
    if (i == length || length - i > 10 || (text[i] == L'0' && (length - i > 1 || negative)))
        return false;
    long long value = 0;
    for (; i < length; ++i) {
        wchar_t c = text[i];
        if (c < L'0' || c > L'9')
            return false;
        value = value * 10 + (c - L'0');
    }
    if (negative)
        value = -value;
    if (value < INT_MIN || value > INT_MAX)
        return false;
    id = static_cast<int>(value);
    return true;
}

bool ParseIdText(const wchar_t* text, int& id)
{
    return text && ParseIdText(text, std::wcslen(text), id);
}
