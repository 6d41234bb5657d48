/*
 * Reads and interprets mail header text. MimeHeader::Parse walks an entity line by line with
 * LineAt. It recognises field lines with FieldNameLength, appends folded continuation lines to the
 * last stored field, and trims every value once all lines are read. DecodeWords turns a stored
 * value into wide text: ParseEncodedWord finds the encoded words, and adjacent words of one
 * charset are buffered before Charset decodes them. MimeFieldValue splits a structured value on
 * semicolons outside quotes and comments into a lower-case main value and name/value parameters.
 * MimeEqualNoCase gives every lookup here its case-insensitive name match.
 */
#include "kit/MimeHeader.h"
#include "kit/Base64.h"
#include "kit/Charset.h"
#include "kit/QuotedPrintable.h"
#include <cctype>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

char Lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string_view TrimBlanks(std::string_view s)
{
    size_t b = 0, e = s.size();
    // Unlike IsBlank alone, this also strips CR and LF, so line ends left around a value or
    // parameter go too.
    while (b < e && (IsBlank(s[b]) || s[b] == '\r' || s[b] == '\n'))
        ++b;
    while (e > b && (IsBlank(s[e - 1]) || s[e - 1] == '\r' || s[e - 1] == '\n'))
        --e;
    return s.substr(b, e - b);
}

// One line of the entity starting at pos: its text without the line end, and where the next line starts.
std::string_view LineAt(std::string_view text, size_t pos, size_t& next)
{
    size_t lf = text.find('\n', pos);
    size_t end = lf == std::string_view::npos ? text.size() : lf;
    // For "To: a\r\nX" at pos 0: lf is 6 and next is 7, and end drops the CR from 6 to 5, giving
    // "To: a". LF and CRLF line ends therefore give the same text, and a last line without LF runs
    // to the end.
    next = lf == std::string_view::npos ? text.size() : lf + 1;
    if (end > pos && text[end - 1] == '\r')
        --end;
    return text.substr(pos, end - pos);
}

// The length of a field name at the start of a line (printable ASCII but the colon), 0 when it is not a field.
size_t FieldNameLength(std::string_view line)
{
    size_t i = 0;
    while (i < line.size() && line[i] != ':') {
        unsigned char c = static_cast<unsigned char>(line[i]);
        // Control characters, space and non-ASCII bytes end the name. The check below then needs a
        // colon after optional blanks, so "To : x" gives 2 and "Sub ject: x" gives 0.
        if (c <= 32 || c >= 127)
            break;
        ++i;
    }
    // Some writers put blanks between the name and the colon.
    size_t j = i;
    while (j < line.size() && IsBlank(line[j]))
        ++j;
    // i == 0 rejects a line starting with a colon or a blank; j reaching the end rejects a line
    // with no colon at all.
    if (i == 0 || j >= line.size() || line[j] != ':')
        return 0;
    return i;
}

// Decodes one encoded word "=?charset?X?text?=" starting at pos; on success fills charset and bytes and sets
// end after it.
bool ParseEncodedWord(std::string_view s, size_t pos, std::string& charset, std::string& bytes, size_t& end)
{
    // Encoded words are short (75 characters by the standard) and hold no blanks: the scans stop early, so a
    // long hostile field costs linear time.
    const size_t kMaxCharset = 64;
    const size_t kMaxText = 512;
    if (s.compare(pos, 2, "=?") != 0)
        return false;
    size_t q1 = pos + 2;
    // The scan stops at '?', at a blank or after kMaxCharset characters; only a stop at '?' passes
    // the check below.
    while (q1 < s.size() && s[q1] != '?' && !IsBlank(s[q1]) && q1 - pos - 2 < kMaxCharset)
        ++q1;
    // For "=?utf-8?B?xx?=" at pos 0: q1 is 7, the letter is at 8, the text starts at 10, "?=" is
    // found at 12 and end becomes 14. This check also rejects an empty charset and a word too
    // short to hold "?X?".
    if (q1 == pos + 2 || q1 + 3 > s.size() || s[q1] != '?' || s[q1 + 2] != '?')
        return false;
    char enc = static_cast<char>(std::toupper(static_cast<unsigned char>(s[q1 + 1])));
    // The letter was upper-cased, so "b" and "q" are accepted too.
    if (enc != 'B' && enc != 'Q')
        return false;
    size_t textStart = q1 + 3;
    size_t close = textStart;
    while (close + 1 < s.size() && !(s[close] == '?' && s[close + 1] == '=')) {
        if (IsBlank(s[close]) || close - textStart >= kMaxText)
            return false;
        ++close;
    }
    // The text ran to the end without a closing "?=".
    if (close + 1 >= s.size())
        return false;
    std::string_view name = s.substr(pos + 2, q1 - pos - 2);
    std::string_view text = s.substr(textStart, close - textStart);
    // RFC 2231 adds a language after an asterisk: "utf-8*en".
    size_t star = name.find('*');
    // Without a star, find answers npos and substr keeps the whole name.
    charset.assign(name.substr(0, star));
    bytes = enc == 'B' ? Base64::DecodeLenient(text) : QuotedPrintable::DecodeWord(text);
    end = close + 2;
    return true;
}

} // namespace

