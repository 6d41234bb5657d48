/*
 * Keeps, for each of the two rows, the items by task number and the day cells built from them in
 * step. SetItem takes a task out of its old day's cell before placing it in the new one. SetRange
 * drops items outside the new range, then rebuilds every cell, so each cell gets its rectangle
 * from GetCellRect again.
 */
#include "views/PlanItemsMan.h"

#include <cmath>

void PlanItemsMan::SetRange(double firstDay, double lastDay)
{
    // Only whole days count: 45000.75 becomes 45000.
    m_firstDay = std::floor(firstDay);
    m_lastDay = std::floor(lastDay);
    for (auto& items : m_items) {
        for (auto it = items.begin(); it != items.end();) {
            if (IsInRange(it->second.day))
                ++it;
            else
                it = items.erase(it);
        }
    }
    RebuildCells();
}

int PlanItemsMan::GetDayCount() const
{
    // From 45000 to 45004 gives 5; the initial range 0..-1 gives 0.
    return m_lastDay >= m_firstDay ? static_cast<int>(m_lastDay - m_firstDay) + 1 : 0;
}

bool PlanItemsMan::IsInRange(double day) const
{
    day = std::floor(day);
    return day >= m_firstDay && day <= m_lastDay;
}

bool PlanItemsMan::SetItem(int group, int number, double day, COLORREF colour)
{
    day = std::floor(day);
    if (!IsInRange(day))
        return false;
    // Any row other than kReality is treated as kPlan.
    group = Checked(group);
    auto found = m_items[group].find(number);
    // The old cell must lose the number before the item is overwritten, or the task would show on
    // both days.
    if (found != m_items[group].end())
        TakeFromCell(group, number, found->second.day);
    Item& item = m_items[group][number];
    item = Item{day, colour};
    PlaceInCell(group, number, item);
    return true;
}

bool PlanItemsMan::MoveItem(int group, int number, double day)
{
    const Item* item = FindItem(group, number);
    // The item's own colour is passed on; a day outside the range makes SetItem refuse before
    // anything changes.
    return item && SetItem(group, number, day, item->colour);
}

const PlanItemsMan::Item* PlanItemsMan::FindItem(int group, int number) const
{
    const auto& items = m_items[Checked(group)];
    auto found = items.find(number);
    return found != items.end() ? &found->second : nullptr;
}

void PlanItemsMan::ClearItems()
{
    for (int group = 0; group < kGroups; ++group) {
        m_items[group].clear();
        m_cells[group].clear();
    }
}

const Ceil* PlanItemsMan::FindCell(int group, double day) const
{
    const auto& cells = m_cells[Checked(group)];
    auto found = cells.find(std::floor(day));
    return found != cells.end() ? &found->second : nullptr;
}

void PlanItemsMan::RebuildCells()
{
    for (int group = 0; group < kGroups; ++group) {
        m_cells[group].clear();
        for (const auto& [number, item] : m_items[group])
            PlaceInCell(group, number, item);
    }
}

void PlanItemsMan::PlaceInCell(int group, int number, const Item& item)
{
    auto& cells = m_cells[group];
    auto found = cells.find(item.day);
    if (found == cells.end())
        found = cells.emplace(item.day, Ceil(GetCellRect(group, item.day))).first;
    found->second.Add(number, item.colour);
}

void PlanItemsMan::TakeFromCell(int group, int number, double day)
{
    auto& cells = m_cells[group];
    auto found = cells.find(day);
    if (found == cells.end())
        return;
    found->second.Remove(number);
    // Empty cells are erased, so only days holding an item have a cell.
    if (found->second.IsEmpty())
        cells.erase(found);
}
