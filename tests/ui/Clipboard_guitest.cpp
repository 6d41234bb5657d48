// The private clipboard on the test display: what it places and reads back, what it makes of a clipboard another
// window holds or filled, and which data objects it takes for the program's own drag.
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>
#include <cstring>
#include <string>
#include <vector>
#include "model/IdList.h"
#include "ui/CAtlDropSource.h"
#include "ui/Clipboard.h"
#include "support/WindowTest.h"

namespace {

// Puts raw bytes under a format, as another program could.
bool PutBlock(HWND owner, UINT format, const void* bytes, size_t size)
{
    // Opening fails while another window holds the clipboard; the clipboard then stays as it was
    // and false is returned.
    if (!OpenClipboard(owner))
        return false;
    // EmptyClipboard removes every format and makes the opening window the owner, so the block
    // placed next is the only format present.
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    // Once SetClipboardData succeeds the system owns the block; only when it fails does the block
    // still belong here and need freeing.
    bool placed = SetClipboardData(format, block) != nullptr;
    if (!placed)
        GlobalFree(block);
    CloseClipboard();
    return placed;
}

// Lists the formats in the order the clipboard enumerates them. A clipboard that cannot be opened
// also gives an empty list, the same as an empty clipboard.
std::vector<UINT> FormatsOnClipboard(HWND owner)
{
    std::vector<UINT> formats;
    if (!OpenClipboard(owner))
        return formats;
    // EnumClipboardFormats(0) gives the first format and answers 0 after the last, which ends the
    // loop.
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f))
        formats.push_back(f);
    CloseClipboard();
    return formats;
}

using testing_support::ClipboardHolder;

// Each test gets its own host window to pass as the clipboard owner when the clipboard is opened.
class PrivateClipboard : public ::testing::Test {
protected:
    testing_support::HostWindow window{L"Clipboard owner", RECT{40, 40, 240, 140}, false};
};

TEST_F(PrivateClipboard, TextRoundTripsUnderThePrivateFormatAlone)
{
    // Non-ASCII text, including a character outside the basic plane that UTF-16 stores as a
    // surrogate pair, so the round trip must keep multi-unit characters whole.
    const std::wstring text = L"<TASKS><TASK NAME=\"Größe \u00e9t\u00e9 \u65e5\u672c\u8a9e \u2713 \U0001F600\"/></TASKS>";
    UINT format = Clipboard::GetFormat();
    ASSERT_NE(format, 0u);
    EXPECT_EQ(Clipboard::GetFormat(), format) << "registered once, the same number after";
    // Registering a name already registered answers the same number, which ties the private format
    // to this name.
    EXPECT_EQ(RegisterClipboardFormatW(L"Quorvelant"), format) << "the format's name";

    // SetText places the private format alone, so the format list checked below holds exactly one
    // number and no text format.
    ASSERT_TRUE(Clipboard::SetText(text, window));
    EXPECT_TRUE(Clipboard::IsFormatAvailable());
    EXPECT_EQ(Clipboard::GetText(window), text);
    // Nothing another program could paste.
    EXPECT_EQ(FormatsOnClipboard(window), std::vector<UINT>{format});
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));

    // Presence is not judged by length: an empty text still leaves the format on the clipboard and
    // reads back as empty.
    ASSERT_TRUE(Clipboard::SetText(L"", window));
    EXPECT_TRUE(Clipboard::IsFormatAvailable());
    EXPECT_EQ(Clipboard::GetText(window), L"");
}

TEST_F(PrivateClipboard, AClipboardHeldByAnotherWindowTakesNothingAndGivesNothing)
{
    ASSERT_TRUE(Clipboard::SetText(L"first", window));
    {
        // The holder keeps the clipboard open from elsewhere for this scope, so both SetText and
        // GetText fail to open it.
        ClipboardHolder holder;
        ASSERT_TRUE(holder.Holding());
        EXPECT_FALSE(Clipboard::SetText(L"second", window)) << "so Cut deletes nothing";
        EXPECT_EQ(Clipboard::GetText(window), L"");
    }
    // The failed SetText did not empty the clipboard, so the earlier text is readable again once
    // the holder is gone.
    EXPECT_EQ(Clipboard::GetText(window), L"first") << "what was there stays";
}

TEST_F(PrivateClipboard, AnotherOwnersTextIsNotOurs)
{
    ASSERT_TRUE(Clipboard::SetText(L"ours", window));
    testing_support::HostWindow other(L"Other owner", RECT{300, 40, 500, 140}, false);
    const wchar_t plain[] = L"plain text";
    // Another window filling the clipboard empties it first, which removes the private format, so
    // neither presence nor text is reported.
    ASSERT_TRUE(PutBlock(other, CF_UNICODETEXT, plain, sizeof(plain)));
    EXPECT_FALSE(Clipboard::IsFormatAvailable());
    EXPECT_EQ(Clipboard::GetText(window), L"");
}

