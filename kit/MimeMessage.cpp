/*
 * Builds a tree of MIME parts from message bytes. MimeMessage::Load first checks that the bytes
 * begin with a header. MimePart::Parse then reads each entity's header and sets its media type. A
 * multipart body is split on its boundary and each piece parsed as a child, while a leaf body is
 * transfer-decoded into m_content. One budget counter passes by reference through the whole
 * recursion, so the part limit holds per message rather than per multipart; GetBodyParts flattens
 * the leaves with CollectLeaves.
 */
#include "kit/MimeMessage.h"
#include "kit/Base64.h"
#include "kit/Charset.h"
#include "kit/QuotedPrintable.h"

namespace {

std::string Lower(std::string_view s)
{
    std::string out;
    // ASCII-only lowering, enough for the transfer-encoding token.
    for (char c : s)
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return out;
}

std::string_view Trim(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

void CollectLeaves(const MimePart& part, std::vector<const MimePart*>& out)
{
    // Depth first in child order; a multipart with no children adds nothing.
    if (!part.IsMultipart()) {
        out.push_back(&part);
        return;
    }
    for (const auto& child : part.Parts())
        CollectLeaves(*child, out);
}

} // namespace

std::string MimePart::Parameter(std::string_view name) const
{
    // The stored raw field is parsed again on each call.
    return MimeFieldValue(m_contentType).Parameter(name);
}

std::wstring MimePart::Text() const
{
    return Charset::DecodeNamed(m_content, Parameter("charset"));
}

void MimePart::Clear()
{
    // Parse calls this first, so a part read twice keeps no fields, content or children of the
    // earlier read.
    m_header = MimeHeader();
    m_type = "text";
    m_subType = "plain";
    m_contentType.clear();
    m_content.clear();
    m_parts.clear();
}

void MimePart::SetType(std::string_view value)
{
    MimeFieldValue v(value);
    const std::string& full = v.Value();
    size_t slash = full.find('/');
    // "text", "/plain" and "text/" all fall back to text/plain.
    if (slash == std::string::npos || slash == 0 || slash + 1 == full.size()) {
        m_type = "text";
        m_subType = "plain";
        return;
    }
    m_type = full.substr(0, slash);
    m_subType = full.substr(slash + 1);
}

std::vector<std::string_view> MimePart::SplitMultipart(std::string_view body, std::string_view boundary)
{
    // Delimiter lines begin with "--" and the boundary. Whatever follows on such a line (blanks, the closing
    // "--", or junk in a damaged message) it ends the part before it. The line break before a delimiter
    // belongs to the delimiter.
    std::vector<std::string_view> parts;
    std::string delimiter = "--";
    delimiter.append(boundary);
    // For "--b\r\nA\r\n--b--" the first delimiter sets partStart to 5. The second, at 8, trims the
    // CRLF at 6..7 and yields "A", and the "--" at 11 closes.
    size_t partStart = std::string_view::npos; // npos: still in the preamble
    size_t pos = 0;
    while (pos < body.size()) {
        size_t lf = body.find('\n', pos);
        size_t next = lf == std::string_view::npos ? body.size() : lf + 1;
        // pos is always a line start, so a delimiter is recognised only at the start of a line.
        if (body.compare(pos, delimiter.size(), delimiter) == 0) {
            if (partStart != std::string_view::npos) {
                size_t end = pos;
                if (end > partStart && body[end - 1] == '\n')
                    --end;
                if (end > partStart && body[end - 1] == '\r')
                    --end;
                parts.push_back(body.substr(partStart, end - partStart));
            }
            // The full delimiter matched, so pos + delimiter.size() lies within the body.
            if (body.compare(pos + delimiter.size(), 2, "--") == 0)
                return parts; // the closing delimiter; the epilogue is ignored
            partStart = next;
        }
        pos = next;
    }
    // No closing delimiter: the last part runs to the end.
    if (partStart != std::string_view::npos && partStart <= body.size())
        parts.push_back(body.substr(partStart));
    return parts;
}

void MimePart::Parse(std::string_view entity, int depth, std::string_view defaultType, size_t& budget)
{
    Clear();
    size_t bodyStart = m_header.Parse(entity);
    std::string_view body = entity.substr(bodyStart);
    m_contentType = m_header.Get("Content-Type");
    // A missing field takes defaultType; an unusable one becomes text/plain in SetType.
    SetType(m_contentType.empty() ? defaultType : std::string_view(m_contentType));

    if (IsMultipart()) {
        std::string boundary = Parameter("boundary");
        // RFC 2046 allows at most 70 characters; longer ones are tolerated up to a limit, empty ones are not.
        if (boundary.empty() || boundary.size() > kMaxBoundary || depth >= kMaxDepth)
            return;
        std::string_view childDefault = m_subType == "digest" ? "message/rfc822" : "text/plain";
        for (std::string_view text : SplitMultipart(body, boundary)) {
            // The counter is shared with nested calls, so grandchildren use it up too; once it is
            // 0 the remaining pieces are dropped.
            if (budget == 0)
                break;
            --budget;
            auto child = std::make_unique<MimePart>();
            child->Parse(text, depth + 1, childDefault, budget);
            m_parts.push_back(std::move(child));
        }
        return;
    }

    // Trimming and lowering let " Base64 " match.
    std::string encoding = Lower(Trim(m_header.Get("Content-Transfer-Encoding")));
    if (encoding == "base64")
        m_content = Base64::DecodeLenient(body);
    else if (encoding == "quoted-printable")
        m_content = QuotedPrintable::Decode(body);
    else
        m_content.assign(body); // 7bit, 8bit, binary and unknown encodings stand as they are
}

bool MimeMessage::Load(const char* data, size_t size)
{
    // Null data reads as empty, which has no fields and gives false.
    std::string_view text(data ? data : "", data ? size : 0);
    MimeHeader probe;
    // The probe rejects bytes whose first line is not a field, such as bytes starting with an
    // empty line.
    probe.Parse(text);
    if (probe.IsEmpty()) {
        Clear();
        return false;
    }
    size_t budget = kMaxParts;
    // Parse reads the header again for the message itself.
    Parse(text, 0, "text/plain", budget);
    return true;
}

std::wstring MimeMessage::GetSubject() const
{
    return MimeHeader::DecodeWords(GetField("Subject"));
}

std::vector<const MimePart*> MimeMessage::GetBodyParts() const
{
    std::vector<const MimePart*> parts;
    CollectLeaves(*this, parts);
    return parts;
}
