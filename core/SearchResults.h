// The text search over the plan document (find, find next, find previous). The hits are put in order by the
// search stylesheet (HTML resource 1000): one flat list in the order of the category tree; the hit after (or
// before) the current selection is then picked (ResultsParser), wrapping around at either end.
//
// The tasks directly under the plan's root come first, as hits of the root (category 0). Then categories are
// visited by name, top-level ones first and each followed by its sub-categories, which are visited only when
// the category holds a task at some depth; a category is a hit when its name or description matches (and, with
// a status filter, it is open); its tasks that match and pass the filter are hits in the order of the task
// list's sort column, then by name. The matching itself (TextMatcher) is done here: the names and descriptions
// are read from the document, and the stylesheet orders an outline of the plan that holds every category and
// the matching tasks, each marked.
//
// A search repeats only what it must. The hits are kept and stepped from each new selection while the text, the
// options, the filter, the sort and the document stay as they were, so "find next" after "find" costs no
// transformation. What was read of the document is kept while it changes: the document is watched, and a change
// to a category or a task is followed to its record and read again, alone, at the next search (a change it
// cannot follow reads the whole plan again). Then only what the change can move is put in order again: the
// hits of the one category whose tasks changed, or the order of the categories alone when a category changed.
// So an edit costs the next "find next" about as much as the categories it touched, not the whole plan.
#pragma once
#include <memory>
#include "core/ResultsParser.h"
#include "core/TransformBase.h"
#include "core/XmlNode.h"

class SearchResults : public TransformBase {
public:
    // The attribute the search marks matching CATEGORY and TASK elements of its outline of the document with.
    static constexpr const wchar_t* kHitAttribute = L"SEARCHHIT";

    SearchResults();
    SearchResults(const SearchResults&) = delete;
    SearchResults& operator=(const SearchResults&) = delete;
    ~SearchResults() override;

    // The text of the plan document to search; replaces a document given before.
    void SetXml(const EString& text) override;
    // The plan document itself to search, in place of its text; it is read, never changed. Making the text of a
    // large plan takes long, and under Wine it grows faster than the plan, so a caller that has the document
    // gives it. Replaces text given before.
    void SetDocument(const XmlDocument& document);
    void SetCriteria(const EString& criteria) { m_criteria = criteria; }
    EString GetCriteria() const { return m_criteria; }
    // Where the search starts: the current category and the selected task (0 for none).
    void SetSelection(int categoryId, int taskId);
    // forward 1: "find next", 0: "find previous".
    void SetOptions(int forward, int matchCase, int wholeWordOnly, int usingRegExp);
    // The task list's sort column (0 name, 1 estimation, 2 spent, 3 planned, 4 original estimation,
    // 5 importance, 6 deadline, 7 status, 8 category) and direction (1 ascending).
    void SetSort(int sortField, int ascending);
    // The task list's status filter: 0 all, 1 open (new or in progress), 2 new, 3 in progress, 4 completed.
    void SetFilter(int filter);

    // Searches from the selection. 1 when a hit was found (the found fields are set); 0 without XML text or a
    // document, or without criteria (nothing touched) or when nothing matches. Malformed XML raises
    // E_INVALIDARG, an invalid regular expression (or one too complex) E_INVALIDARG, a failed transformation
    // E_FAIL.
    int Find();

    int IsTaskFound() const { return m_taskFound; }
    int GetFoundTaskId() const { return m_foundTaskId; }
    int GetFoundCategoryId() const { return m_foundCategoryId; }
    int GetMatchCase() const { return m_matchCase; }
    int GetWholeWordOnly() const { return m_wholeWordOnly; }
    int GetUsingRegExp() const { return m_usingRegExp; }
    int GetForward() const { return m_forward; }

    // Every hit of the current text and options, in order (made when not known yet); empty without a document
    // or criteria. Raises as Find does.
    const SearchHitList& GetHits();

    // The search stylesheet with its placeholders filled from the filter and the sort.
    EString BuildStylesheet() const;
    // The xsl:sort of the task list's sort column, "" for a column that is not stored with the task.
    static EString GetPrimarySort(int sortField);
    // The TASK attribute of the sort column, null for a column that is not stored with the task.
    static const wchar_t* GetSortAttribute(int sortField);

    // For tests and benchmarks: how often the whole plan was read, how often all the hits were put in order,
    // how often a part of them was (the categories alone, or one category's tasks), and how many categories and
    // tasks were read one by one after a change.
    long PlanReads() const { return m_planReads; }
    long Orderings() const { return m_orderings; }
    long PartOrderings() const { return m_partOrderings; }
    long RecordReads() const { return m_recordReads; }

private:
    struct Order;
    struct MatchKey;
    struct OrderKey;

    // Forgets what was read of the document (and so the hits).
    void ForgetPlan();
    // The document to search (the parsed text or the given document); null when there is none.
    XmlDocument Source();
    // The hits of the current text and options in order (made or brought up to date when needed).
    const SearchHitList& OrderedHits();

    int m_forward = 1;
    int m_ascending = 1;
    int m_selectedTaskId = 0;
    int m_selectedCategoryId = 0;
    int m_taskFound = 0;
    int m_foundTaskId = 0;
    int m_foundCategoryId = 0;
    int m_matchCase = 0;
    int m_wholeWordOnly = 0;
    int m_usingRegExp = 0;
    int m_sortField = 0;
    int m_filter = 0;
    EString m_criteria;
    // The document searched: given, or parsed from the text (m_textParsed tells whether the text was).
    XmlDocument m_document;
    bool m_documentGiven = false;
    bool m_textParsed = false;
    // What was read of the document (following its changes), matched and put in order; the hits as a list.
    std::unique_ptr<Order> m_order;
    SearchHitList m_hits;
    long m_planReads = 0;
    long m_orderings = 0;
    long m_partOrderings = 0;
    long m_recordReads = 0;
};
