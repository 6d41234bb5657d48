/*
 * Fills a list-view control through window messages. Each name becomes a row with image 0 and
 * carries its list position as item data.
 */
#include "features/FileListView.h"

#include <commctrl.h>

int InsertFileListItem(HWND listView, const EString& text, int index)
{
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    // A negative index appends, using the current item count as the position after the last row.
    item.iItem = index < 0 ? static_cast<int>(SendMessageW(listView, LVM_GETITEMCOUNT, 0, 0)) : index;
    item.iImage = 0;
    // The item data is index as passed in, so a row appended with a negative index carries that
    // negative value.
    item.lParam = index;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    return static_cast<int>(SendMessageW(listView, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

void FillFileListView(HWND listView, const std::vector<EString>& names)
{
    for (size_t i = 0; i < names.size(); ++i)
        InsertFileListItem(listView, names[i], static_cast<int>(i));
    // The zero wParam of LVM_SETITEMSTATE names item 0, which is selected and focused.
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(listView, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
}
