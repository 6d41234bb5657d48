#include "core/XmlDoc.h"

#include "core/FileSystem.h"
#include "core/XmlChangeWatcher.h"
#include "core/Log.h"

using xml_detail::Check;
using xml_detail::Checked;

namespace {

const HRESULT kLoadFailed = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);

// Why a file did not load: the system's reason when it cannot be opened, else the parser's.
EString DescribeLoadFailure(const EString& path, const EString& parserReason, long line)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return ComError(HRESULT_FROM_WIN32(GetLastError())).Description();
    CloseHandle(file);
    EString text = L"not well-formed XML";
    if (line > 0) {
        EString where;
        where.Format(L" (line %ld)", line);
        text += where;
    }
    if (!parserReason.empty())
        text += L": " + parserReason;
    return text;
}

} // namespace

XmlDocument XmlDoc::GetDocument(bool addRoot)
{
    if (!m_document)
        m_document = CreateXmlDocument(false);
    if (addRoot && !m_document.GetFirstChild())
        m_document.AppendChild(m_document.CreateElement(L"ROOT"));
    return m_document;
}

void XmlDoc::SetDocument(const XmlDocument& document)
{
    m_document = document;
}

void XmlDoc::New()
{
    m_document = CreateXmlDocument(false);
}

namespace {

// A new document with the parser settings and selection properties of the current one: a holder may set its
// document up (keeping white space, say) before it loads a file into it.
XmlDocument NewDocumentLike(const XmlDocument& current)
{
    XmlDocument document = CreateXmlDocument(false);
    if (!current)
        return document;
    VARIANT_BOOL flag = VARIANT_FALSE;
    if (SUCCEEDED(current->get_preserveWhiteSpace(&flag)))
        Check(document->put_preserveWhiteSpace(flag));
    if (SUCCEEDED(current->get_validateOnParse(&flag)))
        Check(document->put_validateOnParse(flag));
    if (SUCCEEDED(current->get_resolveExternals(&flag)))
        Check(document->put_resolveExternals(flag));
    for (const wchar_t* name : {L"SelectionLanguage", L"SelectionNamespaces", L"ProhibitDTD"}) {
        Variant value;
        if (FAILED(current->getProperty(Bstr(name).Get(), value.Receive())))
            continue;
        // The new document is not the one watched.
        if (value.vt == VT_BSTR && std::wstring(name) == L"SelectionNamespaces")
            value = Variant(xml_detail::WithoutWatchMarks(value.bstrVal ? value.bstrVal : L""));
        document.SetProperty(name, value);
    }
    return document;
}

} // namespace

// The file is read here and handed to the parser as bytes (which it decodes as it would a file): MSXML's own
// file reading grows its buffer in small steps, which makes a load of a few megabytes take many seconds. The
// parse goes into a new document, set up as the current one, that replaces it only when complete, so a failed
// load leaves the content, and every node of it, as it was, without copying it first.
void XmlDoc::Load(const EString& path)
{
    EString reason;
    long line = 0;
    try {
        XmlDocument document = NewDocumentLike(m_document);
        document.SetAsync(false);
        if (document.LoadFileBytes(path.c_str()) && document.GetDocumentElement()) {
            m_document = document;
            return;
        }
        reason = document.GetParseError(&line);
    } catch (const ComError& error) {
        reason = error.Description();
    }
    GetDocument(true);
    // Callers tell a failed load by this one status; the log keeps the real cause, so a damaged file is not
    // taken for a missing one.
    LogMessage(L"Cannot load %s: %s\n", path.c_str(), DescribeLoadFailure(path, reason, line).c_str());
    throw ComError(kLoadFailed);
}

void XmlDoc::Save(const EString& path)
{
    if (!m_document)
        return;
    EString temp = FileSystem::MakeSiblingTempPath(path);
    try {
        m_document.Save(temp);
    } catch (...) {
        DeleteFileW(temp.c_str());
        throw;
    }
    FileSystem::ReplaceFileWith(temp, path);
}

