// The base of the option pages: translates the page and its tab when it opens, fills the controls from the
// members through the exchange map, and forces WS_CLIPCHILDREN; the controls keep their resource places. A page
// has no icon, no stored place and no OK or Cancel of its own: the sheet asks it through OnApply and friends
// (kit/PropertySheet.h), which the page declares. Leaving the page (another tab, OK, Apply) reads its controls
// (CommitControls): a field that cannot take what it holds is named in a box with what it takes, gets the
// focus, and the sheet stays on the page.
//
//     class CPlanOptionsPage : public CQuorPropertyPageImpl<CPlanOptionsPage> {
//     public:
//         enum { IDD = IDD_OPTIONS_PLAN };
//         BEGIN_MSG_MAP(CPlanOptionsPage)
//             COMMAND_HANDLER(IDC_DAY_BEGIN, EN_CHANGE, OnChanged)
//             CHAIN_MSG_MAP(CQuorPropertyPageImpl<CPlanOptionsPage>)   // last
//         END_MSG_MAP()
//         BEGIN_DDX_MAP(CPlanOptionsPage)
//             DDX_DOUBLE(IDC_REGULAR_HOURS, regularHours, 0, 24)
//         END_DDX_MAP()
//         bool OnApply() { Options::SetRegularHours(regularHours); return true; }   // after the page was left
//     };
//
//     kit::PropertySheetDialog sheet(title);
//     sheet.AddPage(planPage.Page());               // the tab shows the translated caption of the page's resource
//     sheet.DoModal(frame);
#pragma once
#include <windows.h>
#include <string>
#include "core/Resource.h"
#include "core/Translator.h"
#include "kit/DialogResize.h"
#include "kit/PropertySheet.h"
#include "kit/Resources.h"
#include "ui/CWinDataExchangeEx.h"

template <class T>
class CQuorPropertyPageImpl : public kit::PropertyPageImpl<T>,
                              public kit::DialogResize<T>,
                              public CWinDataExchangeEx<T> {
public:
    // The page to hand to a sheet, its tab titled with the translation of its resource caption (the caption
    // itself when it has none).
    HPROPSHEETPAGE Page()
    {
        LPCWSTR resource = MAKEINTRESOURCEW(T::IDD);
        std::wstring caption = kit::DialogCaption(resource);
        EString translated = Resource::Translate(caption.c_str());
        m_tabTitle = translated.IsEmpty() ? caption : std::wstring(translated);
        return this->MakePage(resource, m_tabTitle.empty() ? nullptr : m_tabTitle.c_str());
    }

    // The controls keep their resource places.
    static const kit::ResizeEntry* GetDlgResizeMap(size_t& count)
    {
        count = 0;
        return nullptr;
    }

    // The sheet asks before the page is left, and before OK and Apply.
    bool OnKillActive() { return this->CommitControls(); }

    BEGIN_MSG_MAP(CQuorPropertyPageImpl)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        CHAIN_MSG_MAP(kit::PropertyPageImpl<T>)
    END_MSG_MAP()

    LRESULT OnInitDialog(kit::Msg&)
    {
        Translator::TranslateWindow(this->m_hWnd);
        static_cast<T*>(this)->DoDataExchange(false);
        this->DlgResize_Init(false, true, WS_CLIPCHILDREN);
        return TRUE;
    }

private:
    std::wstring m_tabTitle;
};
