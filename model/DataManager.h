// The plan-document store: the one object through which the program reads and changes a plan document. It adds
// the store operations to XmlDataElements (the DOM, the plan format's text forms, sections, look-up by ID, day
// elements, ID counters) and keeps nothing but the DOM: every operation works on the document directly.
//
// The operations are implemented by area, one file each, all on this one class:
//   DataManager.cpp            node tests and plan-entry selection
//   DataManagerTasks.cpp       categories and tasks
//   DataManagerPeople.cpp      people, moods, goals, tree state and document properties
//   DataManagerRecords.cpp     holidays, recurrence and reminder records
//   DataManagerQueries.cpp     task queries, filters and summaries
//   DataManagerPlan.cpp        plan entries and the day layout
//   DataManagerScheduling.cpp  scheduling, deadline arrangement, carry-over, recurrence occurrences
//   DataManagerClipboard.cpp   copy and paste as XML
// Each area declares its operations in its own block below.
//
// Conventions (see XmlDataElements): failures are ComErrors; an update, read or delete of an element that is not
// there raises E_POINTER (RequireElement); an add under a parent that is not there does nothing. Elements are made
// with AppendElement (or CreateElement and an insert) before any attribute is set, and records are written with
// the Write...Element functions, whose ID writes keep the look-ups right.
#pragma once
#include "model/XmlDataElements.h"

class DataManager : public XmlDataElements {
public:
    DataManager() = default;

    // ---- Node tests and plan-entry selection (DataManager.cpp) -----------------------------------------------
    // The PLANENTRY elements of the whole document that match the XPath predicate, in document order; an empty
    // (or null) predicate gives an empty list without a search.
    XmlNodeList SelectPlanEntries(const wchar_t* predicate);
    // The PLANENTRY elements whose TASKID is the task's ID.
    XmlNodeList SelectTaskPlanEntries(int taskId);
    // 1 when the node is not null and its name equals the name, ignoring letter case.
    static int IsNodeNamed(const XmlNode& node, const wchar_t* name);
    static int IsCategoryNode(const XmlNode& node) { return IsNodeNamed(node, L"CATEGORY"); }
    static int IsTaskNode(const XmlNode& node) { return IsNodeNamed(node, L"TASK"); }

    // ---- Categories and tasks (DataManagerTasks.cpp) ---------------------------------------------------------


    // ---- People, moods, goals, tree state, properties (DataManagerPeople.cpp) --------------------------------


    // ---- Holidays, recurrence and reminder records (DataManagerRecords.cpp) ----------------------------------


    // ---- Task queries, filters and summaries (DataManagerQueries.cpp) -----------------------------------------


    // ---- Plan entries and the day layout (DataManagerPlan.cpp) ------------------------------------------------


    // ---- Scheduling, deadlines, carry-over, recurrence occurrences (DataManagerScheduling.cpp) ----------------


    // ---- Copy and paste as XML (DataManagerClipboard.cpp) ------------------------------------------------------

};
