// The platform's per-user data protection: bytes sealed so that only the same Windows user on the same machine
// can open them again. Never shows a prompt.
#pragma once
#include <string>
#include <string_view>

class DataProtection {
public:
    virtual ~DataProtection() = 0;

    // The sealed form of the bytes; false (sealed left empty) when the platform refuses.
    static bool Protect(std::string_view bytes, std::string& sealed);
    // The bytes back; false (bytes left empty) for anything that is not a sealed form this user can open.
    static bool Unprotect(std::string_view sealed, std::string& bytes);
};
