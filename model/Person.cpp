/*
 * Gives persons their IDs from a counter private to this file. Their display name falls back from
 * the full name to the name, then to the e-mail address.
 */
#include "model/Person.h"
#include "model/IdCounter.h"

namespace {
IdCounter g_personIds;
}

Person::Person(int isGroup, const wchar_t* name, const wchar_t* description, const wchar_t* fullName,
               const wchar_t* email, int requireInvitation)
    : NamedEntry(name, description), m_isGroup(isGroup), m_fullName(fullName),
      m_requireInvitation(requireInvitation), m_email(email)
{
    // Every person built this way takes an ID, even one that is never added to the store.
    SetId(NextId());
}

EString Person::GetDisplayName() const
{
    if (!m_fullName.IsEmpty())
        return m_fullName;
    EString name = GetName();
    if (!name.IsEmpty())
        return name;
    return m_email;
}

int Person::NextId()
{
    return g_personIds.Next();
}

void Person::SetIdCounter(int value)
{
    g_personIds.Set(value);
}

int Person::IdsLeft()
{
    return g_personIds.Left();
}
