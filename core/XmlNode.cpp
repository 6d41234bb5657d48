/*
 * Wraps the MSXML DOM calls so that a failed status or a null handle raises a ComError, and so
 * that the tree changes made through these wrappers are told to the registered change watchers.
 * Reads pass straight through Checked and Check. Mutating calls first ask AnyXmlWatcher and build
 * a notice only then: some are told before the change (removals, text replacement, a child leaving
 * its old parent), others after it (additions, value and attribute changes). Attribute writes
 * compare the held text with the new value so that unchanged writes go untold. Loads tell the
 * watchers the content was replaced, whether the parse succeeded or not.
 */
#include "core/XmlNode.h"

#include "core/XmlChangeWatcher.h"

using xml_detail::Check;
using xml_detail::Checked;

namespace xml_detail {

// GetErrorInfo takes the thread's error object and clears it, so the description can be read only
// once; when it answers S_FALSE there is none and the description stays empty.
void ThrowXmlError(HRESULT status)
{
    std::wstring description;
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) == S_OK && info) {
        Bstr text;
        if (SUCCEEDED(info->GetDescription(text.Receive())))
            description = text.Str();
        // Released once the text is copied into the std::wstring; the Bstr frees its own string.
        info->Release();
        // Trailing line breaks are dropped so that the message ends at its last word.
        while (!description.empty() && (description.back() == L'\n' || description.back() == L'\r'))
            description.pop_back();
    }
    throw ComError(status, description);
}

void ThrowNullHandle()
{
    // Raised by Checked before any call through an empty handle.
    throw ComError(E_POINTER, L"The XML object is missing.");
}

} // namespace xml_detail

namespace {

// The node interface of another DOM object; null only when the object has none.
template <class T>
ComPtr<IXMLDOMNode> QueryNode(const ComPtr<T>& object)
{
    ComPtr<IXMLDOMNode> node;
    if (object) {
        HRESULT hr = object->QueryInterface(IID_IXMLDOMNode, node.ReceiveVoid());
        // Only E_NOINTERFACE counts as "no node interface" and answers a null handle; any other
        // failure raises.
        if (hr != E_NOINTERFACE)
            Check(hr);
    }
    return node;
}

} // namespace

// XmlNode

XmlNode::XmlNode(const ComPtr<IXMLDOMDocument2>& document) : ComPtr<IXMLDOMNode>(QueryNode(document)) {}

XmlNode::XmlNode(const ComPtr<IXMLDOMElement>& element) : ComPtr<IXMLDOMNode>(QueryNode(element)) {}

EString XmlNode::GetNodeName() const
{
    Bstr name;
    // Checked raises before the call when the handle is null, Check raises when the call fails,
    // and the returned BSTR is then copied into the EString.
    Check(Checked(*this)->get_nodeName(name.Receive()));
    return name.Str();
}

DOMNodeType XmlNode::GetNodeType() const
{
    DOMNodeType type = NODE_INVALID;
    Check(Checked(*this)->get_nodeType(&type));
    return type;
}

EString XmlNode::GetText() const
{
    Bstr text;
    Check(Checked(*this)->get_text(text.Receive()));
    return text.Str();
}

void XmlNode::SetText(const wchar_t* text) const
{
    // Told before the write, while the node still holds its old content; no child is involved, so
    // the second node is null.
    if (xml_detail::AnyXmlWatcher())
        xml_detail::NotifyXmlChange(XmlChangeWatcher::Change::TextReplaced, *this, XmlNode());
    // A null text writes an empty string, clearing the node's content instead of passing a null
    // BSTR.
    Check(Checked(*this)->put_text(Bstr(text ? text : L"").Get()));
}

Variant XmlNode::GetNodeValue() const
{
    Variant value;
    Check(Checked(*this)->get_nodeValue(value.Receive()));
    return value;
}

void XmlNode::SetNodeValue(const VARIANT& value) const
{
    // Written first, so a failed write raises and nothing is told.
    Check(Checked(*this)->put_nodeValue(value));
    if (xml_detail::AnyXmlWatcher())
        xml_detail::NotifyXmlChange(XmlChangeWatcher::Change::ValueChanged, *this, XmlNode());
}

EString XmlNode::GetXml() const
{
    Bstr text;
    Check(Checked(*this)->get_xml(text.Receive()));
    return text.Str();
}

