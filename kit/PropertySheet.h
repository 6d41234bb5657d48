// Property sheets and their pages.
//
//     class CPlanOptionsPage : public kit::PropertyPageImpl<CPlanOptionsPage> {
//     public:
//         enum { IDD = IDD_OPTIONS_PLAN };
//         BEGIN_MSG_MAP(CPlanOptionsPage)
//             COMMAND_HANDLER(1019, EN_CHANGE, OnChanged)
//             CHAIN_MSG_MAP(kit::PropertyPageImpl<CPlanOptionsPage>)
//         END_MSG_MAP()
//         bool OnApply();          // answer false to keep the sheet open on this page
//     };
//     kit::PropertySheetDialog sheet(L"Options");
//     sheet.AddPage(page.Page());
//     sheet.DoModal(frame);
//
// A page's window exists only once the user has shown it; the sheet asks only those pages to apply.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include <string>
#include <vector>
#include "kit/Dialog.h"

namespace kit {

class PropertyPageBase : public DialogImplBase {
public:
    // Tells the sheet this page has changes (enables Apply).
    void SetModified(bool changed = true);

    static INT_PTR CALLBACK PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // A page from an in-memory template (the sheet copies it).
    HPROPSHEETPAGE PageFromTemplate(const DLGTEMPLATE* dialogTemplate);

protected:
    // title, when given, is the page's tab text in place of its resource caption.
    HPROPSHEETPAGE MakePage(LPCWSTR resource, const wchar_t* title = nullptr);
};

template <class T>
class PropertyPageImpl : public PropertyPageBase {
public:
    // The page to hand to a sheet (made once per call; the sheet destroys it).
    HPROPSHEETPAGE Page() { return MakePage(MAKEINTRESOURCEW(T::IDD)); }

    // The sheet's questions; a page declares its own to answer differently.
    bool OnApply() { return true; }
    bool OnSetActive() { return true; }
    bool OnKillActive() { return true; }
    void OnReset() {}

    BEGIN_MSG_MAP(PropertyPageImpl)
        NOTIFY_CODE_HANDLER(PSN_APPLY, OnNotifyApply)
        NOTIFY_CODE_HANDLER(PSN_SETACTIVE, OnNotifySetActive)
        NOTIFY_CODE_HANDLER(PSN_KILLACTIVE, OnNotifyKillActive)
        NOTIFY_CODE_HANDLER(PSN_RESET, OnNotifyReset)
    END_MSG_MAP()

    LRESULT OnNotifyApply(Msg&) { return static_cast<T*>(this)->OnApply() ? PSNRET_NOERROR : PSNRET_INVALID; }
    LRESULT OnNotifySetActive(Msg&) { return static_cast<T*>(this)->OnSetActive() ? 0 : -1; }
    LRESULT OnNotifyKillActive(Msg&) { return static_cast<T*>(this)->OnKillActive() ? FALSE : TRUE; }
    LRESULT OnNotifyReset(Msg&)
    {
        static_cast<T*>(this)->OnReset();
        return 0;
    }
};

class PropertySheetDialog {
public:
    explicit PropertySheetDialog(std::wstring title = std::wstring()) : m_title(std::move(title)) {}
    void AddPage(HPROPSHEETPAGE page)
    {
        if (page)
            m_pages.push_back(page);
    }
    // Runs the sheet modally without help buttons; answers what the system sheet answered (1 after OK, 0 after
    // Cancel, -1 on failure).
    INT_PTR DoModal(HWND owner);

private:
    std::wstring m_title;
    std::vector<HPROPSHEETPAGE> m_pages;
};

} // namespace kit
