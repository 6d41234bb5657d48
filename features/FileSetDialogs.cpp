/*
 * Connects the reports and templates dialogs to the program's dialog hooks. Each runner copies the
 * choice into a dialog and runs it modally. Results are copied back only after OK, so a cancelled
 * run leaves the choice unchanged.
 */
#include "features/FileSetDialogs.h"

#include "features/CReportsDialog.h"
#include "features/CTemplatesDialog.h"

INT_PTR RunReportsDialog(HWND owner, ReportChoice& choice)
{
    CReportsDialog dialog(choice.names, choice.features);
    dialog.outputPath = choice.outputPath;
    dialog.categoryId = choice.categoryId;
    dialog.categoryName = choice.categoryName;
    INT_PTR result = dialog.DoModal(owner);
    // On any result other than IDOK, the output path, category and period stay as they were.
    if (result != IDOK)
        return result;
    choice.selected = dialog.GetChosen();
    choice.outputPath = dialog.outputPath;
    // categoryName is passed in only and is never copied back.
    choice.categoryId = dialog.categoryId;
    choice.periodStart = dialog.periodStart;
    choice.periodEnd = dialog.periodEnd;
    return result;
}

INT_PTR RunTemplatesDialog(HWND owner, TemplateChoice& choice)
{
    CTemplatesDialog dialog(choice.names);
    INT_PTR result = dialog.DoModal(owner);
    if (result == IDOK)
        choice.selected = dialog.GetChosen();
    return result;
}

void InstallFileSetDialogs()
{
    SetReportsDialogRunner(RunReportsDialog);
    SetTemplatesDialogRunner(RunTemplatesDialog);
}
