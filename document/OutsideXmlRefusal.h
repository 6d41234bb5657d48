// The boxes for XML from outside the program that its reading refused (XmlLoadError, read as a plan file is
// opened): a file to import, what an import script wrote from one, and what the clipboard holds. The first line
// names where the XML came from (the user's file and the script, never a temporary file), the second the cause.
//
//     catch (const XmlLoadError& error) { document.ReportError(ImportRefusal(path, scriptPath, error)); }
#pragma once
#include "core/EString.h"
#include "kit/ComError.h"

class XmlLoadError;

// scriptPath is empty for the program's own XML, read from path itself.
ComError ImportRefusal(const EString& path, const EString& scriptPath, const XmlLoadError& error);
ComError PasteRefusal(const XmlLoadError& error);
// The cause of a refusal as the second line of those boxes says it.
EString RefusalCause(const XmlLoadError& error);
