// Hands the document's changes to people to the online session: while it is logged in at once, otherwise into
// queues of pending IDs and names. Nothing reads the queues yet. It never stops a people operation: a person it
// cannot read is skipped, and no failure leaves it.
#pragma once
#include <vector>
#include "core/EString.h"
#include "features/IRpcSession.h"
#include "model/IDataManager.h"

class CSyncQueue {
public:
    CSyncQueue(IRpcSession& session, IDataManager& people) : m_session(session), m_people(people) {}
    virtual ~CSyncQueue() = default;

    // After a person was added or updated.
    void PersonChanged(int personId) noexcept;
    // Before a person is deleted (its name is read while it is still there).
    void PersonDeleted(int personId) noexcept;

    const std::vector<int>& GetPendingIds() const { return m_pendingIds; }
    const std::vector<EString>& GetPendingNames() const { return m_pendingNames; }

private:
    bool ReadPerson(int personId, Person& person) noexcept;

    IRpcSession& m_session;
    IDataManager& m_people;
    std::vector<int> m_pendingIds;
    std::vector<EString> m_pendingNames;
};
