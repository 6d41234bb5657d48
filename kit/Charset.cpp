/*
 * Maps charset names as written in mail headers to Windows code pages and turns bytes into UTF-16
 * text. CodePageOf looks a cleaned-up name up in a fixed table, then tries numeric forms such as
 * windows-1250, and returns 0 for any name that is unknown or names a page the system lacks.
 * DecodeNamed and DecodeUndeclared choose a page, falling back to CP_ACP, and hand it to Decode.
 * Decode handles the two UTF-16 values itself and passes everything else to MultiByteToWideChar in
 * pieces, switching to CP_ACP when a page refuses the input.
 */
#include "kit/Charset.h"
#include <cctype>

namespace {

struct NamedPage {
    const char* name;
    UINT codePage;
};

// Names as mail programs write them. Latin-1 and ASCII are read as Windows-1252, a superset every mail client
// uses for them, so a stray byte in the 0x80-0x9F range still becomes the character the sender meant.
const NamedPage kPages[] = {
    {"utf-8", 65001}, {"utf8", 65001}, {"utf-7", 65000}, {"utf-16", Charset::kUtf16LE},
    {"utf-16le", Charset::kUtf16LE}, {"utf-16be", Charset::kUtf16BE}, {"ucs-2", Charset::kUtf16LE},
    {"us-ascii", 1252}, {"ascii", 1252}, {"ansi_x3.4-1968", 1252},
    {"iso-8859-1", 1252}, {"iso8859-1", 1252}, {"latin1", 1252}, {"l1", 1252},
    {"iso-8859-2", 28592}, {"iso-8859-3", 28593}, {"iso-8859-4", 28594}, {"iso-8859-5", 28595},
    {"iso-8859-6", 28596}, {"iso-8859-7", 28597}, {"iso-8859-8", 28598}, {"iso-8859-8-i", 38598},
    {"iso-8859-9", 28599}, {"iso-8859-13", 28603}, {"iso-8859-15", 28605}, {"latin-9", 28605},
    {"koi8-r", 20866}, {"koi8-u", 21866},
    {"shift_jis", 932}, {"shift-jis", 932}, {"sjis", 932}, {"x-sjis", 932}, {"windows-31j", 932},
    {"euc-jp", 20932}, {"iso-2022-jp", 50220},
    {"gb2312", 936}, {"gbk", 936}, {"x-gbk", 936}, {"gb18030", 54936}, {"hz-gb-2312", 52936},
    {"big5", 950}, {"big5-hkscs", 950},
    {"euc-kr", 949}, {"ks_c_5601-1987", 949}, {"iso-2022-kr", 50225},
    {"tis-620", 874}, {"windows-874", 874}, {"ibm437", 437}, {"ibm850", 850}, {"ibm866", 866},
    {"cp866", 866}, {"macintosh", 10000}, {"x-mac-roman", 10000},
};

// Trims blanks, quotes and line breaks from both ends and lowercases the rest: ' "UTF-8"\r\n'
// becomes "utf-8". Inner spaces are kept.
std::string Normalise(std::string_view name)
{
    size_t b = 0, e = name.size();
    auto blankOrQuote = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\'' || c == '\r' || c == '\n'; };
    while (b < e && blankOrQuote(name[b]))
        ++b;
    while (e > b && blankOrQuote(name[e - 1]))
        --e;
    std::string out;
    for (size_t i = b; i < e; ++i)
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    return out;
}

// Reads a decimal number that makes up the whole text; 0 for anything else.
UINT NumberOf(std::string_view text)
{
    // More than five digits gives 0, so the largest value, 99999, cannot overflow.
    if (text.empty() || text.size() > 5)
        return 0;
    UINT n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + static_cast<UINT>(c - '0');
    }
    return n;
}

std::wstring DecodeUtf16(std::string_view bytes, bool bigEndian)
{
    std::wstring out;
    out.reserve(bytes.size() / 2);
    // An odd trailing byte is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        unsigned a = static_cast<unsigned char>(bytes[i]);
        unsigned b = static_cast<unsigned char>(bytes[i + 1]);
        out += static_cast<wchar_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    }
    // A byte-order mark at the start says nothing about the content.
    if (!out.empty() && out[0] == 0xFEFF)
        out.erase(0, 1);
    return out;
}

} // namespace

Charset::~Charset() = default;

bool Charset::IsUsable(UINT codePage)
{
    // These three values are accepted without asking the system.
    if (codePage == kUtf16LE || codePage == kUtf16BE || codePage == CP_ACP)
        return true;
    return ::IsValidCodePage(codePage) != FALSE;
}

