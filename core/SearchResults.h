// The text search over the plan document (find, find next, find previous). The whole document's XML text is
// turned into a flat list of hits by the search stylesheet (HTML resource 1000); the hit after (or before) the
// current selection is then picked by ResultsParser, wrapping around at either end.
//
// Categories are visited by name, top-level ones first and each followed by its sub-categories; a category is
// a hit when its name or description matches (and, with a status filter, it is open); its tasks that match
// and pass the filter are hits in the order of the task list's sort column, then by name. The matching itself
// (TextMatcher) is done here over the parsed document, which marks each matching element for the stylesheet.
#pragma once
#include "core/TransformBase.h"
#include "core/XmlNode.h"

class SearchResults : public TransformBase {
public:
    // The attribute the search marks matching CATEGORY and TASK elements of its own copy of the document with.
    static constexpr const wchar_t* kHitAttribute = L"SEARCHHIT";

    // The text of the plan document to search; replaces a document given before.
    void SetXml(const EString& text) override
    {
        TransformBase::SetXml(text);
        m_document = XmlDocument();
    }
    // The plan document itself to search, in place of its text: each search marks and transforms a copy, and the
    // document is never changed. Making the text of a large plan takes long, and under Wine it grows faster than
    // the plan, so a caller that has the document gives it. Replaces text given before.
    void SetDocument(const XmlDocument& document)
    {
        TransformBase::SetXml(EString());
        m_document = document;
    }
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
    // document, or without criteria (nothing touched) or when nothing matches. Malformed XML raises E_INVALIDARG, an invalid regular
    // expression E_INVALIDARG, a failed transformation E_FAIL.
    int Find();

    int IsTaskFound() const { return m_taskFound; }
    int GetFoundTaskId() const { return m_foundTaskId; }
    int GetFoundCategoryId() const { return m_foundCategoryId; }
    int GetMatchCase() const { return m_matchCase; }
    int GetWholeWordOnly() const { return m_wholeWordOnly; }
    int GetUsingRegExp() const { return m_usingRegExp; }
    int GetForward() const { return m_forward; }

    // The search stylesheet with its placeholders filled from the filter and the sort.
    EString BuildStylesheet() const;
    // The xsl:sort of the task list's sort column, "" for a column that is not stored with the task.
    static EString GetPrimarySort(int sortField);

private:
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
    XmlDocument m_document;
};
