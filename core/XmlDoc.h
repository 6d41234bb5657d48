// The holder of one MSXML 4 DOM document: whole-document load, save and text, plus the small node helpers the
// plan store calls for every record it touches. Failures are raised as ComError.
#pragma once
#include <memory>
#include "core/XmlByteScan.h"
#include "core/XmlNode.h"
#include "core/XmlReadAhead.h"

class XmlDoc {
public:
    // The largest file read, in bytes (see XmlDocument::kMaxFileBytes).
    static constexpr ULONGLONG kMaxFileBytes = XmlDocument::kMaxFileBytes;

    XmlDoc() = default;
    XmlDoc(const XmlDoc&) = delete;
    XmlDoc& operator=(const XmlDoc&) = delete;
    virtual ~XmlDoc() = default;

    // Replaces the document by a new, empty one ("ROOT" appears on the next whole-document operation).
    virtual void New();
    // Reads the file. On any failure the previous content is kept, the reason goes to the log and an
    // XmlLoadError (status 0x80070002 whatever the cause) is raised. Stale temporary files of interrupted saves
    // of the file are removed first.
    virtual void Load(const EString& path);
    // Reads the file, as Load does, into a document of its own that the content does not become (SetDocument
    // makes it so); the holder's content is left as it is either way.
    virtual XmlDocument ReadFile(const EString& path);
    // Reads XML text from outside (what the clipboard holds) as ReadFile reads a file: held to the same rules
    // before its one parse, into a document of its own. A refusal raises XmlLoadError whose path is the source
    // named (Missing and Unreadable do not occur; Empty for no text).
    XmlDocument ReadText(const EString& text, const EString& source);
    // Starts reading the file on a thread of its own (XmlReadAhead): the next ReadFile or Load of exactly this
    // path takes what it parsed, when it can, and otherwise reads the file as ever. Any ReadFile or Load ends the
    // read-ahead, and so does DropReadAhead (which waits for the thread).
    void ReadAhead(const EString& path);
    void DropReadAhead() { m_readAhead.reset(); }
    // Writes the document to a temporary file beside the target, flushes it to the disk and then replaces the
    // target with it, so a failed save, or a power cut after it, leaves the previous file as it was. Stale
    // temporary files of interrupted saves are removed first. Does nothing when no document was ever made.
    // A failure raises the system's error (HRESULT_FROM_WIN32: a missing folder, no access, a full disk) with
    // a description that names the file and the system's reason.
    virtual void Save(const EString& path);
    // Called by the owner after a successful load.
    virtual void OnLoaded();
    // Replaces the content by parsing the text; malformed text leaves an empty document and raises nothing.
    virtual void LoadXml(const EString& text);
    virtual EString GetXml();

    // The document, made on first use; with addRoot, an empty document first gets the element "ROOT".
    XmlDocument GetDocument(bool addRoot);
    // Makes the document object the content again: one that GetDocument answered earlier and the caller kept
    // aside while another was loaded comes back as it was, without the cost of a copy.
    virtual void SetDocument(const XmlDocument& document);
    XmlNode GetFirstChild();
    // The neighbouring sibling; null for a null node and at either end.
    XmlNode GetNextSibling(const XmlNode& node);
    XmlNode GetPreviousSibling(const XmlNode& node);
    // Moves node to right after reference; both must have the same parent.
    void MoveAfter(const XmlNode& node, const XmlNode& reference);

    // The attribute's text as a VARIANT; VT_EMPTY when the node has no such attribute.
    Variant GetAttribute(const XmlNode& node, const wchar_t* name);
    Variant GetId(const XmlNode& node) { return GetAttribute(node, L"ID"); }
    // Sets the attribute, creating it when missing; numbers are turned into text by the parser.
    void SetAttribute(const XmlNode& node, const wchar_t* name, const VARIANT& value);
    void SetText(const XmlNode& node, const wchar_t* text);
    // The node's text with CR LF line ends, whatever line ends it was stored with.
    EString GetText(const XmlNode& node);
    // The first child the XPath name selects; when there is none, a new element of that name appended last.
    XmlNode GetOrCreateChild(const XmlNode& node, const wchar_t* name);
    XmlNode GetDescriptionNode(const XmlNode& node) { return GetOrCreateChild(node, L"DESCRIPTION"); }

    const XmlReadRules& ReadRules() const { return m_readRules; }

protected:
    // Files read from now on (by ReadFile, Load and ReadAhead) are held to the rules.
    void SetReadRules(const XmlReadRules& rules) { m_readRules = rules; }

