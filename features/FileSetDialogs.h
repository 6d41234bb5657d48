// The real dialogs behind the program's choices of a file set: the reports dialog behind ShowReportsDialog and
// the new-document templates dialog behind ChooseNewDocumentTemplate. The program installs them at start.
#pragma once
#include <windows.h>
#include "features/Report.h"
#include "features/Template.h"

// Runs the reports dialog on the choice; after OK the choice holds the chosen position, output, category and
// period.
INT_PTR RunReportsDialog(HWND owner, ReportChoice& choice);
// Runs the templates dialog; after OK the choice holds the chosen position.
INT_PTR RunTemplatesDialog(HWND owner, TemplateChoice& choice);
// Installs both as the dialogs of ShowReportsDialog and ChooseNewDocumentTemplate.
void InstallFileSetDialogs();
