#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>
#include "document/Observer.h"

namespace {

struct Call {
    std::string observer;
    ISubject* subject;
    int hint;
};

class LoggingObserver : public IObserver {
public:
    LoggingObserver(std::string name, std::vector<Call>& log, bool throws = false)
        : m_name(std::move(name)), m_log(log), m_throws(throws)
    {
    }
    void OnUpdate(ISubject* subject, int hint) override
    {
        m_log.push_back({m_name, subject, hint});
        if (m_throws)
            throw std::runtime_error("observer failed");
    }

private:
    std::string m_name;
    std::vector<Call>& m_log;
    bool m_throws;
};

std::vector<std::string> Names(const std::vector<Call>& log)
{
    std::vector<std::string> names;
    for (const Call& call : log)
        names.push_back(call.observer);
    return names;
}

TEST(Observer, NotifiesInAttachOrderSkippingTheSenderAndPassingSubjectAndHint)
{
    std::vector<Call> log;
    LoggingObserver tasks("tasks", log), tree("tree", log), plan("plan", log);
    ISubjectImpl subject;
    subject.Attach(&tasks);
    subject.Attach(&tree);
    subject.Attach(&plan);

    subject.Notify(&tree, HintCategorySelected);
    EXPECT_EQ(Names(log), (std::vector<std::string>{"tasks", "plan"}));
    for (const Call& call : log) {
        EXPECT_EQ(call.subject, &subject);
        EXPECT_EQ(call.hint, HintCategorySelected);
    }

    log.clear();
    subject.Notify(nullptr, 17);
    EXPECT_EQ(Names(log), (std::vector<std::string>{"tasks", "tree", "plan"}));
}

TEST(Observer, AnObserverThatThrowsDoesNotStopTheOthers)
{
    std::vector<Call> log;
    LoggingObserver first("first", log, true), second("second", log, true), third("third", log);
    ISubjectImpl subject;
    subject.Attach(&first);
    subject.Attach(&second);
    subject.Attach(&third);
    EXPECT_NO_THROW(subject.Notify(nullptr, HintTasksChanged));
    EXPECT_EQ(Names(log), (std::vector<std::string>{"first", "second", "third"}));
}

TEST(Observer, AttachTwiceCallsTwiceDetachRemovesEveryEntryNullIsIgnored)
{
    std::vector<Call> log;
    LoggingObserver a("a", log), b("b", log);
    ISubjectImpl subject;
    subject.Attach(&a);
    subject.Attach(nullptr);
    subject.Attach(&b);
    subject.Attach(&a);
    subject.Notify(nullptr, 0);
    EXPECT_EQ(Names(log), (std::vector<std::string>{"a", "b", "a"}));

    log.clear();
    subject.Detach(&a);
    subject.Notify(nullptr, 0);
    EXPECT_EQ(Names(log), (std::vector<std::string>{"b"}));

    log.clear();
    subject.DetachAll();
    subject.Notify(nullptr, 0);
    EXPECT_TRUE(log.empty());
}

// An observer may notify again from inside OnUpdate (the task list re-sorts while it refills).
TEST(Observer, NestedNotificationFromAnObserver)
{
    std::vector<Call> log;
    ISubjectImpl subject;
    LoggingObserver tree("tree", log);
    class Resorting : public IObserver {
    public:
        Resorting(ISubjectImpl& subject, std::vector<Call>& log) : m_subject(subject), m_log(log) {}
        void OnUpdate(ISubject* s, int hint) override
        {
            m_log.push_back({"list", s, hint});
            if (hint == HintRefreshAll)
                m_subject.Notify(this, HintTaskOrderChanged);
        }

    private:
        ISubjectImpl& m_subject;
        std::vector<Call>& m_log;
    } list(subject, log);
    subject.Attach(&list);
    subject.Attach(&tree);
    subject.Notify(nullptr, HintRefreshAll);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].observer, "list");
    EXPECT_EQ(log[1].observer, "tree");
    EXPECT_EQ(log[1].hint, HintTaskOrderChanged);
    EXPECT_EQ(log[2].observer, "tree");
    EXPECT_EQ(log[2].hint, HintRefreshAll);
}

} // namespace
