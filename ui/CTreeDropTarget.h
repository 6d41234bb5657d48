// Receiving drops: the callback a view implements, the drop target it keeps as a member, and the COM object
// that the platform's drag loop calls.
//
//     class CCategoryTree : public CViewBase<...>, public ISimpleDropCallback, public NavigationHelper {
//         bool CanAccept(IDataObject* data) override { return Clipboard::HasFormat(data) && ...; }
//         bool OnDrop(IDataObject* data, int x, int y, DWORD effect) override
//         {
//             IdList dropped = ReadIdList(data, Clipboard::GetFormat());
//             ...   // effect: DROPEFFECT_COPY or DROPEFFECT_MOVE, fixed when the drag entered
//         }
//         CTreeDropTarget m_dropTarget;
//     };
//     m_dropTarget.Register(m_hWnd, this);     // once the window exists
//
// The effect is fixed when a drag enters the window: copy when Ctrl is held then, else move; none when the view
// refuses the data, for the whole pass over the window. Pressing or releasing Ctrl later changes nothing.
// The registration ends with the window (WM_DESTROY), or with the drop target when the window outlives it.
#pragma once
#include <windows.h>
#include <ole2.h>

class ISimpleDropCallback {
public:
    virtual ~ISimpleDropCallback() = default;
    // Whether the view takes this data at all; asked once as the drag enters its window.
    virtual bool CanAccept(IDataObject* data) = 0;
    virtual void OnDragLeave() = 0;
    // The point in the window's client coordinates.
    virtual void OnDragOver(int x, int y) = 0;
    // The drop at a point in client coordinates with the effect fixed at entry; true when it was done.
    virtual bool OnDrop(IDataObject* data, int x, int y, DWORD effect) = 0;
};

class XDropTarget : public IDropTarget {
public:
    XDropTarget(HWND window, ISimpleDropCallback* callback);

    // The effect of the current pass: DROPEFFECT_NONE, DROPEFFECT_COPY or DROPEFFECT_MOVE.
    DWORD GetEffect() const { return effect; }
    HWND GetWindow() const { return window; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IDropTarget
    STDMETHODIMP DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effectOut) override;
    STDMETHODIMP DragOver(DWORD keyState, POINTL point, DWORD* effectOut) override;
    STDMETHODIMP DragLeave() override;
    STDMETHODIMP Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effectOut) override;

private:
    virtual ~XDropTarget() = default;
    // A screen point in the window's client coordinates.
    POINT ToClient(POINTL point) const;

    ISimpleDropCallback* callback = nullptr;
    DWORD effect = DROPEFFECT_NONE;
    HWND window = nullptr;
    LONG m_references = 0;
};

class CTreeDropTarget {
public:
    CTreeDropTarget() = default;
    CTreeDropTarget(const CTreeDropTarget&) = delete;
    CTreeDropTarget& operator=(const CTreeDropTarget&) = delete;
    // Revokes a registration still in place.
    virtual ~CTreeDropTarget();

    // Registers the window as a drop target that asks the callback (nothing for a null window). The platform
    // needs OLE initialised on this thread. False when the platform refused.
    bool Register(HWND window, ISimpleDropCallback* callback);
    // Ends the registration now (done by itself when the window is destroyed).
    void Revoke();
    bool IsRegistered() const { return window != nullptr; }
    HWND GetWindow() const { return window; }
    // The COM object the platform calls; null before Register.
    XDropTarget* GetTarget() const { return target; }

private:
    // The procedure in front of a registered window's own that revokes the registration on WM_DESTROY.
    static LRESULT CALLBACK WatchWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static void StopWatching(HWND hwnd);

    XDropTarget* target = nullptr;
    HWND window = nullptr;
};
