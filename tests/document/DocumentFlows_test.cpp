// Import and export through scripts: the types of the file dialog built from the script folders, the recent
// type, export and import through real scripts run by the Script Host, the shipped CSV and plain XML scripts both
// ways, and the commands of the document with their errors and temporary files.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "core/XmlDoc.h"
#include "features/Flow.h"
#include "features/ImportExport.h"
#include "features/TransformScript.h"
#include "features/WsfFile.h"
#include "model/DataManager.h"
#include "document/CQuorvelantDoc.h"
#include "document/DocumentFlows.h"
#include "support/Sandbox.h"
#include "tests/features/ReportTestSupport.h"
#include "tests/document/DocumentTestSupport.h"

using document_test::ScriptedUI;
using report_test::FilesIn;
using testing_support::FileExists;
using testing_support::MakeTempFolder;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

namespace {

// Client A lies below Projects, Say "hi" and A\, whose names must reach a script whole.
const wchar_t kPlan[] =
    L"<ROOT>"
    L"<CATEGORY ID=\"1\" NAME=\"Projects\" STATUS=\"0\"><DESCRIPTION/>"
    L"<CATEGORY ID=\"2\" NAME=\"Say &quot;hi&quot;\" STATUS=\"0\"><DESCRIPTION/>"
    L"<CATEGORY ID=\"3\" NAME=\"A\\\" STATUS=\"0\"><DESCRIPTION/>"
    L"<CATEGORY ID=\"4\" NAME=\"Client A\" STATUS=\"0\" DEADLINE=\"2024-04-01\"><DESCRIPTION>Big client</DESCRIPTION>"
    L"<TASK ID=\"41\" NAME=\"Offer, draft\" STATUS=\"1\" IMPORTANCE=\"0\" DEADLINE=\"2024-03-07\" ESTIMATION=\"2.5\""
    L" COLORDEF=\"255\" ORIGINALESTIMATION=\"2.0\"><DESCRIPTION>Line one\nLine \"two\"</DESCRIPTION></TASK>"
    L"<TASK ID=\"42\" NAME=\"Caf\u00e9 visit\" STATUS=\"2\" IMPORTANCE=\"3\" DEADLINE=\"2024-03-08\" ESTIMATION=\"1.0\""
    L" COLORDEF=\"255\"><DESCRIPTION/></TASK>"
    L"<CATEGORY ID=\"5\" NAME=\"Sub\" STATUS=\"0\" DEADLINE=\"2024-04-01\"><DESCRIPTION/>"
    L"<TASK ID=\"51\" NAME=\"Deep task\" STATUS=\"0\" IMPORTANCE=\"1\" DEADLINE=\"2024-03-09\" ESTIMATION=\"4.0\""
    L" COLORDEF=\"255\"><DESCRIPTION/></TASK>"
    L"</CATEGORY></CATEGORY></CATEGORY></CATEGORY></CATEGORY>"
    L"<CATEGORY ID=\"9\" NAME=\"Inbox\" STATUS=\"0\" DEADLINE=\"2024-04-01\"><DESCRIPTION/></CATEGORY>"
    L"<DAILY>"
    L"<DAY DATE=\"2024-03-05\"><PLANENTRY ID=\"101\" TASKID=\"41\" STARTTIME=\"09:00\" ENDTIME=\"10:30\" FIXEDTIME=\"0\">"
    L"<DESCRIPTION>first go</DESCRIPTION></PLANENTRY></DAY>"
    L"<DAY DATE=\"2024-03-06\"><PLANENTRY ID=\"102\" TASKID=\"51\" STARTTIME=\"14:00\" ENDTIME=\"15:00\" FIXEDTIME=\"1\">"
    L"<DESCRIPTION/></PLANENTRY></DAY>"
    L"</DAILY>"
    L"</ROOT>";

// Writes its own path and every argument it gets to the output file (UTF-16), one a line, then "----" and the
// input file's text.
const char kRecorderJs[] =
    "var fso = new ActiveXObject(\"Scripting.FileSystemObject\");\r\n"
    "var args = WScript.Arguments;\r\n"
    "var out = fso.CreateTextFile(args.Item(1), true, true);\r\n"
    "out.WriteLine(WScript.ScriptFullName);\r\n"
    "for (var i = 0; i < args.Count(); i++) out.WriteLine(args.Item(i));\r\n"
    "out.WriteLine(\"----\");\r\n"
    "var input = fso.OpenTextFile(args.Item(0), 1, false, 0);\r\n"
    "out.Write(input.ReadAll());\r\n"
    "input.Close();\r\n"
    "out.Close();\r\n";

// The same in VBScript.
const char kRecorderVbs[] =
    "Set fso = CreateObject(\"Scripting.FileSystemObject\")\r\n"
    "Set args = WScript.Arguments\r\n"
    "Set out = fso.CreateTextFile(args(1), True, True)\r\n"
    "out.WriteLine WScript.ScriptFullName\r\n"
    "For i = 0 To args.Count - 1\r\n"
    "    out.WriteLine args(i)\r\n"
    "Next\r\n"
    "out.WriteLine \"----\"\r\n"
    "Set source = fso.OpenTextFile(args(0), 1, False, 0)\r\n"
    "out.Write source.ReadAll\r\n"
    "source.Close\r\n"
    "out.Close\r\n";

// Writes nothing at all.
const char kSilentJs[] = "WScript.Quit(0);\r\n";

// Fails with the exit code 3 before writing anything.
const char kFailingJs[] = "WScript.Quit(3);\r\n";

// Writes half of its output, then fails.
const char kHalfJs[] =
    "var fso = new ActiveXObject(\"Scripting.FileSystemObject\");\r\n"
    "var out = fso.CreateTextFile(WScript.Arguments.Item(1), true);\r\n"
    "out.Write('<ROOT><CATEGORY ID=\"1\" NAME=\"Half\" STATUS=\"0\"><DESCRIPTION/></CATEGORY></ROOT>');\r\n"
    "out.Close();\r\n"
    "WScript.Quit(2);\r\n";

// Writes something that is not XML.
const char kGarbageJs[] =
    "var fso = new ActiveXObject(\"Scripting.FileSystemObject\");\r\n"
    "var out = fso.CreateTextFile(WScript.Arguments.Item(1), true);\r\n"
    "out.Write('no XML <here');\r\n"
    "out.Close();\r\n";

// Strips a UTF-16 little-endian byte-order mark (FF FE) if there is one, then reads the remaining
// bytes as wchar_t, which is two bytes on Windows. Integer division drops an odd trailing byte.
// For example, the six bytes FF FE 41 00 42 00 give start 2 and length (6-2)/2 = 2, so the result
// is "AB".
std::wstring DecodeUtf16(const std::string& bytes)
{
    // The size test keeps bytes[1] from being read on input shorter than two bytes; empty input
    // gives start 0 and an empty string.
    size_t start = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                           static_cast<unsigned char>(bytes[1]) == 0xFE
                       ? 2
                       : 0;
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + start), (bytes.size() - start) / 2);
}

