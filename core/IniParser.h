// Key=value text files: the language files and the report text files.
//
// Lines end with any run of carriage returns and line feeds. A line with "=" is an entry: the key is the text
// before the first "=", the value the rest (it may hold further "="), both trimmed of blanks and tabs; an entry
// with an empty key or value is ignored and a later key replaces an earlier one. Lines without "=" are comments.
#pragma once
#include <map>
#include "core/EString.h"

class IniParser {
public:
    typedef std::map<EString, EString> Map;
    typedef Map::const_iterator Iterator;

    IniParser() = default;
    virtual ~IniParser() = default;

    // Reads a UTF-8 file (with or without its byte-order mark) and adds its entries; 0 when the file cannot be
    // opened or read, and then nothing changes.
    int Load(const EString& path);
    void Parse(const EString& text);
    // The value of the key; "" when it is absent.
    EString GetValue(const EString& key) const;
    void Clear() { m_entries.clear(); }
    size_t GetCount() const { return m_entries.size(); }

    // The entries in key order (plain code-unit comparison, case-sensitive).
    Iterator Begin() const { return m_entries.begin(); }
    Iterator End() const { return m_entries.end(); }

private:
    Map m_entries;
};
