// The document's commands that run a feature with a dialog: export and import of a category through the flow's
// file dialog and scripts, and the report. Each reports errors the document's way.
#pragma once
#include "core/EString.h"

class CQuorvelantDoc;

// The user picks a file and a type; export writes the category; import adds to it, stores the "ImportSchedules"
// choice, marks the document changed and notifies the views (hint 0). 1 when the command was carried out, 0
// when cancelled or failed.
int RunExportCommand(CQuorvelantDoc& document, int categoryId);
int RunImportCommand(CQuorvelantDoc& document, int categoryId);

// The making of a report from the document once it is chosen: the source is the document's file when it is
// saved and unchanged, else a copy of it in GetTempDocumentPath() (the document stays as it was, modified
// included); the report is generated and, when open is set, opened with the shell. The copy is deleted on every
// path. True when the report was written.
bool MakeDocumentReport(CQuorvelantDoc& document, const EString& templatePath, const EString& outputPath,
                        int categoryId, double periodStart, double periodEnd, bool open = true);
// The report command: the current category and the default output are proposed, the dialog runs, and a chosen
// report is made and opened.
void RunReportCommand(CQuorvelantDoc& document);
