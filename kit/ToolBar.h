// Small toolbars of 16 x 16 icons built from a table.
#pragma once
#include <windows.h>
#include <commctrl.h>

// One button of an icon toolbar: its icon resource, its command (0 = a separator) and its text (null = none).
struct ToolBarButtonInfo {
    int iconId;
    int commandId;
    const wchar_t* text;
};

// A toolbar window and the image list of its icons; the image list goes with the object, the window with its
// parent.
class IconToolBar {
public:
    IconToolBar() = default;
    ~IconToolBar();
    IconToolBar(const IconToolBar&) = delete;
    IconToolBar& operator=(const IconToolBar&) = delete;

    // The toolbar styles the program's bars use.
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | TBSTYLE_FLAT |
                                    TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN;

    HWND Create(HWND parent, const RECT& rect, DWORD style = kStyle, UINT id = 0);
    // Adds one button per row: the icons of the rows that have one go into a new image list (32-bit colour
    // with mask), command rows become plain enabled buttons showing the next image, rows with command 0
    // separators; the toolbar is then sized to its buttons.
    void AddButtons(const ToolBarButtonInfo* rows, int count);
    // The sum of the widths of all buttons.
    int GetButtonsWidth() const;
    // The height of one button row.
    int GetButtonsHeight() const;
    // Sizes the window to its buttons (keeping its position).
    void SizeToButtons() const;

    operator HWND() const { return toolbar; }

    HWND toolbar = nullptr;
    HIMAGELIST imageList = nullptr;
};
