// Header fields of a mail message or body part (RFC 5322 syntax, RFC 2045 structured values, RFC 2047 encoded
// words). Values are kept as the 8-bit text of the message; decoding to UTF-16 is asked for explicitly.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct MimeField {
    std::string name;  // as written
    std::string value; // unfolded, without the blanks after the colon and at the end
};

class MimeHeader {
public:
    // Reads the fields at the start of an entity; answers the offset of its body: after the empty line that ends
    // the header, or at the first line that is not a field (a part that lacks the empty line), or at the end.
    // A leading mailbox "From " line is skipped.
    size_t Parse(std::string_view entity);

    const std::vector<MimeField>& Fields() const { return m_fields; }
    bool IsEmpty() const { return m_fields.empty(); }
    bool Has(std::string_view name) const;
    // The value of the first field of that name (case ignored); "" when there is none.
    std::string Get(std::string_view name) const;

    // A header value as text: encoded words (=?charset?B|Q?...?=) are decoded by their charset, the blanks
    // between adjacent encoded words dropped, other bytes read as UTF-8 when well-formed, else as ANSI.
    static std::wstring DecodeWords(std::string_view value);

    // The most fields one header may hold; further lines are skipped.
    static constexpr size_t kMaxFields = 4000;

private:
    std::vector<MimeField> m_fields;
};

// A structured field value such as a Content-Type: "text/plain; charset=\"utf-8\" (comment)".
class MimeFieldValue {
public:
    explicit MimeFieldValue(std::string_view value);

    // The main value before the first ';', lower case, without blanks or comments ("text/plain").
    const std::string& Value() const { return m_value; }
    // A parameter's value (name case ignored), quotes and escapes removed; "" when missing.
    std::string Parameter(std::string_view name) const;

private:
    std::string m_value;
    std::vector<std::pair<std::string, std::string>> m_parameters; // names lower case
};

// Case-insensitive equality of ASCII texts.
bool MimeEqualNoCase(std::string_view a, std::string_view b);
