// Slow one-way functions from the platform's cryptography, for values that must not let a guess be tested quickly.
#pragma once
#include <string>
#include <string_view>

class KeyDerivation {
public:
    virtual ~KeyDerivation() = 0;

    // PBKDF2 with HMAC-SHA-256 (RFC 8018) of the secret and the salt over the given rounds, length bytes long.
    // False (key left empty) when the platform cannot compute it.
    static bool Pbkdf2Sha256(std::string_view secret, std::string_view salt, unsigned long rounds, size_t length,
                             std::string& key);
};
