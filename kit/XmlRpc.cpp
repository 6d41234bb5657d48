/*
 * Writes XML-RPC method calls whose parameters are all strings, and reads replies carrying one
 * scalar value or a fault. WriteCall checks the method name, escapes each parameter as UTF-8 XML
 * text, and builds the body in a local string, so body stays empty on failure. ReadReply refuses
 * oversized bodies, document types and invalid UTF-8. It then has Reader build an Element tree of
 * names, children and character data. From that tree it takes either fault/value/struct or
 * params/param/value, and ReadValue reduces the value to text, widened to UTF-16. Failures carry
 * FailureText's message; faults add the service's string and code.
 */
#include "kit/XmlRpc.h"
#include "kit/Charset.h"
#include <windows.h>
#include <cstdlib>

namespace kit {
namespace xmlrpc {

namespace {

// ---- Writing ---------------------------------------------------------------------------------------------------

bool IsPlainMethodName(std::string_view method)
{
    // Only letters, digits and _ . : / pass, so the name can be written into the body unescaped.
    if (method.empty())
        return false;
    for (char ch : method) {
        bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                  ch == '.' || ch == ':' || ch == '/';
        if (!ok)
            return false;
    }
    return true;
}

void AppendUtf8(std::string& out, unsigned long code)
{
    // The byte count follows the code point: 0xE9 gives 0xC3 0xA9, from 0xC0 | (0xE9 >> 6) and
    // 0x80 | (0xE9 & 0x3F).
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Characters XML 1.0 may carry.
bool IsXmlChar(unsigned long code)
{
    if (code == 0x9 || code == 0xA || code == 0xD)
        return true;
    if (code < 0x20)
        return false;
    // Surrogates are refused here; a valid pair has already been combined into one code point.
    if (code >= 0xD800 && code <= 0xDFFF)
        return false;
    if (code == 0xFFFE || code == 0xFFFF)
        return false;
    return code <= 0x10FFFF;
}

// The text escaped as XML character data; false for a character XML cannot carry.
bool AppendEscaped(std::string& out, const std::wstring& text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned long code = text[i];
        // A high surrogate needs a following low one: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600. A lone low surrogate fails in IsXmlChar.
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        // One such character makes the whole parameter unsendable, and WriteCall then leaves body
        // empty.
        if (!IsXmlChar(code))
            return false;
        switch (code) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        // A carriage return would be read back as a line feed.
        case '\r': out += "&#13;"; break;
        default: AppendUtf8(out, code); break;
        }
    }
    return true;
}

// ---- Reading ---------------------------------------------------------------------------------------------------

struct Element {
    std::string name;
    std::vector<Element> children;
    // Text on both sides of child elements is joined, so "a<b/>c" gives "ac"; CDATA content is
    // appended raw.
    std::string text; // the character data directly inside, in order, UTF-8
};

class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    // The root element; false when the text is not well-formed (failure says why).
    bool ReadDocument(Element& root)
    {
        // A UTF-8 byte order mark is skipped.
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF")
            m_pos = 3;
        // Read only when "<?xml" is followed by a blank, so "<?xml-stylesheet" is skipped by
        // SkipMisc as a processing instruction.
        if (m_text.substr(m_pos, 5) == "<?xml" && m_pos + 5 < m_text.size() &&
            IsSpace(m_text[m_pos + 5])) {
            if (!ReadDeclaration())
                return false;
        }
        if (!SkipMisc())
            return false;
        if (!ReadElement(root, 1))
            return false;
        if (!SkipMisc())
            return false;
        // Anything after the root but comments, processing instructions and blanks fails the
        // document.
        return m_pos == m_text.size() || Fail();
    }

private:
    static bool IsSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }
    static bool IsNameStart(char ch)
    {
        // Every byte from 0x80 up counts, so non-ASCII names pass as raw UTF-8 bytes unchecked.
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_' || ch == ':' ||
               (static_cast<unsigned char>(ch) >= 0x80);
    }
    static bool IsNameChar(char ch) { return IsNameStart(ch) || (ch >= '0' && ch <= '9') || ch == '-' || ch == '.'; }

    // Only answers false, so failing paths can end with return Fail(); no reason is stored.
    bool Fail() { return false; }
    bool AtEnd() const { return m_pos >= m_text.size(); }
    bool StartsWith(std::string_view s) const { return m_text.substr(m_pos, s.size()) == s; }
    void SkipSpace()
    {
        while (!AtEnd() && IsSpace(m_text[m_pos]))
            ++m_pos;
    }

    bool ReadName(std::string& name)
    {
        size_t start = m_pos;
        if (AtEnd() || !IsNameStart(m_text[m_pos]))
            return Fail();
        while (!AtEnd() && IsNameChar(m_text[m_pos]))
            ++m_pos;
        name.assign(m_text.substr(start, m_pos - start));
        return true;
    }

