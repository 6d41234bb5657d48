/*
 * Lists and describes the report stylesheets, and turns a plan file into an HTML page with one of
 * them. Report's overrides open each stylesheet through XslManager and catch its ComError, falling
 * back to the base class or to an empty answer, so one unreadable template does not stop the
 * listing. GenerateReport loads the plan and the stylesheet into an XSLProcessor, passes the eight
 * values of ReportParameters, refuses an output that is one of its inputs and writes the
 * substituted page. ShowReportsDialog builds names and features from a single ListFiles result,
 * runs the runner installed by SetReportsDialogRunner and maps the chosen position back to a path.
 */
#include "features/Report.h"

#include <cmath>
#include "core/CTFile.h"
#include "core/DateTime.h"
#include "core/FileSystem.h"
#include "core/Locale.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "core/XSLProcessor.h"
#include "features/XslManager.h"

// ---- The file set ------------------------------------------------------------------------------------------------

void Report::GetPatterns(std::vector<EString>& list)
{
    // A single pattern, so only .xsl files are listed as reports.
    list.push_back(L"*.xsl");
}

EString Report::GetDisplayName(const EString& path)
{
    try {
        // A stylesheet that cannot be opened raises ComError; both that and an empty name fall
        // back to the base class's file title.
        EString name = XslManager(path).GetReportName();
        if (!name.empty())
            return Text::Substitute(name);
    } catch (const ComError&) {
    }
    return CustomFiles::GetDisplayName(path);
}

bool Report::DeclaresParameter(const EString& path, const wchar_t* xpath)
{
    try {
        // The caller gives the whole XPath, unlike GetFeature, which builds it from a parameter
        // name.
        return XslManager(path).HasNode(xpath);
    } catch (const ComError&) {
        return false;
    }
}

Feature Report::GetFeature(const EString& path)
{
    // IsUserFile is asked outside the try, so an unreadable stylesheet still reports whether it is
    // a user file, with both other flags 0.
    int usesCategory = 0, usesPeriod = 0;
    try {
        XslManager stylesheet(path);
        auto declares = [&stylesheet](const wchar_t* name) {
            EString xpath;
            // For example, the name AffectedCategory gives //xsl:param[@name="AffectedCategory"].
            xpath.Format(L"//xsl:param[@name=\"%s\"]", name);
            return stylesheet.HasNode(xpath.c_str());
        };
        usesCategory = declares(L"AffectedCategory") ? 1 : 0;
        // A template declaring only ReportingPeriodStart gets 0; because of the short-circuit, the
        // end parameter is not looked up when the start is missing.
        usesPeriod = declares(L"ReportingPeriodStart") && declares(L"ReportingPeriodEnd") ? 1 : 0;
    } catch (const ComError&) {
        // Needed because the category lookup may have set 1 before a later lookup threw; a
        // half-read stylesheet reports neither feature.
        usesCategory = usesPeriod = 0;
    }
    return Feature(usesCategory, usesPeriod, IsUserFile(path) ? 1 : 0);
}

void Report::GetDependentFiles(const EString& path, std::vector<EString>& list)
{
    try {
        XslManager(path).GetIncludes(list);
    } catch (const ComError&) {
    }
}

EString Report::Rename(const EString& path, const EString& newName)
{
    // An empty name is refused before the file is opened, so nothing is written.
    if (newName.empty())
        return EString();
    try {
        XslManager stylesheet(path);
        // When the name cannot be set, Save is skipped and the file on disk stays as it was.
        if (!stylesheet.SetReportName(newName))
            return EString();
        stylesheet.Save(path);
        // The name lives inside the stylesheet, not in its file name, so the path stays the same.
        return path;
    } catch (const ComError&) {
        return EString();
    }
}

// ---- Generating --------------------------------------------------------------------------------------------------

void ReportParameters::SetNow(double now)
{
    DateTime moment(now);
    // The date part is cut to a whole day number: 45000.75 gives currentDate 45000, and its 18:00
    // gives currentTime 18*60+0 = 1080.
    currentDate = static_cast<int>(moment.GetDatePart());
    currentTime = moment.GetHour() * 60 + moment.GetMinute();
}

ReportParameters ReportParameters::FromSettings(int categoryId, double periodStart, double periodEnd)
{
    ReportParameters parameters;
    parameters.affectedCategory = categoryId;
    parameters.startOfWeek = Options::GetStartOfWeek();
    parameters.is24HoursFormat = Locale::Is24HourFormat() ? 1 : 0;
    // The cast truncates, so a period given with a time of day keeps only its day: 45000.9 becomes
    // 45000.
    parameters.reportingPeriodStart = static_cast<int>(periodStart);
    parameters.reportingPeriodEnd = static_cast<int>(periodEnd);
    parameters.regularHours = Options::GetRegularHours();
    // The clock is read when the parameters are built, not when a report is later generated from
    // them.
    parameters.SetNow(DateTime::Now());
    return parameters;
}

