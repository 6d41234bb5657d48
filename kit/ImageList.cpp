/*
 * Holds the parts of the image-list wrappers that are not inline. ImageList answers its image size
 * and destroys its handle; OwnedImageList hands its handle on through Release and takes a new one
 * through Reset.
 */
#include "kit/ImageList.h"

namespace kit {

std::optional<SIZE> ImageList::ImageSize() const
{
    int cx = 0, cy = 0;
    if (!m_handle || !ImageList_GetIconSize(m_handle, &cx, &cy))
        return std::nullopt;
    return SIZE{cx, cy};
}

bool ImageList::Destroy()
{
    if (!m_handle)
        return false;
    bool done = ImageList_Destroy(m_handle) != FALSE;
    // The handle is cleared even when destroying fails, so it is never destroyed a second time.
    m_handle = nullptr;
    return done;
}

OwnedImageList& OwnedImageList::operator=(OwnedImageList&& other) noexcept
{
    if (this != &other)
        Reset(other.Release());
    return *this;
}

void OwnedImageList::Reset(ImageList list)
{
    // Resetting to the list already held does nothing, so that list is not destroyed.
    if (list.Handle() == m_handle)
        return;
    Destroy();
    m_handle = list.Handle();
}

HIMAGELIST OwnedImageList::Release()
{
    HIMAGELIST handle = m_handle;
    m_handle = nullptr;
    return handle;
}

} // namespace kit