    // Skips past the terminator; false when it never comes.
    bool SkipPast(std::string_view terminator)
    {
        size_t found = m_text.find(terminator, m_pos);
        if (found == std::string_view::npos)
            return Fail();
        m_pos = found + terminator.size();
        return true;
    }

    // "<?xml version=... encoding=...?>": only UTF-8 (or its ASCII subset) is read.
    bool ReadDeclaration()
    {
        m_pos += 5;
        size_t end = m_text.find("?>", m_pos);
        if (end == std::string_view::npos)
            return Fail();
        std::string_view inside = m_text.substr(m_pos, end - m_pos);
        // The first "encoding" is taken and its quoted name upper-cased in ASCII, so "utf-8"
        // passes. A declaration without an encoding is accepted.
        size_t at = inside.find("encoding");
        if (at != std::string_view::npos) {
            size_t quote = inside.find_first_of("\"'", at);
            if (quote == std::string_view::npos)
                return Fail();
            size_t close = inside.find(inside[quote], quote + 1);
            if (close == std::string_view::npos)
                return Fail();
            std::string name(inside.substr(quote + 1, close - quote - 1));
            for (char& ch : name)
                ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
            if (name != "UTF-8" && name != "UTF8" && name != "US-ASCII" && name != "ASCII")
                return Fail();
        }
        m_pos = end + 2;
        return true;
    }

    // Blanks, comments and processing instructions outside the root element.
    bool SkipMisc()
    {
        for (;;) {
            SkipSpace();
            if (StartsWith("<!--")) {
                m_pos += 4;
                if (!SkipPast("-->"))
                    return false;
            } else if (StartsWith("<?")) {
                if (!SkipPast("?>"))
                    return false;
            } else if (StartsWith("<!")) {
                // Any other "<!" markup, including a document type, fails.
                return Fail();
            } else {
                return true;
            }
        }
    }

    bool ReadAttributes()
    {
        for (;;) {
            size_t before = m_pos;
            SkipSpace();
            if (AtEnd())
                return Fail();
            char ch = m_text[m_pos];
            if (ch == '>' || ch == '/')
                return true;
            // For example, "<a x="1"y="2">" fails here, because no blank precedes y.
            if (m_pos == before)
                return Fail(); // attributes are separated by blanks
            std::string name;
            if (!ReadName(name))
                return false;
            SkipSpace();
            if (AtEnd() || m_text[m_pos] != '=')
                return Fail();
            ++m_pos;
            SkipSpace();
            if (AtEnd() || (m_text[m_pos] != '"' && m_text[m_pos] != '\''))
                return Fail();
            char quote = m_text[m_pos++];
            std::string ignored;
            // Attribute values are checked for well-formed references, then dropped, since the
            // reply's structure uses none.
            if (!ReadCharacterData(ignored, quote))
                return false;
            if (AtEnd() || m_text[m_pos] != quote)
                return Fail();
            ++m_pos;
        }
    }

    // Character data up to the stop character or '<', with references resolved.
    bool ReadCharacterData(std::string& out, char stop)
    {
        while (!AtEnd()) {
            char ch = m_text[m_pos];
            if (ch == stop || ch == '<')
                return stop == '<' || ch == stop || Fail();
            if (ch != '&') {
                out += ch;
                ++m_pos;
                continue;
            }
            size_t end = m_text.find(';', m_pos);
            // A ';' more than 12 characters after the '&' fails before the reference is looked at.
            if (end == std::string_view::npos || end - m_pos > 12)
                return Fail();
            std::string_view ref = m_text.substr(m_pos + 1, end - m_pos - 1);
            m_pos = end + 1;
            if (ref == "lt") out += '<';
            else if (ref == "gt") out += '>';
            else if (ref == "amp") out += '&';
            else if (ref == "quot") out += '"';
            else if (ref == "apos") out += '\'';
            else if (ref.size() > 1 && ref[0] == '#') {
                // Only a lowercase 'x' marks hex: "&#x41;" and "&#65;" both give 'A', while
                // "&#X41;" fails on the 'X'.
                bool hex = ref[1] == 'x';
                std::string_view digits = ref.substr(hex ? 2 : 1);
                if (digits.empty())
                    return Fail();
                unsigned long code = 0;
                for (char d : digits) {
                    int v;
                    if (d >= '0' && d <= '9') v = d - '0';
                    else if (hex && d >= 'a' && d <= 'f') v = d - 'a' + 10;
                    else if (hex && d >= 'A' && d <= 'F') v = d - 'A' + 10;
                    else return Fail();
                    code = code * (hex ? 16 : 10) + static_cast<unsigned long>(v);
                    // Checked after each digit, so code never grows past 0x10FFFF * 16 + 15 and
                    // cannot overflow.
                    if (code > 0x10FFFF)
                        return Fail();
                }
                if (!IsXmlChar(code))
                    return Fail();
                AppendUtf8(out, code);
            } else {
                return Fail(); // no other entity exists without a document type
            }
        }
        // End of input is normal for element text, and ReadElement then fails on the unclosed
        // element; in an attribute it fails here.
        return stop == '<' || Fail();
    }

