// The tasks of the deadlines calendar as items of two rows, and the day cells built from them. Row 0 (plan) holds
// a task on its deadline, row 1 (reality) a completed task on the last day it was planned. A task is known by its
// number, its position in the calendar's task list counted from 1. Only days of the visible range (both ends
// included) hold items; an item for a day outside it is dropped. Every change keeps the day cells in step: each
// cell of (row, day) holds the numbers of the items on that day with their colours, in its rectangle
// GetCellRect(row, day), which the derived image decides.
//
//     image.SetRange(first, last);
//     image.SetItem(PlanItemsMan::kPlan, 1, deadline, colour);  // false: outside the range, dropped
//     image.MoveItem(PlanItemsMan::kPlan, 1, newDay);           // a deadline dragged to another day
//     const Ceil* cell = image.FindCell(PlanItemsMan::kPlan, deadline);
#pragma once
#include <windows.h>
#include <map>
#include "views/Ceil.h"

class PlanItemsMan {
public:
    enum Group { kPlan = 0, kReality = 1 };
    static constexpr int kGroups = 2;

    struct Item {
        double day;       // a whole day
        COLORREF colour;
    };

    virtual ~PlanItemsMan() = default;
    // The rectangle of the cell of a row on a day.
    virtual RECT GetCellRect(int group, double day) const = 0;

    // The visible range (the time of day is dropped from both). Items outside the new range are dropped and the
    // cells move to the new columns.
    void SetRange(double firstDay, double lastDay);
    double GetFirstDay() const { return m_firstDay; }
    double GetLastDay() const { return m_lastDay; }
    // The number of days in the range; 0 for a range that ends before it starts.
    int GetDayCount() const;
    bool IsInRange(double day) const;

    // Puts the task's item of the row on the day (the time of day is dropped), replacing one it had; answers
    // false and changes nothing when the day lies outside the range.
    bool SetItem(int group, int number, double day, COLORREF colour);
    // Moves an item to another day in the range, keeping its colour; false when there is no such item or the
    // day lies outside the range (the item then stays where it was).
    bool MoveItem(int group, int number, double day);
    // The item of a task in a row; null when it has none.
    const Item* FindItem(int group, int number) const;
    const std::map<int, Item>& GetItems(int group) const { return m_items[Checked(group)]; }
    // Drops every item of both rows (the range and the selection stay).
    void ClearItems();

    // The selected task's number, 0 for none.
    int GetSelected() const { return m_selected; }
    void SetSelected(int number) { m_selected = number; }

    // The cells of a row by day; only days holding an item have one.
    const std::map<double, Ceil>& GetCells(int group) const { return m_cells[Checked(group)]; }
    const Ceil* FindCell(int group, double day) const;

protected:
    // Drops all cells and builds them again from the items, row by row and number by number.
    void RebuildCells();

private:
    static int Checked(int group) { return group == kReality ? kReality : kPlan; }
    void PlaceInCell(int group, int number, const Item& item);
    void TakeFromCell(int group, int number, double day);

    std::map<int, Item> m_items[kGroups];
    std::map<double, Ceil> m_cells[kGroups];
    int m_selected = 0;
    double m_firstDay = 0;
    double m_lastDay = -1;
};
