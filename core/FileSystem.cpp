/*
 * Wraps the Windows file and process calls the program uses. It splits and resolves paths through
 * _wsplitpath_s and GetFullPathNameW, checks that files exist, finds the standard folders, builds
 * numbered names and starts programs with quoted command lines. To replace a file,
 * MakeSiblingTempPath names a temporary file in the target's folder from the process ID, tick
 * count and a counter, FlushToDisk pushes a file to disk, and ReplaceFileWith moves the temporary
 * over the target, deleting it and throwing when that fails. RemoveStaleTempFiles recognizes those
 * names again and deletes the ones whose writing process has gone.
 */
#include "core/FileSystem.h"

#include <shellapi.h>
#include <shlobj.h>
#include <cstdlib>
#include "kit/ComError.h"

FileSystem::~FileSystem() = default;

// One backslash joins the two parts: JoinPath("C:\d", "\a.txt") and JoinPath("C:\d\", "a.txt")
// both give C:\d\a.txt. Only a backslash counts, so a folder ending in / still gets one added.
EString FileSystem::JoinPath(const EString& folder, const EString& name)
{
    EString result = folder;
    if (result.empty() || result.back() != L'\\')
        result += L'\\';
    if (!name.empty() && name.front() == L'\\')
        result.append(name, 1, EString::npos);
    else
        result += name;
    return result;
}

namespace {

struct PathParts {
    wchar_t drive[_MAX_DRIVE] = {};
    wchar_t dir[_MAX_DIR] = {};
    wchar_t name[_MAX_FNAME] = {};
    wchar_t ext[_MAX_EXT] = {};
};

bool SplitPath(const EString& path, PathParts& parts)
{
    return _wsplitpath_s(path.c_str(), parts.drive, _MAX_DRIVE, parts.dir, _MAX_DIR, parts.name, _MAX_FNAME,
                         parts.ext, _MAX_EXT) == 0;
}

} // namespace

EString FileSystem::GetDirectory(const EString& path)
{
    PathParts parts;
    if (!SplitPath(path, parts))
        return EString();
    return EString(parts.drive) + parts.dir;
}

EString FileSystem::GetFileTitle(const EString& path)
{
    PathParts parts;
    if (!SplitPath(path, parts))
        return EString();
    return EString(parts.name);
}

EString FileSystem::GetExtension(const EString& path)
{
    PathParts parts;
    // ext keeps its dot, which is skipped here. For a.tar.gz only gz comes back, and a name
    // without a dot gives an empty text.
    if (!SplitPath(path, parts) || !parts.ext[0])
        return EString();
    return EString(parts.ext + 1);
}

EString FileSystem::RemoveExtension(const EString& path)
{
    return JoinPath(GetDirectory(path), GetFileTitle(path));
}

EString FileSystem::GetFullPath(const EString& path)
{
    if (path.empty())
        return EString();
    // Called with no buffer, the function answers the size including the terminator. The second
    // call answers the length without it, so a length at or over needed means the answer changed
    // between the calls, and the result is empty.
    DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (!needed)
        return EString();
    std::wstring buffer(needed, L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), needed, &buffer[0], nullptr);
    if (!length || length >= needed)
        return EString();
    buffer.resize(length);
    return EString(buffer);
}

namespace {

bool IsDevicePath(const EString& path)
{
    return path.size() >= 4 && (path[0] == L'\\' || path[0] == L'/') && (path[1] == L'\\' || path[1] == L'/') &&
           path[2] == L'.' && (path[3] == L'\\' || path[3] == L'/');
}

} // namespace

bool FileSystem::NamesDevice(const EString& path)
{
    if (path.empty())
        return false;
    if (IsDevicePath(path))
        return true;
    // A path without the prefix can still resolve to one, as a reserved device name such as NUL
    // can.
    return IsDevicePath(GetFullPath(path));
}

EString FileSystem::GetFileName(const EString& path)
{
    size_t separator = path.find_last_of(L"\\/");
    return separator == EString::npos ? path : EString(path.substr(separator + 1));
}

