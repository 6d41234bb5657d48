// The base of every stored record: an ID unique within its kind (0 = not yet assigned), a name and a free-text
// description that may hold line breaks.
#pragma once
#include "core/EString.h"

class NamedEntry {
public:
    NamedEntry() = default;
    NamedEntry(const wchar_t* name, const wchar_t* description);
    virtual ~NamedEntry() = default;

    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    EString GetName() const { return m_name; }
    void SetName(const wchar_t* name) { m_name = name; }
    EString GetDescription() const { return m_description; }
    void SetDescription(const wchar_t* description) { m_description = description; }

    // The name, or its first 20 characters and "..." when it is longer.
    EString GetShortName() const;

private:
    int m_id = 0;
    EString m_name;
    EString m_description;
};
