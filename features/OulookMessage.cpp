/*
 * Reads a mail message stored as a compound file from memory. The bytes are copied into global
 * memory and opened as a read-only storage. The root properties stream supplies the code pages,
 * and then the storage tree is walked: attachment and recipient sub-storages become items, and
 * every other stream is sent to the message or item that owns it. Stream names end in a
 * hexadecimal tag whose upper 16 bits pick the field and whose lower 16 bits give the text type.
 * Finish then fills in a missing subject and sorts the recipients into To, Cc and Bcc.
 */
#include "features/OulookMessage.h"
#include "features/CompressedRtf.h"
#include "kit/Charset.h"
#include "kit/ComError.h"
#include "kit/CompoundFileCheck.h"
#include <new>
#include <vector>
#include <oleauto.h>

namespace {

// Type half of a tag for text stored as UTF-16LE; every other type is read as 8-bit text in a code
// page.
const UINT kTypeUnicode = 0x001F;

// The name must be strictly longer than the prefix, so a storage named exactly by the prefix is
// skipped.
bool BeginsWith(const EString& name, const wchar_t* prefix)
{
    size_t n = wcslen(prefix);
    return name.size() > n && name.compare(0, n, prefix) == 0;
}

int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return -1;
}

// Little-endian reads, independent of the host's byte order.
UINT Le16(const BYTE* p)
{
    return static_cast<UINT>(p[0] | (p[1] << 8));
}

UINT Le32(const BYTE* p)
{
    return static_cast<UINT>(p[0]) | (static_cast<UINT>(p[1]) << 8) | (static_cast<UINT>(p[2]) << 16) |
           (static_cast<UINT>(p[3]) << 24);
}

// The code page of a message's 8-bit texts as the file declares it; 0 when it declares none that fits.
UINT UsableCodePage(UINT page)
{
    switch (page) {
    // 0 means "none": the caller then uses the internet code page or the ANSI code page.
    case 0:
    case 20127: // US-ASCII: the ANSI code page reads it, and any stray byte besides
    case Charset::kUtf16LE:
    case Charset::kUtf16BE: // not an 8-bit form
        return 0;
    case 50220:
    case 50221:
    case 50222: // ISO-2022-JP on the wire is kept as Shift-JIS in a message store
        return 932;
    case 50225:
        return 949;
    default:
        return Charset::IsUsable(page) ? page : 0;
    }
}

// Whether needle occurs in haystack, both already upper case; linear time, for texts that come from a file.
bool Contains(const std::wstring& haystack, const std::wstring& needle)
{
    // Knuth-Morris-Pratt search. An empty needle never matches, so a recipient without a name is
    // never found in a list.
    if (needle.empty() || needle.size() > haystack.size())
        return false;
    // fail[i] is the length of the longest proper prefix of needle that also ends at i; for "ABAB"
    // it is 0, 0, 1, 2.
    std::vector<size_t> fail(needle.size(), 0);
    for (size_t i = 1, k = 0; i < needle.size(); ++i) {
        while (k > 0 && needle[i] != needle[k])
            k = fail[k - 1];
        if (needle[i] == needle[k])
            ++k;
        fail[i] = k;
    }
    for (size_t i = 0, k = 0; i < haystack.size(); ++i) {
        while (k > 0 && haystack[i] != needle[k])
            k = fail[k - 1];
        if (haystack[i] == needle[k])
            ++k;
        if (k == needle.size())
            return true;
    }
    return false;
}

// 8-bit string properties end at their first zero byte; anything after it is dropped.
void CutAtZero(std::string& bytes)
{
    size_t zero = bytes.find('\0');
    if (zero != std::string::npos)
        bytes.resize(zero);
}

} // namespace

// The tag is the last 8 characters read as hexadecimal, in either case. For "X_0037001F" this
// gives 0x0037001F: field 0x0037, type 0x001F. A name of 8 characters or fewer, or one with a
// non-hex character there, gives 0, which matches no field.
ULONG PropertyTagFromName(const EString& name)
{
    if (name.size() <= 8)
        return 0;
    ULONG tag = 0;
    for (size_t i = name.size() - 8; i < name.size(); ++i) {
        int d = HexDigit(name[i]);
        if (d < 0)
            return 0;
        tag = (tag << 4) | static_cast<ULONG>(d);
    }
    return tag;
}

