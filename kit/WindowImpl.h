// C++ objects behind windows.
//
// A window class derives from WindowImpl<T>, declares its window class (or leaves the generated one) and a
// message map, and creates its window with Create:
//
//     class CInfoFrame : public kit::WindowImpl<CInfoFrame> {
//     public:
//         DECLARE_WND_CLASS_EX(L"InfoFrame", CS_HREDRAW | CS_VREDRAW, COLOR_WINDOW)
//         static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE;
//         static constexpr DWORD kExStyle = WS_EX_CLIENTEDGE;
//         BEGIN_MSG_MAP(CInfoFrame)
//             MESSAGE_HANDLER(WM_PAINT, OnPaint)
//         END_MSG_MAP()
//         ...
//     };
//     frame.Create(dialog, &rect);
//
// A window over a system control superclasses it (DECLARE_WND_SUPERCLASS(L"QuorTaskList", WC_LISTVIEWW)):
// messages the map leaves go to the control's own procedure. An existing window (a dialog's edit control)
// is taken over with SubclassWindow. The object is found from its handle through a table of this thread's
// windows, so no handler ever runs for a window whose object has gone.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include "kit/ComError.h"
#include "kit/MessageMap.h"
#include "kit/Window.h"

namespace kit {

// A handler of a window's message map that threw. The kit keeps every exception inside the program (it must
// not unwind through the system's message dispatch): the message counts as handled with 0, the window goes
// on, and the sink, when one is set, hears of it.
struct HandlerError {
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    std::wstring windowClass;
    CaughtError error;
};
using HandlerErrorSink = std::function<void(const HandlerError&)>;
// Sets the sink of this thread's windows (null: none); answers the previous one.
HandlerErrorSink SetHandlerErrorSink(HandlerErrorSink sink);

// A window class the kit registers on first use.
struct WndClassInfo {
    WndClassInfo(const wchar_t* className, UINT classStyle, int classBackground,
                 const wchar_t* systemClass = nullptr, int icon = 0)
        : name(className), style(classStyle), background(classBackground), baseClass(systemClass), iconId(icon)
    {
    }

    const wchar_t* name = nullptr;      // null: a name is made up
    UINT style = 0;
    int background = 0;                 // COLOR_* index + 1, or 0 for none
    const wchar_t* baseClass = nullptr; // superclass: the system class whose procedure handles the rest
    int iconId = 0;                     // icon resource (large and small), 0 for none
    const wchar_t* cursor = IDC_ARROW;

    ATOM atom = 0;
    WNDPROC baseProc = nullptr;
    std::wstring actualName;

    // Registers the class once; answers the atom, 0 on failure.
    ATOM Register(WNDPROC startProc);
};

// The window object without the class type: binding, dispatch, default processing, subclassing.
class WindowImplBase : public Window, public MessageMap {
public:
    WindowImplBase() = default;
    WindowImplBase(const WindowImplBase&) = delete;
    WindowImplBase& operator=(const WindowImplBase&) = delete;
    // A window still alive when its object goes is detached first, so no message reaches the dead object,
    // then destroyed when the kit created it.
    ~WindowImplBase() override;

    // The object of a window of this thread, null when the window is no kit window.
    static WindowImplBase* FromHandle(HWND hwnd);

    // Takes over an existing window: its messages run through this object's map, then its old procedure.
    bool SubclassWindow(HWND hwnd);
    // Gives the window its old procedure back; answers the window.
    HWND UnsubclassWindow();

    // The default processing of a message for this window (the base class's or old procedure).
    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultProc(const Msg& m) { return DefaultProc(m.message, m.wParam, m.lParam); }
    // The message being handled now (null outside a handler).
    const Msg* CurrentMessage() const { return m_current; }

    // Runs a message record through this window's map as if it had been sent to it; true only when an entry
    // kept it handled and answered non-zero (how a view answers WM_FORWARDMSG and the frame's key routing).
    bool RunThroughMap(const MSG* message);

    // Called after the window's last message (WM_NCDESTROY); an object that owns itself deletes itself here.
    virtual void OnFinalMessage(HWND hwnd);

    // The window procedure all kit classes and subclassed windows share.
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Runs a message through the object's map with the re-entrancy and destruction bookkeeping.
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam, bool* handled = nullptr);

protected:
    HWND CreateWithClass(WndClassInfo& info, HWND parent, const RECT* rect, const wchar_t* title, DWORD style,
                         DWORD exStyle, HMENU menuOrId, void* param);
    // Binds a new window to the object that is being created on this thread.
    static void SetCreating(WindowImplBase* object);
    static WindowImplBase* TakeCreating();
    void Bind(HWND hwnd);
    void Unbind();

    WNDPROC m_defProc = ::DefWindowProcW;
    bool m_subclassed = false;
    bool m_ownsWindow = false;      // created through Create, so the object may destroy it
    bool m_dialog = false;          // dialogs answer through their dialog procedure
    bool m_finalPending = false;
    int m_depth = 0;
    const Msg* m_current = nullptr;
};

template <class T>
class WindowImpl : public WindowImplBase {
public:
    // Styles used when Create is given 0; a class replaces them by declaring its own.
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    static constexpr DWORD kExStyle = 0;

    static WndClassInfo& GetWndClassInfo()
    {
        static WndClassInfo info{nullptr, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, COLOR_WINDOW + 1};
        return info;
    }

    // Creates the window; a null rectangle lets the system choose (children get an empty one).
    HWND Create(HWND parent, const RECT* rect = nullptr, const wchar_t* title = nullptr, DWORD style = 0,
                DWORD exStyle = 0, UINT idOrMenu = 0, void* param = nullptr)
    {
        return CreateWithClass(T::GetWndClassInfo(), parent, rect, title, style ? style : T::kStyle,
                               exStyle ? exStyle : T::kExStyle,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(idOrMenu)), param);
    }
    HWND Create(HWND parent, const RECT& rect, const wchar_t* title = nullptr, DWORD style = 0, DWORD exStyle = 0,
                UINT idOrMenu = 0, void* param = nullptr)
    {
        return Create(parent, &rect, title, style, exStyle, idOrMenu, param);
    }
};

} // namespace kit

// The window class of T: its name, class style and background (a COLOR_* index; -1 for none).
#define DECLARE_WND_CLASS_EX(className, classStyle, colorIndex)                                            \
    static ::kit::WndClassInfo& GetWndClassInfo()                                                          \
    {                                                                                                      \
        static ::kit::WndClassInfo info{className, classStyle, (colorIndex) < 0 ? 0 : (colorIndex) + 1};   \
        return info;                                                                                       \
    }

#define DECLARE_WND_CLASS(className) DECLARE_WND_CLASS_EX(className, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, COLOR_WINDOW)

// A class on a system control: the control's procedure handles what the map leaves.
#define DECLARE_WND_SUPERCLASS(className, systemClass)                                                     \
    static ::kit::WndClassInfo& GetWndClassInfo()                                                          \
    {                                                                                                      \
        static ::kit::WndClassInfo info{className, 0, 0, systemClass};                                     \
        return info;                                                                                       \
    }

// A top-level window class with the icon of a resource (large and small).
#define DECLARE_FRAME_WND_CLASS(className, iconResource)                                                   \
    static ::kit::WndClassInfo& GetWndClassInfo()                                                          \
    {                                                                                                      \
        static ::kit::WndClassInfo info{className, CS_DBLCLKS, COLOR_WINDOW + 1, nullptr, iconResource};   \
        return info;                                                                                       \
    }
