/*
 * Binds C++ window objects to system windows and routes each window's messages through the
 * object's message map. A per-thread table maps handles to objects. CreateWithClass registers the
 * class with WindowProc and parks the object in the table's creating slot, so the new window's
 * first message binds it. Dispatch runs the map, falls back to the base or old procedure, and
 * reports handler exceptions to the thread's sink. On WM_NCDESTROY it unbinds and calls
 * OnFinalMessage once no dispatch of that window is still on the stack.
 */
#include "kit/WindowImpl.h"
#include <cwchar>
#include <unordered_map>
#include "kit/Resources.h"

namespace kit {
namespace {

// Every window of the program lives on the user-interface thread; tests may make windows on others, so the
// table is kept per thread.
struct ThreadWindows {
    std::unordered_map<HWND, WindowImplBase*> objects;
    // The object whose CreateWindowExW is running; WindowProc takes it on the new window's first
    // message and clears it, so only one window binds to it.
    WindowImplBase* creating = nullptr;
    HandlerErrorSink errorSink;
};

ThreadWindows& Windows()
{
    // thread_local, so FromHandle answers null for windows bound on other threads.
    static thread_local ThreadWindows windows;
    return windows;
}

// The procedure of each superclassed system class, for windows whose object has gone.
std::unordered_map<ATOM, WNDPROC>& BaseProcs()
{
    // Shared by all threads and keyed by class atom, so a superclass window whose object is gone
    // still reaches its system class's procedure.
    static std::unordered_map<ATOM, WNDPROC> procs;
    return procs;
}

WNDPROC BaseProcFor(HWND hwnd)
{
    ATOM atom = static_cast<ATOM>(::GetClassWord(hwnd, GCW_ATOM));
    auto it = BaseProcs().find(atom);
    return it == BaseProcs().end() ? nullptr : it->second;
}

HICON LoadIconSized(int id, int metricX, int metricY)
{
    return static_cast<HICON>(::LoadImageW(kit::ResourceInstance(), MAKEINTRESOURCEW(id), IMAGE_ICON,
                                           ::GetSystemMetrics(metricX), ::GetSystemMetrics(metricY),
                                           LR_DEFAULTCOLOR));
}

// Tells the sink about the exception being handled; called inside the dispatcher's catch block.
void ReportHandlerError(const Msg& m) noexcept
{
    HandlerError report;
    // Described first, while the exception being handled is still current.
    report.error = DescribeCaughtException();
    try {
        // A copy, so a sink that replaces itself through SetHandlerErrorSink keeps running on this
        // copy.
        HandlerErrorSink sink = Windows().errorSink;
        if (!sink)
            return;
        report.window = m.hwnd;
        report.message = m.message;
        report.wParam = m.wParam;
        wchar_t name[128] = L"";
        if (m.hwnd && ::GetClassNameW(m.hwnd, name, 128) > 0)
            report.windowClass = name;
        sink(report);
    } catch (...) {
        // The sink is the last resort of an error already lost; one that fails itself has nobody to tell.
    }
}

} // namespace

HandlerErrorSink SetHandlerErrorSink(HandlerErrorSink sink)
{
    HandlerErrorSink previous = std::move(Windows().errorSink);
    Windows().errorSink = std::move(sink);
    return previous;
}

ATOM WndClassInfo::Register(WNDPROC startProc)
{
    if (atom)
        return atom;
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    if (baseClass) {
        // System classes are looked up with a null instance first, then this module's; when
        // neither knows the name, registration answers 0.
        if (!::GetClassInfoExW(nullptr, baseClass, &wc) && !::GetClassInfoExW(instance, baseClass, &wc))
            return 0;
        // Kept so CreateWithClass can make it the window's default procedure and BaseProcs can
        // serve windows without an object.
        baseProc = wc.lpfnWndProc;
        wc.style &= ~CS_GLOBALCLASS;
    } else {
        wc.style = style;
        wc.hCursor = ::LoadCursorW(nullptr, cursor);
        // A COLOR_* index plus one is read by the system as that colour's brush; 0 leaves no
        // background brush.
        wc.hbrBackground = background ? reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background)) : nullptr;
    }
    if (iconId) {
        wc.hIcon = LoadIconSized(iconId, SM_CXICON, SM_CYICON);
        wc.hIconSm = LoadIconSized(iconId, SM_CXSMICON, SM_CYSMICON);
    }
    if (name) {
        actualName = name;
    } else {
        wchar_t generated[48];
        // The address of this WndClassInfo, a function-local static per window class, makes the
        // name unique in the process.
        std::swprintf(generated, 48, L"QuorKit:%p", static_cast<void*>(this));
        actualName = generated;
    }
    wc.cbSize = sizeof(wc);
    wc.lpszClassName = actualName.c_str();
    wc.lpfnWndProc = startProc;
    wc.hInstance = instance;
    wc.lpszMenuName = nullptr;
    atom = ::RegisterClassExW(&wc);
    // A class of the same name already registered in this module is reused; GetClassInfoExW
    // answers its atom, or 0.
    if (!atom && ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS) {
        WNDCLASSEXW existing = {};
        existing.cbSize = sizeof(existing);
        atom = static_cast<ATOM>(::GetClassInfoExW(instance, actualName.c_str(), &existing));
    }
    if (atom && baseProc)
        BaseProcs()[atom] = baseProc;
    return atom;
}