EString FileSystem::GetFullFilePath(const EString& path)
{
    EString full = GetFullPath(path);
    // The folder is resolved on its own only when the path resolves to a device path without
    // starting as one. The bare name is then joined to it, so the name stays a file in that
    // folder. A folder that itself resolves to a device gives an empty text.
    if (full.empty() || IsDevicePath(path) || !IsDevicePath(full))
        return full;
    EString name = GetFileName(path);
    if (name.empty() || name == L"." || name == L"..")
        return full;
    EString folder = path.substr(0, path.size() - name.size());
    EString fullFolder = GetFullPath(folder.empty() ? EString(L".") : folder);
    if (fullFolder.empty() || IsDevicePath(fullFolder))
        return EString();
    return JoinPath(fullFolder, name);
}

bool FileSystem::IsFullPath(const EString& path)
{
    EString full = GetFullPath(path);
    // True only when resolving changes nothing but letter case: C:\a\..\b becomes C:\b and a
    // relative name gains a folder, so both answer false.
    return !full.empty() && full.CompareNoCase(path.c_str()) == 0;
}

namespace {

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// A drive letter, a colon and a separator at pos.
bool IsDriveRoot(const EString& path, size_t pos)
{
    if (path.size() < pos + 3)
        return false;
    // OR-ing with 0x20 folds an ASCII capital to lower case ('C' becomes 'c'). Requiring a
    // separator after the colon keeps a drive-relative C:file from counting.
    wchar_t drive = path[pos] | 0x20;
    return drive >= L'a' && drive <= L'z' && path[pos + 1] == L':' && IsSeparator(path[pos + 2]);
}

// A server name, a separator and a share name at pos (after the two leading separators).
bool IsServerAndShare(const EString& path, size_t pos)
{
    size_t server = pos;
    while (pos < path.size() && !IsSeparator(path[pos]))
        ++pos;
    if (pos == server || pos >= path.size())
        return false;
    size_t share = ++pos;
    while (pos < path.size() && !IsSeparator(path[pos]))
        ++pos;
    return pos > share;
}

} // namespace

bool FileSystem::IsFullyQualified(const EString& path)
{
    if (IsDriveRoot(path, 0))
        return true;
    if (path.size() < 2 || !IsSeparator(path[0]) || !IsSeparator(path[1]))
        return false;
    if (path.size() >= 4 && (path[2] == L'?' || path[2] == L'.') && IsSeparator(path[3])) {
        // \\?\ takes the rest as it stands: a drive root or UNC\server\share. \\.\ names devices.
        if (path[2] == L'.')
            return false;
        if (IsDriveRoot(path, 4))
            return true;
        // For \\?\UNC\srv\share, characters 4 to 6 read UNC, index 7 is a separator and the server
        // name starts at index 8.
        return path.size() > 8 && _wcsnicmp(path.c_str() + 4, L"UNC", 3) == 0 && IsSeparator(path[7]) &&
               IsServerAndShare(path, 8);
    }
    return IsServerAndShare(path, 2);
}

bool FileSystem::Exists(const EString& path)
{
    if (path.empty())
        return false;
    WIN32_FIND_DATAW data;
    // Wildcards in the path are matched, so a pattern counts as existing when any entry fits it.
    HANDLE find = FindFirstFileW(path.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    FindClose(find);
    return true;
}

void FileSystem::CreateFolder(const EString& path)
{
    // Only the last folder level is created, and the outcome of CreateDirectoryW is not reported.
    if (!Exists(path))
        CreateDirectoryW(path.c_str(), nullptr);
}

EString FileSystem::GetModulePath()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return EString(path);
}

EString FileSystem::GetProgramPath(const EString& relative)
{
    return JoinPath(GetDirectory(GetModulePath()), relative);
}

EString FileSystem::GetTempDirectory()
{
    wchar_t path[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, path);
    return EString(path);
}

EString FileSystem::GetTempFileName()
{
    wchar_t path[MAX_PATH] = {};
    // The call creates an empty file under the name it returns and uses only the first three
    // characters of the prefix.
    if (!::GetTempFileNameW(GetTempDirectory().c_str(), L"quor", 0, path))
        return EString();
    return EString(path);
}

EString FileSystem::GetFolderPath(int csidl)
{
    // The wide query, so profile paths outside the ANSI code page stay intact.
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
        return EString();
    return EString(path);
}

EString FileSystem::GetDocumentsFolder()
{
    // CSIDL_FLAG_CREATE makes the shell create the Documents folder when it is missing.
    return GetFolderPath(CSIDL_PERSONAL | CSIDL_FLAG_CREATE);
}

