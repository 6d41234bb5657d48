/*
 * Lists the virtual files a data object offers and reads their contents. The constructor reads the
 * file group descriptor once and keeps each record's name and stated size in two parallel vectors
 * indexed like the descriptor. Read asks the data object for FileContents at that index and passes
 * the medium it gets to one of three readers: a stream is read in pieces, a storage is copied into
 * an in-memory compound file whose bytes are returned, and a global block is copied up to the
 * descriptor's size. Every path gives up past kMaxFileBytes. The data object pointer is kept
 * without AddRef, so the object must stay alive for as long as Read is called.
 */
#include "features/VirtualFileReader.h"
#include "kit/ComError.h"
#include "kit/ComPtr.h"
#include <shlobj.h>

namespace {

// Marks a record without FD_FILESIZE. Read treats it like any size over kMaxFileBytes and caps the
// copy at kMaxFileBytes + 1, so an oversized block is still caught.
const ULONGLONG kUnknownSize = ~0ULL;

// Releases a medium when it goes out of scope.
class Medium {
public:
    // Zeroing sets tymed to TYMED_NULL, so the destructor's ReleaseStgMedium does nothing when
    // GetData never filled the medium.
    Medium() { ZeroMemory(&m_medium, sizeof(m_medium)); }
    ~Medium() { ::ReleaseStgMedium(&m_medium); }
    Medium(const Medium&) = delete;
    Medium& operator=(const Medium&) = delete;
    // Overloaded so that `&medium` passes the inner STGMEDIUM straight to GetData.
    STGMEDIUM* operator&() { return &m_medium; }
    STGMEDIUM* operator->() { return &m_medium; }

private:
    STGMEDIUM m_medium;
};

// Uses no target device and the content aspect. The index is -1 for the descriptor, or the file's
// position for FileContents.
FORMATETC Format(CLIPFORMAT format, LONG index, DWORD tymed)
{
    FORMATETC f = {format, nullptr, DVASPECT_CONTENT, index, tymed};
    return f;
}

// Copies at most maxBytes of a global memory block; false when it holds more than kMaxFileBytes.
bool ReadGlobal(HGLOBAL memory, size_t maxBytes, std::vector<BYTE>& content)
{
    // A block may be larger than the data in it, so the copy is capped at maxBytes. For example, a
    // 4096-byte block with a stated size of 1000 gives 1000 bytes.
    SIZE_T size = ::GlobalSize(memory);
    if (size > maxBytes)
        size = maxBytes;
    if (size > VirtualFileReader::kMaxFileBytes)
        return false;
    const BYTE* p = static_cast<const BYTE*>(::GlobalLock(memory));
    // A zero-size block may lock to null; that is accepted and gives empty content.
    if (!p && size > 0)
        return false;
    content.assign(p, p + size);
    if (p)
        ::GlobalUnlock(memory);
    return true;
}

// The bytes a storage's streams hold, counted until they pass limit; limit + 1 for deeper nesting than the
// counting goes.
ULONGLONG StorageBytes(IStorage* storage, ULONGLONG limit, int depth)
{
    // Nesting deeper than 8 levels counts as over the limit, so the caller refuses the storage
    // instead of recursing without end.
    if (depth > 8)
        return limit + 1;
    ComPtr<IEnumSTATSTG> elements;
    // A storage whose elements cannot be listed counts as 0 bytes.
    if (FAILED(storage->EnumElements(0, nullptr, 0, elements.Receive())))
        return 0;
    ULONGLONG total = 0;
    for (;;) {
        STATSTG stat = {};
        ULONG fetched = 0;
        // Next returns S_FALSE at the end of the list, which stops the loop.
        if (elements->Next(1, &stat, &fetched) != S_OK || fetched != 1)
            break;
        if (stat.type == STGTY_STREAM) {
            total += stat.cbSize.QuadPart;
        } else if (stat.type == STGTY_STORAGE && stat.pwcsName) {
            ComPtr<IStorage> sub;
            if (SUCCEEDED(storage->OpenStorage(stat.pwcsName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                               sub.Receive())))
                total += StorageBytes(sub.Get(), limit - (total < limit ? total : limit), depth + 1);
        }
        ::CoTaskMemFree(stat.pwcsName);
        // The loop stops as soon as the total passes limit. The result may then exceed limit, but
        // callers only test whether it does.
        if (total > limit)
            break;
    }
    return total;
}

} // namespace

