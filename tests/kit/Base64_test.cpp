/*
 * Tests a Base64 coder on the standard vectors both ways, and against the platform's
 * CryptBinaryToStringA on every byte value. Decode is strict: it refuses any non-canonical text
 * and clears its output. DecodeLenient skips junk and stops at padding. The text form encodes a
 * wide string's UTF-16LE bytes.
 */
#include "kit/Base64.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <wincrypt.h>

TEST(Base64, EncodesAndDecodesTheStandardVectors)
{
    const char* vectors[][2] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},      {"foo", "Zm9v"},
                                {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (auto& v : vectors) {
        SCOPED_TRACE(v[0]);
        EXPECT_EQ(v[1], Base64::Encode(std::string(v[0])));
        std::string back;
        ASSERT_TRUE(Base64::Decode(v[1], back));
        EXPECT_EQ(v[0], back);
        EXPECT_EQ(v[0], Base64::DecodeLenient(v[1]));
    }
}

TEST(Base64, AgreesWithThePlatformCoderOnEveryByteValue)
{
    std::string bytes;
    // Since 7 is odd, (i * 7 + round) & 0xFF takes each byte value once per round, 768 bytes in
    // all. Lengths 1, 2 and 3 give the two-, one- and no-padding endings.
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 256; ++i)
            bytes += static_cast<char>((i * 7 + round) & 0xFF);
    for (size_t length : {size_t(1), size_t(2), size_t(3), size_t(255), bytes.size()}) {
        std::string part = bytes.substr(0, length);
        DWORD size = 0;
        const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
        // The first call reports the size needed. After the second, size holds the text length,
        // and the resize drops the rest.
        ASSERT_TRUE(CryptBinaryToStringA(reinterpret_cast<const BYTE*>(part.data()), static_cast<DWORD>(part.size()),
                                         flags, nullptr, &size));
        std::string platform(size, '\0');
        ASSERT_TRUE(CryptBinaryToStringA(reinterpret_cast<const BYTE*>(part.data()), static_cast<DWORD>(part.size()),
                                         flags, &platform[0], &size));
        platform.resize(size);
        EXPECT_EQ(platform, Base64::Encode(part));
        std::string back;
        ASSERT_TRUE(Base64::Decode(platform, back));
        EXPECT_EQ(part, back);
    }
}

TEST(Base64, StrictDecodingRefusesAnythingButCanonicalText)
{
    // Each fails: short or missing padding, extra padding, non-zero leftover bits as in Zh== and
    // Zm9=, a line break, a space, padding in the middle and a byte outside the alphabet.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zh==", "Zm9=", "Zm9v\r\n", "Zm=v", "Zm9v====", "Zm9v Zm9v", "Zm9\xC3"}) {
        SCOPED_TRACE(bad);
        std::string bytes = "left over";
        EXPECT_FALSE(Base64::Decode(bad, bytes));
        // A failed decode leaves the output empty rather than holding its earlier contents.
        EXPECT_EQ("", bytes);
    }
}

TEST(Base64, LenientDecodingSkipsLineBreaksAndJunkAndStopsAtPadding)
{
    // A lone character carries only 6 bits, not a whole byte, so Z decodes to nothing; missing
    // padding is accepted.
    const char* cases[][2] = {{"Zm9v\r\nYmFy\r\n", "foobar"}, {"Zm9vYg", "foob"},       {"Zm9vYg==junk", "foob"},
                              {"Z", ""},                       {"Zm 9v*Ym(F)y", "foobar"}, {"====", ""}};
    for (auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(c[1], Base64::DecodeLenient(c[0]));
    }
}

TEST(Base64, TextFormUsesTheUtf16LittleEndianBytes)
{
    EXPECT_EQ(L"YQBiAA==", Base64::EncodeText(L"ab"));
    std::wstring text = L"p\u00e4ssw\u00f6rd \u20ac \U0001F600";
    std::wstring back;
    ASSERT_TRUE(Base64::DecodeText(Base64::EncodeText(text), back));
    EXPECT_EQ(text, back);
    EXPECT_TRUE(Base64::DecodeText(L"", back));
    EXPECT_EQ(L"", back);
    // Three bytes cannot be whole UTF-16 code units.
    EXPECT_FALSE(Base64::DecodeText(L"YWJj", back)); // three bytes: not UTF-16
    // A character outside the Base64 alphabet makes the text fail.
    EXPECT_FALSE(Base64::DecodeText(L"YQBi\u00c4A==", back));
}
