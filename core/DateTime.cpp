/*
 * Keeps dates as OLE values (whole days from the epoch, time of day as the fraction) and converts
 * them to and from calendar parts with integer day arithmetic, limited to the years 100 to 9999.
 * Values built from parts or parsed text pass through ToLinearSeconds, FloorDiv and Compose, so
 * each second has one canonical double. GetParts turns a value into Parts, and the calendar
 * getters, Format and GetAsSystemTime all go through it. Locale-dependent formatting and parsing
 * are left to the OLE variant and date-format functions.
 */
#include "core/DateTime.h"
#include "core/Clock.h"

#include <cmath>
#include <ctime>
#include <cwchar>
#include <vector>

namespace {

const long long SecondsPerDay = 86400;
// 1899-12-30, the OLE epoch, counted in days from 1970-01-01.
const long long OleEpochDays = -25569;

const wchar_t* const WeekdayNames[] = {L"Sunday", L"Monday", L"Tuesday", L"Wednesday", L"Thursday", L"Friday",
                                       L"Saturday"};
const wchar_t* const MonthNames[] = {L"January", L"February", L"March",     L"April",   L"May",      L"June",
                                     L"July",    L"August",   L"September", L"October", L"November", L"December"};

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, and back.
long long DaysFromCivil(long long y, int m, int d)
{
    // The year is shifted to start in March, so the leap day falls at its end; 2024-02-29 counts
    // in year 2023 as day index (153*11+2)/5+28 = 365.
    y -= m <= 2;
    // The era is rounded toward negative infinity, so years before 0 still land in the right
    // 400-year cycle of 146097 days.
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yoe = y - era * 400;
    long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, long long& y, int& m, int& d)
{
    z += 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    // The year within the era, 0 to 399, with the leap days in the day count taken out.
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = yoe + era * 400;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the next civil year, since the computed year began in March.
    y += m <= 2;
}

bool IsLeapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12; SetDateTime checks it before this call is reached.
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

bool InRange(double value)
{
    // Open bounds one day beyond MinDate and MaxDate; GetParts later refuses results whose year
    // falls outside 100 to 9999.
    return value > DateTime::MinDate - 1.0 && value < DateTime::MaxDate + 1.0;
}

// Seconds from the OLE epoch, rounded to the nearest second. An OLE date before the epoch counts its whole days
// backwards but its time of day forwards (-1.25 is 1899-12-29 06:00).
long long ToLinearSeconds(double value)
{
    double day = value >= 0 ? std::floor(value) : std::ceil(value);
    double fraction = std::fabs(value - day);
    // For -1.25, day is -1 and the fraction 0.25, giving -86400 + 21600 = -64800 seconds.
    return static_cast<long long>(day) * SecondsPerDay + std::llround(fraction * SecondsPerDay);
}

long long FloorDiv(long long a, long long b)
{
    long long q = a / b;
    // Rounds toward negative infinity: FloorDiv(-64800, 86400) is -1, where plain division gives
    // 0, leaving 21600 seconds, which is 06:00.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The canonical value of a day and a count of seconds into it.
double Compose(long long serial, long long seconds)
{
    double time = static_cast<double>(seconds) / SecondsPerDay;
    // For negative days the time is subtracted, matching the OLE form: serial -1 with 21600
    // seconds gives -1.25.
    return serial >= 0 ? static_cast<double>(serial) + time : static_cast<double>(serial) - time;
}

void AppendNumber(EString& out, int value, int width, bool noPad)
{
    wchar_t buffer[16];
    if (noPad)
        swprintf(buffer, 16, L"%d", value);
    else
        swprintf(buffer, 16, L"%0*d", width, value);
    out += buffer;
}

} // namespace

// --- DateTimeSpan ---

DateTimeSpan::DateTimeSpan(long days, int hours, int minutes, int seconds)
    : m_days(days + (hours * 3600.0 + minutes * 60.0 + seconds) / SecondsPerDay)
{
}

long long DateTimeSpan::RoundedSeconds() const
{
    // The getters derive from this rounded count; 1.5 days gives 129600 seconds, which is 1 day
    // and 12 hours.
    return std::llround(m_days * SecondsPerDay);
}

long DateTimeSpan::GetDays() const
{
    return static_cast<long>(RoundedSeconds() / SecondsPerDay);
}

int DateTimeSpan::GetHours() const
{
    return static_cast<int>(RoundedSeconds() % SecondsPerDay / 3600);
}

int DateTimeSpan::GetMinutes() const
{
    return static_cast<int>(RoundedSeconds() % 3600 / 60);
}

int DateTimeSpan::GetSeconds() const
{
    return static_cast<int>(RoundedSeconds() % 60);
}

EString DateTimeSpan::Format(const wchar_t* format) const
{
    EString out;
    if (!format)
        return out;
    long long total = RoundedSeconds();
    // The sign is written once and the parts come from the magnitude, so -1.5 days with "%D:%H"
    // gives "-1:12".
    if (total < 0) {
        out += L'-';
        total = -total;
    }
    for (const wchar_t* p = format; *p; ++p) {
        if (*p != L'%') {
            out += *p;
            continue;
        }
        // A lone % at the end of the format is dropped.
        if (!*++p)
            break;
        switch (*p) {
        case L'D': AppendNumber(out, static_cast<int>(total / SecondsPerDay), 1, true); break;
        case L'H': AppendNumber(out, static_cast<int>(total % SecondsPerDay / 3600), 2, false); break;
        case L'M': AppendNumber(out, static_cast<int>(total % 3600 / 60), 2, false); break;
        case L'S': AppendNumber(out, static_cast<int>(total % 60), 2, false); break;
        // Any other character after % is emitted as it is, so %% gives %.
        default: out += *p; break;
        }
    }
    return out;
}

// --- DateTime ---

DateTime::DateTime(DATE value) : m_value(value), m_status(InRange(value) ? valid : invalid) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second)
{
    SetDateTime(year, month, day, hour, minute, second);
}

