// Report templates and report generation: names and features read from the stylesheets, renaming that writes
// the name into the stylesheet, the shipped templates rendered for the sample plan with fixed parameters and
// compared by content with their expected pages, the parameters the program passes, and failures that leave no
// output and no temporary file behind.
#include <gtest/gtest.h>
#include <algorithm>
#include "core/CTFile.h"
#include "core/FileSystem.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "features/Report.h"
#include "features/XslManager.h"
#include "model/TaskPlanEntry.h"
#include "support/Sandbox.h"
#include "tests/features/ReportTestSupport.h"

using report_test::DecodeReport;
using report_test::FilesIn;
using report_test::NormalizeHtml;
using report_test::ReadUtf8;
using testing_support::FileExists;
using testing_support::MakeTempFolder;
using testing_support::ReadFileBytes;

namespace {

// Every test stylesheet is wrapped in this XSLT 1.0 root element and its closing tag.
const wchar_t kXslOpen[] = L"<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">";
const wchar_t kXslClose[] = L"</xsl:stylesheet>";

// A stylesheet with the given top-level content and, when head is given, an HTML head holding it.
EString Stylesheet(const EString& topLevel, const EString& head = L"", bool withHead = true)
{
    EString text = kXslOpen + topLevel + L"<xsl:template match=\"/\"><html>";
    // withHead false leaves the page with no head element, which Rename must refuse because it has
    // nowhere to put the name.
    if (withHead)
        text += L"<head>" + head + L"</head>";
    // The body writes the key {REP_TOTAL} and then the number of TASK elements. One generated page
    // therefore shows both whether report texts were substituted and how many tasks the plan held.
    text += L"<body>{REP_TOTAL}: <xsl:value-of select=\"count(//TASK)\"/></body></html></xsl:template>";
    return text + kXslClose;
}

class Reports : public testing::Test {
protected:
    // Each test gets its own temporary folder. The report texts are cleared and reloaded for
    // English, so keys resolve to texts such as "Total" and "Tasks by category".
    void SetUp() override
    {
        folder = MakeTempFolder(L"reports");
        ReportTextTable.Clear();
        Options::SetUiLanguage(LANG_ENGLISH);
        LoadReportLanguage();
    }
    void TearDown() override
    {
        // Clearing the texts and resetting the language to 0 keeps this fixture's English texts
        // from reaching later tests.
        ReportTextTable.Clear();
        Options::SetUiLanguage(0);
    }
    // Writes the text as UTF-8 under the test's folder and returns the full path, which tests then
    // pass to Report and GenerateReport.
    EString Write(const wchar_t* name, const EString& text)
    {
        EString path = FileSystem::JoinPath(folder, name);
        CTFile::WriteUtf8File(path, text, false);
        return path;
    }

    EString folder;
};

} // namespace

TEST_F(Reports, DisplayNameComesFromTheNameMetaWithReportTextKeysReplaced)
{
    // The display name comes from the content of a meta element named Report, found anywhere in
    // the file, even inside a template's div. A {REP_...} key is replaced, and doubled braces read
    // as one brace. With no such meta, an empty content or an unreadable file, the name is the
    // file name without ".xsl".
    struct Case {
        const wchar_t* file;
        EString text;
        const wchar_t* expected;
    } cases[] = {
        {L"Keyed.xsl", Stylesheet(L"", L"<meta name=\"Report\" content=\"{REP_TASKLIST_NAME}\"/>"),
         L"Tasks by category"},
        {L"Plain.xsl", Stylesheet(L"", L"<meta name=\"Other\" content=\"x\"/><meta name=\"Report\" content=\"Weekly hours\"/>"),
         L"Weekly hours"},
        {L"Escaped.xsl", Stylesheet(L"", L"<meta name=\"Report\" content=\"Plan {{draft}}\"/>"), L"Plan {draft}"},
        {L"Deep.xsl", kXslOpen + EString(L"<xsl:template name=\"x\"><div><meta name=\"Report\" content=\"Inside\"/></div></xsl:template>") + kXslClose,
         L"Inside"},
        {L"No meta.xsl", Stylesheet(L""), L"No meta"},
        {L"Empty name.xsl", Stylesheet(L"", L"<meta name=\"Report\" content=\"\"/>"), L"Empty name"},
        {L"Broken.xsl", L"<xsl:stylesheet><meta name=\"Report\" content=\"Never\">", L"Broken"},
    };
    Report reports;
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, reports.GetDisplayName(Write(c.file, c.text))) << c.file;
    // A file that does not exist also falls back to its file name.
    EXPECT_EQ(L"Missing", reports.GetDisplayName(FileSystem::JoinPath(folder, L"Missing.xsl")));

    // Without report texts the key stays as it is written.
    ReportTextTable.Clear();
    EXPECT_EQ(L"{REP_TASKLIST_NAME}", reports.GetDisplayName(FileSystem::JoinPath(folder, L"Keyed.xsl")));
}

