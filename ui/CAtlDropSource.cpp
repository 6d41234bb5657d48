#include "ui/CAtlDropSource.h"
#include "kit/PrivateMessages.h"
#include <cstring>
#include <set>

namespace {

// Every drag object of this thread that exists now: a posted number is taken for one only when it is here.
std::set<CAtlDropSource*>& LiveObjects()
{
    static std::set<CAtlDropSource*> objects;
    return objects;
}

IDataObject* g_running = nullptr;

// Empty: the platform's.
CAtlDropSource::DragLoopFunction& DragLoop()
{
    static CAtlDropSource::DragLoopFunction loop;
    return loop;
}

// The running drag for as long as its loop runs, also when the loop ends by an exception.
class RunningDragScope {
public:
    explicit RunningDragScope(IDataObject* data) : m_previous(g_running) { g_running = data; }
    ~RunningDragScope() { g_running = m_previous; }
    RunningDragScope(const RunningDragScope&) = delete;
    RunningDragScope& operator=(const RunningDragScope&) = delete;

private:
    IDataObject* m_previous;
};

IUnknown* Identity(IUnknown* object)
{
    IUnknown* identity = nullptr;
    if (!object || FAILED(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity))))
        return nullptr;
    identity->Release();
    return identity;
}

} // namespace

CAtlDropSource::CAtlDropSource()
{
    LiveObjects().insert(this);
}

CAtlDropSource::~CAtlDropSource()
{
    LiveObjects().erase(this);
    if (data)
        ::GlobalFree(data);
}

CAtlDropSource* CAtlDropSource::Make(UINT format, HGLOBAL block)
{
    auto* object = new CAtlDropSource;
    object->SetData(format, block);
    return object;
}

void CAtlDropSource::SetData(UINT newFormat, HGLOBAL block)
{
    if (data && data != block)
        ::GlobalFree(data);
    format = newFormat;
    data = block;
}

HGLOBAL CAtlDropSource::CopyGlobal(HGLOBAL block)
{
    if (!block)
        return nullptr;
    SIZE_T size = ::GlobalSize(block);
    if (size == 0)
        return nullptr;
    HGLOBAL copy = ::GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, size);
    if (!copy)
        return nullptr;
    const void* from = ::GlobalLock(block);
    void* to = ::GlobalLock(copy);
    if (from && to)
        std::memcpy(to, from, size);
    if (from)
        ::GlobalUnlock(block);
    if (to)
        ::GlobalUnlock(copy);
    if (!from || !to) {
        ::GlobalFree(copy);
        return nullptr;
    }
    return copy;
}

STDMETHODIMP CAtlDropSource::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDataObject)
        *object = static_cast<IDataObject*>(this);
    else if (iid == IID_IDropSource)
        *object = static_cast<IDropSource*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CAtlDropSource::AddRef()
{
    return static_cast<ULONG>(::InterlockedIncrement(&m_references));
}

