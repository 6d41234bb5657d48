/*
 * Checks MIME parsing in layers, from raw header text up to whole messages. The layers are
 * encoded-word decoding, folded header fields, structured values with parameters, quoted-printable
 * bodies and charset names. Whole-message tests cover nested multiparts, damaged structure,
 * nesting and part limits, and input with no header at all. Parse loads text into a MimeMessage,
 * expects Load to succeed, and returns the message so a test can walk its parts.
 */
#include "kit/Charset.h"
#include "kit/MimeMessage.h"
#include "kit/QuotedPrintable.h"
#include <gtest/gtest.h>

namespace {

std::unique_ptr<MimeMessage> Parse(const std::string& text)
{
    // EXPECT rather than ASSERT: a failed load is reported, but the message is still returned and
    // checked.
    auto message = std::make_unique<MimeMessage>();
    EXPECT_TRUE(message->Load(text.data(), text.size()));
    return message;
}

} // namespace

TEST(MimeHeader, DecodesEncodedWordsByTheirCharsets)
{
    // Encoded words separated only by blanks join with nothing between them, while a blank before
    // plain text is kept. A word with a blank inside or an unknown encoding letter stays literal.
    // Raw bytes are read as UTF-8 when they form valid UTF-8, and as ANSI when they don't.
    struct Case {
        const char* raw;
        const wchar_t* text;
    } cases[] = {
        {"=?utf-8?Q?Caf=C3=A9?=", L"Caf\u00e9"},
        {"=?ISO-8859-1?Q?a?= =?ISO-8859-1?Q?b?=", L"ab"},          // blanks between encoded words vanish
        {"=?ISO-8859-1?Q?a?=  \t =?utf-8?Q?b?=", L"ab"},
        {"=?ISO-8859-1?Q?a?= b", L"a b"},                           // but not before plain text
        {"Re: =?utf-8?B?w6k=?= !", L"Re: \u00e9 !"},
        {"=?utf-8?B?4oI=?= =?utf-8?B?rA==?=", L"\u20ac"},           // a character split across two words
        {"=?iso-8859-2?Q?=B1?=", L"\u0105"},
        {"=?koi8-r?B?8NLJ18XU?=", L"\u041f\u0440\u0438\u0432\u0435\u0442"},
        {"=?utf-8*en?q?x_y?=", L"x y"},                            // language suffix, lower-case encoding
        {"=?x-unknown?Q?=E9?=", L"\u00e9"},                        // unknown charset: ANSI
        {"=?utf-8?q?a b?=", L"=?utf-8?q?a b?="},                   // a blank inside is no encoded word
        {"price =? 5 ?= x", L"price =? 5 ?= x"},
        {"=?utf-8?X?abc?=", L"=?utf-8?X?abc?="},
        {"Caf\xC3\xA9", L"Caf\u00e9"},                             // raw UTF-8
        {"Caf\xE9", L"Caf\u00e9"},                                 // raw 8-bit: ANSI
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(c.text, MimeHeader::DecodeWords(c.raw));
    }
}

TEST(MimeHeader, ReadsFoldedFieldsUntilTheEmptyLine)
{
    // Field names ignore case, and a blank before the colon is allowed. In a folded line the CRLF
    // is dropped and the tab kept, giving "one\ttwo". Both Subject fields count, but Get returns
    // the first. The leading From line is not one of the four fields.
    std::string text = "From someone@example.org Mon Jan  1 00:00:00 2024\n"
                       "Subject: one\r\n\ttwo\r\n"
                       "X-Empty:\r\n"
                       "content-type : Text/Plain;\r\n charset=\"utf-8\"\r\n"
                       "Subject: second\r\n"
                       "\r\n"
                       "Body: not a field\r\n";
    MimeHeader header;
    // Parse returns the offset where the body starts, just past the empty line.
    size_t body = header.Parse(text);
    EXPECT_EQ("Body: not a field\r\n", text.substr(body));
    EXPECT_EQ("one\ttwo", header.Get("SUBJECT"));
    EXPECT_TRUE(header.Has("x-empty"));
    EXPECT_EQ("", header.Get("X-Empty"));
    EXPECT_EQ("", header.Get("Missing"));
    EXPECT_EQ(4u, header.Fields().size());
    EXPECT_EQ("utf-8", MimeFieldValue(header.Get("Content-Type")).Parameter("charset"));

    // A part whose header lacks the empty line: the first line that is no field starts the body.
    MimeHeader part;
    std::string partText = "Content-Type: text/plain\nhello world\nmore";
    // No empty line here: "hello world" has no colon, so the body starts there.
    EXPECT_EQ("hello world\nmore", partText.substr(part.Parse(partText)));
}

