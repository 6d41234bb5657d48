#include "core/XmlReadAhead.h"
#include "core/XmlDoc.h"

XmlReadAhead::Stamp XmlReadAhead::StampOf(const EString& path)
{
    Stamp stamp;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return stamp;
    stamp.size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    stamp.written =
        (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    return stamp;
}

XmlReadAhead::XmlReadAhead(const EString& path, const XmlReadRules& rules) : m_path(path), m_rules(rules)
{
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (...) {
        // No thread: the holder reads the file itself.
    }
}

XmlReadAhead::~XmlReadAhead()
{
    Join();
}

void XmlReadAhead::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void XmlReadAhead::Run()
{
    if (FAILED(::CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
        return;
    try {
        // A file that cannot be XML (a device, a pipe, gigabytes of zero bytes) is not read whole here either.
        CheckXmlFile(m_path);
        Stamp before = StampOf(m_path);
        // The free-threaded kind may be called from any thread: the holder's thread goes on with it once this one
        // has ended. (Where it holds the free-threaded marshaler, as MSXML's own does, marshalling it to the
        // holder's apartment would answer this very pointer; a document of the apartment kind would be bound to
        // this thread's.)
        XmlDocument document = CreateXmlDocument(true);
        document.SetAsync(false);
        auto allowed = [&](const unsigned char* bytes, size_t length) {
            return !XmlByteScan(bytes, length, m_rules).BreaksRules();
        };
        if (before.size > 0 && document.LoadFileBytes(m_path.c_str(), allowed) && document.GetDocumentElement() &&
            !(m_rules.refuseDocumentType && document.HasDocumentType()) && StampOf(m_path) == before) {
            m_document = document;
            m_stamp = before;
        }
    } catch (...) {
        // Whatever failed here fails again, and is reported, when the holder reads the file itself.
    }
    ::CoUninitialize();
}

XmlDocument XmlReadAhead::Take()
{
    Join();
    XmlDocument document = std::move(m_document);
    m_document = XmlDocument();
    if (!document || !(StampOf(m_path) == m_stamp))
        return XmlDocument();
    return document;
}
