/*
 * Keeps one table of command states, found by id in a vector, and copies them to registered
 * toolbars, status bars and popup menus. The setters change only the table and flag changed texts
 * as dirty. The UIUpdate calls push the table out, writing only what differs or has changed.
 * CUpdateUIEx feeds state records that arrive at run time into the same table, adding a command as
 * dynamic the first time it is seen.
 */
#include "kit/UpdateUI.h"
#include <commctrl.h>
#include <algorithm>

namespace kit {

UpdateUI::Element& UpdateUI::UIAddElement(UINT id, unsigned types, bool dynamic)
{
    // An existing id keeps its dynamic flag and only gains kinds, so ids stay unique and the first
    // match UIFind returns is the only one.
    if (Element* existing = UIFind(id)) {
        existing->types |= types;
        return *existing;
    }
    Element element;
    element.id = id;
    element.types = types;
    element.dynamic = dynamic;
    m_elements.push_back(element);
    // The reference lasts only until the next element is added, because the vector may then move
    // its contents.
    return m_elements.back();
}

UpdateUI::Element* UpdateUI::UIFind(UINT id)
{
    for (Element& element : m_elements)
        if (element.id == id)
            return &element;
    return nullptr;
}

const UpdateUI::Element* UpdateUI::UIFind(UINT id) const
{
    return const_cast<UpdateUI*>(this)->UIFind(id);
}

bool UpdateUI::UIEnable(UINT id, bool enable)
{
    Element* element = UIFind(id);
    if (!element)
        return false;
    element->enabled = enable;
    return true;
}

bool UpdateUI::UISetCheck(UINT id, int check)
{
    Element* element = UIFind(id);
    if (!element)
        return false;
    // Values other than 1 or 2 clear the check: 3 or -1 store 0.
    element->check = (check == 1 || check == 2) ? check : 0;
    return true;
}

bool UpdateUI::UISetText(UINT id, const std::wstring& text)
{
    Element* element = UIFind(id);
    if (!element)
        return false;
    // The first text always counts as a change, even an empty one, so it still reaches the status
    // bar.
    if (!element->hasText || element->text != text) {
        element->text = text;
        element->hasText = true;
        element->textDirty = true;
    }
    return true;
}

bool UpdateUI::UIGetEnabled(UINT id) const
{
    const Element* element = UIFind(id);
    return element && element->enabled;
}

int UpdateUI::UIGetCheck(UINT id) const
{
    const Element* element = UIFind(id);
    return element ? element->check : 0;
}

void UpdateUI::UIDisableDynamic()
{
    for (Element& element : m_elements)
        if (element.dynamic)
            element.enabled = false;
}

void UpdateUI::UIAddToolBar(HWND toolbar)
{
    if (toolbar && std::find(m_toolbars.begin(), m_toolbars.end(), toolbar) == m_toolbars.end())
        m_toolbars.push_back(toolbar);
}

void UpdateUI::UIAddStatusBar(HWND statusBar)
{
    if (statusBar && std::find(m_statusBars.begin(), m_statusBars.end(), statusBar) == m_statusBars.end())
        m_statusBars.push_back(statusBar);
    // Every text is flagged so that the next UIUpdateStatusBar writes all the panes to the new
    // bar.
    for (Element& element : m_elements)
        if (element.hasText)
            element.textDirty = true;
}

void UpdateUI::UIUpdateToolBar()
{
    m_toolbars.erase(std::remove_if(m_toolbars.begin(), m_toolbars.end(), [](HWND h) { return !::IsWindow(h); }),
                     m_toolbars.end());
    for (HWND toolbar : m_toolbars) {
        for (const Element& element : m_elements) {
            if (!(element.types & kUIToolBar))
                continue;
            LRESULT state = ::SendMessageW(toolbar, TB_GETSTATE, element.id, 0);
            // TB_GETSTATE answers -1 when this bar has no button with the id, so each bar gets
            // only its own commands.
            if (state == -1)
                continue;
            // Other bits, such as hidden or pressed, are kept. For example, an enabled element
            // with check 0 on a button showing enabled and checked gives enabled alone, so one
            // TB_SETSTATE follows.
            LRESULT wanted = state & ~(TBSTATE_ENABLED | TBSTATE_CHECKED | TBSTATE_INDETERMINATE);
            if (element.enabled)
                wanted |= TBSTATE_ENABLED;
            if (element.check == 1)
                wanted |= TBSTATE_CHECKED;
            else if (element.check == 2)
                wanted |= TBSTATE_INDETERMINATE;
            if (wanted != state)
                ::SendMessageW(toolbar, TB_SETSTATE, element.id, MAKELPARAM(wanted, 0));
        }
    }
}

void UpdateUI::UIUpdateStatusBar()
{
    for (Element& element : m_elements) {
        if (!(element.types & kUIStatusBar) || !element.textDirty)
            continue;
        for (HWND statusBar : m_statusBars)
            if (::IsWindow(statusBar))
                ::SendMessageW(statusBar, SB_SETTEXTW, element.id, reinterpret_cast<LPARAM>(element.text.c_str()));
        // The flag clears even when no bar is registered; UIAddStatusBar sets it again for a bar
        // added later.
        element.textDirty = false;
    }
}

void UpdateUI::UIUpdateMenu(HMENU menu) const
{
    if (!menu || !::IsMenu(menu))
        return;
    int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STATE | MIIM_FTYPE;
        // Items are read by position, and popups and separators carry no command state, so they
        // are passed over.
        if (!::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info) || info.hSubMenu ||
            (info.fType & MFT_SEPARATOR))
            continue;
        const Element* element = UIFind(info.wID);
        if (!element || !(element->types & kUIMenuPopup))
            continue;
        UINT state = info.fState & ~(MFS_DISABLED | MFS_CHECKED);
        if (!element->enabled)
            state |= MFS_DISABLED;
        // Menus have no indeterminate mark, so check 2 also shows as checked.
        if (element->check)
            state |= MFS_CHECKED;
        if (state != info.fState) {
            info.fMask = MIIM_STATE;
            info.fState = state;
            ::SetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        }
    }
}

