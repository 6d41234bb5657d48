/*
 * Builds a toolbar of 16 by 16 icons from a table of rows. Create makes the window and readies it
 * for buttons. AddButtons loads each row's icon into an image list that this object owns, then
 * appends the matching buttons and separators. The measuring calls read the buttons back so that
 * SizeToButtons can fit the window around them. Create must come first: until then AddButtons does
 * nothing and the measures answer 0.
 */
#include "kit/ToolBar.h"
#include <vector>
#include "kit/Resources.h"

IconToolBar::~IconToolBar()
{
    // The window may outlive this object, since its parent destroys it, so the list is detached
    // before it is destroyed.
    if (toolbar && ::IsWindow(toolbar))
        ::SendMessageW(toolbar, TB_SETIMAGELIST, 0, 0);
    if (imageList)
        ImageList_Destroy(imageList);
}

HWND IconToolBar::Create(HWND parent, const RECT& rect, DWORD style, UINT id)
{
    toolbar = ::CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, style, rect.left, rect.top, rect.right - rect.left,
                                rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                ::GetModuleHandleW(nullptr), nullptr);
    if (toolbar) {
        ::SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        ::SendMessageW(toolbar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    }
    return toolbar;
}

void IconToolBar::AddButtons(const ToolBarButtonInfo* rows, int count)
{
    if (!toolbar || !rows || count <= 0)
        return;
    if (imageList)
        ImageList_Destroy(imageList);
    // Any earlier list is replaced, not added to; this list starts with room for count images and
    // grows one at a time.
    imageList = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, count, 1);
    for (int i = 0; i < count; ++i) {
        if (!rows[i].iconId || !rows[i].commandId)
            continue;
        HICON icon = static_cast<HICON>(::LoadImageW(kit::ResourceInstance(), MAKEINTRESOURCEW(rows[i].iconId),
                                                     IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
        if (icon) {
            // The list keeps its own copy of the icon, so the loaded one is freed at once.
            ImageList_AddIcon(imageList, icon);
            ::DestroyIcon(icon);
        } else {
            // Keeps the images in step with the buttons when an icon is missing: an empty cell.
            ImageList_SetImageCount(imageList, static_cast<UINT>(ImageList_GetImageCount(imageList) + 1));
        }
    }
    ::SendMessageW(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(imageList));
    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON button = {};
        if (rows[i].commandId) {
            // Command rows take images in row order and separators take none: rows with commands
            // 5, 0 and 7 get images 0, none and 1.
            button.iBitmap = image++;
            button.idCommand = rows[i].commandId;
            button.fsState = TBSTATE_ENABLED;
            button.fsStyle = BTNS_BUTTON | (rows[i].text ? BTNS_AUTOSIZE : 0);
            // A text pointer in iString becomes the label, and -1 leaves the button without one;
            // only labelled buttons autosize to their text.
            button.iString = rows[i].text ? reinterpret_cast<INT_PTR>(rows[i].text) : -1;
        } else {
            button.fsStyle = BTNS_SEP;
            button.iString = -1;
        }
        buttons.push_back(button);
    }
    ::SendMessageW(toolbar, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    ::SendMessageW(toolbar, TB_AUTOSIZE, 0, 0);
}

int IconToolBar::GetButtonsWidth() const
{
    if (!toolbar)
        return 0;
    int width = 0;
    int count = static_cast<int>(::SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        RECT rc{};
        // Separators count too: two 23-wide buttons and an 8-wide separator give 54. A button
        // whose rectangle cannot be read adds nothing.
        if (::SendMessageW(toolbar, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rc)))
            width += rc.right - rc.left;
    }
    return width;
}

int IconToolBar::GetButtonsHeight() const
{
    if (!toolbar)
        return 0;
    DWORD size = static_cast<DWORD>(::SendMessageW(toolbar, TB_GETBUTTONSIZE, 0, 0));
    // The low word holds the button width and the high word the height that every button shares.
    return HIWORD(size);
}

void IconToolBar::SizeToButtons() const
{
    if (!toolbar)
        return;
    ::SetWindowPos(toolbar, nullptr, 0, 0, GetButtonsWidth(), GetButtonsHeight(),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