TEST_F(PrivateClipboard, ATextIsReadNoFurtherThanItsBlock)
{
    UINT format = Clipboard::GetFormat();
    struct Case {
        std::string bytes;
        std::wstring text;
        const char* what;
    };
    const Case cases[] = {
        {std::string("A\0B\0C\0D", 7), L"ABC", "7 bytes, no zero: three characters, the odd byte left"},
        {std::string("A\0B\0", 4), L"AB", "no zero at all"},
        {std::string("A\0\0\0C\0", 6), L"A", "ends at the first zero"},
        {std::string("A", 1), L"", "one byte: no whole character"},
    };
    // Each case replaces the clipboard, so every GetText reads only its own block. GetText takes
    // whole UTF-16 units up to the first zero or the block's end; 7 bytes hold 3 units (6 bytes)
    // and the seventh byte is dropped.
    for (const Case& c : cases) {
        ASSERT_TRUE(PutBlock(window, format, c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_EQ(Clipboard::GetText(window), c.text) << c.what;
    }
}

// A data object as another program could offer one: the same format and the same blob.
class ForeignDataObject : public IDataObject {
public:
    // Takes the block and frees it when the object is destroyed.
    explicit ForeignDataObject(HGLOBAL block) : m_block(block) {}
    ~ForeignDataObject() { GlobalFree(m_block); }
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IDataObject) {
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Fixed counts: the object lives on the test's stack, so no Release ever deletes it.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetData(FORMATETC* request, STGMEDIUM* medium) override
    {
        if (request->cfFormat != Clipboard::GetFormat())
            return DV_E_FORMATETC;
        medium->tymed = TYMED_HGLOBAL;
        // Each GetData hands out a fresh copy, so the caller may free it while the object keeps
        // its own block.
        medium->hGlobal = CAtlDropSource::CopyGlobal(m_block);
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC* request) override
    {
        ++queries;
        return request->cfFormat == Clipboard::GetFormat() ? S_OK : DV_E_FORMATETC;
    }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP DUnadvise(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    int queries = 0;

private:
    HGLOBAL m_block;
};

TEST(ClipboardHasFormat, OnlyTheRunningDragsObjectIsTheProgramsOwn)
{
    // One category id, 12; ToGlobal serialises it into the blob that ReadIdList parses back.
    IdList list(IdList::Categories, {12});
    ForeignDataObject foreign(list.ToGlobal());
    EXPECT_EQ(ReadIdList(&foreign, Clipboard::GetFormat()).ids, std::vector<int>{12}) << "it offers the blob";
    // Offering the right format and blob is not enough: HasFormat rejects an object that is not
    // the running drag, and a null pointer.
    EXPECT_FALSE(Clipboard::HasFormat(&foreign));
    EXPECT_FALSE(Clipboard::HasFormat(nullptr));

    // Made by the program but with no drag loop running; this AddRef keeps it alive until the
    // Release at the end.
    CAtlDropSource* idle = CAtlDropSource::Make(Clipboard::GetFormat(), list.ToGlobal());
    idle->AddRef();
    EXPECT_FALSE(Clipboard::HasFormat(idle)) << "a drag object whose loop does not run";

    std::vector<bool> inside;
    // The hook stands in for the drag loop, so these checks run while the posted object is the
    // running drag; the previous hook is kept for restoring.
    auto previous = CAtlDropSource::SetDragLoopFunction([&](IDataObject* data, IDropSource* source, DWORD, DWORD*) {
        inside.push_back(Clipboard::HasFormat(data));
        IDataObject* throughSource = nullptr;
        // The drag object is its own drop source, so asking the source for IDataObject yields the
        // running drag as well.
        source->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&throughSource));
        inside.push_back(Clipboard::HasFormat(throughSource));
        throughSource->Release();
        inside.push_back(Clipboard::HasFormat(&foreign));
        inside.push_back(Clipboard::HasFormat(idle));
        return DRAGDROP_S_DROP;
    });
    // RunPosted takes the object as a message's WPARAM, runs the hook with it and frees it
    // afterwards.
    CAtlDropSource::RunPosted(reinterpret_cast<WPARAM>(CAtlDropSource::Make(Clipboard::GetFormat(), list.ToGlobal())));
    EXPECT_EQ(inside, (std::vector<bool>{true, true, false, false}));

    // The running drag under another format is not the program's data either.
    inside.clear();
    // The same running-drag identity under CF_TEXT: HasFormat also needs the object's format to be
    // the private one.
    CAtlDropSource::RunPosted(reinterpret_cast<WPARAM>(CAtlDropSource::Make(CF_TEXT, list.ToGlobal())));
    EXPECT_EQ(inside.front(), false);
    // Restored before the last Release so later tests use the drag loop they expect.
    CAtlDropSource::SetDragLoopFunction(std::move(previous));
    idle->Release();
}

} // namespace
