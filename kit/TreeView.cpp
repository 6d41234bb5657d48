/*
 * Wraps tree view messages for TreeView. Each item call fills a TVITEMW whose mask names only the
 * fields it reads or writes, and passes it through two helpers that turn the message result into a
 * bool. Reading text grows a buffer until the whole label fits. The rectangle query packs the item
 * handle into the rectangle, and cancelling an edit tries a key press before the end-edit message.
 */
#include "kit/TreeView.h"

#include <cstring>
#include <vector>

namespace kit {
namespace {

bool GetItem(const TreeView& tree, TVITEMW& item)
{
    return tree.Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) != FALSE;
}

bool SetItem(const TreeView& tree, TVITEMW& item)
{
    return tree.Send(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)) != FALSE;
}

} // namespace

HTREEITEM TreeView::InsertItem(HTREEITEM parent, const std::wstring& text, LPARAM data, HTREEITEM after, int image,
                               int selectedImage) const
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    // The tree copies the text during the insert, so pointing at the string's buffer for the
    // length of the call is enough.
    insert.item.pszText = const_cast<wchar_t*>(text.c_str());
    insert.item.lParam = data;
    if (image >= 0) {
        insert.item.mask |= TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        insert.item.iImage = image;
        // A negative selectedImage reuses image: image 3 with selectedImage -1 gives 3 for both.
        insert.item.iSelectedImage = selectedImage >= 0 ? selectedImage : image;
    }
    return InsertItem(insert);
}

std::wstring TreeView::ItemText(HTREEITEM item) const
{
    if (!item)
        return std::wstring();
    // The tree has no message for the length: the buffer grows until the text fits with room to spare.
    for (size_t size = 256;; size *= 4) {
        // For example, a 300-character label comes back cut to 255 in the 256-cell buffer and is
        // read again with 1024 cells. A label that still fills a 1,048,576-cell buffer is returned
        // cut.
        std::vector<wchar_t> buffer(size, L'\0');
        TVITEMW info{};
        info.mask = TVIF_TEXT;
        info.hItem = item;
        info.pszText = buffer.data();
        info.cchTextMax = static_cast<int>(size);
        if (!GetItem(*this, info))
            return std::wstring();
        const wchar_t* text = info.pszText ? info.pszText : L"";
        std::wstring result(text, wcsnlen(text, size));
        // A text of size - 1 characters fills the buffer exactly and may have been cut, so only a
        // shorter one is taken as whole.
        if (result.size() + 1 < size || size >= (1u << 20))
            return result;
    }
}

bool TreeView::SetItemText(HTREEITEM item, const std::wstring& text) const
{
    TVITEMW info{};
    info.mask = TVIF_TEXT;
    info.hItem = item;
    info.pszText = const_cast<wchar_t*>(text.c_str());
    return SetItem(*this, info);
}

LPARAM TreeView::ItemData(HTREEITEM item) const
{
    TVITEMW info{};
    info.mask = TVIF_PARAM;
    info.hItem = item;
    // A null item answers 0 without sending a message, so 0 is also the answer for an item whose
    // data is 0.
    return item && GetItem(*this, info) ? info.lParam : 0;
}

bool TreeView::SetItemData(HTREEITEM item, LPARAM data) const
{
    TVITEMW info{};
    info.mask = TVIF_PARAM;
    info.hItem = item;
    info.lParam = data;
    return SetItem(*this, info);
}

bool TreeView::SetItemImage(HTREEITEM item, int image, int selectedImage) const
{
    TVITEMW info{};
    info.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    info.hItem = item;
    info.iImage = image;
    info.iSelectedImage = selectedImage;
    return SetItem(*this, info);
}

std::optional<std::pair<int, int>> TreeView::ItemImage(HTREEITEM item) const
{
    TVITEMW info{};
    info.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    info.hItem = item;
    if (!item || !GetItem(*this, info))
        return std::nullopt;
    return std::make_pair(info.iImage, info.iSelectedImage);
}

bool TreeView::SetHasChildren(HTREEITEM item, bool hasChildren) const
{
    TVITEMW info{};
    info.mask = TVIF_CHILDREN;
    info.hItem = item;
    // cChildren 1 shows the expand button whether or not children exist yet; 0 hides it.
    info.cChildren = hasChildren ? 1 : 0;
    return SetItem(*this, info);
}

bool TreeView::SetItemState(HTREEITEM item, UINT state, UINT mask) const
{
    TVITEMW info{};
    info.mask = TVIF_STATE;
    info.hItem = item;
    info.state = state;
    info.stateMask = mask;
    return SetItem(*this, info);
}

TreeViewHit TreeView::HitTest(POINT pt) const
{
    TVHITTESTINFO info{};
    info.pt = pt;
    TreeViewHit hit;
    // The item is null when the point falls on no item; the flags still say where it fell, such as
    // above or left of the client area.
    hit.item = reinterpret_cast<HTREEITEM>(Send(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    hit.flags = info.flags;
    return hit;
}

std::optional<RECT> TreeView::ItemRect(HTREEITEM item, bool textOnly) const
{
    // TVM_GETITEMRECT takes the item in the rectangle it fills.
    RECT rc{};
    std::memcpy(&rc, &item, sizeof(item));
    // A nonzero textOnly asks for the text's rectangle and zero for the full row.
    if (!item || !Send(TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(&rc)))
        return std::nullopt;
    return rc;
}

void TreeView::CancelEditLabel() const
{
    Window edit = EditControl();
    if (!edit.IsWindow())
        return;
    // Escape in the box cancels cleanly everywhere we run; Wine's TVM_ENDEDITLABELNOW(TRUE) reports the cancel
    // and then ends the edit again taking the text, so the message is only the fallback for a box that did not
    // take the key.
    edit.Send(WM_KEYDOWN, VK_ESCAPE, 0);
    // The box is looked up again because the Escape normally ends the edit and destroys it; the
    // message goes only to a box that is still open.
    if (EditControl().IsWindow())
        Send(TVM_ENDEDITLABELNOW, TRUE);
}

} // namespace kit
