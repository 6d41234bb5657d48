/*
 * Checks the ID list's shared memory layout and how it is read back from a data object. The
 * helpers build raw blobs byte by byte and wrap them in movable global blocks. They also turn a
 * thrown ComError into its HRESULT, so each test can compare statuses. FakeDataObject plays the
 * sending side of a transfer: it hands out a prepared block once, records the FORMATETC it was
 * asked for, and counts Release calls made through the medium's release object. With that count
 * the tests check that ReadIdList releases the medium after a successful GetData, whether or not
 * the contents parse, and releases nothing when GetData fails.
 */
#include <gtest/gtest.h>
#include "kit/ComError.h"
#include "model/IdList.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Blob bytes as a sender in any process may lay them out: kind, count, then whatever ID words follow.
std::vector<unsigned char> MakeBlob(int32_t kind, int32_t count, const std::vector<int32_t>& ids)
{
    // Eight header bytes for the two 32-bit words, plus four per supplied ID. count is written as
    // given and need not match ids.size(), which is how the tests below build blobs that claim
    // more or fewer IDs than they hold.
    std::vector<unsigned char> bytes(8 + 4 * ids.size());
    memcpy(bytes.data(), &kind, 4);
    memcpy(bytes.data() + 4, &count, 4);
    if (!ids.empty())
        memcpy(bytes.data() + 8, ids.data(), 4 * ids.size());
    return bytes;
}

HGLOBAL MakeGlobal(const std::vector<unsigned char>& bytes)
{
    // The block gets at least one byte, so an empty byte vector still yields a block that can be
    // locked; its contents are then too short for any header.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.empty() ? 1 : bytes.size());
    void* p = GlobalLock(block);
    if (!bytes.empty())
        memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

// Returns the HRESULT carried by a thrown ComError, or S_OK when action returns normally.
// Exceptions of any other type are not caught and reach the test framework.
HRESULT ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ComError& e) {
        return e.Error();
    }
    return S_OK;
}

// A data object from "another program": answers GetData with a fixed status and medium, and records what was
// asked and whether the receiver released the medium it was handed.
class FakeDataObject : public IDataObject {
public:
    // A failure code here makes GetData return it at once, without filling the medium.
    HRESULT status = S_OK;
    DWORD tymed = TYMED_HGLOBAL;
    // Given to the first successful GetData and then cleared, so the destructor frees it only when
    // no receiver took it.
    HGLOBAL block = nullptr;
    FORMATETC asked = {};
    // Counts Release calls; AddRef and Release return fixed values and never delete, since the
    // object lives on the test's stack.
    int released = 0;

    // IUnknown; the object lives on the test's stack.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IDataObject) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        ++released;
        return 1;
    }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        // The request is recorded before the status check, so a failing call still shows what was
        // asked for.
        asked = *format;
        if (FAILED(status))
            return status;
        medium->tymed = tymed;
        medium->hGlobal = block;
        block = nullptr; // the receiver owns it now
        // A release object lets the test see that the receiver released the medium.
        medium->pUnkForRelease = this;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

    // Frees a block that no GetData call handed out, as in the test where GetData fails.
    ~FakeDataObject()
    {
        if (block)
            GlobalFree(block);
    }
};

const UINT kFormat = 0xC123;

} // namespace

TEST(IdListBlob, WritesTheLayoutSendersAndReceiversShare)
{
    IdList list(IdList::Tasks, {7, -3, 0x01020304});
    HGLOBAL block = list.ToGlobal();
    ASSERT_NE(nullptr, block);
    // Three IDs give 8 + 3 * 4 = 20 bytes, and the global block must be exactly that size.
    EXPECT_EQ(GetIdListBlobSize(3), GlobalSize(block));
    EXPECT_EQ(20u, GetIdListBlobSize(3));

    auto* p = static_cast<unsigned char*>(GlobalLock(block));
    // The bytes a receiver in any process reads, compared over all 20.
    const unsigned char expected[] = {1, 0, 0, 0, 3, 0, 0, 0, 7, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1};
    EXPECT_EQ(0, memcmp(expected, p, sizeof(expected)));
    // The ID words start right after the eight-byte header.
    EXPECT_EQ(p + 8, reinterpret_cast<unsigned char*>(GetIdListBlobIds(p)));
    EXPECT_EQ(-3, GetIdListBlobIds(p)[1]);
    GlobalUnlock(block);
    GlobalFree(block);

    // A null blob yields a null ID pointer, and even an empty list needs the full eight-byte
    // header.
    EXPECT_EQ(nullptr, GetIdListBlobIds(static_cast<void*>(nullptr)));
    EXPECT_EQ(8u, GetIdListBlobSize(0));
}

TEST(IdListBlob, ReadsWellFormedBlobsIgnoringSlackAtTheEnd)
{
    auto bytes = MakeBlob(2, 2, {11, 12});
    IdList list = ParseIdListBlob(bytes.data(), bytes.size());
    EXPECT_EQ(2, list.kind);
    EXPECT_EQ((std::vector<int>{11, 12}), list.ids);

    // Global blocks may be larger than asked for; bytes after the IDs are not part of the list.
    auto padded = MakeBlob(0, 1, {5, 99, 99});
    // Count 1 with three ID words present: only 5 is read, and the two 99s are treated as slack.
    list = ParseIdListBlob(padded.data(), padded.size());
    EXPECT_EQ((std::vector<int>{5}), list.ids);

    auto empty = MakeBlob(1, 0, {});
    list = ParseIdListBlob(empty.data(), empty.size());
    EXPECT_EQ(1, list.kind);
    EXPECT_TRUE(list.ids.empty());
}