// Splits only on CRLF, so a lone LF stays inside its line, as in the task description "Line
// one\nLine \"two\"". A final CRLF adds no empty line: for "a\r\nb\r\n" the loop takes "a", moves
// to 3, takes "b", moves to 6, which equals the size, and stops with two lines. Empty text gives
// no lines, and two CRLFs in a row give an empty line between them.
std::vector<std::wstring> Lines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        // When no CRLF was found, end is the size, so start passes the end and the loop condition
        // stops it.
        start = end + 2;
    }
    return lines;
}

// Builds the path of a script installed with the program, in the named folder below the program's
// folder ("Export" or "Import").
std::wstring SharedScript(const wchar_t* folder, const wchar_t* name)
{
    return FileSystem::JoinPath(FileSystem::GetProgramPath(folder), name);
}

// Each test starts with a new document holding kPlan, a private temporary folder, an empty log and
// the English texts that the expected messages are written in.
class Scripts : public testing::Test {
protected:
    // The temporary folder must be entered before anything can create a temporary file. The
    // assertion proves FileSystem now hands out this folder, so the later FilesIn(temp) checks see
    // every temporary file the code under test leaves behind.
    void SetUp() override
    {
        // A temporary folder of this test's own, so that leftover temporary files can be seen.
        temp = tempScope.Enter(L"tmp");
        ASSERT_EQ(temp + L"\\", FileSystem::GetTempDirectory());

        folder = MakeTempFolder(L"flow");
        // Deleting the log first makes CatchLines count only this test's entries.
        DeleteFileW(GetLogFilePath().c_str());
        // The exact message texts compared below come from this language file, so the test stops
        // at once if it does not load.
        ASSERT_EQ(1, Resource::Load(EString(testing_support::ExecutableFolder().c_str()) + L"\\Language\\English.txt"));
        // The UI must be set before the document is used so that every message box lands in
        // ui.messages rather than on screen.
        doc.SetUserInterface(&ui);
        doc.NewDocument();
        DataManager& store = doc.GetDataManager();
        store.LoadXml(kPlan);
        // The plan text is loaded first and OnLoaded runs after it; the tests then address
        // categories by their IDs, 4 for Client A and 9 for Inbox.
        store.OnLoaded();
    }
    // The dialog runner and the Script Host path are process-wide settings, so they are reset here
    // to keep one test's choices out of the next.
    void TearDown() override
    {
        // The runner from Choose refers to this fixture's offered field, so it must not outlive
        // the fixture.
        SetFlowDialogRunner(nullptr);
        SetScriptHostPath(L"");
        tempScope.Leave();
    }

