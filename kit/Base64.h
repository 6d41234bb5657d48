// Base64 after RFC 4648 (standard alphabet, '=' padding). Encoding never breaks lines. Two decoders: a strict one
// for values the program stored or exchanges itself, and the lenient one that MIME bodies need.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

class Base64 {
public:
    virtual ~Base64() = 0;

    // The Base64 text of the bytes, one line, padded.
    static std::string Encode(const void* data, size_t size);
    static std::string Encode(std::string_view bytes) { return Encode(bytes.data(), bytes.size()); }

    // Strict decoding: the text must consist of groups of four alphabet characters, the last one padded with
    // '=' as needed. Returns false, leaving bytes empty, for anything else (an empty text decodes to nothing).
    static bool Decode(std::string_view text, std::string& bytes);

    // MIME decoding (RFC 2045): characters outside the alphabet (line breaks, blanks, junk) are skipped, the
    // first '=' ends the data, and an incomplete last group gives the whole bytes it holds. Never fails.
    static std::string DecodeLenient(std::string_view text);

    // The wide forms used for settings and web parameters: the Base64 text of the UTF-16LE bytes of a text,
    // and back. DecodeText fails for text that is not strict Base64 or whose byte count is odd.
    static std::wstring EncodeText(const std::wstring& text);
    static bool DecodeText(const std::wstring& base64, std::wstring& text);
};
