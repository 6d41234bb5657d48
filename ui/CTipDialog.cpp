/*
 * Runs the tip of the day: the constructor loads the start-up option into the check box member,
 * opening puts the panel where the placeholder was and shows a first tip, Next replaces it, and
 * Close writes the check box back.
 */
#include "ui/CTipDialog.h"
#include "core/Options.h"
#include "ui/TipReader.h"

CTipDialog::CTipDialog() : showOnStartup(Options::GetShowTipOnSturtup())
{
    restorePlacement = false;
}

EString CTipDialog::GetNextTip()
{
    return TipReader().GetNextTip();
}

LRESULT CTipDialog::OnInitDialog(kit::Msg& m)
{
    // The panel takes the placeholder's place.
    if (HWND placeholder = ::GetDlgItem(m_hWnd, IDC_TIP_PANEL)) {
        RECT place{};
        ::GetWindowRect(placeholder, &place);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
        ::DestroyWindow(placeholder);
        infoFrame.Create(m_hWnd, &place);
    }
    infoFrame.SetTip(GetNextTip());
    // Left unhandled so that the base still translates, fills the check box and shows the dialog.
    m.handled = false;
    return 0;
}

void CTipDialog::OnNext()
{
    infoFrame.SetTip(GetNextTip());
}

bool CTipDialog::OnOKSaved()
{
    Options::SetShowTipOnSturtup(showOnStartup);
    return true;
}
