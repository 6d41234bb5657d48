// The quoted-printable transfer encoding of MIME bodies (RFC 2045 section 6.7), decoding only.
#pragma once
#include <string>
#include <string_view>

class QuotedPrintable {
public:
    virtual ~QuotedPrintable() = 0;

    // Decodes a body: "=XX" (either case) becomes that byte, "=" at the end of a line joins it to the next,
    // blanks at line ends are dropped, and any other "=" stays as it is. Line ends are kept as written.
    static std::string Decode(std::string_view text);

    // The "Q" form of encoded words in header fields (RFC 2047): as above, and "_" stands for a blank.
    static std::string DecodeWord(std::string_view text);
};