WindowImplBase::~WindowImplBase()
{
    if (!m_hWnd)
        return;
    HWND hwnd = m_hWnd;
    bool destroy = m_ownsWindow && ::IsWindow(hwnd);
    // Unbinding first keeps the messages DestroyWindow sends away from this half-destroyed object;
    // they go to the old, base or default procedure.
    Unbind();
    if (destroy)
        ::DestroyWindow(hwnd);
}

WindowImplBase* WindowImplBase::FromHandle(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    auto& objects = Windows().objects;
    auto it = objects.find(hwnd);
    return it == objects.end() ? nullptr : it->second;
}

void WindowImplBase::SetCreating(WindowImplBase* object)
{
    Windows().creating = object;
}

WindowImplBase* WindowImplBase::TakeCreating()
{
    WindowImplBase* object = Windows().creating;
    Windows().creating = nullptr;
    return object;
}

void WindowImplBase::Bind(HWND hwnd)
{
    m_hWnd = hwnd;
    Windows().objects[hwnd] = this;
}

void WindowImplBase::Unbind()
{
    if (!m_hWnd)
        return;
    auto& objects = Windows().objects;
    auto it = objects.find(m_hWnd);
    // Erases only this object's own entry, so a late unbind cannot remove a newer object bound to
    // the same handle.
    if (it != objects.end() && it->second == this)
        objects.erase(it);
    if (m_subclassed) {
        // Restored only while WindowProc is still installed; a procedure put on top since would
        // otherwise be dropped from the chain.
        if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC)) == WindowProc)
            ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_defProc));
        m_subclassed = false;
    }
    m_defProc = ::DefWindowProcW;
    m_ownsWindow = false;
    m_hWnd = nullptr;
}

bool WindowImplBase::SubclassWindow(HWND hwnd)
{
    if (m_hWnd || !hwnd || !::IsWindow(hwnd) || FromHandle(hwnd))
        return false;
    Bind(hwnd);
    LONG_PTR old = ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc));
    // An answer of 0 is taken as failure; the entry and handle are rolled back.
    if (!old) {
        Windows().objects.erase(hwnd);
        m_hWnd = nullptr;
        return false;
    }
    m_defProc = reinterpret_cast<WNDPROC>(old);
    m_subclassed = true;
    return true;
}

HWND WindowImplBase::UnsubclassWindow()
{
    if (!m_subclassed)
        return nullptr;
    HWND hwnd = m_hWnd;
    Unbind();
    return hwnd;
}

LRESULT WindowImplBase::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Dialogs answer through their dialog procedure, so they get 0 here.
    if (!m_hWnd || m_dialog || !m_defProc)
        return 0;
    return ::CallWindowProcW(m_defProc, m_hWnd, message, wParam, lParam);
}

bool WindowImplBase::RunThroughMap(const MSG* message)
{
    if (!message)
        return false;
    Msg m{message->hwnd, message->message, message->wParam, message->lParam};
    LRESULT result = 0;
    bool handled = false;
    try {
        handled = ProcessWindowMessage(m, result, 0);
    } catch (...) {
        ReportHandlerError(m);
        return false;
    }
    // An entry that handled the message but answered 0 still gives false.
    return handled && result != 0;
}

void WindowImplBase::OnFinalMessage(HWND)
{
}

HWND WindowImplBase::CreateWithClass(WndClassInfo& info, HWND parent, const RECT* rect, const wchar_t* title,
                                     DWORD style, DWORD exStyle, HMENU menuOrId, void* param)
{
    if (m_hWnd)
        return nullptr;
    if (!info.Register(WindowProc))
        return nullptr;
    // Chosen before CreateWindowExW, because the first messages reach Dispatch during creation and
    // unhandled ones use m_defProc.
    m_defProc = info.baseProc ? info.baseProc : ::DefWindowProcW;
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = CW_USEDEFAULT, height = CW_USEDEFAULT;
    if (rect) {
        x = rect->left;
        y = rect->top;
        width = rect->right - rect->left;
        height = rect->bottom - rect->top;
    } else if (style & WS_CHILD) {
        // CW_USEDEFAULT is only for overlapped windows, so a child without a rectangle starts at
        // 0,0 with no size; a rectangle {10, 20, 110, 70} gives width 100, height 50.
        x = y = width = height = 0;
    }
    // Restored afterwards, so nested creations keep the outer object, and a creation that sends no
    // message leaves nothing parked.
    WindowImplBase* previous = Windows().creating;
    SetCreating(this);
    HWND hwnd = ::CreateWindowExW(exStyle, MAKEINTATOM(info.atom), title, style, x, y, width, height, parent,
                                  menuOrId, ::GetModuleHandleW(nullptr), param);
    SetCreating(previous);
    if (hwnd && m_hWnd == hwnd)
        m_ownsWindow = true;
    return hwnd;
}

