#include "core/XmlDoc.h"

#include <algorithm>
#include <functional>
#include <vector>
#include "core/FileSystem.h"
#include "core/XmlByteScan.h"
#include "core/XmlChangeWatcher.h"
#include "core/Log.h"

using xml_detail::Check;
using xml_detail::Checked;

namespace {

const HRESULT kLoadFailed = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);

// The system's words for an error; its number where it has none (some errors have no text on some systems).
EString SystemReason(DWORD error)
{
    EString text = ComError::SystemMessage(HRESULT_FROM_WIN32(error));
    if (text.empty())
        text.Format(L"system error %lu", static_cast<unsigned long>(error));
    return text;
}

EString LengthText(const wchar_t* what, size_t count)
{
    EString text;
    text.Format(L"it holds %s of %lu characters, longer than the XML reader reads", what,
                static_cast<unsigned long>(count));
    return text;
}

EString DescribeKind(XmlLoadError::Kind kind, const EString& reason, long line, size_t count)
{
    using Kind = XmlLoadError::Kind;
    EString text;
    switch (kind) {
    case Kind::Missing:
    case Kind::Unreadable:
        return reason;
    case Kind::Empty:
        return L"the file is empty";
    case Kind::DocumentType:
        text = L"it holds a document type declaration";
        if (line > 0) {
            EString where;
            where.Format(L" (line %ld)", line);
            text += where;
        }
        return text;
    case Kind::TooManyAttributes:
        text.Format(L"an element (line %ld) has %lu attributes", line, static_cast<unsigned long>(count));
        return text;
    case Kind::TooDeep:
        text.Format(L"its elements are nested %lu levels deep, deeper than the XML reader reads",
                    static_cast<unsigned long>(count));
        return text;
    case Kind::NameTooLong:
        return LengthText(L"a name", count);
    case Kind::ValueTooLong:
        return LengthText(L"an attribute value", count);
    case Kind::CommentTooLong:
        return LengthText(L"a comment", count);
    case Kind::InstructionTooLong:
        return LengthText(L"a processing instruction", count);
    case Kind::CDataTooLong:
        return LengthText(L"a CDATA section", count);
    case Kind::DeviceName:
        return L"the name " + reason + L" is reserved by Windows for a device";
    case Kind::Folder:
        return L"it is a folder";
    case Kind::Pipe:
        return L"it is a pipe, not a file on a disk";
    case Kind::Device:
        return L"it is a device, not a file on a disk";
    case Kind::TooLarge:
        text.Format(L"it holds %llu bytes, more than the %llu MB the program reads",
                    static_cast<unsigned long long>(count),
                    static_cast<unsigned long long>(XmlDoc::kMaxFileBytes / (1024 * 1024)));
        return text;
    case Kind::NotMarkup:
        return L"it does not begin as XML does (its first bytes are " + reason + L")";
    case Kind::NotWellFormed:
        break;
    }
    text = L"not well-formed XML";
    if (line > 0) {
        EString where;
        where.Format(L" (line %ld)", line);
        text += where;
    }
    if (!reason.empty())
        text += L": " + reason;
    return text;
}

// Which of the parser's own limits a file it refused passes, by the figures of its bytes; NotWellFormed when it
// passes none (or its bytes were not read).
XmlLoadError::Kind ParserLimitPassed(const XmlByteScan* scan, size_t& figure)
{
    using Kind = XmlLoadError::Kind;
    if (!scan || !scan->Read() || !scan->Balanced())
        return Kind::NotWellFormed;
    if (scan->DeepestNesting() > xml_limits::kMaxNesting) {
        figure = scan->DeepestNesting();
        return Kind::TooDeep;
    }
    if (scan->LongestName() > xml_limits::kMaxNameLength) {
        figure = scan->LongestName();
        return Kind::NameTooLong;
    }
    if (scan->LongestAttributeValue() > xml_limits::kMaxValueLength) {
        figure = scan->LongestAttributeValue();
        return Kind::ValueTooLong;
    }
    if (scan->LongestComment() > xml_limits::kMaxCommentLength) {
        figure = scan->LongestComment();
        return Kind::CommentTooLong;
    }
    if (scan->LongestInstruction() > xml_limits::kMaxInstructionLength) {
        figure = scan->LongestInstruction();
        return Kind::InstructionTooLong;
    }
    if (scan->LongestCData() > xml_limits::kMaxCDataLength) {
        figure = scan->LongestCData();
        return Kind::CDataTooLong;
    }
    return Kind::NotWellFormed;
}

