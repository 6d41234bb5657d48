// Declarative message maps.
//
// A class that handles window messages lists them between BEGIN_MSG_MAP and END_MSG_MAP; the macros build
// its ProcessWindowMessage, which tries the entries in order and stops at the first handler that keeps the
// message handled. Every handler has one of two forms:
//
//     LRESULT OnSize(kit::Msg& m);      // m carries the message; set m.handled = false to let it go on
//     void OnDelete();                  // handled, answers 0 (the usual form of a command handler)
//
//     BEGIN_MSG_MAP(CTaskList)
//         MESSAGE_HANDLER(WM_CREATE, OnCreate)
//         COMMAND_ID_HANDLER(ID_TASK_DELETE, OnDelete)
//         COMMAND_HANDLER(1026, CBN_SELENDOK, OnStatusFilter)
//         REFLECTED_NOTIFY_CODE_HANDLER(LVN_ITEMCHANGED, OnItemChanged)
//         CHAIN_MSG_MAP(CViewBase<CTaskList, CQuorvelantDoc>)
//     END_MSG_MAP()
//
// A message no entry keeps goes to the window's default procedure. Any class may have a map, window or not
// (a document's command map, the update-UI layer); windows chain to them with CHAIN_MSG_MAP_MEMBER.
#pragma once
#include <windows.h>
#include <commctrl.h>

// Sent to a window with lParam = the MSG a frame wants it to look at (the frame's keyboard and command routing).
#ifndef WM_FORWARDMSG
#define WM_FORWARDMSG 0x037F
#endif

namespace kit {

// A parent that reflects notifications sends a child's own WM_COMMAND, WM_NOTIFY, WM_DRAWITEM ... back to
// the child under this base plus the message number (the numbering ActiveX controls use as well).
constexpr UINT kReflectBase = WM_USER + 0x1C00;
constexpr UINT Reflected(UINT message) { return kReflectBase + message; }
constexpr bool IsReflected(UINT message) { return message >= kReflectBase && message < kReflectBase + WM_USER; }

// One message on its way through a map.
struct Msg {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // Set before each handler runs; a handler clears it to let the message go on to later entries and
    // finally to the default procedure.
    bool handled = true;

    // WM_COMMAND (also reflected): the command or control id, the notification code, the control.
    UINT Id() const { return LOWORD(wParam); }
    UINT Code() const { return HIWORD(wParam); }
    HWND Control() const { return reinterpret_cast<HWND>(lParam); }

    // WM_NOTIFY (also reflected): the header and the full record.
    NMHDR* Nmhdr() const { return reinterpret_cast<NMHDR*>(lParam); }
    template <class Record>
    Record* Notify() const { return reinterpret_cast<Record*>(lParam); }
    UINT_PTR NotifyId() const { return Nmhdr() ? Nmhdr()->idFrom : 0; }
    UINT NotifyCode() const { return Nmhdr() ? Nmhdr()->code : 0; }

