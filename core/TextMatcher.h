// The text test of the search: does a name or a description match what the user typed, with the options of
// the find dialog (match case, whole word only, regular expression).
//
// Without the regular-expression option the text is taken literally, and every blank in it stands for any run
// of characters ("plan review" matches "plan the weekly review"). With whole word only, the text (blanks
// included) must stand between separators (white space and , . ( ) : ? ! + - [ ]) or the ends of a line. Both
// are matched by hand. With the regular-expression option the text is an ECMAScript pattern with multi-line
// anchors; the whole-word option then has no effect. Case is folded by the system's upper-case mapping.
//
// Regular expressions run on the calling thread with an engine that keeps its own stack and gives up past a
// limit of work grown from the length of the text and of the pattern: a pattern that would take too long, or
// is nested too deeply to be read, is reported as too complex (like an invalid one) and never hangs the window.
#pragma once
#include <memory>
#include <vector>
#include "core/EString.h"

class TextMatcher {
public:
    // A regular expression that is not valid raises E_INVALIDARG with the reason.
    TextMatcher(const EString& criteria, bool matchCase, bool wholeWordOnly, bool usingRegExp);
    TextMatcher(const TextMatcher&) = delete;
    TextMatcher& operator=(const TextMatcher&) = delete;
    virtual ~TextMatcher();

    // Whether the text matches; a pattern too complex for the text raises E_INVALIDARG.
    bool Matches(const EString& text) const;
    // One flag per text, in order: 1 when it matches.
    std::vector<char> MatchAll(const std::vector<EString>& texts) const;

    // The system's upper-case mapping of every character (a table made once from CharUpperBuffW).
    static wchar_t Fold(wchar_t ch);
    static EString Fold(const EString& text);
    // White space as the regular expressions of scripts know it, and , . ( ) : ? ! + - [ ].
    static bool IsWordSeparator(wchar_t ch);

private:
    struct Pattern;

    bool MatchesLiteral(const EString& text) const;
    bool MatchesWholeWord(const EString& text) const;

    bool m_matchCase;
    bool m_wholeWord;
    bool m_regExp;
    EString m_criteria;
    // The literal pieces between blanks (folded unless case matters); the whole text for whole words.
    std::vector<EString> m_pieces;
    std::unique_ptr<Pattern> m_pattern;
};