    DataManager& Store() { return doc.GetDataManager(); }
    // Writes a file into this test's folder and returns its full path, for use as a script or as
    // an input.
    std::wstring Write(const wchar_t* name, const char* text)
    {
        std::wstring path = folder + L"\\" + name;
        WriteFileBytes(path, text);
        return path;
    }
    // Counts each occurrence of "CATCH" in the log, searching again from one past the last hit. A
    // line holding the word twice therefore counts twice.
    int CatchLines()
    {
        std::string log = ReadFileBytes(GetLogFilePath());
        int count = 0;
        for (size_t at = log.find("CATCH"); at != std::string::npos; at = log.find("CATCH", at + 1))
            ++count;
        return count;
    }
    // XPath is evaluated from the root element, so paths starting with "//" search the whole plan.
    long Count(const wchar_t* xpath) { return Store().GetFirstChild().SelectNodes(xpath).GetLength(); }
    // Separates the two ways a lookup can fail: "(none)" when no node matches and "(missing)" when
    // the attribute is not a string, so a failure message shows which one happened.
    std::wstring Attribute(const wchar_t* xpath, const wchar_t* name)
    {
        XmlNode node = Store().GetFirstChild().SelectSingleNode(xpath);
        if (!node)
            return L"(none)";
        Variant value = node.AsElement().GetAttribute(name);
        return value.vt == VT_BSTR ? std::wstring(value.bstrVal) : L"(missing)";
    }
    std::wstring Text(const wchar_t* xpath)
    {
        XmlNode node = Store().GetFirstChild().SelectSingleNode(xpath);
        // Returns "(none)" rather than failing when the path matches nothing, so the comparison
        // itself reports the problem.
        return node ? std::wstring(node.GetText()) : L"(none)";
    }
    // The commands run with this choice in place of the file dialog.
    void Choose(const std::wstring& path, const std::wstring& script, int importSchedules)
    {
        // [=] copies path and script but reaches offered through the captured this. The runner
        // records the check-box state the command offered, fills in the choice and returns IDOK as
        // if the user had confirmed. An empty script selects the program's own XML.
        SetFlowDialogRunner([=](HWND, FlowChoice& choice) -> INT_PTR {
            offered = choice.importSchedules;
            choice.path = path;
            choice.scriptPath = script;
            choice.importSchedules = importSchedules;
            return IDOK;
        });
    }

    testing_support::TempFolderScope tempScope;
    std::wstring temp, folder;
    ScriptedUI ui;
    CQuorvelantDoc doc;
    // Stays -1 when no dialog ran, so a test can tell "not offered" apart from an offered 0.
    int offered = -1;
};

} // namespace

TEST_F(Scripts, TypesOfTheFileDialogComeFromTheScriptFolders)
{
    // The user folder is filled first so that GetFilter lists the new script. notes.txt adds no
    // type, while Recorder_rec.js becomes "Recorder (*.rec)", its name and extension taken from
    // the part before and after the underscore.
    Export exports;
    std::wstring user = exports.GetUserFolder();
    WriteFileBytes(user + L"\\Recorder_rec.js", kRecorderJs);
    WriteFileBytes(user + L"\\notes.txt", "not a script");
    // The shared folder holds the scripts installed with the program.
    EXPECT_EQ(L"XML Files.xml (*.*)|*.*|CSV (*.csv)|*.csv|Plain XML (*.xml)|*.xml|Recorder (*.rec)|*.rec||",
              exports.GetFilter());
    // Index 1 is the program's own XML, which needs no script. Indexes 2 and 3 are the shared
    // scripts and 4 is the user's. Index 0 and index 5, past the last type, both give an empty
    // path.
    struct Case {
        int index;
        std::wstring path;
    } cases[] = {{0, L""},
                 {1, L""},
                 {2, SharedScript(L"Export", L"CSV_csv.js")},
                 {3, SharedScript(L"Export", L"Plain XML_xml.js")},
                 {4, user + L"\\Recorder_rec.js"},
                 {5, L""}};
    for (const Case& c : cases)
        EXPECT_EQ(c.path, exports.GetScriptPath(c.index)) << c.index;

    // CreateFlow(1) gives the import direction and CreateFlow(0) the export direction. The import
    // filter lacks the Recorder type because that script was written only to the export user
    // folder.
    std::unique_ptr<Flow> imports = CreateFlow(1);
    EXPECT_EQ(L"Import", imports->GetFolderName());
    EXPECT_EQ(L"Import", imports->GetDialogTitle());
    EXPECT_EQ(L"Export", CreateFlow(0)->GetDialogTitle());
    EXPECT_EQ(L"XML Files.xml (*.*)|*.*|CSV (*.csv)|*.csv|Plain XML (*.xml)|*.xml||", imports->GetFilter());
}

TEST_F(Scripts, TheChosenTypeIsRememberedPerDirection)
{
    Export exports;
    Import imports;
    // With nothing stored yet, both directions start at type 1, the program's XML.
    EXPECT_EQ(1, exports.GetRecentType());
    // Choosing a type returns its file extension and stores the index in Options under the export
    // direction only; the import side keeps its own value.
    EXPECT_EQ(L"xml", exports.OnTypeChanged(3));
    EXPECT_EQ(3, exports.GetRecentType());
    EXPECT_EQ(3, Options::GetRecentExportType());
    EXPECT_EQ(1, imports.GetRecentType());
    imports.SetRecentType(2);
    EXPECT_EQ(2, Options::GetRecentImportType());
    // A remembered type that is no longer offered stands for the program's XML.
    exports.OnTypeChanged(40);
    // The recent type is looked up only after GetFilter has built the list of offered types.
    exports.GetFilter();
    EXPECT_EQ(L"", exports.GetScriptPath(exports.GetRecentType()));
}

