// The edit control of task names and descriptions and plan-entry comments, with three shortcuts: Ctrl+D types
// the current date, Ctrl+T the current time, Ctrl+F both with a blank between. The text replaces the selection
// as one change the user can undo; the date is in the user's long form when the option "IsLongDateFormat" is
// on, else the short form, the time in the user's clock format.
//
//     CDescriptionEdit m_description;                               // a member of its dialog
//     m_description.SubclassWindow(GetDlgItem(m_hWnd, IDC_DESCRIPTION));   // when the dialog opens
//
// Ctrl is judged by the keyboard state that came with the key, so a key handled late (the program was busy)
// counts as typed, whatever the Ctrl key does now; Ctrl with Alt (AltGr) types what the layout gives.
#pragma once
#include <windows.h>
#include <functional>
#include "core/EString.h"
#include "kit/MessageMap.h"
#include "kit/WindowImpl.h"

class CDescriptionEdit : public kit::WindowImpl<CDescriptionEdit> {
public:
    BEGIN_MSG_MAP(CDescriptionEdit)
        MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDown)
        MESSAGE_HANDLER(WM_CHAR, OnChar)
    END_MSG_MAP()

    LRESULT OnKeyDown(kit::Msg& m);
    LRESULT OnChar(kit::Msg& m);

    // The text a shortcut key ('D', 'T' or 'F') types at the moment; "" for any other key.
    EString ShortcutText(UINT key) const;

    // The local date and time the shortcuts type; tests fix it.
    std::function<double()> clock;

private:
    // The last key down was a shortcut: its character (Ctrl+D gives one) must not reach the edit.
    int m_shortcut = 0;
};
