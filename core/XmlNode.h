// Owning handles for MSXML 4 DOM objects. Each is the COM smart pointer of its interface plus the calls the
// program makes through it; every call that answers a failure status raises a ComError with the status and the
// parser's own error text, and so does a call through a null handle. Calls that may find nothing (a sibling at
// the end, an XPath that matches no node) answer a null handle. The raw interface stays reachable through ->.
#pragma once
#include <windows.h>
#include <msxml2.h>
#include <functional>
#include "core/EString.h"
#include "kit/ComError.h"
#include "kit/ComPtr.h"
#include "kit/ComVariant.h"

class XmlNode;
class XmlNodeList;
class XmlDocument;
class XmlElement;
class XmlNamedNodeMap;

namespace xml_detail {
// Raises the ComError for a failed status, with the description the object left in the thread's error info.
[[noreturn]] void ThrowXmlError(HRESULT status);
[[noreturn]] void ThrowNullHandle();
inline void Check(HRESULT status)
{
    if (FAILED(status))
        ThrowXmlError(status);
}
template <class T>
T* Checked(const ComPtr<T>& p)
{
    if (!p)
        ThrowNullHandle();
    return p.Get();
}
} // namespace xml_detail

class XmlNode : public ComPtr<IXMLDOMNode> {
public:
    XmlNode() = default;
    XmlNode(const XmlNode& other) = default;
    XmlNode& operator=(const XmlNode& other) = default;
    XmlNode(const ComPtr<IXMLDOMNode>& node) : ComPtr<IXMLDOMNode>(node) {}
    XmlNode(IXMLDOMNode* node) : ComPtr<IXMLDOMNode>(node) {}
    // The node interface of a document or an element; null when the object has none.
    XmlNode(const ComPtr<IXMLDOMDocument2>& document);
    XmlNode(const ComPtr<IXMLDOMElement>& element);
    virtual ~XmlNode() = default;

    EString GetNodeName() const;
    DOMNodeType GetNodeType() const;
    // The text content of the node and everything below it.
    EString GetText() const;
    void SetText(const wchar_t* text) const;
    Variant GetNodeValue() const;
    void SetNodeValue(const VARIANT& value) const;
    EString GetXml() const;

    XmlNamedNodeMap GetAttributes() const;
    XmlNode GetParentNode() const;
    XmlDocument GetOwnerDocument() const;
    XmlNode GetFirstChild() const;
    XmlNode GetLastChild() const;
    XmlNode GetPreviousSibling() const;
    XmlNode GetNextSibling() const;

    XmlNode AppendChild(const XmlNode& child) const;
    // Inserts child before reference; a null reference appends.
    XmlNode InsertBefore(const XmlNode& child, const XmlNode& reference) const;
    XmlNode RemoveChild(const XmlNode& child) const;

    // XPath 1.0 relative to the node.
    XmlNode SelectSingleNode(const wchar_t* xpath) const;
    XmlNodeList SelectNodes(const wchar_t* xpath) const;

    // The element interface of the node; null when it is not an element.
    XmlElement AsElement() const;
};

class XmlNodeList : public ComPtr<IXMLDOMNodeList> {
public:
    XmlNodeList() = default;
    XmlNodeList(const XmlNodeList& other) = default;
    XmlNodeList& operator=(const XmlNodeList& other) = default;
    XmlNodeList(const ComPtr<IXMLDOMNodeList>& list) : ComPtr<IXMLDOMNodeList>(list) {}
    virtual ~XmlNodeList() = default;

    long GetLength() const;
    // The node at index; null beyond the end.
    XmlNode GetItem(long index) const;
};

class XmlNamedNodeMap : public ComPtr<IXMLDOMNamedNodeMap> {
public:
    XmlNamedNodeMap() = default;
    XmlNamedNodeMap(const XmlNamedNodeMap& other) = default;
    XmlNamedNodeMap& operator=(const XmlNamedNodeMap& other) = default;
    XmlNamedNodeMap(const ComPtr<IXMLDOMNamedNodeMap>& map) : ComPtr<IXMLDOMNamedNodeMap>(map) {}
    virtual ~XmlNamedNodeMap() = default;

