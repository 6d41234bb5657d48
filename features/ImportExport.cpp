#include "features/ImportExport.h"

#include "core/FileSystem.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "core/TranslatedFormat.h"
#include "core/XmlDoc.h"
#include "features/ExportDialog.h"
#include "features/TransformScript.h"
#include "kit/ComError.h"
#include "model/DataManager.h"

namespace {

// A file of the run (a script's input or output), deleted when the scope ends whatever happens; an export's
// output is gone already when it replaced the target.
class TempFile {
public:
    // A new empty file in the temporary folder.
    TempFile() : m_path(FileSystem::GetTempFileName())
    {
        if (m_path.empty())
            ThrowLastError(L"Cannot make a temporary file");
    }
    // A name beside the target for a script to write; what an earlier run that was killed half-way left beside
    // the target goes first.
    explicit TempFile(const EString& target) : m_path(FileSystem::MakeSiblingTempPath(target))
    {
        FileSystem::RemoveStaleTempFiles(target);
    }
    ~TempFile() { DeleteFileW(m_path.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const EString& Path() const { return m_path; }

private:
    EString m_path;
};

// Used when a language file's text does not take the values the code passes.
const wchar_t kDefaultImportFailed[] = L"Cannot import \"%s\" through the script \"%s\".";
const wchar_t kDefaultExportFailed[] = L"Cannot export to \"%s\" through the script \"%s\".";
const wchar_t kDefaultExitCode[] = L"The script failed: it ended with the exit code %s.";
const wchar_t kDefaultWroteNothing[] = L"The script ended without writing anything.";
const wchar_t kDefaultCannotStart[] = L"The Script Host \"%s\" cannot be started: %s.";
const wchar_t kDefaultTargetUnwritable[] = L"The file cannot be written: %s";

// The failure of a script run as the user reads it: the file the user chose and the script, then what went wrong.
ComError ScriptFailure(const ScriptRunInfo& info, HRESULT status, const EString& detail)
{
    EString head;
    if (info.isImport)
        head.Format(TranslatedFormat(UI_KEY(L"SCRIPT_IMPORT_FAILED"), L"ss", kDefaultImportFailed).c_str(),
                    info.userFile.c_str(), info.scriptPath.c_str());
    else
        head.Format(TranslatedFormat(UI_KEY(L"SCRIPT_EXPORT_FAILED"), L"ss", kDefaultExportFailed).c_str(),
                    info.userFile.c_str(), info.scriptPath.c_str());
    return ComError(status, head + L"\r\n\r\n" + detail);
}

EString FormatDetail(const wchar_t* key, const wchar_t* kinds, const wchar_t* fallback, const EString& first,
                     const EString& second = EString())
{
    EString text;
    text.Format(TranslatedFormat(key, kinds, fallback).c_str(), first.c_str(), second.c_str());
    return text;
}

// A system's reason without the full stop it ends with, for a text that goes on after it.
EString SystemReason(HRESULT status)
{
    EString reason = ComError::SystemMessage(status);
    while (!reason.empty() && (reason.back() == L'.' || reason.back() == L' '))
        reason.pop_back();
    return reason;
}

// An exit code as the user may look it up: decimal, or hexadecimal for the system's status codes (a crash).
EString ExitCodeText(DWORD code)
{
    EString text;
    if (code >= 0x10000000)
        text.Format(L"0x%08lX", static_cast<unsigned long>(code));
    else
        text.Format(L"%lu", static_cast<unsigned long>(code));
    return text;
}

bool HasContent(const EString& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return false;
    return !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && (data.nFileSizeHigh != 0 || data.nFileSizeLow != 0);
}

// Runs the script of info; a run that does not end with output raises the failure that names why. Cancelling
// raises ScriptCancelled.
void RunScriptFor(const ScriptRunInfo& info, const EString& inputPath, const EString& outputPath,
                  const ScriptParameters& parameters)
{
    DWORD exitCode = 0;
    try {
        exitCode = RunTransformScript(info.scriptPath, inputPath, outputPath, parameters, info);
    } catch (const ScriptStartError& error) {
        throw ScriptFailure(info, error.Error(),
                            FormatDetail(UI_KEY(L"SCRIPT_CANNOT_START"), L"ss", kDefaultCannotStart, error.HostPath(),
                                         SystemReason(error.Error())));
    }
    if (exitCode != 0)
        throw ScriptFailure(info, E_FAIL,
                            FormatDetail(UI_KEY(L"SCRIPT_EXIT_CODE"), L"s", kDefaultExitCode, ExitCodeText(exitCode)));
    if (!HasContent(outputPath))
        throw ScriptFailure(info, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND),
                            TranslatedFormat(UI_KEY(L"SCRIPT_WROTE_NOTHING"), L"", kDefaultWroteNothing));
}

FlowDialogRunner& CurrentFlowDialog()
{
    static FlowDialogRunner runner;
    return runner;
}

} // namespace

INT_PTR RunFlowDialog(HWND owner, FlowChoice& choice)
{
    FlowDialogRunner runner = CurrentFlowDialog();
    if (runner)
        return runner(owner, choice);
    CExportDialog dialog(choice.isImport, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, owner);
    dialog.SetImportSchedules(choice.importSchedules);
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    choice.path = dialog.GetPathName();
    choice.scriptPath = dialog.GetScriptPath();
    choice.importSchedules = dialog.GetImportSchedules();
    return IDOK;
}

void ExportCategory(DataManager& store, int categoryId, const EString& scriptPath, const EString& outputPath,
                    int filter, int transparentCategories, HWND owner)
{
    EString xml = store.CopyCategoryAsXml(categoryId);
    if (scriptPath.empty()) {
        SaveXmlTextToFile(outputPath, xml);
        return;
    }
    TempFile input;
    SaveXmlTextToFile(input.Path(), xml);
    // The path only tells the script where the category stands: one that cannot be read is empty, and the
    // export goes on.
    EString projectPath;
    try {
        projectPath = store.GetCategoryAncestorPath(categoryId);
    } catch (const ComError&) {
    }
    ScriptParameters parameters;
    parameters.emplace(L"Filter", ScriptValue(filter));
    parameters.emplace(L"ProjectPath", ScriptValue(projectPath));
    parameters.emplace(L"TransparentCategories", ScriptValue(transparentCategories ? 1 : 0));
    ScriptRunInfo info{false, outputPath, scriptPath, owner};
    // The chosen file changes only when the script succeeded, and then at once and whole.
    TempFile output(outputPath);
    RunScriptFor(info, input.Path(), output.Path(), parameters);
    try {
        FileSystem::ReplaceFileWith(output.Path(), outputPath);
    } catch (const ComError& error) {
        throw ScriptFailure(info, error.Error(),
                            FormatDetail(UI_KEY(L"SCRIPT_TARGET_UNWRITABLE"), L"s", kDefaultTargetUnwritable,
                                         ComError::SystemMessage(error.Error())));
    }
}

// The file is parsed once, into the store the paste reads its elements from.
void ReadImportedXml(const EString& scriptPath, const EString& inputPath, DataManager& imported, HWND owner)
{
    if (scriptPath.empty()) {
        imported.ReadPastedFile(inputPath);
        return;
    }
    ScriptRunInfo info{true, inputPath, scriptPath, owner};
    TempFile output;
    RunScriptFor(info, inputPath, output.Path(), ScriptParameters());
    imported.ReadPastedFile(output.Path());
}

void ImportIntoCategory(DataManager& store, int categoryId, const EString& scriptPath, const EString& inputPath,
                        int withPlan, HWND owner)
{
    DataManager imported;
    ReadImportedXml(scriptPath, inputPath, imported, owner);
    store.PasteElements(imported, categoryId, imported.GetRootElement(), withPlan ? 1 : 0);
}

FlowDialogRunner SetFlowDialogRunner(FlowDialogRunner runner)
{
    FlowDialogRunner previous = CurrentFlowDialog();
    CurrentFlowDialog() = std::move(runner);
    return previous;
}