TEST_F(Scripts, ExportThroughAScriptGetsTheArgumentsInOrder)
{
    // The blank in the folder name checks that paths with spaces reach the script as one argument.
    std::wstring outputFolder = folder + L"\\out dir";
    FileSystem::CreateFolder(outputFolder);
    struct Case {
        const wchar_t* name;
        const char* text;
    } cases[] = {{L"Recorder_rec.js", kRecorderJs}, {L"Recorder_rec.vbs", kRecorderVbs}};
    for (const Case& c : cases) {
        std::wstring recorder = Write(c.name, c.text);
        std::wstring output = outputFolder + L"\\" + c.name + L".rec";
        // Exports category 4 with filter 2 and transparent categories 1, the two values echoed
        // below as /Filter:2 and /TransparentCategories:1.
        ExportCategory(Store(), 4, recorder, output, 2, 1);

        // The recorder's CreateTextFile is called with Unicode true, so its output is UTF-16 with
        // a byte-order mark.
        std::vector<std::wstring> lines = Lines(DecodeUtf16(ReadFileBytes(output)));
        // At least eight lines are needed: the script's path, five arguments, the "----" marker
        // and at least one line of input.
        ASSERT_GE(lines.size(), 8u) << c.name;
        EXPECT_EQ(recorder, lines[0]);
        // Exactly five arguments: input, output, then the three values in the order of their names.
        EXPECT_EQ(0u, lines[1].find(temp + L"\\")) << lines[1];
        // The script writes beside the chosen file; what it wrote then replaces the chosen file.
        EXPECT_EQ(0u, lines[2].find(outputFolder + L"\\" + c.name + L"~")) << lines[2];
        EXPECT_EQ(L"/Filter:2", lines[3]);
        EXPECT_EQ(L"/ProjectPath:Projects\\Say \"hi\"\\A\\", lines[4]);
        EXPECT_EQ(L"/TransparentCategories:1", lines[5]);
        EXPECT_EQ(L"----", lines[6]) << c.name;
        // The script read the category's XML with the plan entries of its tasks.
        std::wstring input;
        // Input lines are joined without separators, because only substrings are checked.
        for (size_t i = 7; i < lines.size(); ++i)
            input += lines[i];
        EXPECT_NE(std::wstring::npos, input.find(L"Client A")) << input;
        EXPECT_NE(std::wstring::npos, input.find(L"Deep task"));
        // This day holds plan entry 102 of task 51 in Sub, so the export includes plan entries of
        // tasks nested below the category, while Inbox, outside category 4, is left out.
        EXPECT_NE(std::wstring::npos, input.find(L"<DAY DATE=\"2024-03-06\">"));
        EXPECT_EQ(std::wstring::npos, input.find(L"Inbox"));
        // Checked inside the loop, so each script's run must clean up its own temporary input.
        EXPECT_TRUE(FilesIn(temp).empty()) << "the temporary input is deleted";
    }
    // Only the two .rec outputs remain, so the "~" files the scripts wrote into were replaced or
    // removed.
    EXPECT_EQ(2u, FilesIn(outputFolder).size()) << "nothing but the two outputs beside them";
}

TEST_F(Scripts, ExportAsTheProgramsXml)
{
    std::wstring output = folder + L"\\client.xml";
    // An empty script path exports the program's own XML without running any script.
    Choose(output, L"", 0);
    ASSERT_EQ(1, RunExportCommand(doc, 4));
    DataManager exported;
    // The result is read into a separate store so the document's own data is not touched.
    exported.LoadXml(LoadXmlFileText(output));
    XmlNode root = exported.GetFirstChild();
    EXPECT_EQ(1, root.SelectNodes(L"CATEGORY[@NAME='Client A']/CATEGORY[@NAME='Sub']/TASK").GetLength());
    // Both plan entries belong to tasks under Client A (41 directly, 51 through Sub), so both are
    // exported.
    EXPECT_EQ(2, root.SelectNodes(L"DAILY/DAY/PLANENTRY").GetLength());
    EXPECT_EQ(0, root.SelectNodes(L"//CATEGORY[@NAME='Inbox']").GetLength());
    EXPECT_TRUE(FilesIn(temp).empty());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(0, doc.IsModified()) << "exporting changes nothing";

    // Cancelling the dialog does nothing.
    SetFlowDialogRunner([](HWND, FlowChoice&) -> INT_PTR { return IDCANCEL; });
    // The output is deleted first, so the missing file proves that a cancelled command wrote
    // nothing.
    DeleteFileW(output.c_str());
    EXPECT_EQ(0, RunExportCommand(doc, 4));
    EXPECT_FALSE(FileExists(output));
}

TEST_F(Scripts, AScriptThatWritesNothingFailsOnceAndLeavesNothingBehind)
{
    std::wstring silent = Write(L"Silent_x.js", kSilentJs);
    std::wstring input = Write(L"input.x", "anything");
    std::wstring before = Store().GetXml();
    Choose(input, silent, 0);
    // Imports into Inbox, category 9; 0 means the command failed.
    EXPECT_EQ(0, RunImportCommand(doc, 9));
    // The failure is logged exactly once, even though it goes through both the script run and the
    // reading of its output.
    EXPECT_EQ(1, CatchLines());
    EXPECT_NE(std::string::npos, ReadFileBytes(GetLogFilePath()).find("CATCH 0x80070002"));
    ASSERT_EQ(1u, ui.messages.size());
    // The box names the user's file and the script, and says what went wrong; never the temporary file.
    EXPECT_EQ(L"Cannot import \"" + input + L"\" through the script \"" + silent +
                  L"\".\r\n\r\nThe script ended without writing anything.",
              ui.messages[0]);
    // The whole XML is compared to the snapshot taken before the run, so no partial import can
    // slip through.
    EXPECT_EQ(before, Store().GetXml()) << "no tasks";
    EXPECT_EQ(0, doc.IsModified());
    EXPECT_TRUE(FilesIn(temp).empty()) << "the temporary output is deleted";

    // The same for a missing or broken file of the program's own XML.
    Choose(folder + L"\\missing.xml", L"", 0);
    EXPECT_EQ(0, RunImportCommand(doc, 9));
    Choose(Write(L"broken.xml", "<ROOT><TASK NAME=\"x\">"), L"", 0);
    EXPECT_EQ(0, RunImportCommand(doc, 9));
    EXPECT_EQ(3, CatchLines());
    EXPECT_EQ(before, Store().GetXml());
    EXPECT_TRUE(FilesIn(temp).empty());
}