    // Mouse messages: the signed point in lParam; WM_SIZE: the size.
    POINT Point() const
    {
        return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    }
    SIZE Size() const { return SIZE{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }
};

// What every message map offers.
class MessageMap {
public:
    virtual ~MessageMap() = default;
    // Answers true when an entry kept the message handled; result then holds its answer. mapId chooses an
    // alternate map (ALT_MSG_MAP) of the same class.
    virtual bool ProcessWindowMessage(Msg& m, LRESULT& result, DWORD mapId = 0) = 0;
};

// Reflects a child's notification back to it when the child is a kit window; true when the child kept it.
bool ReflectNotification(Msg& m, LRESULT& result);

namespace detail {

template <class Self, class Owner>
bool Call(Self* self, LRESULT (Owner::*handler)(Msg&), Msg& m, LRESULT& result)
{
    m.handled = true;
    result = (static_cast<Owner*>(self)->*handler)(m);
    return m.handled;
}

template <class Self, class Owner>
bool Call(Self* self, void (Owner::*handler)(), Msg& m, LRESULT& result)
{
    m.handled = true;
    (static_cast<Owner*>(self)->*handler)();
    result = 0;
    return m.handled;
}

inline bool IsNotify(const Msg& m, UINT message) { return m.message == message && m.lParam != 0; }

} // namespace detail
} // namespace kit

#define BEGIN_MSG_MAP(theClass)                                                                            \
public:                                                                                                    \
    bool ProcessWindowMessage(::kit::Msg& msg_, LRESULT& result_, DWORD mapId_ = 0)                        \
    {                                                                                                      \
        using MapClass_ = theClass;                                                                        \
        (void)sizeof(MapClass_*);                                                                          \
        switch (mapId_) {                                                                                  \
        case 0:

// An alternate map of the same class, reached by chaining with its number.
#define ALT_MSG_MAP(mapId)                                                                                 \
        break;                                                                                             \
        case mapId:

#define END_MSG_MAP()                                                                                      \
        break;                                                                                             \
        default:                                                                                           \
            break;                                                                                         \
        }                                                                                                  \
        (void)result_;                                                                                     \
        return false;                                                                                      \
    }

#define KIT_CALL_(fn) ::kit::detail::Call(this, &MapClass_::fn, msg_, result_)

#define MESSAGE_HANDLER(msgId, fn)                                                                       \
    if (msg_.message == (msgId) && KIT_CALL_(fn))                                                        \
        return true;

#define MESSAGE_RANGE_HANDLER(first, last, fn)                                                             \
    if (msg_.message >= (first) && msg_.message <= (last) && KIT_CALL_(fn))                                \
        return true;

// WM_COMMAND by id, by id range, by id and notification code, by code alone.
#define COMMAND_ID_HANDLER(id, fn)                                                                         \
    if (msg_.message == WM_COMMAND && LOWORD(msg_.wParam) == (id) && KIT_CALL_(fn))                        \
        return true;

#define COMMAND_RANGE_HANDLER(first, last, fn)                                                             \
    if (msg_.message == WM_COMMAND && LOWORD(msg_.wParam) >= (first) && LOWORD(msg_.wParam) <= (last) &&  \
        KIT_CALL_(fn))                                                                                     \
        return true;

#define COMMAND_HANDLER(id, code, fn)                                                                      \
    if (msg_.message == WM_COMMAND && LOWORD(msg_.wParam) == (id) && HIWORD(msg_.wParam) == (code) &&     \
        KIT_CALL_(fn))                                                                                     \
        return true;

#define COMMAND_CODE_HANDLER(code, fn)                                                                     \
    if (msg_.message == WM_COMMAND && HIWORD(msg_.wParam) == (code) && KIT_CALL_(fn))                      \
        return true;

// WM_NOTIFY by control id and code, by code alone, by control id alone.
#define NOTIFY_HANDLER(id, code, fn)                                                                       \
    if (::kit::detail::IsNotify(msg_, WM_NOTIFY) && msg_.NotifyId() == static_cast<UINT_PTR>(id) &&       \
        msg_.NotifyCode() == static_cast<UINT>(code) && KIT_CALL_(fn))                                     \
        return true;

#define NOTIFY_CODE_HANDLER(code, fn)                                                                      \
    if (::kit::detail::IsNotify(msg_, WM_NOTIFY) && msg_.NotifyCode() == static_cast<UINT>(code) &&       \
        KIT_CALL_(fn))                                                                                     \
        return true;

#define NOTIFY_ID_HANDLER(id, fn)                                                                          \
    if (::kit::detail::IsNotify(msg_, WM_NOTIFY) && msg_.NotifyId() == static_cast<UINT_PTR>(id) &&       \
        KIT_CALL_(fn))                                                                                     \
        return true;

// The same entries for notifications a parent reflected back to this window (the window is the control).
#define REFLECTED_COMMAND_HANDLER(id, code, fn)                                                            \
    if (msg_.message == ::kit::Reflected(WM_COMMAND) && LOWORD(msg_.wParam) == (id) &&                    \
        HIWORD(msg_.wParam) == (code) && KIT_CALL_(fn))                                                    \
        return true;

#define REFLECTED_COMMAND_CODE_HANDLER(code, fn)                                                           \
    if (msg_.message == ::kit::Reflected(WM_COMMAND) && HIWORD(msg_.wParam) == (code) && KIT_CALL_(fn))   \
        return true;

#define REFLECTED_NOTIFY_HANDLER(id, code, fn)                                                             \
    if (::kit::detail::IsNotify(msg_, ::kit::Reflected(WM_NOTIFY)) &&                                     \
        msg_.NotifyId() == static_cast<UINT_PTR>(id) && msg_.NotifyCode() == static_cast<UINT>(code) &&   \
        KIT_CALL_(fn))                                                                                     \
        return true;

#define REFLECTED_NOTIFY_CODE_HANDLER(code, fn)                                                            \
    if (::kit::detail::IsNotify(msg_, ::kit::Reflected(WM_NOTIFY)) &&                                     \
        msg_.NotifyCode() == static_cast<UINT>(code) && KIT_CALL_(fn))                                     \
        return true;

// Hands the message to another map: a base class's, an alternate one, a member's (object or pointer).
#define CHAIN_MSG_MAP(theBase)                                                                             \
    if (theBase::ProcessWindowMessage(msg_, result_, 0))                                                   \
        return true;

#define CHAIN_MSG_MAP_ALT(theBase, mapId)                                                                  \
    if (theBase::ProcessWindowMessage(msg_, result_, mapId))                                               \
        return true;

#define CHAIN_MSG_MAP_MEMBER(member)                                                                       \
    if ((member).ProcessWindowMessage(msg_, result_, 0))                                                   \
        return true;

#define CHAIN_MSG_MAP_ALT_MEMBER(member, mapId)                                                            \
    if ((member).ProcessWindowMessage(msg_, result_, mapId))                                               \
        return true;

#define CHAIN_MSG_MAP_PTR(pointer)                                                                         \
    if ((pointer) != nullptr && (pointer)->ProcessWindowMessage(msg_, result_, 0))                         \
        return true;

// Only the commands of one control id go to the member's map (for example a picker button inside a frame).
#define CHAIN_COMMAND_ID_MEMBER(id, member)                                                                \
    if (msg_.message == WM_COMMAND && LOWORD(msg_.wParam) == (id) &&                                       \
        (member).ProcessWindowMessage(msg_, result_, 0))                                                   \
        return true;

// Sends children's notifications back to them; a child that is no kit window, or does not keep the
// notification, leaves it to the following entries.
#define REFLECT_NOTIFICATIONS()                                                                            \
    if (::kit::ReflectNotification(msg_, result_))                                                         \
        return true;
