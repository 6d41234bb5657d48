// An image list: made, filled with icons, replaced, counted and destroyed. kit::ImageList is a handle that
// owns nothing; kit::OwnedImageList destroys its list with itself unless the list is handed on with Release
// (to a list view without LVS_SHAREIMAGELISTS, which destroys its image lists itself; a tree view never does).
//
//     kit::OwnedImageList icons(kit::ImageList::Create(16, 16, ILC_COLOR32 | ILC_MASK, 8));
//     int open = icons.AddIcon(kit::LoadIconResource(IDI_OPEN, 16));
//     tree.SetImageList(icons);   // the tree's owner keeps `icons` alive as long as the tree
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <optional>

namespace kit {

class ImageList {
public:
    ImageList() = default;
    ImageList(HIMAGELIST handle) : m_handle(handle) {}
    operator HIMAGELIST() const { return m_handle; }
    HIMAGELIST Handle() const { return m_handle; }
    bool IsNull() const { return m_handle == nullptr; }

    // flags: ILC_COLOR32 | ILC_MASK and the like; grow is how many more places it makes when full.
    static ImageList Create(int cx, int cy, UINT flags, int initial, int grow = 4)
    {
        return ImageList_Create(cx, cy, flags, initial, grow);
    }

    int Count() const { return ImageList_GetImageCount(m_handle); }
    // The size of each image; nullopt for no list.
    std::optional<SIZE> ImageSize() const;
    // Add answers the new image's index, -1 when it was not added. The list keeps a copy: the icon stays the
    // caller's.
    int AddIcon(HICON icon) const { return ImageList_ReplaceIcon(m_handle, -1, icon); }
    // Puts the icon in place of the image at index; answers index, -1 when there is no such image. (Wine's list
    // answers success for a place past its images that it has room for, and changes nothing there.)
    int ReplaceIcon(int index, HICON icon) const
    {
        return index < 0 || index >= Count() ? -1 : ImageList_ReplaceIcon(m_handle, index, icon);
    }
    int Add(HBITMAP image, HBITMAP mask = nullptr) const { return ImageList_Add(m_handle, image, mask); }
    bool Remove(int index) const { return index >= 0 && ImageList_Remove(m_handle, index) != FALSE; }
    bool RemoveAll() const { return ImageList_Remove(m_handle, -1) != FALSE; }
    // A new icon made from the image (the caller destroys it); null when there is no such image.
    HICON ExtractIcon(int index, UINT flags = ILD_NORMAL) const { return ImageList_GetIcon(m_handle, index, flags); }
    bool Draw(int index, HDC dc, int x, int y, UINT style = ILD_NORMAL) const
    {
        return ImageList_Draw(m_handle, index, dc, x, y, style) != FALSE;
    }

    // Destroys the list and forgets it.
    bool Destroy();

protected:
    HIMAGELIST m_handle = nullptr;
};

class OwnedImageList : public ImageList {
public:
    OwnedImageList() = default;
    explicit OwnedImageList(ImageList list) : ImageList(list.Handle()) {}
    ~OwnedImageList() { Destroy(); }
    OwnedImageList(OwnedImageList&& other) noexcept : ImageList(other.Release()) {}
    OwnedImageList& operator=(OwnedImageList&& other) noexcept;
    OwnedImageList(const OwnedImageList&) = delete;
    OwnedImageList& operator=(const OwnedImageList&) = delete;

    // Destroys the list held and takes this one.
    void Reset(ImageList list = ImageList());
    // Hands the list on: this object no longer destroys it.
    HIMAGELIST Release();
};

} // namespace kit
