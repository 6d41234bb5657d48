#include "document/OutsideXmlRefusal.h"

#include "core/Resource.h"
#include "core/TranslatedFormat.h"
#include "core/XmlDoc.h"
#include "model/DataManager.h"

namespace {

// Used when a language file's text does not take the values the code passes.
const wchar_t kDefaultImportFailed[] = L"Cannot import \"%s\".";
const wchar_t kDefaultImportScriptFailed[] = L"Cannot import \"%s\": what the script \"%s\" wrote cannot be read.";
const wchar_t kDefaultPasteFailed[] = L"Cannot paste what the clipboard holds.";
const wchar_t kDefaultMissing[] = L"It does not exist.";
const wchar_t kDefaultUnreadable[] = L"It cannot be read: %s";
const wchar_t kDefaultEmpty[] = L"It is empty.";
const wchar_t kDefaultNotXml[] = L"It is not well-formed XML.";
const wchar_t kDefaultNotXmlReason[] = L"It is not well-formed XML: %s";
const wchar_t kDefaultNotXmlLine[] = L"It is not well-formed XML (line %d): %s";
const wchar_t kDefaultDocumentType[] =
    L"It holds a document type declaration (<!DOCTYPE ...>), which the program's XML never has.";
const wchar_t kDefaultTooManyAttributes[] =
    L"It is not the program's XML: an element on line %d has %d attributes; a plan's elements have at most %d.";
const wchar_t kDefaultTooDeep[] = L"Its elements are nested %d levels deep, more than the XML reader can read.";
const wchar_t kDefaultNameTooLong[] = L"It holds a name of %d characters, longer than the XML reader can read.";
const wchar_t kDefaultValueTooLong[] =
    L"It holds an attribute value of %d characters, longer than the XML reader can read.";

ComError Refusal(const EString& heading, const XmlLoadError& error)
{
    return ComError(error.Error(), heading + L"\r\n\r\n" + RefusalCause(error).Trim(L" "));
}

} // namespace

EString RefusalCause(const XmlLoadError& error)
{
    using Kind = XmlLoadError::Kind;
    EString cause;
    switch (error.GetKind()) {
    case Kind::Missing:
        cause.Format(TranslatedFormat(UI_KEY(L"OUTSIDE_XML_MISSING"), L"", kDefaultMissing).c_str());
        break;
    case Kind::Empty:
        cause.Format(TranslatedFormat(UI_KEY(L"OUTSIDE_XML_EMPTY"), L"", kDefaultEmpty).c_str());
        break;
    case Kind::DocumentType:
        cause.Format(TranslatedFormat(UI_KEY(L"OUTSIDE_XML_DOCTYPE"), L"", kDefaultDocumentType).c_str());
        break;
    case Kind::TooManyAttributes:
        cause.Format(
            TranslatedFormat(UI_KEY(L"OUTSIDE_XML_TOO_MANY_ATTRIBUTES"), L"ddd", kDefaultTooManyAttributes).c_str(),
            static_cast<int>(error.Line()), static_cast<int>(error.Count()),
            static_cast<int>(DataManager::kMaxPlanAttributes));
        break;
    case Kind::TooDeep:
        cause.Format(TranslatedFormat(UI_KEY(L"OUTSIDE_XML_TOO_DEEP"), L"d", kDefaultTooDeep).c_str(),
                     static_cast<int>(error.Count()));
        break;
    case Kind::NameTooLong:
        cause.Format(TranslatedFormat(UI_KEY(L"OUTSIDE_XML_NAME_TOO_LONG"), L"d", kDefaultNameTooLong).c_str(),
                     static_cast<int>(error.Count()));
        break;
    case Kind::ValueTooLong:
        cause.Format(TranslatedFormat(UI_KEY(L"OUTSIDE_XML_VALUE_TOO_LONG"), L"d", kDefaultValueTooLong).c_str(),
                     static_cast<int>(error.Count()));
        break;
    case Kind::NotWellFormed:
        if (error.Line() > 0)
            cause.Format(TranslatedFormat(UI_KEY(L"OUTSIDE_XML_NOT_XML_LINE"), L"ds", kDefaultNotXmlLine).c_str(),
                         static_cast<int>(error.Line()), error.Reason().c_str());
        else if (!error.Reason().empty())
            cause.Format(TranslatedFormat(UI_KEY(L"OUTSIDE_XML_NOT_XML_REASON"), L"s", kDefaultNotXmlReason).c_str(),
                         error.Reason().c_str());
        else
            cause.Format(TranslatedFormat(UI_KEY(L"OUTSIDE_XML_NOT_XML"), L"", kDefaultNotXml).c_str());
        break;
    case Kind::Unreadable:
    default: {
        // The system's reason, or for a cause the reading knows and this box does not, the reading's own words
        // (the description names the file it read, which may be a temporary one: only what follows is taken).
        EString reason = error.Reason();
        if (error.GetKind() != Kind::Unreadable || reason.empty()) {
            reason = error.Description();
            EString named = L"Cannot load " + error.Path() + L": ";
            if (reason.compare(0, named.size(), named) == 0)
                reason = reason.substr(named.size());
        }
        cause.Format(TranslatedFormat(UI_KEY(L"OUTSIDE_XML_UNREADABLE"), L"s", kDefaultUnreadable).c_str(),
                     reason.c_str());
        break;
    }
    }
    return cause;
}

ComError ImportRefusal(const EString& path, const EString& scriptPath, const XmlLoadError& error)
{
    EString heading;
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
    heading.Format(TranslatedFormat(UI_KEY(L"PASTE_READ_FAILED"), L"", kDefaultPasteFailed).c_str());
    return Refusal(heading, error);
}
