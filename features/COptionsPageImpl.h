// What the four option pages share: the sheet's apply is all or nothing, the page cannot be left while one of
// its fields holds what it cannot take, and loading the controls does not count as a change.
//
//     class CPlanOptionsPage : public COptionsPageImpl<CPlanOptionsPage> {
//     public:
//         enum { IDD = IDD_OPTIONS_PLAN };
//         BEGIN_MSG_MAP(CPlanOptionsPage)
//             COMMAND_HANDLER(IDC_OPTIONS_DAY_BEGIN, EN_CHANGE, OnChanged)   // marks the page changed
//             CHAIN_MSG_MAP(COptionsPageImpl<CPlanOptionsPage>)              // last
//         END_MSG_MAP()
//         BEGIN_DDX_MAP(CPlanOptionsPage) ... END_DDX_MAP()
//         void OnOpening();       // before the page is translated and loaded: ranges, limits, lists
//         void WriteOptions();    // the members into the settings, once every shown page has saved cleanly
//     };
//
// Leaving a page (another tab, OK, Apply) saves its controls; a field that fails keeps the sheet on the page
// with that field focused. OK and Apply then ask every page that was shown to save its controls before any
// page writes a setting: one that fails is brought to the front with its field focused and nothing is written.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include "ui/CQuorPropertyPageImpl.h"

// One page as the sheet sees it.
class IOptionsPage {
public:
    virtual ~IOptionsPage() = default;
    // Null until the user first shows the page.
    virtual HWND PageWindow() const = 0;
    // Reads every control into the members; false when a field cannot be taken (FailedControl names it).
    virtual bool SaveControls() = 0;
    virtual int FailedControl() const = 0;
};

// The sheet as the pages see it.
class IOptionsPageSet {
public:
    virtual ~IOptionsPageSet() = default;
    // True when every page that was shown saves its controls cleanly; otherwise the first that does not is
    // brought to the front with its failing field focused.
    virtual bool EveryShownPageSaves() = 0;
};

template <class T>
class COptionsPageImpl : public CQuorPropertyPageImpl<T>, public IOptionsPage {
public:
    void JoinSet(IOptionsPageSet* set) { m_set = set; }

    HWND PageWindow() const override { return this->m_hWnd; }
    bool SaveControls() override
    {
        m_failedControl = 0;
        return Self()->DoDataExchange(true);
    }
    int FailedControl() const override { return m_failedControl; }

    // A page with something to prepare before it is loaded, or settings to write, declares its own.
    void OnOpening() {}
    void WriteOptions() {}

    // The exchange's failures: remembered, then the beep and the focus.
    void OnDataExchangeError(UINT id, bool save)
    {
        m_failedControl = static_cast<int>(id);
        CQuorPropertyPageImpl<T>::OnDataExchangeError(id, save);
    }
    void OnDataValidateError(UINT id, bool save)
    {
        m_failedControl = static_cast<int>(id);
        CQuorPropertyPageImpl<T>::OnDataValidateError(id, save);
    }

    // Leaving the page: it stays while a field cannot be taken.
    bool OnKillActive() { return SaveControls(); }

    BEGIN_MSG_MAP(COptionsPageImpl)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        NOTIFY_CODE_HANDLER(PSN_APPLY, OnApplyNotify)
        CHAIN_MSG_MAP(CQuorPropertyPageImpl<T>)
    END_MSG_MAP()

    LRESULT OnInitDialog(kit::Msg& m)
    {
        LoadingScope loading(m_loading);
        Self()->OnOpening();
        return CQuorPropertyPageImpl<T>::OnInitDialog(m);
    }

    // Runs for each shown page in page order; the first one checks every shown page before anything is
    // written, so a failure leaves every setting as it was.
    LRESULT OnApplyNotify(kit::Msg&)
    {
        if (m_set ? !m_set->EveryShownPageSaves() : !SaveControls())
            return PSNRET_INVALID_NOCHANGEPAGE;
        Self()->WriteOptions();
        return PSNRET_NOERROR;
    }

protected:
    T* Self() { return static_cast<T*>(this); }

    // A change the user made enables the sheet's Apply; the page's own loading of its controls does not.
    void OnChanged()
    {
        if (!m_loading)
            this->SetModified();
    }

    // Fills one control from its member (every control with -1) without counting it as a change.
    void LoadControls(UINT controlId = static_cast<UINT>(-1))
    {
        LoadingScope loading(m_loading);
        Self()->DoDataExchange(false, controlId);
    }

    // A field the user leaves is read and shown again as it was taken (a number out of range comes back as
    // the value kept). Only that field: another that cannot be taken would stop a whole exchange before it.
    void TidyField(UINT controlId)
    {
        if (m_loading)
            return;
        Self()->DoDataExchange(true, controlId);
        LoadControls(controlId);
    }

private:
    class LoadingScope {
    public:
        explicit LoadingScope(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
        ~LoadingScope() { m_flag = m_was; }
        LoadingScope(const LoadingScope&) = delete;
        LoadingScope& operator=(const LoadingScope&) = delete;

    private:
        bool& m_flag;
        bool m_was;
    };

    IOptionsPageSet* m_set = nullptr;
    int m_failedControl = 0;
    bool m_loading = false;
};