XmlNamedNodeMap XmlNode::GetAttributes() const
{
    ComPtr<IXMLDOMNamedNodeMap> map;
    // S_FALSE passes Check, so an answer of nothing comes back as a null map rather than an error.
    Check(Checked(*this)->get_attributes(map.Receive()));
    return map;
}

XmlNode XmlNode::GetParentNode() const
{
    ComPtr<IXMLDOMNode> node;
    Check(Checked(*this)->get_parentNode(node.Receive()));
    return node;
}

XmlDocument XmlNode::GetOwnerDocument() const
{
    ComPtr<IXMLDOMDocument> document;
    // A node with no owner, such as a document node, leaves document null, and a null handle is
    // answered.
    Check(Checked(*this)->get_ownerDocument(document.Receive()));
    ComPtr<IXMLDOMDocument2> document2;
    if (document)
        Check(document->QueryInterface(IID_IXMLDOMDocument2, document2.ReceiveVoid()));
    return document2;
}

XmlNode XmlNode::GetFirstChild() const
{
    ComPtr<IXMLDOMNode> node;
    // A node without children answers a null handle, since S_FALSE passes Check; the three
    // navigation calls below work the same way.
    Check(Checked(*this)->get_firstChild(node.Receive()));
    return node;
}

XmlNode XmlNode::GetLastChild() const
{
    ComPtr<IXMLDOMNode> node;
    Check(Checked(*this)->get_lastChild(node.Receive()));
    return node;
}

XmlNode XmlNode::GetPreviousSibling() const
{
    ComPtr<IXMLDOMNode> node;
    Check(Checked(*this)->get_previousSibling(node.Receive()));
    return node;
}

XmlNode XmlNode::GetNextSibling() const
{
    ComPtr<IXMLDOMNode> node;
    Check(Checked(*this)->get_nextSibling(node.Receive()));
    return node;
}

namespace {

// A node that is put somewhere leaves its old place first.
void NotifyLeavingOldParent(const XmlNode& child)
{
    // A null child is left for Checked in the caller to raise.
    if (!xml_detail::AnyXmlWatcher() || !child)
        return;
    ComPtr<IXMLDOMNode> parent;
    // A failure to read the parent is ignored here because the insertion itself will raise; a node
    // that has no parent yet, such as one just created, gives no notice.
    if (SUCCEEDED(child->get_parentNode(parent.Receive())) && parent)
        xml_detail::NotifyXmlChange(XmlChangeWatcher::Change::ChildRemoved, XmlNode(parent), child);
}

void NotifyAdded(const XmlNode& parent, const XmlNode& child)
{
    if (xml_detail::AnyXmlWatcher())
        xml_detail::NotifyXmlChange(XmlChangeWatcher::Change::ChildAdded, parent, child);
}

} // namespace

XmlNode XmlNode::AppendChild(const XmlNode& child) const
{
    // Told before the move, while the child's parent is still the old one; re-appending a child of
    // this same node is told as a removal and then an addition.
    NotifyLeavingOldParent(child);
    ComPtr<IXMLDOMNode> added;
    Check(Checked(*this)->appendChild(Checked(child), added.Receive()));
    // The watcher gets the node the DOM answers, not the argument.
    NotifyAdded(*this, XmlNode(added));
    return added;
}

XmlNode XmlNode::InsertBefore(const XmlNode& child, const XmlNode& reference) const
{
    NotifyLeavingOldParent(child);
    ComPtr<IXMLDOMNode> added;
    // A null reference becomes a VT_NULL variant, which insertBefore takes as an append.
    Check(Checked(*this)->insertBefore(Checked(child), MakeUnknownVariant(reference.Get()), added.Receive()));
    NotifyAdded(*this, XmlNode(added));
    return added;
}

XmlNode XmlNode::RemoveChild(const XmlNode& child) const
{
    // Told before the removal, while the child is still under this node.
    if (xml_detail::AnyXmlWatcher() && child)
        xml_detail::NotifyXmlChange(XmlChangeWatcher::Change::ChildRemoved, *this, child);
    ComPtr<IXMLDOMNode> removed;
    Check(Checked(*this)->removeChild(Checked(child), removed.Receive()));
    return removed;
}

