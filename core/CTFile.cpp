/*
 * Open runs DetectUnicodeBom on readable files, which decides whether ReadText treats the bytes
 * after FF FE as UTF-16 or as the ANSI code page; ReadUtf8 skips its own three-byte mark instead.
 * The static helpers open, write and Close in one call. An exception while writing therefore
 * unwinds through the destructor, which discards the temporary file instead of replacing the
 * target.
 */
#include "core/CTFile.h"

#include <exception>
#include "core/FileSystem.h"
#include "kit/ComError.h"

CTFile::CTFile(const EString& path, DWORD access, DWORD share, DWORD disposition)
{
    Open(path, access, share, disposition);
}

CTFile::~CTFile()
{
    // A count above zero means this destructor runs during unwinding, so the half-written
    // temporary file is dropped and the target is left as it was.
    if (!m_tempPath.empty() && std::uncaught_exceptions() > 0) {
        Discard();
        return;
    }
    try {
        Close();
    } catch (const ComError&) {
        // A destructor cannot report; the target is untouched and the temporary file is gone.
    }
}

int CTFile::Open(const EString& path, DWORD access, DWORD share, DWORD disposition)
{
    // A second Open on an open file returns 0 and leaves the first file and its temporary paths
    // untouched.
    if (IsOpen())
        return 0;
    m_isUnicode = 0;
    EString openPath = path;
    if ((access & GENERIC_WRITE) && disposition == CREATE_ALWAYS) {
        FileSystem::RemoveStaleTempFiles(path);
        m_tempPath = FileSystem::MakeSiblingTempPath(path);
        m_targetPath = path;
        openPath = m_tempPath;
        // The temporary file gets no sharing, whatever the caller asked for, so no other handle
        // can open it while it is written.
        share = 0;
    }
    m_handle = CreateFileW(openPath.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_handle == INVALID_HANDLE_VALUE) {
        // Clearing the paths keeps a failed open from being taken for a pending replacement by
        // Close or the destructor.
        m_tempPath.clear();
        m_targetPath.clear();
        return 0;
    }
    if (access & GENERIC_READ)
        DetectUnicodeBom();
    return 1;
}

void CTFile::Close()
{
    if (!IsOpen())
        return;
    if (m_tempPath.empty()) {
        CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        return;
    }
    BOOL flushed = FlushFileBuffers(m_handle);
    // The error code is read before CloseHandle, which could overwrite the last error.
    DWORD error = flushed ? 0 : GetLastError();
    CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
    // The members are cleared before anything can throw, so a later Close or the destructor finds
    // nothing left to replace.
    EString temp = m_tempPath, target = m_targetPath;
    m_tempPath.clear();
    m_targetPath.clear();
    if (!flushed) {
        DeleteFileW(temp.c_str());
        ThrowWin32Error(error, L"Cannot write the file to disk");
    }
    FileSystem::ReplaceFileWith(temp, target);
}

void CTFile::Discard()
{
    if (IsOpen())
        CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
    if (!m_tempPath.empty())
        DeleteFileW(m_tempPath.c_str());
    m_tempPath.clear();
    m_targetPath.clear();
}

void CTFile::DetectUnicodeBom()
{
    LARGE_INTEGER size = {};
    // A file of 0 or 1 byte cannot hold the mark, and the position is left where it was.
    if (!GetFileSizeEx(m_handle, &size) || size.QuadPart <= 1)
        return;
    unsigned char mark[2] = {};
    DWORD read = 0;
    if (ReadFile(m_handle, mark, 2, &read, nullptr) && read == 2 && mark[0] == 0xFF && mark[1] == 0xFE) {
        m_isUnicode = 1;
        return;
    }
    // With no mark or a short read, the position goes back to the start, so the first bytes are
    // read as text.
    SetFilePointer(m_handle, 0, nullptr, FILE_BEGIN);
}

std::string CTFile::ReadRest()
{
    LARGE_INTEGER size = {}, position = {}, zero = {};
    if (!GetFileSizeEx(m_handle, &size))
        ThrowLastError(L"Cannot read the file size");
    if (!SetFilePointerEx(m_handle, zero, &position, FILE_CURRENT))
        ThrowLastError(L"Cannot read the file position");
    std::string bytes;
    if (size.QuadPart <= position.QuadPart)
        return bytes;
    // At most 0x7fffffff bytes, so the count fits the int that Decode and ReadText pass on.
    if (size.QuadPart - position.QuadPart > 0x7fffffff)
        ThrowWin32Error(ERROR_FILE_TOO_LARGE);
    bytes.resize(static_cast<size_t>(size.QuadPart - position.QuadPart));
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD read = 0;
        if (!ReadFile(m_handle, &bytes[done], static_cast<DWORD>(bytes.size() - done), &read, nullptr))
            ThrowLastError(L"Cannot read the file");
        // A zero-byte read means the file ended sooner than its size said, and the result is cut
        // to what arrived.
        if (read == 0)
            break;
        done += read;
    }
    bytes.resize(done);
    return bytes;
}

