// Plan files made to hurt the program: IDs that make the category tree or the people endless or collide with
// the top of a tree, IDs in forms other than the program writes, document types and entities, an element with
// an absurd number of attributes, and files past the XML reader's own limits; beside them files that look alike
// and must open. Each case is the file's bytes and what opening it must do: open, or be refused with a reason
// holding the given words. The store's tests open them headless, the main frame's by every way a plan is opened.
//
// Then files that cannot be a plan at all and must be refused at once, without reading them whole (SpecialFiles):
// gigabytes of zero bytes, a file larger than any plan, a pipe, a link to an endless device, names Windows keeps
// for devices, a folder.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>
#include "core/XmlDoc.h"

namespace hostile_plans {

struct Case {
    const char* what;
    std::function<std::string()> bytes;
    // Empty: the plan opens. Else words the reason for refusing it holds.
    std::wstring refusedFor;
};

// A small plan of the program's own kind around the given markup.
inline std::string Plan(const std::string& categories, const std::string& sections = std::string())
{
    return "<ROOT><CATEGORY ID=\"1\" NAME=\"Work\" STATUS=\"0\"><DESCRIPTION></DESCRIPTION>"
           "<TASK ID=\"1\" NAME=\"Write\" STATUS=\"0\" ESTIMATION=\"1.0\"><DESCRIPTION></DESCRIPTION></TASK>"
           "</CATEGORY>" +
           categories + sections + "</ROOT>";
}

inline std::string People(const std::string& people)
{
    return Plan("", "<PEOPLESECTION ID=\"0\">" + people + "</PEOPLESECTION>");
}

inline std::string Repeated(const std::string& text, size_t times)
{
    std::string all;
    all.reserve(text.size() * times);
    for (size_t i = 0; i < times; ++i)
        all += text;
    return all;
}

// The text as UTF-16 with its byte order mark, as a file in that encoding holds it (ASCII only).
inline std::string Utf16(const std::string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

inline std::string CategoryWithId(const std::string& id)
{
    return Plan("<CATEGORY ID=\"" + id + "\" NAME=\"Odd\" STATUS=\"0\"><DESCRIPTION></DESCRIPTION></CATEGORY>");
}

inline const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        // The trees.
        {"a category with its parent's ID",
         [] { return Plan("<CATEGORY ID=\"2\" NAME=\"Home\"><CATEGORY ID=\"2\" NAME=\"Garden\"/></CATEGORY>"); },
         L"CATEGORY \"Garden\" has the ID 2 of CATEGORY \"Home\", which holds it"},
        {"a category with the ID of a category two levels up",
         [] {
             return Plan("<CATEGORY ID=\"2\" NAME=\"Home\"><CATEGORY ID=\"3\" NAME=\"Garden\">"
                         "<CATEGORY ID=\"2\" NAME=\"Shed\"/></CATEGORY></CATEGORY>");
         },
         L"which holds it"},
        {"two categories side by side with one ID",
         [] { return Plan("<CATEGORY ID=\"1\" NAME=\"Home\"/>"); },
         L"CATEGORY \"Work\" and CATEGORY \"Home\" have the same ID 1"},
        {"a category with the ID 0", [] { return CategoryWithId("0"); }, L"CATEGORY \"Odd\" has the ID 0"},
        {"a category with an empty ID", [] { return CategoryWithId(""); }, L"The ID of CATEGORY \"Odd\" is \"\""},
        {"a category without an ID", [] { return Plan("<CATEGORY NAME=\"Odd\"/>"); },
         L"CATEGORY \"Odd\" has no ID"},
        {"a category with a negative ID", [] { return CategoryWithId("-3"); }, L"CATEGORY \"Odd\" has the ID -3"},
        {"a person with its group's ID",
         [] {
             return People("<PERSON ID=\"3\" NAME=\"Team\" ISGROUP=\"1\"><PERSON ID=\"3\" NAME=\"Ann\" ISGROUP=\"0\"/>"
                           "</PERSON>");
         },
         L"PERSON \"Ann\" has the ID 3 of PERSON \"Team\", which holds it"},
        {"a person with the ID 0", [] { return People("<PERSON ID=\"0\" NAME=\"Ann\"/>"); },
         L"PERSON \"Ann\" has the ID 0"},
        {"a person with an empty ID", [] { return People("<PERSON ID=\"\" NAME=\"Ann\"/>"); },
         L"The ID of PERSON \"Ann\" is \"\""},
        {"two persons with one ID",
         [] { return People("<PERSON ID=\"4\" NAME=\"Ann\"/><PERSON ID=\"4\" NAME=\"Bob\"/>"); },
         L"PERSON \"Ann\" and PERSON \"Bob\" have the same ID 4"},
        // IDs read by one rule.
        {"a category ID 1e3", [] { return CategoryWithId("1e3"); }, L"The ID of CATEGORY \"Odd\" is \"1e3\""},
        {"a category ID with a blank before it", [] { return CategoryWithId(" 12"); }, L"is \" 12\""},
        {"a category ID with a plus sign", [] { return CategoryWithId("+5"); }, L"is \"+5\""},
        {"a category ID with a fraction", [] { return CategoryWithId("1.5"); }, L"is \"1.5\""},
        {"a category ID with a leading zero", [] { return CategoryWithId("07"); }, L"is \"07\""},
        {"a category ID beyond the whole numbers", [] { return CategoryWithId("2147483648"); },
         L"is \"2147483648\""},
        {"a task ID 1e3",
         [] { return Plan("<TASK ID=\"1e3\" NAME=\"Loose\"/>"); }, L"The ID of TASK \"Loose\" is \"1e3\""},
        {"a plan entry's task that is no ID",
         [] {
             return Plan("", "<DAILY><DAY DATE=\"2024-03-07\"><PLANENTRY ID=\"1\" TASKID=\" 1\" STARTTIME=\"09:00\" "
                             "ENDTIME=\"10:00\"/></DAY></DAILY>");
         },
         L"The TASKID of PLANENTRY is \" 1\""},
        {"an open category's state that is no ID",
         [] { return Plan("", "<STATESECTION SELECTEDCATEGORY=\"1\"><CATEGORYSTATE ID=\"1.0\"/></STATESECTION>"); },
         L"The ID of CATEGORYSTATE is \"1.0\""},
        {"a selected category that is no ID",
         [] { return Plan("", "<STATESECTION SELECTEDCATEGORY=\"+1\"/>"); },
         L"The SELECTEDCATEGORY of STATESECTION is \"+1\""},
        {"a recurrence whose task is no ID",
         [] { return Plan("", "<RECURRENCESECTION><RECURRENCE ID=\"one\"/></RECURRENCESECTION>"); },
         L"The ID of RECURRENCE is \"one\""},
        // Document types and entities.
        {"a document type with an internal entity",
         [] { return "<!DOCTYPE ROOT [<!ENTITY w \"Write\">]>" + Plan("<TASK ID=\"5\" NAME=\"&w;\"/>"); },
         L"document type declaration"},
        {"the billion laughs",
         [] {
             std::string dtd = "<!DOCTYPE ROOT [<!ENTITY l0 \"ha\">";
             for (int level = 1; level <= 9; ++level)
                 dtd += "<!ENTITY l" + std::to_string(level) + " \"" +
                        Repeated("&l" + std::to_string(level - 1) + ";", 10) + "\">";
             return dtd + "]>" + Plan("<TASK ID=\"5\" NAME=\"&l9;\"/>");
         },
         L"document type declaration"},
        {"a parameter entity",
         [] { return "<!DOCTYPE ROOT [<!ENTITY % p \"<!ENTITY w 'x'>\"> %p;]>" + Plan(""); },
         L"document type declaration"},
        {"a bare document type", [] { return "<!DOCTYPE ROOT>" + Plan(""); }, L"document type declaration"},
        {"a document type in UTF-16", [] { return Utf16("<!DOCTYPE ROOT>" + Plan("")); },
         L"document type declaration"},
        {"a document type only in a comment, and a declaration",
         [] { return "<?xml version=\"1.0\"?><!-- <!DOCTYPE ROOT> -->" + Plan(""); }, L""},
        {"a plan in UTF-16", [] { return Utf16(Plan("")); }, L""},
        // Sizes.
        {"a task with 100,000 attributes",
         [] {
             std::string attributes;
             for (int i = 0; i < 100000; ++i)
                 attributes += " A" + std::to_string(i) + "=\"1\"";
             return Plan("<TASK ID=\"5\" NAME=\"Wide\"" + attributes + "/>");
         },
         L"an element on line 1 has 100002 attributes; a plan's elements have at most 1000"},
        {"a task with 1,000 attributes",
         [] {
             std::string attributes;
             for (int i = 0; i < 998; ++i)
                 attributes += " A" + std::to_string(i) + "=\"1\"";
             return Plan("<TASK ID=\"5\" NAME=\"Wide\"" + attributes + "/>");
         },
         L""},
        {"an attribute of 10 MB",
         [] { return Plan("<TASK ID=\"5\" NAME=\"" + std::string(10 * 1000 * 1000 + 1, 'x') + "\"/>"); },
         L"an attribute value of 10000001 characters"},
        {"an element name of 1 MB",
         [] {
             std::string name = "X" + std::string(1000 * 1000, 'x');
             return Plan("<" + name + "/>");
         },
         L"a name of 1000001 characters"},
        {"elements nested 258 levels deep",
         [] { return Plan(Repeated("<X>", 257) + Repeated("</X>", 257)); }, L"nested 258 levels deep"},
        {"elements nested 257 levels deep",
         [] { return Plan(Repeated("<X>", 256) + Repeated("</X>", 256)); }, L""},
        // Damage, as it was refused before.
        {"a plan cut short", [] { return Plan("").substr(0, 60); }, L"not well-formed"},
        // What cannot be XML is said so, with the bytes it begins with.
        {"a plan after zero bytes", [] { return std::string(8, '\0') + Plan(""); },
         L"begins with the bytes 00 00 00 00 00 00 00 00"},
        {"text after a byte order mark", [] { return "\xEF\xBB\xBFplan: " + Plan(""); },
         L"begins with the bytes EF BB BF 70 6C 61 6E 3A"},
        {"a plan after white space", [] { return " \r\n\t" + Plan(""); }, L""},
        // True causes: the number of an ID that is too large, the parser's limits of comments and instructions.
        {"a task ID of 20 digits", [] { return Plan("<TASK ID=\"12345678901234567890\" NAME=\"Huge\"/>"); },
         L"The ID of TASK \"Huge\" is \"12345678901234567890\": that number is too large for an ID"},
        {"a comment of 11,000,000 characters",
         [] { return Plan("<!--" + std::string(11000000, 'c') + "-->"); },
         L"a comment of 11000000 characters, longer than the XML reader can read"},
        {"a comment of 10,000,000 characters",
         [] { return Plan("<!--" + std::string(10000000, 'c') + "-->"); }, L""},
        {"a processing instruction of 11,000,000 characters",
         [] { return Plan("<?note " + std::string(11000000, 'p') + "?>"); },
         L"a processing instruction of 11000000 characters, longer than the XML reader can read"},
    };
    return cases;
}