LRESULT WindowImplBase::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, bool* handledOut)
{
    HWND hwnd = m_hWnd;
    Msg m{hwnd, message, wParam, lParam};
    // Saved for re-entrancy: a handler that sends this window another message gets the outer
    // message back afterwards.
    const Msg* outer = m_current;
    m_current = &m;
    ++m_depth;
    LRESULT result = 0;
    bool handled = false;
    try {
        handled = ProcessWindowMessage(m, result, 0);
    } catch (...) {
        // An error must not unwind through the system's message dispatch; the handler's work is lost, the
        // program goes on, and the sink tells of it.
        ReportHandlerError(m);
        handled = true;
        result = 0;
    }
    m_current = outer;
    // A caller passing handledOut, such as ReflectNotification, does its own default processing;
    // reflected codes never reach the system procedure.
    if (!handled && !handledOut)
        result = IsReflected(message) ? 0 : ::CallWindowProcW(m_defProc, hwnd, message, wParam, lParam);
    --m_depth;
    if (handledOut)
        *handledOut = handled;
    // Unbound after the map and any default processing have seen WM_NCDESTROY; the handle then
    // finds no object.
    if (message == WM_NCDESTROY) {
        Unbind();
        m_finalPending = true;
    }
    // Only the outermost dispatch calls it, so an object deleting itself there is not freed under
    // an inner frame; nothing afterwards touches members.
    if (m_finalPending && m_depth == 0) {
        m_finalPending = false;
        OnFinalMessage(hwnd);
    }
    return result;
}

LRESULT CALLBACK WindowImplBase::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowImplBase* self = FromHandle(hwnd);
    if (!self) {
        // Happens on the first message CreateWindowExW sends, before it returns the handle.
        self = TakeCreating();
        if (self)
            self->Bind(hwnd);
    }
    if (!self) {
        // No object: superclass windows go to their system class's procedure, others to
        // DefWindowProcW.
        WNDPROC base = BaseProcFor(hwnd);
        return base ? ::CallWindowProcW(base, hwnd, message, wParam, lParam)
                    : ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return self->Dispatch(message, wParam, lParam);
}

bool ReflectNotification(Msg& m, LRESULT& result)
{
    HWND child = nullptr;
    switch (m.message) {
    case WM_COMMAND:
        child = m.Control();
        break;
    case WM_NOTIFY:
        child = m.Nmhdr() ? m.Nmhdr()->hwndFrom : nullptr;
        break;
    case WM_DRAWITEM:
        // A zero wParam carries no control identifier (a menu item), so the message stays with the
        // parent.
        if (m.wParam && m.lParam)
            child = reinterpret_cast<DRAWITEMSTRUCT*>(m.lParam)->hwndItem;
        break;
    case WM_MEASUREITEM:
        if (m.lParam) {
            auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(m.lParam);
            // WM_MEASUREITEM carries no handle, so the control is found by identifier; menu items
            // are not reflected.
            if (item->CtlType != ODT_MENU)
                child = ::GetDlgItem(m.hwnd, static_cast<int>(item->CtlID));
        }
        break;
    case WM_COMPAREITEM:
        if (m.wParam && m.lParam)
            child = reinterpret_cast<COMPAREITEMSTRUCT*>(m.lParam)->hwndItem;
        break;
    case WM_DELETEITEM:
        if (m.wParam && m.lParam)
            child = reinterpret_cast<DELETEITEMSTRUCT*>(m.lParam)->hwndItem;
        break;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // lParam is the control's handle; messages from the window's own scroll bars carry null
        // and stay with the parent.
        child = reinterpret_cast<HWND>(m.lParam);
        break;
    default:
        return false;
    }
    if (!child || child == m.hwnd)
        return false;
    WindowImplBase* object = WindowImplBase::FromHandle(child);
    if (!object)
        return false;
    bool handled = false;
    // With handled passed, an unhandled reflected message gets no default processing at the child,
    // and false lets the parent handle the original.
    LRESULT answer = object->Dispatch(Reflected(m.message), m.wParam, m.lParam, &handled);
    if (!handled)
        return false;
    result = answer;
    return true;
}

} // namespace kit
