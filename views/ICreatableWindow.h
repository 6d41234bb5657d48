// How the main frame and the day presentations make a view and talk to its window without knowing its class.
// The order of the operations is fixed: callers hold the interface, not the view.
#pragma once
#include <windows.h>

class ICreatableWindow {
public:
    // Makes the view's window as a child of the parent: the default rectangle, no title, the view's own
    // styles. Answers the window (null on failure).
    virtual HWND Create(HWND parent) = 0;
    virtual HWND GetHwnd() const = 0;
    virtual LRESULT SendMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual bool PostMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual bool KillTimer(UINT_PTR id) = 0;
    // A timer without a procedure: the view receives WM_TIMER. Answers the timer's id (0 on failure).
    virtual UINT_PTR SetTimer(UINT_PTR id, UINT elapse) = 0;

protected:
    ~ICreatableWindow() = default;
};
