// What a dialog says when a field cannot take what it holds: the field, named by its label, and what it takes,
// in a box over the dialog; then the field gets the focus, as Windows dialogs do.
//
//     FieldMessage::Text(L"Regular working hours", kit::FieldRule::Number(0.1, 24));
//         // "Regular working hours: enter a number from 0.1 to 24."
//     ExplainRefusedField(dialog, IDC_OPTIONS_REGULAR_HOURS, rule);   // the box, then the focus
//
// The dialog bases call ExplainRefusedField through CommitControls (CWinDataExchangeEx.h).
#pragma once
#include <windows.h>
#include "core/EString.h"
#include "kit/DataExchange.h"

class FieldMessage {
public:
    virtual ~FieldMessage() = 0;

    // The label of a dialog's control, without its mnemonic "&" and a closing ":": the nearest text on its line
    // to its left (a label, a check box, a radio or push button); when that is a button, the text after the
    // field on its line follows ("Remind me in … minutes"). Without one on its line, the nearest control
    // before it in the dialog's order that shows a text, unless an input control comes first; else "".
    static EString Label(HWND control);
    // "<label>: <what the rule takes>." ("This field" when the label is empty).
    static EString Text(const EString& label, const kit::FieldRule& rule);
};

// Shows FieldMessage::Text for the control in a box owned by the dialog's top-level window (the sheet of a
// page), then gives the control the focus with its text selected.
void ExplainRefusedField(HWND dialog, int id, const kit::FieldRule& rule);
