// Making a report from the open document and choosing a report: a changed or untitled document is reported
// through a copy in the temporary folder that is always deleted and leaves the document as it was; a saved and
// unchanged one is read from its own file, which is never deleted or written over.
#include <gtest/gtest.h>
#include <algorithm>
#include "core/CTFile.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "features/Report.h"
#include "document/CQuorvelantDoc.h"
#include "document/DocumentFlows.h"
#include "support/Sandbox.h"
#include "tests/features/ReportTestSupport.h"
#include "tests/document/DocumentTestSupport.h"

using document_test::ScriptedUI;
using report_test::DecodeReport;
using report_test::FilesIn;
using testing_support::FileExists;
using testing_support::MakeTempFolder;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

namespace {

// Lists the task names of the plan, so a report shows which data it was made from.
const char kNamesXsl[] =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:output method=\"html\"/><xsl:template match=\"/\"><html><body>"
    "<xsl:for-each select=\"//TASK\"><p><xsl:value-of select=\"@NAME\"/></p></xsl:for-each>"
    "</body></html></xsl:template></xsl:stylesheet>";

// One category holding one task named "Saved task". The stylesheet prints task names, so the
// output shows whether the file or a changed copy was read.
const char kPlan[] = "<ROOT><CATEGORY ID=\"1\" NAME=\"Work\"><TASK ID=\"7\" NAME=\"Saved task\"/></CATEGORY></ROOT>";

class DocumentReports : public testing::Test {
protected:
    void SetUp() override
    {
        // A temporary folder of this test's own, so "temp.qrv" is not shared with other test processes.
        wchar_t saved[MAX_PATH] = {};
        GetEnvironmentVariableW(L"TMP", saved, MAX_PATH);
        savedTmp = saved;
        temp = MakeTempFolder(L"tmp");
        // Both TMP and TEMP point at the test's own folder. The assert checks that
        // GetTempDirectory returns it with a trailing backslash.
        SetEnvironmentVariableW(L"TMP", temp.c_str());
        SetEnvironmentVariableW(L"TEMP", temp.c_str());
        ASSERT_EQ(temp + L"\\", FileSystem::GetTempDirectory());

        // The log is deleted so that CatchLines counts only lines this test writes.
        DeleteFileW(GetLogFilePath().c_str());
        folder = MakeTempFolder(L"docreports");
        plan = folder + L"\\plan.qrv";
        WriteFileBytes(plan, kPlan);
        stylesheet = folder + L"\\Names.xsl";
        WriteFileBytes(stylesheet, kNamesXsl);
        output = folder + L"\\out.htm";
        // ScriptedUI records the messages shown to the user, so tests can count the errors that
        // reached them.
        doc.SetUserInterface(&ui);
    }
    void TearDown() override
    {
        // An empty saved TMP means there was none, so passing nullptr removes the variable again.
        SetEnvironmentVariableW(L"TMP", savedTmp.empty() ? nullptr : savedTmp.c_str());
        SetEnvironmentVariableW(L"TEMP", savedTmp.empty() ? nullptr : savedTmp.c_str());
    }

    // Every report uses the same category and period arguments; only the stylesheet and output
    // paths differ between tests.
    bool MakeReport() { return MakeDocumentReport(doc, stylesheet, output, 0, 45292, 45298, false); }
    std::wstring Output() { return DecodeReport(ReadFileBytes(output)); }
    // Renames the first TASK in memory only and marks the document modified, so the file on disk
    // still holds the old name.
    void RenameTask(const wchar_t* name)
    {
        DataManager& store = doc.GetDataManager();
        store.SetAttribute(store.GetFirstChild().SelectSingleNode(L"//TASK"), L"NAME", Variant(name));
        doc.SetModified(1);
    }
    // Each search starts one character after the last hit, so every CATCH is counted exactly once.
    int CatchLines()
    {
        std::string log = ReadFileBytes(GetLogFilePath());
        int count = 0;
        for (size_t at = log.find("CATCH"); at != std::string::npos; at = log.find("CATCH", at + 1))
            ++count;
        return count;
    }

