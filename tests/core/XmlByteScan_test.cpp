// The reading of a file's raw bytes before the parse: what it refuses and the figures it gives, in the
// encodings it reads, without being misled by markup inside comments, character data and values.
#include <gtest/gtest.h>
#include <string>
#include "core/XmlByteScan.h"

namespace {

// Scans the bytes under the given rules. A maxAttributes of 0 sets no limit, as the no-limit case
// below shows, and a document type is refused only when asked.
XmlByteScan ScanOf(const std::string& bytes, size_t maxAttributes = 0, bool refuseDocumentType = false)
{
    XmlReadRules rules;
    rules.maxAttributes = maxAttributes;
    rules.refuseDocumentType = refuseDocumentType;
    return XmlByteScan(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), rules);
}

// Widens ASCII text to UTF-16 by putting a zero byte after each character for little-endian or
// before it for big-endian. The matching byte order mark is prepended when asked.
std::string Utf16(const std::string& text, bool bigEndian, bool mark)
{
    std::string bytes = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (char c : text) {
        bytes += bigEndian ? '\0' : c;
        bytes += bigEndian ? c : '\0';
    }
    return bytes;
}

TEST(XmlByteScan, FindsTheDocumentTypeAndMeasuresWhatTheParserHasLimitsFor)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool documentType;
        long documentTypeLine;
        // The expected figures are whether a document type stands and on which line, the most
        // attributes in one tag and its line, the deepest nesting, the longest name and the
        // longest attribute value, all in characters.
        size_t attributes, attributesLine, nesting, name, value;
    };
    const std::string doc = "<ROOT A=\"1\">\n<TASK ID=\"12\" NAME='a=b \"c\"'><DESCRIPTION>hello</DESCRIPTION></TASK>\n</ROOT>";
    // The same figures must come out under a UTF-8 mark and in UTF-16 of either byte order. Markup
    // inside an entity value, a comment, CDATA or an instruction counts for nothing, so those
    // cases measure only ROOT: nesting 1, longest name 4. Self-closing tags close at once, so the
    // last case nests only A, B and C.
    const Case cases[] = {
        {"a plain plan", doc, false, 0, 2, 2, 3, 11, 7},
        {"a byte order mark", "\xEF\xBB\xBF" + doc, false, 0, 2, 2, 3, 11, 7},
        {"UTF-16 with its mark", Utf16(doc, false, true), false, 0, 2, 2, 3, 11, 7},
        {"UTF-16 big-endian without a mark", Utf16(doc, true, false), false, 0, 2, 2, 3, 11, 7},
        {"a document type", "<?xml version=\"1.0\"?>\n<!DOCTYPE ROOT [<!ENTITY a \"<X Y='1' Z='2' W='3'/>\">]>\n<ROOT/>",
         true, 2, 0, 0, 1, 4, 0},
        {"markup in a comment, character data and an instruction",
         "<ROOT><!-- <!DOCTYPE x> <A B='1' C='2' D='3'> --><![CDATA[<!DOCTYPE y><E F='1'>]]><?pi <!DOCTYPE z>?></ROOT>",
         false, 0, 0, 0, 1, 4, 0},
        {"empty elements close themselves", "<A><B/><B/><B><C/></B></A>", false, 0, 0, 0, 3, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XmlByteScan scan = ScanOf(c.bytes);
        EXPECT_TRUE(scan.Read());
        EXPECT_TRUE(scan.Balanced());
        EXPECT_FALSE(scan.BreaksRules());
        EXPECT_EQ(c.documentType, scan.HasDocumentType());
        EXPECT_EQ(c.documentTypeLine, scan.DocumentTypeLine());
        EXPECT_EQ(c.attributes, scan.MostAttributes());
        EXPECT_EQ(static_cast<long>(c.attributesLine), scan.MostAttributesLine());
        EXPECT_EQ(c.nesting, scan.DeepestNesting());
        EXPECT_EQ(c.name, scan.LongestName());
        EXPECT_EQ(c.value, scan.LongestAttributeValue());
    }
    // These bytes begin with the UTF-32 little-endian mark, which is not read here, so Read
    // answers false and the parser decides.
    EXPECT_FALSE(ScanOf(std::string("\xFF\xFE\0\0<\0\0\0", 8)).Read()) << "UTF-32 is left to the parser";
    // Balanced fails on an unclosed tag, on a close that matches nothing, on text with no element,
    // and on an extra close after the root.
    for (const char* damaged : {"<ROOT><TASK>", "<ROOT></TASK></ROOT>", "no markup", "<A></A></B>"})
        EXPECT_FALSE(ScanOf(damaged).Balanced()) << damaged;
}

