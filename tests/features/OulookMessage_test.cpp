/*
 * Checks that OulookMessage, built from a byte pointer and length, yields subject, body, RTF body,
 * addresses, delivery time, search key and attachments, both from sample .msg files and from
 * compound files built in memory through structured storage. BuildMessage creates a storage, lets
 * a callback write named streams (a prefix plus an eight-hex-digit property tag), and answers the
 * committed bytes; WriteStream, Utf16, Properties and AddRecipient shape what the reader finds.
 * Expected values come from constants or from the .eml twin parsed by MimeMessage. Every object or
 * vector a getter hands back is attached to a ComPtr so its reference is released.
 */
#include "features/OulookMessage.h"
#include "features/MailSamples.h"
#include "kit/Charset.h"
#include "kit/ComError.h"
#include "kit/CompoundFileCheck.h"
#include "kit/MimeMessage.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

using namespace mail_test;

namespace {

// EXPECT rather than ASSERT, because a function with a return value cannot use ASSERT; an empty
// read still builds a message.
ComPtr<IEmailMessage> ReadSample(const wchar_t* name)
{
    std::string bytes = SampleBytes(name);
    EXPECT_FALSE(bytes.empty());
    return ComPtr<IEmailMessage>(new OulookMessage(bytes.data(), bytes.size()));
}

void WriteStream(IStorage* storage, const wchar_t* name, const std::string& bytes)
{
    ComPtr<IStream> stream;
    // STGM_CREATE replaces any stream of the same name; the stream is released when the ComPtr
    // leaves scope.
    ThrowIfFailed(storage->CreateStream(name, STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, stream.Receive()));
    ULONG written = 0;
    ThrowIfFailed(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written));
}

std::string Utf16(const std::wstring& text)
{
    // Two bytes per wchar_t, with no terminator; "Bob" becomes 6 bytes, and the stream's length
    // alone marks where the text ends.
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

// A properties stream: a 32-byte header, then 16-byte entries {type, id, flags, value}.
std::string Properties(std::initializer_list<std::pair<uint32_t, uint64_t>> entries)
{
    // The 32-byte header stays all zero; two entries make the stream 32 + 2 * 16 = 64 bytes.
    std::string bytes(32, '\0');
    for (const auto& e : entries) {
        // The flags word is always 6. For tag 0x3FFD0003 the little-endian word writes 03 00
        // first, then FD 3F.
        uint32_t tagAndFlags[2] = {e.first, 6}; // little-endian: type first, then ID
        bytes.append(reinterpret_cast<const char*>(tagAndFlags), 8);
        bytes.append(reinterpret_cast<const char*>(&e.second), 8);
    }
    return bytes;
}

// Builds a message file through the platform's structured storage and answers its bytes.
std::string BuildMessage(const std::function<void(IStorage*)>& fill)
{
    ComPtr<ILockBytes> bytes;
    // A null HGLOBAL gives a growable block, and TRUE frees it when `bytes` is released.
    ThrowIfFailed(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.Receive()));
    {
        ComPtr<IStorage> root;
        ThrowIfFailed(StgCreateDocfileOnILockBytes(bytes.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                                   root.Receive()));
        fill(root.Get());
        ThrowIfFailed(root->Commit(STGC_DEFAULT));
    }
    STATSTG stat = {};
    // Stat gives the logical size; the underlying block can be larger, so only cbSize bytes are
    // copied.
    ThrowIfFailed(bytes->Stat(&stat, STATFLAG_NONAME));
    HGLOBAL memory = nullptr;
    ThrowIfFailed(GetHGlobalFromILockBytes(bytes.Get(), &memory));
    // The bytes are copied while the block is locked; the block itself goes away with `bytes` on
    // return.
    std::string out(static_cast<const char*>(GlobalLock(memory)), static_cast<size_t>(stat.cbSize.QuadPart));
    GlobalUnlock(memory);
    return out;
}

void AddRecipient(IStorage* root, int index, const std::wstring& name, const std::wstring& address)
{
    // "__recip_version1.0_#" is 20 characters, plus 8 hex digits and the terminator, which fits in
    // 40.
    wchar_t storageName[40];
    swprintf(storageName, 40, L"__recip_version1.0_#%08X", index);
    ComPtr<IStorage> recipient;
    ThrowIfFailed(root->CreateStorage(storageName, STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                      recipient.Receive()));
    // The name goes into the stream ending 3001001F and the address into the one ending 3003001F,
    // both as UTF-16 without a terminator.
    WriteStream(recipient.Get(), L"__substg1.0_3001001F", Utf16(name));
    WriteStream(recipient.Get(), L"__substg1.0_3003001F", Utf16(address));
}

