// Dialogs on dialog resources, modal and modeless, with message maps.
//
//     class CDateRangeDialog : public kit::DialogImpl<CDateRangeDialog> {
//     public:
//         enum { IDD = IDD_DATE_RANGE };
//         BEGIN_MSG_MAP(CDateRangeDialog)
//             MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
//             COMMAND_ID_HANDLER(IDOK, OnOK)
//         END_MSG_MAP()
//         ...
//     };
//     CDateRangeDialog dialog;
//     if (dialog.DoModal(owner) == IDOK) ...
//
// A handler's answer follows the dialog rules: for WM_INITDIALOG and the few messages whose result is the
// procedure's own answer (WM_CTLCOLOR*, WM_COMPAREITEM, WM_VKEYTOITEM, WM_CHARTOITEM, WM_QUERYDRAGICON) it
// is returned as is; for every other message it becomes the dialog's message result. A message the map
// leaves gets the dialog manager's default processing.
#pragma once
#include <windows.h>
#include "kit/WindowImpl.h"

namespace kit {

class DialogImplBase : public WindowImplBase {
public:
    DialogImplBase() { m_dialog = true; }

    // Runs the dialog modally from a dialog resource (or an in-memory template); answers the value given to
    // EndDialog, -1 when the dialog could not be made. initParam arrives as WM_INITDIALOG's lParam.
    INT_PTR DoModalFromResource(LPCWSTR resource, HWND parent, LPARAM initParam);
    INT_PTR DoModalIndirect(const DLGTEMPLATE* dialogTemplate, HWND parent, LPARAM initParam);
    // Makes a modeless dialog; it stays until DestroyWindow.
    HWND CreateFromResource(LPCWSTR resource, HWND parent, LPARAM initParam);
    HWND CreateIndirect(const DLGTEMPLATE* dialogTemplate, HWND parent, LPARAM initParam);

    // Ends a modal run with the value DoModal answers.
    bool EndDialog(INT_PTR result) { return ::EndDialog(m_hWnd, result) != FALSE; }
    // True while the dialog runs modally.
    bool IsRunningModal() const { return m_runningModal; }
    // The dialog manager's keyboard handling (Tab, Enter, Esc, mnemonics) for a modeless dialog.
    bool IsDialogMessage(MSG* msg) const { return m_hWnd && ::IsDialogMessageW(m_hWnd, msg); }

    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Converts a handler's answer into what a dialog procedure returns.
    static INT_PTR AnswerFromDialogProc(HWND hwnd, UINT message, LRESULT result);

protected:
    void PrepareToCreate();
    bool m_runningModal = false;
};

template <class T>
class DialogImpl : public DialogImplBase {
public:
    INT_PTR DoModal(HWND parent = ::GetActiveWindow(), LPARAM initParam = 0)
    {
        return DoModalFromResource(MAKEINTRESOURCEW(T::IDD), parent, initParam);
    }
    HWND Create(HWND parent, LPARAM initParam = 0)
    {
        return CreateFromResource(MAKEINTRESOURCEW(T::IDD), parent, initParam);
    }
};

} // namespace kit