DateTime::DateTime(const SYSTEMTIME& time)
{
    SetDateTime(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
}

DateTime DateTime::Now()
{
    return DateTime(Clock::LocalTime());
}

DateTime DateTime::Today()
{
    SYSTEMTIME now = Clock::LocalTime();
    return DateTime(now.wYear, now.wMonth, now.wDay, 0, 0, 0);
}

void DateTime::MakeInvalid()
{
    m_value = 0.0;
    m_status = invalid;
}

bool DateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    // Rejects any out-of-range part, including 29 February in a non-leap year, and leaves the
    // value invalid at 0.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        MakeInvalid();
        return false;
    }
    long long serial = DaysFromCivil(year, month, day) - OleEpochDays;
    // 1899-12-30 12:00 gives serial 0 and 43200 seconds, which composes to 0.5.
    m_value = Compose(serial, hour * 3600LL + minute * 60LL + second);
    m_status = valid;
    return true;
}

bool DateTime::SetDate(int year, int month, int day)
{
    return SetDateTime(year, month, day, 0, 0, 0);
}

bool DateTime::SetTime(int hour, int minute, int second)
{
    // A time alone sits on the epoch day, serial 0, so the value equals its fraction.
    return SetDateTime(1899, 12, 30, hour, minute, second);
}

bool DateTime::GetParts(Parts& parts) const
{
    if (m_status != valid || !InRange(m_value))
        return false;
    long long linear = ToLinearSeconds(m_value);
    long long days = FloorDiv(linear, SecondsPerDay);
    long long seconds = linear - days * SecondsPerDay;
    long long year;
    CivilFromDays(days + OleEpochDays, year, parts.month, parts.day);
    // InRange admits a day of margin beyond the limits, and years outside 100 to 9999 are refused
    // here.
    if (year < 100 || year > 9999)
        return false;
    parts.year = static_cast<int>(year);
    parts.hour = static_cast<int>(seconds / 3600);
    parts.minute = static_cast<int>(seconds % 3600 / 60);
    parts.second = static_cast<int>(seconds % 60);
    // 1899-12-30 was a Saturday (7).
    parts.dayOfWeek = static_cast<int>((days % 7 + 7 + 6) % 7) + 1;
    // One-based: 1 January gives 1.
    parts.dayOfYear = static_cast<int>(days + OleEpochDays - DaysFromCivil(year, 1, 1)) + 1;
    return true;
}

int DateTime::GetYear() const
{
    Parts p;
    return GetParts(p) ? p.year : -1;
}

int DateTime::GetMonth() const
{
    Parts p;
    return GetParts(p) ? p.month : -1;
}

int DateTime::GetDay() const
{
    Parts p;
    return GetParts(p) ? p.day : -1;
}

int DateTime::GetHour() const
{
    Parts p;
    return GetParts(p) ? p.hour : -1;
}

int DateTime::GetMinute() const
{
    Parts p;
    return GetParts(p) ? p.minute : -1;
}

int DateTime::GetSecond() const
{
    Parts p;
    return GetParts(p) ? p.second : -1;
}

int DateTime::GetDayOfWeek() const
{
    Parts p;
    return GetParts(p) ? p.dayOfWeek : -1;
}

int DateTime::GetDayOfYear() const
{
    Parts p;
    return GetParts(p) ? p.dayOfYear : -1;
}

bool DateTime::GetAsSystemTime(SYSTEMTIME& time) const
{
    Parts p;
    if (!GetParts(p))
        return false;
    time = SYSTEMTIME();
    time.wYear = static_cast<WORD>(p.year);
    time.wMonth = static_cast<WORD>(p.month);
    time.wDay = static_cast<WORD>(p.day);
    time.wDayOfWeek = static_cast<WORD>(p.dayOfWeek - 1);
    time.wHour = static_cast<WORD>(p.hour);
    time.wMinute = static_cast<WORD>(p.minute);
    time.wSecond = static_cast<WORD>(p.second);
    return true;
}

