// The shipped CSV scripts as the program runs them (the Script Host, started and waited for as an import or export
// runs it): the import of 10,000 and 20,000 ordinary rows, of one cell of 500 KB and 1 MB and of a category path of
// 10,000 and 20,000 parts, the export of as many tasks and of a description of those sizes. Each line prints the
// median seconds of the runs and the time per row or per 100 KB; each pair then prints its growth for twice the
// size: about 2 when the time follows the length of what the script reads (a little less, for the host's start),
// about 4 when it grows with its square. The first line is the host's own start, a script that does nothing; the
// export's lines are followed by the XML parser's load of the same input alone (the Script Host's MSXML, which the
// script cannot go around).
//
//     CsvScripts_bench.exe [-r runs] [import script] [export script]
//
// Other scripts (an older version, say: git show <commit>:resources/Import/CSV_csv.js > old.js) are timed on the
// same files when their paths are given.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "core/FileSystem.h"
#include "features/TransformScript.h"
#include "support/Bench.h"
#include "support/BenchSandbox.h"

namespace {

void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        ThrowLastError(L"Cannot write a benchmark file");
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

long long FileBytes(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::string CsvRows(int rows)
{
    std::string text = "Category,Name,Description,Status,Importance,Deadline,Estimation,Original estimation\r\n";
    char line[256];
    for (int i = 0; i < rows; ++i) {
        std::snprintf(line, sizeof line,
                      "Project\\Part %d,Task number %d,\"A description, with a comma and \"\"quotes\"\"\",In progress,"
                      "B,2024-03-%02d,2.5,2.0\r\n",
                      i % 50, i, i % 28 + 1);
        text += line;
    }
    return text;
}

std::string CsvCell(size_t bytes)
{
    return "Name,Description\r\nBig,\"" + std::string(bytes, 'x') + "\"\r\n";
}

// One row whose category is a path of the given number of parts (a\a\a...).
std::string CsvPath(int parts)
{
    std::string path;
    for (int i = 0; i < parts; ++i)
        path += "a\\";
    return "Category,Name\r\n\"" + path + "\",Deep\r\n";
}

std::string Task(int id, const std::string& description)
{
    char head[256];
    std::snprintf(head, sizeof head,
                  "<TASK ID=\"%d\" NAME=\"Task number %d, with a comma\" STATUS=\"%d\" IMPORTANCE=\"%d\" "
                  "DEADLINE=\"2024-03-%02d\" ESTIMATION=\"2.5\" ORIGINALESTIMATION=\"2.0\"><DESCRIPTION>",
                  id, id, id % 3, id % 4, id % 28 + 1);
    return head + description + "</DESCRIPTION></TASK>";
}

// The program's XML of a category of 50 sub-categories holding the tasks.
std::string XmlTasks(int tasks)
{
    std::string text = "<ROOT><CATEGORY ID=\"1\" NAME=\"Top\" STATUS=\"0\"><DESCRIPTION/>";
    int perPart = tasks / 50;
    for (int c = 0; c < 50; ++c) {
        text += "<CATEGORY ID=\"" + std::to_string(100000 + c) + "\" NAME=\"Part " + std::to_string(c) +
                "\" STATUS=\"0\"><DESCRIPTION/>";
        for (int i = 0; i < perPart; ++i)
            text += Task(c * perPart + i + 2, "A description, with \"quotes\"\nand a second line");
        text += "</CATEGORY>";
    }
    return text + "</CATEGORY></ROOT>";
}

std::string XmlDescription(size_t bytes)
{
    return "<ROOT><CATEGORY ID=\"1\" NAME=\"Top\" STATUS=\"0\"><DESCRIPTION/>" + Task(2, std::string(bytes, 'x')) +
           "</CATEGORY></ROOT>";
}

struct Timing {
    double seconds = 0;
    long long outputBytes = 0;
    DWORD exitCode = 0;
};

Timing Run(const std::wstring& script, const std::wstring& input, const std::wstring& output, bool isExport,
           int runs)
{
    ScriptParameters parameters;
    if (isExport) {
        parameters.emplace(L"Filter", ScriptValue(0));
        parameters.emplace(L"ProjectPath", ScriptValue(L""));
        parameters.emplace(L"TransparentCategories", ScriptValue(0));
    }
    ScriptRunInfo info{!isExport, isExport ? output : input, script, nullptr};
    std::vector<double> samples;
    Timing timing;
    for (int r = 0; r < runs; ++r) {
        DeleteFileW(output.c_str());
        double start = bench::Now();
        timing.exitCode = RunTransformScript(script, input, output, parameters, info);
        samples.push_back(bench::Now() - start);
    }
    timing.seconds = bench::Median(samples);
    timing.outputBytes = FileBytes(output);
    return timing;
}

void Print(const char* label, const Timing& timing, double units, const char* unit)
{
    std::printf("%-40s %9.2f s %10.3f ms per %-7s output %9lld bytes%s\n", label, timing.seconds,
                units > 0 ? timing.seconds * 1000.0 / units : 0.0, unit, timing.outputBytes,
                timing.exitCode ? "  (the script failed)" : "");
    std::fflush(stdout);
}

void Growth(const char* what, const Timing& small, const Timing& large)
{
    std::printf("  growth of %-29s %9.1f x for 2 x the size (2: in proportion, 4: with the square)\n", what,
                small.seconds > 0 ? large.seconds / small.seconds : 0.0);
    std::fflush(stdout);
}

} // namespace

int RunBenchmark(int argc, char** argv)
{
    bench::Sandbox sandbox;
    if (!sandbox.IsReady())
        return 1;
    int runs = 1;
    std::vector<std::wstring> scripts;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-r") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            scripts.push_back(std::wstring(argv[i], argv[i] + std::strlen(argv[i])));
    }
    std::wstring importer = scripts.size() > 0 ? scripts[0]
                                               : FileSystem::GetProgramPath(L"Import\\CSV_csv.js");
    std::wstring exporter = scripts.size() > 1 ? scripts[1]
                                               : FileSystem::GetProgramPath(L"Export\\CSV_csv.js");
    const std::wstring folder = sandbox.Folder();
    auto path = [&](const wchar_t* name) { return folder + L"\\" + name; };
    std::printf("CSV scripts under the Script Host, median of %d run%s\n  import: %ls\n  export: %ls\n", runs,
                runs == 1 ? "" : "s", importer.c_str(), exporter.c_str());

