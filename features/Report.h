// HTML reports: an XSL report template turns the saved plan file into a page, which is written as UTF-16 and
// opened with the shell. Report is the file set of the templates ("Reports", "*.xsl"); its shown name, declared
// parameters and includes are read from the stylesheet itself (XslManager).
//
// Every report template is given these parameters (a template uses those it declares with xsl:param):
//   AffectedCategory      the chosen category's ID (0: the whole plan)
//   StartOfWeek           the option as stored: 0 the locale decides, 1 Sunday, 2 Monday
//   Is24HoursFormat       1 for the 24-hour clock, else 0
//   ReportingPeriodStart  the period's first and last day as whole OLE day numbers (days since 1899-12-30)
//   ReportingPeriodEnd
//   RegularHours          the option "RegularHours" (hours of a working day)
//   CurrentDate           today as a whole OLE day number, and the time of day in minutes after midnight:
//   CurrentTime           the moment that parts spent hours (plan entries begun before it) from planned ones
// Numbers may arrive as text (some processors take strings only): templates compare them with number($p).
#pragma once
#include <functional>
#include <vector>
#include "features/CustomFiles.h"


class Report : public TemplateBase {
public:
    // The report's name from the stylesheet, with report text keys in braces replaced; the file title when it
    // has none or cannot be read.
    EString GetDisplayName(const EString& path) override;
    // Writes the name into the stylesheet and saves it; answers the unchanged path, or "" when the name is
    // empty or could not be stored (an unreadable or unwritable file, or one without a head element).
    EString Rename(const EString& path, const EString& newName) override;
    // usesCategory: it declares "AffectedCategory"; usesPeriod: it declares both period parameters.
    Feature GetFeature(const EString& path) override;
    // The hrefs of its xsl:include elements; nothing when it cannot be read.
    void GetDependentFiles(const EString& path, std::vector<EString>& list) override;
    EString GetFolderName() override { return L"Reports"; }
    void GetPatterns(std::vector<EString>& list) override;

    // The stylesheet at path selects a node with the XPath; false when it cannot be read.
    static bool DeclaresParameter(const EString& path, const wchar_t* xpath);
};

// The values passed to a report template.
struct ReportParameters {
    int affectedCategory = 0;
    int startOfWeek = 0;
    int is24HoursFormat = 0;
    int reportingPeriodStart = 0;
    int reportingPeriodEnd = 0;
    double regularHours = 8.0;
    int currentDate = 0;
    int currentTime = 0;

    // The category and period as chosen, the options and the clock as they are now.
    static ReportParameters FromSettings(int categoryId, double periodStart, double periodEnd);
    // The moment (an OLE date with time) as CurrentDate and CurrentTime.
    void SetNow(double now);
};

// Transforms the plan file with the template, replaces the report text keys in braces and writes the result to
// the output file (FF FE, then UTF-16 LE, no terminating zero; an existing file is replaced only once the new
// one is complete). Raises E_INVALIDARG for a source or template that cannot be read, E_FAIL when the transform
// fails or gives nothing, and the system's error when the output cannot be written.
void GenerateReport(const EString& templatePath, const EString& documentPath, const EString& outputPath,
                    const ReportParameters& parameters);
// The same with the parameters of the current settings and clock.
void GenerateReport(const EString& templatePath, const EString& documentPath, const EString& outputPath,
                    int categoryId, double periodStart, double periodEnd);

// "Report.htm" in the temporary folder: the output the reports dialog proposes.
EString GetDefaultReportPath();
// "temp.qrv" in the temporary folder: the copy of a changed or untitled document that a report reads.
EString GetTempDocumentPath();
// Opens a file or a web address with the shell, without waiting; false when the shell cannot.
bool OpenFileOrUrl(const EString& path);

// What the reports dialog is given and, after OK, answers.
struct ReportChoice {
    std::vector<EString> names;      // display names of the listed templates
    std::vector<Feature> features;   // their features, in the same order
    EString outputPath;              // in: the proposed output; out: the chosen one
    int categoryId = 0;              // in: the current category; out: the chosen one
    std::function<EString(int)> categoryName;  // in: a category's name in the open document (none: not shown)
    int selected = -1;               // out: the chosen template's position
    double periodStart = 0;          // out: the reporting period
    double periodEnd = 0;
};
// Runs the reports dialog modally, owned by owner; answers IDOK or IDCANCEL.
using ReportsDialogRunner = std::function<INT_PTR(HWND owner, ReportChoice& choice)>;
// The dialog ShowReportsDialog runs; without one it answers IDCANCEL. Answers the previous one.
ReportsDialogRunner SetReportsDialogRunner(ReportsDialogRunner runner);

// Lists the report templates with their names and features and lets the user pick one, a category, a period
// and an output file. 1 when the user chose a template (the outputs are set); 0 otherwise (outputs untouched).
// categoryName names a category of the open document for the dialog.
int ShowReportsDialog(EString& templatePath, EString& outputPath, int& categoryId, double& periodStart,
                      double& periodEnd, std::function<EString(int)> categoryName = nullptr);
