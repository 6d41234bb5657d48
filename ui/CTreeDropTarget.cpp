#include "ui/CTreeDropTarget.h"
#include <unordered_map>

namespace {

// The windows watched for their end: the procedure the watch stands in front of, and the drop target whose
// registration ends with the window (null once revoked while another procedure had been put in front of the
// watch, which then stays and only passes messages on). The watch is a plain procedure found through this table
// rather than a comctl32 window subclass: that one reads a window property twice for every message, and under
// Wine each read goes to the server, about a tenth of a millisecond for every message the list or a tree gets.
struct Watched {
    WNDPROC previous = nullptr;
    CTreeDropTarget* owner = nullptr;
};

std::unordered_map<HWND, Watched>& WatchedWindows()
{
    static thread_local std::unordered_map<HWND, Watched> windows;
    return windows;
}

} // namespace

XDropTarget::XDropTarget(HWND targetWindow, ISimpleDropCallback* dropCallback)
    : callback(dropCallback), window(targetWindow)
{
}

STDMETHODIMP XDropTarget::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDropTarget) {
        *object = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) XDropTarget::AddRef()
{
    return static_cast<ULONG>(::InterlockedIncrement(&m_references));
}

STDMETHODIMP_(ULONG) XDropTarget::Release()
{
    LONG left = ::InterlockedDecrement(&m_references);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

POINT XDropTarget::ToClient(POINTL point) const
{
    POINT client{point.x, point.y};
    if (window)
        ::ScreenToClient(window, &client);
    return client;
}

STDMETHODIMP XDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL, DWORD* effectOut)
{
    if (!effectOut || !data)
        return E_POINTER;
    if (callback && callback->CanAccept(data))
        effect = (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    else
        effect = DROPEFFECT_NONE;
    *effectOut = effect;
    return S_OK;
}

STDMETHODIMP XDropTarget::DragOver(DWORD, POINTL point, DWORD* effectOut)
{
    if (!effectOut)
        return E_POINTER;
    POINT client = ToClient(point);
    if (callback)
        callback->OnDragOver(client.x, client.y);
    *effectOut = effect;
    return S_OK;
}

STDMETHODIMP XDropTarget::DragLeave()
{
    if (callback)
        callback->OnDragLeave();
    effect = DROPEFFECT_NONE;
    return S_OK;
}

STDMETHODIMP XDropTarget::Drop(IDataObject* data, DWORD, POINTL point, DWORD* effectOut)
{
    if (!effectOut)
        return E_POINTER;
    *effectOut = DROPEFFECT_NONE;
    if (!data)
        return E_POINTER;
    // Only a pass the view accepted at entry drops: a drop with no entry before it, or after a refusal, is
    // the end of the pass and nothing else.
    DWORD fixed = effect;
    effect = DROPEFFECT_NONE;
    if (fixed == DROPEFFECT_NONE) {
        if (callback)
            callback->OnDragLeave();
        return S_OK;
    }
    POINT client = ToClient(point);
    if (callback && callback->OnDrop(data, client.x, client.y, fixed))
        *effectOut = fixed;
    return S_OK;
}

CTreeDropTarget::~CTreeDropTarget()
{
    Revoke();
    if (target)
        target->Release();
}

bool CTreeDropTarget::Register(HWND newWindow, ISimpleDropCallback* callback)
{
    if (!newWindow)
        return false;
    if (window)
        Revoke();
    if (target && target->GetWindow() != newWindow) {
        target->Release();
        target = nullptr;
    }
    if (!target) {
        target = new XDropTarget(newWindow, callback);
        target->AddRef();
    }
    if (FAILED(::RegisterDragDrop(newWindow, target)))
        return false;
    window = newWindow;
    // The window goes before the view that owns this object, and the platform can revoke only while it exists.
    auto& windows = WatchedWindows();
    auto watched = windows.find(window);
    if (watched != windows.end()) {
        watched->second.owner = this;
        return true;
    }
    auto previous = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window, GWLP_WNDPROC));
    if (previous) {
        windows[window] = Watched{previous, this};
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchWindow));
    }
    return true;
}

void CTreeDropTarget::Revoke()
{
    if (!window)
        return;
    HWND registered = window;
    window = nullptr;
    StopWatching(registered);
    ::RevokeDragDrop(registered);
}

void CTreeDropTarget::StopWatching(HWND hwnd)
{
    auto& windows = WatchedWindows();
    auto watched = windows.find(hwnd);
    if (watched == windows.end())
        return;
    // A procedure put in front of the watch since keeps calling it: the watch then stays, only passing on.
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC)) == WatchWindow) {
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watched->second.previous));
        windows.erase(watched);
    } else {
        watched->second.owner = nullptr;
    }
}

LRESULT CALLBACK CTreeDropTarget::WatchWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& windows = WatchedWindows();
    auto watched = windows.find(hwnd);
    if (watched == windows.end())
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    // Read before the owner is told: revoking takes the watch away.
    WNDPROC previous = watched->second.previous;
    if (message == WM_DESTROY && watched->second.owner)
        watched->second.owner->Revoke();
    else if (message == WM_NCDESTROY)
        windows.erase(watched);
    return ::CallWindowProcW(previous, hwnd, message, wParam, lParam);
}
