#include <gtest/gtest.h>
#include <functional>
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

// A pane that refills on some hints, once per change: the refill is logged as "<name> refill".
class RefillingPane : public IObserver {
public:
    RefillingPane(std::string name, ISubjectImpl& subject, std::vector<std::string>& log,
                  std::vector<int> refillOn, int sendOn = 0, int sends = 0)
        : m_name(std::move(name)), m_subject(subject), m_log(log), m_refillOn(std::move(refillOn)),
          m_sendOn(sendOn), m_sends(sends)
    {
    }
    void OnUpdate(ISubject*, int hint) override
    {
        m_log.push_back(m_name + " " + std::to_string(hint));
        for (int h : m_refillOn)
            if (h == hint)
                m_subject.RunOncePerChange(this, [this] { Refill(); });
        if (m_sends && hint == m_sendOn)
            m_subject.Notify(this, m_sends);
    }
    void Refill()
    {
        m_log.push_back(m_name + " refill" + (m_subject.IsNotifying() ? " (inside)" : ""));
        // A refill that notifies (the list's re-sort) delivers on its own.
        if (m_refillSends)
            m_subject.Notify(this, m_refillSends);
    }
    int m_refillSends = 0;

private:
    std::string m_name;
    ISubjectImpl& m_subject;
    std::vector<std::string>& m_log;
    std::vector<int> m_refillOn;
    int m_sendOn;
    int m_sends;
};

// A load reaches the list and the day plan as -10, and inside it as the -7 the tree sends: each refills once,
// after every observer was told, in the order the refills were first asked.
TEST(Observer, WorkAskedDuringOneChangeRunsOnceWhenItHasBeenToldEverywhere)
{
    std::vector<std::string> log;
    ISubjectImpl subject;
    RefillingPane list("list", subject, log, {HintCategorySelected});
    RefillingPane tree("tree", subject, log, {}, HintDocumentLoaded, HintCategorySelected);
    RefillingPane plan("plan", subject, log, {HintDocumentLoaded, HintCategorySelected});
    RefillingPane calendar("calendar", subject, log, {HintTaskOrderChanged});
    list.m_refillSends = HintTaskOrderChanged;
    subject.Attach(&list);
    subject.Attach(&tree);
    subject.Attach(&plan);
    subject.Attach(&calendar);

    subject.Notify(nullptr, HintDocumentLoaded);
    // The list's refill re-sorts (-5), which reaches the calendar; its work joins the plan's, asked earlier.
    EXPECT_EQ(log, (std::vector<std::string>{"list -10", "tree -10", "list -7", "plan -7", "calendar -7", "plan -10",
                                             "calendar -10", "list refill", "tree -5", "plan -5", "calendar -5",
                                             "plan refill", "calendar refill"}));
    EXPECT_FALSE(subject.IsNotifying());

    // Asked with no notification under way, the work runs at once, each time.
    log.clear();
    plan.OnUpdate(&subject, HintTasksChanged);
    plan.OnUpdate(&subject, HintCategorySelected);
    plan.OnUpdate(&subject, HintCategorySelected);
    EXPECT_EQ(log, (std::vector<std::string>{"plan -1", "plan -7", "plan refill", "plan -7", "plan refill"}));
}

// A load tells the views twice (-10, then 0), each time through a delivery of its own: inside one change, the work
// both ask runs once, when the change ends, after everything the change did.
TEST(Observer, WorkAskedByTheNotificationsOfOneChangeRunsOnceWhenTheChangeEnds)
{
    std::vector<std::string> log;
    ISubjectImpl subject;
    RefillingPane list("list", subject, log, {HintCategorySelected});
    RefillingPane tree("tree", subject, log, {}, HintDocumentLoaded, HintCategorySelected);
    subject.Attach(&list);
    subject.Attach(&tree);
    {
        ISubjectImpl::OneChange change(subject);
        subject.Notify(nullptr, HintDocumentLoaded);
        log.push_back("between");
        tree.OnUpdate(&subject, HintDocumentLoaded);
        EXPECT_TRUE(subject.IsNotifying());
        log.push_back("end");
    }
    EXPECT_EQ(log, (std::vector<std::string>{"list -10", "tree -10", "list -7", "between", "tree -10", "list -7",
                                             "end", "list refill"}));
    EXPECT_FALSE(subject.IsNotifying());
}

