#include "ui/CPsyColorButton.h"
#include <algorithm>
#include "ui/WindowState.h"

namespace {

// How far the swatch stays inside the button's client area on every side.
constexpr int kSwatchInset = 4;
const wchar_t kBlankName[] = L"Blank";

} // namespace

CPsyColorButton::~CPsyColorButton()
{
    // The swatch shown belongs to an entry, which goes before the window.
    if (IsWindow())
        Send(BM_SETIMAGE, IMAGE_BITMAP, 0);
}

void CPsyColorButton::ClearItems()
{
    // The button must not show a swatch that is about to be freed; SelectData shows a new one.
    if (IsWindow())
        Send(BM_SETIMAGE, IMAGE_BITMAP, 0);
    items.clear();
}

void CPsyColorButton::AddItem(const EString& name, COLORREF color, int data)
{
    RECT client = IsWindow() ? ClientRect() : RECT{0, 0, 0, 0};
    SIZE swatch{std::max<LONG>(1, client.right - client.left - 2 * kSwatchInset),
                std::max<LONG>(1, client.bottom - client.top - 2 * kSwatchInset)};
    items.emplace_back(name, color, data, swatch);
}

ColorItem& CPsyColorButton::FindItem(int data)
{
    for (ColorItem& item : items)
        if (item.data == data)
            return item;
    if (items.empty())
        AddItem(kBlankName, kBlankColor, 0);
    return items.front();
}

void CPsyColorButton::SelectData(int data)
{
    selectedData = data;
    HBITMAP swatch = FindItem(data).GetBitmap();
    if (IsWindow())
        Send(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(swatch));
}

LRESULT CPsyColorButton::OnCreate(kit::Msg& m)
{
    dropDown.Create(m_hWnd, nullptr);
    RECT inside{0, 0, kDropDownWidth - 2, kDropDownHeight - 2};
    list.Create(dropDown, &inside);
    list.notifyWindow = m_hWnd;
    m.handled = false;
    return 0;
}

LRESULT CPsyColorButton::OnCommand(kit::Msg& m)
{
    if (m.Code() != BN_CLICKED || m.Control() != m_hWnd) {
        m.handled = false;
        return 0;
    }
    OnClicked();
    return 0;
}

void CPsyColorButton::OnClicked()
{
    if (!dropDown.IsWindow() || !list.IsWindow())
        return;
    list.Fill();
    RECT button = WindowRect();
    // The list sits one pixel inside the drop-down's client area, which lies inside a one-pixel border.
    const int frame = 2 * (1 + ::GetSystemMetrics(SM_CXBORDER));
    SIZE rows = list.RowsSize();
    int width = std::clamp<int>(rows.cx + frame + 4, button.right - button.left, kDropDownWidth);
    int height = rows.cy > 0 ? std::min<int>(rows.cy + frame + 2, kDropDownHeight) : kDropDownHeight;
    RECT place{button.right - width - 1, button.bottom - 1, button.right - 1, button.bottom + height - 1};
    FitRectToMonitor(place);
    dropDown.SetPos(HWND_TOP, place, SWP_SHOWWINDOW);
    list.Fill();
    // A list of this style may keep a horizontal scroll bar under its rows; the drop-down grows by its height
    // so the rows still stand in one column above it.
    if ((::GetWindowLongPtrW(list, GWL_STYLE) & WS_HSCROLL) && rows.cy > 0) {
        place.bottom = std::min<LONG>(place.bottom + ::GetSystemMetrics(SM_CYHSCROLL), place.top + kDropDownHeight);
        FitRectToMonitor(place);
        dropDown.SetPos(HWND_TOP, place, SWP_SHOWWINDOW);
        list.Fill();
    }
    list.SetFocus();
    list.SelectData(selectedData);
}

LRESULT CPsyColorButton::OnColorChosen(kit::Msg& m)
{
    int data = static_cast<int>(m.lParam);
    SelectData(data);
    HWND parent = ::GetParent(m_hWnd);
    if (parent)
        ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(ControlId(), kColorChosen), reinterpret_cast<LPARAM>(m_hWnd));
    return 0;
}
