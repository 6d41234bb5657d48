// Reads and parses an XML file on a thread of its own, so that a holder that knows early which file it will open
// (the plan of the start) can do other work meanwhile and take the parsed document when it gets to the open.
//
//     XmlReadAhead ahead(path);          // the thread starts reading
//     ...                                // other work
//     XmlDocument document = ahead.Take();   // null: read the file yourself
//
// Nothing that goes wrong on the thread is reported there: the holder gets no document and reads the file itself,
// with its own errors, so a file that does not load fails exactly as it always did. The document is of the
// free-threaded kind (the one that may pass between threads; the apartment kind would stay bound to the thread
// that made it), and it is handed over only after the thread has ended, when the file parsed whole and has not
// changed since it was read.
#pragma once
#include <windows.h>
#include <thread>
#include "core/EString.h"
#include "core/XmlByteScan.h"
#include "core/XmlNode.h"

class XmlReadAhead {
public:
    // A file the rules refuse is not parsed (the holder then reads it itself, and refuses it with the reason).
    explicit XmlReadAhead(const EString& path, const XmlReadRules& rules = XmlReadRules());
    // Waits for the thread: a parse cannot be stopped halfway.
    ~XmlReadAhead();
    XmlReadAhead(const XmlReadAhead&) = delete;
    XmlReadAhead& operator=(const XmlReadAhead&) = delete;

    const EString& Path() const { return m_path; }
    // Waits for the thread and answers the document once, made with a new document's settings: null when the
    // read or the parse failed or the file changed since it was read.
    XmlDocument Take();

    // The size and time of the last write of a file; all zero when it cannot be asked.
    struct Stamp {
        ULONGLONG size = 0;
        ULONGLONG written = 0;
        bool operator==(const Stamp& other) const { return size == other.size && written == other.written; }
    };
    static Stamp StampOf(const EString& path);

private:
    void Run();
    void Join();

    EString m_path;
    XmlReadRules m_rules;
    // Written by the thread, read once it has ended.
    XmlDocument m_document;
    Stamp m_stamp;
    std::thread m_thread;
};
