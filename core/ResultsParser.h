// Steps from the current selection to the next hit of a search, in either direction, over the output of the
// search stylesheet:
//   ROOT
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
#pragma once
#include "core/XmlDoc.h"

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
    XmlDoc m_output;
    int m_taskFound = 0;
    int m_foundTaskId = 0;
    int m_foundCategoryId = 0;
    int m_forward = 1;
};