    WriteBytes(path(L"nothing.js"), "WScript.Quit(0);\r\n");
    WriteBytes(path(L"load.js"), "var doc = new ActiveXObject(\"Msxml2.DOMDocument.6.0\");\r\n"
                                 "doc.async = false;\r\nWScript.Quit(doc.load(WScript.Arguments.Item(0)) ? 0 : 1);\r\n");
    WriteBytes(path(L"empty.csv"), "");
    Timing host = Run(path(L"nothing.js"), path(L"empty.csv"), path(L"nothing.out"), false, runs);
    Print("the host's start (a script doing nothing)", host, 1, "run");

    WriteBytes(path(L"rows10k.csv"), CsvRows(10000));
    WriteBytes(path(L"rows20k.csv"), CsvRows(20000));
    WriteBytes(path(L"cell500k.csv"), CsvCell(500000));
    WriteBytes(path(L"cell1m.csv"), CsvCell(1000000));
    Timing rowsSmall = Run(importer, path(L"rows10k.csv"), path(L"rows10k.xml"), false, runs);
    Print("import: 10,000 rows", rowsSmall, 10000, "row");
    Timing rowsLarge = Run(importer, path(L"rows20k.csv"), path(L"rows20k.xml"), false, runs);
    Print("import: 20,000 rows", rowsLarge, 20000, "row");
    Growth("the import with the rows", rowsSmall, rowsLarge);
    Timing cellSmall = Run(importer, path(L"cell500k.csv"), path(L"cell500k.xml"), false, runs);
    Print("import: one cell of 500 KB", cellSmall, 5, "100 KB");
    Timing cellLarge = Run(importer, path(L"cell1m.csv"), path(L"cell1m.xml"), false, runs);
    Print("import: one cell of 1 MB", cellLarge, 10, "100 KB");
    Growth("the import with the cell", cellSmall, cellLarge);
    WriteBytes(path(L"path10k.csv"), CsvPath(10000));
    WriteBytes(path(L"path20k.csv"), CsvPath(20000));
    Timing pathSmall = Run(importer, path(L"path10k.csv"), path(L"path10k.xml"), false, runs);
    Print("import: a category path of 10,000 parts", pathSmall, 10000, "part");
    Timing pathLarge = Run(importer, path(L"path20k.csv"), path(L"path20k.xml"), false, runs);
    Print("import: a category path of 20,000 parts", pathLarge, 20000, "part");
    Growth("the import with the path", pathSmall, pathLarge);

    WriteBytes(path(L"tasks10k.xml"), XmlTasks(10000));
    WriteBytes(path(L"tasks20k.xml"), XmlTasks(20000));
    WriteBytes(path(L"text500k.xml"), XmlDescription(500000));
    WriteBytes(path(L"text1m.xml"), XmlDescription(1000000));
    Timing tasksSmall = Run(exporter, path(L"tasks10k.xml"), path(L"tasks10k.csv"), true, runs);
    Print("export: 10,000 tasks", tasksSmall, 10000, "task");
    Timing tasksLarge = Run(exporter, path(L"tasks20k.xml"), path(L"tasks20k.csv"), true, runs);
    Print("export: 20,000 tasks", tasksLarge, 20000, "task");
    Growth("the export with the tasks", tasksSmall, tasksLarge);
    Timing parseSmall = Run(path(L"load.js"), path(L"tasks10k.xml"), path(L"load.out"), false, runs);
    Print("  the XML parser alone: 10,000 tasks", parseSmall, 10000, "task");
    Timing parseLarge = Run(path(L"load.js"), path(L"tasks20k.xml"), path(L"load.out"), false, runs);
    Print("  the XML parser alone: 20,000 tasks", parseLarge, 20000, "task");
    Growth("the parser alone", parseSmall, parseLarge);
    Timing textSmall = Run(exporter, path(L"text500k.xml"), path(L"text500k.csv"), true, runs);
    Print("export: one description of 500 KB", textSmall, 5, "100 KB");
    Timing textLarge = Run(exporter, path(L"text1m.xml"), path(L"text1m.csv"), true, runs);
    Print("export: one description of 1 MB", textLarge, 10, "100 KB");
    Growth("the export with the description", textSmall, textLarge);
    return 0;
}
