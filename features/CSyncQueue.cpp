/*
 * Forwards each person change or deletion to the logged-in session, or else queues its ID or name;
 * every exception is swallowed.
 */
#include "features/CSyncQueue.h"
#include "model/Person.h"

bool CSyncQueue::ReadPerson(int personId, Person& person) noexcept
{
    try {
        m_people.GetPerson(personId, person);
        return true;
    } catch (...) {
        return false;
    }
}

void CSyncQueue::PersonChanged(int personId) noexcept
{
    try {
        if (!m_session.IsLoggedIn()) {
            m_pendingIds.push_back(personId);
            return;
        }
        Person person;
        if (ReadPerson(personId, person))
            m_session.PersonChanged(person);
    } catch (...) {
    }
}

void CSyncQueue::PersonDeleted(int personId) noexcept
{
    try {
        Person person;
        // A deletion reads the person even when logged out, because its name is what gets queued.
        if (!ReadPerson(personId, person))
            return;
        if (m_session.IsLoggedIn())
            m_session.PersonDeleted(person.GetName());
        else
            m_pendingNames.push_back(person.GetName());
    } catch (...) {
    }
}
