/*
 * Keeps the two text tables as globals filled from files at start. Translation looks up one key,
 * and report substitution replaces braced keys, one pass per table entry.
 */
#include "core/Resource.h"

#include "core/FileSystem.h"
#include "core/Language.h"
#include "core/Locale.h"

IniParser TranslationTable;
IniParser ReportTextTable;

Resource::~Resource() = default;

int Resource::Load(const EString& path)
{
    return TranslationTable.Load(path);
}

EString Resource::Translate(const wchar_t* key)
{
    EString text = TranslationTable.GetValue(key ? key : L"");
    // Only the two-character sequence backslash-t is turned into a tab; other backslashes stay.
    text.Replace(L"\\t", L"\t");
    return text;
}

Text::~Text() = default;

int Text::Load(const EString& path)
{
    return ReportTextTable.Load(path);
}

EString Text::Substitute(const EString& text)
{
    EString result = text;
    for (IniParser::Iterator entry = ReportTextTable.Begin(); entry != ReportTextTable.End(); ++entry) {
        EString braced;
        braced.Format(L"{%s}", entry->first.c_str());
        // Each replacement runs over the result of the earlier ones, so an inserted text holding a
        // braced key can be replaced again by a later entry.
        result.Replace(braced.c_str(), entry->second.c_str());
    }
    return result;
}

void LoadLanguage()
{
    Language language(Language::Resolve(Locale::GetUiLanguage()));
    Resource::Load(language.GetFilePath());
    LoadReportLanguage();
}

void LoadReportLanguage()
{
    Language language(Language::Resolve(Locale::GetUiLanguage()));
    EString relative;
    relative.Format(L"Reports\\Language\\Reports%s.txt", language.GetName().c_str());
    Text::Load(FileSystem::GetProgramPath(relative));
}