LRESULT UpdateUI::OnInitMenuPopup(Msg& m)
{
    // A nonzero high word marks the window menu, which is left alone.
    if (!HIWORD(m.lParam))
        UIUpdateMenu(reinterpret_cast<HMENU>(m.wParam));
    // The message is left unhandled so that whatever else handles WM_INITMENUPOPUP still sees it.
    m.handled = false;
    return 0;
}

void CUpdateUIEx::ApplyState(const CommandUIState& state)
{
    UINT id = static_cast<UINT>(state.commandId);
    // A command first reported here joins for menus and toolbars as dynamic, so UIDisableDynamic
    // can turn it off later; a known one keeps its kinds and flag.
    if (!UIFind(id))
        UIAddElement(id, kUIMenuPopup | kUIToolBar, true);
    UISetCheck(id, state.check);
    UIEnable(id, state.enabled != 0);
}

LRESULT CUpdateUIEx::OnCommandState(Msg& m)
{
    if (m.lParam)
        ApplyState(*reinterpret_cast<const CommandUIState*>(m.lParam));
    return 0;
}

LRESULT CUpdateUIEx::OnUpdatePopup(Msg& m)
{
    UIUpdateMenu(reinterpret_cast<HMENU>(m.wParam));
    return 0;
}

LRESULT CUpdateUIEx::OnAddToolBar(Msg& m)
{
    UIAddToolBar(reinterpret_cast<HWND>(m.wParam));
    return 0;
}

LRESULT CUpdateUIEx::OnDisableDynamic(Msg&)
{
    UIDisableDynamic();
    return 0;
}

} // namespace kit