// The first bytes of a file as hexadecimal pairs.
EString HexBytes(const unsigned char* bytes, size_t count)
{
    EString text;
    for (size_t i = 0; i < count; ++i) {
        wchar_t pair[4];
        swprintf(pair, 4, L"%02X", bytes[i]);
        if (i > 0)
            text += L" ";
        text += pair;
    }
    return text;
}

bool IsMissingError(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_BAD_NETPATH ||
           error == ERROR_BAD_NET_NAME || error == ERROR_INVALID_DRIVE;
}

// Why a reading failed: what the source's own checks find wrong with it now (a file may have changed since it was
// looked at), else a limit of the parser the input passes, else the parser's reason. Only where the parser did
// not say why is a limit looked for: its own words come first.
XmlLoadError DescribeReadFailure(const EString& source, const std::function<void()>& checkSource,
                                 const EString& parserReason, long line, const XmlByteScan* scan)
{
    try {
        checkSource();
    } catch (const XmlLoadError& error) {
        return error;
    }
    size_t figure = 0;
    XmlLoadError::Kind kind = parserReason.empty() && line == 0 ? ParserLimitPassed(scan, figure)
                                                                : XmlLoadError::Kind::NotWellFormed;
    return XmlLoadError(kind, source, parserReason, line, figure);
}

// Some parsers answer every failure with the bare status E_FAIL, no line and a reason that only says "error":
// that says nothing the kind of failure does not.
bool ParserNamedTheError(const XmlDocument& document, long line)
{
    if (line > 0)
        return true;
    ComPtr<IXMLDOMParseError> error;
    long code = 0;
    if (FAILED(document->get_parseError(error.Receive())) || !error || FAILED(error->get_errorCode(&code)))
        return false;
    return code != 0 && code != E_FAIL;
}

} // namespace

void CheckXmlFile(const EString& path)
{
    using Kind = XmlLoadError::Kind;
    // The system would open the device (the console, or nothing at all), whatever the folder holds.
    if (FileSystem::NamesDevice(path))
        throw XmlLoadError(Kind::DeviceName, path, FileSystem::GetFileName(path), 0);
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw XmlLoadError(Kind::Folder, path, EString(), 0);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        throw XmlLoadError(IsMissingError(error) ? Kind::Missing : Kind::Unreadable, path, SystemReason(error), 0);
    }
    struct Close {
        HANDLE file;
        ~Close() { CloseHandle(file); }
    } close{file};
    // A pipe or a device has no size its bytes keep to: /dev/zero never ends, a pipe waits for its writer.
    SetLastError(0);
    DWORD type = GetFileType(file);
    if (type == FILE_TYPE_UNKNOWN && GetLastError() != 0)
        throw XmlLoadError(Kind::Unreadable, path, SystemReason(GetLastError()), 0);
    if (type == FILE_TYPE_PIPE)
        throw XmlLoadError(Kind::Pipe, path, EString(), 0);
    if (type != FILE_TYPE_DISK)
        throw XmlLoadError(Kind::Device, path, EString(), 0);
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file, &size))
        throw XmlLoadError(Kind::Unreadable, path, SystemReason(GetLastError()), 0);
    if (size.QuadPart == 0)
        throw XmlLoadError(Kind::Empty, path, EString(), 0);
    unsigned char head[4096];
    DWORD read = 0;
    if (!ReadFile(file, head, sizeof(head), &read, nullptr))
        throw XmlLoadError(Kind::Unreadable, path, SystemReason(GetLastError()), 0);
    // What the file is comes before how large it is: a file of gigabytes of zero bytes is no XML at all.
    if (XmlByteScan::StartOf(head, read) == XmlByteScan::Start::NotMarkup)
        throw XmlLoadError(Kind::NotMarkup, path, HexBytes(head, std::min<DWORD>(read, 8)), 0);
    if (static_cast<ULONGLONG>(size.QuadPart) > XmlDoc::kMaxFileBytes)
        throw XmlLoadError(Kind::TooLarge, path, EString(), 0, static_cast<size_t>(size.QuadPart));
}

