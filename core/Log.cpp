#include "core/Log.h"

#include <shlobj.h>
#include <cstdarg>
#include <string>
#include "core/FileSystem.h"
#include "kit/ComError.h"

EString GetLogFilePath()
{
    EString folder = FileSystem::GetFolderPath(CSIDL_PERSONAL);
    // Without a documents folder there is no log, rather than a log in the root of the current drive.
    if (folder.empty())
        return EString();
    return FileSystem::JoinPath(folder, L"QuorvelantLog.txt");
}

void LogMessage(const wchar_t* format, ...)
{
    if (!format)
        return;
    EString text;
    va_list args;
    va_start(args, format);
    text.FormatV(format, args);
    va_end(args);
    // The log is 8-bit text with Windows line ends. Characters outside the ANSI code page become a
    // replacement character instead of ending the line there.
    text.Replace(L"\r\n", L"\n");
    text.Replace(L"\n", L"\r\n");
    std::string bytes;
    if (!text.empty()) {
        int needed = WideCharToMultiByte(CP_ACP, 0, text.data(), text.GetLength(), nullptr, 0, "?", nullptr);
        bytes.resize(static_cast<size_t>(needed));
        WideCharToMultiByte(CP_ACP, 0, text.data(), text.GetLength(), &bytes[0], needed, "?", nullptr);
    }
    EString path = GetLogFilePath();
    if (path.empty())
        return;
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    if (!bytes.empty())
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

void LogCaughtException(const wchar_t* where) noexcept
{
    CaughtError caught = DescribeCaughtException();
    try {
        LogMessage(L"UNEXPECTED in %s: 0x%x %s\n", where ? where : L"?", static_cast<unsigned>(caught.status),
                   caught.text.c_str());
    } catch (...) {
        // Formatting the line can fail for want of memory; a log line is not worth more than that.
    }
}
