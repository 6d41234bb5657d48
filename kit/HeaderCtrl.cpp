/*
 * Wraps the header control's messages. Each accessor fills an HDITEMW whose mask names only the
 * field it reads or writes, and sends it through GetItem or SetItem, which turn the message's
 * answer into a bool. A failed read gives -1, 0, an empty string or nullopt. The sort-arrow
 * methods read the format with ItemFormat, change only the arrow bits and write it back with
 * SetItemFormat, so each of them takes two sends.
 */
#include "kit/HeaderCtrl.h"

#include <vector>

namespace kit {
namespace {

bool GetItem(const HeaderCtrl& header, int index, HDITEMW& item)
{
    return header.Send(HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) != FALSE;
}

bool SetItem(const HeaderCtrl& header, int index, HDITEMW& item)
{
    return header.Send(HDM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) != FALSE;
}

} // namespace

int HeaderCtrl::InsertItem(int index, const std::wstring& text, int width, int format, LPARAM data) const
{
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | HDI_LPARAM;
    // pszText is a non-const field; the insert only reads the text while the send runs.
    item.pszText = const_cast<wchar_t*>(text.c_str());
    item.cxy = width;
    // HDF_STRING is always added, so the title shows even when the caller's format leaves that bit
    // out.
    item.fmt = format | HDF_STRING;
    item.lParam = data;
    return static_cast<int>(Send(HDM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

std::wstring HeaderCtrl::ItemText(int index) const
{
    // The header has no message for the length: the buffer grows until the text fits with room to spare.
    for (size_t size = 256;; size *= 4) {
        // Sizes run 256, 1024, 4096 and on to 1048576, where the loop stops and answers whatever
        // fit.
        std::vector<wchar_t> buffer(size, L'\0');
        HDITEMW item{};
        item.mask = HDI_TEXT;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(size);
        if (!GetItem(*this, index, item))
            return std::wstring();
        // The control may point pszText elsewhere; a null pointer reads as an empty title.
        const wchar_t* text = item.pszText ? item.pszText : L"";
        // wcsnlen stops at the buffer's end, even when the text there has no terminator.
        std::wstring result(text, wcsnlen(text, size));
        // A text that fills the buffer may have been cut off: 255 characters in 256 places gives
        // 255 + 1 == 256, not less, so the read is repeated with 1024.
        if (result.size() + 1 < size || size >= (1u << 20))
            return result;
    }
}

bool HeaderCtrl::SetItemText(int index, const std::wstring& text) const
{
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    return SetItem(*this, index, item);
}

int HeaderCtrl::ItemWidth(int index) const
{
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    // The -1 keeps a failed read apart from a real width of 0.
    return GetItem(*this, index, item) ? item.cxy : -1;
}

bool HeaderCtrl::SetItemWidth(int index, int width) const
{
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    item.cxy = width;
    return SetItem(*this, index, item);
}

std::optional<int> HeaderCtrl::ItemFormat(int index) const
{
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    if (!GetItem(*this, index, item))
        return std::nullopt;
    return item.fmt;
}

bool HeaderCtrl::SetItemFormat(int index, int format) const
{
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    item.fmt = format;
    return SetItem(*this, index, item);
}

LPARAM HeaderCtrl::ItemData(int index) const
{
    HDITEMW item{};
    item.mask = HDI_LPARAM;
    // A missing item and stored data of 0 both answer 0 here.
    return GetItem(*this, index, item) ? item.lParam : 0;
}

bool HeaderCtrl::SetItemData(int index, LPARAM data) const
{
    HDITEMW item{};
    item.mask = HDI_LPARAM;
    item.lParam = data;
    return SetItem(*this, index, item);
}

std::optional<RECT> HeaderCtrl::ItemRect(int index) const
{
    RECT rc{};
    if (!Send(HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rc)))
        return std::nullopt;
    return rc;
}

SortArrow HeaderCtrl::GetSortArrow(int index) const
{
    std::optional<int> format = ItemFormat(index);
    if (!format)
        return SortArrow::None;
    // Up is tested first, so a format that carries both bits reads as Up.
    if (*format & HDF_SORTUP)
        return SortArrow::Up;
    if (*format & HDF_SORTDOWN)
        return SortArrow::Down;
    return SortArrow::None;
}

bool HeaderCtrl::SetSortArrow(int index, SortArrow arrow) const
{
    std::optional<int> format = ItemFormat(index);
    if (!format)
        return false;
    // Both bits are cleared before one is set, so None leaves neither, and going from Up to Down
    // never leaves both set.
    int updated = *format & ~(HDF_SORTUP | HDF_SORTDOWN);
    if (arrow == SortArrow::Up)
        updated |= HDF_SORTUP;
    else if (arrow == SortArrow::Down)
        updated |= HDF_SORTDOWN;
    return SetItemFormat(index, updated);
}

std::optional<int> HeaderCtrl::HitTest(POINT pt) const
{
    HDHITTESTINFO info{};
    info.pt = pt;
    int index = static_cast<int>(Send(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    // The control can answer an index together with flags for a point beside the items; only a
    // point on an item or on a divider counts. A point to the right of the last item gives
    // nullopt.
    if (index < 0 || !(info.flags & (HHT_ONHEADER | HHT_ONDIVIDER | HHT_ONDIVOPEN)))
        return std::nullopt;
    return index;
}

} // namespace kit