void XmlDoc::OnLoaded() {}

void XmlDoc::LoadXml(const EString& text)
{
    XmlDocument document = GetDocument(false);
    document.SetAsync(false);
    document.LoadXml(text);
}

EString XmlDoc::GetXml()
{
    return GetDocument(true).GetXml();
}

XmlNode XmlDoc::GetFirstChild()
{
    return GetDocument(true).GetFirstChild();
}

XmlNode XmlDoc::GetNextSibling(const XmlNode& node)
{
    return node ? node.GetNextSibling() : XmlNode();
}

XmlNode XmlDoc::GetPreviousSibling(const XmlNode& node)
{
    return node ? node.GetPreviousSibling() : XmlNode();
}

void XmlDoc::MoveAfter(const XmlNode& node, const XmlNode& reference)
{
    XmlNode parent = node.GetParentNode();
    XmlNode oldNext = node.GetNextSibling();
    parent.RemoveChild(node);
    if (!reference.GetParentNode()) {
        // The reference was the node itself: it stays where it was.
        parent.InsertBefore(node, oldNext);
        return;
    }
    parent.InsertBefore(node, reference.GetNextSibling());
}

Variant XmlDoc::GetAttribute(const XmlNode& node, const wchar_t* name)
{
    XmlElement element = node.AsElement();
    if (element) {
        Variant value = element.GetAttribute(name);
        if (value.vt == VT_NULL)
            value.Clear();
        return value;
    }
    XmlNode attribute = node.GetAttributes().GetNamedItem(name);
    return attribute ? attribute.GetNodeValue() : Variant();
}

void XmlDoc::SetAttribute(const XmlNode& node, const wchar_t* name, const VARIANT& value)
{
    XmlElement element = node.AsElement();
    if (element) {
        element.SetAttribute(name, value);
        return;
    }
    XmlNamedNodeMap attributes = node.GetAttributes();
    XmlNode attribute = attributes.GetNamedItem(name);
    if (!attribute) {
        attribute = node.GetOwnerDocument().CreateAttribute(name);
        attributes.SetNamedItem(attribute);
    }
    attribute.SetNodeValue(value);
}

void XmlDoc::SetText(const XmlNode& node, const wchar_t* text)
{
    node.SetText(text);
}

// A CR written into a file comes back as CR on some parsers, so line ends are first brought to LF and only then
// widened: a text keeps its form through any number of edit, save and load cycles.
EString XmlDoc::GetText(const XmlNode& node)
{
    EString text = node.GetText();
    if (text.find(L'\n') != EString::npos) {
        text.Replace(L"\r\n", L"\n");
        text.Replace(L"\n", L"\r\n");
    }
    return text;
}

XmlNode XmlDoc::GetOrCreateChild(const XmlNode& node, const wchar_t* name)
{
    XmlNode child = node.SelectSingleNode(name);
    if (child)
        return child;
    ComPtr<IXMLDOMDocument> owner;
    Check(node->get_ownerDocument(owner.Receive()));
    ComPtr<IXMLDOMElement> element;
    Check(Checked(owner)->createElement(Bstr(name).Get(), element.Receive()));
    return node.AppendChild(XmlNode(element));
}

EString LoadXmlFileText(const EString& path)
{
    XmlDoc holder;
    holder.Load(path);
    return holder.GetXml();
}

// Text that does not parse would be written as an empty file and reported as saved: it is refused instead, and
// the file is left as it was.
void SaveXmlTextToFile(const EString& path, const EString& text)
{
    XmlDoc holder;
    XmlDocument document = holder.GetDocument(false);
    document.SetAsync(false);
    if (!document.LoadXml(text)) {
        long line = 0;
        EString reason = document.GetParseError(&line);
        EString description;
        description.Format(L"Cannot write %s: the text is not well-formed XML (line %ld): %s", path.c_str(), line,
                           reason.c_str());
        throw ComError(E_INVALIDARG, description);
    }
    holder.Save(path);
}