TEST(IdListBlob, RejectsShortAndLyingBlobsBeforeReadingAnId)
{
    const HRESULT bad = HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        size_t size; // bytes handed over; may be less than the vector holds
    };
    // Says 1000 IDs, which needs 8 + 4000 bytes, but the blob is only 16 bytes long.
    auto claims1000 = MakeBlob(1, 1000, {1, 2});
    auto negative = MakeBlob(1, -1, {1});
    // 0x7FFFFFFF IDs at four bytes each cannot be represented in a 32-bit byte count; the parser
    // must still answer with invalid data and read no ID.
    auto huge = MakeBlob(1, 0x7FFFFFFF, {1});
    // Complete at 20 bytes but handed over as 19, so the third ID lacks its last byte.
    auto oneShort = MakeBlob(1, 3, {1, 2, 3});
    auto header = MakeBlob(1, 0, {});
    const Case cases[] = {
        {"count beyond the memory", claims1000, claims1000.size()},
        {"negative count", negative, negative.size()},
        {"count that would overflow a size", huge, huge.size()},
        {"last ID cut short", oneShort, oneShort.size() - 1},
        {"header cut short", header, 7},
        {"nothing at all", header, 0},
    };
    for (const Case& c : cases) {
        // Every case must fail with ERROR_INVALID_DATA wrapped as an HRESULT; c.what names the
        // case that failed.
        EXPECT_EQ(bad, ErrorOf([&] { ParseIdListBlob(c.bytes.data(), c.size); })) << c.what;
    }
    // A null pointer is a separate status, E_POINTER, even when a nonzero size is given.
    EXPECT_EQ(E_POINTER, ErrorOf([] { ParseIdListBlob(nullptr, 100); }));
}

TEST(ReadIdList, ReadsTheBlockAndReleasesTheMedium)
{
    FakeDataObject data;
    IdList sent(IdList::PlanEntries, {4, 5, 6});
    data.block = sent.ToGlobal();

    // The block ToGlobal produced goes through GetData and is parsed back to the same kind and
    // IDs.
    IdList list = ReadIdList(&data, kFormat);
    EXPECT_EQ(IdList::PlanEntries, list.kind);
    EXPECT_EQ(sent.ids, list.ids);
    // The request must name the given format on an HGLOBAL, with no target device, aspect 0 and
    // lindex 0.
    EXPECT_EQ(kFormat, data.asked.cfFormat);
    EXPECT_EQ(nullptr, data.asked.ptd);
    EXPECT_EQ(0u, data.asked.dwAspect);
    EXPECT_EQ(0, data.asked.lindex);
    EXPECT_EQ(static_cast<DWORD>(TYMED_HGLOBAL), data.asked.tymed);
    // Exactly one Release shows the medium was released once, not leaked and not released twice.
    EXPECT_EQ(1, data.released);
}

TEST(ReadIdList, RaisesTheDataObjectsFailure)
{
    FakeDataObject data;
    data.status = DV_E_FORMATETC;
    EXPECT_EQ(DV_E_FORMATETC, ErrorOf([&] { ReadIdList(&data, kFormat); }));
    // When GetData fails there is no medium, so nothing may be released.
    EXPECT_EQ(0, data.released);
}

TEST(ReadIdList, RefusesMalformedMediaAndStillReleasesThem)
{
    {
        // A block far smaller than the count it claims: no ID may be read past its end.
        FakeDataObject data;
        data.block = MakeGlobal(MakeBlob(1, 100000, {1}));
        EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_INVALID_DATA), ErrorOf([&] { ReadIdList(&data, kFormat); }));
        // The bad count is refused, yet the medium is still released.
        EXPECT_EQ(1, data.released);
    }
    {
        FakeDataObject data;
        // Three bytes, shorter than the eight-byte header.
        data.block = MakeGlobal({1, 0, 0});
        EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_INVALID_DATA), ErrorOf([&] { ReadIdList(&data, kFormat); }));
        EXPECT_EQ(1, data.released);
    }
    {
        FakeDataObject data; // success with no block
        // GetData reports success but hands over a null hGlobal; the read reports E_OUTOFMEMORY
        // and still releases the medium.
        EXPECT_EQ(E_OUTOFMEMORY, ErrorOf([&] { ReadIdList(&data, kFormat); }));
        EXPECT_EQ(1, data.released);
    }
    {
        FakeDataObject data; // a medium of another type than asked for
        data.tymed = TYMED_NULL;
        // A medium type other than TYMED_HGLOBAL is refused with DV_E_TYMED and is released all
        // the same.
        EXPECT_EQ(DV_E_TYMED, ErrorOf([&] { ReadIdList(&data, kFormat); }));
        EXPECT_EQ(1, data.released);
    }
}
