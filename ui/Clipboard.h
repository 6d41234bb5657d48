// The program's private clipboard format ("Quorvelant") and the clipboard calls on it. Copy puts the XML text
// of the copied records under this format only, so another program pastes nothing; drags carry an IdList
// under it.
//
//     if (!Clipboard::SetText(xml, m_hWnd)) return;           // Cut deletes only what was really placed
//     std::wstring xml = Clipboard::GetText(m_hWnd);          // "" when there is nothing of ours
//     bool ours = Clipboard::HasFormat(dataObject);           // a view's CanAccept asks this first
//
// Any program can register the same name and put anything under it, so what is read is bounded by the block
// it came in, and a data object is accepted only when it is the drag this program is running.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <string>

class Clipboard {
public:
    virtual ~Clipboard() = 0;

    // The private format's number, registered by name on the first call.
    static UINT GetFormat();
    // Whether the clipboard holds something under the private format.
    static bool IsFormatAvailable();
    // True only for the drag object whose loop this program runs now (CAtlDropSource), when it offers the
    // private format; any other data object, whatever it offers, is not the program's own drag.
    static bool HasFormat(IDataObject* data);

    // Puts the text (with its terminating zero) on the clipboard under the private format alone. False when
    // nothing was placed: the clipboard is held open by another window, could not be emptied, or the memory
    // could not be had (a block the system did not take is freed).
    static bool SetText(const std::wstring& text, HWND owner);
    // The text under the private format; "" when there is none or the clipboard cannot be opened. The text
    // ends at its first zero or at the end of its block, whichever comes first.
    static std::wstring GetText(HWND owner);
};