STDMETHODIMP_(ULONG) CAtlDropSource::Release()
{
    LONG left = ::InterlockedDecrement(&m_references);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

STDMETHODIMP CAtlDropSource::GetData(FORMATETC* request, STGMEDIUM* medium)
{
    if (!request || !medium)
        return E_POINTER;
    if (request->cfFormat != format)
        return DV_E_FORMATETC;
    // The block is global memory and nothing else: a requester that cannot take that gets no block dressed
    // up as a stream or a file.
    if (!(request->tymed & TYMED_HGLOBAL))
        return DV_E_TYMED;
    if (!data)
        return E_UNEXPECTED;
    HGLOBAL copy = CopyGlobal(data);
    if (!copy)
        return E_OUTOFMEMORY;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = copy;
    medium->pUnkForRelease = nullptr;
    return S_OK;
}

STDMETHODIMP CAtlDropSource::GetDataHere(FORMATETC*, STGMEDIUM*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CAtlDropSource::QueryGetData(FORMATETC* request)
{
    if (!request)
        return E_POINTER;
    if (request->cfFormat != format)
        return DV_E_FORMATETC;
    // A request that names media (every requester but the program's own format check, which names none) is
    // answered as GetData would answer it.
    if (request->tymed != 0 && !(request->tymed & TYMED_HGLOBAL))
        return DV_E_TYMED;
    return S_OK;
}

STDMETHODIMP CAtlDropSource::GetCanonicalFormatEtc(FORMATETC*, FORMATETC*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CAtlDropSource::SetData(FORMATETC*, STGMEDIUM*, BOOL)
{
    return E_NOTIMPL;
}

STDMETHODIMP CAtlDropSource::EnumFormatEtc(DWORD, IEnumFORMATETC**)
{
    return E_NOTIMPL;
}

STDMETHODIMP CAtlDropSource::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CAtlDropSource::DUnadvise(DWORD)
{
    return E_NOTIMPL;
}

STDMETHODIMP CAtlDropSource::EnumDAdvise(IEnumSTATDATA**)
{
    return E_NOTIMPL;
}

STDMETHODIMP CAtlDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
    if (escapePressed)
        return DRAGDROP_S_CANCEL;
    if (keyState & MK_LBUTTON)
        return S_OK;
    return DRAGDROP_S_DROP;
}

STDMETHODIMP CAtlDropSource::GiveFeedback(DWORD)
{
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

bool CAtlDropSource::PostTo(HWND window, CAtlDropSource* drag)
{
    if (!drag)
        return false;
    if (window && ::PostMessageW(window, UM_START_DRAG, reinterpret_cast<WPARAM>(drag), 0))
        return true;
    // Nobody will run it.
    drag->AddRef();
    drag->Release();
    return false;
}

void CAtlDropSource::DiscardPosted(HWND window)
{
    MSG msg;
    while (window && ::PeekMessageW(&msg, window, UM_START_DRAG, UM_START_DRAG, PM_REMOVE | PM_NOYIELD)) {
        // The end of the loop comes whatever the filter (Wine's, when the main window went first): it is put
        // back for the loop.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message != UM_START_DRAG)
            continue;
        auto* object = reinterpret_cast<CAtlDropSource*>(msg.wParam);
        if (object && LiveObjects().count(object) && object->m_references == 0) {
            object->AddRef();
            object->Release();
        }
    }
}

DWORD CAtlDropSource::RunPosted(WPARAM posted)
{
    auto* object = reinterpret_cast<CAtlDropSource*>(posted);
    // Only a drag object made here that no loop has taken yet (a loop holds references while it runs).
    if (!object || !LiveObjects().count(object) || object->m_references != 0)
        return DROPEFFECT_NONE;
    IDataObject* data = nullptr;
    IDropSource* source = nullptr;
    object->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data));
    object->QueryInterface(IID_IDropSource, reinterpret_cast<void**>(&source));
    DWORD effect = DROPEFFECT_NONE;
    try {
        RunningDragScope running(data);
        DragLoopFunction loop = DragLoop();
        const DWORD allowed = DROPEFFECT_MOVE | DROPEFFECT_COPY;
        HRESULT result = loop ? loop(data, source, allowed, &effect) : ::DoDragDrop(data, source, allowed, &effect);
        if (FAILED(result))
            effect = DROPEFFECT_NONE;
    } catch (...) {
        effect = DROPEFFECT_NONE;
    }
    source->Release();
    data->Release();
    return effect;
}

IDataObject* CAtlDropSource::GetRunningDrag()
{
    return g_running;
}

bool CAtlDropSource::IsRunningDrag(IUnknown* object)
{
    IUnknown* identity = Identity(object);
    return identity && g_running && identity == Identity(g_running);
}

CAtlDropSource::DragLoopFunction CAtlDropSource::SetDragLoopFunction(DragLoopFunction loop)
{
    DragLoopFunction previous = std::move(DragLoop());
    DragLoop() = std::move(loop);
    return previous;
}

int CAtlDropSource::LiveCount()
{
    return static_cast<int>(LiveObjects().size());
}