TEST_F(Reports, FeaturesFollowTheDeclaredParameters)
{
    auto params = [](std::initializer_list<const wchar_t*> names) {
        EString text;
        for (const wchar_t* name : names)
            text += EString(L"<xsl:param name=\"") + name + L"\"/>";
        return text;
    };
    // UsesCategory needs an xsl:param named AffectedCategory. UsesPeriod needs both
    // ReportingPeriodStart and ReportingPeriodEnd, in either order, and one alone does not count.
    // A variable of the same name is not a parameter, and a broken file yields 0 for both.
    struct Case {
        const wchar_t* file;
        EString text;
        int usesCategory;
        int usesPeriod;
    } cases[] = {
        {L"All.xsl", Stylesheet(params({L"AffectedCategory", L"ReportingPeriodStart", L"ReportingPeriodEnd"})), 1, 1},
        {L"Category.xsl", Stylesheet(params({L"AffectedCategory", L"RegularHours"})), 1, 0},
        {L"StartOnly.xsl", Stylesheet(params({L"ReportingPeriodStart"})), 0, 0},
        {L"EndOnly.xsl", Stylesheet(params({L"ReportingPeriodEnd"})), 0, 0},
        {L"Period.xsl", Stylesheet(params({L"ReportingPeriodEnd", L"ReportingPeriodStart"})), 0, 1},
        {L"None.xsl", Stylesheet(L""), 0, 0},
        {L"Variable.xsl", Stylesheet(L"<xsl:variable name=\"AffectedCategory\"/>"), 0, 0},
        {L"Broken.xsl", L"<xsl:stylesheet><xsl:param name=\"AffectedCategory\">", 0, 0},
    };
    Report reports;
    for (const Case& c : cases) {
        Feature feature = reports.GetFeature(Write(c.file, c.text));
        EXPECT_EQ(c.usesCategory, feature.UsesCategory()) << c.file;
        EXPECT_EQ(c.usesPeriod, feature.UsesPeriod()) << c.file;
        EXPECT_EQ(0, feature.IsUserFile()) << c.file;
    }
    // Only a file in the Report's user folder counts as a user file. The test deletes it because
    // that folder lies outside the temporary one.
    EString userReport = FileSystem::JoinPath(reports.GetUserFolder(), L"Mine.xsl");
    CTFile::WriteUtf8File(userReport, Stylesheet(params({L"AffectedCategory"})), false);
    Feature mine = reports.GetFeature(userReport);
    EXPECT_EQ(1, mine.UsesCategory());
    EXPECT_EQ(1, mine.IsUserFile());
    DeleteFileW(userReport.c_str());
}

