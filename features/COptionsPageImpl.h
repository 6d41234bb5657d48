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
// Leaving a page (another tab, OK, Apply) reads its controls (the page base's CommitControls): a field that
// cannot take what it holds is named in a box with what it takes, and the sheet stays on the page with that
// field focused. OK and Apply then ask every page that was shown to read its controls before any page writes a
// setting: one that fails is brought to the front, its field named and focused, and nothing is written.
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
    // Reads every control into the members; false when a field cannot take what it holds.
    virtual bool SaveControls() = 0;
    // Names the field the last SaveControls refused, in a box with what it takes, and gives it the focus.
    virtual void ExplainRefusal() = 0;
};

// The sheet as the pages see it.
class IOptionsPageSet {
public:
    virtual ~IOptionsPageSet() = default;
    // True when every page that was shown saves its controls cleanly; otherwise the first that does not is
    // brought to the front and its refused field named and focused.
    virtual bool EveryShownPageSaves() = 0;
};

template <class T>
class COptionsPageImpl : public CQuorPropertyPageImpl<T>, public IOptionsPage {
public:
    void JoinSet(IOptionsPageSet* set) { m_set = set; }

    HWND PageWindow() const override { return this->m_hWnd; }
    bool SaveControls() override { return this->SaveControlsChecked(); }
    void ExplainRefusal() override { CQuorPropertyPageImpl<T>::ExplainRefusal(); }

    // A page with something to prepare before it is loaded, or settings to write, declares its own.
    void OnOpening() {}
    void WriteOptions() {}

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
        if (m_set ? !m_set->EveryShownPageSaves() : !this->CommitControls())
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

    // A field the user leaves is read and shown again as it was taken ("7,50" comes back as "7.5"); what it
    // cannot take stays as typed, for OK to name. Only that field is read.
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
    bool m_loading = false;
};
