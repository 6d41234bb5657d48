// Shared by the mail tests: the sample messages and a data object that offers virtual files the way a mail
// client does.
#pragma once
#include "support/Sandbox.h"
#include <objidl.h>
#include <shlobj.h>
#include <string>
#include <vector>

namespace mail_test {

// The sample pairs: each .msg and the .eml its independent converter made of it.
inline const std::vector<std::wstring>& SampleNames()
{
    // Built once on first call and returned by reference. Each name is a base name without an
    // extension.
    static const std::vector<std::wstring> names = {L"charset", L"plain_jpeg_attached", L"plain_uc_unsent",
                                                    L"plain_unsent"};
    return names;
}

inline std::string SampleBytes(const std::wstring& fileName)
{
    // The path is the executable's folder plus data\features\mail\, with the file name given
    // including its extension.
    return testing_support::ReadFileBytes(testing_support::ExecutableFolder() + L"\\data\\features\\mail\\" +
                                          fileName);
}

// An in-memory compound file (read-only) made from the bytes of a .msg.
inline HRESULT OpenStorageOnBytes(const std::string& bytes, IStorage** storage)
{
    *storage = nullptr;
    // A moveable block sized exactly to the message; the bytes are copied in and the block is
    // unlocked again, because the lock-bytes object must own an unlocked block.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!memory)
        return E_OUTOFMEMORY;
    memcpy(GlobalLock(memory), bytes.data(), bytes.size());
    GlobalUnlock(memory);
    ILockBytes* lockBytes = nullptr;
    // TRUE hands the block to lockBytes, which frees it when its last reference goes. On failure
    // the block is still ours, hence GlobalFree.
    HRESULT hr = CreateILockBytesOnHGlobal(memory, TRUE, &lockBytes);
    if (FAILED(hr)) {
        GlobalFree(memory);
        return hr;
    }
    hr = StgOpenStorageOnILockBytes(lockBytes, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, storage);
    lockBytes->Release();
    return hr;
}

// Chooses how GetData hands over one file's contents. Refuse makes every contents request for that
// file end in E_FAIL.
enum class Medium { Stream, Storage, Global, Refuse };

struct OfferedFile {
    std::wstring name;
    std::string bytes;
    Medium medium;
};

// A data object offering "FileGroupDescriptorW" and "FileContents" by index, like a mail client's drag.
class TestDataObject : public IDataObject {
public:
    explicit TestDataObject(std::vector<OfferedFile> files) : m_files(std::move(files)) {}
    virtual ~TestDataObject() = default;

    // The count written into the descriptor; the number of records stays the number of files.
    int claimedCount = -1;
    // When false, a descriptor request falls through to the contents check and fails with
    // DV_E_FORMATETC.
    bool offerDescriptor = true;
    // Counts every contents request with a valid index, including ones that then fail on the
    // medium type.
    int contentRequests = 0;
    // The medium types asked for, in order.
    std::vector<DWORD> requestedTymeds;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IDataObject) {
            *object = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    // Only counts down and never deletes the object.
    ULONG STDMETHODCALLTYPE Release() override { return --m_refs; } // lives on the test's stack

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        // The medium is zeroed first, so every failing path leaves TYMED_NULL and no handle for
        // the caller to release.
        ZeroMemory(medium, sizeof(*medium));
        // Registered once per process; later calls reuse the ids.
        static const CLIPFORMAT descriptor = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(CFSTR_FILEDESCRIPTORW));
        static const CLIPFORMAT contents = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(CFSTR_FILECONTENTS));
        if (format->cfFormat == descriptor && offerDescriptor && (format->tymed & TYMED_HGLOBAL))
            return MakeDescriptor(medium);
        // An index outside the file list fails here, before anything is counted or recorded.
        if (format->cfFormat != contents || format->lindex < 0 || format->lindex >= static_cast<LONG>(m_files.size()))
            return DV_E_FORMATETC;
        ++contentRequests;
        requestedTymeds.push_back(format->tymed);
        const OfferedFile& file = m_files[static_cast<size_t>(format->lindex)];
        switch (file.medium) {
        case Medium::Stream: {
            if (!(format->tymed & TYMED_ISTREAM))
                return DV_E_TYMED;
            HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, file.bytes.size());
            memcpy(GlobalLock(memory), file.bytes.data(), file.bytes.size());
            GlobalUnlock(memory);
            medium->tymed = TYMED_ISTREAM;
            // The stream owns the block (TRUE) and frees it when the caller releases pstm.
            return CreateStreamOnHGlobal(memory, TRUE, &medium->pstm);
        }
        case Medium::Storage:
            if (!(format->tymed & TYMED_ISTORAGE))
                return DV_E_TYMED;
            medium->tymed = TYMED_ISTORAGE;
            return OpenStorageOnBytes(file.bytes, &medium->pstg);
        case Medium::Global: {
            if (!(format->tymed & TYMED_HGLOBAL))
                return DV_E_TYMED;
            // Rounded up, as clipboard blocks often are; the descriptor gives the true size.
            HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, file.bytes.size() + 64);
            memcpy(GlobalLock(memory), file.bytes.data(), file.bytes.size());
            GlobalUnlock(memory);
            medium->tymed = TYMED_HGLOBAL;
            medium->hGlobal = memory;
            return S_OK;
        }
        case Medium::Refuse:
            break;
        }
        return E_FAIL;
    }
    // None of these is served; only GetData is.
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

private:
    HRESULT MakeDescriptor(STGMEDIUM* medium)
    {
        // The header is everything in front of the fgd array. Space is then made for one record
        // per real file, so three files take header + 3 * sizeof(FILEDESCRIPTORW) bytes.
        size_t header = offsetof(FILEGROUPDESCRIPTORW, fgd);
        size_t size = header + m_files.size() * sizeof(FILEDESCRIPTORW);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
        BYTE* p = static_cast<BYTE*>(GlobalLock(memory));
        // With claimedCount at 0x7FFFFFFF and two files, the descriptor claims 0x7FFFFFFF items
        // but holds two records, so a reader must not trust cItems alone.
        reinterpret_cast<FILEGROUPDESCRIPTORW*>(p)->cItems =
            claimedCount >= 0 ? static_cast<UINT>(claimedCount) : static_cast<UINT>(m_files.size());
        FILEDESCRIPTORW* records = reinterpret_cast<FILEDESCRIPTORW*>(p + header);
        for (size_t i = 0; i < m_files.size(); ++i) {
            FILEDESCRIPTORW record = {};
            // FD_FILESIZE marks nFileSizeLow as valid; the high part stays zero.
            record.dwFlags = FD_FILESIZE;
            record.nFileSizeLow = static_cast<DWORD>(m_files[i].bytes.size());
            // The record is zeroed and at most MAX_PATH - 1 characters are copied, so the last
            // slot stays 0 and a long name, such as 258 'n' characters plus ".msg", is cut but
            // still terminated.
            wcsncpy(record.cFileName, m_files[i].name.c_str(), MAX_PATH - 1);
            memcpy(&records[i], &record, sizeof(record));
        }
        GlobalUnlock(memory);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = memory;
        return S_OK;
    }

    std::vector<OfferedFile> m_files;
    // Starts at 1 for the owner that holds the object on its stack.
    ULONG m_refs = 1;
};

} // namespace mail_test
