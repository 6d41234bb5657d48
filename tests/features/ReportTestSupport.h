// Reading report outputs in tests: the UTF-16 page without its mark, the expected pages (UTF-8), a comparison
// form of HTML that ignores what two XSL processors may write differently, and the test data folder.
#pragma once
#include <windows.h>
#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>
#include "core/EString.h"
#include "support/Sandbox.h"

namespace report_test {

// The page after the FF FE mark; "" when the mark is missing.
inline std::wstring DecodeReport(const std::string& bytes)
{
    if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xFE)
        return std::wstring();
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
}

inline std::wstring ReadUtf8(const std::wstring& path)
{
    std::string bytes = testing_support::ReadFileBytes(path);
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        bytes.erase(0, 3);
    int needed = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], needed);
    return text;
}

// HTML in a form that compares content: the content-type meta element a processor adds is dropped, runs of
// white space become one blank, and white space between tags goes.
inline std::wstring NormalizeHtml(const std::wstring& html)
{
    std::wstring text;
    for (size_t i = 0; i < html.size();) {
        if (html[i] == L'<' && i + 5 < html.size() && _wcsnicmp(&html[i], L"<meta", 5) == 0) {
            size_t end = html.find(L'>', i);
            std::wstring tag = html.substr(i, end == std::wstring::npos ? std::wstring::npos : end - i + 1);
            std::wstring lower = tag;
            std::transform(lower.begin(), lower.end(), lower.begin(), towlower);
            if (lower.find(L"http-equiv") != std::wstring::npos) {
                i = end == std::wstring::npos ? html.size() : end + 1;
                continue;
            }
        }
        if (iswspace(html[i])) {
            while (i < html.size() && iswspace(html[i]))
                ++i;
            text += L' ';
            continue;
        }
        text += html[i++];
    }
    std::wstring result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L' ') {
            bool afterTag = result.empty() || result.back() == L'>';
            bool beforeTag = i + 1 >= text.size() || text[i + 1] == L'<';
            if (afterTag || beforeTag)
                continue;
        }
        result += text[i];
    }
    return result;
}

// The names of the files in the folder, sorted.
inline std::vector<EString> FilesIn(const std::wstring& folder)
{
    std::vector<EString> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

// A file of tests/features/data/reports, as copied beside the test executables.
inline std::wstring DataPath(const std::wstring& name)
{
    return testing_support::ExecutableFolder() + L"\\data\\features\\reports\\" + name;
}

} // namespace report_test