TEST_F(Scripts, AFailingScriptIsNamedWithItsCauseBothWays)
{
    struct Case {
        const wchar_t* name;
        const char* text;
        const wchar_t* cause;
    } cases[] = {
        {L"Failing_x.js", kFailingJs, L"The script failed: it ended with the exit code 3."},
        {L"Silent_x.js", kSilentJs, L"The script ended without writing anything."},
        {L"Half_x.js", kHalfJs, L"The script failed: it ended with the exit code 2."},
    };
    std::wstring outputFolder = folder + L"\\out";
    FileSystem::CreateFolder(outputFolder);
    std::wstring target = outputFolder + L"\\tasks.x";
    std::wstring input = Write(L"tasks.x", "anything");
    // Taken once, because every case must leave the plan unchanged.
    std::wstring before = Store().GetXml();
    for (const Case& c : cases) {
        // Labels every failure in this loop with the script's name.
        SCOPED_TRACE(testing::Message() << std::wstring(c.name));
        std::wstring script = Write(c.name, c.text);
        // The target is refilled each time so each case can show that a failed export leaves it as
        // it was.
        WriteFileBytes(target, "the file as it was");
        // Messages are cleared before each run so "one box" counts only that run.
        ui.messages.clear();
        Choose(target, script, 0);
        EXPECT_EQ(0, RunExportCommand(doc, 4));
        ASSERT_EQ(1u, ui.messages.size()) << "one box";
        EXPECT_EQ(L"Cannot export to \"" + target + L"\" through the script \"" + script + L"\".\r\n\r\n" + c.cause,
                  ui.messages[0]);
        EXPECT_EQ("the file as it was", ReadFileBytes(target)) << "the chosen file is left as it was";
        // Only the pre-existing tasks.x remains in the output folder, so the script's "~" file was
        // removed on failure.
        EXPECT_EQ(std::vector<EString>{L"tasks.x"}, FilesIn(outputFolder)) << "nothing left beside it";

        ui.messages.clear();
        // The check box is set for the import, so schedule handling is part of what must fail
        // cleanly.
        Choose(input, script, 1);
        EXPECT_EQ(0, RunImportCommand(doc, 9));
        ASSERT_EQ(1u, ui.messages.size()) << "one box";
        EXPECT_EQ(L"Cannot import \"" + input + L"\" through the script \"" + script + L"\".\r\n\r\n" + c.cause,
                  ui.messages[0]);
        EXPECT_EQ(before, Store().GetXml()) << "nothing imported";
        EXPECT_EQ(0, doc.IsModified());
        EXPECT_TRUE(FilesIn(temp).empty()) << "the temporary files are deleted";
    }

    // What an import script wrote that cannot be read is the script's output to the user, never a temporary file.
    std::wstring garbage = Write(L"Garbage_x.js", kGarbageJs);
    ui.messages.clear();
    Choose(input, garbage, 0);
    EXPECT_EQ(0, RunImportCommand(doc, 9));
    ASSERT_EQ(1u, ui.messages.size());
    // Only the start of the message is fixed; the parser's own text follows it.
    EXPECT_EQ(0u, ui.messages[0].find(L"Cannot import \"" + input + L"\": what the script \"" + garbage +
                                      L"\" wrote cannot be read.\r\n\r\n"))
        << ui.messages[0];
    // The user sees only their own file and the script, never the temporary file the script wrote.
    EXPECT_EQ(std::wstring::npos, ui.messages[0].find(temp)) << ui.messages[0];
    EXPECT_EQ(before, Store().GetXml());
    EXPECT_TRUE(FilesIn(temp).empty());
}

TEST_F(Scripts, AScriptThatCannotBeStartedIsReportedBothWays)
{
    // A host path that does not exist makes every script run fail before the script starts.
    SetScriptHostPath(folder + L"\\no-such-host.exe");
    std::wstring script = Write(L"Recorder_rec.js", kRecorderJs);
    std::wstring before = Store().GetXml();

    Choose(folder + L"\\out.rec", script, 0);
    EXPECT_EQ(0, RunExportCommand(doc, 4));
    EXPECT_EQ(1, CatchLines());
    ASSERT_EQ(1u, ui.messages.size());
    // The message ends with the system's error text, so only its start is compared.
    EXPECT_EQ(0u, ui.messages[0].find(L"Cannot export to \"" + folder + L"\\out.rec\" through the script \"" + script +
                                      L"\".\r\n\r\nThe Script Host \"" + folder + L"\\no-such-host.exe\" cannot be "
                                      L"started: "))
        << ui.messages[0];
    EXPECT_FALSE(FileExists(folder + L"\\out.rec"));
    EXPECT_TRUE(FilesIn(temp).empty()) << "the temporary input is deleted";

    Choose(Write(L"in.rec", "x"), script, 0);
    EXPECT_EQ(0, RunImportCommand(doc, 9));
    // Export and import each log one entry and show one box, giving two of each.
    EXPECT_EQ(2, CatchLines());
    EXPECT_EQ(2u, ui.messages.size());
    EXPECT_EQ(before, Store().GetXml());
    EXPECT_TRUE(FilesIn(temp).empty()) << "the temporary output is deleted";
}

