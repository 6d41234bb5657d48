// The sync queue between the document's people operations and the online session.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "features/CSyncQueue.h"
#include "kit/ComError.h"
#include "model/Person.h"

namespace {

// Stands in for the online session: IsLoggedIn returns loggedIn, and each notification records
// what it got, or throws a ComError with E_FAIL while throws is set.
class FakeSession : public IRpcSession {
public:
    // Zero reads as offline; a test sets 1 so the queue sends to the session at once.
    int loggedIn = 0;
    bool throws = false;
    std::vector<std::wstring> changed;
    std::vector<std::wstring> deleted;

    int Login(const EString&, const EString&, int) override { return 0; }
    int IsLoggedIn() override { return loggedIn; }
    void PersonChanged(const Person& person) override
    {
        if (throws)
            throw ComError(E_FAIL, L"session broken");
        // The name is recorded rather than the ID, so a test sees what the queue read from the
        // store.
        changed.push_back(person.GetName());
    }
    void PersonDeleted(const EString& name) override
    {
        if (throws)
            throw ComError(E_FAIL, L"session broken");
        deleted.push_back(name);
    }
};

// The store's person reader: the people it holds, E_POINTER for any other ID as the store raises it.
class FakePeople : public IDataManager {
public:
    std::map<int, std::wstring> names{{1, L"Ann"}, {2, L"Bert"}};
    // Counts every GetPerson call, whether or not the person is found.
    int reads = 0;
    void GetPerson(int id, Person& person) override
    {
        ++reads;
        auto found = names.find(id);
        if (found == names.end())
            throw ComError(E_POINTER, L"no such person");
        person.SetId(id);
        person.SetName(found->second.c_str());
    }
};

} // namespace

// Offline, a change is kept as its bare ID, while a deletion is read at once and kept as the
// person's name; nothing reaches the session.
TEST(SyncQueue, OfflineChangesWaitAsIdsAndDeletionsAsNames)
{
    FakeSession session;
    FakePeople people;
    CSyncQueue queue(session, people);
    queue.PersonChanged(1);
    queue.PersonChanged(7);
    queue.PersonDeleted(2);
    queue.PersonDeleted(9); // unreadable: skipped
    // ID 7 is pending although FakePeople holds only 1 and 2, so a change is not read from the
    // store while offline.
    EXPECT_EQ((std::vector<int>{1, 7}), queue.GetPendingIds());
    ASSERT_EQ(1u, queue.GetPendingNames().size());
    EXPECT_EQ(L"Bert", queue.GetPendingNames()[0]);
    EXPECT_TRUE(session.changed.empty());
    EXPECT_TRUE(session.deleted.empty());
}

// IDs 5 and 6 make FakePeople throw E_POINTER, and they leave neither a session call nor a pending
// entry behind.
TEST(SyncQueue, LoggedInChangesGoStraightToTheSessionAndUnreadablePeopleAreSkipped)
{
    FakeSession session;
    session.loggedIn = 1;
    FakePeople people;
    CSyncQueue queue(session, people);
    queue.PersonChanged(1);
    queue.PersonChanged(5);
    queue.PersonDeleted(2);
    queue.PersonDeleted(6);
    EXPECT_EQ((std::vector<std::wstring>{L"Ann"}), session.changed);
    EXPECT_EQ((std::vector<std::wstring>{L"Bert"}), session.deleted);
    EXPECT_TRUE(queue.GetPendingIds().empty());
    EXPECT_TRUE(queue.GetPendingNames().empty());

    // A failing session never reaches the caller.
    session.throws = true;
    // With throws set, each session call raises E_FAIL, and the queue must absorb it.
    EXPECT_NO_THROW(queue.PersonChanged(1));
    EXPECT_NO_THROW(queue.PersonDeleted(1));
}
