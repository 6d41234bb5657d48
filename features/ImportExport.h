// The import and export commands on a category. Export writes the category's XML (its tasks, sub-categories and
// the plan entries of its tasks) to a file, either as it is or converted by an export script; import reads a
// file, either the program's XML or converted into it by an import script, and adds its categories and tasks to
// the category (with their plan entries when asked).
//
// An export script is given the parameters Filter (the task list's status filter, 0-4), ProjectPath (the names
// of the category's ancestors joined by backslashes) and TransparentCategories (0 or 1); an import script none.
// The temporary file between the program and a script is deleted on every path.
//
// While a script runs the program keeps answering, and its progress window (owned by owner) offers Cancel, which
// ends the script and raises ScriptCancelled (TransformScript.h) with nothing imported or written. A script that
// fails (it cannot be started, ends with an exit code other than 0, or writes nothing) raises a ComError whose
// text names the user's file, the script and what went wrong. An export script writes to a temporary file
// beside the chosen file, which replaces the chosen file only when the script succeeded: a failed or cancelled
// export leaves the file as it was.
#pragma once
#include <windows.h>
#include <functional>
#include "core/EString.h"

class DataManager;
class Flow;

// Writes the category to outputPath: the program's XML when scriptPath is empty, else through the script.
// Errors are raised (ComError).
void ExportCategory(DataManager& store, int categoryId, const EString& scriptPath, const EString& outputPath,
                    int filter, int transparentCategories, HWND owner = nullptr);
// Reads the program's XML to import into a scratch store of its own (DataManager::ReadPastedFile, read as a plan
// file is opened): the file itself when scriptPath is empty, else what the script wrote. A file that is refused
// (missing, empty, not well-formed, a document type, too many attributes, past a limit of the parser) raises
// XmlLoadError and leaves the scratch store as it was; a script that fails raises the failure that names it, and
// one the user cancels raises ScriptCancelled.
void ReadImportedXml(const EString& scriptPath, const EString& inputPath, DataManager& imported,
                     HWND owner = nullptr);
// Adds what inputPath holds to the category: the file itself when scriptPath is empty, else the script's output.
// A file that is refused raises XmlLoadError and adds nothing.
void ImportIntoCategory(DataManager& store, int categoryId, const EString& scriptPath, const EString& inputPath,
                        int withPlan, HWND owner = nullptr);

// What the import or export file dialog is given and, after OK, answers.
struct FlowChoice {
    int isImport = 0;
    int importSchedules = 0;  // in: the check box's state; out: as the user left it (import only)
    EString path;             // out: the chosen file
    EString scriptPath;       // out: the script of the chosen type, "" for the program's XML
};
// Runs the file dialog of the flow modally, owned by owner; answers IDOK or IDCANCEL.
using FlowDialogRunner = std::function<INT_PTR(HWND owner, FlowChoice& choice)>;
// The dialog the commands run; without one (the default) the real file dialog. Answers the previous one.
FlowDialogRunner SetFlowDialogRunner(FlowDialogRunner runner);

// Runs the file dialog of the flow (the one set with SetFlowDialogRunner, else the real one); answers IDOK with
// the choice filled in, or IDCANCEL.
INT_PTR RunFlowDialog(HWND owner, FlowChoice& choice);