TEST_F(Scripts, CsvBothWaysThroughTheShippedScripts)
{
    std::wstring csv = folder + L"\\client.csv";
    // Exports Client A through the shipped CSV script, then reads the same file back into Inbox.
    Choose(csv, SharedScript(L"Export", L"CSV_csv.js"), 0);
    ASSERT_EQ(1, RunExportCommand(doc, 4));
    ASSERT_TRUE(FileExists(csv));

    Choose(csv, SharedScript(L"Import", L"CSV_csv.js"), 0);
    ASSERT_EQ(1, RunImportCommand(doc, 9));
    EXPECT_TRUE(ui.messages.empty());
    // A successful import marks the document changed, unlike the export before it.
    EXPECT_EQ(1, doc.IsModified());
    EXPECT_TRUE(FilesIn(temp).empty());
    // Client A's own two tasks land directly in Inbox and Sub becomes a category below it, so the
    // category column is relative to the exported category.
    EXPECT_EQ(2, Count(L"//CATEGORY[@NAME='Inbox']/TASK"));
    EXPECT_EQ(1, Count(L"//CATEGORY[@NAME='Inbox']/CATEGORY[@NAME='Sub']/TASK[@NAME='Deep task']"));
    const wchar_t* offer = L"//CATEGORY[@NAME='Inbox']/TASK[@NAME='Offer, draft']";
    // The description keeps its line break and quotation marks across both scripts.
    EXPECT_EQ(L"Line one\nLine \"two\"", Text((std::wstring(offer) + L"/DESCRIPTION").c_str()));
    EXPECT_EQ(L"2.5", Attribute(offer, L"ESTIMATION"));
    EXPECT_EQ(L"2.0", Attribute(offer, L"ORIGINALESTIMATION"));
    EXPECT_EQ(L"0", Attribute(offer, L"IMPORTANCE"));
    EXPECT_EQ(L"2024-03-07", Attribute(offer, L"DEADLINE"));
    // Plan entries were not imported (check box 0), so the status the task had before (1) is not
    // kept.
    EXPECT_EQ(L"0", Attribute(offer, L"STATUS")) << "without plan entries a task starts as new";
    EXPECT_EQ(L"3", Attribute(L"//CATEGORY[@NAME='Inbox']/TASK[@NAME='Caf\u00e9 visit']", L"IMPORTANCE"));

    // The status filter of the task list limits what is exported.
    doc.GetDataManager().LoadXml(kPlan);
    SetFlowDialogRunner(nullptr);
    // ExportCategory is called directly and uses no dialog. Filter 4 keeps Café visit (status 2)
    // and leaves out Offer, draft (status 1).
    ExportCategory(Store(), 4, SharedScript(L"Export", L"CSV_csv.js"), csv, 4, 0);
    // The shipped CSV export writes UTF-16, which this decoding needs to find "Café".
    std::wstring text = DecodeUtf16(ReadFileBytes(csv));
    EXPECT_EQ(std::wstring::npos, text.find(L"Offer")) << text;
    EXPECT_NE(std::wstring::npos, text.find(L"Caf\u00e9 visit")) << text;
}

TEST_F(Scripts, CsvFromASpreadsheet)
{
    // Another column order, semicolons, a comma for the decimals, quoted line breaks and no byte-order mark.
    std::wstring csv = Write(L"sheet.csv",
                             "name;Estimation;Category;Status;Deadline;Extra\r\n"
                             "Write;1,5;X\\Y;In progress;2024-3-9;ignored\r\n"
                             "\"Two\r\nlines\";;;Completed;;\r\n"
                             ";;;;;\r\n");
    // The lower-case "name" header, the extra column, the semicolons and the decimal comma are all
    // read by the same shipped script.
    ImportIntoCategory(Store(), 9, SharedScript(L"Import", L"CSV_csv.js"), csv, 1);
    const wchar_t* write = L"//CATEGORY[@NAME='Inbox']/CATEGORY[@NAME='X']/CATEGORY[@NAME='Y']/TASK[@NAME='Write']";
    EXPECT_EQ(L"1.5", Attribute(write, L"ESTIMATION"));
    // The texts "In progress" and "Completed" become status 1 and 2. The date 2024-3-9 is padded
    // to 2024-03-09, and X\Y builds two nested categories.
    EXPECT_EQ(L"1", Attribute(write, L"STATUS"));
    EXPECT_EQ(L"2024-03-09", Attribute(write, L"DEADLINE"));
    EXPECT_EQ(L"2", Attribute(L"//CATEGORY[@NAME='Inbox']/TASK", L"STATUS"));
    // The quoted line break in the name becomes a single space.
    EXPECT_EQ(L"Two lines", Attribute(L"//CATEGORY[@NAME='Inbox']/TASK", L"NAME")) << "names are one line";
    // The all-empty row adds no task, so Inbox gets just the one direct task.
    EXPECT_EQ(1, Count(L"//CATEGORY[@NAME='Inbox']/TASK")) << "a line without a name adds nothing";
    EXPECT_TRUE(FilesIn(temp).empty());
}

