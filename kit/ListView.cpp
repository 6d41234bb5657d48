/*
 * Wraps a list view control by filling LVCOLUMNW, LVITEMW and similar records and sending the
 * matching LVM_ messages through Window's Send. Sort arrows live on the HeaderCtrl that
 * LVM_GETHEADER answers. Methods turn the control's -1 or FALSE answers into nullopt or false.
 * Sorting by data passes a std::function as the context of LVM_SORTITEMS, and SortRows works out a
 * row order first and then replays it as a comparison of data.
 */
#include "kit/ListView.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

namespace kit {
namespace {

// context is the address of the caller's std::function, which outlives the sort because
// LVM_SORTITEMS returns only when sorting is done.
int CALLBACK CompareData(LPARAM a, LPARAM b, LPARAM context)
{
    return (*reinterpret_cast<const std::function<int(LPARAM, LPARAM)>*>(context))(a, b);
}


} // namespace

int ListView::InsertColumn(int index, const std::wstring& text, int width, int format) const
{
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.fmt = format;
    column.cx = width;
    column.pszText = const_cast<wchar_t*>(text.c_str());
    return static_cast<int>(Send(LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column)));
}

std::wstring ListView::ColumnText(int index) const
{
    return Header().ItemText(index);
}

bool ListView::SetColumnText(int index, const std::wstring& text) const
{
    // The current alignment is read first so the set call below sends it back along with the new
    // text.
    LVCOLUMNW column{};
    column.mask = LVCF_FMT;
    if (!Send(LVM_GETCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column)))
        return false;
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = const_cast<wchar_t*>(text.c_str());
    return Send(LVM_SETCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column)) != FALSE;
}

bool ListView::SetSortIndicator(int column, SortArrow arrow) const
{
    HeaderCtrl header = Header();
    int count = header.ItemCount();
    // An arrow on a column that does not exist (column 5 of 3) still clears every arrow, but the
    // call answers false; SortArrow::None always counts as a valid target.
    bool done = arrow == SortArrow::None || (column >= 0 && column < count);
    for (int i = 0; i < count; ++i) {
        SortArrow wanted = i == column ? arrow : SortArrow::None;
        // Only columns whose arrow differs are touched, and any failed set makes the answer false.
        if (header.GetSortArrow(i) != wanted)
            done = header.SetSortArrow(i, wanted) && done;
    }
    return done;
}

std::optional<std::pair<int, SortArrow>> ListView::SortIndicator() const
{
    HeaderCtrl header = Header();
    for (int i = 0, count = header.ItemCount(); i < count; ++i) {
        SortArrow arrow = header.GetSortArrow(i);
        if (arrow != SortArrow::None)
            return std::make_pair(i, arrow);
    }
    return std::nullopt;
}

