/*
 * Tests HtmlText::ToPlainText, which turns HTML markup into plain text. Three tables of cases
 * cover how character references are decoded, how elements turn into line breaks and blanks, and
 * which content is dropped. CheckCases runs each table. A seeded random test then checks that any
 * mix of fragments gives a result no longer than its input, and that very deep unclosed nesting
 * finishes with the expected length.
 */
#include "kit/HtmlText.h"
#include <gtest/gtest.h>
#include <random>

namespace {

// One conversion to check: what labels the failure message, html is the input markup, and text is
// the exact expected output.
struct Case {
    const char* what;
    const wchar_t* html;
    const wchar_t* text;
};

// Checks every case in the half-open range [begin, end). The expected text is wrapped in
// std::wstring so that EXPECT_EQ compares contents rather than pointers.
void CheckCases(const Case* begin, const Case* end)
{
    for (const Case* c = begin; c != end; ++c)
        EXPECT_EQ(std::wstring(c->text), HtmlText::ToPlainText(c->html)) << c->what;
}

TEST(HtmlText, ReferencesAreDecoded)
{
    // Numeric references from 128 to 159 take the Windows-1252 character, so &#150; gives U+2013.
    // Zero, a surrogate, anything past U+10FFFF and a run of digits too long for any integer each
    // give one U+FFFD. Only some names are recognised without their semicolon, and a reference
    // that decodes to nothing stays as written.
    const Case cases[] = {
        {"the markup characters", L"&lt;b&gt; &amp; &quot;q&quot; &apos;a&apos;", L"<b> & \"q\" 'a'"},
        {"Latin-1 by name", L"Gr&uuml;&szlig;e &Eacute;t&eacute; &copy; &frac12;", L"Gr\u00fc\u00dfe \u00c9t\u00e9 \u00a9 \u00bd"},
        {"punctuation by name", L"a&mdash;b &ldquo;c&rdquo; &hellip; &euro;&trade;", L"a\u2014b \u201cc\u201d \u2026 \u20ac\u2122"},
        {"decimal and hexadecimal", L"&#65;&#x42;&#X43; &#8364; &#x1F600;", L"ABC \u20ac \U0001F600"},
        {"Windows-1252 numbers", L"&#150; &#147;x&#148; &#128;", L"\u2013 \u201cx\u201d \u20ac"},
        {"numbers that are no character", L"&#0;&#xD800;&#x110000;&#99999999999999999999;",
         L"\ufffd\ufffd\ufffd\ufffd"},
        {"the oldest names without their semicolon", L"a &amp b &lt c", L"a & b < c"},
        {"others need it", L"&eacute &copy", L"&eacute &copy"},
        {"unknown names and lone ampersands stay", L"&bogus; & &; &#; &#x;", L"&bogus; & &; &#; &#x;"},
        {"a soft hyphen is only a hint", L"hy&shy;phen", L"hyphen"},
    };
    CheckCases(std::begin(cases), std::end(cases));
}

TEST(HtmlText, MarkupBecomesLinesAndBlanks)
{
    // Runs of blanks collapse to one space, and blanks at the edges of a line go. A non-breaking
    // space comes out as an ordinary space that does not collapse. List items get "- ", and table
    // cells are joined by a blank with one line per row. Inside pre, \r\n becomes \n.
    const Case cases[] = {
        {"blanks collapse", L"  a \t\r\n  b   c  ", L"a b c"},
        {"inline elements join", L"<b>bold</b><i>it</i> <span class=x>s</span>", L"boldit s"},
        {"br breaks, twice leaves an empty line", L"a<br>b<br/><br />c", L"a\nb\n\nc"},
        {"blocks start lines", L"<div>a</div><div>b<p>c</p>d</div>", L"a\nb\nc\nd"},
        {"headings and paragraphs", L"<h2>Title</h2><p>one</p><p>two</p>", L"Title\none\ntwo"},
        {"empty lines of nbsp paragraphs, at most one", L"<p>a</p><p>&nbsp;</p><p>&nbsp;</p><p>b</p>", L"a\n\nb"},
        {"lists", L"<ul><li>one<li>two</ul><ol><li> three </li></ol>", L"- one\n- two\n- three"},
        {"tables", L"<table><tr><td>a</td><td>b</td></tr><tr><th>c</th><td> d </td></tr></table>", L"a b\nc d"},
        {"pre keeps its blanks and lines", L"<pre>  x  y\r\n\tz</pre>after", L"  x  y\n\tz\nafter"},
        {"nbsp keeps blanks", L"a&nbsp;&nbsp;b", L"a  b"},
        {"no empty lines at either end", L"<br><br><p>x</p><br><br>", L"x"},
        {"upper-case tags", L"<P>a</P><BR><DIV>b</DIV>", L"a\n\nb"},
    };
    CheckCases(std::begin(cases), std::end(cases));
}

TEST(HtmlText, WhatIsNotShownIsDropped)
{
    // Script content is dropped even when it contains tag-like text. An unclosed tag, comment or
    // script drops everything after it. Any < that does not start a tag name stays literal. The
    // nbsp inside <o:p> still makes its paragraph an empty line.
    const Case cases[] = {
        {"head, title, style", L"<html><head><title>T</title><style>p{color:red}</style><meta charset=x></head>"
                               L"<body>text</body></html>",
         L"text"},
        {"script, even with tags in it", L"a<script>if (x < y) document.write('<p>no</p>');</script>b", L"ab"},
        {"end tags in any case", L"<STYLE>x</Style >y", L"y"},
        {"comments and conditional blocks", L"a<!-- hidden -->b<!--[if mso]><xml><o:x/></xml><![endif]-->c", L"abc"},
        {"declarations", L"<!DOCTYPE html><?xml version=\"1.0\"?>x", L"x"},
        {"office namespaces", L"<p>a<o:p></o:p></p><p><o:p>&nbsp;</o:p></p><p>b</p>", L"a\n\nb"},
        {"text in a head without its end", L"<head><meta x=1>Hello <b>there</b>", L"Hello there"},
        {"a body element ends a head", L"<head><style>s</style><p>shown", L"shown"},
        {"quoted > in attributes", L"<a title=\"a > b\" href='x>y'>link</a>", L"link"},
        {"a < that starts no tag", L"1 < 2 <3 and a<>b", L"1 < 2 <3 and a<>b"},
        {"a tag cut off at the end", L"text<a href=\"x", L"text"},
        {"an open comment", L"text<!-- never closed <p>x</p>", L"text"},
        {"an open script", L"text<script>x = 1;", L"text"},
    };
    CheckCases(std::begin(cases), std::end(cases));
}

// Any input ends, and the text is never longer than the markup it came from.
TEST(HtmlText, AnyInputGivesAShorterText)
{
    // The fixed seed gives the same inputs on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    const wchar_t* pieces[] = {L"<",     L">",    L"&",       L";",    L"#",      L"x",     L"p",     L"li",
                               L"br",    L"/",    L"\"",      L"'",    L"=",      L" ",     L"\n",    L"<!--",
                               L"-->",   L"pre",  L"script",  L"amp",  L"nbsp",   L"&#",    L"1",     L"head",
                               L"td",    L"\u00e9", L"<style>", L"</",  L"&#x1F600;", L"<li>", L"<br>", L"a"};
    // Each round joins 0 to 59 pieces (random() % 60), so the empty input is among those tried.
    for (int round = 0; round < 3000; ++round) {
        std::wstring html;
        size_t count = random() % 60;
        for (size_t i = 0; i < count; ++i)
            html += pieces[random() % (sizeof(pieces) / sizeof(pieces[0]))];
        std::wstring text = HtmlText::ToPlainText(html);
        // ASSERT rather than EXPECT stops at the first input that breaks the bound and prints it.
        ASSERT_LE(text.size(), html.size()) << testing::PrintToString(html);
    }
    // Each repeat is 14 characters of markup and becomes the line "- &" of 3 characters plus a
    // newline. 100000 lines give 400000 characters, less the final newline that is trimmed.
    std::wstring deep;
    for (int i = 0; i < 100000; ++i)
        deep += L"<div><li>&amp;";
    EXPECT_EQ(400000u - 1, HtmlText::ToPlainText(deep).size()); // "- &" on each line
}

} // namespace
