/*
 * Reads an ID in three stages: it checks the form of the whole text, then the digit count, and
 * only then builds the value in 64 bits. A refusal can therefore tell a malformed text from an
 * out-of-range number.
 */
#include "core/IdText.h"

#include <climits>
#include <cwchar>

IdTextFault ReadIdText(const wchar_t* text, size_t length, int& id)
{
    if (!text || length == 0)
        return IdTextFault::NotAnId;
    size_t i = 0;
    bool negative = text[0] == L'-';
    if (negative)
        i = 1;
    // A leading zero only as the whole text "0".
    if (i == length || (text[i] == L'0' && (length - i > 1 || negative)))
        return IdTextFault::NotAnId;
    for (size_t j = i; j < length; ++j) {
        if (text[j] < L'0' || text[j] > L'9')
            return IdTextFault::NotAnId;
    }
    // More than ten digits is beyond int whatever they are.
    if (length - i > 10)
        return negative ? IdTextFault::TooSmall : IdTextFault::TooLarge;
    // At most ten digits reach this point, so even 9999999999 fits in long long and the range
    // checks below decide; -2147483648 passes because it is compared after negation.
    long long value = 0;
    for (; i < length; ++i)
        value = value * 10 + (text[i] - L'0');
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return IdTextFault::TooLarge;
    if (value < INT_MIN)
        return IdTextFault::TooSmall;
    id = static_cast<int>(value);
    return IdTextFault::None;
}

bool ParseIdText(const wchar_t* text, size_t length, int& id)
{
    return ReadIdText(text, length, id) == IdTextFault::None;
}

bool ParseIdText(const wchar_t* text, int& id)
{
    return text && ParseIdText(text, std::wcslen(text), id);
}