XmlLoadError::XmlLoadError(Kind kind, const EString& path, const EString& reason, long line, size_t count)
    : ComError(kLoadFailed, L"Cannot load " + path + L": " + DescribeKind(kind, reason, line, count)),
      m_kind(kind), m_path(path), m_reason(reason), m_line(line), m_count(count)
{
}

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

// The settings that change how a file parses; a holder may set its document up (keeping white space, say) before
// it loads a file into it.
const wchar_t* const kParseProperties[] = {L"ProhibitDTD"};

using FlagGetter = HRESULT (STDMETHODCALLTYPE IXMLDOMDocument::*)(VARIANT_BOOL*);
using FlagSetter = HRESULT (STDMETHODCALLTYPE IXMLDOMDocument::*)(VARIANT_BOOL);
struct ParseFlag {
    FlagGetter get;
    FlagSetter set;
};
const ParseFlag kParseFlags[] = {
    {&IXMLDOMDocument::get_preserveWhiteSpace, &IXMLDOMDocument::put_preserveWhiteSpace},
    {&IXMLDOMDocument::get_validateOnParse, &IXMLDOMDocument::put_validateOnParse},
    {&IXMLDOMDocument::get_resolveExternals, &IXMLDOMDocument::put_resolveExternals},
};

// Gives document the selection properties of current (and ProhibitDTD, which later loads into it heed).
void CopySelectionProperties(const XmlDocument& current, const XmlDocument& document)
{
    for (const wchar_t* name : {L"SelectionLanguage", L"SelectionNamespaces", L"ProhibitDTD"}) {
        Variant value;
        if (FAILED(current->getProperty(Bstr(name).Get(), value.Receive())))
            continue;
        // The new document is not the one watched.
        if (value.vt == VT_BSTR && std::wstring(name) == L"SelectionNamespaces")
            value = Variant(xml_detail::WithoutWatchMarks(value.bstrVal ? value.bstrVal : L""));
        document.SetProperty(name, value);
    }
}

// True when a file parses alike in both documents.
bool SameParseSettings(const XmlDocument& one, const XmlDocument& other)
{
    for (const ParseFlag& flag : kParseFlags) {
        VARIANT_BOOL a = VARIANT_FALSE, b = VARIANT_FALSE;
        bool hasA = SUCCEEDED(((*one.Get()).*flag.get)(&a));
        bool hasB = SUCCEEDED(((*other.Get()).*flag.get)(&b));
        if (hasA != hasB || (hasA && a != b))
            return false;
    }
    for (const wchar_t* name : kParseProperties) {
        Variant a, b;
        bool hasA = SUCCEEDED(one->getProperty(Bstr(name).Get(), a.Receive()));
        bool hasB = SUCCEEDED(other->getProperty(Bstr(name).Get(), b.Receive()));
        if (hasA != hasB || (hasA && VarCmp(&a, &b, LOCALE_INVARIANT, 0) != static_cast<HRESULT>(VARCMP_EQ)))
            return false;
    }
    return true;
}

// A new document with the parser settings and selection properties of the current one.
XmlDocument NewDocumentLike(const XmlDocument& current)
{
    XmlDocument document = CreateXmlDocument(false);
    if (!current)
        return document;
    for (const ParseFlag& flag : kParseFlags) {
        VARIANT_BOOL value = VARIANT_FALSE;
        if (SUCCEEDED(((*current.Get()).*flag.get)(&value)))
            Check(((*document.Get()).*flag.set)(value));
    }
    CopySelectionProperties(current, document);
    return document;
}

// What the rules refuse in a file, by the reading of its bytes.
[[noreturn]] void ThrowRefusal(const XmlByteScan& scan, const EString& path)
{
    using Kind = XmlLoadError::Kind;
    if (scan.TooManyAttributes())
        throw XmlLoadError(Kind::TooManyAttributes, path, EString(), scan.MostAttributesLine(),
                           scan.MostAttributes());
    throw XmlLoadError(Kind::DocumentType, path, EString(), scan.DocumentTypeLine());
}

