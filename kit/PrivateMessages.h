// The program's own window messages. One number can mean different things to different receivers
// (WM_USER+26 is a command state to the main window and "finish your initialisation" to a view that posts
// it to itself), so each has a name per meaning.
#pragma once
#include <windows.h>

// To the main window.
constexpr UINT UM_STARTUP_OPEN = WM_USER + 25;      // wParam = the recent-documents menu
constexpr UINT UM_COMMAND_STATE = WM_USER + 26;     // lParam = CommandUIState*
constexpr UINT UM_REFRESH_UI = WM_USER + 27;        // refresh the frame's command states (to a view: its own)
constexpr UINT UM_RELAYOUT_BANDS = WM_USER + 28;    // maximise every rebar band in its row
constexpr UINT UM_UPDATE_POPUP = WM_USER + 29;      // wParam = a popup menu to bring up to date
constexpr UINT UM_ADD_TOOLBAR = WM_USER + 30;       // wParam = a toolbar for the update-UI layer
constexpr UINT UM_TIP_TEXT = WM_USER + 31;          // from a hover tip to its owner: set my text
constexpr UINT UM_DISABLE_DYNAMIC = WM_USER + 45;   // disable every command a view reported
constexpr UINT UM_RESTORE_LAYOUT = WM_USER + 75;
constexpr UINT UM_FORCED_EXIT = WM_USER + 109;
constexpr UINT UM_ENABLE_FILTERS = WM_USER + 110;   // wParam 1 enable, 0 disable
constexpr UINT UM_DOCUMENT_LOADED = WM_USER + 112;
constexpr UINT UM_OPEN_HANDED_OVER = WM_USER + 113;  // to itself: open the next path a second start handed over
constexpr UINT UM_TRACK_POPUP = WM_USER + 131;      // wParam = popup menu, lParam = POINT* (screen)

// To a view.
constexpr UINT UM_INITIAL_UPDATE = WM_USER + 26;    // posted to itself after creation
constexpr UINT UM_START_DRAG = WM_USER + 100;       // wParam = the drag object
constexpr UINT UM_SHOW_ITEM = WM_USER + 104;        // wParam = tree item
constexpr UINT UM_ACTIVATE_VIEW = WM_USER + 133;

// To a dialog.
constexpr UINT UM_RESTORE_PLACEMENT = WM_USER + 108;
constexpr UINT UM_LOAD_CONTROLS = WM_USER + 111;    // reminder dialog: load the controls from the members

// From the plan-entry window to its owner; from the colour list to its button.
constexpr UINT UM_PLAN_ENTRY_ADDED = WM_USER + 170;
constexpr UINT UM_PLAN_ENTRY_EDITED = WM_USER + 171;
constexpr UINT UM_COLOR_CHOSEN = WM_USER + 201;
