/*
 * Implements the string helpers, AdvMath's rounding and the time-grid snapping. The string members
 * act on the std::wstring base itself. Format measures with a counting pass before it writes. The
 * trimming and replacing members change the text in place. AdvMath::Round is built on the class's
 * own Power. SnapWithinDay clamps its input and then hands it to SnapToGrid.
 */
#include "core/EString.h"

#include <cmath>
#include <cstdarg>
#include <cwchar>
#include <vector>

#include "core/ResourceModule.h"

void EString::Format(const wchar_t* format, ...)
{
    if (!format)
        return;
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void EString::FormatV(const wchar_t* format, va_list args)
{
    if (!format)
        return;
    // A va_list can be walked only once, so the counting pass uses a copy and the writing pass
    // uses the original.
    va_list counting;
    va_copy(counting, args);
    // The MSVC run time's counting formatter: %s takes a wide text, as in the rest of the program.
    int needed = _vscwprintf(format, counting);
    va_end(counting);
    if (needed < 0)
        return;
    // needed leaves out the terminator, so writing at most needed + 1 characters into a zeroed
    // buffer of needed + 2 always leaves a final zero.
    std::vector<wchar_t> buffer(static_cast<size_t>(needed) + 2, L'\0');
    _vsnwprintf(buffer.data(), buffer.size() - 1, format, args);
    assign(buffer.data());
}

EString EString::Left(int n) const
{
    if (n <= 0 || n > GetLength())
        return EString();
    return EString(substr(0, static_cast<size_type>(n)));
}

EString EString::Right(int n) const
{
    if (n <= 0 || n > GetLength())
        return EString();
    return EString(substr(size() - static_cast<size_type>(n)));
}

EString EString::Mid(int i) const
{
    if (i <= 0 || i >= GetLength())
        return EString();
    return EString(substr(static_cast<size_type>(i)));
}

int EString::CompareNoCase(const wchar_t* text) const
{
    return lstrcmpiW(c_str(), text ? text : L"");
}

bool EString::IsInSet(wchar_t ch, const wchar_t* set)
{
    if (!set)
        return false;
    for (; *set; ++set)
        if (*set == ch)
            return true;
    return false;
}

EString EString::TrimRight(const wchar_t* set)
{
    if (empty())
        return *this;
    int e = GetLength() - 1;
    while (e >= 0 && IsInSet((*this)[e], set))
        --e;
    if (e < 0)
        clear();
    else
        erase(static_cast<size_type>(e) + 1);
    return *this;
}

EString EString::Trim(const wchar_t* set)
{
    if (empty())
        return *this;
    int length = GetLength();
    int s = 0;
    while (s < length && IsInSet((*this)[s], set))
        ++s;
    int e = length - 1;
    while (e >= s && IsInSet((*this)[e], set))
        --e;
    if (e < s)
        clear();
    else
        assign(substr(static_cast<size_type>(s), static_cast<size_type>(e - s + 1)));
    return *this;
}

bool EString::LoadString(UINT id)
{
    wchar_t buffer[1500];
    // An entry longer than the 1500-character buffer arrives cut short, and count leaves out the
    // terminator.
    int count = ::LoadStringW(GetResourceModule(), id, buffer, 1500);
    if (count <= 0)
        return false;
    assign(buffer, static_cast<size_type>(count));
    return true;
}

int EString::Replace(const wchar_t* old, const wchar_t* replacement)
{
    if (!old || !*old)
        return 0;
    const size_type oldLength = wcslen(old);
    const std::wstring with = replacement ? replacement : L"";
    int count = 0;
    size_type p = 0;
    // The search goes on after the inserted text: replacing "a" by "aa" in "aa" gives "aaaa" and
    // answers 2 instead of looping.
    while (p < size()) {
        size_type found = find(old, p, oldLength);
        if (found == npos)
            break;
        std::wstring::replace(found, oldLength, with);
        p = found + with.size();
        ++count;
    }
    return count;
}

AdvMath::~AdvMath() = default;

// Example: Round(-1.25, 1) makes y = -12.5, which lies 0.5 above floor -13, so ceil gives -12 and
// the answer is -1.2.
double AdvMath::Round(double x, int n)
{
    double f = Power(10.0, n);
    double y = x * f;
    if (y - std::floor(y) >= 0.5)
        return std::ceil(y) / f;
    return std::floor(y) / f;
}

double AdvMath::RoundHours(double hours)
{
    // tenths is the hours times ten, cut to six decimals: 1.7499999999 becomes 17.5, which
    // std::round takes away from zero to 18, giving 1.8.
    double tenths = std::round(hours * 1e7) / 1e6;
    // Adding zero turns a negative zero (-0.04 rounded) into zero.
    return std::round(tenths) / 10.0 + 0.0;
}

int AdvMath::Compare(double a, double b)
{
    // No tolerance is used, and a NaN on either side gives 0 because neither comparison holds.
    double d = a - b;
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

double AdvMath::Power(double x, int n)
{
    double result = 1.0;
    bool negative = n < 0;
    // Negating through long long keeps INT_MIN representable. The base is squared once per bit, so
    // n = 5 (binary 101) multiplies in x and x^4.
    unsigned long long e = negative ? -static_cast<long long>(n) : n;
    double base = x;
    while (e) {
        if (e & 1)
            result *= base;
        base *= base;
        e >>= 1;
    }
    return negative ? 1.0 / result : result;
}

CTimeGridCalc::~CTimeGridCalc() = default;

double CTimeGridCalc::SnapToGrid(double time, int step)
{
    if (step <= 0)
        return time - std::floor(time);
    // Whole seconds of the day, taken with a small tolerance so that a time stored as a day fraction
    // (e.g. 9:08 = 0.380555...) is not read as 9:07:59.999.
    double fraction = std::fabs(time - std::trunc(time));
    long long seconds = static_cast<long long>(std::floor(fraction * 86400.0 + 0.5e-3));
    if (seconds >= 86400)
        seconds = 86399;
    int minute = static_cast<int>(seconds / 60);
    // The seconds within the minute are dropped first. Example: 9:08 is minute 548, and with step
    // 15, 548/15 + 0.5 = 37.03 floors to 37, giving 555 minutes (9:15). With step 10, minute 545
    // gives 54.5 + 0.5 = 55, so a half goes up.
    int q = static_cast<int>(std::floor(static_cast<double>(minute) / step + 0.5));
    return static_cast<double>(q * step) / 60.0 / 24.0;
}

double CTimeGridCalc::SnapWithinDay(double time, int step)
{
    const int lastMinute = 24 * 60 - 1;
    if (step <= 0)
        step = 1;
    // Outside the day the snap would mirror a time before midnight and wrap one after it.
    if (!(time > 0.0))
        time = 0.0;
    if (time > lastMinute / 1440.0)
        time = lastMinute / 1440.0;
    double snapped = SnapToGrid(time, step);
    // Example: 23:55 with step 15 snaps to minute 1440, and 1439 / 15 * 15 in integer arithmetic
    // is 1425, so 23:45 comes back.
    if (std::llround(snapped * 1440.0) >= 1440)
        snapped = (lastMinute / step * step) / 1440.0;
    return snapped;
}
