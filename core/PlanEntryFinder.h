// Walks through the plan entries of one task: the latest day first, within a day by start time, wrapping from
// the last entry to the first. The plan-entry stylesheet (HTML resource 1001) lists them from the XML text of
// the whole plan document.
#pragma once
#include <utility>
#include <vector>
#include "core/EString.h"

class PlanEntryFinder {
public:
    PlanEntryFinder() = default;
    PlanEntryFinder(const PlanEntryFinder&) = delete;
    PlanEntryFinder& operator=(const PlanEntryFinder&) = delete;
    virtual ~PlanEntryFinder() = default;

    // (plan-entry ID, date of its day) in the order the walk visits them.
    using EntryList = std::vector<std::pair<int, double>>;

    void SetXml(const EString& text) { m_xml = text; }
    void SetTaskId(int taskId) { m_taskId = taskId; }
    // The entry the walk stands on; -1 (or any value up to 0) starts from the first.
    void SetCurrentEntryId(int entryId) { m_currentEntryId = entryId; }

    // Finds the entry after the current one. 1 when found (GetFoundEntryId and GetFoundDate tell which); 0 when
    // the task has no plan entries, the current entry is not one of them, or there is no XML text. Malformed
    // XML raises E_INVALIDARG, a failed transformation E_FAIL.
    int Find();
    int GetFoundEntryId() const { return m_foundEntryId; }
    double GetFoundDate() const { return m_foundDate; }

    // The entries of the stylesheet's output, in its order.
    static void ParseEntries(const EString& output, EntryList& entries);
    // The position of the entry after the current one in the list, wrapping around; -1 when the current entry
    // is not in it or the list is empty.
    static int PickNext(const EntryList& entries, int currentEntryId);

private:
    int m_currentEntryId = -1;
    int m_taskId = 0;
    EString m_xml;
    int m_foundEntryId = -1;
    double m_foundDate = 0;
};
