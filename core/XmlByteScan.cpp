#include "core/XmlByteScan.h"

#include <algorithm>
#include <cstring>

namespace {

// The characters of an 8-bit or UTF-8 file, byte by byte.
struct ByteUnits {
    const unsigned char* data;
    size_t count;

    size_t size() const { return count; }
    unsigned At(size_t i) const { return data[i]; }
    // The first position at or after from holding c; size() when there is none.
    size_t Find(unsigned c, size_t from) const
    {
        if (from >= count)
            return count;
        const void* found = std::memchr(data + from, static_cast<int>(c), count - from);
        return found ? static_cast<size_t>(static_cast<const unsigned char*>(found) - data) : count;
    }
};

// The 16-bit units of a UTF-16 file in either byte order.
struct WideUnits {
    const unsigned char* data;
    size_t count;
    bool bigEndian;

    size_t size() const { return count; }
    unsigned At(size_t i) const
    {
        const unsigned char* unit = data + 2 * i;
        return bigEndian ? (unit[0] << 8) | unit[1] : unit[0] | (unit[1] << 8);
    }
    size_t Find(unsigned c, size_t from) const
    {
        while (from < count && At(from) != c)
            ++from;
        return from;
    }
};

bool IsSpace(unsigned c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

template <class Units>
bool Matches(const Units& units, size_t at, const char* text)
{
    for (; *text; ++text, ++at) {
        if (at >= units.size() || units.At(at) != static_cast<unsigned char>(*text))
            return false;
    }
    return true;
}

// The position of the first occurrence of the text at or after from; size() when there is none.
template <class Units>
size_t FindText(const Units& units, size_t from, const char* text)
{
    const unsigned first = static_cast<unsigned char>(text[0]);
    for (size_t at = units.Find(first, from); at < units.size(); at = units.Find(first, at + 1)) {
        if (Matches(units, at, text))
            return at;
    }
    return units.size();
}

// The position just after the first occurrence of the text at or after from; size() when there is none.
template <class Units>
size_t After(const Units& units, size_t from, const char* text)
{
    size_t at = FindText(units, from, text);
    return at < units.size() ? at + std::strlen(text) : at;
}

// The length of what stands between from and the closing text (to the end when it never closes), and the
// position after the closing text.
template <class Units>
size_t Enclosed(const Units& units, size_t from, const char* closing, size_t& after)
{
    size_t at = FindText(units, from, closing);
    after = at < units.size() ? at + std::strlen(closing) : at;
    return at > from ? at - from : 0;
}

template <class Units>
XmlByteScan::Start FirstCharacter(const Units& units)
{
    for (size_t i = 0; i < units.size(); ++i) {
        unsigned c = units.At(i);
        if (IsSpace(c))
            continue;
        return c == '<' ? XmlByteScan::Start::Markup : XmlByteScan::Start::NotMarkup;
    }
    return XmlByteScan::Start::Unknown;
}

// True when the bytes begin with the pattern (-1 stands for any byte).
bool BeginsWith(const unsigned char* bytes, size_t length, std::initializer_list<int> pattern)
{
    if (length < pattern.size())
        return false;
    size_t i = 0;
    for (int b : pattern) {
        if (b >= 0 && bytes[i] != b)
            return false;
        ++i;
    }
    return true;
}

// UTF-32 in either order, with its mark or without (by markup's first character), which is not read here.
bool IsUtf32(const unsigned char* bytes, size_t length)
{
    auto starts = [&](std::initializer_list<int> pattern) { return BeginsWith(bytes, length, pattern); };
    return starts({0xFF, 0xFE, 0, 0}) || starts({0, 0, 0xFE, 0xFF}) || starts({0x3C, 0, 0, 0}) ||
           starts({0, 0, 0, 0x3C});
}

} // namespace

XmlByteScan::Start XmlByteScan::StartOf(const unsigned char* bytes, size_t length)
{
    if (!bytes)
        return Start::Unknown;
    auto starts = [&](std::initializer_list<int> pattern) { return BeginsWith(bytes, length, pattern); };
    // UTF-32 and EBCDIC ("<?xm") are not read here.
    if (IsUtf32(bytes, length) || starts({0x4C, 0x6F, 0xA7, 0x94}))
        return Start::Unknown;
    if (starts({0xFF, 0xFE}) || starts({0xFE, 0xFF}))
        return FirstCharacter(WideUnits{bytes + 2, (length - 2) / 2, bytes[0] == 0xFE});
    if (starts({0xEF, 0xBB, 0xBF}))
        return FirstCharacter(ByteUnits{bytes + 3, length - 3});
    // UTF-16 without a mark: a zero byte beside markup or white space (two zero bytes are no character of XML).
    auto wideBeginning = [](unsigned char zero, unsigned char other) {
        return zero == 0 && (other == '<' || IsSpace(other));
    };
    if (length >= 2 && (wideBeginning(bytes[1], bytes[0]) || wideBeginning(bytes[0], bytes[1])))
        return FirstCharacter(WideUnits{bytes, length / 2, bytes[0] == 0});
    return FirstCharacter(ByteUnits{bytes, length});
}

XmlByteScan::XmlByteScan(const unsigned char* bytes, size_t length, const XmlReadRules& rules)
{
    if (!bytes)
        return;
    auto starts = [&](std::initializer_list<int> pattern) { return BeginsWith(bytes, length, pattern); };
    if (IsUtf32(bytes, length))
        return;
    if (starts({0xFF, 0xFE}) || starts({0xFE, 0xFF})) {
        Scan(WideUnits{bytes + 2, (length - 2) / 2, bytes[0] == 0xFE}, rules);
    } else if (starts({0x3C, 0, -1, 0}) || starts({0, 0x3C, 0, -1})) {
        Scan(WideUnits{bytes, length / 2, bytes[0] == 0}, rules);
    } else if (starts({0xEF, 0xBB, 0xBF})) {
        Scan(ByteUnits{bytes + 3, length - 3}, rules);
    } else {
        Scan(ByteUnits{bytes, length}, rules);
    }
}

XmlByteScan::XmlByteScan(const wchar_t* text, size_t length, const XmlReadRules& rules)
{
    static_assert(sizeof(wchar_t) == 2, "UTF-16 text");
    if (text)
        Scan(WideUnits{reinterpret_cast<const unsigned char*>(text), length, false}, rules);
}

template <class Units>
long XmlByteScan::LineAt(const Units& units, size_t position)
{
    long line = 1;
    for (size_t at = units.Find('\n', 0); at < position; at = units.Find('\n', at + 1))
        ++line;
    return line;
}

template <class Units>
void XmlByteScan::Scan(const Units& units, const XmlReadRules& rules)
{
    m_read = true;
    const size_t n = units.size();
    size_t depth = 0;
    bool unmatched = false;
    size_t mostAt = 0;
    size_t i = 0;
    while (i < n) {
        i = units.Find('<', i);
        if (i >= n)
            break;
        if (Matches(units, i, "<!--")) {
            m_longestComment = std::max(m_longestComment, Enclosed(units, i + 4, "-->", i));
            continue;
        }
        if (Matches(units, i, "<![CDATA[")) {
            m_longestCData = std::max(m_longestCData, Enclosed(units, i + 9, "]]>", i));
            continue;
        }
        if (Matches(units, i, "<!DOCTYPE")) {
            if (!m_documentType) {
                m_documentType = true;
                m_documentTypeLine = LineAt(units, i);
            }
            if (rules.refuseDocumentType) {
                m_breaksRules = true;
                return;
            }
            // Its internal subset, when it has one, holds markup of its own.
            size_t close = units.Find('>', i);
            size_t subset = units.Find('[', i);
            i = subset < close ? After(units, After(units, subset, "]"), ">") : std::min(n, close + 1);
            continue;
        }
        if (Matches(units, i, "<?")) {
            // The parser's limit is on the data: what follows the target and the white space after it.
            size_t close = FindText(units, i + 2, "?>");
            size_t data = i + 2;
            while (data < close && !IsSpace(units.At(data)))
                ++data;
            while (data < close && IsSpace(units.At(data)))
                ++data;
            m_longestInstruction = std::max(m_longestInstruction, close - data);
            i = close < n ? close + 2 : n;
            continue;
        }
        if (Matches(units, i, "<!")) {
            i = std::min(n, units.Find('>', i) + 1);
            continue;
        }
        if (Matches(units, i, "</")) {
            size_t start = i + 2;
            i = units.Find('>', start);
            m_longestName = std::max(m_longestName, i - start);
            i = std::min(n, i + 1);
            if (depth > 0)
                --depth;
            else
                unmatched = true;
            continue;
        }
        // A start tag: its name, then attributes (each one equals sign outside the quoted values) up to its end.
        const size_t tag = i;
        size_t start = ++i;
        while (i < n) {
            unsigned c = units.At(i);
            if (IsSpace(c) || c == '/' || c == '>' || c == '<')
                break;
            ++i;
        }
        m_longestName = std::max(m_longestName, i - start);
        m_deepestNesting = std::max(m_deepestNesting, ++depth);
        size_t attributes = 0;
        while (i < n) {
            unsigned c = units.At(i);
            if (IsSpace(c)) {
                ++i;
            } else if (c == '"' || c == '\'') {
                size_t value = i + 1;
                i = units.Find(c, value);
                m_longestValue = std::max(m_longestValue, i - value);
                i = std::min(n, i + 1);
            } else if (c == '=') {
                ++attributes;
                ++i;
            } else if (c == '>') {
                ++i;
                break;
            } else if (c == '/') {
                ++i;
                if (i < n && units.At(i) == '>') {
                    --depth;
                    ++i;
                    break;
                }
            } else if (c == '<') {
                break;
            } else {
                size_t name = i;
                while (i < n) {
                    unsigned d = units.At(i);
                    if (IsSpace(d) || d == '=' || d == '>' || d == '/' || d == '"' || d == '\'' || d == '<')
                        break;
                    ++i;
                }
                m_longestName = std::max(m_longestName, i - name);
            }
        }
        if (attributes > m_mostAttributes) {
            m_mostAttributes = attributes;
            mostAt = tag;
        }
        if (rules.maxAttributes > 0 && attributes > rules.maxAttributes) {
            m_tooManyAttributes = true;
            m_breaksRules = true;
            break;
        }
    }
    if (m_mostAttributes > 0)
        m_mostAttributesLine = LineAt(units, mostAt);
    m_balanced = i >= n && depth == 0 && !unmatched && m_deepestNesting > 0;
}
