// What the search knows of a plan document: every category under ROOT and every task directly in one (or
// directly under ROOT), with the texts the search matches, and the attributes the search's stylesheet reads,
// kept while the document changes.
//
// It watches the document (XmlChangeWatcher) and notes what a change touches, to be read again at the next
// Refresh: the texts of one category (its name, status, description), the tasks of one category (by their ID,
// or all of them when a task came, went or changed its ID), the sub-categories of one category (the known ones
// stay with everything below them, the new ones are read whole). What it cannot follow (a change of an
// attribute node, a category's ID, a load, two categories with one ID) has the whole plan read again. Changes of
// the rest of the document (the tree's stored state, the days, the people) cost nothing.
//
//     SearchOutline outline;
//     outline.SetDocument(document);
//     SearchOutline::Changes changes;
//     outline.Refresh(changes);          // reads all the first time, then what changed
//     for (long task : changes.tasks) ...
#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include "core/EString.h"
#include "core/XmlChangeWatcher.h"
#include "core/XmlNode.h"

// An attribute's text, and whether the element has the attribute at all.
struct AttributeText {
    bool present = false;
    EString text;
};

class SearchOutline : private XmlChangeWatcher {
public:
    // The root's record: the tasks directly under ROOT, and the top-level categories.
    static constexpr long kRoot = 0;

    struct Category {
        XmlElement element;
        // The record of the category holding it; -1 for the root.
        long parent = -1;
        AttributeText id, name, status;
        EString description;
        // Its sub-categories and its own tasks, in document order.
        std::vector<long> categories;
        std::vector<long> tasks;
        // It holds a task at some depth (the search visits its sub-categories only then).
        bool holdsTasks = false;
        bool live = true;
        // For the search: whether its name or description matches the text searched.
        bool hit = false;
        // Its tasks by ID, made when first needed; false while not made or when two tasks share an ID.
        bool tasksById = false;
        std::unordered_map<std::wstring, long> taskIds;
    };
    struct Task {
        XmlElement element;
        long category = kRoot;
        AttributeText name;
        EString description;
        bool live = true;
        bool hit = false;
        // Read when first asked for (see TaskAttribute).
        bool idRead = false;
        AttributeText id;
        bool statusRead = false;
        AttributeText status;
        std::wstring sortName;
        AttributeText sort;
    };
    // What a Refresh read, for the search to match and order again.
    struct Changes {
        // Everything was read (again).
        bool whole = false;
        // Categories came, went or moved, or one came to hold tasks or none.
        bool categoryPlaces = false;
        // Categories read again or new, and tasks read again or new.
        std::vector<long> categories;
        std::vector<long> tasks;
        // Categories whose own tasks came, went or moved.
        std::unordered_set<long> taskLists;

        bool Any() const { return whole || categoryPlaces || !categories.empty() || !tasks.empty() || !taskLists.empty(); }
    };

    SearchOutline() = default;
    SearchOutline(const SearchOutline&) = delete;
    SearchOutline& operator=(const SearchOutline&) = delete;
    virtual ~SearchOutline();

    // The document to read (null for none); it is watched while it is read. Forgets everything.
    void SetDocument(const XmlDocument& document);
    // Everything is read again at the next Refresh.
    void Forget();
    // Reads everything the first time, then what changed since the last Refresh, and tells what it read. A COM
    // error of the document is raised; everything is then read again the next time.
    void Refresh(Changes& changes);

    std::vector<Category>& Categories() { return m_categories; }
    std::vector<Task>& Tasks() { return m_tasks; }
    // The task's ID, STATUS or other attribute (the sort column's), read once and kept until the task changes.
    const AttributeText& TaskId(long task);
    const AttributeText& TaskStatus(long task);
    const AttributeText& TaskAttribute(long task, const wchar_t* name);

    // For tests and benchmarks: how often everything was read, and how many categories and tasks were read one
    // by one after a change.
    long WholeReads() const { return m_wholeReads; }
    long RecordReads() const { return m_recordReads; }

private:
    enum : long { kIgnore = -2, kUnknown = -3 };

    void OnXmlChange(Change change, const XmlNode& node, const XmlNode& child, const wchar_t* name,
                     const wchar_t* oldValue) override;
    // The record of a category or ROOT element; kIgnore when the element is not in the plan (not attached yet)
    // or stands inside one whose children are read again anyway; kUnknown when it is there and unknown.
    long ResolveHolder(const XmlNode& element);
    void NoteTask(const XmlNode& task);
    void NoteCategory(const XmlNode& category);
    void NoteChildren(const XmlNode& holder);
    void NoteOwnerOf(const XmlNode& description);

    void ReadWhole();
    // Reads the elements below the holder into new records (categories with everything below them).
    void ReadBelow(long holder, Changes* changes);
    long NewCategory(const XmlElement& element, long parent, const AttributeText& id);
    long NewTask(const XmlElement& element, long category, const AttributeText& id);
    void ReadCategoryTexts(Category& category);
    void ReadTaskTexts(Task& task);
    void Drop(long category);
    void RefreshChildren(long holder, const std::unordered_set<std::wstring>& changedIds, Changes& changes);
    void MakeTaskIds(long holder);
    // Sets holdsTasks anew; true when it changed for a category.
    bool CountTasks();

    XmlDocument m_document;
    std::vector<Category> m_categories;
    std::vector<Task> m_tasks;
    std::unordered_map<std::wstring, long> m_categoryIds;
    bool m_read = false;
    // Every category has an ID no other one has: a change can be followed to its record.
    bool m_followable = true;
    long m_dropped = 0;

    // What changed since the last Refresh.
    bool m_wholeChanged = false;
    std::unordered_set<long> m_changedChildren;
    std::unordered_set<long> m_changedCategories;
    std::unordered_map<long, std::unordered_set<std::wstring>> m_changedTasks;

    long m_wholeReads = 0;
    long m_recordReads = 0;
};