EString FileSystem::GetAppDataFolder()
{
    EString folder = GetFolderPath(CSIDL_APPDATA);
    if (folder.empty())
        return EString();
    EString path = JoinPath(folder, L"Quorvelant");
    CreateFolder(path);
    return path;
}

EString FileSystem::MakeNumberedName(const EString& path, int n)
{
    // Gives a name, not a path: plan.qpl with n = 2 becomes plan2.qpl, and n = 0 leaves it as
    // plan.qpl.
    EString name = GetFileTitle(path);
    if (n > 0)
        name += std::to_wstring(n);
    EString extension = GetExtension(path);
    if (!extension.empty())
        name += L"." + extension;
    return name;
}

EString FileSystem::MakeNumberedPath(const EString& folder, const EString& title, const EString& extension, int n)
{
    EString name = title;
    if (n > 0)
        name += std::to_wstring(n);
    return JoinPath(folder, name + L"." + extension);
}

EString FileSystem::GetUnusedNumberedPath(const EString& folder, const EString& title, const EString& extension)
{
    // Tries report.xml, report1.xml, report2.xml and so on with no upper bound, and returns the
    // first that does not exist.
    for (int n = 0;; ++n) {
        EString path = MakeNumberedPath(folder, title, extension, n);
        if (!Exists(path))
            return path;
    }
}

bool FileSystem::CopyFileUnlessSame(const EString& target, const EString& source, bool overwrite)
{
    // Both paths are resolved and compared without regard to case, so a copy onto itself answers
    // false without touching the file.
    if (GetFullPath(target).CompareNoCase(GetFullPath(source).c_str()) == 0)
        return false;
    // CopyFileW's third argument means fail-if-exists, the opposite of overwrite.
    return ::CopyFileW(source.c_str(), target.c_str(), overwrite ? FALSE : TRUE) != FALSE;
}

