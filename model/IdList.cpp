/*
 * Converts an IdList to and from its little-endian blob in global memory and reads one out of a
 * data object. ToGlobal writes the header and then the IDs. ReadIdList fetches an HGLOBAL medium
 * and locks it through a guard that unlocks and releases it on every path out. It then hands the
 * bytes and the block size to ParseIdListBlob, which checks the claimed count before reading any
 * ID.
 */
#include "model/IdList.h"
#include "kit/ComError.h"

#include <cstdint>
#include <cstring>

namespace {

// The header is the kind and the count, 8 bytes in all, and the IDs start right after it.
const size_t kHeaderSize = 2 * sizeof(int32_t);

// The format is little-endian whatever the machine; read byte by byte so an odd address is harmless.
int32_t ReadInt32(const unsigned char* p)
{
    // Byte 0 is the lowest: the bytes 01 02 00 00 give 0x0201, which is 513.
    uint32_t value = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                     static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    // The cast keeps the bit pattern, so 0xFFFFFFFF comes back as -1.
    return static_cast<int32_t>(value);
}

void WriteInt32(unsigned char* p, int32_t value)
{
    uint32_t bits = static_cast<uint32_t>(value);
    p[0] = static_cast<unsigned char>(bits);
    p[1] = static_cast<unsigned char>(bits >> 8);
    p[2] = static_cast<unsigned char>(bits >> 16);
    p[3] = static_cast<unsigned char>(bits >> 24);
}

// The one status raised for a blob whose bytes contradict its header.
const HRESULT kBadBlob = HRESULT_FROM_WIN32(ERROR_INVALID_DATA);

// Unlocks a global block and releases the storage medium it came in, on every path out.
class LockedMedium {
public:
    explicit LockedMedium(STGMEDIUM& medium) : m_medium(medium) {}
    ~LockedMedium()
    {
        // GlobalUnlock is called only when Lock succeeded, so a failed lock is not unlocked.
        if (m_data)
            GlobalUnlock(m_medium.hGlobal);
        // The medium is released whether or not it was ever locked.
        ReleaseStgMedium(&m_medium);
    }
    LockedMedium(const LockedMedium&) = delete;
    LockedMedium& operator=(const LockedMedium&) = delete;

    const void* Lock()
    {
        m_data = GlobalLock(m_medium.hGlobal);
        return m_data;
    }

private:
    STGMEDIUM& m_medium;
    void* m_data = nullptr;
};

} // namespace

HGLOBAL IdList::ToGlobal() const
{
    // Three IDs give 8 + 12 = 20 bytes.
    size_t size = GetIdListBlobSize(static_cast<int>(ids.size()));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!block)
        throw ComError(E_OUTOFMEMORY);
    auto* p = static_cast<unsigned char*>(GlobalLock(block));
    // The block is freed before raising, so a failed lock leaks nothing.
    if (!p) {
        GlobalFree(block);
        throw ComError(E_OUTOFMEMORY);
    }
    WriteInt32(p, kind);
    WriteInt32(p + 4, static_cast<int32_t>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i)
        WriteInt32(p + kHeaderSize + 4 * i, ids[i]);
    GlobalUnlock(block);
    return block;
}

size_t GetIdListBlobSize(int count)
{
    // A negative count is taken as 0, which gives a header-only size of 8.
    return kHeaderSize + sizeof(int32_t) * static_cast<size_t>(count < 0 ? 0 : count);
}

int* GetIdListBlobIds(void* blob)
{
    return blob ? reinterpret_cast<int*>(static_cast<unsigned char*>(blob) + kHeaderSize) : nullptr;
}

const int* GetIdListBlobIds(const void* blob)
{
    return blob ? reinterpret_cast<const int*>(static_cast<const unsigned char*>(blob) + kHeaderSize) : nullptr;
}

IdList ParseIdListBlob(const void* blob, size_t size)
{
    if (!blob)
        throw ComError(E_POINTER);
    if (size < kHeaderSize)
        throw ComError(kBadBlob, L"The dragged data is too short.");
    auto* p = static_cast<const unsigned char*>(blob);
    int32_t count = ReadInt32(p + 4);
    // Dividing the spare bytes instead of multiplying the count cannot overflow. With size 20
    // there are 12 spare bytes, so a count of 3 passes and a count of 4 is refused.
    if (count < 0 || static_cast<size_t>(count) > (size - kHeaderSize) / sizeof(int32_t))
        throw ComError(kBadBlob, L"The dragged data holds fewer IDs than it claims.");

    IdList list;
    list.kind = ReadInt32(p);
    // The reserve comes after the check, so a huge claimed count cannot allocate more than the
    // bytes present allow.
    list.ids.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        list.ids.push_back(ReadInt32(p + kHeaderSize + 4 * static_cast<size_t>(i)));
    return list;
}

IdList ReadIdList(IDataObject* data, UINT format)
{
    if (!data)
        throw ComError(E_POINTER);
    // Only global memory is asked for, with the whole content and no target device.
    FORMATETC request = {static_cast<CLIPFORMAT>(format), nullptr, 0, 0, TYMED_HGLOBAL};
    STGMEDIUM medium = {};
    ThrowIfFailed(data->GetData(&request, &medium));

    // The guard is built at once after GetData succeeds, so every throw below still releases the
    // medium.
    LockedMedium hold(medium);
    // The data object may hand back another storage kind than the one requested.
    if (medium.tymed != TYMED_HGLOBAL)
        throw ComError(DV_E_TYMED);
    const void* blob = medium.hGlobal ? hold.Lock() : nullptr;
    if (!blob)
        throw ComError(E_OUTOFMEMORY);
    // GlobalSize may round up, never down: it bounds what may be read.
    return ParseIdListBlob(blob, GlobalSize(medium.hGlobal));
}
