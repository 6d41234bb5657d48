/*
 * Decodes quoted-printable text. Decode splits the input at each LF and drops a CR before it. It
 * hands the rest of each line to DecodeLine, which appends the decoded bytes to one shared output
 * string and reports whether the line ended in a soft break; the line end is copied only when it
 * did not. DecodeWord decodes a single header word with no line handling. Both rely on HexValue
 * answering -1 for a non-hex character, so a malformed escape is copied unchanged.
 */
#include "kit/QuotedPrintable.h"

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Decodes the escapes of one line (without its line end) onto out; answers whether it ended in a soft break.
bool DecodeLine(std::string_view line, std::string& out)
{
    size_t end = line.size();
    // Blanks are trimmed before the soft-break test, so a line ending "=  " still joins the next
    // line.
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t'))
        --end;
    bool soft = end > 0 && line[end - 1] == '=';
    if (soft)
        --end;
    for (size_t i = 0; i < end; ++i) {
        char c = line[i];
        // The test uses end, so both digits must lie inside the trimmed content: "=4" at a line's
        // end is copied as "=4".
        if (c == '=' && i + 2 < end) {
            int hi = HexValue(line[i + 1]);
            int lo = HexValue(line[i + 2]);
            if (hi >= 0 && lo >= 0) {
                // For "=3D": 3 * 16 + 13 = 61, the byte '='.
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return soft;
}

} // namespace

QuotedPrintable::~QuotedPrintable() = default;

std::string QuotedPrintable::Decode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        size_t lf = text.find('\n', pos);
        size_t lineEnd = lf == std::string_view::npos ? text.size() : lf;
        size_t contentEnd = lineEnd;
        // The CR is left out of the content, so trimming and the soft-break test see the real last
        // character; it is copied back with the line end.
        if (contentEnd > pos && text[contentEnd - 1] == '\r')
            --contentEnd;
        bool soft = DecodeLine(text.substr(pos, contentEnd - pos), out);
        // A final line without LF has no line end to copy.
        if (lf == std::string_view::npos)
            break;
        if (!soft)
            out.append(text.substr(contentEnd, lf + 1 - contentEnd));
        pos = lf + 1;
    }
    return out;
}

std::string QuotedPrintable::DecodeWord(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '_') {
            out += ' ';
        } else if (c == '=' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}