// A file made in a folder for one case; empty when it cannot be made here (a pipe needs a Unix system under the
// Windows one, as Wine gives).
struct SpecialFile {
    const char* what;
    std::function<std::wstring(const std::wstring& folder)> make;
    // What the store says the file is, and words the box that refuses it holds.
    XmlLoadError::Kind kind;
    std::wstring refusedFor;
};

// A file of the size that holds the bytes at its start and zero bytes after them, made sparse (the system is told
// its end, nothing is written there), so it costs no room on the disk.
inline std::wstring MakeSparseFile(const std::wstring& path, ULONGLONG size, const std::string& head)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::wstring();
    DWORD written = 0;
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    bool made = (head.empty() || WriteFile(file, head.data(), static_cast<DWORD>(head.size()), &written, nullptr)) &&
                SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return made ? path : std::wstring();
}

// Runs a program of the Unix system under Wine with the Unix path of the Windows path as its last argument; the
// path when the program made it, empty when there is no such system or it failed.
inline std::wstring MakeWithUnixProgram(const wchar_t* program, const std::wstring& arguments, const std::wstring& path)
{
    using UnixName = char*(CDECL*)(const wchar_t*);
    auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName)
        return std::wstring();
    char* name = unixName(path.c_str());
    if (!name)
        return std::wstring();
    std::wstring unixPath(name, name + strlen(name));
    HeapFree(GetProcessHeap(), 0, name);
    std::wstring commandLine = std::wstring(program) + L" " + arguments + L"\"" + unixPath + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return std::wstring();
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Wine gives no exit code of a Unix process: the file is there once it has made it.
    for (DWORD waited = 0; waited < 10000; waited += 50) {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return path;
        }
        Sleep(50);
    }
    return std::wstring();
}

