/*
 * Runs modal and modeless dialogs through one shared DialogProc. Before the platform creates the
 * window, the object is placed in a thread-local creating slot. The first message for a window
 * with no bound object binds it to the object in that slot. Later messages are dispatched to the
 * object, and the result is returned the way a dialog procedure must return it.
 */
#include "kit/Dialog.h"
#include "kit/Resources.h"

namespace kit {
namespace {

// The dialog being made on this thread; kept apart from the window slot so that a kit control inside the
// dialog's template, created before the dialog procedure first runs, cannot take it.
DialogImplBase*& CreatingDialog()
{
    static thread_local DialogImplBase* dialog = nullptr;
    return dialog;
}

class CreatingScope {
public:
    // The previous value is saved and restored, so one dialog can be made while another is being
    // made.
    explicit CreatingScope(DialogImplBase* dialog) : m_previous(CreatingDialog()) { CreatingDialog() = dialog; }
    ~CreatingScope() { CreatingDialog() = m_previous; }

private:
    DialogImplBase* m_previous;
};

} // namespace

void DialogImplBase::PrepareToCreate()
{
    m_defProc = nullptr;
    m_runningModal = false;
}

INT_PTR DialogImplBase::DoModalFromResource(LPCWSTR resource, HWND parent, LPARAM initParam)
{
    // An object already bound to a window refuses, and returns -1 as the platform does on failure.
    if (m_hWnd)
        return -1;
    PrepareToCreate();
    // The flag is set after PrepareToCreate, which clears it, and it stays set for the whole modal
    // loop.
    m_runningModal = true;
    INT_PTR result;
    {
        CreatingScope scope(this);
        result = ::DialogBoxParamW(kit::ResourceInstance(), resource, parent, DialogProc, initParam);
    }
    m_runningModal = false;
    return result;
}

INT_PTR DialogImplBase::DoModalIndirect(const DLGTEMPLATE* dialogTemplate, HWND parent, LPARAM initParam)
{
    if (m_hWnd)
        return -1;
    PrepareToCreate();
    m_runningModal = true;
    INT_PTR result;
    {
        CreatingScope scope(this);
        result = ::DialogBoxIndirectParamW(kit::ResourceInstance(), dialogTemplate, parent, DialogProc, initParam);
    }
    m_runningModal = false;
    return result;
}

HWND DialogImplBase::CreateFromResource(LPCWSTR resource, HWND parent, LPARAM initParam)
{
    if (m_hWnd)
        return nullptr;
    PrepareToCreate();
    CreatingScope scope(this);
    HWND hwnd = ::CreateDialogParamW(kit::ResourceInstance(), resource, parent, DialogProc, initParam);
    // The object owns the window only when DialogProc bound this object to the returned handle.
    if (hwnd && m_hWnd == hwnd)
        m_ownsWindow = true;
    return hwnd;
}

HWND DialogImplBase::CreateIndirect(const DLGTEMPLATE* dialogTemplate, HWND parent, LPARAM initParam)
{
    if (m_hWnd)
        return nullptr;
    PrepareToCreate();
    CreatingScope scope(this);
    HWND hwnd = ::CreateDialogIndirectParamW(kit::ResourceInstance(), dialogTemplate, parent, DialogProc, initParam);
    if (hwnd && m_hWnd == hwnd)
        m_ownsWindow = true;
    return hwnd;
}

INT_PTR DialogImplBase::AnswerFromDialogProc(HWND hwnd, UINT message, LRESULT result)
{
    switch (message) {
    case WM_INITDIALOG:
    case WM_CHARTOITEM:
    case WM_VKEYTOITEM:
    case WM_COMPAREITEM:
    case WM_QUERYDRAGICON:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // These messages return their result straight from the dialog procedure. All others store
        // it in DWLP_MSGRESULT and return TRUE.
        return static_cast<INT_PTR>(result);
    default:
        // The window may have been destroyed while the message was handled.
        if (::IsWindow(hwnd))
            ::SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
        return TRUE;
    }
}

INT_PTR CALLBACK DialogImplBase::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowImplBase* self = FromHandle(hwnd);
    if (!self && CreatingDialog()) {
        DialogImplBase* dialog = CreatingDialog();
        // The slot is emptied at once, so only the first window to receive a message takes the
        // object.
        CreatingDialog() = nullptr;
        dialog->Bind(hwnd);
        self = dialog;
    }
    if (!self)
        return FALSE;
    bool handled = false;
    LRESULT result = self->Dispatch(message, wParam, lParam, &handled);
    // The object may be gone after WM_NCDESTROY: only the handle is used from here.
    if (!handled)
        return FALSE;
    return AnswerFromDialogProc(hwnd, message, result);
}

} // namespace kit
