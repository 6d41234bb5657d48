/*
 * Encodes bytes as Base64 and decodes them back. Encode works on groups of three bytes and pads
 * the rest; Decode accepts only canonical text, while DecodeLenient skips anything outside the
 * alphabet. The text forms pair these with UTF-16LE bytes: EncodeText goes through Encode, and
 * DecodeText goes through the strict Decode.
 */
#include "kit/Base64.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of an alphabet character; -1 for any other character.
int ValueOf(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

Base64::~Base64() = default;

std::string Base64::Encode(const void* data, size_t size)
{
    const unsigned char* in = static_cast<const unsigned char*>(data);
    std::string out;
    // Null or empty input gives "".
    if (!in || size == 0)
        return out;
    // Four characters per started group of three: 4 bytes reserve 8.
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        // "Man" (0x4D616E) gives "TWFu".
        unsigned v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One byte left gives two characters and "==", so "M" gives "TQ==". Two bytes left give three
    // characters and "=", so "Ma" gives "TWE=".
    if (size - i == 1) {
        unsigned v = in[i] << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (size - i == 2) {
        unsigned v = (in[i] << 16) | (in[i + 1] << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

bool Base64::Decode(std::string_view text, std::string& bytes)
{
    bytes.clear();
    // A length that is not a multiple of 4 fails. Empty text skips the loop and succeeds with no
    // bytes.
    if (text.size() % 4 != 0)
        return false;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int pad = 0;
        if (last) {
            // Padding is recognised only in the last group; an '=' anywhere else reaches ValueOf,
            // which returns -1 and makes decoding fail.
            if (text[i + 3] == '=')
                pad = text[i + 2] == '=' ? 2 : 1;
        }
        unsigned v = 0;
        for (int k = 0; k < 4; ++k) {
            // Padded positions add zero bits.
            int d = k < 4 - pad ? ValueOf(static_cast<unsigned char>(text[i + k])) : 0;
            if (d < 0)
                return false;
            v = (v << 6) | static_cast<unsigned>(d);
        }
        // Canonical form only: the bits the padding hides must be zero.
        if ((pad == 1 && (v & 0xFF) != 0) || (pad == 2 && (v & 0xFFFF) != 0))
            return false;
        out += static_cast<char>((v >> 16) & 0xFF);
        if (pad < 2)
            out += static_cast<char>((v >> 8) & 0xFF);
        if (pad < 1)
            out += static_cast<char>(v & 0xFF);
    }
    // Swapping at the end leaves bytes empty on every failure.
    bytes.swap(out);
    return true;
}

std::string Base64::DecodeLenient(std::string_view text)
{
    std::string out;
    out.reserve(text.size() / 4 * 3 + 3);
    unsigned v = 0;
    int count = 0;
    for (char ch : text) {
        // The first '=' ends decoding, even when more data follows it.
        if (ch == '=')
            break;
        int d = ValueOf(static_cast<unsigned char>(ch));
        if (d < 0)
            continue;
        v = (v << 6) | static_cast<unsigned>(d);
        // Every four characters give three bytes.
        if (++count == 4) {
            out += static_cast<char>((v >> 16) & 0xFF);
            out += static_cast<char>((v >> 8) & 0xFF);
            out += static_cast<char>(v & 0xFF);
            v = 0;
            count = 0;
        }
    }
    // Two characters carry one whole byte, three carry two; a single one carries none.
    if (count == 2) {
        // For example, "TQ" gives v = 19<<6 | 16 = 1232; shifting out the 4 spare bits gives 77,
        // which is 'M'.
        out += static_cast<char>((v >> 4) & 0xFF);
    } else if (count == 3) {
        out += static_cast<char>((v >> 10) & 0xFF);
        out += static_cast<char>((v >> 2) & 0xFF);
    }
    return out;
}

std::wstring Base64::EncodeText(const std::wstring& text)
{
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (wchar_t ch : text) {
        // The low byte comes first (UTF-16LE), so L"A" becomes the bytes 41 00 and encodes as
        // "QQA=".
        bytes += static_cast<char>(ch & 0xFF);
        bytes += static_cast<char>((ch >> 8) & 0xFF);
    }
    std::string encoded = Encode(bytes);
    // Every output character is ASCII, so widening each one keeps its value.
    return std::wstring(encoded.begin(), encoded.end());
}

bool Base64::DecodeText(const std::wstring& base64, std::wstring& text)
{
    text.clear();
    std::string narrow;
    narrow.reserve(base64.size());
    for (wchar_t ch : base64) {
        // Non-ASCII characters are rejected before narrowing, so no wide character can be
        // truncated into a valid one.
        if (ch > 0x7F)
            return false;
        narrow += static_cast<char>(ch);
    }
    std::string bytes;
    if (!Decode(narrow, bytes) || bytes.size() % 2 != 0)
        return false;
    std::wstring out;
    out.reserve(bytes.size() / 2);
    for (size_t i = 0; i < bytes.size(); i += 2)
        out += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                    (static_cast<unsigned char>(bytes[i + 1]) << 8));
    text.swap(out);
    return true;
}
