// The base of the program's dialogs. A dialog class gives its resource, its name, its exchange map, its resize map
// and its own handlers; the base translates its texts when it opens, fills the controls from the members, makes
// it resizable, sets the program's small icon, puts it back where the user left it (under its name in the
// registry) and saves that place when it is hidden or closed.
//
//     class CDateRangeDialog : public CQuorDialogImpl<CDateRangeDialog> {
//     public:
//         enum { IDD = IDD_DATE_RANGE };
//         const wchar_t* GetDialogName() const override { return L"DateRange"; }
//
//         BEGIN_MSG_MAP(CDateRangeDialog)
//             COMMAND_HANDLER(IDC_SINCE, EN_CHANGE, OnSinceChanged)      // the dialog's own handlers first
//             CHAIN_MSG_MAP(CQuorDialogImpl<CDateRangeDialog>)          // then the base: always last
//         END_MSG_MAP()
//         BEGIN_DDX_MAP(CDateRangeDialog)
//             DDX_DATETIME(IDC_SINCE, since)
//             DDX_DATETIME(IDC_TO, to)
//         END_DDX_MAP()
//         BEGIN_DLGRESIZE_MAP(CDateRangeDialog)                        // only for a resizable resource
//             DLGRESIZE_CONTROL(IDOK, kit::kMoveX | kit::kMoveY)
//         END_DLGRESIZE_MAP()
//
//         // Runs once OK has read every control into the members; false keeps the dialog open.
//         bool OnOKSaved()
//         {
//             if (since > to) { to = since; DoDataExchange(false); }
//             return true;
//         }
//         DateTime since = DateTime::Now(), to = DateTime::Now();
//     };
//
//     CDateRangeDialog dialog;                     // modal: a local object of its opener
//     dialog.since = ...;
//     if (dialog.DoModal(owner) == IDOK) use(dialog.since, dialog.to);
//
//     findDialog.Create(owner);                    // modeless: a member of its owner, made once, then shown and
//     findDialog.Show();                           // hidden; the frame's filter calls PreTranslateMessage
//
// OK reads every control into the members (CommitControls). When a field cannot take what it holds (a number
// out of its range or no number, a picker without a date, a typed text over its limit), a box names the field
// by its label and says what it takes, the field gets the focus, and the dialog stays open: a modal dialog does
// not end, a modeless one is not hidden. Otherwise OnOKSaved runs, and then a modal dialog ends with IDOK and a
// modeless one hides and saves its place. Cancel (also Esc and the close box) reads nothing and ends
// or hides the same way. A dialog does not handle IDOK itself: what its OK does goes into OnOKSaved, so that it
// never acts on members a failed exchange left half read.
//
// A handler of the dialog's own map that wants the base to see the message too leaves it unhandled
// (m.handled = false); its WM_INITDIALOG handler runs before the base's opening steps (fill combo boxes there,
// and the base's exchange then selects in them).
//
// Set restorePlacement to false before the dialog opens to have it open where its resource puts it (the tip
// of the day); its place is still written when it closes. A class may answer IsRestorePlacementEnabled itself.
#pragma once
#include <windows.h>
#include "core/ResourceHelper.h"
#include "core/Translator.h"
#include "kit/Dialog.h"
#include "kit/DialogResize.h"
#include "kit/MessageLoop.h"
#include "kit/PrivateMessages.h"
#include "resources/resource.h"
#include "ui/CWinDataExchangeEx.h"
#include "ui/WindowState.h"

template <class T>
class CQuorDialogImpl : public kit::DialogImpl<T>,
                        public kit::DialogResize<T>,
                        public CWinDataExchangeEx<T>,
                        public kit::MessageFilter {
public:
    // When true the dialog goes back to its stored place once it has appeared.
    bool restorePlacement = true;
    // Set by DoModal: OK and Cancel end a modal dialog and hide a modeless one.
    bool modal = false;

    // Runs the dialog modally; answers IDOK, IDCANCEL, what a handler gave EndDialog, or -1 when the dialog
    // could not be made.
    INT_PTR DoModal(HWND parent = ::GetActiveWindow(), LPARAM initParam = 0)
    {
        modal = true;
        return kit::DialogImpl<T>::DoModal(parent, initParam);
    }

    virtual bool IsRestorePlacementEnabled() const { return restorePlacement; }
    // The dialog's fixed name: the registry key of its place.
    virtual const wchar_t* GetDialogName() const = 0;

    void SavePlacement() { WindowState::SavePlacement(GetDialogName(), this->m_hWnd); }

    // The dialog manager's keys (Tab, Enter, Esc, mnemonics) for a modeless dialog.
    BOOL PreTranslateMessage(MSG* msg) override { return this->IsDialogMessage(msg) ? TRUE : FALSE; }

    // OK's last word once every control was read into the members; a dialog declares its own to check them or
    // tell its owner. False keeps the dialog open.
    bool OnOKSaved() { return true; }

    // No control follows the dialog's size unless the dialog declares a resize map.
    static const kit::ResizeEntry* GetDlgResizeMap(size_t& count)
    {
        count = 0;
        return nullptr;
    }

    BEGIN_MSG_MAP(CQuorDialogImpl)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_HANDLER(IDOK, BN_CLICKED, OnOK)
        COMMAND_HANDLER(IDCANCEL, BN_CLICKED, OnCancel)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        MESSAGE_HANDLER(UM_RESTORE_PLACEMENT, OnRestorePlacement)
        CHAIN_MSG_MAP(kit::DialogResize<T>)
    END_MSG_MAP()

    LRESULT OnInitDialog(kit::Msg&)
    {
        HWND dialog = this->m_hWnd;
        Translator::TranslateWindow(dialog);
        Self()->DoDataExchange(false);
        // Clipping the controls keeps a resizing dialog from flickering; the resize kit makes group boxes
        // transparent, so the dialog still paints what lies inside them. Before the dialog first shows: its
        // first painting is the one the screen keeps.
        this->DlgResize_Init(false, true, WS_CLIPCHILDREN);
        ::SendMessageW(dialog, WM_SETICON, ICON_SMALL,
                       reinterpret_cast<LPARAM>(ResourceHelper::LoadSmallIcon(IDR_MAINFRAME)));
        // Posted, so the dialog first appears where its resource puts it and moves once the loop runs.
        if (IsRestorePlacementEnabled())
            ::PostMessageW(dialog, UM_RESTORE_PLACEMENT, 0, 0);
        // A modal dialog appears now, not once its loop first finds nothing to do: a message already waiting (the
        // start-up open under the tip of the day) would otherwise run its own dialogs under a hidden one.
        if (modal)
            ::ShowWindow(dialog, SW_SHOWNORMAL);
        return TRUE;
    }

    void OnOK()
    {
        // A refused field has been named and focused; the user fixes it or cancels.
        if (!this->CommitControls())
            return;
        if (!Self()->OnOKSaved())
            return;
        Close(IDOK);
    }

    void OnCancel() { Close(IDCANCEL); }

    LRESULT OnDestroy(kit::Msg& m)
    {
        SavePlacement();
        m.handled = false;
        return 0;
    }

    LRESULT OnRestorePlacement(kit::Msg&)
    {
        WindowState::RestorePlacement(GetDialogName(), this->m_hWnd);
        return 0;
    }

private:
    T* Self() { return static_cast<T*>(this); }

    void Close(int result)
    {
        if (modal) {
            this->EndDialog(result);
            return;
        }
        ::ShowWindow(this->m_hWnd, SW_HIDE);
        SavePlacement();
    }
};
