/*
 * Gives the test process a private registry branch and private folders. EnterSandbox names a root
 * folder and a key after the process id and tick count, points the key's shell folders into that
 * folder, then redirects HKEY_CURRENT_USER in this process to the key; LeaveSandbox undoes this in
 * reverse. The globals set there feed the folder accessors, MakeTempFolder and TempFolderScope.
 * The rest are whole-file and folder helpers on the Win32 file API.
 */
#include "support/Sandbox.h"

#include <windows.h>
#include <shlwapi.h>
#include <stdexcept>

namespace testing_support {
namespace {

std::wstring g_root, g_documents, g_appData, g_keyPath;
HKEY g_key = nullptr;
// Counts MakeTempFolder calls so a folder name is new even when a test asks for the same name
// twice.
int g_counter = 0;

void SetShellFolder(HKEY key, const wchar_t* name, const std::wstring& path)
{
    // The size is in bytes and includes the terminating null.
    RegSetValueExW(key, name, 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
}

} // namespace

void EnterSandbox()
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring base = temp;
    // GetTempPathW ends its answer with a backslash; dropping it keeps exactly one in the paths
    // below.
    if (!base.empty() && base.back() == L'\\')
        base.pop_back();
    wchar_t unique[64];
    swprintf(unique, 64, L"qvtest-%lu-%lu", GetCurrentProcessId(), GetTickCount());
    g_root = base + L"\\" + unique;
    g_documents = g_root + L"\\Documents";
    g_appData = g_root + L"\\AppData";
    CreateDirectoryW(g_root.c_str(), nullptr);
    CreateDirectoryW(g_documents.c_str(), nullptr);
    CreateDirectoryW(g_appData.c_str(), nullptr);

    g_keyPath = std::wstring(L"Software\\QuorvelantTestSandbox\\") + unique;
    // Created under the real HKEY_CURRENT_USER, before the redirection below.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, g_keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &g_key,
                        nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create the registry sandbox");
    HKEY folders;
    RegCreateKeyExW(g_key, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders", 0,
                    nullptr, 0, KEY_ALL_ACCESS, nullptr, &folders, nullptr);
    SetShellFolder(folders, L"Personal", g_documents);
    SetShellFolder(folders, L"AppData", g_appData);
    RegCloseKey(folders);
    // From here on, HKEY_CURRENT_USER in this process opens g_key, so readers of its shell folders
    // find the sandbox folders.
    if (RegOverridePredefKey(HKEY_CURRENT_USER, g_key) != ERROR_SUCCESS)
        throw std::runtime_error("cannot redirect HKEY_CURRENT_USER");
}

void LeaveSandbox()
{
    if (!g_key)
        return;
    // Undone first so HKEY_CURRENT_USER below names the real branch holding g_keyPath; g_key is
    // closed before its key is deleted.
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegCloseKey(g_key);
    g_key = nullptr;
    SHDeleteKeyW(HKEY_CURRENT_USER, g_keyPath.c_str());
    RemoveFolderTree(g_root);
}

const std::wstring& SandboxFolder() { return g_root; }
const std::wstring& SandboxDocuments() { return g_documents; }
const std::wstring& SandboxAppData() { return g_appData; }

std::wstring MakeTempFolder(const wchar_t* name)
{
    // "out" gives "out-1", then "out-2".
    std::wstring path = g_root + L"\\" + name + L"-" + std::to_wstring(++g_counter);
    CreateDirectoryW(path.c_str(), nullptr);
    return path;
}

std::string ReadFileBytes(const std::wstring& path)
{
    std::string bytes;
    // Sharing writes lets a file another process holds open be read. The answer is empty both when
    // opening fails and when the file is empty.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return bytes;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(h, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(h);
    return bytes;
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    // CREATE_ALWAYS replaces existing contents; only a failure to open throws.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot write a test file");
    DWORD written = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
}

bool FileExists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

namespace {

std::wstring Variable(const wchar_t* name)
{
    wchar_t value[MAX_PATH] = {};
    DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
    // An unset value, or one that does not fit (the call then answers the size it needs), gives an
    // empty string.
    return length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

void SetVariable(const wchar_t* name, const std::wstring& value)
{
    // An empty value removes the variable, so one unset before Enter is unset again after Leave.
    SetEnvironmentVariableW(name, value.empty() ? nullptr : value.c_str());
}

} // namespace

std::wstring TempFolderScope::Enter(const wchar_t* name)
{
    // A second Enter first restores the saved values, so those saved next are the originals, not
    // the previous folder.
    Leave();
    m_savedTmp = Variable(L"TMP");
    m_savedTemp = Variable(L"TEMP");
    std::wstring folder = MakeTempFolder(name);
    SetVariable(L"TMP", folder);
    SetVariable(L"TEMP", folder);
    m_entered = true;
    return folder;
}

void TempFolderScope::Leave()
{
    if (!m_entered)
        return;
    SetVariable(L"TMP", m_savedTmp);
    SetVariable(L"TEMP", m_savedTemp);
    m_entered = false;
}

long long FileSize(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    // High 1 and low 0 give 4,294,967,296.
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::wstring ExecutableFolder()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L'\\'));
}

void RemoveFolderTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = data.cFileName;
            // The listing includes the folder itself and its parent, which must not be followed.
            if (name == L"." || name == L"..")
                continue;
            std::wstring path = folder + L"\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveFolderTree(path);
            else {
                // A read-only file would stay, and the folder with it.
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    // Removed last, once emptied; a missing folder makes the search and this call fail quietly.
    RemoveDirectoryW(folder.c_str());
}

} // namespace testing_support
