/*
 * Turns an Outlook compressed-RTF stream into body text. Decompress reads the 16-byte header,
 * copies an uncompressed payload as it stands or runs the LZ decoder over a 4096-byte ring
 * dictionary preset with kPrefix, and then hands the result to StripDataFields. ReadRtfBody chains
 * Decompress, IsHtmlInRtf and ExtractHtmlFromRtf. ExtractHtmlFromRtf is a single forward scan that
 * drops RTF-only control words and groups.
 */
#include "features/CompressedRtf.h"
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The dictionary's initial content fixed by the format.
const char kPrefix[] =
    "{\\rtf1\\ansi\\mac\\deff0\\deftab720{\\fonttbl;}{\\f0\\fnil \\froman \\fswiss \\fmodern \\fscript "
    "\\fdecor MS Sans SerifSymbolArialTimes New RomanCourier{\\colortbl\\red0\\green0\\blue0\r\n\\par "
    "\\pard\\plain\\f0\\fs20\\b\\i\\u\\tab\\tx";
// The literal's terminating NUL is left out, so the decoder's write position starts just past the
// last prefix character.
const size_t kPrefixLength = sizeof(kPrefix) - 1; // 207
const size_t kDictionarySize = 4096;

// Little-endian, so the bytes 10 00 00 00 give 16.
uint32_t ReadLe32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

bool StartsWith(const std::string& s, size_t pos, const char* prefix)
{
    size_t n = std::strlen(prefix);
    // Testing pos against the size first keeps size() - pos from wrapping below zero.
    return pos <= s.size() && s.size() - pos >= n && s.compare(pos, n, prefix) == 0;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads the decimal digits at pos (returns them as text) and one blank after them.
std::string ReadNumber(const std::string& s, size_t& pos)
{
    size_t start = pos;
    while (pos < s.size() && IsDigit(s[pos]))
        ++pos;
    std::string number = s.substr(start, pos - start);
    if (pos < s.size() && s[pos] == ' ')
        ++pos;
    return number;
}

void SkipBlank(const std::string& s, size_t& pos)
{
    if (pos < s.size() && s[pos] == ' ')
        ++pos;
}

} // namespace

static_assert(sizeof(kPrefix) - 1 == 207, "the compressed RTF dictionary prefix has 207 characters");

CompressedRtf::~CompressedRtf() = default;

std::string CompressedRtf::Decompress(std::string_view data)
{
    // The header is four 32-bit little-endian words, of which only the first three are read here.
    if (data.size() < 16)
        return std::string();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data.data());
    uint32_t compressedSize = ReadLe32(p);
    uint32_t rawSize = ReadLe32(p + 4);
    uint32_t type = ReadLe32(p + 8);
    // The compressed size counts every byte after its own field, so 100 bytes of data must declare
    // 96. The 64-bit sum cannot wrap for 0xFFFFFFFF.
    if (static_cast<uint64_t>(compressedSize) + 4 != data.size())
        return std::string();
    const unsigned char* in = p + 16;
    const size_t inSize = data.size() - 16;

    std::string out;
    if (type == kTypeUncompressed) {
        // Copies the smaller of the bytes present and the declared raw size.
        out.assign(reinterpret_cast<const char*>(in), inSize < rawSize ? inSize : rawSize);
        return StripDataFields(out);
    }
    if (type != kTypeCompressed)
        return std::string();

    // The raw size comes from the file: output grows as tokens are decoded and never beyond what the input can
    // describe (a control byte and eight references of 17 bytes each), so a lying header costs nothing.
    out.reserve(rawSize < inSize * 8 + 16 ? rawSize : inSize * 8 + 16);
    unsigned char dictionary[kDictionarySize];
    std::memset(dictionary, 0, sizeof(dictionary));
    std::memcpy(dictionary, kPrefix, kPrefixLength);
    size_t writePos = kPrefixLength;
    size_t pos = 0;
    while (pos < inSize && out.size() < rawSize) {
        // Each control byte governs up to eight tokens, lowest bit first. A set bit means a
        // two-byte dictionary reference and a clear bit a literal byte.
        unsigned control = in[pos++];
        for (int bit = 0; bit < 8 && out.size() < rawSize; ++bit) {
            if (control & (1u << bit)) {
                if (pos + 2 > inSize)
                    return StripDataFields(out);
                // The reference is big-endian: the top 12 bits are the dictionary offset and the
                // low 4 bits the length minus 2. The word 0x1234 gives offset 0x123 (291) and
                // length 6.
                unsigned word = (static_cast<unsigned>(in[pos]) << 8) | in[pos + 1];
                pos += 2;
                size_t offset = word >> 4;
                size_t length = (word & 0x0F) + 2;
                // A reference pointing at the current write position ends the stream.
                if (offset == writePos)
                    return StripDataFields(out); // the end marker
                for (size_t k = 0; k < length && out.size() < rawSize; ++k) {
                    // Copying byte by byte, and writing each byte back before the next read, lets
                    // a reference overlap the bytes it is producing. An offset one behind writePos
                    // repeats the last byte length times.
                    unsigned char c = dictionary[(offset + k) % kDictionarySize];
                    out += static_cast<char>(c);
                    dictionary[writePos] = c;
                    writePos = (writePos + 1) % kDictionarySize;
                }
            } else {
                // A literal announced with no byte left ends decoding with what has been produced
                // so far.
                if (pos >= inSize)
                    return StripDataFields(out);
                unsigned char c = in[pos++];
                out += static_cast<char>(c);
                dictionary[writePos] = c;
                writePos = (writePos + 1) % kDictionarySize;
            }
        }
    }
    return StripDataFields(out);
}

