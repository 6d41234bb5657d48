// Run-time translation. Every text the user sees is written in the program as an English key; at start one
// language file fills TranslationTable (key to text) and one report text file fills ReportTextTable (the texts
// of HTML reports, substituted wherever a key stands in braces).
#pragma once
#include "core/EString.h"
#include "core/IniParser.h"

// Marks a key that the code translates later (kept in a table, passed around), so the check that English.txt
// holds every key finds it. Keys passed straight to Resource::Translate need no mark.
#define UI_KEY(key) key

extern IniParser TranslationTable;
extern IniParser ReportTextTable;

class Resource {
public:
    virtual ~Resource() = 0;

    // Adds a language file to TranslationTable; 0 when it cannot be read.
    static int Load(const EString& path);
    // The key's text with every "\t" (backslash, t) turned into a tab; "" when the key is missing.
    static EString Translate(const wchar_t* key);
};

class Text {
public:
    virtual ~Text() = 0;

    // Adds a report text file to ReportTextTable; 0 when it cannot be read.
    static int Load(const EString& path);
    // Replaces every "{key}" by the key's report text, entry by entry in key order.
    static EString Substitute(const EString& text);
};

// Loads the user-interface language once at start, before any window is translated: the option "UiLanguage" or
// else the user's language, English when that language has no file; then its report texts.
void LoadLanguage();
// Loads "Reports\Language\Reports<name>.txt" of the user-interface language into ReportTextTable; a missing
// file leaves the table empty and the reports keep their keys.
void LoadReportLanguage();