namespace {

EString Decode(UINT codePage, const char* bytes, int length)
{
    if (length <= 0)
        return EString();
    int needed = MultiByteToWideChar(codePage, 0, bytes, length, nullptr, 0);
    std::wstring text(static_cast<size_t>(needed), L'\0');
    MultiByteToWideChar(codePage, 0, bytes, length, &text[0], needed);
    return EString(text);
}

} // namespace

bool CTFile::SkipUtf8Bom()
{
    unsigned char mark[3] = {};
    DWORD read = 0;
    if (!ReadFile(m_handle, mark, 3, &read, nullptr))
        ThrowLastError(L"Cannot read the file");
    if (read == 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF)
        return true;
    LARGE_INTEGER back = {};
    // Moves back by exactly the bytes read, so a file shorter than three bytes also returns to
    // where it was.
    back.QuadPart = -static_cast<LONGLONG>(read);
    SetFilePointerEx(m_handle, back, nullptr, FILE_CURRENT);
    return false;
}

EString CTFile::ReadUtf8()
{
    SkipUtf8Bom();
    std::string bytes = ReadRest();
    return Decode(CP_UTF8, bytes.data(), static_cast<int>(bytes.size()));
}

EString CTFile::ReadText(int offset)
{
    std::string bytes = ReadRest();
    // An offset that is zero, negative or past the end falls back to 0; offset 4 on 10 bytes
    // starts at byte 4.
    size_t start = (offset > 0 && static_cast<size_t>(offset) <= bytes.size()) ? static_cast<size_t>(offset) : 0;
    if (m_isUnicode) {
        // An odd byte left at the end is dropped by the division.
        size_t count = (bytes.size() - start) / sizeof(wchar_t);
        return EString(reinterpret_cast<const wchar_t*>(bytes.data() + start), count);
    }
    return Decode(CP_ACP, bytes.data() + start, static_cast<int>(bytes.size() - start));
}

void CTFile::WriteBytes(const void* data, DWORD size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        DWORD written = 0;
        // A write that reports zero bytes is treated as an error, so the loop cannot spin.
        if (!WriteFile(m_handle, p, size, &written, nullptr) || written == 0)
            ThrowLastError(L"Cannot write the file");
        p += written;
        size -= written;
    }
}

void CTFile::WriteUnicodeText(const EString& text, int offset)
{
    if (SetFilePointer(m_handle, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        ThrowLastError(L"Cannot seek in the file");
    static const unsigned char mark[2] = {0xFF, 0xFE};
    WriteBytes(mark, 2);
    if (offset > 0) {
        LARGE_INTEGER move = {};
        move.QuadPart = offset;
        if (!SetFilePointerEx(m_handle, move, nullptr, FILE_CURRENT))
            ThrowLastError(L"Cannot seek in the file");
    }
    WriteBytes(text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)));
}

DATE CTFile::GetLastWriteTime() const
{
    FILETIME written = {};
    SYSTEMTIME time = {};
    DATE date = 0;
    if (!GetFileTime(m_handle, nullptr, nullptr, &written))
        ThrowLastError(L"Cannot read the file time");
    FileTimeToSystemTime(&written, &time);
    SystemTimeToVariantTime(&time, &date);
    return date;
}

void CTFile::WriteUtf8File(const EString& path, const EString& text, bool withBom)
{
    CTFile file;
    if (!file.Open(path, GENERIC_WRITE, 0, CREATE_ALWAYS))
        ThrowLastError(L"Cannot create the file");
    if (withBom) {
        static const unsigned char mark[3] = {0xEF, 0xBB, 0xBF};
        file.WriteBytes(mark, 3);
    }
    if (!text.empty()) {
        // The length is passed explicitly, so the converted bytes carry no terminating zero.
        int needed = WideCharToMultiByte(CP_UTF8, 0, text.data(), text.GetLength(), nullptr, 0, nullptr, nullptr);
        std::string bytes(static_cast<size_t>(needed), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text.data(), text.GetLength(), &bytes[0], needed, nullptr, nullptr);
        file.WriteBytes(bytes.data(), static_cast<DWORD>(bytes.size()));
    }
    file.Close();
}

void CTFile::WriteUnicodeFile(const EString& path, const EString& text)
{
    CTFile file;
    if (!file.Open(path, GENERIC_WRITE, 0, CREATE_ALWAYS))
        ThrowLastError(L"Cannot create the file");
    file.WriteUnicodeText(text, 0);
    file.Close();
}