    // Writes bytes of the document to the temporary file; 0, or the system's error.
    virtual DWORD WriteToDisk(HANDLE file, const void* bytes, DWORD count);
    // Brings the written temporary file to the disk before it replaces the target; 0, or the system's error.
    virtual DWORD FlushToDisk(const EString& tempPath);

    XmlDocument m_document;

private:
    // The read-ahead's document when it is of the path and parses as a document made like the content would;
    // null otherwise. Ends the read-ahead.
    XmlDocument TakeReadAhead(const EString& path);

    std::unique_ptr<XmlReadAhead> m_readAhead;
    XmlReadRules m_readRules;
};

// Why a file did not load. The status is 0x80070002 whatever the cause (callers tell a failed load by it); the
// kind, the reason and the line say what happened. The description names the file and the reason.
class XmlLoadError : public ComError {
public:
    enum class Kind {
        Missing,       // the file or its folder does not exist
        Unreadable,    // it exists but cannot be opened or read (Reason: the system's message)
        Empty,         // it holds no bytes
        NotWellFormed, // the parser refused it (Reason and Line: the parser's)
        // Refused by the holder's rules before the parse (XmlReadRules):
        DocumentType,      // a document type declaration (Line: its line, 0 when found only after the parse)
        TooManyAttributes, // an element with more attributes than the rules allow (Line: its start; Count: how many)
        // The parser stopped at one of its own limits on a file that may well be XML (Count: the figure met):
        TooDeep,      // elements nested deeper than it reads
        NameTooLong,  // an element or attribute name longer than it reads
        ValueTooLong, // an attribute value longer than it reads
        CommentTooLong,     // a comment longer than it reads
        InstructionTooLong, // a processing instruction whose data is longer than it reads
        CDataTooLong,       // a CDATA section longer than it reads
        // Refused before a byte is parsed, or read beyond the first few thousand (CheckXmlFile):
        DeviceName, // the file's name is one Windows keeps for a device (CON.qrv, NUL.qrv): no file has it
        Folder,     // a folder, not a file
        Pipe,       // a pipe (a FIFO), not a file on a disk
        Device,     // a device (a link to /dev/zero, a port), not a file on a disk
        TooLarge,   // more bytes than XmlDoc::kMaxFileBytes (Count: its size)
        NotMarkup,  // its first characters begin no XML (Reason: its first bytes in hexadecimal)
    };
    XmlLoadError(Kind kind, const EString& path, const EString& reason, long line, size_t count = 0);

    Kind GetKind() const { return m_kind; }
    const EString& Path() const { return m_path; }
    const EString& Reason() const { return m_reason; }
    // The parser's line, 1 for the first; 0 when it named none.
    long Line() const { return m_line; }
    size_t Count() const { return m_count; }

private:
    Kind m_kind;
    EString m_path;
    EString m_reason;
    long m_line;
    size_t m_count;
};

// The parser's own limits, as measured on the XML reader that has them (others read such files): a file past one
// of them that the parser refuses without a reason of its own is reported as refused for that reason. Nesting
// 257 elements deep reads, 258 not; a name of 50,000 characters reads, 50,001 not; an attribute value of
// 9,999,985 characters reads, 9,999,990 not (texts between tags have no such limit).
// A comment, a processing instruction's data and a CDATA section of 10,000,000 characters (in UTF-8: bytes) read,
// one more not, wherever they stand.
namespace xml_limits {
constexpr size_t kMaxNesting = 257;
constexpr size_t kMaxNameLength = 50000;
constexpr size_t kMaxValueLength = 9999985;
constexpr size_t kMaxCommentLength = 10000000;
constexpr size_t kMaxInstructionLength = 10000000;
constexpr size_t kMaxCDataLength = 10000000;
} // namespace xml_limits

// What makes a file unreadable as XML before its bytes are read whole, raised as XmlLoadError with the cause: a
// missing file, a name Windows keeps for a device, a folder, a pipe or a device (whose bytes may never end), no
// bytes, more than XmlDoc::kMaxFileBytes, or first characters that begin no XML. At most the first few thousand
// bytes are read, so a file that cannot be XML costs neither the memory nor the time of its size. XmlDoc reads
// every file through it (the read-ahead too).
void CheckXmlFile(const EString& path);

// The whole text of an XML file (raises as XmlDoc::Load).
EString LoadXmlFileText(const EString& path);
// Parses the text and saves it to the file (as XmlDoc::Save); text that does not parse raises E_INVALIDARG and
// writes nothing.
void SaveXmlTextToFile(const EString& path, const EString& text);
