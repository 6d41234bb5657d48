/*
 * Splits text into lines and collects the key=value entries into one sorted map that both Load and
 * Parse add to, without clearing it first.
 */
#include "core/IniParser.h"

#include "core/CTFile.h"
#include "kit/ComError.h"

int IniParser::Load(const EString& path)
{
    CTFile file;
    if (!file.Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING))
        return 0;
    EString text;
    try {
        text = file.ReadUtf8();
    } catch (const ComError&) {
        // Returning before Parse leaves the map exactly as it was when the file cannot be read.
        return 0;
    }
    Parse(text);
    return 1;
}

void IniParser::Parse(const EString& text)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(L"\r\n", start);
        if (end == EString::npos)
            end = text.size();
        EString line(text.substr(start, end - start));
        // Skipping the whole run of line-end characters treats "\r\n" as one break and drops blank
        // lines, so empty lines never reach the "=" search.
        start = text.find_first_not_of(L"\r\n", end);
        if (start == EString::npos)
            start = text.size();

        size_t equals = line.find(L'=');
        if (equals == EString::npos)
            continue;
        EString key(line.substr(0, equals));
        EString value(line.substr(equals + 1));
        key.Trim(L" \t");
        value.Trim(L" \t");
        // Both halves are checked after trimming, so a line like "key =   " adds nothing and keeps
        // any earlier value of that key.
        if (!key.IsEmpty() && !value.IsEmpty())
            m_entries[key] = value;
    }
}

EString IniParser::GetValue(const EString& key) const
{
    Map::const_iterator found = m_entries.find(key);
    return found == m_entries.end() ? EString() : found->second;
}
