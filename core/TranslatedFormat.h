// Texts made by formatting a translated key. A language file is text anyone can edit, and a printf format that
// asks for other values than the code passes would read what was never passed; such a translation is not used.
//
//     text.Format(TranslatedFormat(L"ConfirmDeletePlanMulti", L"d", L"Delete the %d plan entries?").c_str(), n);
#pragma once
#include "core/EString.h"

// Whether a printf format takes exactly the given values: kinds holds 'd' for an int and 's' for a text, in
// order. Flags, width and precision are allowed; anything else (a length modifier, '*', another conversion)
// makes the format unusable.
bool FormatTakes(const EString& format, const wchar_t* kinds);
// The key's translation when it takes the values, else the built-in fallback.
EString TranslatedFormat(const wchar_t* key, const wchar_t* kinds, const wchar_t* fallback);
