// Tells whether a plan document may have changed since a moment, and whether its categories or its people may
// have, so that a view need not read again what no change touched: the category tree its categories and the
// people tree its people after every change of the plan (most are to tasks), the status bar the tasks the task
// list has just read.
//
// It watches the document (XmlChangeWatcher) and counts every change made through the handles, and apart from
// them each change that can alter what a view of the categories shows: a category's ID, name or status, a category or the ROOT put in or taken out, the text of ROOT or of a
// category replaced (which takes their children), a load, a change of an attribute node (whose element the
// handle does not tell), and any node put in or taken out that is neither an element nor text. Apart again, each
// change that can alter what the people tree shows: a person's ID, name, full name, e-mail address or group
// mark, a person, the people's section or the ROOT put in or taken out, the text of one of them replaced, and
// the changes that can alter anything (a load, an attribute node, a node that is neither an element nor text).
// Tasks, their attributes and descriptions, plan entries and the other sections cost nothing but the look at
// their name.
//
// A document it did not watch until now has an unknown past: the first question about it starts the watch and
// answers none, and the caller reads what it needs; from then on the counts follow every change.
//
//     std::optional<PlanChanges::Counts> counts = changes.CountsFor(document);
//     if (!counts || counts->categories != categoriesWhenRead) ... read the categories again
#pragma once
#include <optional>
#include "core/XmlChangeWatcher.h"
#include "core/XmlNode.h"

class PlanChanges : private XmlChangeWatcher {
public:
    struct Counts {
        // Every change; the changes that can alter the categories shown, and the people shown.
        long any = 0;
        long categories = 0;
        long people = 0;
        bool operator==(const Counts& other) const
        {
            return any == other.any && categories == other.categories && people == other.people;
        }
    };

    PlanChanges() = default;
    PlanChanges(const PlanChanges&) = delete;
    PlanChanges& operator=(const PlanChanges&) = delete;
    ~PlanChanges();

    // The changes of the document counted so far; none the first time the document is asked about (or after
    // another was), and for a null document. A count never comes back to a value it had for another watch.
    std::optional<Counts> CountsFor(const XmlDocument& document);
    // Stops watching; the next question answers none.
    void Stop();

private:
    void OnXmlChange(Change change, const XmlNode& node, const XmlNode& child, const wchar_t* name,
                     const wchar_t* oldValue) override;

    // Counts a change that can alter the categories, the people, or both (OnXmlChange counts every change
    // besides).
    void CategoriesChanged() { ++m_counts.categories; }
    void PeopleChanged() { ++m_counts.people; }
    void AnythingChanged()
    {
        CategoriesChanged();
        PeopleChanged();
    }

    XmlWatch m_watch{this};
    Counts m_counts;
};
