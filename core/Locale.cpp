/*
 * Answers locale questions by letting the program's options override the user locale, with fixed
 * defaults when the locale cannot be asked. Numbers are rounded, written with a point, given the
 * locale separator and a sign, then trimmed; parsing accepts either separator. Month and weekday
 * names pass through Resource::Translate.
 */
#include "core/Locale.h"

#include <cstdlib>
#include <cwchar>
#include "core/DateTime.h"
#include "core/FileSystem.h"
#include "core/Language.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "core/TimeParser.h"

Locale::~Locale() = default;

bool Locale::Is24HourFormat()
{
    switch (Options::GetTimeFormat()) {
    case 1: return true;
    case 2: return false;
    default: break;
    }
    wchar_t clock[4] = L"";
    // LOCALE_ITIME answers "1" for a 24-hour clock and "0" for 12-hour; four characters hold it
    // with its terminator.
    if (!GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ITIME, clock, 4))
        return true;
    return clock[0] == L'1';
}

wchar_t Locale::GetDecimalSeparator()
{
    wchar_t separator[4] = L"";
    if (!GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 4) || !separator[0])
        return L'.';
    return separator[0];
}

EString Locale::FormatNumber(double x)
{
    // One decimal by the program's one rule for hours; the conversion then only writes the digits down.
    x = AdvMath::RoundHours(x);
    wchar_t digits[512];
    // The magnitude is written and the sign added afterwards, so a negative value that shows as
    // 0.0 never appears as "-0".
    swprintf(digits, 512, L"%.1f", x < 0 ? -x : x);
    EString text(digits);
    size_t point = text.find(L'.');
    if (point != EString::npos)
        text[point] = GetDecimalSeparator();
    bool zero = text.find_first_not_of(L"0.,") == EString::npos;
    if (x < 0 && !zero)
        text.insert(0, L"-");
    return FormatNumberTrim(text);
}

EString Locale::FormatNumberTrim(const EString& text)
{
    EString result = text;
    if (result.find_first_of(L".,") != EString::npos) {
        // Trimming runs only when a separator is present, so 100 keeps its zeros while 1.50
        // becomes 1.5 and 2,0 becomes 2.
        result.TrimRight(L"0");
        result.TrimRight(L".,");
    }
    if (result.IsEmpty() || result == L"-")
        return EString(L"0");
    return result;
}

double Locale::ParseNumber(const wchar_t* text)
{
    if (!text)
        return 0.0;
    EString number(text);
    // Commas become points before wcstod, so 1,5 reads as 1.5; 1,234.5 becomes 1.234.5 and reads
    // as 1.234, because reading stops at the second point.
    number.Replace(L",", L".");
    return wcstod(number.c_str(), nullptr);
}

EString Locale::FormatTimeOfDay(double dateTime)
{
    if (TimeParser::IsEndOfDayOverflow(dateTime))
        dateTime = TimeParser::GetEndOfDay();
    return DateTime(dateTime).Format(Is24HourFormat() ? L"%H:%M" : L"%I:%M %p");
}

EString Locale::GetMonthName(double date)
{
    static const wchar_t* const months[] = {UI_KEY(L"January"), UI_KEY(L"February"), UI_KEY(L"March"),
                                            UI_KEY(L"April"),   UI_KEY(L"May"),      UI_KEY(L"June"),
                                            UI_KEY(L"July"),    UI_KEY(L"August"),   UI_KEY(L"September"),
                                            UI_KEY(L"October"), UI_KEY(L"November"), UI_KEY(L"December")};
    int month = DateTime(date).GetMonth();
    // The month is checked before indexing, so an invalid date yields "" rather than reading
    // outside the table.
    if (month < 1 || month > 12)
        return EString();
    return Resource::Translate(months[month - 1]);
}

EString Locale::FormatWeekdayAndDay(double date)
{
    static const wchar_t* const weekdays[] = {UI_KEY(L"Sun"), UI_KEY(L"Mon"), UI_KEY(L"Tue"), UI_KEY(L"Wed"),
                                              UI_KEY(L"Thu"), UI_KEY(L"Fri"), UI_KEY(L"Sat")};
    DateTime day(date);
    int weekday = day.GetDayOfWeek();
    if (weekday < 1)
        return EString();
    EString text;
    text.Format(L"%s, %d", Resource::Translate(weekdays[weekday - 1]).c_str(), day.GetDay());
    return text;
}

int Locale::GetUserLanguage()
{
    return PRIMARYLANGID(GetUserDefaultLangID());
}

int Locale::GetUiLanguage()
{
    // Only the low 16 bits of the option count; 0 means unset and defers to the user's language.
    int language = Options::GetUiLanguage() & 0xFFFF;
    return language != 0 ? language : GetUserLanguage();
}

int Locale::GetLocaleFirstDayOfWeek()
{
    wchar_t day[4] = L"";
    if (!GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, day, 4) || day[0] < L'0' || day[0] > L'9')
        return 0;
    return day[0] - L'0';
}

int Locale::GetFirstDayOfWeek()
{
    int option = Options::GetStartOfWeek();
    if (option == 1 || option == 2)
        return option;
    // The locale counts 0 as Monday, so its 0, or a locale that cannot be asked, gives 2 (Monday)
    // and 6 gives 1 (Sunday).
    return GetLocaleFirstDayOfWeek() == 0 ? 2 : 1;
}

int Locale::GetCalendarFirstDayOfWeek()
{
    return GetFirstDayOfWeek() == 1 ? 6 : 0;
}

EString Locale::GetLocalizedFolder(const EString& path, bool create)
{
    int id = GetUiLanguage();
    Language language(static_cast<WORD>(id));
    EString name = language.GetName();
    // English and unknown or fileless languages never get a sub-folder, so their files stay in the
    // folder itself.
    if (id == LANG_ENGLISH || name.IsEmpty() || !Language::IsAvailable(language.GetId()))
        return path;
    EString localized = FileSystem::JoinPath(path, name);
    if (FileSystem::Exists(localized))
        return localized;
    if (!create)
        return path;
    FileSystem::CreateFolder(localized);
    return localized;
}