XmlNode XmlNode::SelectSingleNode(const wchar_t* xpath) const
{
    ComPtr<IXMLDOMNode> node;
    // The query language is XPath for every document made by CreateXmlDocument.
    Check(Checked(*this)->selectSingleNode(Bstr(xpath).Get(), node.Receive()));
    return node;
}

XmlNodeList XmlNode::SelectNodes(const wchar_t* xpath) const
{
    ComPtr<IXMLDOMNodeList> list;
    Check(Checked(*this)->selectNodes(Bstr(xpath).Get(), list.Receive()));
    return list;
}

XmlElement XmlNode::AsElement() const
{
    return As<IXMLDOMElement>(IID_IXMLDOMElement);
}

// XmlNodeList

long XmlNodeList::GetLength() const
{
    long length = 0;
    Check(Checked(*this)->get_length(&length));
    return length;
}

XmlNode XmlNodeList::GetItem(long index) const
{
    ComPtr<IXMLDOMNode> node;
    // An index at or past the end answers a null handle.
    Check(Checked(*this)->get_item(index, node.Receive()));
    return node;
}

// XmlNamedNodeMap

XmlNode XmlNamedNodeMap::GetNamedItem(const wchar_t* name) const
{
    ComPtr<IXMLDOMNode> node;
    Check(Checked(*this)->getNamedItem(Bstr(name).Get(), node.Receive()));
    return node;
}

XmlNode XmlNamedNodeMap::SetNamedItem(const XmlNode& attribute) const
{
    ComPtr<IXMLDOMNode> node;
    Check(Checked(*this)->setNamedItem(Checked(attribute), node.Receive()));
    // The map does not tell whose attributes it holds: told as a value change of the attribute.
    if (xml_detail::AnyXmlWatcher())
        xml_detail::NotifyXmlChange(XmlChangeWatcher::Change::ValueChanged, attribute, XmlNode());
    return node;
}

long XmlNamedNodeMap::GetLength() const
{
    long length = 0;
    Check(Checked(*this)->get_length(&length));
    return length;
}

XmlNode XmlNamedNodeMap::GetItem(long index) const
{
    ComPtr<IXMLDOMNode> node;
    Check(Checked(*this)->get_item(index, node.Receive()));
    return node;
}

// XmlElement

namespace {

// The text of the element's attribute; false when it has none.
bool ReadHeldText(const XmlElement& element, const wchar_t* name, std::wstring& held)
{
    Variant stored;
    // A missing attribute answers VT_NULL, so the vt test treats a missing attribute, a failed
    // read and a non-text value alike as nothing held.
    if (FAILED(element->getAttribute(Bstr(name).Get(), stored.Receive())) || stored.vt != VT_BSTR)
        return false;
    // A null bstrVal stands for empty text; the length comes from SysStringLen, so embedded null
    // characters are kept.
    held.assign(stored.bstrVal ? stored.bstrVal : L"", stored.bstrVal ? SysStringLen(stored.bstrVal) : 0);
    return true;
}

// True when the held text is the value's text: a text value compared as it stands, a whole number as its
// invariant text; anything else is never taken as held.
bool IsHeldValue(const std::wstring& held, const VARIANT& value)
{
    // Declared before the switch so that the case labels do not jump over its initialization.
    Variant text;
    switch (value.vt) {
    case VT_BSTR:
        return held == std::wstring(value.bstrVal ? value.bstrVal : L"", value.bstrVal ? SysStringLen(value.bstrVal) : 0);
    case VT_I1: case VT_I2: case VT_I4: case VT_I8: case VT_INT:
    case VT_UI1: case VT_UI2: case VT_UI4: case VT_UI8: case VT_UINT:
        // Formatted with LOCALE_INVARIANT: a VT_I4 of 42 becomes "42" and matches held "42", while
        // held "042" does not, so that write is told as a change. The source is only read, which
        // makes the const_cast harmless.
        if (FAILED(VariantChangeTypeEx(text.Receive(), const_cast<VARIANT*>(&value), LOCALE_INVARIANT, 0, VT_BSTR)) ||
            text.vt != VT_BSTR)
            return false;
        return held == std::wstring(text.bstrVal ? text.bstrVal : L"", text.bstrVal ? SysStringLen(text.bstrVal) : 0);
    default:
        // Doubles, booleans, dates and all other types never count as held, so writing them is
        // always told.
        return false;
    }
}

} // namespace

