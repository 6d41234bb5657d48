// Stands in for an external program in window tests: writes the arguments it was started with, one a line in
// UTF-8 after a line with their number, to the file named by the environment variable QV_RECORD_ARGS_TO, and
// ends. The file appears whole (written beside it, then moved), so a test can wait for it.
#include <windows.h>
#include <shellapi.h>
#include <string>

namespace {

std::string Utf8(const wchar_t* text)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size > 0 ? static_cast<size_t>(size) : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    bytes.resize(bytes.size() - 1);
    return bytes;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    wchar_t target[MAX_PATH * 4] = {};
    if (!GetEnvironmentVariableW(L"QV_RECORD_ARGS_TO", target, MAX_PATH * 4))
        return 2;
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::string text = std::to_string(count > 0 ? count - 1 : 0) + "\n";
    for (int i = 1; i < count; ++i)
        text += Utf8(arguments[i]) + "\n";
    LocalFree(arguments);
    std::wstring temp = std::wstring(target) + L".part";
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return MoveFileExW(temp.c_str(), target, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