TEST(XmlByteScan, StopsAtWhatTheRulesRefuse)
{
    std::string wide = "<ROOT>\n\n<TASK";
    for (int i = 0; i < 1500; ++i)
        wide += " A" + std::to_string(i) + "='" + (i % 2 ? "x=y" : "") + "'";
    wide += "/></ROOT>";
    // A limit of 1000 is broken, while a limit of 1500 equals the count and passes, so a tag may
    // hold exactly the limit.
    XmlByteScan many = ScanOf(wide, 1000);
    EXPECT_TRUE(many.BreaksRules());
    EXPECT_TRUE(many.TooManyAttributes());
    EXPECT_EQ(1500u, many.MostAttributes()) << "the whole tag is counted, equals signs in values not";
    EXPECT_EQ(3, many.MostAttributesLine());
    EXPECT_FALSE(ScanOf(wide, 1500).BreaksRules());
    EXPECT_FALSE(ScanOf(wide).BreaksRules()) << "no limit";

    // A document type breaks the rules only when refuseDocumentType is set. The same holds in
    // UTF-16, and a document type inside a comment never counts.
    const std::string typed = "<!DOCTYPE ROOT><ROOT/>";
    EXPECT_TRUE(ScanOf(typed, 0, true).BreaksRules());
    EXPECT_TRUE(ScanOf(Utf16(typed, false, true), 0, true).BreaksRules());
    EXPECT_FALSE(ScanOf(typed).BreaksRules()) << "a document type is refused only when the rules say so";
    EXPECT_FALSE(ScanOf("<ROOT><!-- <!DOCTYPE ROOT> --></ROOT>", 0, true).BreaksRules());
}

// The parser has limits for comments, the data of processing instructions and CDATA sections too.
TEST(XmlByteScan, MeasuresCommentsInstructionsAndCharacterData)
{
    // The comment holds 7 characters and the empty comment holds 0. The declaration's data,
    // version="1.0", is 13 characters and beats the note's, and the target-only instruction holds
    // none. The CDATA holds 3.
    const std::string doc = "<?xml version=\"1.0\"?><!-- 12345 --><ROOT><?note  abc?><![CDATA[<x>]]><!---->"
                            "<?target?></ROOT>";
    for (const std::string& bytes : {doc, Utf16(doc, false, true), Utf16(doc, true, false)}) {
        XmlByteScan scan = ScanOf(bytes);
        EXPECT_TRUE(scan.Balanced());
        EXPECT_EQ(7u, scan.LongestComment());
        EXPECT_EQ(13u, scan.LongestInstruction()) << "the declaration's data is the longest";
        EXPECT_EQ(3u, scan.LongestCData());
    }
    // An 11,000,000-character comment is measured in full, so the figures are not capped at some
    // small size.
    XmlByteScan big =
        ScanOf("<ROOT><!--" + std::string(11000000, 'c') + "--><?pi " + std::string(12, 'p') + "?></ROOT>");
    EXPECT_EQ(11000000u, big.LongestComment());
    EXPECT_EQ(12u, big.LongestInstruction());
    // An unclosed comment is counted up to the last byte: the text after its opening is 5
    // characters.
    EXPECT_EQ(5u, ScanOf("<ROOT><!-- open").LongestComment()) << "an unclosed comment runs to the end";
}

// Only markup begins XML: bytes that begin with anything else, after a byte order mark and white space, are no
// XML in any encoding read here; white space alone and encodings not read here are left to the parser.
TEST(XmlByteScan, TellsBytesThatBeginNoXml)
{
    using Start = XmlByteScan::Start;
    struct Case {
        const char* what;
        std::string bytes;
        Start start;
    };
    // Each case gives the bytes and how they begin. Zero bytes count as no markup even when markup
    // follows them, and white space alone or an unread encoding is Unknown.
    const Case cases[] = {
        {"markup", "<ROOT/>", Start::Markup},
        {"white space and markup", " \r\n\t<ROOT/>", Start::Markup},
        {"a byte order mark and markup", "\xEF\xBB\xBF<ROOT/>", Start::Markup},
        {"UTF-16 with its mark", Utf16(" <ROOT/>", false, true), Start::Markup},
        {"UTF-16 big-endian with its mark", Utf16("<ROOT/>", true, true), Start::Markup},
        {"UTF-16 without a mark", Utf16("<ROOT/>", false, false), Start::Markup},
        {"UTF-16 big-endian without a mark, white space first", Utf16("\n<ROOT/>", true, false), Start::Markup},
        {"zero bytes", std::string(4096, '\0'), Start::NotMarkup},
        {"zero bytes before markup", std::string(2, '\0') + "<ROOT/>", Start::NotMarkup},
        {"text", "plan: <ROOT/>", Start::NotMarkup},
        {"a byte order mark and text", "\xEF\xBB\xBFx<ROOT/>", Start::NotMarkup},
        {"UTF-16 text", Utf16("x<ROOT/>", false, true), Start::NotMarkup},
        {"binary", "\x01\x02\xff\xfe", Start::NotMarkup},
        {"white space only", "  \r\n", Start::Unknown},
        {"nothing", "", Start::Unknown},
        {"UTF-32", std::string("\xFF\xFE\0\0<\0\0\0", 8), Start::Unknown},
        {"UTF-32 big-endian without a mark", std::string("\0\0\0<", 4), Start::Unknown},
        {"EBCDIC", "\x4C\x6F\xA7\x94", Start::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // StartOf needs only the bytes and their length, with no rules; both sides are compared as
        // int.
        EXPECT_EQ(static_cast<int>(c.start),
                  static_cast<int>(XmlByteScan::StartOf(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                                        c.bytes.size())));
    }
}

} // namespace
