// The small window of an import or export script that runs: which file goes through which script, a moving bar,
// and Cancel. WaitForScript runs it: the program waits for the script without ever stopping to answer, and the
// user can end the script.
//
//     ScriptProcess process(commandLine);
//     ScriptRunInfo info{true, L"C:\\data\\tasks.csv", L"C:\\...\\CSV_csv.js", mainWindow};
//     if (WaitForScript(process, info) == ScriptWaitResult::Cancelled) ...   // the script has been ended
#pragma once
#include <windows.h>
#include "core/EString.h"
#include "resources/resource.h"
#include "ui/CQuorDialogImpl.h"

class ScriptProcess;

// What runs, for the progress window and the messages: which way, the file the user chose (read by an import
// script, written by an export script), the script, and the window the progress window belongs to (disabled
// while the script runs, as under any dialog of its own).
struct ScriptRunInfo {
    bool isImport = false;
    EString userFile;
    EString scriptPath;
    HWND owner = nullptr;
};

class CScriptProgressDialog : public CQuorDialogImpl<CScriptProgressDialog> {
public:
    enum { IDD = IDD_SCRIPT_PROGRESS };
    explicit CScriptProgressDialog(const ScriptRunInfo& info) : m_info(info) { restorePlacement = false; }
    const wchar_t* GetDialogName() const override { return L"ScriptProgress"; }

    BEGIN_MSG_MAP(CScriptProgressDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_HANDLER(IDCANCEL, BN_CLICKED, OnCancel)
        CHAIN_MSG_MAP(CQuorDialogImpl<CScriptProgressDialog>)
    END_MSG_MAP()

    LRESULT OnInitDialog(kit::Msg& m);
    void OnCancel() { m_cancelled = true; }

    // The user asked to end the script (Cancel, Esc or the close box).
    bool Cancelled() const { return m_cancelled; }

private:
    ScriptRunInfo m_info;
    bool m_cancelled = false;
};

enum class ScriptWaitResult { Ended, Cancelled };

// How long a script runs before its window appears: a quick script shows none.
constexpr DWORD kScriptProgressDelayMs = 400;

// Waits until the script's process ends, running the thread's messages meanwhile, so every window of the program
// keeps answering and painting; the owner is disabled meanwhile. After kScriptProgressDelayMs the progress window
// appears; its Cancel ends the process and everything it started and answers Cancelled once they are gone. A
// WM_QUIT that arrives meanwhile ends the script the same way and is posted again for the loop that waits for it.
// Where no window can be made (no display) the wait still runs the messages, without a window.
ScriptWaitResult WaitForScript(ScriptProcess& process, const ScriptRunInfo& info);
