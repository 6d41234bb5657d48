// A MIME message read from memory (RFC 2045-2049): header fields, nested multiparts, transfer decoding and the
// text of body parts by their declared charset. The reader takes any bytes: nesting, part count and boundary
// lengths are limited, and a damaged structure ends the part it is found in rather than the reading.
#pragma once
#include "kit/MimeHeader.h"
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class MimePart {
public:
    MimePart() = default;
    virtual ~MimePart() = default;
    MimePart(const MimePart&) = delete;
    MimePart& operator=(const MimePart&) = delete;

    const MimeHeader& Header() const { return m_header; }
    // The media type and subtype, lower case ("text", "plain"). A part without a usable Content-Type is
    // text/plain (message/rfc822 inside a multipart/digest).
    const std::string& MediaType() const { return m_type; }
    const std::string& SubType() const { return m_subType; }
    bool IsMultipart() const { return m_type == "multipart"; }
    // A parameter of the Content-Type field ("charset", "boundary", "name"); "" when missing.
    std::string Parameter(std::string_view name) const;

    // The body after transfer decoding (base64, quoted-printable; others as they stand); empty for multiparts.
    const std::string& Content() const { return m_content; }
    // The content as text in its declared charset; in the ANSI code page when none is declared or it is
    // unknown here.
    std::wstring Text() const;

    // The parts of a multipart, in order.
    const std::vector<std::unique_ptr<MimePart>>& Parts() const { return m_parts; }

    static constexpr int kMaxDepth = 16;      // multiparts nested deeper keep no parts
    static constexpr size_t kMaxParts = 1000; // parts in one message beyond these are dropped
    static constexpr size_t kMaxBoundary = 200;

protected:
    // Reads one entity (header and body). budget counts the parts the message may still hold.
    void Parse(std::string_view entity, int depth, std::string_view defaultType, size_t& budget);
    void Clear();

private:
    void SetType(std::string_view value);
    static std::vector<std::string_view> SplitMultipart(std::string_view body, std::string_view boundary);

    MimeHeader m_header;
    std::string m_type = "text";
    std::string m_subType = "plain";
    std::string m_contentType; // the raw field, for its parameters
    std::string m_content;
    std::vector<std::unique_ptr<MimePart>> m_parts;
};

class MimeMessage : public MimePart {
public:
    // Reads a message from bytes. False, leaving an empty message, when the bytes start with no header field
    // at all (they are not a message).
    bool Load(const char* data, size_t size);

    // The first field of that name as written (8-bit, unfolded); "" when missing.
    std::string GetField(std::string_view name) const { return Header().Get(name); }
    // The Subject field as text, encoded words decoded.
    std::wstring GetSubject() const;
    // Every part that is not a multipart, depth first, in order (the message itself when it is not one).
    std::vector<const MimePart*> GetBodyParts() const;
};
