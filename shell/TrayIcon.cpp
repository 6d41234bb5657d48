/*
 * Keeps one replaceable, process-wide tray-notification function and the two registered message
 * ids.
 */
#include "shell/CTrayIconImpl.h"
#include <utility>

namespace {

TrayNotifyFunction& CurrentTrayNotify()
{
    static TrayNotifyFunction function;
    return function;
}

} // namespace

TrayNotifyFunction SetTrayNotifyFunction(TrayNotifyFunction function)
{
    // Answers the function it replaces so a caller can put it back. An empty function sends calls
    // to Shell_NotifyIconW.
    return std::exchange(CurrentTrayNotify(), std::move(function));
}

BOOL CallTrayNotify(DWORD message, NOTIFYICONDATAW* record)
{
    const TrayNotifyFunction& function = CurrentTrayNotify();
    return function ? function(message, record) : ::Shell_NotifyIconW(message, record);
}

UINT TrayCallbackMessage()
{
    // Registered on first call and kept; the same name gives the same id in every process.
    static const UINT message = ::RegisterWindowMessageW(L"WM_TRAYICON");
    return message;
}

UINT TaskbarCreatedMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}