    bool ReadElement(Element& element, int depth)
    {
        // kMaxDepth bounds the recursion, so deeply nested input cannot exhaust the stack.
        if (depth > kMaxDepth)
            return Fail();
        if (AtEnd() || m_text[m_pos] != '<')
            return Fail();
        ++m_pos;
        if (!ReadName(element.name) || !ReadAttributes())
            return false;
        if (StartsWith("/>")) {
            m_pos += 2;
            return true;
        }
        // Reached when a '/' is not followed by '>', as in "<a/ >".
        if (m_text[m_pos] != '>')
            return Fail();
        ++m_pos;
        for (;;) {
            if (!ReadCharacterData(element.text, '<'))
                return false;
            if (AtEnd())
                return Fail();
            if (StartsWith("</")) {
                m_pos += 2;
                std::string name;
                // The end tag must repeat the start tag's name exactly; blanks may precede its
                // '>'.
                if (!ReadName(name) || name != element.name)
                    return Fail();
                SkipSpace();
                if (AtEnd() || m_text[m_pos] != '>')
                    return Fail();
                ++m_pos;
                return true;
            }
            if (StartsWith("<!--")) {
                m_pos += 4;
                if (!SkipPast("-->"))
                    return false;
            } else if (StartsWith("<![CDATA[")) {
                m_pos += 9;
                size_t end = m_text.find("]]>", m_pos);
                if (end == std::string_view::npos)
                    return Fail();
                element.text.append(m_text.substr(m_pos, end - m_pos));
                m_pos = end + 3;
            } else if (StartsWith("<?")) {
                if (!SkipPast("?>"))
                    return false;
            } else if (StartsWith("<!")) {
                return Fail();
            } else {
                // The child is added first and then filled in place.
                element.children.emplace_back();
                if (!ReadElement(element.children.back(), depth + 1))
                    return false;
            }
        }
    }

    std::string_view m_text;
    size_t m_pos = 0;
};

bool IsBlank(const std::string& text)
{
    for (char ch : text)
        if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n')
            return false;
    return true;
}

std::string Trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The one child element of the element with that name; null when it has other children or other text.
const Element* OnlyChild(const Element& element, const char* name)
{
    // Blank text around the single child is allowed, since indented replies carry it.
    if (element.children.size() != 1 || element.children[0].name != name || !IsBlank(element.text))
        return nullptr;
    return &element.children[0];
}

// A value's scalar as UTF-8 text.
Failure ReadValue(const Element& value, std::string& text)
{
    if (value.children.empty()) {
        // Kept untrimmed, as is string text below.
        text = value.text; // an untyped value is a string
        return Failure::None;
    }
    if (value.children.size() != 1 || !IsBlank(value.text))
        return Failure::Malformed;
    const Element& typed = value.children[0];
    if (typed.name == "struct" || typed.name == "array")
        return Failure::NoValue;
    if (!typed.children.empty())
        return Failure::Malformed;
    if (typed.name == "string" || typed.name == "base64") {
        // base64 is not decoded; the caller gets the encoded text.
        text = typed.text;
        return Failure::None;
    }
    if (typed.name == "nil") {
        text.clear();
        return Failure::None;
    }
    static const char* const scalars[] = {"i4", "int", "i8", "boolean", "double", "dateTime.iso8601"};
    for (const char* name : scalars) {
        if (typed.name == name) {
            // Numbers, booleans and dates are trimmed but not checked.
            text = Trimmed(typed.text);
            return Failure::None;
        }
    }
    return Failure::Malformed;
}

std::wstring Widen(const std::string& utf8)
{
    return Charset::Decode(utf8, CP_UTF8);
}

// Service text for a message: control characters become blanks and it is cut to a readable length.
std::wstring Printable(const std::wstring& text)
{
    std::wstring out;
    for (wchar_t ch : text) {
        // Text longer than kMaxFaultText characters is cut there and marked with "...".
        if (out.size() >= kMaxFaultText) {
            out += L"...";
            break;
        }
        // Tabs, line breaks and other control characters become blanks, so a multi-line fault
        // string reads as one line.
        out += (ch < 0x20 || ch == 0x7F) ? L' ' : ch;
    }
    size_t last = out.find_last_not_of(L' ');
    out.erase(last == std::wstring::npos ? 0 : last + 1);
    size_t first = out.find_first_not_of(L' ');
    out.erase(0, first == std::wstring::npos ? out.size() : first);
    return out;
}