// The Category column of the shipped CSV import: the same path gives the same category, whatever blanks and
// empty parts it holds; the same name under another parent is another category; any name is a name.
TEST_F(Scripts, CsvCategoryPathsMeetInOneTree)
{
    // The second row's path, with a leading backslash, an empty part and blanks around B, must
    // reach the same A\B as the first. The constructor, __proto__ and toString rows check that
    // such names act as plain category names.
    std::wstring csv = Write(L"paths.csv",
                             "Category,Name\r\n"
                             "A\\B,One\r\n"
                             "\\A\\\\ B \\,Two\r\n"
                             "B,Three\r\n"
                             "A\\constructor,Four\r\n"
                             "constructor\\__proto__\\toString,Five\r\n"
                             "A,Six\r\n");
    ImportIntoCategory(Store(), 9, SharedScript(L"Import", L"CSV_csv.js"), csv, 0);
    struct Case {
        const wchar_t* path;
        const wchar_t* tasks;
    } cases[] = {
        {L"/CATEGORY[@NAME='A']", L"Six"},
        {L"/CATEGORY[@NAME='A']/CATEGORY[@NAME='B']", L"One Two"},
        {L"/CATEGORY[@NAME='B']", L"Three"},
        {L"/CATEGORY[@NAME='A']/CATEGORY[@NAME='constructor']", L"Four"},
        {L"/CATEGORY[@NAME='constructor']/CATEGORY[@NAME='__proto__']/CATEGORY[@NAME='toString']", L"Five"},
    };
    for (const Case& c : cases) {
        std::wstring path = L"//CATEGORY[@NAME='Inbox']" + std::wstring(c.path);
        EXPECT_EQ(1, Count(path.c_str())) << path;
        std::wstring tasks;
        XmlNodeList list = Store().GetFirstChild().SelectNodes((path + L"/TASK").c_str());
        // Joins the task names in document order with single spaces, so "One Two" also checks
        // their order.
        for (long i = 0; i < list.GetLength(); ++i)
            tasks += (i ? L" " : L"") + std::wstring(list.GetItem(i).AsElement().GetAttribute(L"NAME").bstrVal);
        EXPECT_EQ(c.tasks, tasks) << path;
    }
    // Inbox gets the direct categories A, B and constructor, which is 3. Counting every level
    // gives A, A\B, A\constructor, B, constructor, __proto__ and toString, which is 7.
    EXPECT_EQ(3, Count(L"//CATEGORY[@NAME='Inbox']/CATEGORY")) << "A, B and constructor";
    EXPECT_EQ(7, Count(L"//CATEGORY[@NAME='Inbox']//CATEGORY"));
}

// The cells of the shipped CSV import, as its reading of quotation marks, delimiters and line breaks gives them.
TEST_F(Scripts, CsvCellsKeepTheirQuotesCommasAndLineBreaks)
{
    // There are eight data rows; only ",No name" lacks a name, leaving 7 tasks. The row ab"c,d"e,f
    // shows that a quote in the middle of a cell opens a quoted part, giving the name abc,de. The
    // last row's unclosed quote runs to the end of the file.
    std::wstring csv = Write(L"cells.csv",
                             "Name,Description\r\n"
                             "\"Quoted, name\",\"He said \"\"hi\"\"\"\r\n"
                             "\"\"\"Lead\",\"\"\r\n"
                             "\"Two\r\nlines\",\"line\nbreak\"\r\n"
                             "Plain,\r\n"
                             ",No name\r\n"
                             "ab\"c,d\"e,f\r\n"
                             "\"  spaced \r\n\r\n  name  \",\"in  between\"\r\n"
                             "Last,\"unclosed, quote\r\nto the end");
    ImportIntoCategory(Store(), 9, SharedScript(L"Import", L"CSV_csv.js"), csv, 0);
    struct Case {
        const wchar_t* name;
        const wchar_t* description;
    } cases[] = {
        {L"Quoted, name", L"He said \"hi\""},
        {L"\"Lead", L""},
        {L"Two lines", L"line\nbreak"},
        {L"Plain", L""},
        {L"abc,de", L"f"},
        {L"spaced name", L"in  between"},
        {L"Last", L"unclosed, quote\nto the end"},
    };
    EXPECT_EQ(7, Count(L"//CATEGORY[@NAME='Inbox']/TASK")) << "a row without a name adds nothing";
    for (const Case& c : cases) {
        // An XPath literal cannot hold its own quote character, so names containing a single quote
        // are wrapped in double quotes instead. "Lead has only a double quote, so it takes single
        // quotes.
        std::wstring task = L"//CATEGORY[@NAME='Inbox']/TASK[@NAME=" +
                            (std::wstring(c.name).find(L'\'') == std::wstring::npos ? L"'" + std::wstring(c.name) + L"'"
                                                                                   : L"\"" + std::wstring(c.name) + L"\"") +
                            L"]";
        EXPECT_EQ(c.description, Text((task + L"/DESCRIPTION").c_str())) << c.name;
    }
}

