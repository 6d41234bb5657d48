/*
 * Walks windows and menus, looking each visible text up as a translation key and replacing it only
 * when a translation comes back. TranslateWindow starts with a window's own text and then recurses
 * through its children. TranslateMenu recurses into sub-menus. WindowTextOf shapes a translation
 * for display, dropping a menu shortcut and, for top-level windows, also the mnemonic marks and
 * trailing dots.
 */
#include "core/Translator.h"

#include <vector>
#include "core/Resource.h"

Translator::~Translator() = default;

void Translator::TranslateWindowText(HWND window)
{
    int length = GetWindowTextLengthW(window);
    // The buffer holds the reported length plus the terminator, so a length of zero still gives an
    // empty, terminated key.
    std::vector<wchar_t> text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
    GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    EString translation = Resource::Translate(text.data());
    if (translation.IsEmpty())
        return;
    // A window without WS_CHILD is top-level, and its text is what its title bar shows.
    bool caption = (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) == 0;
    SetWindowTextW(window, Translator::WindowTextOf(translation, caption).c_str());
}

EString Translator::WindowTextOf(const EString& translation, bool caption)
{
    // A key shared with a menu item brings the item's shortcut after a tab; a window shows no shortcut.
    EString text = translation.substr(0, translation.find(L'\t'));
    if (!caption)
        return text;
    // Nor does a title bar show mnemonics or the dots of a command that opens a window.
    EString plain;
    for (size_t i = 0; i < text.size(); ++i) {
        // An ampersand is skipped and the character after it is kept, so "&&" leaves one "&"; a
        // lone ampersand at the very end stays.
        if (text[i] == L'&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    // Dots are cut three at a time, then trailing blanks: "Save &As..." becomes "Save As..." and
    // then "Save As".
    while (plain.size() >= 3 && plain.compare(plain.size() - 3, 3, L"...") == 0)
        plain.erase(plain.size() - 3);
    size_t end = plain.find_last_not_of(L' ');
    plain.erase(end == EString::npos ? 0 : end + 1);
    return plain;
}

void Translator::TranslateWindow(HWND window)
{
    TranslateWindowText(window);
    TranslateChildren(window);
}

void Translator::TranslateChildren(HWND window)
{
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        if (!(style & (WS_VSCROLL | WS_HSCROLL)))
            TranslateWindowText(child);
        TranslateChildren(child);
    }
}

void Translator::TranslateMenu(HMENU menu)
{
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[260] = L"";
        MENUITEMINFOW item = {};
        item.cbSize = sizeof(item);
        // MIIM_FTYPE brings the separator flag tested below, and MIIM_SUBMENU brings the sub-menu
        // handle.
        item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
        item.dwTypeData = text;
        item.cch = 260;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item))
            continue;
        if ((item.fType & MFT_SEPARATOR) || !text[0])
            continue;
        // The sub-menu is translated before the item's own text, even when that text has no
        // translation.
        if (item.hSubMenu)
            TranslateMenu(item.hSubMenu);
        EString translation = Resource::Translate(text);
        if (translation.IsEmpty())
            continue;
        // Only the text changes; the item keeps its other type flags (radio check, break, right order).
        MENUITEMINFOW changed = {};
        changed.cbSize = sizeof(changed);
        changed.fMask = MIIM_STRING;
        changed.dwTypeData = const_cast<wchar_t*>(translation.c_str());
        SetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &changed);
    }
}