    std::wstring savedTmp, temp, folder, plan, stylesheet, output;
    ScriptedUI ui;
    CQuorvelantDoc doc;
};

} // namespace

TEST_F(DocumentReports, AChangedDocumentIsReportedThroughATemporaryCopyAndStaysChanged)
{
    ASSERT_EQ(1, doc.OpenDocument(plan));
    RenameTask(L"Changed task");
    // The bytes are read after the in-memory rename, to prove that reporting did not save the
    // document.
    std::string fileBefore = ReadFileBytes(plan);

    ASSERT_TRUE(MakeReport());
    EXPECT_NE(std::wstring::npos, Output().find(L"Changed task"));
    EXPECT_EQ(1, doc.IsModified());
    EXPECT_EQ(plan, doc.GetPathName());
    EXPECT_EQ(fileBefore, ReadFileBytes(plan));
    // Both the temporary document path and anything else in the temporary folder must be gone.
    EXPECT_FALSE(FileExists(GetTempDocumentPath()));
    EXPECT_TRUE(FilesIn(temp).empty());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DocumentReports, AnUntitledDocumentIsReportedThroughATemporaryCopy)
{
    doc.NewDocument();
    DataManager& store = doc.GetDataManager();
    // The data exists only in memory, so a temporary copy is the report's only possible source.
    store.LoadXml(L"<ROOT><TASK ID=\"3\" NAME=\"Never saved\"/></ROOT>");
    doc.SetModified(1);

    ASSERT_TRUE(MakeReport());
    EXPECT_NE(std::wstring::npos, Output().find(L"Never saved"));
    // The copy does not become the document's path: it stays untitled.
    EXPECT_EQ(L"", doc.GetPathName());
    EXPECT_EQ(1, doc.IsModified());
    EXPECT_TRUE(FilesIn(temp).empty());
}

TEST_F(DocumentReports, ASavedUnchangedDocumentIsReadFromItsOwnFile)
{
    ASSERT_EQ(1, doc.OpenDocument(plan));
    std::string fileBefore = ReadFileBytes(plan);
    ASSERT_TRUE(MakeReport());
    EXPECT_NE(std::wstring::npos, Output().find(L"Saved task"));
    EXPECT_EQ(fileBefore, ReadFileBytes(plan));
    EXPECT_EQ(0, doc.IsModified());
    EXPECT_TRUE(FilesIn(temp).empty());

    // A document that itself lives in the temporary folder as "temp.qrv" is read, never deleted.
    std::wstring own = GetTempDocumentPath();
    // The document itself is named like the temporary copy.
    WriteFileBytes(own, kPlan);
    ASSERT_EQ(1, doc.OpenDocument(own));
    ASSERT_TRUE(MakeReport());
    EXPECT_TRUE(FileExists(own));
    // Once changed, the document shares its path with the copy. Its file must still survive, while
    // the output shows the in-memory name.
    RenameTask(L"Changed in place");
    ASSERT_TRUE(MakeReport());
    EXPECT_TRUE(FileExists(own));
    EXPECT_NE(std::wstring::npos, Output().find(L"Changed in place"));
}

TEST_F(DocumentReports, AFailedReportIsShownOnceAndLeavesNoTemporaryFile)
{
    ASSERT_EQ(1, doc.OpenDocument(plan));
    RenameTask(L"Changed task");
    // A missing stylesheet fails the report with exactly one user message, one CATCH line, no
    // output file, and the copy removed.
    stylesheet = folder + L"\\Missing.xsl";
    EXPECT_FALSE(MakeReport());
    EXPECT_EQ(1u, ui.messages.size());
    EXPECT_EQ(1, CatchLines());
    EXPECT_FALSE(FileExists(output));
    EXPECT_TRUE(FilesIn(temp).empty());
    EXPECT_EQ(1, doc.IsModified());

    // The report may not be written over the document, not even when it is made from a copy.
    stylesheet = folder + L"\\Names.xsl";
    // Using the document's own path as the output is refused before anything is written, which
    // adds a second message.
    std::string fileBefore = ReadFileBytes(plan);
    output = plan;
    EXPECT_FALSE(MakeReport());
    EXPECT_EQ(2u, ui.messages.size());
    EXPECT_EQ(fileBefore, ReadFileBytes(plan));
    EXPECT_TRUE(FilesIn(temp).empty());
}

