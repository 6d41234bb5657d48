/*
 * Reads and writes text under one privately registered clipboard format. GetFormat registers the
 * format once, and every other call goes through it, so a failed registration (0) makes each call
 * answer false or empty. SetText and GetText hold the clipboard through OpenedClipboard, which
 * closes it on every return.
 */
#include "ui/Clipboard.h"
#include <cstring>
#include "ui/CAtlDropSource.h"

namespace {

const wchar_t kPrivateFormatName[] = L"Quorvelant";

// Closes the clipboard on every path out.
class OpenedClipboard {
public:
    // Opening fails while another window holds the clipboard; m_open records this, so the
    // destructor closes only what this object opened.
    explicit OpenedClipboard(HWND owner) : m_open(::OpenClipboard(owner) != FALSE) {}
    ~OpenedClipboard()
    {
        if (m_open)
            ::CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    bool IsOpen() const { return m_open; }

private:
    bool m_open;
};

} // namespace

Clipboard::~Clipboard() = default;

UINT Clipboard::GetFormat()
{
    // Kept across calls, with 0 meaning not registered yet, so a failed registration is tried
    // again on the next call.
    static UINT format = 0;
    if (!format)
        format = ::RegisterClipboardFormatW(kPrivateFormatName);
    return format;
}

bool Clipboard::IsFormatAvailable()
{
    UINT format = GetFormat();
    return format && ::IsClipboardFormatAvailable(format);
}

bool Clipboard::HasFormat(IDataObject* data)
{
    if (!data || !CAtlDropSource::IsRunningDrag(data))
        return false;
    FORMATETC request{};
    request.cfFormat = static_cast<CLIPFORMAT>(GetFormat());
    return data->QueryGetData(&request) == S_OK;
}

bool Clipboard::SetText(const std::wstring& text, HWND owner)
{
    UINT format = GetFormat();
    if (!format)
        return false;
    OpenedClipboard clipboard(owner);
    if (!clipboard.IsOpen() || !::EmptyClipboard())
        return false;
    // Counts the terminating zero: "ab" takes (2 + 1) * 2 = 6 bytes.
    SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!block)
        return false;
    auto* to = static_cast<wchar_t*>(::GlobalLock(block));
    if (!to) {
        ::GlobalFree(block);
        return false;
    }
    std::memcpy(to, text.c_str(), bytes);
    ::GlobalUnlock(block);
    // The system owns the block once it took it; a refused block is still ours.
    if (!::SetClipboardData(format, block)) {
        ::GlobalFree(block);
        return false;
    }
    return true;
}

std::wstring Clipboard::GetText(HWND owner)
{
    if (!IsFormatAvailable())
        return std::wstring();
    OpenedClipboard clipboard(owner);
    if (!clipboard.IsOpen())
        return std::wstring();
    HANDLE block = ::GetClipboardData(GetFormat());
    if (!block)
        return std::wstring();
    // Another program may put a block without a zero under the same name, so the scan stops at the
    // block's size: a 10-byte block gives at most 5 characters.
    SIZE_T capacity = ::GlobalSize(block) / sizeof(wchar_t);
    const auto* from = static_cast<const wchar_t*>(::GlobalLock(block));
    if (!from)
        return std::wstring();
    SIZE_T length = 0;
    while (length < capacity && from[length] != L'\0')
        ++length;
    std::wstring text(from, length);
    ::GlobalUnlock(block);
    return text;
}