Reply Failed(Failure failure)
{
    Reply reply;
    reply.failure = failure;
    reply.text = FailureText(failure);
    return reply;
}

Reply ReadFault(const Element& fault)
{
    Reply reply = Failed(Failure::Fault);
    const Element* value = OnlyChild(fault, "value");
    const Element* members = value ? OnlyChild(*value, "struct") : nullptr;
    if (!members)
        return Failed(Failure::Malformed);
    std::wstring faultString;
    for (const Element& member : members->children) {
        if (member.name != "member")
            return Failed(Failure::Malformed);
        const Element* name = nullptr;
        const Element* memberValue = nullptr;
        // When a member holds several name or value elements, the last of each counts.
        for (const Element& part : member.children) {
            if (part.name == "name")
                name = &part;
            else if (part.name == "value")
                memberValue = &part;
        }
        if (!name || !memberValue)
            return Failed(Failure::Malformed);
        std::string text;
        // A member whose value is not a scalar is skipped instead of failing the reply.
        if (ReadValue(*memberValue, text) != Failure::None)
            continue;
        if (name->text == "faultString")
            faultString = Printable(Widen(text));
        else if (name->text == "faultCode")
            reply.faultCode = std::atoi(text.c_str());
    }
    // A faultString of "Bad login" and faultCode 4 give the generic fault text followed by " Bad
    // login (4)".
    if (!faultString.empty())
        reply.text += L" " + faultString;
    if (reply.faultCode != 0)
        reply.text += L" (" + std::to_wstring(reply.faultCode) + L")";
    return reply;
}

} // namespace

bool WriteCall(std::string_view method, const std::vector<std::wstring>& params, std::string& body)
{
    body.clear();
    if (!IsPlainMethodName(method))
        return false;
    // Every parameter is sent as a string, whatever its content.
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<methodCall><methodName>";
    out.append(method);
    out += "</methodName><params>";
    for (const std::wstring& param : params) {
        out += "<param><value><string>";
        if (!AppendEscaped(out, param))
            return false;
        out += "</string></value></param>";
    }
    out += "</params></methodCall>\r\n";
    body.swap(out);
    return true;
}

Reply ReadReply(std::string_view body)
{
    // Compared in bytes, before any parsing.
    if (body.size() > kMaxReplyBytes)
        return Failed(Failure::TooLarge);
    // Refused before reading, wherever it stands: a declaration could define entities that expand without end
    // or reach outside the reply.
    if (body.find("<!DOCTYPE") != std::string_view::npos || body.find("<!ENTITY") != std::string_view::npos)
        return Failed(Failure::DocumentType);
    if (!Charset::IsValidUtf8(body))
        return Failed(Failure::Malformed);
    Element root;
    Reader reader(body);
    if (!reader.ReadDocument(root) || root.name != "methodResponse")
        return Failed(Failure::Malformed);
    // The response must hold exactly one child, either fault or params, with only blanks beside
    // it.
    if (root.children.size() != 1 || !IsBlank(root.text))
        return Failed(Failure::Malformed);
    if (root.children[0].name == "fault")
        return ReadFault(root.children[0]);
    const Element* param = OnlyChild(root, "params");
    // Exactly one param holding exactly one value; zero or several params give Malformed.
    param = param ? OnlyChild(*param, "param") : nullptr;
    const Element* value = param ? OnlyChild(*param, "value") : nullptr;
    if (!value)
        return Failed(Failure::Malformed);
    std::string text;
    Failure failure = ReadValue(*value, text);
    if (failure != Failure::None)
        return Failed(failure);
    Reply reply;
    // Numbers and booleans come back as text too; parsing them is left to the caller.
    reply.value = Widen(text);
    return reply;
}

std::wstring FailureText(Failure failure)
{
    switch (failure) {
    case Failure::None: return std::wstring();
    case Failure::Address: return L"The service address is not usable: it must begin with https://.";
    case Failure::Parameter: return L"A value to send holds a character that cannot be sent.";
    case Failure::Connection: return L"The service cannot be reached.";
    case Failure::Certificate: return L"The service's certificate is not valid.";
    case Failure::Timeout: return L"The service did not answer in time.";
    case Failure::Redirect: return L"The service answered with a redirect, which is not followed.";
    case Failure::Status: return L"The service answered with an error.";
    case Failure::TooLarge: return L"The service's reply is too long.";
    case Failure::CutShort: return L"The service's reply was cut short.";
    case Failure::DocumentType: return L"The service's reply declares a document type, which is not accepted.";
    case Failure::Malformed: return L"The service's reply cannot be read.";
    case Failure::NoValue: return L"The service's reply holds no single value.";
    case Failure::Fault: return L"The service reported an error.";
    }
    // Reached only for a value that no case names.
    return std::wstring();
}

} // namespace xmlrpc
} // namespace kit