inline const std::vector<SpecialFile>& SpecialFiles()
{
    using Kind = XmlLoadError::Kind;
    static const std::vector<SpecialFile> files = {
        // Just below the 2 GiB that a read of the whole file at once could still take.
        {"2 GB of zero bytes",
         [](const std::wstring& folder) { return MakeSparseFile(folder + L"\\zeros.qrv", 2000000000ull, ""); },
         Kind::NotMarkup, L"begins with the bytes 00 00 00 00 00 00 00 00"},
        {"a plan's beginning and then 3 GB",
         [](const std::wstring& folder) {
             return MakeSparseFile(folder + L"\\huge.qrv", 3ull << 30, "<ROOT><CATEGORY ID=\"1\" NAME=\"Work\">");
         },
         Kind::TooLarge, L"it holds 3,221,225,472 bytes, and a plan can have at most 256 MB"},
        {"a pipe (FIFO)",
         [](const std::wstring& folder) {
             return MakeWithUnixProgram(L"Z:\\usr\\bin\\mkfifo", L"", folder + L"\\fifo.qrv");
         },
         Kind::Pipe, L"it is a pipe, not a file on a disk"},
        {"a link to /dev/zero",
         [](const std::wstring& folder) {
             return MakeWithUnixProgram(L"Z:\\usr\\bin\\ln", L"-s /dev/zero ", folder + L"\\zero.qrv");
         },
         Kind::Device, L"it is a device, not a file on a disk"},
        {"CON.qrv", [](const std::wstring& folder) { return folder + L"\\CON.qrv"; }, Kind::DeviceName,
         L"The name \"CON.qrv\" is reserved by Windows for a device"},
        {"NUL.qrv", [](const std::wstring& folder) { return folder + L"\\NUL.qrv"; }, Kind::DeviceName,
         L"The name \"NUL.qrv\" is reserved by Windows for a device"},
        {"a folder",
         [](const std::wstring& folder) {
             std::wstring path = folder + L"\\folder.qrv";
             return CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS ? path
                                                                                                    : std::wstring();
         },
         Kind::Folder, L"It is a folder, not a file."},
    };
    return files;
}

} // namespace hostile_plans