// The status bar's counts are asked for by the tree as it selects its category again, before the list has read the
// rows they can come from: work asked to run after the change waits for every pane's work, the work that work
// asks in turn included, and runs once however often it was asked.
TEST(Observer, WorkAfterAChangeRunsOnceAfterThePanesWork)
{
    std::vector<std::string> log;
    ISubjectImpl subject;
    const char summaryKey = 0;
    const char otherKey = 0;
    auto summary = [&] { log.push_back(std::string("summary") + (subject.IsInChange() ? " (in change)" : "")); };
    class Tree : public IObserver {
    public:
        Tree(ISubjectImpl& subject, std::function<void()> ask) : m_subject(subject), m_ask(std::move(ask)) {}
        void OnUpdate(ISubject*, int hint) override
        {
            if (hint != HintRefreshAll)
                return;
            m_ask();
            m_subject.Notify(this, HintCategorySelected);
            m_ask();
        }

    private:
        ISubjectImpl& m_subject;
        std::function<void()> m_ask;
    } tree(subject, [&] { subject.RunAfterChange(&summaryKey, summary); });
    RefillingPane list("list", subject, log, {HintCategorySelected});
    RefillingPane calendar("calendar", subject, log, {HintTaskOrderChanged});
    list.m_refillSends = HintTaskOrderChanged;
    subject.Attach(&tree);
    subject.Attach(&list);
    subject.Attach(&calendar);

    subject.Notify(nullptr, HintRefreshAll);
    EXPECT_EQ(log, (std::vector<std::string>{"list -7", "calendar -7", "list 0", "calendar 0", "list refill",
                                             "calendar -5", "calendar refill", "summary (in change)"}));
    EXPECT_FALSE(subject.IsInChange());

    // Outside a change it runs at once. Work after the change that asks for more: the panes' work it asks runs
    // before the next work after the change, and the summary, asked again before it ran, runs once.
    log.clear();
    subject.RunAfterChange(&otherKey, [&] { log.push_back("outside"); });
    EXPECT_EQ(log, std::vector<std::string>{"outside"});
    log.clear();
    class Asking : public IObserver {
    public:
        Asking(ISubjectImpl& subject, RefillingPane& list, std::vector<std::string>& log, std::function<void()> ask)
            : m_subject(subject), m_list(list), m_log(log), m_ask(std::move(ask))
        {
        }
        void OnUpdate(ISubject*, int hint) override
        {
            if (hint != HintTasksChanged)
                return;
            m_subject.RunAfterChange(this, [this] {
                m_log.push_back("first");
                m_subject.RunOncePerChange(&m_list, [this] { m_log.push_back("list work"); });
                m_ask();
            });
            m_ask();
        }

    private:
        ISubjectImpl& m_subject;
        RefillingPane& m_list;
        std::vector<std::string>& m_log;
        std::function<void()> m_ask;
    } asking(subject, list, log, [&] { subject.RunAfterChange(&summaryKey, summary); });
    subject.Detach(&tree);
    subject.Attach(&asking);
    subject.Notify(nullptr, HintTasksChanged);
    EXPECT_EQ(log, (std::vector<std::string>{"list -1", "calendar -1", "first", "list work", "summary (in change)"}));
}

TEST(Observer, WorkOfAnObserverDetachedMeanwhileIsDroppedAndAFailureStopsNothing)
{
    std::vector<std::string> log;
    ISubjectImpl subject;
    // Asks first for work that fails.
    class Failing : public IObserver {
    public:
        explicit Failing(ISubjectImpl& subject) : m_subject(subject) {}
        void OnUpdate(ISubject*, int) override
        {
            m_subject.RunOncePerChange(this, [] { throw std::runtime_error("refill failed"); });
        }

    private:
        ISubjectImpl& m_subject;
    } failing(subject);
    RefillingPane list("list", subject, log, {HintRefreshAll});
    RefillingPane plan("plan", subject, log, {HintRefreshAll});
    RefillingPane calendar("calendar", subject, log, {HintRefreshAll});
    // Told last, detaches the plan pane, whose work is waiting by then.
    class Detaching : public IObserver {
    public:
        Detaching(ISubjectImpl& subject, IObserver& victim) : m_subject(subject), m_victim(victim) {}
        void OnUpdate(ISubject*, int) override { m_subject.Detach(&m_victim); }

    private:
        ISubjectImpl& m_subject;
        IObserver& m_victim;
    } detaching(subject, plan);
    subject.Attach(&failing);
    subject.Attach(&list);
    subject.Attach(&plan);
    subject.Attach(&calendar);
    subject.Attach(&detaching);
    EXPECT_NO_THROW(subject.Notify(nullptr, HintRefreshAll));
    EXPECT_EQ(log, (std::vector<std::string>{"list 0", "plan 0", "calendar 0", "list refill", "calendar refill"}));
}

} // namespace