// What the rules read before the parse: a file's bytes as they will be parsed, or text in memory (UTF-16, as the
// clipboard gives it).
class ScanInput {
public:
    static ScanInput Bytes(const unsigned char* bytes, size_t length) { return ScanInput(bytes, length, nullptr); }
    static ScanInput Text(const EString& text) { return ScanInput(nullptr, 0, &text); }

    // True when it does not begin as XML does; firstBytes are then its first bytes in hexadecimal. Text is
    // looked at by its first characters in UTF-8, as a file would hold them.
    bool BeginsNoMarkup(EString& firstBytes) const
    {
        const unsigned char* bytes = m_bytes;
        size_t length = m_length;
        std::string head;
        if (m_text) {
            int units = static_cast<int>(std::min<size_t>(m_text->size(), 64));
            head.assign(static_cast<size_t>(units) * 3, '\0');
            int converted = WideCharToMultiByte(CP_UTF8, 0, m_text->c_str(), units, &head[0],
                                                static_cast<int>(head.size()), nullptr, nullptr);
            bytes = reinterpret_cast<const unsigned char*>(head.data());
            length = converted > 0 ? static_cast<size_t>(converted) : 0;
        }
        if (length == 0 || XmlByteScan::StartOf(bytes, length) != XmlByteScan::Start::NotMarkup)
            return false;
        firstBytes = HexBytes(bytes, std::min<size_t>(length, 8));
        return true;
    }
    std::unique_ptr<XmlByteScan> Scan(const XmlReadRules& rules) const
    {
        if (m_text)
            return std::make_unique<XmlByteScan>(m_text->c_str(), m_text->size(), rules);
        return std::make_unique<XmlByteScan>(m_bytes, m_length, rules);
    }

private:
    ScanInput(const unsigned char* bytes, size_t length, const EString* text)
        : m_bytes(bytes), m_length(length), m_text(text)
    {
    }

    const unsigned char* m_bytes;
    size_t m_length;
    const EString* m_text;
};

// Shows the input to the rules before the parse: raises what they refuse.
using InspectInput = std::function<void(const ScanInput& input)>;
// Parses the source into the document, showing its input to inspect first; true when it parsed.
using ParseSource = std::function<bool(const XmlDocument& document, const InspectInput& inspect)>;

// The one reading of XML from outside, a file's or text's, into a new document set up like current: the source's
// own checks (checkSource raises XmlLoadError), then how the input begins and what the rules refuse in it, by one
// quick reading of it before the one parse (which would otherwise take without bound), then a document type found
// only by the parse. A refusal or failure is logged and raised as XmlLoadError named after the source, with its
// true cause.
XmlDocument ReadHeldToRules(const XmlDocument& current, const XmlReadRules& rules, const EString& source,
                            const std::function<void()>& checkSource, const ParseSource& parse)
{
    using Kind = XmlLoadError::Kind;
    EString reason;
    long line = 0;
    // The reading of the input also gives the figures that tell a parser's limit from damage.
    std::unique_ptr<XmlByteScan> scan;
    try {
        checkSource();
        XmlDocument document = NewDocumentLike(current);
        document.SetAsync(false);
        auto inspect = [&](const ScanInput& input) {
            EString firstBytes;
            if (input.BeginsNoMarkup(firstBytes))
                throw XmlLoadError(Kind::NotMarkup, source, firstBytes, 0);
            scan = input.Scan(rules);
            if (scan->BreaksRules())
                ThrowRefusal(*scan, source);
        };
        if (parse(document, inspect) && document.GetDocumentElement()) {
            // In an encoding the reading of the bytes does not read, the declaration is found in the document.
            if (rules.refuseDocumentType && document.HasDocumentType())
                throw XmlLoadError(Kind::DocumentType, source, EString(), 0);
            return document;
        }
        reason = document.GetParseError(&line);
        if (!ParserNamedTheError(document, line))
            reason.clear();
    } catch (const XmlLoadError& error) {
        LogMessage(L"%s\n", error.Description().c_str());
        throw;
    } catch (const ComError& error) {
        reason = error.Description();
    }
    // Callers tell a failed load by its one status; the error and the log keep the real cause, so a damaged
    // file is not taken for a missing one.
    XmlLoadError error = DescribeReadFailure(source, checkSource, reason, line, scan.get());
    LogMessage(L"%s\n", error.Description().c_str());
    throw error;
}

} // namespace