std::vector<std::wstring> Names(IEmailAddressVector* list)
{
    // The getter's reference is taken over, so the list is released on return.
    ComPtr<IEmailAddressVector> keep = ComPtr<IEmailAddressVector>::Attach(list);
    std::vector<std::wstring> names;
    for (int i = 0; i < list->GetCount(); ++i) {
        ComPtr<IEmailAddress> address = ComPtr<IEmailAddress>::Attach(list->GetAt(i));
        names.push_back(address->GetName());
    }
    // One past the end and -1 must both answer nullptr.
    EXPECT_EQ(nullptr, list->GetAt(list->GetCount()));
    EXPECT_EQ(nullptr, list->GetAt(-1));
    return names;
}

} // namespace

TEST(OulookMessage, ReadsTheWholeModelOfAMessageWithAnAttachment)
{
    ComPtr<IEmailMessage> message = ReadSample(L"plain_jpeg_attached.msg");
    EXPECT_EQ(L"test", message->GetSubject());
    EXPECT_EQ(L"test\r\n", message->GetBody());
    ComPtr<IEmailAddress> sender = ComPtr<IEmailAddress>::Attach(message->GetSender());
    EXPECT_EQ(L"Matijs van Zuijlen", sender->GetName());
    EXPECT_EQ(L"Matijs.van.Zuijlen@xs4all.nl", sender->GetAddress());
    EXPECT_EQ(std::vector<std::wstring>{L"matijs@xxxxxx.nl"}, Names(message->GetTo()));
    EXPECT_TRUE(Names(message->GetCc()).empty());
    EXPECT_TRUE(Names(message->GetBcc()).empty());
    EXPECT_EQ(32u, message->GetSearchKey().size());
    // Delivered 24 Sep 2007 13:25:28 UTC; the tests run in UTC.
    SYSTEMTIME time = {};
    ASSERT_TRUE(VariantTimeToSystemTime(message->GetDeliveryTime(), &time));
    EXPECT_EQ(2007, time.wYear);
    EXPECT_EQ(9, time.wMonth);
    EXPECT_EQ(24, time.wDay);
    EXPECT_EQ(13, time.wHour);
    EXPECT_EQ(25, time.wMinute);

    // The attachment is the JPEG that the independent converter put into the MIME twin.
    std::string eml = SampleBytes(L"plain_jpeg_attached.eml");
    // The .eml twin supplies the expected attachment bytes and RTF text independently of the
    // reader.
    MimeMessage twin;
    ASSERT_TRUE(twin.Load(eml.data(), eml.size()));
    std::string jpeg;
    for (const MimePart* part : twin.GetBodyParts())
        if (part->MediaType() == "image")
            jpeg = part->Content();
    ASSERT_EQ(7681u, jpeg.size());
    ComPtr<IAttachmentVector> attachments = ComPtr<IAttachmentVector>::Attach(message->GetAttachments());
    ASSERT_EQ(1, attachments->GetCount());
    ComPtr<IAttachment> attachment = ComPtr<IAttachment>::Attach(attachments->GetAt(0));
    EXPECT_EQ(L"test.jpg", attachment->GetFileName());
    std::vector<BYTE> data = attachment->GetData();
    EXPECT_EQ(jpeg, std::string(data.begin(), data.end()));

    // The compressed RTF body decodes to the RTF the converter wrote beside the plain part. That converter
    // turned the line ends around (LF CR); they mean nothing in RTF, so they are left out of the comparison.
    std::string rtf;
    for (const MimePart* part : twin.GetBodyParts())
        if (part->SubType() == "rtf")
            rtf = part->Content();
    ASSERT_FALSE(rtf.empty());
    auto withoutLineEnds = [](std::wstring text) {
        text.erase(std::remove_if(text.begin(), text.end(), [](wchar_t c) { return c == L'\r' || c == L'\n'; }),
                   text.end());
        return text;
    };
    EXPECT_EQ(withoutLineEnds(Charset::Decode(rtf, CP_ACP)), withoutLineEnds(message->GetRtfBody()));
    // The RTF must begin at position 0 with this header, including its CR LF.
    EXPECT_EQ(0u, message->GetRtfBody().find(L"{\\rtf1\\ansi\\ansicpg1252\\fromtext \\deff0{\\fonttbl\r\n{"));
}

