#include "core/TextMatcher.h"

#include <windows.h>
#include <boost/regex.hpp>
#include <new>
#include <stdexcept>
#include "core/Resource.h"
#include "core/TranslatedFormat.h"
#include "kit/ComError.h"

namespace {

struct FoldTable {
    wchar_t map[65536];
    FoldTable()
    {
        for (unsigned i = 0; i < 65536; ++i)
            map[i] = static_cast<wchar_t>(i);
        // One call maps every code unit; a lone surrogate stays as it is.
        CharUpperBuffW(map, 65536);
    }
};

const FoldTable& GetFoldTable()
{
    static const FoldTable table;
    return table;
}

// The engine folds case through its traits; these use the system's mapping, so that the letters of every
// language fold the same as in the literal search.
struct FoldingTraits : boost::regex_traits<wchar_t> {
    wchar_t translate_nocase(wchar_t ch) const { return TextMatcher::Fold(ch); }
    wchar_t translate(wchar_t ch) const { return ch; }
    wchar_t translate(wchar_t ch, bool icase) const { return icase ? TextMatcher::Fold(ch) : ch; }
};

using FoldingRegex = boost::basic_regex<wchar_t, FoldingTraits>;

// The engine's syntax holds ECMAScript's but for one escape: \uXXXX, which it writes \x{XXXX}.
std::wstring ToEngineSyntax(const EString& pattern)
{
    std::wstring engine;
    engine.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        wchar_t ch = pattern[i];
        if (ch != L'\\' || i + 1 >= pattern.size()) {
            engine += ch;
            continue;
        }
        wchar_t next = pattern[i + 1];
        bool unicode = next == L'u' && i + 6 <= pattern.size();
        for (size_t k = i + 2; unicode && k < i + 6; ++k)
            unicode = iswxdigit(pattern[k]) != 0;
        if (unicode) {
            engine += L"\\x{";
            engine.append(pattern, i + 2, 4);
            engine += L'}';
            i += 5;
        } else {
            // Any other escape stays as it is, with the escaped character (an escaped backslash before a u too).
            engine += ch;
            engine += next;
            ++i;
        }
    }
    return engine;
}

ComError TooComplex(const EString& criteria)
{
    EString text;
    text.Format(TranslatedFormat(UI_KEY(L"REGEX_TOO_COMPLEX"), L"s", L"The regular expression %s is too complex.")
                    .c_str(),
                criteria.c_str());
    return ComError(E_INVALIDARG, text);
}

EString Widen(const char* text)
{
    EString wide;
    for (const char* p = text; p && *p; ++p)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return wide;
}

} // namespace

struct TextMatcher::Pattern {
    FoldingRegex regex;
};

TextMatcher::TextMatcher(const EString& criteria, bool matchCase, bool wholeWordOnly, bool usingRegExp)
    : m_matchCase(matchCase), m_wholeWord(wholeWordOnly && !usingRegExp), m_regExp(usingRegExp),
      m_criteria(criteria)
{
    if (m_regExp) {
        auto pattern = std::make_unique<Pattern>();
        // Perl syntax is ECMAScript's with more; lines are anchored one by one, and the full stop takes no
        // line break, as in ECMAScript.
        boost::regex_constants::syntax_option_type flags = boost::regex_constants::perl | boost::regex_constants::no_mod_s;
        if (!matchCase)
            flags |= boost::regex_constants::icase;
        try {
            pattern->regex.assign(ToEngineSyntax(criteria), flags);
        } catch (const boost::regex_error& error) {
            if (error.code() == boost::regex_constants::error_complexity ||
                error.code() == boost::regex_constants::error_stack)
                throw TooComplex(criteria);
            EString text;
            text.Format(L"The regular expression %s is not valid: %s", criteria.c_str(), Widen(error.what()).c_str());
            throw ComError(E_INVALIDARG, text);
        } catch (const std::bad_alloc&) {
            throw TooComplex(criteria);
        }
        m_pattern = std::move(pattern);
        return;
    }
    EString folded = matchCase ? criteria : Fold(criteria);
    if (m_wholeWord) {
        m_pieces.push_back(folded);
        return;
    }
    // Blanks stand for any run of characters: what remains are the pieces to find in order.
    size_t start = 0;
    while (start < folded.size()) {
        size_t end = start;
        while (end < folded.size() && !iswspace(folded[end]))
            ++end;
        if (end > start)
            m_pieces.push_back(folded.substr(start, end - start));
        while (end < folded.size() && iswspace(folded[end]))
            ++end;
        start = end;
    }
}

TextMatcher::~TextMatcher() = default;

wchar_t TextMatcher::Fold(wchar_t ch)
{
    return GetFoldTable().map[static_cast<unsigned short>(ch)];
}

EString TextMatcher::Fold(const EString& text)
{
    EString folded(text);
    const FoldTable& table = GetFoldTable();
    for (wchar_t& ch : folded)
        ch = table.map[static_cast<unsigned short>(ch)];
    return folded;
}

bool TextMatcher::IsWordSeparator(wchar_t ch)
{
    switch (ch) {
    case L' ': case L'\t': case L'\n': case L'\v': case L'\f': case L'\r':
    case 0x00A0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
    case L',': case L'.': case L'(': case L')': case L':': case L'?': case L'!': case L'+': case L'-':
    case L'[': case L']':
        return true;
    default:
        return ch >= 0x2000 && ch <= 0x200A;
    }
}

bool TextMatcher::MatchesLiteral(const EString& text) const
{
    const EString& subject = m_matchCase ? text : Fold(text);
    size_t from = 0;
    for (const EString& piece : m_pieces) {
        size_t at = subject.find(piece, from);
        if (at == EString::npos)
            return false;
        from = at + piece.size();
    }
    return true;
}

bool TextMatcher::MatchesWholeWord(const EString& text) const
{
    const EString& word = m_pieces.front();
    if (word.empty())
        return false;
    const EString& subject = m_matchCase ? text : Fold(text);
    for (size_t at = subject.find(word); at != EString::npos; at = subject.find(word, at + 1)) {
        size_t end = at + word.size();
        if ((at == 0 || IsWordSeparator(subject[at - 1])) && (end == subject.size() || IsWordSeparator(subject[end])))
            return true;
    }
    return false;
}

std::vector<char> TextMatcher::MatchAll(const std::vector<EString>& texts) const
{
    std::vector<char> matches(texts.size(), 0);
    for (size_t i = 0; i < texts.size(); ++i)
        matches[i] = Matches(texts[i]) ? 1 : 0;
    return matches;
}

bool TextMatcher::Matches(const EString& text) const
{
    if (!m_pattern)
        return m_wholeWord ? MatchesWholeWord(text) : MatchesLiteral(text);
    try {
        return boost::regex_search(text.begin(), text.end(), m_pattern->regex);
    } catch (const std::runtime_error&) {
        // The engine gave up at its limit of work or of its own stack.
        throw TooComplex(m_criteria);
    } catch (const std::bad_alloc&) {
        throw TooComplex(m_criteria);
    }
}