int ListView::InsertItem(int index, const std::wstring& text, LPARAM data, int image) const
{
    LVITEMW item{};
    // LVIF_IMAGE is asked for only when an image was given, so the default I_IMAGENONE inserts
    // with no image at all.
    item.mask = LVIF_TEXT | LVIF_PARAM | (image != I_IMAGENONE ? LVIF_IMAGE : 0);
    item.iItem = index;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    item.lParam = data;
    item.iImage = image;
    return static_cast<int>(Send(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

int ListView::InsertCallbackItem(int index, LPARAM data, int image) const
{
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
    item.iItem = index;
    // The list asks its parent for this text each time it needs it instead of storing it.
    item.pszText = LPSTR_TEXTCALLBACKW;
    item.lParam = data;
    item.iImage = image;
    return static_cast<int>(Send(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

std::wstring ListView::ItemText(int index, int subItem) const
{
    // An index out of range answers empty before any message is sent.
    if (index < 0 || index >= ItemCount())
        return std::wstring();
    // LVM_GETITEMTEXT answers the length it copied: a text that fills the buffer may have been cut.
    for (size_t size = 256;; size *= 4) {
        std::vector<wchar_t> buffer(size, L'\0');
        LVITEMW item{};
        item.iSubItem = subItem;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(size);
        int length = static_cast<int>(Send(LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
        if (length < 0)
            return std::wstring();
        // Trace: a 300-character text in the 256 buffer answers 255, and 255 + 1 is not below 256,
        // so the loop retries with 1024, where 301 < 1024 returns it. Once size reaches 1 << 20
        // the loop stops growing and returns what it has.
        if (static_cast<size_t>(length) + 1 < size || size >= (1u << 20))
            return std::wstring(item.pszText ? item.pszText : L"", static_cast<size_t>(length));
    }
}

bool ListView::SetItemText(int index, int subItem, const std::wstring& text) const
{
    LVITEMW item{};
    item.iSubItem = subItem;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    return Send(LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) != FALSE;
}

LPARAM ListView::ItemData(int index) const
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    // Data 0 cannot be told apart from a failed lookup.
    return Send(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) ? item.lParam : 0;
}

bool ListView::SetItemData(int index, LPARAM data) const
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    item.lParam = data;
    return Send(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)) != FALSE;
}

std::optional<int> ListView::ItemImage(int index) const
{
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = index;
    if (!Send(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
        return std::nullopt;
    return item.iImage;
}

bool ListView::SetItemImage(int index, int image) const
{
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = index;
    item.iImage = image;
    return Send(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)) != FALSE;
}

std::optional<int> ListView::FindItemByData(LPARAM data, int start) const
{
    LVFINDINFOW find{};
    find.flags = LVFI_PARAM;
    find.lParam = data;
    // The control answers -1 when no item after start holds the data.
    int index = static_cast<int>(Send(LVM_FINDITEMW, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(&find)));
    if (index < 0)
        return std::nullopt;
    return index;
}

bool ListView::SetItemState(int index, UINT state, UINT mask) const
{
    LVITEMW item{};
    item.state = state;
    item.stateMask = mask;
    return Send(LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) != FALSE;
}

bool ListView::SelectOnly(int index) const
{
    if (index < 0 || index >= ItemCount())
        return false;
    // Index -1 takes the selection off every item before the chosen one gets both selection and
    // focus.
    SetItemState(-1, 0, LVIS_SELECTED);
    return SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

std::optional<int> ListView::NextItem(int start, UINT flags) const
{
    // The LVNI_ flags travel in the low word of lParam.
    int index = static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(start), MAKELPARAM(flags, 0)));
    if (index < 0)
        return std::nullopt;
    return index;
}

bool ListView::SortItems(const std::function<int(LPARAM, LPARAM)>& compare) const
{
    return SortItems(CompareData, reinterpret_cast<LPARAM>(&compare));
}

bool ListView::SortRows(const std::function<int(int, int)>& compare) const
{
    const int count = ItemCount();
    // order[k] becomes the index of the row that belongs at position k, worked out while the list
    // is still untouched, so compare may read any row.
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(a, b) < 0; });
    // place maps each item's data to its target position; a repeated data value makes emplace
    // fail, and the method returns before anything moves.
    std::map<LPARAM, int> place;
    for (int position = 0; position < count; ++position)
        if (!place.emplace(ItemData(order[static_cast<size_t>(position)]), position).second)
            return false;
    // The control then orders items by target position: data 7 at place 0 and data 3 at place 2
    // give 0 - 2 = -2, so 7 comes first.
    return SortItems([&](LPARAM a, LPARAM b) { return place[a] - place[b]; });
}

void ListView::CancelEditLabel() const
{
    Window edit = EditControl();
    if (!edit.IsWindow())
        return;
    // Escape in the box cancels cleanly everywhere we run; Wine's LVM_CANCELEDITLABEL ends the edit taking the
    // text, so the message is only the fallback for a box that did not take the key.
    edit.Send(WM_KEYDOWN, VK_ESCAPE, 0);
    // The box still existing means the key did not end the edit.
    if (EditControl().IsWindow())
        Send(LVM_CANCELEDITLABEL);
}

ListViewHit ListView::HitTest(POINT pt) const
{
    LVHITTESTINFO info{};
    info.pt = pt;
    Send(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&info));
    ListViewHit hit;
    hit.item = info.iItem;
    // A miss reports column 0 whatever the control left in iSubItem.
    hit.subItem = info.iItem >= 0 ? info.iSubItem : 0;
    hit.flags = info.flags;
    return hit;
}

std::optional<RECT> ListView::ItemRect(int index, int code) const
{
    RECT rc{};
    // LVM_GETITEMRECT reads the LVIR_ code from rc.left and overwrites the whole rectangle with
    // the answer.
    rc.left = code;
    if (!Send(LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rc)))
        return std::nullopt;
    return rc;
}

std::optional<RECT> ListView::SubItemRect(int index, int subItem, int code) const
{
    RECT rc{};
    // LVM_GETSUBITEMRECT takes the subitem in rc.top and the code in rc.left.
    rc.top = subItem;
    rc.left = code;
    if (!Send(LVM_GETSUBITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rc)))
        return std::nullopt;
    return rc;
}

} // namespace kit