TEST(OulookMessage, ReadsUnicodeAndAnsiStringProperties)
{
    // One sample stores Unicode strings and the other 8-bit ones; both must give the same text.
    for (const wchar_t* name : {L"plain_uc_unsent.msg", L"plain_unsent.msg"}) {
        SCOPED_TRACE(name);
        ComPtr<IEmailMessage> message = ReadSample(name);
        EXPECT_EQ(L"Test for MSGConvert -- plain text", message->GetSubject());
        EXPECT_EQ(L"This is a test\r\nThe body is in plain text", message->GetBody());
        IEmailAddressVector* to = message->GetTo();
        ASSERT_EQ(1, to->GetCount());
        ComPtr<IEmailAddress> recipient = ComPtr<IEmailAddress>::Attach(to->GetAt(0));
        // Released by hand once the element's own reference is held.
        to->Release();
        EXPECT_EQ(L"Someone Else", recipient->GetName());
        EXPECT_EQ(L"someone@somewhere.com", recipient->GetAddress());
        EXPECT_NE(std::wstring::npos, message->GetRtfBody().find(L"\\fromtext"));
    }
}

TEST(OulookMessage, FilesRecipientsByTheDisplayLists)
{
    // Each recipient is filed under the display list that names it: 0E03 gives Cc, 0E02 gives Bcc
    // and 0E04 gives To. "carol" matches "Carol", yet keeps its stored spelling, and the nameless
    // recipient, named in no list, is expected in To.
    std::string bytes = BuildMessage([](IStorage* root) {
        // Recipients written before the display lists: the order in the file does not matter.
        AddRecipient(root, 0, L"Alice Smith", L"alice@example.org");
        AddRecipient(root, 1, L"carol", L"carol@example.org");
        AddRecipient(root, 2, L"Dave", L"dave@example.org");
        AddRecipient(root, 3, L"", L"nameless@example.org");
        AddRecipient(root, 4, L"Bob", L"bob@example.org");
        WriteStream(root, L"__substg1.0_0E03001F", Utf16(L"Alice Smith; Bob"));
        WriteStream(root, L"__substg1.0_0E02001F", Utf16(L"Carol"));
        WriteStream(root, L"__substg1.0_0E04001F", Utf16(L"Dave"));
        WriteStream(root, L"__substg1.0_0E1D001F", Utf16(L"Meeting"));
    });
    // Ensures the built file itself is a valid compound file, so a failure below lies with the
    // reader.
    ASSERT_TRUE(CompoundFileCheck::IsSound(bytes.data(), bytes.size()));
    ComPtr<IEmailMessage> message(new OulookMessage(bytes.data(), bytes.size()));
    EXPECT_EQ(L"Meeting", message->GetSubject());
    EXPECT_EQ((std::vector<std::wstring>{L"Alice Smith", L"Bob"}), Names(message->GetCc()));
    EXPECT_EQ((std::vector<std::wstring>{L"carol"}), Names(message->GetBcc()));
    EXPECT_EQ((std::vector<std::wstring>{L"Dave", L""}), Names(message->GetTo()));
}

TEST(OulookMessage, SubjectFallsBackToTheSubjectWithoutItsPrefix)
{
    struct Case {
        // Streams: 0E1D for the normalised subject, 0037 for the subject and 003D for the prefix.
        std::wstring normalised; // empty: no such stream
        std::wstring subject;
        std::wstring prefix;
        const wchar_t* expected;
    } cases[] = {
        {L"", L"RE: Hello", L"RE: ", L"Hello"},
        {L"", L"Hello", L"", L"Hello"},
        {L"", L"Hello", L"FW: ", L"Hello"},
        {L"Normalised", L"RE: Other", L"RE: ", L"Normalised"},
    };
    // With no 0E1D stream, a subject that starts with its prefix loses it ("RE: Hello" gives
    // "Hello"); a prefix the subject does not start with changes nothing. When 0E1D exists, it
    // wins.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject);
        std::string bytes = BuildMessage([&](IStorage* root) {
            if (!c.normalised.empty())
                WriteStream(root, L"__substg1.0_0E1D001F", Utf16(c.normalised));
            WriteStream(root, L"__substg1.0_0037001F", Utf16(c.subject));
            WriteStream(root, L"__substg1.0_003D001F", Utf16(c.prefix));
        });
        ComPtr<IEmailMessage> message(new OulookMessage(bytes.data(), bytes.size()));
        EXPECT_EQ(c.expected, message->GetSubject());
    }
}

