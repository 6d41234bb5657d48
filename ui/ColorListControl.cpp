#include "ui/ColorListControl.h"
#include "kit/ListView.h"

ColorListControl::~ColorListControl()
{
    // The image list goes with `icons`; a list still alive must not draw from it afterwards.
    if (IsWindow())
        kit::ListView(m_hWnd).SetImageList(nullptr, LVSIL_SMALL);
}

void ColorListControl::Fill()
{
    kit::ListView list(m_hWnd);
    list.DeleteAllItems();
    for (const ColorItem& item : *items)
        list.InsertItem(list.ItemCount(), item.name, item.data, icons.GetIconIndex(item.color));
}

SIZE ColorListControl::RowsSize() const
{
    kit::ListView list(m_hWnd);
    int count = list.ItemCount();
    std::optional<RECT> first = count > 0 ? list.ItemRect(0) : std::nullopt;
    if (!first)
        return SIZE{0, 0};
    // In a list of this style every row is as wide as the widest name.
    return SIZE{first->right - first->left, count * (first->bottom - first->top)};
}

void ColorListControl::SelectData(int data)
{
    kit::ListView list(m_hWnd);
    std::optional<int> row = list.FindItemByData(data);
    if (!row)
        return;
    list.SelectOnly(*row);
    list.SetItemState(*row, LVIS_FOCUSED, LVIS_FOCUSED);
    list.EnsureVisible(*row);
}

int ColorListControl::SelectedData() const
{
    kit::ListView list(m_hWnd);
    std::optional<int> row = list.FirstSelected();
    return row ? static_cast<int>(list.ItemData(*row)) : -1;
}

void ColorListControl::Choose()
{
    chosen = SelectedData();
    if (notifyWindow)
        ::SendMessageW(notifyWindow, UM_COLOR_CHOSEN, 0, static_cast<LPARAM>(chosen));
}

void ColorListControl::HideDropDown() const
{
    HWND dropDown = ::GetParent(m_hWnd);
    if (dropDown)
        ::ShowWindow(dropDown, SW_HIDE);
}

LRESULT ColorListControl::OnKillFocus(kit::Msg& m)
{
    HideDropDown();
    m.handled = false;
    return 0;
}

LRESULT ColorListControl::OnCreate(kit::Msg& m)
{
    Post(UM_INITIAL_UPDATE);
    m.handled = false;
    return 0;
}

LRESULT ColorListControl::OnInitialUpdate(kit::Msg&)
{
    kit::ListView(m_hWnd).SetImageList(icons.GetImageList(), LVSIL_SMALL);
    return 0;
}

LRESULT ColorListControl::OnClick(kit::Msg& m)
{
    // Only a click on a row chooses: one on the empty space below the rows leaves the list open, whatever
    // the list did with its selection.
    auto* click = m.Notify<NMITEMACTIVATE>();
    if (click->iItem < 0 || !kit::ListView(m_hWnd).HitTest(click->ptAction).OnItem())
        return 0;
    if (kit::ListView(m_hWnd).FirstSelected()) {
        Choose();
        HideDropDown();
    }
    return 0;
}

LRESULT ColorListControl::OnKeyDown(kit::Msg& m)
{
    m.handled = false;
    switch (m.wParam) {
    case VK_RETURN:
    case VK_SPACE:
        if (kit::ListView(m_hWnd).FirstSelected()) {
            Choose();
            HideDropDown();
        }
        break;
    case VK_ESCAPE:
        chosen = -1;
        HideDropDown();
        break;
    default:
        break;
    }
    return 0;
}

LRESULT ColorListControl::OnItemChanged(kit::Msg& m)
{
    auto* change = m.Notify<NMLISTVIEW>();
    if (change->uChanged & LVIF_STATE)
        chosen = SelectedData();
    m.handled = false;
    return 0;
}
