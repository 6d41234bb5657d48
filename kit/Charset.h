// Character sets of mail: MIME charset names to Windows code pages, and 8-bit text to UTF-16 by code page.
#pragma once
#include <string>
#include <string_view>
#include <windows.h>

class Charset {
public:
    virtual ~Charset() = 0;

    // Code pages the platform converter does not handle itself; this class decodes them.
    static constexpr UINT kUtf16LE = 1200;
    static constexpr UINT kUtf16BE = 1201;

    // The code page of a MIME or IANA charset name (case ignored, blanks and quotes around it too); 0 when the
    // name is empty, unknown, or names a code page this system cannot convert.
    static UINT CodePageOf(std::string_view name);

    // Whether the code page can be decoded here.
    static bool IsUsable(UINT codePage);

    // The bytes as text of the code page; CP_ACP for the user's ANSI code page. A code page that cannot be
    // used falls back to the ANSI code page. Bytes that are invalid in the code page become U+FFFD (UTF-8) or
    // whatever the platform's converter makes of them; never fails.
    static std::wstring Decode(std::string_view bytes, UINT codePage);

    // The bytes as declared by a charset name; the ANSI code page when the name is empty or unknown.
    static std::wstring DecodeNamed(std::string_view bytes, std::string_view charsetName);

    // True when the bytes are well-formed UTF-8 (plain ASCII included).
    static bool IsValidUtf8(std::string_view bytes);

    // Bytes with no declared charset, as in raw mail header fields: UTF-8 when they are well-formed UTF-8
    // (it is practically never accidental), else the ANSI code page.
    static std::wstring DecodeUndeclared(std::string_view bytes);
};
