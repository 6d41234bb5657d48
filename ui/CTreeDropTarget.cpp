#include "ui/CTreeDropTarget.h"
#include <commctrl.h>

namespace {

// The subclass that ends a registration with its window; one per drop target, found by its object.
constexpr UINT_PTR kWatchId = 0x51D7;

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
    ::SetWindowSubclass(window, WatchWindow, kWatchId, reinterpret_cast<DWORD_PTR>(this));
    return true;
}

void CTreeDropTarget::Revoke()
{
    if (!window)
        return;
    HWND registered = window;
    window = nullptr;
    ::RemoveWindowSubclass(registered, WatchWindow, kWatchId);
    ::RevokeDragDrop(registered);
}

LRESULT CALLBACK CTreeDropTarget::WatchWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                              DWORD_PTR self)
{
    if (message == WM_DESTROY)
        reinterpret_cast<CTreeDropTarget*>(self)->Revoke();
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
}