TEST(MimeHeader, StructuredValuesKeepQuotedParameters)
{
    // The value is lower-cased, and the parenthesised comment is dropped even though it holds a
    // semicolon. Parameter names ignore case, and a quoted value keeps its escaped quote and
    // semicolon. Unquoted values keep their case, and "bad" with no "=" gives "".
    MimeFieldValue v("Multipart/Mixed (a comment; with semicolon) ; BOUNDARY=\"a\\\"b;c\" ; charset = UTF-8 ;bad");
    EXPECT_EQ("multipart/mixed", v.Value());
    EXPECT_EQ("a\"b;c", v.Parameter("boundary"));
    EXPECT_EQ("UTF-8", v.Parameter("Charset"));
    EXPECT_EQ("", v.Parameter("bad"));
    EXPECT_EQ("", MimeFieldValue("").Value());
}

TEST(QuotedPrintable, DecodesEscapesSoftBreaksAndLineEnds)
{
    // Escapes accept either hex case, and a soft break may end in CRLF or LF, with blanks between
    // "=" and the line end. Trailing blanks before a line end are dropped. A malformed escape
    // stays literal, and a lone "=" at the very end is removed.
    const char* cases[][2] = {
        {"a=3Db", "a=b"},       {"ab=\r\ncd", "abcd"},  {"ab=\ncd", "abcd"},        {"ab  \r\ncd", "ab\r\ncd"},
        {"=c3=A9", "\xC3\xA9"}, {"=ZZ and =4", "=ZZ and =4"}, {"end=", "end"}, {"x= \t\r\ny", "xy"},
        {"l1\nl2\n", "l1\nl2\n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(c[1], QuotedPrintable::Decode(c[0]));
    }
    // DecodeWord turns "_" into a space and keeps the trailing "=".
    EXPECT_EQ("a b=", QuotedPrintable::DecodeWord("a_b="));
}

TEST(Charset, NamesMapToCodePages)
{
    struct Case {
        const char* name;
        UINT page;
    } cases[] = {{"UTF-8", 65001},          {" \"utf-8\" ", 65001}, {"windows-1250", 1250}, {"CP1252", 1252},
                 {"iso-8859-1", 1252},      {"US-ASCII", 1252},     {"ISO-8859-2", 28592},  {"koi8-r", 20866},
                 {"utf-16", Charset::kUtf16LE}, {"x-unknown", 0},     {"", 0},                {"windows-99999", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.page, Charset::CodePageOf(c.name));
    }
    // An empty charset name decodes as ANSI.
    EXPECT_EQ(L"\u00e9", Charset::DecodeNamed("\xE9", ""));
    EXPECT_EQ(L"\u00e9", Charset::DecodeNamed("\xC3\xA9", "utf-8"));
    EXPECT_EQ(L"\u0416", Charset::DecodeNamed("\xC6", "windows-1251"));
    // "utf-16" reads a little-endian byte-order mark. "utf-16be" decodes big-endian bytes with no
    // mark.
    EXPECT_EQ(L"ab", Charset::DecodeNamed(std::string("\xFF\xFE" "a\0b\0", 6), "utf-16"));
    EXPECT_EQ(L"ab", Charset::DecodeNamed(std::string("\0a\0b", 4), "utf-16be"));
    EXPECT_TRUE(Charset::IsValidUtf8("plain \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"));
    // Each of these strings breaks a UTF-8 rule.
    for (const char* bad : {"\xC3", "\xE9t\xE9", "\xC0\xAF", "\xED\xA0\x80", "\xF8\x88\x80\x80\x80"})
        EXPECT_FALSE(Charset::IsValidUtf8(bad)) << bad;
}

TEST(MimeMessage, NestedMultipartsGiveTheirLeavesDepthFirst)
{
    auto message = Parse("Subject: =?utf-8?B?SGVsbG8=?= world\r\n"
                         "MIME-Version: 1.0\r\n"
                         "Content-Type: multipart/mixed; boundary=\"outer\"\r\n"
                         "\r\n"
                         "This is the preamble.\r\n"
                         "--outer\r\n"
                         "Content-Type: multipart/alternative; boundary=inner\r\n"
                         "\r\n"
                         "--inner\r\n"
                         "Content-Type: text/plain; charset=iso-8859-2\r\n"
                         "Content-Transfer-Encoding: quoted-printable\r\n"
                         "\r\n"
                         "Za=BF=F3=B3=E6 g=EA=B6l=B1 ja=BC=F1=\r\n"
                         "\r\n"
                         "--inner\r\n"
                         "Content-Type: text/html; charset=utf-8\r\n"
                         "\r\n"
                         "<p>caf\xC3\xA9</p>\r\n"
                         "--inner--\r\n"
                         "inner epilogue\r\n"
                         "--outer\r\n"
                         "Content-Type: application/octet-stream\r\n"
                         "Content-Transfer-Encoding: base64\r\n"
                         "\r\n"
                         "AAEC\r\n/wA=\r\n"
                         "--outer--\r\n"
                         "epilogue\r\n");
    // The encoded word decodes to "Hello", and the blank before the plain "world" is kept.
    EXPECT_EQ(L"Hello world", message->GetSubject());
    EXPECT_TRUE(message->IsMultipart());
    // The top level holds two parts, the alternative and the octet-stream. GetBodyParts flattens
    // them depth-first into three leaves and skips the preamble and both epilogues.
    ASSERT_EQ(2u, message->Parts().size());
    std::vector<const MimePart*> leaves = message->GetBodyParts();
    ASSERT_EQ(3u, leaves.size());
    EXPECT_EQ("plain", leaves[0]->SubType());
    // The "=" at the end of the line is a soft break. The line break after it is the delimiter's,
    // so nothing follows the final character.
    EXPECT_EQ(L"Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144", leaves[0]->Text()); // soft break
    EXPECT_EQ("text", leaves[1]->MediaType());
    EXPECT_EQ("html", leaves[1]->SubType());
    EXPECT_EQ(L"<p>caf\u00e9</p>", leaves[1]->Text()); // the line break before a delimiter is the delimiter's
    EXPECT_EQ("application", leaves[2]->MediaType());
    // The base64 body spans two lines and decodes to five bytes.
    EXPECT_EQ(std::string("\x00\x01\x02\xFF\x00", 5), leaves[2]->Content());
}

TEST(MimeMessage, DamagedStructuresEndTheirPartOnly)
{
    // No closing delimiter: the last part runs to the end. A delimiter line with junk after it still ends a part.
    auto open = Parse("Content-Type: multipart/mixed; boundary=b\n\n--b\n\none\n--b junk\n\ntwo\n");
    std::vector<const MimePart*> parts = open->GetBodyParts();
    ASSERT_EQ(2u, parts.size());
    EXPECT_EQ("one", parts[0]->Content());
    // With no closing delimiter the last part keeps its trailing "\n". "one" loses the line break
    // before its delimiter.
    EXPECT_EQ("two\n", parts[1]->Content());

    // A multipart without a boundary holds no parts; one whose boundary never appears neither.
    EXPECT_TRUE(Parse("Content-Type: multipart/mixed\n\n--\n\ntext\n")->GetBodyParts().empty());
    EXPECT_TRUE(Parse("Content-Type: multipart/mixed; boundary=zz\n\ntext\n")->GetBodyParts().empty());

    // No usable type: text/plain; no charset: ANSI; unknown charset: ANSI.
    auto plain = Parse("Content-Type: garbage\n\ncaf\xE9");
    ASSERT_EQ(1u, plain->GetBodyParts().size());
    // An unusable type falls back to text/plain.
    EXPECT_EQ("text", plain->MediaType());
    EXPECT_EQ(L"caf\u00e9", plain->Text());
    EXPECT_EQ(L"caf\u00e9", Parse("Content-Type: text/plain; charset=x-martian\n\ncaf\xE9")->Text());
    EXPECT_EQ(L"caf\u00e9", Parse("Content-Type: text/plain; charset=utf-8\n\ncaf\xC3\xA9")->Text());
}

TEST(MimeMessage, NestingAndPartCountAreLimited)
{
    std::string deep;
    // Each level opens a new multipart with its own boundary, kMaxDepth + 4 levels deep.
    for (int i = 0; i < MimePart::kMaxDepth + 4; ++i)
        deep += "Content-Type: multipart/mixed; boundary=b" + std::to_string(i) + "x\n\n--b" + std::to_string(i) + "x\n";
    deep += "Content-Type: text/plain\n\ninnermost\n";
    auto message = Parse(deep);
    EXPECT_TRUE(message->GetBodyParts().empty()); // the innermost text lies beyond the limit

    std::string many = "Content-Type: multipart/mixed; boundary=x\n\n";
    for (size_t i = 0; i < MimePart::kMaxParts + 50; ++i)
        many += "--x\n\npart\n";
    // Parts past kMaxParts are dropped, so 50 extra parts still give kMaxParts leaves.
    EXPECT_EQ(MimePart::kMaxParts, Parse(many)->GetBodyParts().size());
}

TEST(MimeMessage, BytesWithoutAHeaderAreNoMessage)
{
    MimeMessage message;
    EXPECT_FALSE(message.Load("", 0));
    EXPECT_FALSE(message.Load(nullptr, 10));
    // An empty buffer, a null pointer and text with no header field all fail to load.
    EXPECT_FALSE(message.Load("no header here\n\nbody", 20));
    // After a failed load the message holds one body part with empty content.
    EXPECT_TRUE(message.GetBodyParts().size() == 1 && message.Content().empty());
    // A header with no body still loads, and its content is empty.
    EXPECT_TRUE(message.Load("Subject: x\n", 11));
    EXPECT_EQ(L"x", message.GetSubject());
    EXPECT_EQ("", message.Content());
}