EString XmlElement::GetTagName() const
{
    Bstr name;
    Check(Checked(*this)->get_tagName(name.Receive()));
    return name.Str();
}

Variant XmlElement::GetAttribute(const wchar_t* name) const
{
    Variant value;
    Check(Checked(*this)->getAttribute(Bstr(name).Get(), value.Receive()));
    return value;
}

void XmlElement::SetAttribute(const wchar_t* name, const VARIANT& value) const
{
    // With no watchers the attribute is written without reading the old value.
    if (!xml_detail::AnyXmlWatcher()) {
        Check(Checked(*this)->setAttribute(Bstr(name).Get(), value));
        return;
    }
    // Writing a record writes every attribute, most of them unchanged: those are no change to tell.
    std::wstring held;
    // had is false both when the attribute is missing and when its value is not text.
    bool had = ReadHeldText(*this, name, held);
    if (had && IsHeldValue(held, value)) {
        // An unchanged value is still written, since its type may differ from the text held, but
        // it is not told.
        Check(Checked(*this)->setAttribute(Bstr(name).Get(), value));
        return;
    }
    // Written before telling, so a failed write raises and is not told; the old text goes along,
    // or null when the attribute is new.
    Check(Checked(*this)->setAttribute(Bstr(name).Get(), value));
    xml_detail::NotifyXmlChange(XmlChangeWatcher::Change::AttributeChanged, XmlNode(*this), XmlNode(), name,
                                had ? held.c_str() : nullptr);
}

void XmlElement::RemoveAttribute(const wchar_t* name) const
{
    if (!xml_detail::AnyXmlWatcher()) {
        Check(Checked(*this)->removeAttribute(Bstr(name).Get()));
        return;
    }
    std::wstring held;
    // The old text is read before the removal; removing an absent attribute is not told.
    bool had = ReadHeldText(*this, name, held);
    Check(Checked(*this)->removeAttribute(Bstr(name).Get()));
    if (had)
        xml_detail::NotifyXmlChange(XmlChangeWatcher::Change::AttributeChanged, XmlNode(*this), XmlNode(), name,
                                    held.c_str());
}

// XmlDocument

void XmlDocument::SetAsync(bool async) const
{
    Check(Checked(*this)->put_async(async ? VARIANT_TRUE : VARIANT_FALSE));
}

namespace {

// A load empties the document even when it fails.
void NotifyContentReplaced(const XmlDocument& document)
{
    // No child is involved, so the second node is null.
    if (xml_detail::AnyXmlWatcher())
        xml_detail::NotifyXmlChange(XmlChangeWatcher::Change::ContentReplaced, XmlNode(document), XmlNode());
}

} // namespace

bool XmlDocument::Load(const wchar_t* path) const
{
    VARIANT_BOOL ok = VARIANT_FALSE;
    // The status is kept and the watchers are told before Check, so a failing load, which has
    // already emptied the document, is still told before it raises.
    HRESULT hr = Checked(*this)->load(Variant(path), &ok);
    NotifyContentReplaced(*this);
    Check(hr);
    // A parse failure answers false with a success status; GetParseError gives its reason.
    return ok == VARIANT_TRUE;
}

namespace {

// Reads the whole file into a byte array for the parser; null when it cannot be read (the caller describes why).
SAFEARRAY* ReadFileBytes(const EString& path)
{
    // The share modes let other programs keep the file open for writing or deleting while it is
    // read.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    SAFEARRAY* bytes = nullptr;
    LARGE_INTEGER size;
    // A pipe or a device tells no size its bytes keep to.
    if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) && size.QuadPart > 0 &&
        static_cast<ULONGLONG>(size.QuadPart) <= XmlDocument::kMaxFileBytes) {
        // The size fits in a DWORD because kMaxFileBytes (256 MiB) is well under 4 GiB.
        DWORD length = static_cast<DWORD>(size.QuadPart);
        bytes = SafeArrayCreateVector(VT_UI1, 0, length);
        void* data = nullptr;
        if (bytes && SUCCEEDED(SafeArrayAccessData(bytes, &data))) {
            DWORD read = 0;
            BOOL ok = ReadFile(file, data, length, &read, nullptr);
            // Unlocked before any destroy, since SafeArrayDestroy refuses an array that is still
            // locked.
            SafeArrayUnaccessData(bytes);
            // A failed or short read, such as a file that shrank since its size was taken, answers
            // null.
            if (!ok || read != length) {
                SafeArrayDestroy(bytes);
                bytes = nullptr;
            }
        } else if (bytes) {
            SafeArrayDestroy(bytes);
            bytes = nullptr;
        }
    }
    // Reached on every path once the file is open, so the handle is always closed.
    CloseHandle(file);
    return bytes;
}

} // namespace

