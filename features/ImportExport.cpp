#include "features/ImportExport.h"

#include "core/FileSystem.h"
#include "core/Options.h"
#include "core/XmlDoc.h"
#include "features/ExportDialog.h"
#include "features/TransformScript.h"
#include "kit/ComError.h"
#include "model/DataManager.h"

namespace {

// A new empty file in the temporary folder, deleted when the scope ends whatever happens.
class TempFile {
public:
    TempFile() : m_path(FileSystem::GetTempFileName())
    {
        if (m_path.empty())
            ThrowLastError(L"Cannot make a temporary file");
    }
    ~TempFile() { DeleteFileW(m_path.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const EString& Path() const { return m_path; }

private:
    EString m_path;
};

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
                    int filter, int transparentCategories)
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
    RunTransformScript(scriptPath, input.Path(), outputPath, parameters);
}

// The file is parsed once, into the store the paste reads its elements from.
void ReadImportedXml(const EString& scriptPath, const EString& inputPath, DataManager& imported)
{
    if (scriptPath.empty()) {
        imported.ReadPastedFile(inputPath);
        return;
    }
    TempFile output;
    RunTransformScript(scriptPath, inputPath, output.Path(), ScriptParameters());
    imported.ReadPastedFile(output.Path());
}

void ImportIntoCategory(DataManager& store, int categoryId, const EString& scriptPath, const EString& inputPath,
                        int withPlan)
{
    DataManager imported;
    ReadImportedXml(scriptPath, inputPath, imported);
    store.PasteElements(imported, categoryId, imported.GetRootElement(), withPlan ? 1 : 0);
}

FlowDialogRunner SetFlowDialogRunner(FlowDialogRunner runner)
{
    FlowDialogRunner previous = CurrentFlowDialog();
    CurrentFlowDialog() = std::move(runner);
    return previous;
}

