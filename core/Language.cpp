/*
 * Maps a primary language id to its English name through a fixed table, and from that name to a
 * language file under the program folder. A language counts as available only when that file
 * exists. Resolve and GetAvailableLanguages both rest on that check.
 */
#include "core/Language.h"

#include "core/FileSystem.h"

namespace {

struct KnownLanguage {
    WORD id;
    const wchar_t* name;
};

const KnownLanguage Languages[] = {
    {LANG_ENGLISH, L"English"},    {LANG_RUSSIAN, L"Russian"},   {LANG_CHINESE, L"Chinese"},
    {LANG_DUTCH, L"Dutch"},        {LANG_DANISH, L"Danish"},     {LANG_SPANISH, L"Spanish"},
    {LANG_FRENCH, L"French"},      {LANG_ITALIAN, L"Italian"},   {LANG_FINNISH, L"Finnish"},
    {LANG_GREEK, L"Greek"},        {LANG_JAPANESE, L"Japanese"}, {LANG_KOREAN, L"Korean"},
    {LANG_NORWEGIAN, L"Norwegian"}, {LANG_PORTUGUESE, L"Portuguese"}, {LANG_SWEDISH, L"Swedish"},
    {LANG_GERMAN, L"German"},
};

} // namespace

EString Language::GetName() const
{
    for (const KnownLanguage& language : Languages)
        if (language.id == m_id)
            return EString(language.name);
    return EString();
}

EString Language::GetFilePath() const
{
    EString name = GetName();
    if (name.IsEmpty())
        return EString();
    EString relative;
    // For LANG_GERMAN the relative path is Language\German.txt; only names from the table ever
    // reach this format.
    relative.Format(L"Language\\%s.txt", name.c_str());
    return FileSystem::GetProgramPath(relative);
}

bool Language::IsAvailable(WORD id)
{
    EString path = Language(id).GetFilePath();
    return !path.IsEmpty() && FileSystem::Exists(path);
}

WORD Language::Resolve(int id)
{
    // An id outside 1..65535 falls back to English before the WORD cast, because truncation would
    // otherwise turn it into some other id; 0 also falls back.
    if (id > 0 && id <= 0xFFFF && IsAvailable(static_cast<WORD>(id)))
        return static_cast<WORD>(id);
    return LANG_ENGLISH;
}

void Language::GetAvailableLanguages(std::map<WORD, EString>& languages)
{
    for (const KnownLanguage& language : Languages)
        if (IsAvailable(language.id))
            languages[language.id] = language.name;
}