bool XmlDocument::LoadFileBytes(const wchar_t* path) const
{
    // An empty ByteInspector tests false, so no inspection is made.
    return LoadFileBytes(path, ByteInspector());
}

bool XmlDocument::LoadFileBytes(const wchar_t* path, const ByteInspector& inspect) const
{
    SAFEARRAY* bytes = ReadFileBytes(path);
    if (!bytes)
        return false;
    // Destroys the array on every return, including a throw from inspect or from Check; the
    // VARIANT below is never cleared, so it takes no part in freeing it.
    struct Free {
        SAFEARRAY* bytes;
        ~Free() { SafeArrayDestroy(bytes); }
    } free{bytes};
    if (inspect) {
        void* data = nullptr;
        if (FAILED(SafeArrayAccessData(bytes, &data)))
            return false;
        // Declared after Free, so its destructor runs first and unlocks the array before it is
        // destroyed.
        struct Unaccess {
            SAFEARRAY* bytes;
            ~Unaccess() { SafeArrayUnaccessData(bytes); }
        } unaccess{bytes};
        // cElements is the length given to SafeArrayCreateVector; on a false answer nothing is
        // loaded or told, and the document is left as it was.
        if (!inspect(static_cast<const unsigned char*>(data), bytes->rgsabound[0].cElements))
            return false;
    }
    VARIANT source;
    VariantInit(&source);
    source.vt = VT_ARRAY | VT_UI1;
    source.parray = bytes;
    VARIANT_BOOL ok = VARIANT_FALSE;
    HRESULT hr = Checked(*this)->load(source, &ok);
    // Told before Check for the same reason as in Load.
    NotifyContentReplaced(*this);
    Check(hr);
    return ok == VARIANT_TRUE;
}

bool XmlDocument::HasDocumentType() const
{
    // It can only stand before the document element, among the few nodes at the top.
    ComPtr<IXMLDOMNode> node;
    // Walks the top-level children in order. For a prolog of a processing instruction, a comment,
    // a DOCTYPE and then the root, the third node answers true; when the root comes first, the
    // walk stops there with false.
    Check(Checked(*this)->get_firstChild(node.Receive()));
    while (node) {
        DOMNodeType type = NODE_INVALID;
        Check(node->get_nodeType(&type));
        if (type == NODE_DOCUMENT_TYPE)
            return true;
        if (type == NODE_ELEMENT)
            return false;
        ComPtr<IXMLDOMNode> next;
        Check(node->get_nextSibling(next.Receive()));
        node = next;
    }
    return false;
}

bool XmlDocument::LoadXml(const wchar_t* text) const
{
    VARIANT_BOOL ok = VARIANT_FALSE;
    // A null text is parsed as an empty string, which fails and answers false.
    HRESULT hr = Checked(*this)->loadXML(Bstr(text ? text : L"").Get(), &ok);
    NotifyContentReplaced(*this);
    Check(hr);
    return ok == VARIANT_TRUE;
}

void XmlDocument::Save(const wchar_t* path) const
{
    Check(Checked(*this)->save(Variant(path)));
}

void XmlDocument::SaveTo(IUnknown* stream) const
{
    // Borrowed for the call: the variant is not cleared, so the stream keeps the references it has.
    VARIANT destination;
    VariantInit(&destination);
    destination.vt = VT_UNKNOWN;
    destination.punkVal = stream;
    Check(Checked(*this)->save(destination));
}

EString XmlDocument::GetXml() const
{
    Bstr text;
    Check(Checked(*this)->get_xml(text.Receive()));
    return text.Str();
}