// Reads in pieces of at most 64 KiB and grows the buffer only by what each read asks for. The
// result never exceeds maxBytes; for example, 100000 gives one read of 65536 and then one of
// 34464. A null stream gives an empty result. A failed read or a read of zero bytes ends the loop,
// keeping what was read.
std::string ReadStreamBytes(IStream* stream, size_t maxBytes)
{
    std::string bytes;
    if (!stream)
        return bytes;
    const ULONG kPiece = 65536;
    while (bytes.size() < maxBytes) {
        size_t at = bytes.size();
        ULONG want = static_cast<ULONG>(maxBytes - at < kPiece ? maxBytes - at : kPiece);
        bytes.resize(at + want);
        ULONG got = 0;
        HRESULT hr = stream->Read(&bytes[at], want, &got);
        // A count larger than was asked for is treated as nothing read.
        if (got > want)
            got = 0;
        bytes.resize(at + got);
        if (FAILED(hr) || got == 0)
            break;
    }
    return bytes;
}

EString ReadStringProperty(IStream* stream, UINT type, UINT codePage, size_t maxBytes)
{
    std::string bytes = ReadStreamBytes(stream, maxBytes);
    // UTF-16 text is cut at its first zero character; 8-bit text is cut at its first zero byte and
    // then decoded with the code page passed in.
    if (type == kTypeUnicode) {
        std::wstring text = Charset::Decode(bytes, Charset::kUtf16LE);
        size_t zero = text.find(L'\0');
        if (zero != std::wstring::npos)
            text.resize(zero);
        return EString(std::move(text));
    }
    CutAtZero(bytes);
    return EString(Charset::Decode(bytes, codePage));
}

// An attachment keeps only its data (field 0x3701) and its file name (field 0x3707); every other
// stream is ignored.
void AttachItem::LoadStream(const EString& name, IStream* stream)
{
    ULONG tag = PropertyTagFromName(name);
    switch (tag >> 16) {
    case 0x3701: {
        std::string bytes = ReadStreamBytes(stream, m_context.maxStreamBytes);
        m_data.assign(bytes.begin(), bytes.end());
        break;
    }
    case 0x3707:
        m_fileName = ReadStringProperty(stream, tag & 0xFFFF, m_context.codePage, m_context.maxStreamBytes);
        break;
    }
}

// A recipient keeps only its name (field 0x3001) and its address (field 0x3003).
void AddressItem::LoadStream(const EString& name, IStream* stream)
{
    ULONG tag = PropertyTagFromName(name);
    switch (tag >> 16) {
    case 0x3001:
        SetName(ReadStringProperty(stream, tag & 0xFFFF, m_context.codePage, m_context.maxStreamBytes));
        break;
    case 0x3003:
        SetAddress(ReadStringProperty(stream, tag & 0xFFFF, m_context.codePage, m_context.maxStreamBytes));
        break;
    }
}

// The collections are made before reading, so a message that failed to read still answers empty
// lists. Finish runs even after a failed read, so the subject fallback and the recipient sorting
// also apply to a partly read file.
OulookMessage::OulookMessage(const void* data, size_t size)
    : m_attachments(new InterfaceVector<IAttachment>()), m_bcc(new InterfaceVector<IEmailAddress>()),
      m_cc(new InterfaceVector<IEmailAddress>()), m_to(new InterfaceVector<IEmailAddress>()),
      m_sender(new EmailAddress())
{
    // Whatever goes wrong, the message keeps what was read until then.
    try {
        Read(data, size);
    } catch (const ComError&) {
    } catch (const std::bad_alloc&) {
    }
    try {
        Finish();
    } catch (const std::bad_alloc&) {
    }
}

void OulookMessage::Read(const void* data, size_t size)
{
    // Null, empty, or not a sound compound file: the message stays empty and no storage call is
    // made.
    if (!data || size == 0 || !CompoundFileCheck::IsSound(data, size))
        return;
    // No stream can be longer than the file, so each buffer read is bounded by the input size.
    m_context.maxStreamBytes = size;

    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!memory)
        return;
    void* target = ::GlobalLock(memory);
    if (!target) {
        ::GlobalFree(memory);
        return;
    }
    memcpy(target, data, size);
    ::GlobalUnlock(memory);
    ComPtr<ILockBytes> bytes;
    // With TRUE the lock bytes free the memory when released. The code frees it itself only when
    // creating them failed.
    HRESULT hr = ::CreateILockBytesOnHGlobal(memory, TRUE, bytes.Receive());
    if (FAILED(hr)) {
        ::GlobalFree(memory);
        return;
    }
    ComPtr<IStorage> root;
    // A failure raises ComError, which the constructor catches.
    ThrowIfFailed(::StgOpenStorageOnILockBytes(bytes.Get(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                               root.Receive()));
    // Must come before the walk, because every text the walk decodes uses the code pages found
    // here.
    ReadCodePage(root.Get());
    WalkStorage(root.Get(), this, 0);
}

