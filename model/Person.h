// A person or a group of people (groups hold persons). The require-invitation flag is edited in the person dialog
// but never stored.
#pragma once
#include "model/NamedEntry.h"

class Person : public NamedEntry {
public:
    Person() = default;
    // Takes the next person ID (0 when none is left: the store refuses to add it).
    Person(int isGroup, const wchar_t* name, const wchar_t* description, const wchar_t* fullName,
           const wchar_t* email, int requireInvitation);

    int IsGroup() const { return m_isGroup; }
    void SetGroup(int isGroup) { m_isGroup = isGroup; }
    EString GetFullName() const { return m_fullName; }
    void SetFullName(const wchar_t* name) { m_fullName = name; }
    int GetRequireInvitation() const { return m_requireInvitation; }
    void SetRequireInvitation(int value) { m_requireInvitation = value; }
    EString GetEmail() const { return m_email; }
    void SetEmail(const wchar_t* email) { m_email = email; }

    // The full name, else the name, else the e-mail address.
    EString GetDisplayName() const;

    static int NextId();
    static void SetIdCounter(int value);
    // How many more IDs NextId can hand out before the last one a plan can hold.
    static int IdsLeft();

private:
    int m_isGroup = 0;
    EString m_fullName;
    int m_requireInvitation = 0;
    EString m_email;
};
