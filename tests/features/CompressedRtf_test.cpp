#include "features/CompressedRtf.h"
#include <gtest/gtest.h>
#include <cstdint>

namespace {

std::string Hex(const char* hex)
{
    std::string out;
    for (size_t i = 0; hex[i] && hex[i + 1]; i += 2)
        out += static_cast<char>(std::stoi(std::string(hex + i, 2), nullptr, 16));
    return out;
}

std::string WithHeader(uint32_t compressed, uint32_t raw, uint32_t type, const std::string& body)
{
    uint32_t header[4] = {compressed, raw, type, 0};
    return std::string(reinterpret_cast<const char*>(header), 16) + body;
}

} // namespace

TEST(CompressedRtf, DecodesTheFormatsOwnExamples)
{
    // Literals only, and references into the pre-filled dictionary.
    EXPECT_EQ("{\\rtf1\\ansi\\ansicpg1252\\pard hello world}\r\n",
              CompressedRtf::Decompress(Hex("2d0000002b0000004c5a4675f1c5c7a703000a00726370673132354232"
                                            "0af32068656c090020627705b06c647d0a800fa0")));
    // A reference that overlaps the bytes it is producing.
    EXPECT_EQ("{\\rtf1 WXYZWXYZWXYZWXYZWXYZ}",
              CompressedRtf::Decompress(Hex("1a0000001c0000004c5a4675e2d44b51410004205758595a0d6e7d010eb0")));
}

TEST(CompressedRtf, RefusesOrBoundsDataThatDisagreesWithItsHeader)
{
    std::string good = Hex("1a0000001c0000004c5a4675e2d44b51410004205758595a0d6e7d010eb0");
    EXPECT_EQ("", CompressedRtf::Decompress(good.substr(0, 15)));     // shorter than the header
    EXPECT_EQ("", CompressedRtf::Decompress(good.substr(0, 25)));     // cut: length is no longer size + 4
    EXPECT_EQ("", CompressedRtf::Decompress(good + "x"));
    EXPECT_EQ("", CompressedRtf::Decompress(WithHeader(14, 2, 0x12345678, "ab")));
    // The raw size limits the output, however much more the data would give.
    std::string small = good;
    small[4] = 5;
    EXPECT_EQ("{\\rtf", CompressedRtf::Decompress(small));
    // A raw size far beyond what the data can hold costs nothing.
    std::string huge = good;
    huge[4] = huge[5] = huge[6] = huge[7] = '\xFF';
    EXPECT_EQ("{\\rtf1 WXYZWXYZWXYZWXYZWXYZ}", CompressedRtf::Decompress(huge));
    // Uncompressed bodies: the bytes after the header, no more than the raw size.
    EXPECT_EQ("{\\rtf1}", CompressedRtf::Decompress(WithHeader(19, 7, CompressedRtf::kTypeUncompressed, "{\\rtf1}")));
    EXPECT_EQ("{\\rt", CompressedRtf::Decompress(WithHeader(19, 4, CompressedRtf::kTypeUncompressed, "{\\rtf1}")));
    EXPECT_EQ("{\\rtf1}", CompressedRtf::Decompress(WithHeader(19, 900, CompressedRtf::kTypeUncompressed, "{\\rtf1}")));
    // A compressed body that ends in the middle of a reference keeps what it produced.
    EXPECT_EQ("ab", CompressedRtf::Decompress(WithHeader(16, 100, CompressedRtf::kTypeCompressed,
                                                         std::string("\x04" "ab\x01", 4))));
}

TEST(CompressedRtf, DropsDataFieldGroups)
{
    EXPECT_EQ("{\\rtf1 a b c}", CompressedRtf::StripDataFields("{\\rtf1 a {\\*\\datafield 0102}b {\\*\\datafield x}c}"));
    EXPECT_EQ("{\\rtf1 a ", CompressedRtf::StripDataFields("{\\rtf1 a {\\*\\datafield never closed"));
    std::string rtf = "{\\*\\datafield 00}";
    EXPECT_EQ("{\\rtf1 }", CompressedRtf::Decompress(WithHeader(static_cast<uint32_t>(12 + 7 + rtf.size() + 1), 100,
                                                                 CompressedRtf::kTypeUncompressed,
                                                                 "{\\rtf1 " + rtf + "}")));
}

TEST(CompressedRtf, TakesTheHtmlOutOfRtfMadeFromHtml)
{
    EXPECT_TRUE(CompressedRtf::IsHtmlInRtf("{\\rtf1\\ansi\\fromhtml1 \\deff0"));
    EXPECT_FALSE(CompressedRtf::IsHtmlInRtf("{\\rtf1\\ansi\\fromtext \\fromhtml1"));
    EXPECT_FALSE(CompressedRtf::IsHtmlInRtf("{\\rtf1 plain}"));

    std::string rtf = "{\\rtf1\\ansi\\fromhtml1 {\\fonttbl junk}"
                      "{\\*\\htmltag19 <html>}\r\n"
                      "{\\*\\htmltag2 <body>}\\htmlrtf {\\rtf only}\\htmlrtf0 Hello\\par World\\tab end\\'e9 "
                      "\\{braces\\}{\\*\\mhtmltag4 <a href=x>}{\\*\\htmltag4 <a href=\"x\">}link"
                      "{\\*\\htmltag5 </a>}\\pntext skipped}\\li720 \\fi-360 x\\pard y}";
    EXPECT_EQ("<html><body>Hello\r\nWorld   end\xE9 {braces}<a href=x>link</a>x\r\nd y",
              CompressedRtf::ExtractHtmlFromRtf(rtf));
    // Damaged control words at the end do not read past it.
    for (const char* tail : {"\\'", "\\'4", "\\*\\mhtmltag", "\\htmlrtf", "\\pntext", "\\*\\htmltag7"})
        CompressedRtf::ExtractHtmlFromRtf(std::string("{\\*\\htmltag1 a}") + tail);
}
