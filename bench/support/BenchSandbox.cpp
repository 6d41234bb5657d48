/*
 * Creates a uniquely named temporary folder with Documents and AppData inside, then a registry key
 * holding shell-folder values that point at them, and only then redirects HKEY_CURRENT_USER to
 * that key for the process. The destructor lifts the redirection, deletes the key and removes the
 * folder.
 */
#include "support/BenchSandbox.h"

#include <shlwapi.h>

namespace bench {
namespace {

void SetShellFolder(HKEY key, const wchar_t* name, const std::wstring& path)
{
    // The size counts the terminating zero.
    RegSetValueExW(key, name, 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
}

// Removes the folder with everything in it.
void RemoveFolder(const std::wstring& folder)
{
    std::wstring from = folder;
    from.push_back(L'\0'); // the operation takes a list ended by two zeros
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_NO_UI;
    SHFileOperationW(&operation);
}

} // namespace

Sandbox::Sandbox()
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring base = temp;
    if (!base.empty() && base.back() == L'\\')
        base.pop_back();
    wchar_t unique[64];
    swprintf(unique, 64, L"qvbench-%lu-%lu", GetCurrentProcessId(), GetTickCount());
    m_folder = base + L"\\" + unique;
    std::wstring documents = m_folder + L"\\Documents";
    std::wstring appData = m_folder + L"\\AppData";
    CreateDirectoryW(m_folder.c_str(), nullptr);
    CreateDirectoryW(documents.c_str(), nullptr);
    CreateDirectoryW(appData.c_str(), nullptr);

    m_keyPath = std::wstring(L"Software\\QuorvelantBenchSandbox\\") + unique;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, m_keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    HKEY folders = nullptr;
    // Uses the same relative path the values have under the real branch, so reads of the shell
    // folders find these values once the redirection is in place.
    if (RegCreateKeyExW(key, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders", 0,
                        nullptr, 0, KEY_ALL_ACCESS, nullptr, &folders, nullptr) == ERROR_SUCCESS) {
        SetShellFolder(folders, L"Personal", documents);
        SetShellFolder(folders, L"AppData", appData);
        RegCloseKey(folders);
    }
    // On failure m_key stays null, so IsReady reports false, and the key is deleted through the
    // branch that is still the real one.
    if (RegOverridePredefKey(HKEY_CURRENT_USER, key) != ERROR_SUCCESS) {
        RegCloseKey(key);
        SHDeleteKeyW(HKEY_CURRENT_USER, m_keyPath.c_str());
        return;
    }
    m_key = key;
}

Sandbox::~Sandbox()
{
    if (m_key) {
        // The redirection is lifted first; otherwise the deletion below would resolve the path
        // inside the sandbox key itself.
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        RegCloseKey(m_key);
        SHDeleteKeyW(HKEY_CURRENT_USER, m_keyPath.c_str());
    }
    RemoveFolder(m_folder);
}

} // namespace bench