    // The attribute of that name; null when there is none.
    XmlNode GetNamedItem(const wchar_t* name) const;
    XmlNode SetNamedItem(const XmlNode& attribute) const;
    long GetLength() const;
    XmlNode GetItem(long index) const;
};

class XmlElement : public ComPtr<IXMLDOMElement> {
public:
    XmlElement() = default;
    XmlElement(const XmlElement& other) = default;
    XmlElement& operator=(const XmlElement& other) = default;
    XmlElement(const ComPtr<IXMLDOMElement>& element) : ComPtr<IXMLDOMElement>(element) {}
    XmlElement(IXMLDOMElement* element) : ComPtr<IXMLDOMElement>(element) {}
    virtual ~XmlElement() = default;

    EString GetTagName() const;
    // The attribute's value; VT_NULL when the element has no such attribute.
    Variant GetAttribute(const wchar_t* name) const;
    void SetAttribute(const wchar_t* name, const VARIANT& value) const;
    void RemoveAttribute(const wchar_t* name) const;
};

class XmlDocument : public ComPtr<IXMLDOMDocument2> {
public:
    XmlDocument() = default;
    XmlDocument(const XmlDocument& other) = default;
    XmlDocument& operator=(const XmlDocument& other) = default;
    XmlDocument(const ComPtr<IXMLDOMDocument2>& document) : ComPtr<IXMLDOMDocument2>(document) {}
    XmlDocument(IXMLDOMDocument2* document) : ComPtr<IXMLDOMDocument2>(document) {}
    virtual ~XmlDocument() = default;

    void SetAsync(bool async) const;
    // True when the file was read and parsed.
    bool Load(const wchar_t* path) const;
    // The largest file LoadFileBytes reads, in bytes: five times a plan of 50,000 tasks (the benchmarks' largest,
    // about 50 MB); the parser needs several times a file's size in memory.
    static constexpr ULONGLONG kMaxFileBytes = 256ull * 1024 * 1024;
    // True when the file was read and parsed, the file being read here and its bytes handed to the parser (which
    // decodes them as it would the file): MSXML's own file reading grows its buffer in small steps, which makes a
    // load of a few megabytes take seconds. Without the file's address, relative references (a stylesheet's
    // includes) cannot be followed: stylesheets use Load. False, with no parse error, when the file cannot be read,
    // and for one that is not on a disk (a pipe, a device) or holds more than kMaxFileBytes.
    bool LoadFileBytes(const wchar_t* path) const;
    // The same, with the bytes shown to inspect before the parser gets them: when it answers false, or raises,
    // nothing is parsed (the answer is then false, or the error goes on) and the document is left as it was.
    using ByteInspector = std::function<bool(const unsigned char* bytes, size_t length)>;
    bool LoadFileBytes(const wchar_t* path, const ByteInspector& inspect) const;
    // True when the document holds a document type declaration.
    bool HasDocumentType() const;
    // True when the text parsed.
    bool LoadXml(const wchar_t* text) const;
    void Save(const wchar_t* path) const;
    // Writes the document, as Save writes a file, into a stream (an IStream).
    void SaveTo(IUnknown* stream) const;
    EString GetXml() const;
    // The reason and line of the last failed load or parse; empty and 0 when there is none.
    EString GetParseError(long* line = nullptr) const;

    XmlNode GetFirstChild() const;
    XmlElement GetDocumentElement() const;
    XmlNode AppendChild(const XmlNode& child) const;
    XmlElement CreateElement(const wchar_t* name) const;
    XmlNode CreateAttribute(const wchar_t* name) const;
    void SetProperty(const wchar_t* name, const VARIANT& value) const;
    Variant GetProperty(const wchar_t* name) const;

    XmlNode SelectSingleNode(const wchar_t* xpath) const;
    XmlNodeList SelectNodes(const wchar_t* xpath) const;
};

// A new MSXML 4 DOM document (free-threaded when asked), with XPath as its selection language. A document that
// cannot be created raises a ComError with the creation status.
XmlDocument CreateXmlDocument(bool freeThreaded);

// A VARIANT holding the interface (VT_UNKNOWN, referenced) or VT_NULL for a null pointer.
Variant MakeUnknownVariant(IUnknown* unknown);
