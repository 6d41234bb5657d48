// Steps from the current selection to the next hit of a search, in either direction, over the output of the
// search stylesheet:
//   ROOT
//     CATEGORY ID=0       the matching tasks that stand directly under the plan's root (first, when there are any)
//     POSITION ID         where a visited category stands in the tree order (one for every category visited)
//     SELCATEGORY ID      marker: the selected category's own elements follow
//     CATEGORY ID         no children: the category's name or description matches
//     CATEGORY ID         its matching tasks in the order of the task list:
//       SELTASK ID        marker before the selected task
//       TASK ID
// The CATEGORY elements form one flat list of hits in the order of the category tree, a category alone being one
// hit and each task another; "the next node" is the next CATEGORY element in the direction of the search.
//
// From a selected task that is a hit (its SELTASK marker is in the list), the next hit is its neighbour in the
// list, wherever the task stands; running off either end wraps around, onto the task itself when it is the only
// hit. Otherwise the search starts at the selected category's marker: forwards it takes the category's first
// task (the category alone, when it matches, counts as where the search stands), else the first hit after it;
// backwards it takes the category's last task when the category itself does not match, the hit before the
// category when it does, and, when the category holds no hit of its own, the last hit of the node that follows
// its marker. Without a marker (no selection, or a category the search does not visit) the first (last) hit is
// taken.
//
// The list read once (SearchHitList) can be stepped from any selection without reading the output again: a
// search that only moves on from its last hit never transforms the plan again.
#pragma once
#include <unordered_map>
#include <utility>
#include <vector>
#include "core/XmlDoc.h"

// One CATEGORY element of the output: a category alone (no tasks) or its matching tasks in order.
struct SearchHitNode {
    int categoryId = 0;
    std::vector<int> tasks;
};

struct SearchHit {
    int categoryId = 0;
    int taskId = 0;  // 0: the category alone
};

class SearchHitList {
public:
    std::vector<SearchHitNode> nodes;
    // Of every category the output placed (its POSITION or SELCATEGORY marker): the index of the node after
    // its place; the first place counts.
    std::unordered_map<int, long> positions;

    // Makes the index of the tasks; call after filling the nodes.
    void IndexTasks();
    // The node holding the task and its place in it; {-1, -1} when the task is no hit.
    std::pair<long, long> PlaceOf(int taskId) const;
    // Every hit in order.
    std::vector<SearchHit> Hits() const;
    void Clear();

    // Fills the list from the output text; false for text that does not parse. The selection markers, when the
    // output has them, come back in selectedCategory and selectedTask (0 without).
    static bool Read(const EString& text, SearchHitList& list, int* selectedCategory = nullptr,
                     int* selectedTask = nullptr);

private:
    std::unordered_map<int, std::pair<long, long>> m_taskPlaces;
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
    // Steps over a list read before, from the selection (category, task; 0 for none); 1 when a hit was found.
    int Step(const SearchHitList& list, int selectedCategory, int selectedTask, int forward);

    int IsTaskFound() const { return m_taskFound; }
    int GetFoundTaskId() const { return m_foundTaskId; }
    int GetFoundCategoryId() const { return m_foundCategoryId; }

private:
    // The node (an index; -1 or past the end for none) as the found category, and whatever FindTaskIn finds in
    // it; 0 for no node.
    int TryCategory(long node);
    // 1 for a category alone; else the first (last) task, or the one after (before) the selected task in its
    // node; 0 when none remains after (before) the selected task.
    int FindTaskIn(long node);
    // The next node in the search's direction; -1 when there is none (also from none).
    long NextNode(long node) const;
    long FirstNode() const;

    const SearchHitList* m_list = nullptr;
    // The selected task's node and place when it is a hit; -1 when not. While wrapping round within that node
    // (it holds every hit), the marker is passed over.
    long m_selectedNode = -1;
    long m_selectedPlace = -1;
    bool m_passMarker = false;
    int m_taskFound = 0;
    int m_foundTaskId = 0;
    int m_foundCategoryId = 0;
    int m_forward = 1;
};