CLIPFORMAT VirtualFileReader::DescriptorFormat()
{
    // The function-local static registers the format on the first call only and reuses the value
    // afterwards.
    static const CLIPFORMAT format = static_cast<CLIPFORMAT>(::RegisterClipboardFormatW(CFSTR_FILEDESCRIPTORW));
    return format;
}

CLIPFORMAT VirtualFileReader::ContentsFormat()
{
    static const CLIPFORMAT format = static_cast<CLIPFORMAT>(::RegisterClipboardFormatW(CFSTR_FILECONTENTS));
    return format;
}

bool VirtualFileReader::HasDescriptor(IDataObject* data)
{
    if (!data)
        return false;
    FORMATETC format = Format(DescriptorFormat(), -1, TYMED_HGLOBAL);
    Medium medium;
    // This fetches the data rather than only querying for it, and checks the medium type. Medium
    // releases the medium on return.
    return SUCCEEDED(data->GetData(&format, &medium)) && medium->tymed == TYMED_HGLOBAL;
}

// Any failure here leaves both lists empty, so GetCount is 0.
VirtualFileReader::VirtualFileReader(IDataObject* data) : m_data(data)
{
    if (!data)
        return;
    FORMATETC format = Format(DescriptorFormat(), -1, TYMED_HGLOBAL);
    Medium medium;
    if (FAILED(data->GetData(&format, &medium)) || medium->tymed != TYMED_HGLOBAL || !medium->hGlobal)
        return;
    SIZE_T size = ::GlobalSize(medium->hGlobal);
    const BYTE* p = static_cast<const BYTE*>(::GlobalLock(medium->hGlobal));
    if (!p)
        return;
    // header is the offset of the first record, the space taken by the cItems count.
    const size_t header = offsetof(FILEGROUPDESCRIPTORW, fgd);
    if (size >= header) {
        // The count is believed only as far as the block really holds records.
        UINT count = reinterpret_cast<const FILEGROUPDESCRIPTORW*>(p)->cItems;
        // For example, a block holding header plus 2.5 records with cItems 5 yields count 2.
        size_t fits = (size - header) / sizeof(FILEDESCRIPTORW);
        if (count > fits)
            count = static_cast<UINT>(fits);
        const FILEDESCRIPTORW* records = reinterpret_cast<const FILEDESCRIPTORW*>(p + header);
        for (UINT i = 0; i < count; ++i) {
            FILEDESCRIPTORW record;
            memcpy(&record, &records[i], sizeof(record));
            // wcsnlen stops at the end of the MAX_PATH array when a name has no terminator.
            m_names.push_back(EString(record.cFileName, wcsnlen(record.cFileName, MAX_PATH)));
            // The 64-bit size is joined from its halves: high 1 and low 0x10 give 0x100000010.
            m_sizes.push_back((record.dwFlags & FD_FILESIZE)
                                  ? (static_cast<ULONGLONG>(record.nFileSizeHigh) << 32) | record.nFileSizeLow
                                  : kUnknownSize);
        }
    }
    ::GlobalUnlock(medium->hGlobal);
}

bool VirtualFileReader::Read(size_t index, VirtualFile& file)
{
    if (index >= m_names.size())
        return false;
    // Any of the three media is accepted. lindex selects the file.
    FORMATETC format = Format(ContentsFormat(), static_cast<LONG>(index), TYMED_ISTREAM | TYMED_ISTORAGE | TYMED_HGLOBAL);
    Medium medium;
    if (FAILED(m_data->GetData(&format, &medium)))
        return false;
    file.fileName = m_names[index];
    file.content.clear();
    switch (medium->tymed) {
    case TYMED_ISTREAM:
        return medium->pstm && ReadStream(medium->pstm, file.content);
    case TYMED_ISTORAGE:
        return medium->pstg && ReadStorage(medium->pstg, file.content);
    case TYMED_HGLOBAL: {
        // A block is often larger than the file it holds; the descriptor's size, when given, says how much is.
        ULONGLONG known = m_sizes[index];
        // A known size of 1000 gives limit 1000. An unknown or oversized size gives kMaxFileBytes
        // + 1, which ReadGlobal rejects once the block reaches it.
        size_t limit = known == kUnknownSize || known > kMaxFileBytes ? kMaxFileBytes + 1 : static_cast<size_t>(known);
        return medium->hGlobal && ReadGlobal(medium->hGlobal, limit, file.content);
    }
    default:
        return false;
    }
}