void OulookMessage::ReadCodePage(IStorage* root)
{
    ComPtr<IStream> stream;
    if (FAILED(root->OpenStream(L"__properties_version1.0", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                stream.Receive())))
        return;
    std::string bytes = ReadStreamBytes(stream.Get(), m_context.maxStreamBytes);
    UINT messagePage = 0, internetPage = 0;
    // Entries start at offset 32 and are 16 bytes each: the type at byte 0, the id at byte 2, the
    // value at byte 8. Only type 0x0003 entries are read here, taking their value's first 4 bytes.
    for (size_t off = 32; off + 16 <= bytes.size(); off += 16) {
        const BYTE* entry = reinterpret_cast<const BYTE*>(bytes.data() + off);
        UINT type = Le16(entry), id = Le16(entry + 2);
        if (type != 0x0003)
            continue;
        if (id == 0x3FFD)
            messagePage = UsableCodePage(Le32(entry + 8));
        else if (id == 0x3FDE)
            internetPage = UsableCodePage(Le32(entry + 8));
    }
    // The message code page governs all 8-bit texts; failing that the body's internet charset still tells
    // how the body was written.
    m_context.codePage = messagePage ? messagePage : CP_ACP;
    // Example: no message page but internet page 1252 gives codePage CP_ACP and bodyCodePage 1252.
    m_context.bodyCodePage = messagePage ? messagePage : internetPage ? internetPage : CP_ACP;
}

// reader is the owner of the current storage: the message at the root, or an attachment or
// recipient item below it. Only sub-storages named "__attach_" or "__recip_" are entered, and only
// while depth is below kMaxDepth, which bounds the recursion.
void OulookMessage::WalkStorage(IStorage* storage, IStreamLoader* reader, int depth)
{
    ComPtr<IEnumSTATSTG> elements;
    ThrowIfFailed(storage->EnumElements(0, nullptr, 0, elements.Receive()));
    for (;;) {
        STATSTG stat = {};
        ULONG fetched = 0;
        if (elements->Next(1, &stat, &fetched) != S_OK || fetched != 1)
            break;
        EString name(stat.pwcsName ? stat.pwcsName : L"");
        ::CoTaskMemFree(stat.pwcsName);
        if (stat.type == STGTY_STORAGE) {
            bool attachment = BeginsWith(name, L"__attach_");
            bool recipient = BeginsWith(name, L"__recip_");
            if ((!attachment && !recipient) || depth >= kMaxDepth)
                continue;
            ComPtr<IStorage> sub;
            ThrowIfFailed(storage->OpenStorage(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                               sub.Receive()));
            if (attachment) {
                AttachItem* item = new AttachItem(m_context);
                ComPtr<IAttachment> keep(item);
                // An item is stored before its storage is walked, so a failure inside the walk
                // still leaves it with whatever it read.
                m_attachments->Add(item);
                WalkStorage(sub.Get(), item, depth + 1);
            } else {
                AddressItem* item = new AddressItem(m_context);
                ComPtr<IEmailAddress> keep(item);
                // Recipients are collected here and sorted only in Finish.
                m_recipients.push_back(keep);
                WalkStorage(sub.Get(), item, depth + 1);
            }
        } else if (stat.type == STGTY_STREAM) {
            ComPtr<IStream> stream;
            ThrowIfFailed(storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Receive()));
            // Streams named "__properties_version1…" hold fixed-size entries; every other stream
            // is sent by its tag name.
            if (BeginsWith(name, L"__properties_version1"))
                ReadPropertiesStream(stream.Get(), reader);
            else
                reader->LoadStream(name, stream.Get());
        }
    }
}

void OulookMessage::ReadPropertiesStream(IStream* stream, IStreamLoader* reader)
{
    std::string bytes = ReadStreamBytes(stream, m_context.maxStreamBytes);
    // Same layout as in ReadCodePage. Each entry goes to the owner as its id, type and the address
    // of its 8-byte value.
    for (size_t off = 32; off + 16 <= bytes.size(); off += 16) {
        const BYTE* entry = reinterpret_cast<const BYTE*>(bytes.data() + off);
        reader->LoadProperty(Le16(entry + 2), Le16(entry), entry + 8);
    }
}