UINT Charset::CodePageOf(std::string_view name)
{
    std::string n = Normalise(name);
    if (n.empty())
        return 0;
    UINT page = 0;
    // Only an exact match counts, and the first entry that matches wins.
    for (const NamedPage& p : kPages) {
        if (n == p.name) {
            page = p.codePage;
            break;
        }
    }
    if (page == 0) {
        // windows-1250, cp1252, x-cp1251, ibm852 ...
        std::string_view rest(n);
        // The first prefix that matches is used, and the rest must be all digits: "cp1252" gives
        // 1252, but "windows-1252x" gives 0. "cp-" is listed before "cp" so that "cp-1251" reads
        // the number after the dash.
        for (const char* prefix : {"windows-", "x-cp", "cp-", "cp", "ibm"}) {
            std::string_view pv(prefix);
            if (rest.size() > pv.size() && rest.substr(0, pv.size()) == pv) {
                page = NumberOf(rest.substr(pv.size()));
                break;
            }
        }
    }
    // A number that names no installed page also gives 0.
    if (page == 0 || !IsUsable(page))
        return 0;
    return page;
}

std::wstring Charset::Decode(std::string_view bytes, UINT codePage)
{
    // Empty input returns empty text before the page is looked at.
    if (bytes.empty())
        return std::wstring();
    if (codePage == kUtf16LE)
        return DecodeUtf16(bytes, false);
    if (codePage == kUtf16BE)
        return DecodeUtf16(bytes, true);
    // An unusable page falls back to ANSI.
    if (codePage != CP_ACP && !IsUsable(codePage))
        codePage = CP_ACP;
    // The converter takes an int length: convert in pieces for (pathologically) large inputs, splitting only
    // where a new character starts in the multi-byte code pages that matter here (UTF-8).
    std::wstring out;
    size_t pos = 0;
    const size_t kPiece = 1 << 24;
    while (pos < bytes.size()) {
        size_t n = bytes.size() - pos;
        if (n > kPiece) {
            n = kPiece;
            // When a 16 MiB piece would end inside a UTF-8 character, the cut moves back to that
            // character's lead byte, so the character starts the next piece. bytes[pos + n] exists
            // because more input remains past the piece.
            if (codePage == CP_UTF8) {
                while (n > 0 && (static_cast<unsigned char>(bytes[pos + n]) & 0xC0) == 0x80)
                    --n;
                if (n == 0)
                    n = kPiece;
            }
        }
        const char* src = bytes.data() + pos;
        int length = ::MultiByteToWideChar(codePage, 0, src, static_cast<int>(n), nullptr, 0);
        // When the chosen page refuses a piece, the same piece is tried again in CP_ACP, and
        // CP_ACP stays in use for the rest of the input. A piece that CP_ACP also refuses adds
        // nothing and is passed over.
        if (length <= 0 && codePage != CP_ACP) {
            codePage = CP_ACP;
            continue;
        }
        if (length > 0) {
            size_t at = out.size();
            out.resize(at + static_cast<size_t>(length));
            ::MultiByteToWideChar(codePage, 0, src, static_cast<int>(n), &out[at], length);
        }
        pos += n;
    }
    return out;
}

std::wstring Charset::DecodeNamed(std::string_view bytes, std::string_view charsetName)
{
    UINT page = CodePageOf(charsetName);
    // An unknown name decodes as ANSI.
    return Decode(bytes, page ? page : CP_ACP);
}

bool Charset::IsValidUtf8(std::string_view bytes)
{
    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n) {
        unsigned c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more;
        unsigned min;
        // The lead byte sets the number of continuation bytes and the smallest code point that
        // length may carry; its payload bits are kept in c.
        if ((c & 0xE0) == 0xC0) {
            more = 1;
            min = 0x80;
            c &= 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            min = 0x800;
            c &= 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            min = 0x10000;
            c &= 0x07;
        } else {
            return false;
        }
        // The whole sequence must fit, so index i + more must lie inside the text.
        if (i + static_cast<size_t>(more) >= n)
            return false;
        for (int k = 1; k <= more; ++k) {
            unsigned d = static_cast<unsigned char>(bytes[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (d & 0x3F);
        }
        // This rejects overlong forms (C0 80 gives 0, below 0x80), values past U+10FFFF, and
        // surrogates (ED A0 80 gives 0xD800).
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += static_cast<size_t>(more) + 1;
    }
    return true;
}

std::wstring Charset::DecodeUndeclared(std::string_view bytes)
{
    // Pure ASCII counts as valid UTF-8. Anything that fails the check is decoded as ANSI.
    return Decode(bytes, IsValidUtf8(bytes) ? CP_UTF8 : CP_ACP);
}
