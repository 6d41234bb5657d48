/*
 * Turns an XmlLoadError from reading XML that came from outside the program into a ComError the
 * document can show. ImportRefusal and PasteRefusal each build a translated heading with
 * TranslatedFormat, falling back to the built-in text below. Refusal then appends the cause that
 * RefusalCause words from the kOutsideCauses table through XmlLoadCause. The resulting error keeps
 * the reading's own code, error.Error().
 */
#include "document/OutsideXmlRefusal.h"

#include "core/Resource.h"
#include "core/TranslatedFormat.h"
#include "core/XmlDoc.h"
#include "document/XmlLoadCause.h"

namespace {

// Used when a language file's text does not take the values the code passes.
const wchar_t kDefaultImportFailed[] = L"Cannot import \"%s\".";
// The path comes first and the script second, which is the order in which ImportRefusal passes
// them to Format.
const wchar_t kDefaultImportScriptFailed[] = L"Cannot import \"%s\": what the script \"%s\" wrote cannot be read.";
// This text takes no values, because the clipboard has no path to name.
const wchar_t kDefaultPasteFailed[] = L"Cannot paste what the clipboard holds.";

// The causes in the words of the import and the paste, which name neither a file nor a plan: what is read may
// be the clipboard's text, or come from another program's file.
const XmlLoadCauseTexts kOutsideCauses = {
    {UI_KEY(L"OUTSIDE_XML_MISSING"), L"It does not exist."},
    {UI_KEY(L"OUTSIDE_XML_UNREADABLE"), L"It cannot be read: %s"},
    {UI_KEY(L"OUTSIDE_XML_EMPTY"), L"It is empty."},
    {UI_KEY(L"OUTSIDE_XML_NOT_XML"), L"It is not well-formed XML."},
    {UI_KEY(L"OUTSIDE_XML_NOT_XML_REASON"), L"It is not well-formed XML: %s"},
    {UI_KEY(L"OUTSIDE_XML_NOT_XML_LINE"), L"It is not well-formed XML (line %d): %s"},
    {UI_KEY(L"OUTSIDE_XML_DOCTYPE"),
     L"It holds a document type declaration (<!DOCTYPE ...>), which the program's XML never has."},
    {UI_KEY(L"OUTSIDE_XML_TOO_MANY_ATTRIBUTES"),
     L"It is not the program's XML: an element on line %d has %d attributes; a plan's elements have at most %d."},
    {UI_KEY(L"OUTSIDE_XML_TOO_DEEP"), L"Its elements are nested %d levels deep, more than the XML reader can read."},
    {UI_KEY(L"OUTSIDE_XML_NAME_TOO_LONG"), L"It holds a name of %d characters, longer than the XML reader can read."},
    {UI_KEY(L"OUTSIDE_XML_VALUE_TOO_LONG"),
     L"It holds an attribute value of %d characters, longer than the XML reader can read."},
    {UI_KEY(L"OUTSIDE_XML_COMMENT_TOO_LONG"),
     L"It holds a comment of %d characters, longer than the XML reader can read."},
    {UI_KEY(L"OUTSIDE_XML_INSTRUCTION_TOO_LONG"),
     L"It holds a processing instruction of %d characters, longer than the XML reader can read."},
    {UI_KEY(L"OUTSIDE_XML_CDATA_TOO_LONG"),
     L"It holds a CDATA section of %d characters, longer than the XML reader can read."},
    {UI_KEY(L"OUTSIDE_XML_DEVICE_NAME"),
     L"Its name \"%s\" is reserved by Windows for a device: no file can be read by that name."},
    {UI_KEY(L"OUTSIDE_XML_FOLDER"), L"It is a folder, not a file."},
    {UI_KEY(L"OUTSIDE_XML_PIPE"), L"It is a pipe, not a file on a disk."},
    {UI_KEY(L"OUTSIDE_XML_DEVICE"), L"It is a device, not a file on a disk."},
    {UI_KEY(L"OUTSIDE_XML_TOO_LARGE"), L"It is too large: it holds %s bytes, and the program reads at most %d MB."},
    {UI_KEY(L"OUTSIDE_XML_NOT_MARKUP"),
     L"It does not begin as XML does: XML begins with \"<\", and its first bytes are %s."},
};

// The blank line sets the heading apart from the cause as the box's two lines, and the HRESULT is
// taken from the load error itself.
ComError Refusal(const EString& heading, const XmlLoadError& error)
{
    return ComError(error.Error(), heading + L"\r\n\r\n" + RefusalCause(error));
}

} // namespace

// The outside texts speak of "it" rather than of a file or a plan, so the same cause line fits an
// imported file, a script's output or the clipboard's text.
EString RefusalCause(const XmlLoadError& error)
{
    return XmlLoadCause(error, kOutsideCauses);
}

ComError ImportRefusal(const EString& path, const EString& scriptPath, const XmlLoadError& error)
{
    EString heading;
    // With a script, the XML actually read is what the script wrote, yet the heading names the
    // user's file and the script, so the user sees paths they chose.
    if (scriptPath.empty())
        heading.Format(TranslatedFormat(UI_KEY(L"IMPORT_READ_FAILED"), L"s", kDefaultImportFailed).c_str(),
                       path.c_str());
    else
        heading.Format(
            TranslatedFormat(UI_KEY(L"IMPORT_SCRIPT_OUTPUT_FAILED"), L"ss", kDefaultImportScriptFailed).c_str(),
            path.c_str(), scriptPath.c_str());
    return Refusal(heading, error);
}

ComError PasteRefusal(const XmlLoadError& error)
{
    EString heading;
    // The key is given an empty list of values to match the Format call, which passes no values.
    heading.Format(TranslatedFormat(UI_KEY(L"PASTE_READ_FAILED"), L"", kDefaultPasteFailed).c_str());
    return Refusal(heading, error);
}