bool MimeEqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

size_t MimeHeader::Parse(std::string_view entity)
{
    // Each Parse replaces the fields of an earlier one.
    m_fields.clear();
    size_t pos = 0;
    size_t next = 0;
    std::string_view first = LineAt(entity, 0, next);
    // Only the first line is tested. A mailbox line would otherwise fail FieldNameLength (a space
    // comes before any colon) and end the header with no fields.
    if (first.substr(0, 5) == "From ")
        pos = next;
    while (pos < entity.size()) {
        std::string_view line = LineAt(entity, pos, next);
        // pos moves past the empty line, so the body starts on the line after it.
        if (line.empty()) {
            pos = next;
            break;
        }
        // A continuation before any field is dropped. Once the limit is reached, the last stored
        // field need not be the one this line continues, so continuations are dropped too.
        if (IsBlank(line[0])) {
            // A continuation: unfolding removes only the line break.
            if (!m_fields.empty() && m_fields.size() < kMaxFields)
                m_fields.back().value.append(line);
            pos = next;
            continue;
        }
        size_t nameLength = FieldNameLength(line);
        if (nameLength == 0)
            break; // the body starts without the empty line
        if (m_fields.size() < kMaxFields) {
            // The name holds no colon, so find lands just after it. The value keeps the blanks
            // after the colon until the trim below.
            size_t colon = line.find(':');
            m_fields.push_back({std::string(line.substr(0, nameLength)), std::string(line.substr(colon + 1))});
        }
        pos = next;
    }
    // Trimming after all lines are joined also removes blanks that a continuation left at the end.
    for (MimeField& f : m_fields)
        f.value = std::string(TrimBlanks(f.value));
    // When no empty line ended the header, pos is where the first non-field line starts or the
    // entity's size.
    return pos;
}

bool MimeHeader::Has(std::string_view name) const
{
    // Linear search; with duplicate names only the first field counts, as in Get.
    for (const MimeField& f : m_fields)
        if (MimeEqualNoCase(f.name, name))
            return true;
    return false;
}

std::string MimeHeader::Get(std::string_view name) const
{
    for (const MimeField& f : m_fields)
        if (MimeEqualNoCase(f.name, name))
            return f.value;
    return std::string();
}