void XmlDoc::Load(const EString& path)
{
    try {
        m_document = ReadFile(path);
    } catch (...) {
        GetDocument(true);
        throw;
    }
}

// The file is read here and handed to the parser as bytes (which it decodes as it would a file): MSXML's own
// file reading grows its buffer in small steps, which makes a load of a few megabytes take many seconds. The
// parse goes into a new document, set up as the current one, that replaces it only when complete, so a failed
// load leaves the content, and every node of it, as it was, without copying it first.
XmlDocument XmlDoc::ReadFile(const EString& path)
{
    FileSystem::RemoveStaleTempFiles(path);
    if (XmlDocument ready = TakeReadAhead(path))
        return ready;
    return ReadHeldToRules(
        m_document, m_readRules, path, [&] { CheckXmlFile(path); },
        [&](const XmlDocument& document, const InspectInput& inspect) {
            return document.LoadFileBytes(path.c_str(), [&](const unsigned char* bytes, size_t length) {
                // The file may have been replaced since its first bytes were looked at.
                inspect(ScanInput::Bytes(bytes, length));
                return true;
            });
        });
}

// Text is held to the rules a file is, by the same reading of its characters, before its one parse.
XmlDocument XmlDoc::ReadText(const EString& text, const EString& source)
{
    return ReadHeldToRules(
        m_document, m_readRules, source,
        [&] {
            if (text.empty())
                throw XmlLoadError(XmlLoadError::Kind::Empty, source, EString(), 0);
        },
        [&](const XmlDocument& document, const InspectInput& inspect) {
            inspect(ScanInput::Text(text));
            return document.LoadXml(text.c_str());
        });
}

void XmlDoc::ReadAhead(const EString& path)
{
    m_readAhead.reset();
    if (!path.IsEmpty())
        m_readAhead = std::make_unique<XmlReadAhead>(path, m_readRules);
}

XmlDocument XmlDoc::TakeReadAhead(const EString& path)
{
    std::unique_ptr<XmlReadAhead> ahead = std::move(m_readAhead);
    if (!ahead || ahead->Path() != path)
        return XmlDocument();
    try {
        XmlDocument document = ahead->Take();
        if (!document || !m_document)
            return document;
        if (!SameParseSettings(m_document, document))
            return XmlDocument();
        CopySelectionProperties(m_document, document);
        return document;
    } catch (const ComError&) {
        // Read as ever.
        return XmlDocument();
    }
}

namespace {

// The stream the parser writes the document into: the bytes go to a file of ours in large blocks, so a failure
// keeps the system's reason (a full disk, say), where the parser's own file writing answers every failure with
// one bare status.
class FileWriteStream : public IStream {
public:
    using Writer = std::function<DWORD(const void* bytes, DWORD count)>;
    explicit FileWriteStream(Writer writer) : m_writer(std::move(writer)) { m_buffer.reserve(kBlock); }
    virtual ~FileWriteStream() = default;

