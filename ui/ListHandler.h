// Selection operations on a list view, holding only the control's handle (made on the fly, copied freely).
//
//     ListHandler list(m_hWnd);
//     int row = list.GetSelectedIndex();     // -1: none
//     list.Select(-1);                       // nothing selected
//     list.Select(row + 1);                  // adds a row to the selection and focuses it
//     list.SelectAll();                      // the last row ends up focused
#pragma once
#include <windows.h>
#include "kit/ListView.h"

class ListHandler {
public:
    ListHandler(HWND list = nullptr) : m_list(list) {}
    virtual ~ListHandler() = default;

    kit::ListView GetListCtrl() const { return m_list; }

    // The first selected row, -1 when none is.
    int GetSelectedIndex() const;
    // A row from 0 to count - 1 becomes selected and focused, the other selected rows staying selected; a
    // negative index clears the selection of every row; an index at or past the count does nothing.
    void Select(int index) const;
    // Selects every row in order, so the last one is focused.
    void SelectAll() const;

private:
    kit::ListView m_list;
};
