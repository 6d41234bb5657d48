// Resizable dialogs: the controls named in a resize map follow the change of the dialog's size.
//
//     BEGIN_DLGRESIZE_MAP(CPlanDialog)
//         DLGRESIZE_CONTROL(1011, kit::kSizeX)
//         DLGRESIZE_CONTROL(1124, kit::kSizeX | kit::kSizeY)
//         DLGRESIZE_CONTROL(IDOK, kit::kMoveX | kit::kMoveY)
//     END_DLGRESIZE_MAP()
//
// The dialog derives from DialogResize<T>, calls DlgResize_Init once its controls exist (WM_INITDIALOG)
// and chains CHAIN_MSG_MAP(kit::DialogResize<T>) for WM_SIZE and WM_GETMINMAXINFO.
#pragma once
#include <windows.h>
#include <vector>
#include "kit/MessageMap.h"

namespace kit {

// How a control follows the dialog: grows with the width or height, moves right or down with it.
enum ResizeFlags : unsigned { kSizeX = 1, kSizeY = 2, kMoveX = 4, kMoveY = 8 };

struct ResizeEntry {
    int id;
    unsigned flags;
};

// Where a control lies when the client area has grown by delta (negative: shrunk) since the start.
RECT ResizedRect(const RECT& initial, unsigned flags, SIZE delta);

class DialogResizeCore {
public:
    // Records the controls' starting rectangles; with useMinTrack the starting window size becomes the
    // smallest the user can make it; forceStyle bits are added to the dialog (WS_CLIPCHILDREN, and then its group
    // boxes are made transparent, so that the dialog still paints what lies inside them). Call it before the
    // dialog first shows.
    void Init(HWND dialog, const ResizeEntry* entries, size_t count, bool grip, bool useMinTrack,
              DWORD forceStyle);
    void UpdateLayout(HWND dialog, int width, int height);
    void FillMinMax(MINMAXINFO* info) const;

private:
    struct Item {
        int id;
        unsigned flags;
        RECT initial;
    };
    std::vector<Item> m_items;
    SIZE m_initialClient{0, 0};
    POINT m_minTrack{0, 0};
    bool m_useMinTrack = false;
    HWND m_grip = nullptr;
};

template <class T>
class DialogResize {
public:
    void DlgResize_Init(bool grip = true, bool useMinTrack = true, DWORD forceStyle = WS_CLIPCHILDREN)
    {
        size_t count = 0;
        const ResizeEntry* entries = T::GetDlgResizeMap(count);
        m_resize.Init(static_cast<T*>(this)->m_hWnd, entries, count, grip, useMinTrack, forceStyle);
    }
    void DlgResize_UpdateLayout(int width, int height)
    {
        m_resize.UpdateLayout(static_cast<T*>(this)->m_hWnd, width, height);
    }

    BEGIN_MSG_MAP(DialogResize)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_GETMINMAXINFO, OnGetMinMaxInfo)
    END_MSG_MAP()

    LRESULT OnSize(Msg& m)
    {
        if (m.wParam != SIZE_MINIMIZED)
            DlgResize_UpdateLayout(m.Size().cx, m.Size().cy);
        m.handled = false;
        return 0;
    }
    LRESULT OnGetMinMaxInfo(Msg& m)
    {
        m_resize.FillMinMax(reinterpret_cast<MINMAXINFO*>(m.lParam));
        return 0;
    }

private:
    DialogResizeCore m_resize;
};

} // namespace kit

#define BEGIN_DLGRESIZE_MAP(theClass)                                                                      \
    static const ::kit::ResizeEntry* GetDlgResizeMap(size_t& count)                                        \
    {                                                                                                      \
        static const ::kit::ResizeEntry entries[] = {                                                      \
            {0, 0},

#define DLGRESIZE_CONTROL(id, flags) {id, flags},

#define END_DLGRESIZE_MAP()                                                                                \
        };                                                                                                 \
        count = sizeof(entries) / sizeof(entries[0]) - 1;                                                  \
        return entries + 1;                                                                                \
    }