std::wstring MimeHeader::DecodeWords(std::string_view value)
{
    std::wstring out;
    std::string raw;            // plain text not yet decoded
    std::string pending;        // bytes of adjacent encoded words in one charset, decoded together
    std::string pendingCharset;
    bool afterWord = false;     // the last thing seen was an encoded word (blanks after it may be dropped)

    auto flushPending = [&]() {
        if (!pending.empty())
            out += Charset::DecodeNamed(pending, pendingCharset);
        pending.clear();
        pendingCharset.clear();
    };
    auto flushRaw = [&]() {
        if (!raw.empty())
            out += Charset::DecodeUndeclared(raw);
        raw.clear();
    };

    size_t i = 0;
    while (i < value.size()) {
        std::string charset, bytes;
        size_t end = 0;
        // Only '=' can start an encoded word; any other byte, or a '=' that fails to parse, goes
        // to raw.
        if (value[i] == '=' && ParseEncodedWord(value, i, charset, bytes, end)) {
            bool onlyBlanks = true;
            for (char c : raw)
                if (!IsBlank(c) && c != '\r' && c != '\n')
                    onlyBlanks = false;
            // Blanks between two encoded words are discarded. Otherwise pending words came before
            // the raw text, so flushing them first keeps the order.
            if (afterWord && onlyBlanks) {
                raw.clear();
            } else {
                flushPending();
                flushRaw();
            }
            // A word in another charset closes the buffer, so each batch is decoded with one
            // charset. Same-charset words are joined, so a character whose bytes straddle two
            // words decodes whole: "=?a?B?x?= =?a?B?y?=" gives one DecodeNamed call.
            if (!pending.empty() && !MimeEqualNoCase(charset, pendingCharset))
                flushPending();
            pendingCharset = charset;
            pending += bytes;
            afterWord = true;
            i = end;
            continue;
        }
        // Blanks after a word wait in raw: they vanish if another word follows and survive when
        // other text does.
        if (!IsBlank(value[i]) && afterWord) {
            flushPending();
            flushRaw();
            afterWord = false;
        }
        raw += value[i];
        ++i;
    }
    flushPending();
    flushRaw();
    return out;
}

MimeFieldValue::MimeFieldValue(std::string_view value)
{
    // Split on ';' outside quotes, dropping (comments).
    std::vector<std::string> pieces(1);
    // quoted is inside "..."; comment is the nesting depth of parentheses.
    bool quoted = false;
    int comment = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (quoted) {
            // The backslash pair is kept for the parameter pass below, so an escaped '"' or ';'
            // neither ends the quote nor splits.
            if (c == '\\' && i + 1 < value.size()) {
                pieces.back() += c;
                pieces.back() += value[++i];
                continue;
            }
            if (c == '"')
                quoted = false;
            pieces.back() += c;
        } else if (comment > 0) {
            // Comment text is dropped. Nested parentheses are counted, so "(a (b) c)" ends only at
            // the last ')'.
            if (c == '\\' && i + 1 < value.size())
                ++i;
            else if (c == '(')
                ++comment;
            else if (c == ')')
                --comment;
        } else if (c == '(') {
            comment = 1;
        } else if (c == '"') {
            quoted = true;
            pieces.back() += c;
        } else if (c == ';') {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    // For "Text / Plain; charset=\"utf-8\" (x)" the pieces are "Text / Plain" and "
    // charset=\"utf-8\" ", giving the value "text/plain" and the parameter charset = utf-8. Blanks
    // inside the main value are removed as well.
    for (char c : TrimBlanks(pieces[0]))
        if (!IsBlank(c))
            m_value += Lower(c);
    for (size_t k = 1; k < pieces.size(); ++k) {
        std::string_view p = pieces[k];
        size_t eq = p.find('=');
        // A piece without '=' is ignored.
        if (eq == std::string_view::npos)
            continue;
        std::string name;
        for (char c : TrimBlanks(p.substr(0, eq)))
            name += Lower(c);
        std::string_view v = TrimBlanks(p.substr(eq + 1));
        std::string text;
        // A quoted value is unescaped and ends at its closing quote, so anything after it is
        // dropped; an unquoted one stays as written.
        if (!v.empty() && v[0] == '"') {
            for (size_t i = 1; i < v.size(); ++i) {
                if (v[i] == '\\' && i + 1 < v.size()) {
                    text += v[++i];
                    continue;
                }
                if (v[i] == '"')
                    break;
                text += v[i];
            }
        } else {
            text.assign(v);
        }
        // "=x" has an empty name and is skipped. Duplicate names are kept, and Parameter answers
        // the first.
        if (!name.empty())
            m_parameters.emplace_back(std::move(name), std::move(text));
    }
}

std::string MimeFieldValue::Parameter(std::string_view name) const
{
    for (const auto& p : m_parameters)
        if (MimeEqualNoCase(p.first, name))
            return p.second;
    return std::string();
}
