// The user-interface languages the program knows, by primary language id. A language's English name names its
// file "Language\<name>.txt" beside the executable and the per-language sub-folders of the user's files.
#pragma once
#include <map>
#include "core/EString.h"

class Language {
public:
    explicit Language(WORD id) : m_id(id) {}
    virtual ~Language() = default;

    WORD GetId() const { return m_id; }
    // The English name; "" for an id the program does not know.
    EString GetName() const;
    // The full path of the language file; "" for an unknown id.
    EString GetFilePath() const;

    // The language file of the id exists; false for an unknown id.
    static bool IsAvailable(WORD id);
    // The id when its language file exists, else English.
    static WORD Resolve(int id);
    // Adds id to name for every known language whose file exists.
    static void GetAvailableLanguages(std::map<WORD, EString>& languages);

private:
    WORD m_id;
};
