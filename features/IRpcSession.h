// The online session as the document and the sync queue see it: a login, whether it holds a session, and the
// two reports about people.
#pragma once
#include "core/EString.h"

class Person;

class IRpcSession {
public:
    // 1 when the login is accepted (online, or offline against the stored check value), 0 when refused.
    virtual int Login(const EString& userName, const EString& password, int remember) = 0;
    // 1 while the service gave a session.
    virtual int IsLoggedIn() = 0;
    // A person was added or changed.
    virtual void PersonChanged(const Person& person) = 0;
    // A person of that name was deleted.
    virtual void PersonDeleted(const EString& name) = 0;

protected:
    ~IRpcSession() = default;
};