EString XmlDocument::GetParseError(long* line) const
{
    // Zeroed first, so every early return leaves line at 0.
    if (line)
        *line = 0;
    ComPtr<IXMLDOMParseError> error;
    if (FAILED(Checked(*this)->get_parseError(error.Receive())) || !error)
        return EString();
    long code = 0;
    // An error code of 0 means the last load or parse did not fail.
    if (FAILED(error->get_errorCode(&code)) || code == 0)
        return EString();
    // The line is read only once there is an error; its status is not checked.
    if (line)
        error->get_line(line);
    Bstr reason;
    error->get_reason(reason.Receive());
    EString text = reason.Str();
    // Trailing spaces are also stripped here, unlike in ThrowXmlError.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    if (text.empty())
        text.Format(L"error 0x%08lx", static_cast<unsigned long>(code));
    return text;
}

XmlNode XmlDocument::GetFirstChild() const
{
    ComPtr<IXMLDOMNode> node;
    Check(Checked(*this)->get_firstChild(node.Receive()));
    return node;
}

XmlElement XmlDocument::GetDocumentElement() const
{
    ComPtr<IXMLDOMElement> element;
    Check(Checked(*this)->get_documentElement(element.Receive()));
    return element;
}

XmlNode XmlDocument::AppendChild(const XmlNode& child) const
{
    ComPtr<IXMLDOMNode> added;
    // Unlike XmlNode::AppendChild, no removal from an old parent is told; only the addition is
    // told, after the append.
    Check(Checked(*this)->appendChild(Checked(child), added.Receive()));
    if (xml_detail::AnyXmlWatcher())
        xml_detail::NotifyXmlChange(XmlChangeWatcher::Change::ChildAdded, XmlNode(*this), XmlNode(added));
    return added;
}

XmlElement XmlDocument::CreateElement(const wchar_t* name) const
{
    ComPtr<IXMLDOMElement> element;
    Check(Checked(*this)->createElement(Bstr(name).Get(), element.Receive()));
    return element;
}

XmlNode XmlDocument::CreateAttribute(const wchar_t* name) const
{
    ComPtr<IXMLDOMAttribute> attribute;
    Check(Checked(*this)->createAttribute(Bstr(name).Get(), attribute.Receive()));
    // Answers the attribute's node interface, or null when it has none.
    return QueryNode(attribute);
}

void XmlDocument::SetProperty(const wchar_t* name, const VARIANT& value) const
{
    Check(Checked(*this)->setProperty(Bstr(name).Get(), value));
}

Variant XmlDocument::GetProperty(const wchar_t* name) const
{
    Variant value;
    Check(Checked(*this)->getProperty(Bstr(name).Get(), value.Receive()));
    return value;
}

XmlNode XmlDocument::SelectSingleNode(const wchar_t* xpath) const
{
    ComPtr<IXMLDOMNode> node;
    Check(Checked(*this)->selectSingleNode(Bstr(xpath).Get(), node.Receive()));
    return node;
}

XmlNodeList XmlDocument::SelectNodes(const wchar_t* xpath) const
{
    ComPtr<IXMLDOMNodeList> list;
    Check(Checked(*this)->selectNodes(Bstr(xpath).Get(), list.Receive()));
    return list;
}

// Free functions

XmlDocument CreateXmlDocument(bool freeThreaded)
{
    ComPtr<IXMLDOMDocument2> document;
    HRESULT hr = CoCreateInstance(freeThreaded ? CLSID_FreeThreadedDOMDocument40 : CLSID_DOMDocument40, nullptr,
                                  CLSCTX_SERVER, IID_IXMLDOMDocument2, document.ReceiveVoid());
    // Raised with the status alone; no error info is read.
    if (FAILED(hr))
        throw ComError(hr);
    // XPath is MSXML 4's default already; pinning it keeps every query of the program on one language.
    XmlDocument result(document);
    // Raises a ComError, and no document is answered, when the property cannot be set.
    result.SetProperty(L"SelectionLanguage", Variant(L"XPath"));
    return result;
}

Variant MakeUnknownVariant(IUnknown* unknown)
{
    Variant value;
    if (unknown) {
        value.vt = VT_UNKNOWN;
        value.punkVal = unknown;
        // AddRef gives the variant a reference of its own, apart from the caller's.
        unknown->AddRef();
    } else {
        // VT_NULL is what InsertBefore passes for a null reference, which appends.
        value.vt = VT_NULL;
    }
    return value;
}
