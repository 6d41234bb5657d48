/*
 * Builds a record from a name and a description, and shortens long names for display.
 */
#include "model/NamedEntry.h"

namespace {
const int kShortNameLength = 20;
}

NamedEntry::NamedEntry(const wchar_t* name, const wchar_t* description) : m_name(name), m_description(description)
{
}

EString NamedEntry::GetShortName() const
{
    if (m_name.GetLength() <= kShortNameLength)
        return m_name;
    // A 25-character name becomes 20 characters plus "...", which is 23 in all.
    return m_name.Left(kShortNameLength) + L"...";
}
