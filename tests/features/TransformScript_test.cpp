// The script side of import and export: script names and types, the sources of a .wsf file, and the command
// line a script gets (every argument kept whole whatever the names hold).
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/FileSystem.h"
#include "features/Flow.h"
#include "features/TransformScript.h"
#include "features/Transformer.h"
#include "features/WsfFile.h"
#include "kit/ComError.h"
#include "support/Sandbox.h"

using testing_support::FileExists;
using testing_support::MakeTempFolder;
using testing_support::WriteFileBytes;

// Name and extension come from the file name without its extension, split at the last underscore,
// so My_export_txt.js gives My_export and txt. With no underscore, or nothing after it, the
// extension is *. The filter part repeats both as Name (*.ext)|*.ext|.
TEST(Transformer, NameAndExtensionFromTheFileName)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* name;
        const wchar_t* extension;
        const wchar_t* filter;
    } cases[] = {
        {L"C:\\x\\CSV_csv.vbs", L"CSV", L"csv", L"CSV (*.csv)|*.csv|"},
        {L"C:\\x\\My_export_txt.js", L"My_export", L"txt", L"My_export (*.txt)|*.txt|"},
        {Transformer::kBuiltInPath, L"XML Files.xml", L"*", L"XML Files.xml (*.*)|*.*|"},
        {L"C:\\x\\Plain.wsf", L"Plain", L"*", L"Plain (*.*)|*.*|"},
        {L"C:\\x\\Odd_.js", L"Odd", L"*", L"Odd (*.*)|*.*|"},
    };
    for (const Case& c : cases) {
        Transformer transformer(c.path);
        EXPECT_EQ(c.name, transformer.GetDisplayName()) << c.path;
        EXPECT_EQ(c.extension, transformer.GetExtension()) << c.path;
        EXPECT_EQ(c.filter, transformer.GetFilterPart()) << c.path;
    }
}

// Only src attributes of lowercase script tags count, in document order. Inline scripts, an empty
// src and a tag cut off before its end add nothing.
TEST(WsfFile, ScriptSourcesInOrder)
{
    std::wstring folder = MakeTempFolder(L"wsf");
    struct Case {
        const char* text;
        std::vector<EString> sources;
    } cases[] = {
        {"<job><script language=\"VBScript\" src=\"lib.vbs\"/><script language=\"JScript\">var a;</script>"
         "<script src=\"parts\\more.js\"></script></job>",
         {L"lib.vbs", L"parts\\more.js"}},
        {"<job><script src=\"\"/><script src=\"x.js\"/><script ", {L"x.js"}},
        {"<job><script src=\"a.js\"", {}},
        {"<job><SCRIPT src=\"upper.js\"/></job>", {}},
    };
    for (const Case& c : cases) {
        std::wstring path = folder + L"\\job.wsf";
        WriteFileBytes(path, c.text);
        std::vector<EString> sources;
        WsfFile(path).GetScriptSources(sources);
        EXPECT_EQ(c.sources, sources) << c.text;
    }
    // UTF-16 files are read too; a file that cannot be read raises, except through the flow.
    std::wstring wide = folder + L"\\wide.wsf";
    // A byte-order mark, then UTF-16LE text. The length is given because the text holds zero bytes
    // that would end a plain C string.
    WriteFileBytes(wide, std::string("\xFF\xFE<\0s\0c\0r\0i\0p\0t\0 \0s\0r\0c\0=\0\"\0w\0.\0j\0s\0\"\0>\0", 40));
    std::vector<EString> sources;
    WsfFile(wide).GetScriptSources(sources);
    EXPECT_EQ(std::vector<EString>{L"w.js"}, sources);
    // Opening a missing file throws ComError. Export::GetDependentFiles catches it and leaves the
    // list empty.
    EXPECT_THROW(WsfFile(folder + L"\\missing.wsf"), ComError);
    Export exports;
    sources.clear();
    exports.GetDependentFiles(folder + L"\\missing.wsf", sources);
    EXPECT_TRUE(sources.empty());
}

TEST(ScriptCommandLine, EveryArgumentStaysWhole)
{
    ScriptParameters parameters;
    parameters.emplace(L"TransparentCategories", ScriptValue(1));
    parameters.emplace(L"ProjectPath", ScriptValue(L"Projects\\Say \"hi\"\\A\\"));
    parameters.emplace(L"Filter", ScriptValue(2));
    EXPECT_EQ(L"\"C:\\Windows\\system32\\wscript.exe\" \"C:\\My Scripts\\CSV_csv.js\" \"C:\\Temp\\quo1.tmp\" "
              L"\"D:\\out dir\\tasks.csv\" /Filter:\"2\" /ProjectPath:\"Projects\\Say \\\"hi\\\"\\A\\\\\" "
              L"/TransparentCategories:\"1\"",
              BuildScriptCommandLine(L"C:\\Windows\\system32\\wscript.exe", L"C:\\My Scripts\\CSV_csv.js",
                                     L"C:\\Temp\\quo1.tmp", L"D:\\out dir\\tasks.csv", parameters));
    // The host is taken from the system folder, never looked up along the search path.
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    EXPECT_EQ(FileSystem::JoinPath(system, L"wscript.exe"), GetScriptHostPath());
    EXPECT_TRUE(FileExists(GetScriptHostPath()));
}