DATE DateTime::GetDatePart() const
{
    return m_value >= 0 ? std::floor(m_value) : std::ceil(m_value);
}

double DateTime::GetTimeOfDay() const
{
    return std::fabs(m_value - GetDatePart());
}

EString DateTime::Format(const wchar_t* format) const
{
    EString out;
    Parts p;
    if (!format || !GetParts(p))
        return out;
    for (const wchar_t* c = format; *c; ++c) {
        if (*c != L'%') {
            out += *c;
            continue;
        }
        ++c;
        bool noPad = false;
        if (*c == L'#') {
            noPad = true;
            ++c;
        }
        if (!*c)
            break;
        // Both hour 0 and hour 12 show as 12, so 00:30 is 12 AM.
        int hour12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
        switch (*c) {
        // %Y ignores the # flag and is never padded.
        case L'Y': AppendNumber(out, p.year, 1, true); break;
        case L'y': AppendNumber(out, p.year % 100, 2, noPad); break;
        case L'm': AppendNumber(out, p.month, 2, noPad); break;
        case L'd': AppendNumber(out, p.day, 2, noPad); break;
        case L'j': AppendNumber(out, p.dayOfYear, 3, noPad); break;
        case L'H': AppendNumber(out, p.hour, 2, noPad); break;
        case L'I': AppendNumber(out, hour12, 2, noPad); break;
        case L'M': AppendNumber(out, p.minute, 2, noPad); break;
        case L'S': AppendNumber(out, p.second, 2, noPad); break;
        case L'w': AppendNumber(out, p.dayOfWeek - 1, 1, true); break;
        case L'p': out += p.hour < 12 ? L"AM" : L"PM"; break;
        case L'A': out += WeekdayNames[p.dayOfWeek - 1]; break;
        case L'a': out += EString(WeekdayNames[p.dayOfWeek - 1]).Left(3); break;
        case L'B': out += MonthNames[p.month - 1]; break;
        case L'b':
        case L'h': out += EString(MonthNames[p.month - 1]).Left(3); break;
        case L'%': out += L'%'; break;
        default: {
            // The rarer codes (%c, %x, %X, %U, %W, %z, %Z) come from the C run time.
            struct tm t = {};
            t.tm_year = p.year - 1900;
            t.tm_mon = p.month - 1;
            t.tm_mday = p.day;
            t.tm_hour = p.hour;
            t.tm_min = p.minute;
            t.tm_sec = p.second;
            t.tm_wday = p.dayOfWeek - 1;
            t.tm_yday = p.dayOfYear - 1;
            t.tm_isdst = -1;
            // Rebuilds the code for wcsftime and keeps the # flag in front of the letter.
            wchar_t code[4] = {L'%', noPad ? L'#' : *c, noPad ? *c : L'\0', L'\0'};
            wchar_t buffer[128];
            // When the result is empty or does not fit in the buffer, wcsftime returns 0 and
            // nothing is appended.
            if (wcsftime(buffer, 128, code, &t) > 0)
                out += buffer;
            break;
        }
        }
    }
    return out;
}

EString DateTime::FormatVariant(DWORD flags, LCID locale) const
{
    if (m_status != valid)
        return EString();
    BSTR text = nullptr;
    if (FAILED(VarBstrFromDate(m_value, locale, flags, &text)))
        return EString();
    EString result(text ? text : L"");
    SysFreeString(text);
    return result;
}

EString DateTime::FormatDate(DWORD dateFlags, LCID locale) const
{
    SYSTEMTIME time;
    if (!GetAsSystemTime(time))
        return EString();
    // The first call measures the length including the terminator, and the second fills the
    // buffer.
    int length = GetDateFormatW(locale, dateFlags, &time, nullptr, nullptr, 0);
    if (length <= 0)
        return EString();
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
    GetDateFormatW(locale, dateFlags, &time, nullptr, buffer.data(), length);
    return EString(buffer.data());
}

bool DateTime::ParseDateTime(const wchar_t* text, DWORD flags, LCID locale)
{
    DATE parsed = 0.0;
    if (!text || FAILED(VarDateFromStr(const_cast<OLECHAR*>(text), locale, flags, &parsed)) || !InRange(parsed)) {
        MakeInvalid();
        return false;
    }
    // The parser sums the parts in its own order, which can land a bit off the canonical value of the second.
    long long linear = ToLinearSeconds(parsed);
    // Rounded to the nearest second and recomposed, so a parsed value equals the one SetDateTime
    // builds for the same moment.
    long long serial = FloorDiv(linear, SecondsPerDay);
    m_value = Compose(serial, linear - serial * SecondsPerDay);
    m_status = valid;
    return true;
}