    // Writes what is buffered; 0, or the first error a write met.
    DWORD Finish()
    {
        WriteBuffer();
        return m_error;
    }
    DWORD Error() const { return m_error; }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_ISequentialStream || iid == IID_IStream) {
            *object = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }
    STDMETHODIMP_(ULONG) Release() override
    {
        LONG left = InterlockedDecrement(&m_references);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    STDMETHODIMP Read(void*, ULONG, ULONG* read) override
    {
        if (read)
            *read = 0;
        return E_NOTIMPL;
    }
    STDMETHODIMP Write(const void* bytes, ULONG count, ULONG* written) override
    {
        if (written)
            *written = 0;
        if (!bytes && count)
            return STG_E_INVALIDPOINTER;
        const char* from = static_cast<const char*>(bytes);
        for (ULONG done = 0; done < count;) {
            if (m_error)
                return Failed();
            size_t room = kBlock - m_buffer.size();
            size_t part = std::min<size_t>(room, count - done);
            m_buffer.insert(m_buffer.end(), from + done, from + done + part);
            done += static_cast<ULONG>(part);
            m_position += part;
            if (m_buffer.size() == kBlock)
                WriteBuffer();
        }
        if (m_error)
            return Failed();
        if (written)
            *written = count;
        return S_OK;
    }
    // Only where the stream stands can be asked: the document is written from the start to the end.
    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override
    {
        if (move.QuadPart != 0 || origin != STREAM_SEEK_CUR)
            return E_NOTIMPL;
        if (position)
            position->QuadPart = m_position;
        return S_OK;
    }
    STDMETHODIMP SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHODIMP Commit(DWORD) override
    {
        WriteBuffer();
        return m_error ? Failed() : S_OK;
    }
    STDMETHODIMP Revert() override { return E_NOTIMPL; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Stat(STATSTG* stat, DWORD) override
    {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        *stat = STATSTG{};
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = m_position;
        return S_OK;
    }
    STDMETHODIMP Clone(IStream** copy) override
    {
        if (copy)
            *copy = nullptr;
        return E_NOTIMPL;
    }

private:
    static constexpr size_t kBlock = 1 << 16;

    void WriteBuffer()
    {
        if (m_error || m_buffer.empty())
            return;
        m_error = m_writer(m_buffer.data(), static_cast<DWORD>(m_buffer.size()));
        m_buffer.clear();
    }
    HRESULT Failed() const
    {
        return m_error == ERROR_DISK_FULL || m_error == ERROR_HANDLE_DISK_FULL ? STG_E_MEDIUMFULL
                                                                                : HRESULT_FROM_WIN32(m_error);
    }

    Writer m_writer;
    std::vector<char> m_buffer;
    ULONGLONG m_position = 0;
    DWORD m_error = 0;
    LONG m_references = 1;
};

[[noreturn]] void ThrowWriteError(DWORD error, const EString& path)
{
    EString text = L"Cannot write " + path + L": " + SystemReason(error);
    ThrowWin32Error(error, text.c_str());
}

} // namespace

// The file system may write the data of the temporary file after the rename that makes it the target: without
// the flush, a power cut can leave the plan empty or partial even though the save had succeeded.
void XmlDoc::Save(const EString& path)
{
    if (!m_document)
        return;
    FileSystem::RemoveStaleTempFiles(path);
    EString temp = FileSystem::MakeSiblingTempPath(path);
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        ThrowWriteError(GetLastError(), path);
    try {
        auto* stream = new FileWriteStream([&](const void* bytes, DWORD count) { return WriteToDisk(file, bytes, count); });
        ComPtr<IStream> holder = ComPtr<IStream>::Attach(stream);
        DWORD error = 0;
        try {
            m_document.SaveTo(stream);
            error = stream->Finish();
        } catch (const ComError&) {
            // The parser's status says nothing of why the write failed; the stream knows.
            if (!stream->Error())
                throw;
            error = stream->Error();
        }
        if (error)
            ThrowWriteError(error, path);
        CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
        if (DWORD flushError = FlushToDisk(temp)) {
            EString text = L"Cannot write " + path + L" to the disk: " + SystemReason(flushError);
            ThrowWin32Error(flushError, text.c_str());
        }
    } catch (...) {
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        DeleteFileW(temp.c_str());
        throw;
    }
    FileSystem::ReplaceFileWith(temp, path);
}

DWORD XmlDoc::WriteToDisk(HANDLE file, const void* bytes, DWORD count)
{
    const char* from = static_cast<const char*>(bytes);
    while (count > 0) {
        DWORD written = 0;
        if (!WriteFile(file, from, count, &written, nullptr))
            return GetLastError();
        if (written == 0)
            return ERROR_WRITE_FAULT;
        from += written;
        count -= written;
    }
    return 0;
}

DWORD XmlDoc::FlushToDisk(const EString& tempPath)
{
    return FileSystem::FlushToDisk(tempPath);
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