// Only field 0x0E06 is read. Its value is an 8-byte UTC file time, low half first, turned into
// local time and then into an OLE DATE. If any step fails, m_deliveryTime keeps its earlier value.
void OulookMessage::LoadProperty(UINT id, UINT, const BYTE* value)
{
    if (id != 0x0E06)
        return;
    FILETIME utc = {Le32(value), Le32(value + 4)};
    FILETIME local;
    SYSTEMTIME time;
    DATE date = 0;
    if (::FileTimeToLocalFileTime(&utc, &local) && ::FileTimeToSystemTime(&local, &time) &&
        ::SystemTimeToVariantTime(&time, &date))
        m_deliveryTime = date;
}

void OulookMessage::LoadStream(const EString& name, IStream* stream)
{
    ULONG tag = PropertyTagFromName(name);
    UINT type = tag & 0xFFFF;
    // Every field uses the message code page except the body, which uses bodyCodePage.
    auto text = [&](UINT codePage) { return ReadStringProperty(stream, type, codePage, m_context.maxStreamBytes); };
    switch (tag >> 16) {
    case 0x0C1A:
        m_sender->SetName(text(m_context.codePage));
        break;
    case 0x0C1F:
        m_sender->SetAddress(text(m_context.codePage));
        break;
    case 0x0E02:
        m_displayBcc = text(m_context.codePage);
        break;
    case 0x0E03:
        m_displayCc = text(m_context.codePage);
        break;
    case 0x0E04:
        m_displayTo = text(m_context.codePage);
        break;
    case 0x0E1D:
        m_subject = text(m_context.codePage);
        // The flag tells Finish that the file gave this subject, so it is not rebuilt from the
        // full subject.
        m_hasNormalisedSubject = true;
        break;
    case 0x0037:
        m_fullSubject = text(m_context.codePage);
        break;
    case 0x003D:
        m_subjectPrefix = text(m_context.codePage);
        break;
    case 0x1000:
        m_body = text(m_context.bodyCodePage);
        break;
    case 0x1009: {
        // The stream is passed to CompressedRtf::ReadRtfBody, and the RTF it answers is decoded
        // with the body's code page.
        std::string rtf = CompressedRtf::ReadRtfBody(ReadStreamBytes(stream, m_context.maxStreamBytes));
        m_rtfBody = EString(Charset::Decode(rtf, m_context.bodyCodePage));
        break;
    }
    case 0x300B: {
        std::string key = ReadStreamBytes(stream, m_context.maxStreamBytes);
        static const wchar_t kDigits[] = L"0123456789ABCDEF";
        EString hex;
        // Each byte becomes two upper-case hex digits: bytes 0x1A, 0xFF give "1AFF".
        for (unsigned char c : key) {
            hex += kDigits[c >> 4];
            hex += kDigits[c & 15];
        }
        m_searchKey = hex;
        break;
    }
    }
}

// The name is searched for, ignoring case, in the Bcc display list first, then in Cc. If it is
// found in neither, the recipient goes to To. For example, a name "Sales" with a Cc list "Sales
// Team; Support" is filed as Cc. A recipient with an empty name always goes to To.
void OulookMessage::ClassifyRecipient(IEmailAddress* address)
{
    EString name = address->GetName();
    auto occursIn = [&](const EString& display) {
        if (name.empty())
            return false;
        // Copies are made because CharUpperBuffW changes its buffer in place.
        EString haystack(display), needle(name);
        ::CharUpperBuffW(&haystack[0], static_cast<DWORD>(haystack.size()));
        ::CharUpperBuffW(&needle[0], static_cast<DWORD>(needle.size()));
        return Contains(haystack, needle);
    };
    if (occursIn(m_displayBcc))
        m_bcc->Add(address);
    else if (occursIn(m_displayCc))
        m_cc->Add(address);
    else
        m_to->Add(address);
}

void OulookMessage::Finish()
{
    // Some writers leave out the normalised subject; it is the subject without its prefix ("RE: ").
    if (!m_hasNormalisedSubject) {
        // The prefix is removed only on an exact, case-sensitive match at the start: full subject
        // "RE: Plan" with prefix "RE: " gives "Plan".
        m_subject = m_fullSubject;
        if (!m_subjectPrefix.empty() && m_subject.compare(0, m_subjectPrefix.size(), m_subjectPrefix) == 0)
            m_subject.erase(0, m_subjectPrefix.size());
    }
    // Recipients are filed once the display lists are known, whatever order the file holds them in.
    for (const ComPtr<IEmailAddress>& recipient : m_recipients)
        ClassifyRecipient(recipient.Get());
    // Each recipient now sits in exactly one of the three lists; the pending list is emptied.
    m_recipients.clear();
}
