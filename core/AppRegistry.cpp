/*
 * Locates the product's settings under HKEY_CURRENT_USER and carries the first entry of an old
 * recent-file list into the new list. The migration acts only while the new key is absent and the
 * old one present. Once a call has created the new key, later calls return at once, even if
 * nothing could be copied.
 */
#include "core/AppRegistry.h"

#include "core/FileSystem.h"

EString GetAppKeyPath(const EString& subKey)
{
    return FileSystem::JoinPath(L"Software\\Quorvelant\\Quorvelant", subKey);
}

bool AppKeyExists(const EString& subKey)
{
    HKEY key = nullptr;
    // A key that exists but cannot be opened with these rights counts as missing.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, GetAppKeyPath(subKey).c_str(), 0,
                      KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

void MigrateRecentFileList()
{
    if (AppKeyExists(L"Recent Document List") || !AppKeyExists(L"Recent File List"))
        return;
    HKEY newKey = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, GetAppKeyPath(L"Recent Document List").c_str(), 0, nullptr, 0,
                        KEY_WRITE, nullptr, &newKey, nullptr) != ERROR_SUCCESS)
        return;
    HKEY oldKey = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, GetAppKeyPath(L"Recent File List").c_str(), 0, KEY_READ, &oldKey) ==
        ERROR_SUCCESS) {
        DWORD type = 0, size = 0;
        if (RegQueryValueExW(oldKey, L"File1", nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
            (type == REG_SZ || type == REG_EXPAND_SZ) && size > 0) {
            // One extra character leaves room for a terminator when the stored string lacks one;
            // the resize below then cuts the text at its first zero.
            std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
            DWORD got = static_cast<DWORD>(text.size() * sizeof(wchar_t));
            if (RegQueryValueExW(oldKey, L"File1", nullptr, &type, reinterpret_cast<BYTE*>(&text[0]), &got) ==
                ERROR_SUCCESS) {
                text.resize(wcsnlen(text.c_str(), text.size()));
                if (RegSetValueExW(newKey, L"Document1", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS) {
                    // The count is written only once Document1 has been stored.
                    DWORD count = 4;
                    RegSetValueExW(newKey, L"DocumentCount", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count),
                                   sizeof(count));
                }
            }
        }
        RegCloseKey(oldKey);
    }
    RegCloseKey(newKey);
}
