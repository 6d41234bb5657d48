/*
 * Reads and sets a list view's selection through kit::ListView, using row indexes from 0, with -1
 * for none.
 */
#include "ui/ListHandler.h"

int ListHandler::GetSelectedIndex() const
{
    return m_list.FirstSelected().value_or(-1);
}

void ListHandler::Select(int index) const
{
    if (index < 0) {
        // Item -1 applies the state to every row, so all rows lose their selection.
        m_list.SetItemState(-1, 0, LVIS_SELECTED);
        return;
    }
    if (index >= m_list.ItemCount())
        return;
    m_list.SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void ListHandler::SelectAll() const
{
    int count = m_list.ItemCount();
    for (int i = 0; i < count; ++i)
        Select(i);
}
