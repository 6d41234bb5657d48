/*
 * Checks that a translated printf format asks for exactly the values the caller passes, and uses
 * the built-in fallback when the translation is empty or asks for anything else.
 */
#include "core/TranslatedFormat.h"
#include "core/Resource.h"

bool FormatTakes(const EString& format, const wchar_t* kinds)
{
    const wchar_t* next = kinds;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != L'%')
            continue;
        ++i;
        if (i < format.size() && format[i] == L'%')
            continue;
        while (i < format.size() && EString::IsInSet(format[i], L"-+ #0123456789."))
            ++i;
        if (i >= format.size())
            return false;
        // %i is the same int conversion as %d, so it matches a 'd' in kinds.
        wchar_t kind = format[i] == L'i' ? L'd' : format[i];
        if (*next == 0 || kind != *next)
            return false;
        ++next;
    }
    // A format with fewer conversions than kinds lists is refused too.
    return *next == 0;
}

EString TranslatedFormat(const wchar_t* key, const wchar_t* kinds, const wchar_t* fallback)
{
    EString format = Resource::Translate(key);
    return !format.empty() && FormatTakes(format, kinds) ? format : EString(fallback);
}
