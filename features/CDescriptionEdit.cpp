#include "features/CDescriptionEdit.h"

#include "core/Options.h"
#include "model/DateHelpers.h"

namespace {

bool IsDown(int key)
{
    return (::GetKeyState(key) & 0x8000) != 0;
}

} // namespace

EString CDescriptionEdit::ShortcutText(UINT key) const
{
    double now = clock ? clock() : GetCurrentDateTime();
    bool longDate = Options::GetIsLongDateFormat() != 0;
    switch (key) {
    case 'D':
        return FormatLocaleDate(now, longDate);
    case 'T':
        return FormatLocaleTime(now);
    case 'F':
        return FormatLocaleDate(now, longDate) + L" " + FormatLocaleTime(now);
    default:
        return EString();
    }
}

LRESULT CDescriptionEdit::OnKeyDown(kit::Msg& m)
{
    m_shortcut = 0;
    // The state of the keys as they were when this key was pressed (not as they are now).
    if (!IsDown(VK_CONTROL) || IsDown(VK_MENU)) {
        m.handled = false;
        return 0;
    }
    EString text = ShortcutText(static_cast<UINT>(m.wParam));
    if (text.IsEmpty()) {
        m.handled = false;
        return 0;
    }
    ::SendMessageW(m_hWnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    m_shortcut = 1;
    return 0;
}

LRESULT CDescriptionEdit::OnChar(kit::Msg& m)
{
    if (m_shortcut) {
        // The one character the shortcut made; what follows is typed as usual.
        m_shortcut = 0;
        return 0;
    }
    m.handled = false;
    return 0;
}
