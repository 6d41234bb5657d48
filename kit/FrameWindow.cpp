/*
 * Supports the frame's menu prompts, tooltips, accelerators and bar layout. Command strings are
 * loaded with newlines turned into the two characters backslash and n, which SplitPromptAndTip
 * splits into prompt and tip, and FillToolTip copies a tip into either form of the tooltip
 * request. The accelerator table is loaded once and also copied into a list, so AcceleratorCommand
 * can find a key's command without translating it. LayoutBars leaves the client rectangle between
 * the rebar and the status bar.
 */
#include "kit/FrameWindow.h"
#include "kit/Resources.h"

namespace kit {

UINT MapMenuPromptId(UINT id, UINT flags)
{
    // For system menu items, the low four bits are dropped and the rest is mapped into a block of
    // ids. For example, 0xF020 gives (0xF020 - 0xF000)/16 + 0xEF00 = 0xEF02. Ids in the next range
    // map to one fixed id, and ids above 65279 map to another.
    if (flags & MF_SYSMENU)
        return ((id & 0xFFF0) - 0xF000) / 16 + 0xEF00;
    if (id >= 57616 && id <= 57631)
        return 61402;
    if (id > 65279)
        return 61215;
    return id;
}

bool SplitPromptAndTip(const std::wstring& text, std::wstring& prompt, std::wstring& tip)
{
    size_t at = text.find(L"\\n");
    if (at == std::wstring::npos) {
        prompt.clear();
        tip.clear();
        return false;
    }
    prompt = text.substr(0, at);
    tip = text.substr(at + 2);
    return true;
}

std::wstring LoadCommandString(UINT id)
{
    // The 257-element buffer holds at most 256 characters, so longer strings are truncated.
    wchar_t buffer[257] = {};
    int length = ::LoadStringW(kit::ResourceInstance(), id, buffer, 257);
    std::wstring text(buffer, length > 0 ? static_cast<size_t>(length) : 0);
    // The search resumes at at+2 to step past the two characters just inserted.
    for (size_t at = text.find(L'\n'); at != std::wstring::npos; at = text.find(L'\n', at + 2))
        text.replace(at, 1, L"\\n");
    return text;
}

void FillToolTip(NMHDR* header, const std::wstring& tip)
{
    if (header->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
        const size_t capacity = sizeof(info->szText) / sizeof(info->szText[0]);
        // The tip is truncated to leave room for the terminator.
        size_t n = tip.size() < capacity - 1 ? tip.size() : capacity - 1;
        tip.copy(info->szText, n);
        info->szText[n] = L'\0';
        info->lpszText = info->szText;
        info->hinst = nullptr;
    } else {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
        const int capacity = static_cast<int>(sizeof(info->szText));
        int written = ::WideCharToMultiByte(CP_ACP, 0, tip.c_str(), static_cast<int>(tip.size()), info->szText,
                                            capacity - 1, nullptr, nullptr);
        // When the conversion fails, written is 0 and the text is left empty.
        info->szText[written > 0 ? written : 0] = '\0';
        info->lpszText = info->szText;
        info->hinst = nullptr;
    }
}

bool FrameCore::LoadAcceleratorTable(int resourceId)
{
    m_accelerators = ::LoadAcceleratorsW(kit::ResourceInstance(), MAKEINTRESOURCEW(resourceId));
    m_acceleratorEntries.clear();
    if (m_accelerators) {
        // The first call, with no buffer, returns the entry count.
        int count = ::CopyAcceleratorTableW(m_accelerators, nullptr, 0);
        m_acceleratorEntries.resize(static_cast<size_t>(count > 0 ? count : 0));
        if (count > 0)
            ::CopyAcceleratorTableW(m_accelerators, m_acceleratorEntries.data(), count);
    }
    return m_accelerators != nullptr;
}

UINT FrameCore::AcceleratorCommand(const MSG* msg) const
{
    if (!msg)
        return 0;
    bool virtualKey = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    bool character = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!virtualKey && !character)
        return 0;
    bool shift = ::GetKeyState(VK_SHIFT) < 0;
    bool control = ::GetKeyState(VK_CONTROL) < 0;
    // The system key messages carry the alt key in their context bit.
    bool alt = ::GetKeyState(VK_MENU) < 0 ||
               ((msg->message == WM_SYSKEYDOWN || msg->message == WM_SYSCHAR) && (msg->lParam & (1 << 29)));
    for (const ACCEL& entry : m_acceleratorEntries) {
        // The first matching entry wins. A virtual-key entry needs shift, control and alt to match
        // exactly, and a character entry checks only alt. No match returns 0.
        if (entry.key != static_cast<WORD>(msg->wParam))
            continue;
        if (entry.fVirt & FVIRTKEY) {
            if (!virtualKey || shift != ((entry.fVirt & FSHIFT) != 0) || control != ((entry.fVirt & FCONTROL) != 0) ||
                alt != ((entry.fVirt & FALT) != 0))
                continue;
        } else if (!character || alt != ((entry.fVirt & FALT) != 0)) {
            continue;
        }
        return entry.cmd;
    }
    return 0;
}

bool FrameCore::TranslateAccelerators(HWND frame, MSG* msg) const
{
    return m_accelerators && msg && ::TranslateAcceleratorW(frame, m_accelerators, msg);
}

bool FrameCore::IsStatusBarVisible() const
{
    // The style, not IsWindowVisible: a frame hidden to the tray still has a status bar that is switched on.
    return m_statusBar.m_hWnd && (::GetWindowLongPtrW(m_statusBar.m_hWnd, GWL_STYLE) & WS_VISIBLE);
}

RECT FrameCore::LayoutBars(HWND frame)
{
    RECT rc{};
    ::GetClientRect(frame, &rc);
    if (m_hWndToolBar && (::GetWindowLongPtrW(m_hWndToolBar, GWL_STYLE) & WS_VISIBLE)) {
        // The rebar sizes itself to its bands; it is told the new width.
        ::SendMessageW(m_hWndToolBar, WM_SIZE, 0, 0);
        RECT bar{};
        ::GetWindowRect(m_hWndToolBar, &bar);
        rc.top += bar.bottom - bar.top;
    }
    if (IsStatusBarVisible()) {
        ::SendMessageW(m_statusBar.m_hWnd, WM_SIZE, 0, 0);
        m_statusBar.UpdatePanes();
        RECT bar{};
        ::GetWindowRect(m_statusBar.m_hWnd, &bar);
        rc.bottom -= bar.bottom - bar.top;
    }
    // The height is clamped at zero when the bars are taller than the client area.
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    return rc;
}

} // namespace kit
