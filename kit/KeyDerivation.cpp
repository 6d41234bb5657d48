/*
 * Derives a key with PBKDF2 over HMAC-SHA-256 through the platform's CNG functions, opening and
 * closing a provider on each call and handing the output over only on success.
 */
#include "kit/KeyDerivation.h"
#include <windows.h>
#include <bcrypt.h>

KeyDerivation::~KeyDerivation() = default;

bool KeyDerivation::Pbkdf2Sha256(std::string_view secret, std::string_view salt, unsigned long rounds, size_t length,
                                 std::string& key)
{
    // Cleared first so every false return leaves key empty.
    key.clear();
    if (rounds == 0 || length == 0)
        return false;
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    // The HMAC flag is needed because PBKDF2 uses the provider as its keyed hash.
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr,
                                                    BCRYPT_ALG_HANDLE_HMAC_FLAG)))
        return false;
    std::string out(length, '\0');
    NTSTATUS status = BCryptDeriveKeyPBKDF2(
        algorithm, reinterpret_cast<PUCHAR>(const_cast<char*>(secret.data())), static_cast<ULONG>(secret.size()),
        reinterpret_cast<PUCHAR>(const_cast<char*>(salt.data())), static_cast<ULONG>(salt.size()), rounds,
        reinterpret_cast<PUCHAR>(&out[0]), static_cast<ULONG>(out.size()), 0);
    BCryptCloseAlgorithmProvider(algorithm, 0);
    if (!BCRYPT_SUCCESS(status))
        return false;
    key.swap(out);
    return true;
}