TEST_F(Reports, RenameWritesTheNameIntoTheStylesheet)
{
    Report reports;
    // The plan holds two TASK elements, so a page generated from it must read "Total: 2".
    EString plan = Write(L"plan.qrv", L"<ROOT><TASK ID=\"1\"/><TASK ID=\"2\"/></ROOT>");

    // Without a name meta element one is added at the end of the head.
    EString path = Write(L"Unnamed.xsl", Stylesheet(L"", L"<title>T</title>"));
    EXPECT_EQ(L"Unnamed", reports.GetDisplayName(path));
    // On success Rename returns the same path, so the file is not moved. On refusal it returns "".
    EXPECT_EQ(path, reports.Rename(path, L"Hours {week} 1"));
    EXPECT_EQ(L"Hours {week} 1", reports.GetDisplayName(path));
    {
        // Inside this block the added meta must be a child of head, come after title and be its
        // last child.
        XslManager stylesheet(path);
        XmlNode meta = stylesheet.FindNameMeta();
        ASSERT_TRUE(meta);
        EXPECT_EQ(L"head", meta.GetParentNode().GetNodeName());
        EXPECT_FALSE(meta.GetNextSibling());
        EXPECT_EQ(L"title", meta.GetPreviousSibling().GetNodeName());
    }
    // The braces of the name do not break the stylesheet.
    EString output = FileSystem::JoinPath(folder, L"out.htm");
    // Inside a literal result element, XSLT reads braces in attribute values as expressions.
    // Generating a report checks that the stored name is still a stylesheet the processor accepts,
    // while GetDisplayName gives the braces back unchanged.
    GenerateReport(path, plan, output, ReportParameters());
    EXPECT_NE(EString::npos, DecodeReport(ReadFileBytes(output)).find(L"Total: 2"));

    // An existing meta element is renamed in place; the layout of the file is kept.
    EString named = Write(L"Named.xsl", EString(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") +
                                            Stylesheet(L"\r\n  <xsl:param name=\"X\"/>\r\n",
                                                       L"<meta name=\"Report\" content=\"Old\"/>"));
    EXPECT_EQ(named, reports.Rename(named, L"New"));
    EXPECT_EQ(L"New", reports.GetDisplayName(named));
    // The raw bytes must still hold the newline and two spaces before xsl:param, and only one meta
    // element may exist, so the rename changed the existing element and did not add another.
    EXPECT_NE(std::string::npos, ReadFileBytes(named).find("\n  <xsl:param"));
    EXPECT_EQ(1, XslManager(named).GetDocument(false).SelectNodes(L"//meta").GetLength());

    // Refused: an empty name, a stylesheet without a head to hold the name, one that cannot be read.
    EString headless = Write(L"Headless.xsl", Stylesheet(L"", L"", false));
    std::string before = ReadFileBytes(headless);
    EXPECT_EQ(L"", reports.Rename(named, L""));
    EXPECT_EQ(L"", reports.Rename(headless, L"Name"));
    // The refused rename left the headless file byte for byte as it was.
    EXPECT_EQ(before, ReadFileBytes(headless));
    EXPECT_EQ(L"", reports.Rename(Write(L"Broken.xsl", L"<xsl:stylesheet"), L"Name"));
    EXPECT_EQ(L"", reports.Rename(FileSystem::JoinPath(folder, L"Missing.xsl"), L"Name"));
    // The sorted file list shows that neither the renames nor the refusals left a temporary or
    // backup file in the folder.
    EXPECT_EQ(std::vector<EString>({L"Broken.xsl", L"Headless.xsl", L"Named.xsl", L"Unnamed.xsl", L"out.htm",
                                    L"plan.qrv"}),
              FilesIn(folder));
}

TEST_F(Reports, IncludesAreTheDependentFilesInDocumentOrder)
{
    Report reports;
    EString path = Write(L"Main.xsl", kXslOpen + EString(L"<xsl:include href=\"Common/A.xsl\"/>"
                                                         L"<xsl:template match=\"/\"/><xsl:include/>"
                                                         L"<xsl:include href=\"B.xsl\"/>") + kXslClose);
    std::vector<EString> list;
    // GetDependentFiles lists each xsl:include's href as written, in document order, with "" for
    // an include without href. It does not resolve paths against the stylesheet's folder.
    reports.GetDependentFiles(path, list);
    EXPECT_EQ((std::vector<EString>{L"Common/A.xsl", L"", L"B.xsl"}), list);
    list.clear();
    reports.GetDependentFiles(FileSystem::JoinPath(folder, L"Missing.xsl"), list);
    EXPECT_TRUE(list.empty());
}

TEST_F(Reports, ShippedTemplatesAreListedWithTheirNamesAndFeatures)
{
    Report reports;
    std::vector<EString> paths;
    // ListFiles returns the shared templates. names and features are filled in the same order as
    // paths, so index i refers to the same template in all three.
    reports.ListFiles(paths);
    std::vector<EString> names;
    reports.GetDisplayNames(paths, names);
    std::vector<Feature> features;
    reports.GetFeatures(paths, features);
    struct Expected {
        const wchar_t* file;
        const wchar_t* name;
        int usesCategory;
        int usesPeriod;
    } shipped[] = {
        {L"EstimateSummary.xsl", L"Estimates and actual hours", 1, 0},
        {L"PeriodPlan.xsl", L"Plan of the period", 1, 1},
        {L"TaskList.xsl", L"Tasks by category", 1, 0},
    };
    for (const Expected& e : shipped) {
        EString path = FileSystem::JoinPath(reports.GetSharedFolder(), e.file);
        auto found = std::find(paths.begin(), paths.end(), path);
        ASSERT_NE(found, paths.end()) << e.file;
        size_t i = static_cast<size_t>(found - paths.begin());
        EXPECT_EQ(e.name, names[i]) << e.file;
        EXPECT_EQ(e.usesCategory, features[i].UsesCategory()) << e.file;
        EXPECT_EQ(e.usesPeriod, features[i].UsesPeriod()) << e.file;
        EXPECT_EQ(0, features[i].IsUserFile()) << e.file;
        std::vector<EString> includes;
        reports.GetDependentFiles(path, includes);
        // Each shipped template includes exactly Common/ReportCommon.xsl.
        EXPECT_EQ(std::vector<EString>{L"Common/ReportCommon.xsl"}, includes) << e.file;
    }
    // The shared include is not a report of its own.
    for (const EString& path : paths)
        EXPECT_EQ(EString::npos, path.find(L"ReportCommon")) << path.c_str();
}

// The sample plan, reported for the week of 4 to 10 March 2024 at noon on Thursday 7 March.
class SampleReports : public Reports, public testing::WithParamInterface<const wchar_t*> {
};

namespace {

// The whole plan over the sample plan's week, Monday 2024-03-04 to Sunday 2024-03-10, seen at noon on Thursday.
ReportParameters SampleWeek(double regularHours)
{
    // Fixed values make the rendered page independent of the user's options and of the real clock.
    // SetNow pins the date and time that the templates receive.
    ReportParameters parameters;
    parameters.affectedCategory = 0;
    parameters.startOfWeek = 2;
    parameters.is24HoursFormat = 1;
    parameters.reportingPeriodStart = 45355;  // 2024-03-04
    parameters.reportingPeriodEnd = 45361;    // 2024-03-10
    parameters.regularHours = regularHours;
    parameters.SetNow(45358.5);               // 2024-03-07 12:00
    return parameters;
}

} // namespace

TEST_P(SampleReports, RenderTheSamplePlanAsExpected)
{
    ReportParameters parameters = SampleWeek(7.5);

    std::wstring variant = GetParam();
    // The variant names the template before its first '-'. "-category" sets affectedCategory to 1
    // and "-12h" turns the 24-hour format off. "PeriodPlan-category-12h" therefore renders
    // PeriodPlan.xsl for category 1 in 12-hour time and is compared with
    // PeriodPlan-category-12h.expected.htm.
    std::wstring templateName = variant.substr(0, variant.find(L'-'));
    if (variant.find(L"-category") != std::wstring::npos)
        parameters.affectedCategory = 1;
    if (variant.find(L"-12h") != std::wstring::npos)
        parameters.is24HoursFormat = 0;

    Report reports;
    EString templatePath = FileSystem::JoinPath(reports.GetSharedFolder(), templateName + L".xsl");
    EString output = FileSystem::JoinPath(folder, L"Report.htm");
    GenerateReport(templatePath, report_test::DataPath(L"SamplePlan.qrv"), output, parameters);

    std::string bytes = ReadFileBytes(output);
    // The output must be UTF-16 with the FF FE mark and an even byte count. Four bytes is the mark
    // plus one character. The last two bytes must not both be zero, so no terminating character
    // was written.
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ('\xFF', bytes[0]);
    EXPECT_EQ('\xFE', bytes[1]);
    EXPECT_EQ(0u, bytes.size() % 2);
    EXPECT_FALSE(bytes[bytes.size() - 1] == 0 && bytes[bytes.size() - 2] == 0) << "a terminating zero was written";
    std::wstring html = DecodeReport(bytes);
    EXPECT_EQ(std::wstring::npos, html.find(L"{REP_")) << "a report text key was left";

    std::wstring expected = ReadUtf8(report_test::DataPath(variant + L".expected.htm"));
    // Both pages are normalized first, so differences in white space or an added content-type meta
    // between XSL processors do not count. The folder may then hold only Report.htm, with no
    // temporary file left.
    EXPECT_EQ(NormalizeHtml(expected), NormalizeHtml(html)) << "output written to " << output.c_str();
    EXPECT_EQ((std::vector<EString>{L"Report.htm"}), FilesIn(folder));
}

// Each of the six values becomes one run of RenderTheSamplePlanAsExpected, with its own expected
// page.
INSTANTIATE_TEST_SUITE_P(Shipped, SampleReports,
                         testing::Values(L"TaskList", L"TaskList-category", L"PeriodPlan", L"PeriodPlan-category-12h",
                                         L"EstimateSummary", L"EstimateSummary-category"));

// One rule for hours: an entry of 1 h 45 min and one of 3 minutes read the same in the period report as in the
// day list (whose cells are TimeRange::GetDurationText of the entry).
TEST_F(Reports, APlanEntrysHoursReadTheSameInTheReportAsInTheDayList)
{
    // 09:00 to 10:45 is 1.75 hours, and 14:00 to 14:03 is 0.05 hours. The day list and the report
    // must both show them to one decimal as 1.8 and 0.1.
    EString plan = Write(L"hours.qrv",
                         L"<ROOT><CATEGORY ID=\"1\" NAME=\"Work\" STATUS=\"0\"><DESCRIPTION/>"
                         L"<TASK ID=\"2\" NAME=\"Write\" STATUS=\"0\" IMPORTANCE=\"1\" DEADLINE=\"2024-03-08\" "
                         L"ESTIMATION=\"4.0\"><DESCRIPTION/></TASK></CATEGORY>"
                         L"<DAILY><DAY DATE=\"2024-03-07\">"
                         L"<PLANENTRY ID=\"3\" TASKID=\"2\" STARTTIME=\"09:00\" ENDTIME=\"10:45\"><DESCRIPTION/></PLANENTRY>"
                         L"</DAY><DAY DATE=\"2024-03-08\">"
                         L"<PLANENTRY ID=\"4\" TASKID=\"2\" STARTTIME=\"14:00\" ENDTIME=\"14:03\"><DESCRIPTION/></PLANENTRY>"
                         L"</DAY></DAILY></ROOT>");
    ReportParameters parameters = SampleWeek(8);
    Report reports;
    EString output = FileSystem::JoinPath(folder, L"Hours.htm");
    GenerateReport(FileSystem::JoinPath(reports.GetSharedFolder(), L"PeriodPlan.xsl"), plan, output, parameters);
    std::wstring html = DecodeReport(ReadFileBytes(output));

    const struct {
        const wchar_t* start;
        const wchar_t* end;
        const wchar_t* hours;
    } entries[] = {{L"09:00", L"10:45", L"1.8"}, {L"14:00", L"14:03", L"0.1"}};
    for (const auto& e : entries) {
        TaskPlanEntry entry;
        entry.SetStartText(e.start);
        entry.SetEndText(e.end);
        EXPECT_EQ(entry.GetDurationText(), e.hours) << e.start << L"-" << e.end << L" in the day list";
        // The report's hours must appear as the whole text of a cell with class "n".
        EXPECT_NE(html.find(std::wstring(L"<td class=\"n\">") + e.hours + L"</td>"), std::wstring::npos)
            << e.hours << L" in the report written to " << output.c_str();
    }
}

TEST_F(Reports, TheProgramPassesItsSettingsAsParameters)
{
    // The text output joins every parameter with '|'. RegularHours is doubled to show it arrives
    // as a number. CurrentDate and CurrentTime come from the real clock, so only their range is
    // checked.
    EString echo = Write(L"Echo.xsl",
                         kXslOpen + EString(L"<xsl:output method=\"text\"/>"
                                            L"<xsl:param name=\"AffectedCategory\"/><xsl:param name=\"StartOfWeek\"/>"
                                            L"<xsl:param name=\"Is24HoursFormat\"/><xsl:param name=\"ReportingPeriodStart\"/>"
                                            L"<xsl:param name=\"ReportingPeriodEnd\"/><xsl:param name=\"RegularHours\"/>"
                                            L"<xsl:param name=\"CurrentDate\"/><xsl:param name=\"CurrentTime\"/>"
                                            L"<xsl:template match=\"/\">"
                                            L"<xsl:value-of select=\"concat($AffectedCategory, '|', $StartOfWeek, '|', "
                                            L"$Is24HoursFormat, '|', $ReportingPeriodStart, '|', $ReportingPeriodEnd, '|', "
                                            L"number($RegularHours) * 2, '|', number($CurrentDate) &gt; 45000, '|', "
                                            L"number($CurrentTime) &lt; 1440)\"/>"
                                            L"</xsl:template>") + kXslClose);
    EString plan = Write(L"plan.qrv", L"<ROOT/>");
    EString output = FileSystem::JoinPath(folder, L"echo.txt");
    struct Case {
        int startOfWeek;
        int timeFormat;
        double regularHours;
        const wchar_t* expected;
    } cases[] = {
        {0, 1, 7.5, L"12|0|1|45292|45322|15|true|true"},
        {2, 2, 8.0, L"12|2|0|45292|45322|16|true|true"},
        {1, 1, 6.25, L"12|1|1|45292|45322|12.5|true|true"},
    };
    for (const Case& c : cases) {
        Options::SetStartOfWeek(c.startOfWeek);
        Options::SetTimeFormat(c.timeFormat);
        Options::SetRegularHours(c.regularHours);
        // 1 to 31 January 2024, with times of day that are dropped.
        GenerateReport(echo, plan, output, 12, 45292.75, 45322.4);
        EXPECT_EQ(c.expected, DecodeReport(ReadFileBytes(output))) << c.startOfWeek;
    }
    // The options are set back so that later tests do not see this test's values.
    Options::SetStartOfWeek(0);
    Options::SetTimeFormat(0);
    Options::SetRegularHours(8.0);

    ReportParameters now;
    // SetNow splits a day value into the whole day and the minute of the day. 45358 + 14 / 24 + 5
    // / 1440 gives currentDate 45358 and currentTime 14 × 60 + 5 = 845.
    now.SetNow(45358.0 + 14.0 / 24 + 5.0 / 1440);  // 2024-03-07 14:05
    EXPECT_EQ(45358, now.currentDate);
    EXPECT_EQ(14 * 60 + 5, now.currentTime);
}

TEST_F(Reports, FailuresLeaveNoOutputAndNoTemporaryFile)
{
    EString good = Write(L"Good.xsl", Stylesheet(L""));
    EString plan = Write(L"plan.qrv", L"<ROOT><TASK ID=\"1\"/></ROOT>");
    EString notXml = Write(L"notxml.qrv", L"<ROOT><TASK>");
    EString broken = Write(L"Broken.xsl", L"<xsl:stylesheet version=\"1.0\"");
    EString empty = Write(L"Empty.xsl", kXslOpen + EString(L"<xsl:template match=\"/\"/>") + kXslClose);
    EString notXslt = Write(L"NotXslt.xsl", L"<html><body>plain</body></html>");
    EString output = FileSystem::JoinPath(folder, L"out.htm");
    std::vector<EString> before = FilesIn(folder);
    std::string planBytes = ReadFileBytes(plan);

    struct Case {
        const char* what;
        EString templatePath;
        EString source;
        EString output;
        HRESULT expected;
    } cases[] = {
        {"missing source", good, FileSystem::JoinPath(folder, L"none.qrv"), output, E_INVALIDARG},
        {"source not XML", good, notXml, output, E_INVALIDARG},
        {"missing template", FileSystem::JoinPath(folder, L"none.xsl"), plan, output, E_INVALIDARG},
        {"template not XML", broken, plan, output, E_INVALIDARG},
        {"empty output", empty, plan, output, E_FAIL},
        {"output over the plan", good, plan, plan, E_INVALIDARG},
        {"output over the template", good, plan, good, E_INVALIDARG},
        {"output in a missing folder", good, plan, FileSystem::JoinPath(folder, L"no\\such\\out.htm"),
         HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)},
    };
    // Each failure must raise a ComError with the listed HRESULT and a non-empty description, and
    // leave the folder's file list unchanged, with no partial output and no temporary file. An
    // output path equal to the plan or the template is refused with E_INVALIDARG. A template that
    // produces nothing gives E_FAIL.
    for (const Case& c : cases) {
        try {
            GenerateReport(c.templatePath, c.source, c.output, ReportParameters());
            ADD_FAILURE() << c.what << ": nothing raised";
        } catch (const ComError& error) {
            EXPECT_EQ(c.expected, error.Error()) << c.what;
            EXPECT_FALSE(error.Description().empty()) << c.what;
        }
        EXPECT_EQ(before, FilesIn(folder)) << c.what;
    }
    // The plan's bytes are unchanged even after the case that named it as the output.
    EXPECT_EQ(planBytes, ReadFileBytes(plan));

    // A stylesheet that is not XSLT either fails or, with processors that take it as a literal result, reports.
    try {
        GenerateReport(notXslt, plan, output, ReportParameters());
        // When the call succeeds, the output is deleted, so the folder check below holds for
        // either outcome.
        DeleteFileW(output.c_str());
    } catch (const ComError&) {
    }
    EXPECT_EQ(before, FilesIn(folder));

    // An existing report is replaced whole.
    CTFile::WriteUtf8File(output, EString(5000, L'x'), false);
    // The old file held 5000 characters. The normalized page equals exactly the short new page, so
    // nothing of the old content remains after it.
    GenerateReport(good, plan, output, ReportParameters());
    EXPECT_EQ(L"<html><head></head><body>Total: 1</body></html>", NormalizeHtml(DecodeReport(ReadFileBytes(output))));
}

TEST_F(Reports, WithoutReportTextsTheKeysStay)
{
    // This removes the texts that SetUp loaded. The page then shows the key itself, followed by 0
    // for the empty plan.
    ReportTextTable.Clear();
    EString path = Write(L"Keys.xsl", Stylesheet(L""));
    EString plan = Write(L"plan.qrv", L"<ROOT/>");
    EString output = FileSystem::JoinPath(folder, L"out.htm");
    GenerateReport(path, plan, output, ReportParameters());
    EXPECT_NE(std::wstring::npos, DecodeReport(ReadFileBytes(output)).find(L"{REP_TOTAL}: 0"));
}

TEST_F(Reports, DefaultFilesLieInTheTemporaryFolder)
{
    EString temp = FileSystem::GetTempDirectory();
    // The names are appended directly to GetTempDirectory's text, so these checks expect that text
    // to end in a separator.
    EXPECT_EQ(temp + L"Report.htm", GetDefaultReportPath());
    EXPECT_EQ(temp + L"temp.qrv", GetTempDocumentPath());
}