bool VirtualFileReader::ReadStream(IStream* stream, std::vector<BYTE>& content)
{
    content.clear();
    STATSTG stat = {};
    // A stream whose Stat fails is still read. One that states more than the cap is refused before
    // any reading.
    if (SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) && stat.cbSize.QuadPart > kMaxFileBytes)
        return false;
    // The stated size is only a hint: read until the stream ends, short reads included, and stop past the cap.
    const ULONG kPiece = 65536;
    for (;;) {
        size_t at = content.size();
        // The test runs before each piece. After 1024 full pieces content is exactly
        // kMaxFileBytes, which is not over the cap, so one more read follows: if it returns 0
        // bytes, the result is exactly the cap; otherwise the read fails.
        if (at > kMaxFileBytes) {
            content.clear();
            return false;
        }
        content.resize(at + kPiece);
        ULONG got = 0;
        HRESULT hr = stream->Read(content.data() + at, kPiece, &got);
        // A count larger than the request is treated as zero bytes, which ends the read with what
        // came before.
        if (got > kPiece)
            got = 0;
        // content is shrunk to the bytes actually received before a failure is raised.
        content.resize(at + got);
        ThrowIfFailed(hr, L"Reading a dropped file");
        // Zero bytes marks the end of the stream. An S_FALSE result that still delivered bytes
        // keeps the loop going.
        if (got == 0)
            return true;
    }
}

bool VirtualFileReader::ReadStorage(IStorage* storage, std::vector<BYTE>& content)
{
    content.clear();
    // Copying is what costs memory: a storage whose streams already hold more than a file may is not copied.
    if (StorageBytes(storage, kMaxFileBytes, 0) > kMaxFileBytes)
        return false;
    // A zero-size movable block grows as the compound file is written into it.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, 0);
    if (!memory)
        ThrowLastError(L"Reading a dropped storage");
    ComPtr<ILockBytes> bytes;
    // With TRUE, the lock bytes object frees the block when it is released, so GlobalFree is
    // needed only when creating it fails.
    HRESULT hr = ::CreateILockBytesOnHGlobal(memory, TRUE, bytes.Receive());
    if (FAILED(hr)) {
        ::GlobalFree(memory);
        ThrowIfFailed(hr, L"Reading a dropped storage");
    }
    ComPtr<IStorage> copy;
    ThrowIfFailed(::StgCreateDocfileOnILockBytes(bytes.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                                 copy.Receive()),
                  L"Reading a dropped storage");
    // CopyTo with no exclusions copies every stream and substorage.
    ThrowIfFailed(storage->CopyTo(0, nullptr, nullptr, copy.Get()), L"Reading a dropped storage");
    ThrowIfFailed(bytes->Flush(), L"Reading a dropped storage");
    ThrowIfFailed(copy->Commit(STGC_DEFAULT), L"Reading a dropped storage");
    copy.Release(); // the compound file is complete in memory once its storage is closed
    STATSTG stat = {};
    ThrowIfFailed(bytes->Stat(&stat, STATFLAG_NONAME), L"Reading a dropped storage");
    // The compound file adds its own structure to the stream bytes, so its size is checked against
    // the cap again.
    if (stat.cbSize.QuadPart > kMaxFileBytes)
        return false;
    HGLOBAL block = nullptr;
    ThrowIfFailed(::GetHGlobalFromILockBytes(bytes.Get(), &block), L"Reading a dropped storage");
    // The HGLOBAL may be larger than the file, so exactly the stated size is copied. bytes still
    // owns the block and frees it at scope end.
    return ReadGlobal(block, static_cast<size_t>(stat.cbSize.QuadPart), content);
}
