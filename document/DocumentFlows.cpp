#include "document/DocumentFlows.h"

#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/Options.h"
#include "core/XmlDoc.h"
#include "features/ImportExport.h"
#include "features/Report.h"
#include "features/TransformScript.h"
#include "kit/ComError.h"
#include "kit/WaitCursor.h"
#include "model/Category.h"
#include "model/DataManager.h"
#include "document/CQuorvelantDoc.h"
#include "document/OutsideXmlRefusal.h"

using kit::WaitCursor;

namespace {

// The window a script's progress window belongs to: the program's main window.
HWND ScriptOwner(CQuorvelantDoc& document)
{
    HWND main = document.GetUserInterface().GetMainWindow();
    return main ? main : GetActiveWindow();
}

} // namespace

int RunExportCommand(CQuorvelantDoc& document, int categoryId)
{
    FlowChoice choice;
    choice.isImport = 0;
    if (RunFlowDialog(GetActiveWindow(), choice) != IDOK)
        return 0;
    WaitCursor wait;
    try {
        ExportCategory(document.GetDataManager(), categoryId, choice.scriptPath, choice.path,
                       document.GetStatusFilter(), document.GetTransparentCategories(), ScriptOwner(document));
        return 1;
    } catch (const ScriptCancelled&) {
        // The user ended the script: the file stays as it was, and that is no error.
    } catch (const ComError& error) {
        document.ReportError(error);
    } catch (...) {
        LogCaughtException(L"the export command");
    }
    return 0;
}

int RunImportCommand(CQuorvelantDoc& document, int categoryId)
{
    FlowChoice choice;
    choice.isImport = 1;
    choice.importSchedules = Options::GetImportSchedules() ? 1 : 0;
    if (RunFlowDialog(GetActiveWindow(), choice) != IDOK)
        return 0;
    WaitCursor wait;
    Options::SetImportSchedules(choice.importSchedules ? 1 : 0);
    // The file is read, and refused, before the document changes; the paste then takes its elements as they
    // were parsed.
    DataManager imported;
    try {
        ReadImportedXml(choice.scriptPath, choice.path, imported, ScriptOwner(document));
    } catch (const ScriptCancelled&) {
        // The user ended the script: nothing is imported, and that is no error.
        return 0;
    } catch (const XmlLoadError& error) {
        document.ReportError(ImportRefusal(choice.path, choice.scriptPath, error));
        return 0;
    } catch (const ComError& error) {
        document.ReportError(error);
        return 0;
    } catch (...) {
        LogCaughtException(L"the import command");
        return 0;
    }
    int done = 0;
    bool refused = false;
    try {
        document.GetDataManager().PasteElements(imported, categoryId, imported.GetRootElement(),
                                                choice.importSchedules ? 1 : 0);
        done = 1;
    } catch (const PlanLimitError& error) {
        // The plan's limits refuse an import before anything is added: the plan stays as it was.
        refused = true;
        document.ReportError(error);
    } catch (const ComError& error) {
        document.ReportError(error);
    } catch (...) {
        LogCaughtException(L"the import command");
    }
    if (refused)
        return 0;
    // A paste that failed part-way may have added something already: the views must show it either way.
    document.SetModified(1);
    document.Notify(nullptr, 0);
    return done;
}

bool MakeDocumentReport(CQuorvelantDoc& document, const EString& templatePath, const EString& outputPath,
                        int categoryId, double periodStart, double periodEnd, bool open)
{
    // The report must not replace the plan it is made from, even when it is made from a copy of it.
    EString own = FileSystem::GetFullPath(document.GetPathName());
    if (!own.empty() && own.CompareNoCase(FileSystem::GetFullPath(outputPath).c_str()) == 0) {
        EString text;
        text.Format(L"The report cannot be written to %s", outputPath.c_str());
        document.ReportError(ComError(E_INVALIDARG, text));
        return false;
    }
    // The document writes the copy itself and reports a failure to write it.
    EString source = document.GetReportSourcePath();
    if (source.empty())
        return false;
    // Only a copy made for this report is deleted, never the document's own file (which may itself be a
    // "temp.qrv" in the temporary folder).
    bool isCopy = FileSystem::GetFullPath(source).CompareNoCase(own.c_str()) != 0;
    bool written = false;
    try {
        GenerateReport(templatePath, source, outputPath, categoryId, periodStart, periodEnd);
        written = true;
    } catch (const ComError& error) {
        document.ReportError(error);
    } catch (...) {
        LogCaughtException(L"making a report");
    }
    if (isCopy)
        DeleteFileW(source.c_str());
    if (written && open && !OpenFileOrUrl(outputPath)) {
        DWORD error = GetLastError();
        EString text;
        text.Format(L"The report %s was written but cannot be opened", outputPath.c_str());
        document.ReportError(ComError(error ? HRESULT_FROM_WIN32(error) : E_FAIL, text));
    }
    return written;
}

void RunReportCommand(CQuorvelantDoc& document)
{
    EString templatePath;
    EString outputPath = GetDefaultReportPath();
    int categoryId = document.GetCurrentCategory();
    double periodStart = 0, periodEnd = 0;
    auto categoryName = [&document](int id) -> EString {
        Category category;
        return document.GetCategory(id, category) ? category.GetName() : EString();
    };
    if (!ShowReportsDialog(templatePath, outputPath, categoryId, periodStart, periodEnd, categoryName))
        return;
    MakeDocumentReport(document, templatePath, outputPath, categoryId, periodStart, periodEnd, true);
}
