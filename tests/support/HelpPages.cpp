/*
 * Turns the help pages beside the test executable into the text a reader sees. PageHtml reads a
 * page's UTF-8 bytes through ReadFileBytes and widens them. TextOf then drops tags, turns block
 * tags into breaks, decodes known entities and folds white space into single blanks. HelpPageText
 * applies TextOf to everything from the body tag on, while HelpPageTable finds one table by its id
 * and applies TextOf to each cell.
 */
#include "support/HelpPages.h"
#include <windows.h>
#include <algorithm>
#include <cwctype>
#include "support/Sandbox.h"

namespace testing_support {

namespace {

// The named entities the pages use; any other is kept as written, so a test that meets one fails visibly.
const struct {
    const wchar_t* name;
    wchar_t character;
} kEntities[] = {{L"amp", L'&'},         {L"lt", L'<'},           {L"gt", L'>'},      {L"quot", L'"'},
                 {L"apos", L'\''},       {L"nbsp", L' '},         {L"hellip", 0x2026}, {L"middot", 0x00B7},
                 {L"ndash", 0x2013},     {L"mdash", 0x2014},      {L"rarr", 0x2192},  {L"times", 0x00D7}};

// The character an entity (the text between '&' and ';') stands for; 0 when it is not known.
wchar_t EntityCharacter(const std::wstring& entity)
{
    // A numeric reference, decimal or hex: "#38" and "#x26" both give '&'. Digits wcstoul cannot
    // read give 0, so such a reference counts as unknown and stays as written.
    if (entity.size() > 1 && entity[0] == L'#') {
        bool hex = entity[1] == L'x' || entity[1] == L'X';
        return static_cast<wchar_t>(std::wcstoul(entity.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10));
    }
    // Names match the table exactly, so case matters: "AMP" is unknown.
    for (const auto& known : kEntities)
        if (entity == known.name)
            return known.character;
    return 0;
}

// The name is taken by value and lowered, so "<BR>" and "<br>" both count as blocks.
bool IsBlock(std::wstring tag)
{
    for (wchar_t& c : tag)
        c = static_cast<wchar_t>(std::towlower(c));
    for (const wchar_t* block : {L"p", L"br", L"li", L"ul", L"ol", L"td", L"th", L"tr", L"table", L"div", L"h1", L"h2",
                                 L"h3", L"h4", L"body", L"img"})
        if (tag == block)
            return true;
    return false;
}

std::wstring Widen(const std::string& bytes)
{
    // MultiByteToWideChar treats a zero length as an error, so empty input is answered here.
    if (bytes.empty())
        return std::wstring();
    // This call only measures the UTF-16 length, which sizes the buffer the second call fills.
    int length = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], length);
    return text;
}

std::wstring PageHtml(const std::wstring& page)
{
    // A page that cannot be read gives no bytes, and so an empty text.
    return Widen(ReadFileBytes(ExecutableFolder() + L"\\help\\" + page));
}

// The text of a piece of a page as a reader sees it (HelpPageText).
std::wstring TextOf(const std::wstring& html)
{
    std::wstring text;
    for (size_t i = 0; i < html.size(); ++i) {
        wchar_t c = html[i];
        if (c == L'<') {
            size_t end = html.find(L'>', i);
            // A '<' with no closing '>' drops the rest of the input.
            if (end == std::wstring::npos)
                break;
            // A tag inside a sentence (<span>, <code>, <a>, ...) joins its text to the words around it; one that
            // ends a block stands for a break.
            size_t nameStart = html[i + 1] == L'/' ? i + 2 : i + 1;
            size_t nameEnd = nameStart;
            while (nameEnd < end && std::iswalnum(html[nameEnd]))
                ++nameEnd;
            bool block = IsBlock(html.substr(nameStart, nameEnd - nameStart));
            i = end;
            if (!block)
                continue;
            // The blank is folded with its neighbours below: "<p>a</p>\n<p>b</p>" gives "a b",
            // while "x<b>y</b>z" gives "xyz".
            c = L' ';
        } else if (c == L'&') {
            size_t end = html.find(L';', i);
            // Without a ';' or with an unknown name the '&' stays an ordinary character and the
            // text after it is read as usual.
            wchar_t character = end == std::wstring::npos ? 0 : EntityCharacter(html.substr(i + 1, end - i - 1));
            if (character) {
                c = character;
                i = end;
            }
        }
        // Decoded entities pass this test too, so "&nbsp;" folds into the blanks around it;
        // leading white space is never added, since text is still empty.
        if (std::iswspace(c)) {
            if (!text.empty() && text.back() != L' ')
                text += L' ';
            continue;
        }
        text += c;
    }
    // A break or white space at the end leaves a trailing blank.
    while (!text.empty() && text.back() == L' ')
        text.pop_back();
    return text;
}

} // namespace

std::wstring HelpPageText(const std::wstring& page)
{
    std::wstring html = PageHtml(page);
    // Head, title and styles before the body are cut; with no "<body" the whole file is read.
    size_t body = html.find(L"<body");
    if (body != std::wstring::npos)
        html.erase(0, body);
    return TextOf(html);
}

std::vector<std::vector<std::wstring>> HelpPageTable(const std::wstring& page, const std::wstring& id)
{
    std::vector<std::vector<std::wstring>> rows;
    std::wstring html = PageHtml(page);
    // Searching a lowered copy makes tags case-insensitive; towlower maps one character to one, so
    // positions found here are valid in html, whose cell text keeps its case.
    std::wstring lower = html;
    for (wchar_t& c : lower)
        c = static_cast<wchar_t>(std::towlower(c));
    size_t start = lower.find(L"<table id=\"" + id + L"\"");
    if (start == std::wstring::npos)
        return rows;
    size_t end = lower.find(L"</table>", start);
    if (end == std::wstring::npos)
        return rows;
    // Each row runs from its "<tr" to the next "<tr" or the table's end; a row without cells still
    // adds an empty vector. A failed find gives npos, beyond end, which ends the loop.
    for (size_t row = lower.find(L"<tr", start); row < end; ) {
        size_t next = std::min(lower.find(L"<tr", row + 3), end);
        std::vector<std::wstring> cells;
        for (size_t cell = row; ; ) {
            // Whichever cell kind comes first; npos for a missing kind loses the min.
            size_t td = std::min(lower.find(L"<td", cell), lower.find(L"<th", cell));
            if (td >= next)
                break;
            size_t open = html.find(L'>', td);
            // The cell ends at its closing tag, or at the row's end when that tag is left out.
            size_t close = std::min({lower.find(L"</td", open), lower.find(L"</th", open), next});
            cells.push_back(TextOf(html.substr(open + 1, close - open - 1)));
            cell = close;
        }
        rows.push_back(cells);
        row = next;
    }
    return rows;
}

} // namespace testing_support
