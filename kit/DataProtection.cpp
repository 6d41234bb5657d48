/*
 * Seals and unseals bytes with the platform's per-user data protection (CryptProtectData and
 * CryptUnprotectData), and never lets the platform show a prompt. Protect and Unprotect both pass
 * through Run, which copies the platform's output buffer into a std::string and then frees it.
 */
#include "kit/DataProtection.h"
#include <windows.h>
#include <wincrypt.h>

DataProtection::~DataProtection() = default;

namespace {

bool Run(bool protect, std::string_view in, std::string& out)
{
    out.clear();
    // DATA_BLOB takes a non-const pointer, hence the cast.
    DATA_BLOB input = {static_cast<DWORD>(in.size()), reinterpret_cast<BYTE*>(const_cast<char*>(in.data()))};
    DATA_BLOB output = {};
    BOOL ok = protect ? CryptProtectData(&input, L"", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output)
                      : CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                                           &output);
    if (!ok)
        return false;
    out.assign(reinterpret_cast<const char*>(output.pbData), output.cbData);
    // Only unsealed bytes are wiped before the platform's buffer is freed.
    if (!protect)
        SecureZeroMemory(output.pbData, output.cbData);
    LocalFree(output.pbData);
    return true;
}

} // namespace

bool DataProtection::Protect(std::string_view bytes, std::string& sealed)
{
    return Run(true, bytes, sealed);
}

bool DataProtection::Unprotect(std::string_view sealed, std::string& bytes)
{
    bytes.clear();
    // Empty input is refused before the platform is called.
    if (sealed.empty())
        return false;
    return Run(false, sealed, bytes);
}
