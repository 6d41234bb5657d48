// Translates windows, dialogs and menus as a whole: each text is taken as a key and replaced by its translation
// when there is one, so a text without a translation stays as the resource wrote it.
#pragma once
#include <windows.h>
#include "core/EString.h"

class Translator {
public:
    virtual ~Translator() = 0;

    // The window's text taken as a key: its translation shown as WindowTextOf makes it.
    static void TranslateWindowText(HWND window);
    // The window's own text, then every descendant's.
    static void TranslateWindow(HWND window);
    // Every descendant, depth first in z-order. A window with a scroll bar (an edit box, a list) keeps its text
    // because that text is the user's content, not a label; its children are still visited.
    static void TranslateChildren(HWND window);
    // Every item with text, sub-menus first; separators are left alone.
    static void TranslateMenu(HMENU menu);

    // A translation as a window shows it: without the shortcut a menu item's text carries after a tab; a title
    // bar (caption true) also without mnemonic marks ("&&" shows one "&") and without closing dots.
    static EString WindowTextOf(const EString& translation, bool caption);
};
