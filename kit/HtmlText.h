// The readable text of an HTML document, as mail programs send it: what a reader sees, without markup.
#pragma once
#include <string>
#include <string_view>

class HtmlText {
public:
    virtual ~HtmlText() = 0;

    // Tags and comments are dropped, and so is the content of the head and of the style, script, title and
    // xml elements. Character references are decoded (named, decimal and hexadecimal). Runs of blanks and
    // line ends in the source become one blank, except inside pre. br and the starts and ends of block
    // elements (paragraphs, divisions, headings, list items, table rows ...) become line ends; list items
    // start with "- "; table cells are parted by a blank. Lines lose their trailing blanks, at most one empty
    // line stands between two others, and there is none at either end. Line ends are "\n". Takes any input in
    // linear time; the text is never longer than the input.
    static std::wstring ToPlainText(std::wstring_view html);

    // The character a reference stands for, read at pos (just after its "&"): pos moves past the reference
    // and its ";". False, with pos unchanged, when no known reference starts there.
    static bool DecodeReference(std::wstring_view html, size_t& pos, std::wstring& out);
};
