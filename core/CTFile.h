// A file handle that reads and writes whole texts in the program's encodings.
//
// A file opened for writing with CREATE_ALWAYS is written to a temporary file beside it; Close (or the
// destructor, when no exception is unwinding) flushes it and only then replaces the target. A write that fails
// half-way therefore never leaves a truncated file behind, and the temporary files of writes that were killed
// before they finished are removed when the file is next written.
#pragma once
#include "core/EString.h"

class CTFile {
public:
    CTFile() = default;
    CTFile(const EString& path, DWORD access, DWORD share, DWORD disposition);
    virtual ~CTFile();
    CTFile(const CTFile&) = delete;
    CTFile& operator=(const CTFile&) = delete;

    // 0 when a file is already open or the file cannot be opened; 1 otherwise. Never raises.
    int Open(const EString& path, DWORD access, DWORD share, DWORD disposition);
    // Closes the file; a pending replacement of the target is done now and raises a ComError when it fails.
    void Close();
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE GetHandle() const { return m_handle; }

    // For a file of more than one byte: FF FE sets the Unicode flag and stays skipped; else back to the start.
    void DetectUnicodeBom();
    int IsUnicode() const { return m_isUnicode; }

    // The whole file as UTF-8 text, without its mark.
    EString ReadUtf8();
    bool SkipUtf8Bom();
    // The rest of the file from the current position, starting offset bytes into it: UTF-16 after the FF FE mark,
    // the ANSI code page otherwise.
    EString ReadText(int offset);
    // Writes FF FE at the start, moves offset bytes further and writes the text as UTF-16 LE.
    void WriteUnicodeText(const EString& text, int offset);
    // Writes raw bytes at the current position.
    void WriteBytes(const void* data, DWORD size);

    // The file's last-write time as an OLE date (UTC).
    DATE GetLastWriteTime() const;

    // Whole-file helpers over the safe replacement.
    static void WriteUtf8File(const EString& path, const EString& text, bool withBom);
    static void WriteUnicodeFile(const EString& path, const EString& text);

private:
    std::string ReadRest();
    void Discard();

    HANDLE m_handle = INVALID_HANDLE_VALUE;
    int m_isUnicode = 0;
    EString m_tempPath;    // set while the file is written through a temporary file
    EString m_targetPath;
};