TEST(OulookMessage, EightBitTextsFollowTheDeclaredCodePages)
{
    std::string subject = "\xCF\xF0\xE8\xE2\xE5\xF2";         // in windows-1251
    // Built from a C string, so the bytes stop before \x00: 9 text bytes, which resize(15) pads
    // with 6 zeros; the expected body ends at the first zero.
    std::string body = "caf\xC3\xA9 \xE2\x82\xAC\x00junk";      // UTF-8, cut at the zero
    body.resize(15);
    struct Case {
        std::string properties;
        const wchar_t* subject;
        const wchar_t* body;
    } cases[] = {
        // The message code page governs every 8-bit text.
        {Properties({{0x3FFD0003, 1251}}), L"\u041f\u0440\u0438\u0432\u0435\u0442", L"caf\u0413\u00a9 \u0432\u201a\u00ac"},
        // The internet charset governs the body only; the rest stays ANSI.
        {Properties({{0x3FDE0003, 65001}}), L"\u00cf\u00f0\u00e8\u00e2\u00e5\u00f2", L"caf\u00e9 \u20ac"},
        // Nothing declared, or nothing usable: ANSI.
        {Properties({{0x3FDE0003, 20127}, {0x3FFD0003, 12345}}), L"\u00cf\u00f0\u00e8\u00e2\u00e5\u00f2",
         L"caf\u00c3\u00a9 \u00e2\u201a\u00ac"},
        {"", L"\u00cf\u00f0\u00e8\u00e2\u00e5\u00f2", L"caf\u00c3\u00a9 \u00e2\u201a\u00ac"},
    };
    // Entry 3FFD0003 carries the message code page and 3FDE0003 the internet charset; a missing
    // stream or the values 20127 and 12345 are expected to fall back to ANSI.
    for (const Case& c : cases) {
        std::string bytes = BuildMessage([&](IStorage* root) {
            if (!c.properties.empty())
                WriteStream(root, L"__properties_version1.0", c.properties);
            // Type 001E marks an 8-bit string; 0E1D carries the subject and 1000 the body.
            WriteStream(root, L"__substg1.0_0E1D001E", subject);
            WriteStream(root, L"__substg1.0_1000001E", body);
        });
        ComPtr<IEmailMessage> message(new OulookMessage(bytes.data(), bytes.size()));
        EXPECT_EQ(c.subject, message->GetSubject());
        EXPECT_EQ(c.body, message->GetBody());
    }
}

TEST(OulookMessage, PropertyTagsComeFromTheLastEightHexDigits)
{
    // Only the last eight characters count, in either case; a name of exactly eight, a non-hex
    // digit or an empty name all give 0.
    EXPECT_EQ(0x0E1D001Fu, PropertyTagFromName(L"__substg1.0_0E1D001F"));
    EXPECT_EQ(0x0E1D001Fu, PropertyTagFromName(L"x0e1d001f"));
    EXPECT_EQ(0u, PropertyTagFromName(L"0E1D001F"));  // not longer than eight characters
    EXPECT_EQ(0u, PropertyTagFromName(L"__substg1.0_0E1D001G"));
    EXPECT_EQ(0u, PropertyTagFromName(L""));
}

TEST(OulookMessage, AnythingButASoundCompoundFileGivesAnEmptyMessage)
{
    std::string sample = SampleBytes(L"plain_unsent.msg");
    // The inputs are empty, plain text, half a sample, and its first 512 bytes: each must give an
    // empty subject and body and no attachments.
    for (const std::string& bytes : {std::string(), std::string("hello"), sample.substr(0, sample.size() / 2),
                                     sample.substr(0, 512)}) {
        ComPtr<IEmailMessage> message(new OulookMessage(bytes.data(), bytes.size()));
        EXPECT_EQ(L"", message->GetSubject());
        EXPECT_EQ(L"", message->GetBody());
        ComPtr<IAttachmentVector> attachments = ComPtr<IAttachmentVector>::Attach(message->GetAttachments());
        EXPECT_EQ(0, attachments->GetCount());
    }
}