TEST_F(Scripts, PlainXmlBothWays)
{
    std::wstring xml = folder + L"\\client.xml";
    Choose(xml, SharedScript(L"Export", L"Plain XML_xml.js"), 0);
    ASSERT_EQ(1, RunExportCommand(doc, 4));
    XmlDoc plain;
    plain.LoadXml(LoadXmlFileText(xml));
    // The plain format uses its own lower-case element names under /export.
    XmlNode root = plain.GetDocument(false).SelectSingleNode(L"/export");
    ASSERT_TRUE(root);
    EXPECT_EQ(1, root.SelectNodes(L"category[@name='Client A']/category[@name='Sub']/task[@name='Deep task']"
                                  L"/planEntry[@date='2024-03-06' and @start='14:00' and @fixed='1']")
                     .GetLength());

    // The import script gives the program's XML with each plan entry under the ID of its task.
    std::wstring importer = SharedScript(L"Import", L"Plain XML_xml.js");
    DataManager imported;
    // ReadImportedXml runs the import script into a separate store without touching the document,
    // so the two formats can be compared directly.
    ReadImportedXml(importer, xml, imported);
    XmlNode importedRoot = imported.GetFirstChild();
    XmlNode deep = importedRoot.SelectSingleNode(L"CATEGORY[@NAME='Client A']/CATEGORY[@NAME='Sub']/TASK");
    ASSERT_TRUE(deep);
    // The import gives tasks new IDs, so the plan entry is found through the ID its task got.
    std::wstring deepId = Variant(deep.AsElement().GetAttribute(L"ID")).bstrVal;
    EXPECT_EQ(1, importedRoot.SelectNodes((L"DAILY/DAY[@DATE='2024-03-06']/PLANENTRY[@TASKID='" + deepId +
                                           L"' and @STARTTIME='14:00' and @ENDTIME='15:00' and @FIXEDTIME='1']")
                                              .c_str())
                     .GetLength());
    EXPECT_EQ(L"first go", std::wstring(importedRoot.SelectSingleNode(L"DAILY/DAY[@DATE='2024-03-05']/PLANENTRY"
                                                                      L"/DESCRIPTION")
                                            .GetText()));
    EXPECT_TRUE(FilesIn(temp).empty());

    // Without the check box the tasks come alone, as new tasks, and the choice is stored.
    Options::SetImportSchedules(1);
    Choose(xml, importer, 0);
    ASSERT_EQ(1, RunImportCommand(doc, 9));
    EXPECT_EQ(1, offered) << "the check box starts from the option";
    EXPECT_EQ(0, Options::GetImportSchedules());
    EXPECT_TRUE(ui.messages.empty());
    const wchar_t* copy = L"//CATEGORY[@NAME='Inbox']/CATEGORY[@NAME='Client A']";
    EXPECT_EQ(L"Big client", Text((std::wstring(copy) + L"/DESCRIPTION").c_str()));
    // The copy holds Client A's three tasks: two directly and one in Sub.
    EXPECT_EQ(3, Count((std::wstring(copy) + L"//TASK").c_str()));
    EXPECT_EQ(L"0", Attribute((std::wstring(copy) + L"/TASK[@NAME='Offer, draft']").c_str(), L"STATUS"));
    // kPlan's two entries are the only ones, so no plan entry came with this import.
    EXPECT_EQ(2, Count(L"//PLANENTRY")) << "only the plan's own entries";
    EXPECT_TRUE(FilesIn(temp).empty());

    // With the check box the plan entries come too, each under its new task, and the tasks keep their status.
    Choose(xml, importer, 1);
    ASSERT_EQ(1, RunImportCommand(doc, 9));
    EXPECT_EQ(1, Options::GetImportSchedules());
    EXPECT_TRUE(ui.messages.empty());
    // [2] picks the second copy, the one made by this import.
    const wchar_t* second = L"//CATEGORY[@NAME='Inbox']/CATEGORY[@NAME='Client A'][2]";
    std::wstring offerId = Attribute((std::wstring(second) + L"/TASK[@NAME='Offer, draft']").c_str(), L"ID");
    std::wstring subId = Attribute((std::wstring(second) + L"/CATEGORY[@NAME='Sub']/TASK").c_str(), L"ID");
    EXPECT_EQ(L"1", Attribute((std::wstring(second) + L"/TASK[@NAME='Offer, draft']").c_str(), L"STATUS"));
    // The two original entries plus the two imported ones give 4.
    EXPECT_EQ(4, Count(L"//PLANENTRY"));
    EXPECT_EQ(L"first go",
              Text((L"//DAY[@DATE='2024-03-05']/PLANENTRY[@TASKID='" + offerId + L"']/DESCRIPTION").c_str()));
    // The entry of 2024-03-06 now points to the new ID of the copied Deep task.
    EXPECT_EQ(1, Count((L"//DAY[@DATE='2024-03-06']/PLANENTRY[@TASKID='" + subId + L"']").c_str()));
    EXPECT_TRUE(FilesIn(temp).empty());
}