namespace {

ULONGLONG LastWriteTicks(const EString& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    FILETIME written = {};
    BOOL ok = GetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
    if (!ok)
        return 0;
    return (static_cast<ULONGLONG>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
}

} // namespace

EString FileSystem::GetNewerFile(const EString& a, const EString& b)
{
    // A file that cannot be opened or read counts as time 0 and loses. On a tie, including both
    // files missing, b comes back.
    return LastWriteTicks(a) > LastWriteTicks(b) ? a : b;
}

namespace {

EString SiblingTempFolder(const EString& target)
{
    EString folder = FileSystem::GetDirectory(FileSystem::GetFullPath(target));
    if (folder.empty())
        folder = L".\\";
    return folder;
}

} // namespace

EString FileSystem::MakeSiblingTempPath(const EString& target)
{
    static LONG counter = 0;
    wchar_t unique[64];
    // The title gets a suffix such as ~1a2c-5f3e8-3.tmp, holding the process ID, the tick count
    // and a per-process counter in hex. The interlocked counter keeps two calls within one tick
    // apart, even from different threads.
    swprintf(unique, 64, L"~%lx-%lx-%lx.tmp", GetCurrentProcessId(), GetTickCount(),
             static_cast<unsigned long>(InterlockedIncrement(&counter)));
    return JoinPath(SiblingTempFolder(target), GetFileTitle(target) + unique);
}

namespace {

int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    wchar_t lower = c | 0x20;
    return lower >= L'a' && lower <= L'f' ? lower - L'a' + 10 : -1;
}

// Reads one hexadecimal number of 1 to 8 digits at pos; false when there is none or it is longer.
bool ReadHex(const std::wstring& text, size_t& pos, DWORD& value)
{
    size_t start = pos;
    value = 0;
    // At most eight digits are read, which fill a DWORD without overflow, and a ninth digit makes
    // the answer false.
    while (pos < text.size() && pos - start < 8 && HexDigit(text[pos]) >= 0)
        value = value * 16 + static_cast<DWORD>(HexDigit(text[pos++]));
    return pos > start && (pos >= text.size() || HexDigit(text[pos]) < 0);
}

// The writing process's ID when the name is one MakeSiblingTempPath gives for a target of this title. The
// folder search also matches short (8.3) names, so the long name itself is checked here.
bool ParseTempName(const std::wstring& name, const EString& title, DWORD& processId)
{
    const std::wstring suffix = L".tmp";
    // The name must be longer than the title, ~ and .tmp together, so that a middle part exists.
    if (name.size() <= title.size() + 1 + suffix.size())
        return false;
    if (_wcsnicmp(name.c_str(), title.c_str(), title.size()) != 0 || name[title.size()] != L'~')
        return false;
    if (_wcsicmp(name.c_str() + name.size() - suffix.size(), suffix.c_str()) != 0)
        return false;
    std::wstring middle = name.substr(title.size() + 1, name.size() - title.size() - 1 - suffix.size());
    size_t pos = 0;
    DWORD tick = 0, count = 0;
    // The middle must be exactly three hex numbers joined by -, as MakeSiblingTempPath writes
    // them, and anything left over rejects the name.
    return ReadHex(middle, pos, processId) && pos < middle.size() && middle[pos++] == L'-' &&
           ReadHex(middle, pos, tick) && pos < middle.size() && middle[pos++] == L'-' &&
           ReadHex(middle, pos, count) && pos == middle.size();
}

ULONGLONG Ticks(const FILETIME& time)
{
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Whether the process that named a temporary file may still be writing it. An ID that names no process cannot
// be, nor one whose process has ended, nor one whose process started after the file was last written (the ID
// was given to another program since). A process this one may not look at counts as running.
bool WriterMayBeRunning(DWORD processId, const FILETIME& fileWritten)
{
    // Files named by this process may still be in progress.
    if (processId == GetCurrentProcessId())
        return true;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    // Any other failure to open, such as no process having that ID, counts as not running.
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    bool running = true;
    DWORD exitCode = 0;
    if (GetExitCodeProcess(process, &exitCode) && exitCode != STILL_ACTIVE)
        running = false;
    FILETIME created = {}, exited = {}, kernel = {}, user = {};
    // Two seconds of leeway for file systems that keep coarse times.
    const ULONGLONG leeway = 2ull * 10000000ull;
    // A file with no recorded write time is not judged by start time and stays possibly in use.
    if (running && GetProcessTimes(process, &created, &exited, &kernel, &user) && Ticks(fileWritten) != 0 &&
        Ticks(created) > Ticks(fileWritten) + leeway)
        running = false;
    CloseHandle(process);
    return running;
}

} // namespace

int FileSystem::RemoveStaleTempFiles(const EString& target)
{
    EString title = GetFileTitle(target);
    if (title.empty())
        return 0;
    EString folder = SiblingTempFolder(target);
    WIN32_FIND_DATAW found;
    // The pattern only preselects the files, and ParseTempName checks each hit.
    HANDLE find = FindFirstFileW(JoinPath(folder, title + L"~*.tmp").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    // Paths are collected first and deleted after the search handle is closed, so the folder does
    // not change while it is being listed.
    std::vector<EString> stale;
    do {
        DWORD processId = 0;
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        if (!ParseTempName(found.cFileName, title, processId))
            continue;
        if (!WriterMayBeRunning(processId, found.ftLastWriteTime))
            stale.push_back(JoinPath(folder, found.cFileName));
    } while (FindNextFileW(find, &found));
    FindClose(find);
    int removed = 0;
    for (const EString& path : stale) {
        // A file some writer still holds open cannot be deleted; it is left to that writer.
        if (DeleteFileW(path.c_str()))
            ++removed;
    }
    return removed;
}

DWORD FileSystem::FlushToDisk(const EString& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError();
    // Answers 0 on success or the Win32 error. Because the open shares only reading, it fails
    // while another handle has the file open for writing.
    DWORD error = FlushFileBuffers(file) ? 0 : GetLastError();
    CloseHandle(file);
    return error;
}

void FileSystem::ReplaceFileWith(const EString& tempPath, const EString& targetPath)
{
    // Another program (a virus scanner, a backup tool, an editor) may hold the target for a moment.
    const int attempts = 10;
    DWORD error = 0;
    // A file the user marked read-only is never written over; not every platform's move refuses it.
    DWORD attributes = GetFileAttributesW(targetPath.c_str());
    bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    if (readOnly)
        error = ERROR_ACCESS_DENIED;
    // There are up to ten tries, 50 ms apart. Only sharing, access and lock errors are retried,
    // and any other error ends the loop at once.
    for (int i = 0; i < attempts && !readOnly; ++i) {
        if (MoveFileExW(tempPath.c_str(), targetPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return;
        error = GetLastError();
        if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED && error != ERROR_LOCK_VIOLATION)
            break;
        Sleep(50);
    }
    // Every failure path reaches this line, so the temporary file is removed before the error is
    // thrown.
    DeleteFileW(tempPath.c_str());
    // A target another program holds open refuses the move as if it were protected: say which it is.
    if (error == ERROR_ACCESS_DENIED && !readOnly) {
        // Opening for write while sharing everything fails with a sharing violation only when
        // another handle refuses to share. That tells a file held by another program from a
        // protected one.
        HANDLE target = CreateFileW(targetPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (target != INVALID_HANDLE_VALUE)
            CloseHandle(target);
        else if (GetLastError() == ERROR_SHARING_VIOLATION)
            error = ERROR_SHARING_VIOLATION;
    }
    EString text;
    text.Format(L"Cannot replace %s: %s", targetPath.c_str(),
                ComError::SystemMessage(HRESULT_FROM_WIN32(error)).c_str());
    ThrowWin32Error(error, text.c_str());
}

EString FileSystem::QuoteArgument(const EString& argument)
{
    EString quoted = L"\"";
    size_t backslashes = 0;
    // Backslashes are counted and written only once the next character is known, because they are
    // literal unless they come before a quote.
    for (wchar_t ch : argument) {
        if (ch == L'\\') {
            ++backslashes;
            continue;
        }
        if (ch == L'"') {
            // Before a quote, each backslash is doubled and one more escapes the quote, so a\"b
            // becomes "a\\\"b".
            quoted.append(backslashes * 2 + 1, L'\\');
            quoted += L'"';
        } else {
            quoted.append(backslashes, L'\\');
            quoted += ch;
        }
        backslashes = 0;
    }
    quoted.append(backslashes * 2, L'\\');
    quoted += L'"';
    return quoted;
}

namespace {

DWORD StartProcess(const wchar_t* application, EString commandLine, bool wait)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into the command line, so it gets a writable copy that ends in a
    // zero.
    std::wstring buffer = commandLine;
    buffer.push_back(L'\0');
    if (!CreateProcessW(application, &buffer[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        DWORD error = GetLastError();
        EString text;
        text.Format(L"Cannot start %s: %s", application ? application : commandLine.c_str(),
                    ComError::SystemMessage(HRESULT_FROM_WIN32(error)).c_str());
        // A failure throws, naming the program or, when no program is given, the whole command
        // line.
        ThrowWin32Error(error, text.c_str());
    }
    // Without waiting the answer is 0, and both handles are closed either way.
    DWORD exitCode = 0;
    if (wait) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &exitCode);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exitCode;
}

} // namespace

DWORD FileSystem::RunCommand(const EString& commandLine, bool wait)
{
    // With no application name, the first token of the command line names the program, which the
    // system then searches for.
    return StartProcess(nullptr, commandLine, wait);
}

DWORD FileSystem::RunProgram(const EString& program, const std::vector<EString>& arguments, bool wait)
{
    EString commandLine = QuoteArgument(program);
    for (const EString& argument : arguments)
        commandLine += L" " + QuoteArgument(argument);
    // The program is given twice: once as the file to run and once as the quoted first token,
    // which the started program sees as its own name.
    return StartProcess(program.c_str(), commandLine, wait);
}

bool FileSystem::ShellOpen(const EString& file, const EString& parameters, bool wait)
{
    // A web address has no folder to start in: what would split off as one is part of the address, and a
    // browser started in a folder that does not exist fails to start.
    bool address = file.find(L"://") != EString::npos;
    EString folder = address ? EString() : GetDirectory(file);
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    // NOCLOSEPROCESS asks for a process handle to wait on, and FLAG_NO_UI keeps the shell from
    // showing its own error dialogs.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = file.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info))
        return false;
    // The handle can be null when no new process was started. Waiting is then skipped and the call
    // still answers true.
    if (info.hProcess) {
        if (wait)
            WaitForSingleObject(info.hProcess, INFINITE);
        CloseHandle(info.hProcess);
    }
    return true;
}
