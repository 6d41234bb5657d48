/*
 * Turns HTML into plain text in one pass from left to right. Converter::Run sends each "<" to
 * ReadMarkup, each "&" to DecodeReference and every other character to Text. ReadMarkup hands tag
 * names to Element, which turns br, block elements, list items, table cells and pre into line ends
 * or pending blanks. The pass shares m_out, the text built so far, and a few flags: m_pendingBlank
 * holds back a collapsed blank until the next visible character, m_inHead keeps head text out, and
 * m_preDepth keeps the source's own line breaks. Finish then trims the lines and collapses runs of
 * empty lines.
 */
#include "kit/HtmlText.h"
#include <algorithm>
#include <cstring>
#include <cwchar>

// A pure destructor keeps HtmlText from being created, and it still needs this body for a derived
// class to be destroyed.
HtmlText::~HtmlText() = default;

namespace {

// Pairs a reference name with its code point, for the names outside the Latin-1 run.
struct NamedReference {
    const wchar_t* name;
    unsigned code;
};

// The Latin-1 references, in the order of their characters from U+00A0.
const wchar_t* const kLatin1Names[] = {
    L"nbsp",   L"iexcl",  L"cent",   L"pound",  L"curren", L"yen",    L"brvbar", L"sect",   L"uml",    L"copy",
    L"ordf",   L"laquo",  L"not",    L"shy",    L"reg",    L"macr",   L"deg",    L"plusmn", L"sup2",   L"sup3",
    L"acute",  L"micro",  L"para",   L"middot", L"cedil",  L"sup1",   L"ordm",   L"raquo",  L"frac14", L"frac12",
    L"frac34", L"iquest", L"Agrave", L"Aacute", L"Acirc",  L"Atilde", L"Auml",   L"Aring",  L"AElig",  L"Ccedil",
    L"Egrave", L"Eacute", L"Ecirc",  L"Euml",   L"Igrave", L"Iacute", L"Icirc",  L"Iuml",   L"ETH",    L"Ntilde",
    L"Ograve", L"Oacute", L"Ocirc",  L"Otilde", L"Ouml",   L"times",  L"Oslash", L"Ugrave", L"Uacute", L"Ucirc",
    L"Uuml",   L"Yacute", L"THORN",  L"szlig",  L"agrave", L"aacute", L"acirc",  L"atilde", L"auml",   L"aring",
    L"aelig",  L"ccedil", L"egrave", L"eacute", L"ecirc",  L"euml",   L"igrave", L"iacute", L"icirc",  L"iuml",
    L"eth",    L"ntilde", L"ograve", L"oacute", L"ocirc",  L"otilde", L"ouml",   L"divide", L"oslash", L"ugrave",
    L"uacute", L"ucirc",  L"uuml",   L"yacute", L"thorn",  L"yuml",
};
// LookUpName takes the code of a Latin-1 name from its index, so the order and the count of this
// table are what make the codes right.
static_assert(sizeof(kLatin1Names) / sizeof(kLatin1Names[0]) == 96, "one name for each of U+00A0 to U+00FF");

// The other references mail programs write.
const NamedReference kOtherNames[] = {
    {L"quot", 0x22},    {L"amp", 0x26},     {L"apos", 0x27},    {L"lt", 0x3C},      {L"gt", 0x3E},
    {L"OElig", 0x152},  {L"oelig", 0x153},  {L"Scaron", 0x160}, {L"scaron", 0x161}, {L"Yuml", 0x178},
    {L"fnof", 0x192},   {L"circ", 0x2C6},   {L"tilde", 0x2DC},  {L"ensp", 0x2002},  {L"emsp", 0x2003},
    {L"thinsp", 0x2009}, {L"zwnj", 0x200C}, {L"zwj", 0x200D},   {L"lrm", 0x200E},   {L"rlm", 0x200F},
    {L"ndash", 0x2013}, {L"mdash", 0x2014}, {L"lsquo", 0x2018}, {L"rsquo", 0x2019}, {L"sbquo", 0x201A},
    {L"ldquo", 0x201C}, {L"rdquo", 0x201D}, {L"bdquo", 0x201E}, {L"dagger", 0x2020}, {L"Dagger", 0x2021},
    {L"bull", 0x2022},  {L"hellip", 0x2026}, {L"permil", 0x2030}, {L"prime", 0x2032}, {L"Prime", 0x2033},
    {L"lsaquo", 0x2039}, {L"rsaquo", 0x203A}, {L"oline", 0x203E}, {L"euro", 0x20AC}, {L"trade", 0x2122},
    {L"larr", 0x2190},  {L"uarr", 0x2191},  {L"rarr", 0x2192},  {L"darr", 0x2193},  {L"harr", 0x2194},
    {L"minus", 0x2212}, {L"infin", 0x221E}, {L"ne", 0x2260},    {L"le", 0x2264},    {L"ge", 0x2265},
};

// Numeric references 128 to 159 name the characters Windows-1252 has there, as browsers read them.
const unsigned short kWindows1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// Bounds how far DecodeReference reads a name; the loop there reads at most kLongestName + 1
// characters, more than any name in the tables, so a longer run matches nothing.
const size_t kLongestName = 8;

bool IsAsciiLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

bool IsAsciiDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

int HexValue(wchar_t c)
{
    if (IsAsciiDigit(c))
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\f';
}

wchar_t AsciiLower(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

void AppendCodePoint(unsigned code, std::wstring& out)
{
    // Zero, a lone surrogate and anything past U+10FFFF become U+FFFD.
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        code = 0xFFFD;
    else if (code >= 0x80 && code <= 0x9F)
        code = kWindows1252High[code - 0x80];
    // A code point above U+FFFF becomes a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
    // gives 0xD83D (0xF600 >> 10 = 0x3D) and 0xDE00 (0xF600 & 0x3FF = 0x200).
    if (code > 0xFFFF) {
        code -= 0x10000;
        out += static_cast<wchar_t>(0xD800 + (code >> 10));
        out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
    } else {
        out += static_cast<wchar_t>(code);
    }
}

bool LookUpName(std::wstring_view name, unsigned& code)
{
    // The comparison is case-sensitive: "Eacute" and "eacute" are different characters, and "AMP"
    // is not found.
    for (size_t i = 0; i < sizeof(kLatin1Names) / sizeof(kLatin1Names[0]); ++i) {
        if (name == kLatin1Names[i]) {
            // The Latin-1 codes come from the position: "copy" is at index 9, which gives 0xA9.
            code = 0xA0 + static_cast<unsigned>(i);
            return true;
        }
    }
    for (const NamedReference& reference : kOtherNames) {
        if (name == reference.name) {
            code = reference.code;
            return true;
        }
    }
    return false;
}

// Elements whose start and end part lines, as a reader sees them.
bool IsBlockElement(std::wstring_view name)
{
    static const wchar_t* const kBlocks[] = {
        L"address", L"article", L"aside", L"blockquote", L"body", L"caption", L"center", L"dd", L"details",
        L"dialog", L"div", L"dl", L"dt", L"fieldset", L"figcaption", L"figure", L"footer", L"form", L"h1",
        L"h2", L"h3", L"h4", L"h5", L"h6", L"header", L"hr", L"html", L"li", L"main", L"nav", L"ol", L"p",
        L"pre", L"section", L"summary", L"table", L"tbody", L"tfoot", L"thead", L"tr", L"ul",
    };
    for (const wchar_t* block : kBlocks) {
        if (name == block)
            return true;
    }
    return false;
}

// Elements whose content is never shown as text.
bool IsHiddenContentElement(std::wstring_view name)
{
    return name == L"script" || name == L"style" || name == L"title" || name == L"template" || name == L"xml";
}

bool IsHeadElement(std::wstring_view name)
{
    // Names with a colon, such as "o:p", keep the head open as well.
    return name == L"meta" || name == L"link" || name == L"base" || name == L"style" || name == L"script" ||
           name == L"title" || name == L"template" || name == L"xml" ||
           name.find(L':') != std::wstring_view::npos;
}

class Converter {
public:
    explicit Converter(std::wstring_view html) : m_html(html) { m_out.reserve(html.size()); }

    std::wstring Run()
    {
        size_t n = m_html.size();
        size_t i = 0;
        while (i < n) {
            wchar_t c = m_html[i];
            if (c == L'<') {
                // ReadMarkup always answers a position past i, so the loop always moves on.
                i = ReadMarkup(i);
            } else if (c == L'&') {
                ++i;
                std::wstring decoded;
                // When no reference is read, i stays just after the "&" and the characters that
                // follow are read again as plain text. Decoded characters count as not from the
                // source, so "&#32;" is kept and not collapsed.
                if (HtmlText::DecodeReference(m_html, i, decoded)) {
                    for (wchar_t d : decoded)
                        Text(d, false);
                } else {
                    Text(L'&', false);
                }
            } else {
                Text(c, true);
                ++i;
            }
        }
        return Finish();
    }

private:
    // A character of the text. Source blanks collapse; a decoded one (&nbsp;) stands as it is.
    void Text(wchar_t c, bool fromSource)
    {
        if (m_inHead) {
            // Text in the head ends it, as in a browser; blanks there are only layout.
            if (fromSource && IsBlank(c))
                return;
            m_inHead = false;
        }
        // Inside pre, a CR becomes a line end and a LF right after it is skipped, so CRLF, CR and
        // LF each give one "\n".
        if (m_preDepth > 0 && fromSource) {
            if (c == L'\r') {
                m_out += L'\n';
                m_skipLineFeed = true;
                return;
            }
            if (c == L'\n' && m_skipLineFeed) {
                m_skipLineFeed = false;
                return;
            }
            m_skipLineFeed = false;
            m_out += c;
            return;
        }
        if (fromSource && IsBlank(c)) {
            m_pendingBlank = true;
            return;
        }
        if (c == 0xAD) // a soft hyphen only marks where a word may break
            return;
        // A pending blank is written only before a visible character, and never at a line's start
        // or after another space: "a \n  b" gives "a b".
        if (m_pendingBlank && !m_out.empty() && m_out.back() != L'\n' && m_out.back() != L' ')
            m_out += L' ';
        m_pendingBlank = false;
        // A no-break space stays one until the end: a line that holds only such spaces (the empty paragraph of
        // some mail programs) is still a line.
        m_out += c;
    }

    void LineEnd()
    {
        // Unlike Boundary, br always adds a line end, so two br in a row leave an empty line.
        TrimLineEnd();
        m_out += L'\n';
        m_pendingBlank = false;
    }

    // Starts a new line unless the text is at the start of one.
    void Boundary()
    {
        TrimLineEnd();
        if (!m_out.empty() && m_out.back() != L'\n')
            m_out += L'\n';
        m_pendingBlank = false;
    }

    void TrimLineEnd()
    {
        while (!m_out.empty() && m_out.back() == L' ')
            m_out.pop_back();
    }

    // Reads the markup at pos (a "<"); answers the position after it.
    size_t ReadMarkup(size_t pos)
    {
        size_t n = m_html.size();
        if (m_html.compare(pos, 4, L"<!--") == 0) {
            size_t end = m_html.find(L"-->", pos + 4);
            // A comment without "-->" swallows the rest of the document.
            return end == std::wstring_view::npos ? n : end + 3;
        }
        if (pos + 1 < n && (m_html[pos + 1] == L'!' || m_html[pos + 1] == L'?')) {
            // A document type, a processing instruction or a conditional block of a mail program.
            size_t end = m_html.find(L'>', pos + 2);
            return end == std::wstring_view::npos ? n : end + 1;
        }
        bool closing = pos + 1 < n && m_html[pos + 1] == L'/';
        size_t nameStart = pos + 1 + (closing ? 1 : 0);
        // A "<" that is not followed by a letter, as in "a < b", stays in the text.
        if (nameStart >= n || !IsAsciiLetter(m_html[nameStart])) {
            Text(L'<', false);
            return pos + 1;
        }
        size_t nameEnd = nameStart;
        while (nameEnd < n && !IsBlank(m_html[nameEnd]) && m_html[nameEnd] != L'/' && m_html[nameEnd] != L'>')
            ++nameEnd;
        size_t end = TagEnd(nameEnd);
        // A tag with no ">" before the end, or with an unclosed quoted value, drops the rest of
        // the document.
        if (end >= n)
            return n; // a tag cut off at the end of the text
        std::wstring name;
        // The lowered name is capped at 17 characters, longer than any element this code tests
        // for.
        for (size_t k = nameStart; k < nameEnd && name.size() <= 16; ++k)
            name += AsciiLower(m_html[k]);
        Element(name, closing);
        if (!closing && IsHiddenContentElement(name))
            return SkipContentOf(name, end + 1);
        return end + 1;
    }

    // The ">" that ends a tag whose attributes start at pos; quoted attribute values may hold ">".
    size_t TagEnd(size_t pos) const
    {
        size_t n = m_html.size();
        // A quote counts only right after "=", so <a title="x>y"> ends at its last ">", while a
        // quote inside a name does not start a quoted value.
        while (pos < n && m_html[pos] != L'>') {
            if (m_html[pos] != L'=') {
                ++pos;
                continue;
            }
            ++pos;
            while (pos < n && IsBlank(m_html[pos]))
                ++pos;
            if (pos < n && (m_html[pos] == L'"' || m_html[pos] == L'\'')) {
                size_t close = m_html.find(m_html[pos], pos + 1);
                if (close == std::wstring_view::npos)
                    return n;
                pos = close + 1;
            }
        }
        return pos;
    }

    // Skips the content of a script, style or title up to and through its end tag.
    size_t SkipContentOf(const std::wstring& name, size_t pos)
    {
        size_t n = m_html.size();
        while (true) {
            size_t close = m_html.find(L"</", pos);
            if (close == std::wstring_view::npos)
                return n;
            size_t k = close + 2;
            size_t matched = 0;
            // The end tag is matched without regard to case, so "</STYLE >" ends a style.
            while (matched < name.size() && k < n && AsciiLower(m_html[k]) == name[matched]) {
                ++k;
                ++matched;
            }
            // The next character must not be a letter, so "</scripts>" does not end a script.
            if (matched == name.size() && (k >= n || !IsAsciiLetter(m_html[k]))) {
                size_t end = m_html.find(L'>', k);
                return end == std::wstring_view::npos ? n : end + 1;
            }
            // The search goes on after that "</", so each position is looked at only a bounded
            // number of times.
            pos = close + 2;
        }
    }

    void Element(const std::wstring& name, bool closing)
    {
        if (name == L"head") {
            m_inHead = !closing;
            return;
        }
        if (m_inHead) {
            // Only what belongs in a head keeps it open (and the namespaced elements of office programs).
            if (closing || IsHeadElement(name))
                return;
            m_inHead = false;
        }
        if (name == L"br") {
            LineEnd();
            return;
        }
        if (name == L"td" || name == L"th") {
            // A cell only sets a pending blank; at the start of a line Text drops it, so the first
            // cell of a row gets no leading blank.
            if (!closing)
                m_pendingBlank = true;
            return;
        }
        if (name == L"pre") {
            // Boundary runs at both the start and the end of pre. The depth keeps nested pre
            // blocks apart, and an extra closing tag leaves it at zero.
            Boundary();
            if (closing)
                m_preDepth = m_preDepth > 0 ? m_preDepth - 1 : 0;
            else
                ++m_preDepth;
            return;
        }
        if (!IsBlockElement(name))
            return;
        Boundary();
        if (name == L"li" && !closing)
            m_out += L"- ";
    }

    // Trailing blanks of lines gone, at most one empty line in a row, none at either end.
    std::wstring Finish() const
    {
        std::wstring text;
        text.reserve(m_out.size());
        bool emptyLineBefore = false;
        size_t start = 0;
        // The "<=" also handles the part after the last "\n", or the whole text when there is
        // none; start then passes the size and the loop ends.
        while (start <= m_out.size()) {
            size_t end = m_out.find(L'\n', start);
            if (end == std::wstring::npos)
                end = m_out.size();
            size_t last = end;
            // Boundary trims only plain spaces, so a paragraph of no-break spaces keeps a line of
            // its own in m_out; trimming 0xA0 here turns that line into the one empty line between
            // its neighbours.
            while (last > start && (m_out[last - 1] == L' ' || m_out[last - 1] == 0xA0))
                --last;
            if (last == start) {
                // Empty lines count only after some text, and a separator is written only before a
                // non-empty line, so neither end gets an empty line.
                emptyLineBefore = !text.empty();
            } else {
                if (!text.empty())
                    text += emptyLineBefore ? L"\n\n" : L"\n";
                for (size_t k = start; k < last; ++k)
                    text += m_out[k] == 0xA0 ? L' ' : m_out[k];
                emptyLineBefore = false;
            }
            start = end + 1;
        }
        return text;
    }

    std::wstring_view m_html;
    std::wstring m_out;
    bool m_pendingBlank = false;
    bool m_inHead = false;
    bool m_skipLineFeed = false;
    int m_preDepth = 0;
};

} // namespace

bool HtmlText::DecodeReference(std::wstring_view html, size_t& pos, std::wstring& out)
{
    size_t n = html.size();
    size_t k = pos;
    if (k < n && html[k] == L'#') {
        ++k;
        bool hex = k < n && (html[k] == L'x' || html[k] == L'X');
        if (hex)
            ++k;
        size_t digitsStart = k;
        unsigned code = 0;
        while (k < n) {
            int digit = hex ? HexValue(html[k]) : (IsAsciiDigit(html[k]) ? html[k] - L'0' : -1);
            if (digit < 0)
                break;
            // Past the last code point the value only needs to stay invalid.
            code = code > 0x10FFFF ? 0x110000 : code * (hex ? 16 : 10) + static_cast<unsigned>(digit);
            ++k;
        }
        // "&#;" and "&#x;" have no digits; pos is left as it was.
        if (k == digitsStart)
            return false;
        // The ";" of a numeric reference may be missing: "&#x41" still gives "A".
        if (k < n && html[k] == L';')
            ++k;
        AppendCodePoint(code, out);
        pos = k;
        return true;
    }
    size_t nameStart = k;
    while (k < n && k - nameStart <= kLongestName && (IsAsciiLetter(html[k]) || IsAsciiDigit(html[k])))
        ++k;
    std::wstring_view name = html.substr(nameStart, k - nameStart);
    unsigned code = 0;
    // Letters and digits right after a name become part of it: "&ampx" looks up "ampx", finds
    // nothing, and the "&" stays as text.
    if (name.empty() || !LookUpName(name, code))
        return false;
    if (k < n && html[k] == L';') {
        ++k;
    } else if (!(name == L"amp" || name == L"lt" || name == L"gt" || name == L"quot" || name == L"nbsp")) {
        // Only the oldest references are still read without their ";".
        return false;
    }
    AppendCodePoint(code, out);
    pos = k;
    return true;
}

std::wstring HtmlText::ToPlainText(std::wstring_view html)
{
    return Converter(html).Run();
}
