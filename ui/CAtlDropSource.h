// The drag object a view offers: one block of data under one clipboard format, as a data object and a drop
// source, and the drag loop that runs it.
//
//     HGLOBAL block = IdList(IdList::Tasks, selectedIds).ToGlobal();
//     auto* drag = CAtlDropSource::Make(Clipboard::GetFormat(), block);  // no references yet; owns the block
//     CAtlDropSource::PostTo(m_hWnd, drag);  // UM_START_DRAG with the object
//
// The view base takes the posted object to the drag loop (RunPosted) once the mouse message that began the
// drag has been handled; the object and its block go when the loop ends, or with the view when it goes first. While the loop runs, this object is
// the program's running drag: Clipboard::HasFormat accepts its data and no other, so nothing another program
// offers under the private format's name is ever taken for records of the open plan.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <functional>

class CAtlDropSource : public IDataObject, public IDropSource {
public:
    // A new object with no references and no data (the view base's loop takes the first).
    CAtlDropSource();
    // The same with the format and the block (see SetData); the object owns the block even when the object is
    // never run, as long as it is released or run.
    static CAtlDropSource* Make(UINT format, HGLOBAL block);

    // Stores the format and takes over the block (a block stored before is freed).
    void SetData(UINT format, HGLOBAL block);
    UINT GetFormat() const { return format; }
    HGLOBAL GetBlock() const { return data; }

    // A moveable copy of a global block of the same size; null when it cannot be made.
    static HGLOBAL CopyGlobal(HGLOBAL block);

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IDataObject. GetData gives a copy of the block, in global memory only, which the caller owns; the rest of
    // the data-object operations are not offered.
    STDMETHODIMP GetData(FORMATETC* request, STGMEDIUM* medium) override;
    STDMETHODIMP GetDataHere(FORMATETC* request, STGMEDIUM* medium) override;
    STDMETHODIMP QueryGetData(FORMATETC* request) override;
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
    STDMETHODIMP SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
    STDMETHODIMP DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
    STDMETHODIMP DUnadvise(DWORD connection) override;
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA** advises) override;

    // IDropSource: Esc cancels, the drag goes on while the left button is down, releasing it drops.
    STDMETHODIMP QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
    STDMETHODIMP GiveFeedback(DWORD effect) override;

    // Runs the drag loop for an object a view posted to itself with UM_START_DRAG (wParam): move and copy are
    // allowed, the effect is left to the drop side, and the object and its block go when the loop ends. A
    // value that names no drag object of this program still waiting for its loop (0, a stale or foreign
    // number) is ignored. Answers the effect the loop reported (DROPEFFECT_NONE when none ran).
    static DWORD RunPosted(WPARAM posted);

    // Posts the object to the window with UM_START_DRAG; when that fails (the window is gone), the object and its
    // block go at once. Answers whether it was posted.
    static bool PostTo(HWND window, CAtlDropSource* drag);
    // Takes the objects still waiting in the queue for the window (its view is going away before their loops
    // ran) and lets them and their blocks go.
    static void DiscardPosted(HWND window);

    // The drag object whose loop runs now (null when none), and whether a data object is it (the same COM
    // object, whichever of its interfaces is given).
    static IDataObject* GetRunningDrag();
    static bool IsRunningDrag(IUnknown* object);

    // The platform's drag loop (DoDragDrop; an empty function stands for it); a test puts its own in place to
    // play the drop side. Answers the previous one.
    using DragLoopFunction = std::function<HRESULT(IDataObject*, IDropSource*, DWORD allowed, DWORD* effect)>;
    static DragLoopFunction SetDragLoopFunction(DragLoopFunction loop);

    // Drag objects made and not yet destroyed (for the tests of their lifetime).
    static int LiveCount();

private:
    virtual ~CAtlDropSource();

    UINT format = 0;
    HGLOBAL data = nullptr;
    LONG m_references = 0;
};