TEST_F(DocumentReports, TheReportsDialogIsGivenTheListedReportsAndAnswersTheChoice)
{
    ReportChoice seen;
    INT_PTR answer = IDOK;
    int pick = -1;
    // Stands in for the real dialog. It records the choice it was given, writes back the scripted
    // pick and values, and returns the scripted answer.
    ReportsDialogRunner previous = SetReportsDialogRunner([&](HWND, ReportChoice& choice) {
        seen = choice;
        choice.selected = pick;
        choice.outputPath = L"C:\\out\\week.htm";
        choice.categoryId = 8;
        choice.periodStart = 45355;
        choice.periodEnd = 45361;
        return answer;
    });
    // The report text table is cleared and reloaded here, and cleared again once the runner is
    // restored.
    ReportTextTable.Clear();
    LoadReportLanguage();

    Report reports;
    std::vector<EString> paths;
    reports.ListFiles(paths);
    auto taskList = std::find(paths.begin(), paths.end(), FileSystem::JoinPath(reports.GetSharedFolder(), L"TaskList.xsl"));
    ASSERT_NE(taskList, paths.end());
    // The pick is TaskList.xsl's position in ListFiles, so the dialog's lists must follow the same
    // order.
    pick = static_cast<int>(taskList - paths.begin());

    EString templatePath, outputPath = GetDefaultReportPath();
    int categoryId = 3;
    double start = 1, end = 2;
    EXPECT_EQ(1, ShowReportsDialog(templatePath, outputPath, categoryId, start, end));
    EXPECT_EQ(*taskList, templatePath);
    EXPECT_EQ(L"C:\\out\\week.htm", outputPath);
    EXPECT_EQ(8, categoryId);
    EXPECT_EQ(45355, start);
    EXPECT_EQ(45361, end);
    // The dialog receives one name and one feature set per listed file. It also receives the
    // caller's output path and category as starting values.
    ASSERT_EQ(paths.size(), seen.names.size());
    ASSERT_EQ(paths.size(), seen.features.size());
    EXPECT_EQ(L"Tasks by category", seen.names[static_cast<size_t>(pick)]);
    EXPECT_EQ(1, seen.features[static_cast<size_t>(pick)].UsesCategory());
    EXPECT_EQ(GetDefaultReportPath(), seen.outputPath);
    EXPECT_EQ(3, seen.categoryId);

    // Cancel, or OK without a template, changes nothing.
    struct Case {
        // An index of -1 or one past the last file counts as no template, and is treated like
        // Cancel.
        INT_PTR answer;
        int pick;
    } refusals[] = {{IDCANCEL, 0}, {IDOK, -1}, {IDOK, static_cast<int>(paths.size())}};
    for (const Case& c : refusals) {
        answer = c.answer;
        pick = c.pick;
        EString t = L"t", o = L"o";
        int id = 5;
        double s = 1, e = 2;
        EXPECT_EQ(0, ShowReportsDialog(t, o, id, s, e));
        EXPECT_EQ(L"t", t);
        EXPECT_EQ(L"o", o);
        EXPECT_EQ(5, id);
        EXPECT_EQ(1, s);
        EXPECT_EQ(2, e);
    }
    SetReportsDialogRunner(previous);
    ReportTextTable.Clear();

    // Without a dialog there is nothing to choose.
    EString t;
    // With the earlier runner restored, the call returns 0 and chooses nothing.
    EString o = L"o";
    int id = 5;
    double s = 1, e = 2;
    EXPECT_EQ(0, ShowReportsDialog(t, o, id, s, e));
}
