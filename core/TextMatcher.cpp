#include "core/TextMatcher.h"

#include <windows.h>
#include <exception>
#include <functional>
#include <regex>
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

// The regular-expression engine folds case through its traits; these use the system's mapping, so that the
// letters of every language fold the same as in the literal search.
struct FoldingTraits : std::regex_traits<wchar_t> {
    wchar_t translate_nocase(wchar_t ch) const { return TextMatcher::Fold(ch); }
};

using FoldingRegex = std::basic_regex<wchar_t, FoldingTraits>;

// The engine recurses: while compiling, by the nesting of the pattern, and while matching a pattern with a
// back-reference, by every character of the text. It runs on a thread whose stack is reserved large enough for
// that (address space only: pages are committed as they are used); the calling thread waits.
constexpr SIZE_T kEngineStack = 1024u * 1024u * 1024u;
// Stack a back-reference match may take per character of text and character of pattern (measured: about 40
// bytes, nested groups included).
constexpr SIZE_T kStackPerStep = 128;

struct EngineCall {
    std::function<void()> work;
    std::exception_ptr error;
};

DWORD WINAPI RunEngineCall(void* parameter)
{
    EngineCall* call = static_cast<EngineCall*>(parameter);
    try {
        call->work();
    } catch (...) {
        call->error = std::current_exception();
    }
    return 0;
}

void RunOnEngineStack(std::function<void()> work)
{
    EngineCall call;
    call.work = std::move(work);
    HANDLE thread = CreateThread(nullptr, kEngineStack, RunEngineCall, &call, STACK_SIZE_PARAM_IS_A_RESERVATION,
                                 nullptr);
    if (!thread)
        ThrowLastError(L"Cannot start the regular-expression search");
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    if (call.error)
        std::rethrow_exception(call.error);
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
    bool backReference = false;
};

TextMatcher::TextMatcher(const EString& criteria, bool matchCase, bool wholeWordOnly, bool usingRegExp)
    : m_matchCase(matchCase), m_wholeWord(wholeWordOnly && !usingRegExp), m_regExp(usingRegExp),
      m_criteria(criteria)
{
    if (m_regExp) {
        auto pattern = std::make_unique<Pattern>();
        std::regex_constants::syntax_option_type flags =
            std::regex_constants::ECMAScript | std::regex_constants::multiline;
        if (!matchCase)
            flags |= std::regex_constants::icase;
        bool invalid = false;
        EString reason;
        RunOnEngineStack([&]() {
            try {
                // The polynomial engine keeps its recursion to the size of the pattern, whatever the length of
                // the text; it refuses back-references, which only the backtracking engine can match.
                try {
                    pattern->regex.assign(criteria, flags | std::regex_constants::__polynomial);
                } catch (const std::regex_error& error) {
                    if (error.code() != std::regex_constants::error_complexity)
                        throw;
                    pattern->regex.assign(criteria, flags);
                    pattern->backReference = true;
                }
            } catch (const std::regex_error& error) {
                invalid = true;
                reason = Widen(error.what());
            }
        });
        if (invalid) {
            EString text;
            text.Format(L"The regular expression %s is not valid: %s", criteria.c_str(), reason.c_str());
            throw ComError(E_INVALIDARG, text);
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

size_t TextMatcher::GetMaxBackReferenceText(size_t patternLength)
{
    return kEngineStack / kStackPerStep / (patternLength + 8);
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
    if (!m_pattern) {
        for (size_t i = 0; i < texts.size(); ++i)
            matches[i] = (m_wholeWord ? MatchesWholeWord(texts[i]) : MatchesLiteral(texts[i])) ? 1 : 0;
        return matches;
    }
    for (const EString& text : texts) {
        if (m_pattern->backReference && text.size() > GetMaxBackReferenceText(m_criteria.size())) {
            EString message;
            message.Format(L"A text of %u characters is too long to be searched with the regular expression %s",
                           static_cast<unsigned>(text.size()), m_criteria.c_str());
            throw ComError(E_FAIL, message);
        }
    }
    bool failed = false;
    EString reason;
    RunOnEngineStack([&]() {
        try {
            for (size_t i = 0; i < texts.size(); ++i)
                matches[i] = std::regex_search(texts[i].begin(), texts[i].end(), m_pattern->regex) ? 1 : 0;
        } catch (const std::regex_error& error) {
            failed = true;
            reason = Widen(error.what());
        }
    });
    if (failed) {
        EString message;
        message.Format(L"The regular expression %s cannot be searched for: %s", m_criteria.c_str(), reason.c_str());
        throw ComError(E_FAIL, message);
    }
    return matches;
}

bool TextMatcher::Matches(const EString& text) const
{
    return MatchAll(std::vector<EString>{text}).front() != 0;
}