void GenerateReport(const EString& templatePath, const EString& documentPath, const EString& outputPath,
                    const ReportParameters& parameters)
{
    // A report written over its own input would destroy the plan or the template it was made from.
    EString output = FileSystem::GetFullPath(outputPath);
    // Comparing full paths without regard to case catches a relative and an absolute spelling of
    // the same file; an output whose full path comes back empty is refused as well.
    if (output.empty() || output.CompareNoCase(FileSystem::GetFullPath(documentPath).c_str()) == 0 ||
        output.CompareNoCase(FileSystem::GetFullPath(templatePath).c_str()) == 0) {
        EString text;
        text.Format(L"The report cannot be written to %s", outputPath.c_str());
        throw ComError(E_INVALIDARG, text);
    }
    XSLProcessor processor;
    processor.LoadXml(documentPath);
    processor.LoadXsl(templatePath);
    // Every parameter is passed whether or not the template declares it.
    processor.AddIntParameter(L"AffectedCategory", parameters.affectedCategory);
    processor.AddIntParameter(L"StartOfWeek", parameters.startOfWeek);
    processor.AddIntParameter(L"Is24HoursFormat", parameters.is24HoursFormat);
    processor.AddIntParameter(L"ReportingPeriodStart", parameters.reportingPeriodStart);
    processor.AddIntParameter(L"ReportingPeriodEnd", parameters.reportingPeriodEnd);
    processor.AddDoubleParameter(L"RegularHours", parameters.regularHours);
    processor.AddIntParameter(L"CurrentDate", parameters.currentDate);
    processor.AddIntParameter(L"CurrentTime", parameters.currentTime);
    EString html = processor.Transform();
    // A stylesheet the processor could not compile may still "succeed" with nothing at all; an empty page
    // would only hide that.
    if (html.find_first_not_of(L" \t\r\n") == EString::npos) {
        EString text;
        text.Format(L"The report template %s produced no output", templatePath.c_str());
        throw ComError(E_FAIL, text);
    }
    // Text keys are replaced after the transform, so keys that the template itself writes into the
    // page are replaced too.
    CTFile::WriteUnicodeFile(outputPath, Text::Substitute(html));
}

void GenerateReport(const EString& templatePath, const EString& documentPath, const EString& outputPath,
                    int categoryId, double periodStart, double periodEnd)
{
    GenerateReport(templatePath, documentPath, outputPath,
                   ReportParameters::FromSettings(categoryId, periodStart, periodEnd));
}

EString GetDefaultReportPath()
{
    // The name never changes, so each report made at the proposed path replaces the last one.
    return FileSystem::GetTempDirectory() + L"Report.htm";
}

EString GetTempDocumentPath()
{
    return FileSystem::GetTempDirectory() + L"temp.qrv";
}

bool OpenFileOrUrl(const EString& path)
{
    return FileSystem::ShellOpen(path, EString(), false);
}

// ---- Choosing and making a report ----------------------------------------------------------------------------------

namespace {

ReportsDialogRunner& CurrentReportsDialog()
{
    // Function-local static: created empty on first use and shared by every call of both functions
    // below.
    static ReportsDialogRunner runner;
    return runner;
}

} // namespace

ReportsDialogRunner SetReportsDialogRunner(ReportsDialogRunner runner)
{
    // The old runner is handed back so that a caller can put it back again.
    ReportsDialogRunner previous = CurrentReportsDialog();
    CurrentReportsDialog() = std::move(runner);
    return previous;
}

int ShowReportsDialog(EString& templatePath, EString& outputPath, int& categoryId, double& periodStart,
                      double& periodEnd, std::function<EString(int)> categoryName)
{
    Report reports;
    std::vector<EString> paths;
    // Names and features come from this one list in its order, so position i in the choice stands
    // for paths[i].
    reports.ListFiles(paths);
    ReportChoice choice;
    reports.GetDisplayNames(paths, choice.names);
    reports.GetFeatures(paths, choice.features);
    choice.outputPath = outputPath;
    choice.categoryId = categoryId;
    choice.categoryName = std::move(categoryName);
    // The dialog runs from a copy, so a runner replaced while the dialog is open stays alive until
    // it returns.
    ReportsDialogRunner runner = CurrentReportsDialog();
    if (!runner || runner(GetActiveWindow(), choice) != IDOK)
        return 0;
    // OK with no valid selection counts as a cancel; every output is assigned only after this
    // check.
    if (choice.selected < 0 || choice.selected >= static_cast<int>(paths.size()))
        return 0;
    templatePath = paths[static_cast<size_t>(choice.selected)];
    outputPath = choice.outputPath;
    categoryId = choice.categoryId;
    periodStart = choice.periodStart;
    periodEnd = choice.periodEnd;
    return 1;
}
