// Steps from the current selection to the next hit of a search, in either direction, over the output of the
// search stylesheet:
//   ROOT
//     POSITION ID         where a category stands in the tree order (one for every category visited)
//     SELCATEGORY ID      marker: the selected category's own elements follow
//     CATEGORY ID         no children: the category's name or description matches
//     CATEGORY ID         its matching tasks in the order of the task list:
//       SELTASK ID        marker before the selected task
//       TASK ID
// The elements form one flat list of hits in the order of the category tree, a category alone being one hit and
// each task another. From the selected task the next hit is the neighbour in the list; without one (no task is
// selected, or it does not match) a forward search takes the first hit of the selected category that is not the
// category itself, or else the first hit after it; a backward search takes the selected category's last task
// when the category itself does not match, or else the last hit before the category. Running off either end
// wraps around; without a selection the first (last) hit is taken.
//
// The list read once (SearchHitList) can be stepped from any selection without reading the output again: a
// search that only moves on from its last hit never transforms the plan again.
#pragma once
#include <unordered_map>
#include <vector>
#include "core/XmlDoc.h"

struct SearchHit {
    int categoryId = 0;
    int taskId = 0;  // 0: the category alone
};

class SearchHitList {
public:
    std::vector<SearchHit> hits;
    // Of every category the output placed: the index of the first hit after its place.
    std::unordered_map<int, long> positions;

    // The hit after (forward) or before the selection (category, task; 0 for none); -1 when there is none.
    long Step(int selectedCategory, int selectedTask, int forward) const;
    // Fills the list from the output text; false for text that does not parse. The selection markers, when the
    // output has them, come back in selectedCategory and selectedTask (0 without).
    static bool Read(const EString& text, SearchHitList& list, int* selectedCategory = nullptr,
                     int* selectedTask = nullptr);
};

class ResultsParser {
public:
    ResultsParser() = default;
    ResultsParser(const ResultsParser&) = delete;
    ResultsParser& operator=(const ResultsParser&) = delete;
    virtual ~ResultsParser() = default;

    // Loads the output and steps from its markers (forward 1: towards later hits); 1 when a hit was found.
    // Text that does not parse gives 0.
    int Parse(const EString& text, int forward);

    int IsTaskFound() const { return m_taskFound; }
    int GetFoundTaskId() const { return m_foundTaskId; }
    int GetFoundCategoryId() const { return m_foundCategoryId; }

private:
    int m_taskFound = 0;
    int m_foundTaskId = 0;
    int m_foundCategoryId = 0;
    int m_forward = 1;
};
