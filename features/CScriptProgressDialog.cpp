#include "features/CScriptProgressDialog.h"

#include <commctrl.h>
#include "core/Resource.h"
#include "core/TranslatedFormat.h"
#include "features/ScriptProcess.h"
#include "kit/ProgressBar.h"

namespace {

// Used when a language file's text does not take the values the code passes.
const wchar_t kDefaultImporting[] = L"Importing \"%s\"";
const wchar_t kDefaultExporting[] = L"Exporting to \"%s\"";
const wchar_t kDefaultThroughScript[] = L"through the script \"%s\"";

EString Formatted(const wchar_t* key, const wchar_t* fallback, const EString& value)
{
    EString text;
    text.Format(TranslatedFormat(key, L"s", fallback).c_str(), value.c_str());
    return text;
}

// Over the middle of the owner, or of the screen without one.
void CenterOver(HWND window, HWND owner)
{
    RECT area = {};
    if (owner && IsWindowVisible(owner) && !IsIconic(owner))
        GetWindowRect(owner, &area);
    else
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    RECT own = {};
    GetWindowRect(window, &own);
    int width = own.right - own.left, height = own.bottom - own.top;
    int x = area.left + (area.right - area.left - width) / 2;
    int y = area.top + (area.bottom - area.top - height) / 2;
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Input the user gives while a script runs belongs to the progress window alone: a key pressed in the pane that
// had the focus (Delete in the category tree) must not act on the plan under the command that waits.
bool IsInputForOtherWindows(const MSG& msg, HWND window)
{
    bool input = (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
                 (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
                 (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK);
    return input && (!window || (msg.hwnd != window && !::IsChild(window, msg.hwnd)));
}

} // namespace

LRESULT CScriptProgressDialog::OnInitDialog(kit::Msg& m)
{
    // The base's opening steps first (they translate the resource's keys); the texts set here are translations
    // already, with the user's paths in them.
    CQuorDialogImpl<CScriptProgressDialog>::OnInitDialog(m);
    ::SetWindowTextW(m_hWnd, Resource::Translate(m_info.isImport ? L"IMPORT_DIALOG" : L"EXPORT_DIALOG").c_str());
    ::SetDlgItemTextW(m_hWnd, IDC_SCRIPT_PROGRESS_FILE,
                      m_info.isImport
                          ? Formatted(UI_KEY(L"SCRIPT_PROGRESS_IMPORTING"), kDefaultImporting, m_info.userFile).c_str()
                          : Formatted(UI_KEY(L"SCRIPT_PROGRESS_EXPORTING"), kDefaultExporting, m_info.userFile).c_str());
    ::SetDlgItemTextW(m_hWnd, IDC_SCRIPT_PROGRESS_SCRIPT,
                      Formatted(UI_KEY(L"SCRIPT_PROGRESS_THROUGH"), kDefaultThroughScript, m_info.scriptPath).c_str());
    ::SetDlgItemTextW(m_hWnd, IDC_SCRIPT_PROGRESS_NOTE,
                      Resource::Translate(m_info.isImport ? L"SCRIPT_PROGRESS_IMPORT_NOTE"
                                                          : L"SCRIPT_PROGRESS_EXPORT_NOTE")
                          .c_str());
    kit::ProgressBar(::GetDlgItem(m_hWnd, IDC_SCRIPT_PROGRESS_BAR)).SetMarquee(true, 30);
    CenterOver(m_hWnd, m_info.owner);
    // The window is made hidden; it takes the focus when it appears, not before (WaitForScript).
    return FALSE;
}

ScriptWaitResult WaitForScript(ScriptProcess& process, const ScriptRunInfo& info)
{
    HWND owner = info.owner && ::IsWindow(info.owner) ? ::GetAncestor(info.owner, GA_ROOT) : nullptr;
    // The bar's class, whoever runs the wait (the program registers it at its start).
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&classes);
    CScriptProgressDialog dialog(info);
    HWND window = dialog.Create(owner);

    // As under a dialog: the user acts on the progress window alone, and the program is not closed under the
    // command that waits. Whatever ends the wait, the owner is enabled again before the progress window goes,
    // so that the system gives it the activation back rather than another program's window, and the focus
    // returns to where it was.
    struct Scope {
        HWND owner, window, focus;
        bool disabledOwner;
        ~Scope()
        {
            if (disabledOwner)
                ::EnableWindow(owner, TRUE);
            if (window)
                ::DestroyWindow(window);
            if (focus && ::IsWindow(focus) && (!owner || ::GetActiveWindow() == owner))
                ::SetFocus(focus);
        }
    } scope{owner, window, ::GetFocus(), owner && ::IsWindowEnabled(owner)};
    if (scope.disabledOwner)
        ::EnableWindow(owner, FALSE);

    const DWORD start = ::GetTickCount();
    bool shown = false, quit = false, cancelled = false;
    WPARAM quitCode = 0;
    HANDLE handle = process.Handle();
    while (!cancelled) {
        DWORD timeout = INFINITE;
        if (window && !shown) {
            DWORD elapsed = ::GetTickCount() - start;
            if (elapsed >= kScriptProgressDelayMs) {
                ::ShowWindow(window, SW_SHOW);
                // Nothing to type into: Cancel takes the focus, so Enter, Space and Esc all end the script.
                ::SendMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(window, IDCANCEL)), TRUE);
                shown = true;
            } else {
                timeout = kScriptProgressDelayMs - elapsed;
            }
        }
        DWORD woke = ::MsgWaitForMultipleObjectsEx(1, &handle, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke == WAIT_OBJECT_0)
            break;
        MSG msg;
        while (!cancelled && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                quitCode = msg.wParam;
                cancelled = true;
                break;
            }
            if (IsInputForOtherWindows(msg, window))
                continue;
            if (!window || !dialog.IsDialogMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
            cancelled = window && dialog.Cancelled();
        }
    }
    if (cancelled)
        process.End();
    if (quit)
        ::PostQuitMessage(static_cast<int>(quitCode));
    return cancelled ? ScriptWaitResult::Cancelled : ScriptWaitResult::Ended;
}
