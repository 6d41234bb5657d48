// Every test process runs against its own registry branch and its own user folders, so tests can run in
// parallel in one Wine prefix and never touch the real settings, documents or log of the machine.
#pragma once
#include <string>

namespace testing_support {

// Creates the sandbox: HKEY_CURRENT_USER is redirected to a fresh key whose shell folders point into a fresh
// temporary folder. Called once by the test main before any test runs.
void EnterSandbox();
// Undoes the redirection and removes the key and the folder.
void LeaveSandbox();

// The sandbox's root folder (ends without a backslash), and the documents and application-data folders in it.
const std::wstring& SandboxFolder();
const std::wstring& SandboxDocuments();
const std::wstring& SandboxAppData();

// A new empty folder inside the sandbox, for one test.
std::wstring MakeTempFolder(const wchar_t* name);

// A test's own temporary folder: from Enter until Leave (or the end of the scope) TMP and TEMP point at a new empty
// folder inside the sandbox, so that what a command leaves behind there can be seen; then each goes back to what
// it was.
class TempFolderScope {
public:
    TempFolderScope() = default;
    ~TempFolderScope() { Leave(); }
    TempFolderScope(const TempFolderScope&) = delete;
    TempFolderScope& operator=(const TempFolderScope&) = delete;

    // Makes the folder (MakeTempFolder) and answers it.
    std::wstring Enter(const wchar_t* name);
    void Leave();

private:
    bool m_entered = false;
    std::wstring m_savedTmp, m_savedTemp;
};

// Whole-file helpers for tests.
std::string ReadFileBytes(const std::wstring& path);
void WriteFileBytes(const std::wstring& path, const std::string& bytes);
bool FileExists(const std::wstring& path);
// The file's size in bytes (looked up without opening it, so a file another process holds open is no
// matter); -1 when there is no such file.
long long FileSize(const std::wstring& path);

// Removes a folder with everything in it; a folder that is not there is left so.
void RemoveFolderTree(const std::wstring& folder);

// The folder that holds the running test executable.
std::wstring ExecutableFolder();

} // namespace testing_support