std::string CompressedRtf::StripDataFields(const std::string& rtf)
{
    static const char kGroup[] = "{\\*\\datafield";
    std::string out;
    size_t pos = 0;
    for (;;) {
        size_t start = rtf.find(kGroup, pos);
        if (start == std::string::npos) {
            out.append(rtf, pos, std::string::npos);
            return out;
        }
        out.append(rtf, pos, start - pos);
        size_t close = rtf.find('}', start);
        // An unclosed group drops everything from its start to the end of the text.
        if (close == std::string::npos)
            return out;
        pos = close + 1;
    }
}

bool CompressedRtf::IsHtmlInRtf(const std::string& rtf)
{
    // Only the first "\from" counts: when "\fromtext" comes first the answer is false, whatever
    // follows.
    size_t from = rtf.find("\\from");
    return from != std::string::npos && StartsWith(rtf, from, "\\fromhtml");
}

std::string CompressedRtf::ExtractHtmlFromRtf(const std::string& rtf)
{
    std::string out;
    // Scanning starts at the first htmltag group, skipping the RTF header before it, or at 0 when
    // there is none.
    size_t i = rtf.find("{\\*\\htmltag");
    if (i == std::string::npos)
        i = 0;
    std::string recorded; // the number of the last \*\mhtmltag; empty when none
    const size_t n = rtf.size();
    while (i < n) {
        char c = rtf[i];
        // Group braces are structure, never output.
        if (c == '{' || c == '}') {
            ++i;
        } else if (StartsWith(rtf, i, "\\*\\mhtmltag")) {
            i += 11;
            // The text after an mhtmltag is output. When the very next htmltag carries the same
            // number, that group is skipped through its closing brace, so "\*\mhtmltag84 x"
            // followed by "{\*\htmltag84 y}" outputs only x.
            recorded = ReadNumber(rtf, i);
        } else if (StartsWith(rtf, i, "\\*\\htmltag")) {
            i += 10;
            std::string number = ReadNumber(rtf, i);
            if (!recorded.empty() && number == recorded) {
                size_t close = rtf.find('}', i);
                i = close == std::string::npos ? n : close + 1;
            }
            // Cleared after every htmltag, so a recorded number affects only the htmltag that
            // directly follows it.
            recorded.clear();
        } else if (StartsWith(rtf, i, "\\par")) {
            i += 4;
            SkipBlank(rtf, i);
            out += "\r\n";
        } else if (StartsWith(rtf, i, "\\tab")) {
            i += 4;
            SkipBlank(rtf, i);
            out += "   ";
        } else if (StartsWith(rtf, i, "\\li")) {
            i += 3;
            // Indent numbers are read only to be skipped.
            ReadNumber(rtf, i);
        } else if (StartsWith(rtf, i, "\\fi-")) {
            i += 4;
            ReadNumber(rtf, i);
        } else if (StartsWith(rtf, i, "\\'") && i + 3 < n && HexValue(rtf[i + 2]) >= 0 && HexValue(rtf[i + 3]) >= 0) {
            out += static_cast<char>(HexValue(rtf[i + 2]) * 16 + HexValue(rtf[i + 3]));
            i += 4;
        } else if (StartsWith(rtf, i, "\\pntext")) {
            size_t close = rtf.find('}', i);
            i = close == std::string::npos ? n : close + 1;
        } else if (StartsWith(rtf, i, "\\htmlrtf")) {
            // Skips the RTF-only run up to "\htmlrtf0". A lone "\htmlrtf0" also matches here,
            // finds itself at i and is simply stepped over.
            size_t end = rtf.find("\\htmlrtf0", i);
            if (end == std::string::npos) {
                i = n;
            } else {
                i = end + 9;
                SkipBlank(rtf, i);
            }
        } else if (c == '\r' || c == '\n') {
            ++i;
        } else if (StartsWith(rtf, i, "\\{") || StartsWith(rtf, i, "\\}")) {
            out += rtf[i + 1];
            i += 2;
        } else {
            // An unrecognised control word is copied as text, backslash included.
            out += c;
            ++i;
        }
    }
    return out;
}

std::string CompressedRtf::ReadRtfBody(std::string_view data)
{
    std::string rtf = Decompress(data);
    // A failed Decompress gives "", which holds no "\from" and so comes back as "".
    if (IsHtmlInRtf(rtf))
        return ExtractHtmlFromRtf(rtf);
    return rtf;
}
