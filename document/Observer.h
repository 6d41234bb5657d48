// Change notification between the document and the views: the document is the subject, every view an observer.
#pragma once
#include <functional>
#include <utility>
#include <vector>

class ISubject;
class TabOrderProvider;

// The integer passed with every notification. A positive value is the ID of a category the category tree is to
// select; 0 asks every view to reload; the negative values name events.
enum UpdateHint : int {
    HintRefreshAll = 0,
    HintTasksChanged = -1,
    HintFindHit = -3,
    HintPlanEntryFound = -4,
    HintTaskOrderChanged = -5,
    HintCategorySelected = -7,
    HintMoodsChanged = -9,
    HintDocumentLoaded = -10,
    HintSaveViewState = -11,
    HintHolidaysChanged = -12,
};

class IObserver {
public:
    virtual ~IObserver() = default;
    virtual void OnUpdate(ISubject* subject, int hint) = 0;
    // The frame hands every view it registers the tab-order provider; views have no use for it.
    virtual void SetTabOrderProvider(TabOrderProvider* /*provider*/) {}
};

class ISubject {
public:
    virtual void Attach(IObserver* observer) = 0;
    virtual void Detach(IObserver* observer) = 0;
    // Calls every attached observer but the sender (which may be null) with the hint.
    virtual void Notify(IObserver* sender, int hint) = 0;

protected:
    ~ISubject() = default;
};

class ISubjectImpl : public ISubject {
public:
    ISubjectImpl() = default;
    ISubjectImpl(const ISubjectImpl&) = delete;
    ISubjectImpl& operator=(const ISubjectImpl&) = delete;

    // Appends the observer (a null one is ignored; attaching one twice calls it twice).
    void Attach(IObserver* observer) override;
    // Removes every entry of the observer.
    void Detach(IObserver* observer) override;
    // Observers are called in attach order. One observer's exception must not keep the others from hearing
    // about the change, so each call is guarded and a failure is dropped.
    void Notify(IObserver* sender, int hint) override;

    // Work that one change needs done once, however many of its notifications ask for it: a pane's refill, when
    // the change reaches the pane as several hints (a load, and the category the tree then selects). Asked while
    // notifications are being delivered, it runs once the outermost Notify has told every observer, in the
    // order first asked; asked again by the same observer before then, it still runs once (one piece of work
    // per observer). Asked when no notification is being delivered, it runs at once. A failure is dropped, as
    // an observer's is; an observer detached meanwhile has its work dropped.
    void RunOncePerChange(IObserver* observer, std::function<void()> work);
    // Work that wants what the panes' work of the change made (the status bar's counts, from the rows the task
    // list read): it runs after all the work RunOncePerChange took for the change, and any that work asks in
    // turn, once per key however often it is asked. Asked when no change is being told, it runs at once.
    void RunAfterChange(const void* key, std::function<void()> work);
    // True while a Notify is delivering (or a OneChange is open).
    bool IsNotifying() const { return m_depth > 0; }
    // True while a Notify is delivering or the work of its change runs.
    bool IsInChange() const { return m_depth > 0 || m_runningWork; }

    // Makes the notifications sent while it lives one change: the work they ask through RunOncePerChange runs
    // once, when the scope ends (a load tells the views twice, that a plan came and to reload; each pane fills
    // once for both).
    class OneChange {
    public:
        explicit OneChange(ISubjectImpl& subject) : m_subject(subject) { ++m_subject.m_depth; }
        ~OneChange()
        {
            if (--m_subject.m_depth == 0)
                m_subject.RunPendingWork();
        }
        OneChange(const OneChange&) = delete;
        OneChange& operator=(const OneChange&) = delete;

    private:
        ISubjectImpl& m_subject;
    };
    virtual ~ISubjectImpl();
    virtual void DetachAll();

    const std::vector<IObserver*>& GetObservers() const { return m_observers; }

private:
    // Runs the work asked during the delivery that just ended, and what that work asks in turn.
    void RunPendingWork();
    void RunOncePerChangeWork();

    std::vector<IObserver*> m_observers;
    int m_depth = 0;
    std::vector<std::pair<IObserver*, std::function<void()>>> m_pending;
    std::vector<std::pair<const void*, std::function<void()>>> m_final;
    bool m_runningWork = false;
};
