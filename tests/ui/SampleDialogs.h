// Small dialogs on the dialog base, on the test-only resources of TestDialogs_guitest.rc, and what the tests
// share to run them: the translations of their keys and the registry values of their places.
#pragma once
#include <windows.h>
#include <string>
#include "core/DateTime.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "kit/ComboBox.h"
#include "ui/CQuorDialogImpl.h"
#include "ui/CQuorPropertyPageImpl.h"
#include "tests/ui/TestDialogs.h"

namespace samples {

// Every key of the test dialogs, so a screenshot shows texts, not keys.
inline void LoadTranslations()
{
    TranslationTable.Clear();
    TranslationTable.Parse(L"TestExchangeCaption=Exchange sample\nTestNameLabel=Name\nTestCountLabel=Count (1-100)\n"
                           L"TestDueLabel=Due\nTestHoursLabel=Hours\nTestStartLabel=Start\nTestColorLabel=Colour\n"
                           L"TestPeriodLabel=Period\nTestLanguageLabel=Language\n"
                           L"TestPlacementCaption=Placement sample\nTestPlacementLabel=Move me, then close me.\n"
                           L"TestPageCaption=Sample page\nTestDoneLabel=Done\nOK=OK\nCancel=Cancel\n");
}

// The stored rectangle of a dialog name; all zero when nothing is stored.
inline RECT StoredPlacement(const wchar_t* name)
{
    return RECT{Options::GetKeyDword(name, L"Left", 0), Options::GetKeyDword(name, L"Top", 0),
                Options::GetKeyDword(name, L"Right", 0), Options::GetKeyDword(name, L"Bottom", 0)};
}
inline bool HasStoredPlacement(const wchar_t* name)
{
    return Options::GetKeyDword(name, L"Left", -12345) != -12345;
}
inline void ForgetPlacement(const wchar_t* name)
{
    RegDeleteTreeW(HKEY_CURRENT_USER, Options::GetKeyPath(name).c_str());
}

// Every kind of exchange, in this order: a limited text, a whole number 1..100, a picker that may hold no date,
// hours 0..24, a start time, a colour, a combo box's index and another's item data.
class ExchangeSample : public CQuorDialogImpl<ExchangeSample> {
public:
    enum { IDD = IDD_TEST_EXCHANGE };
    const wchar_t* GetDialogName() const override { return L"TestExchangeSample"; }

    BEGIN_MSG_MAP(ExchangeSample)
        MESSAGE_HANDLER(WM_INITDIALOG, OnOpen)
        COMMAND_HANDLER(IDOK, BN_CLICKED, OnOKPressed)
        CHAIN_MSG_MAP(CQuorDialogImpl<ExchangeSample>)
    END_MSG_MAP()

    BEGIN_DDX_MAP(ExchangeSample)
        DDX_ENTRY(IDC_TEST_LABEL, Nested())
        DDX_TEXT_LEN(IDC_TEST_NAME, name, 200)
        DDX_INT_RANGE(IDC_TEST_COUNT, count, 1, 100)
        DDX_DATETIME(IDC_TEST_DUE, due)
        DDX_DOUBLE(IDC_TEST_HOURS, hours, 0, 24)
        DDX_TIME_TEXT(IDC_TEST_START, start, false)
        DDX_COLOR(IDC_TEST_COLOR, color)
        DDX_COMBO_INDEX(IDC_TEST_PERIOD, period)
        DDX_COMBO_ITEM_DATA(IDC_TEST_LANGUAGE, language)
    END_DDX_MAP()

    BEGIN_DLGRESIZE_MAP(ExchangeSample)
        DLGRESIZE_CONTROL(IDC_TEST_NAME, kit::kSizeX)
        DLGRESIZE_CONTROL(IDOK, kit::kMoveX | kit::kMoveY)
        DLGRESIZE_CONTROL(IDCANCEL, kit::kMoveX | kit::kMoveY)
    END_DLGRESIZE_MAP()

    // Filled before the base's exchange selects in them.
    LRESULT OnOpen(kit::Msg& m)
    {
        kit::ComboBox periodBox(GetDlgItem(m_hWnd, IDC_TEST_PERIOD));
        for (const wchar_t* text : {L"Day", L"Week", L"Month"})
            periodBox.AddString(text);
        kit::ComboBox languageBox(GetDlgItem(m_hWnd, IDC_TEST_LANGUAGE));
        languageBox.AddString(L"Automatic", 0);
        languageBox.AddString(L"English", 9);
        languageBox.AddString(L"German", 7);
        languageBox.AddString(L"German again", 7);
        languageBox.SetSelection(preselectedLanguage);
        m.handled = false;
        return 0;
    }
    LRESULT OnOKPressed(kit::Msg& m)
    {
        ++okPresses;
        m.handled = false;
        return 0;
    }
    bool OnOKSaved()
    {
        ++okSaved;
        return acceptSaved;
    }
    // Runs inside the exchange before every other entry: a nested exchange, either way, must neither read nor
    // write anything.
    bool Nested()
    {
        if (probeNested) {
            name = L"set by the probe";
            nestedLoad = DoDataExchange(false);
            nameShownAfterNestedLoad = kit::ddx::GetText(m_hWnd, IDC_TEST_NAME);
            nestedSave = DoDataExchange(true);
            nameAfterNestedSave = name;
        }
        return true;
    }

    std::wstring name = L"Ann";
    int count = 7;
    DateTime due = DateTime(2024, 3, 15, 0, 0, 0);
    double hours = 7.5;
    DateTime start = DateTime(1899, 12, 30, 9, 30, 0);
    COLORREF color = RGB(0, 255, 0);
    int period = 1;
    int language = 9;

    int preselectedLanguage = -1;
    bool acceptSaved = true;
    int okPresses = 0;
    int okSaved = 0;
    bool probeNested = false;
    bool nestedLoad = true;
    bool nestedSave = true;
    std::wstring nameShownAfterNestedLoad;
    std::wstring nameAfterNestedSave;
};

// A dialog with nothing to exchange, named by its test, that notes where it was at each step of opening.
class PlacementSample : public CQuorDialogImpl<PlacementSample> {
public:
    enum { IDD = IDD_TEST_PLACEMENT };
    explicit PlacementSample(const wchar_t* name) : m_name(name) {}
    const wchar_t* GetDialogName() const override { return m_name; }

    BEGIN_MSG_MAP(PlacementSample)
        MESSAGE_HANDLER(WM_INITDIALOG, OnOpen)
        MESSAGE_HANDLER(UM_RESTORE_PLACEMENT, OnRestoring)
        CHAIN_MSG_MAP(CQuorDialogImpl<PlacementSample>)
    END_MSG_MAP()

    BEGIN_DLGRESIZE_MAP(PlacementSample)
        DLGRESIZE_CONTROL(IDC_TEST_LABEL, kit::kSizeX | kit::kSizeY)
        DLGRESIZE_CONTROL(IDOK, kit::kMoveX | kit::kMoveY)
        DLGRESIZE_CONTROL(IDCANCEL, kit::kMoveX | kit::kMoveY)
    END_DLGRESIZE_MAP()

    LRESULT OnOpen(kit::Msg& m)
    {
        GetWindowRect(m_hWnd, &atOpen);
        m.handled = false;
        return 0;
    }
    LRESULT OnRestoring(kit::Msg& m)
    {
        ++restores;
        GetWindowRect(m_hWnd, &beforeRestore);
        m.handled = false;
        return 0;
    }

    RECT atOpen{};
    RECT beforeRestore{};
    int restores = 0;

private:
    const wchar_t* m_name;
};

// An option page with hours and a check box; applying reads them back.
class SamplePage : public CQuorPropertyPageImpl<SamplePage> {
public:
    enum { IDD = IDD_TEST_PAGE };

    BEGIN_MSG_MAP(SamplePage)
        CHAIN_MSG_MAP(CQuorPropertyPageImpl<SamplePage>)
    END_MSG_MAP()
    BEGIN_DDX_MAP(SamplePage)
        DDX_DOUBLE(IDC_TEST_HOURS, hours, 0, 24)
        DDX_CHECK(IDC_TEST_DONE, done)
    END_DDX_MAP()

    bool OnApply()
    {
        ++applies;
        return DoDataExchange(true);
    }

    double hours = 7.5;
    bool done = false;
    int applies = 0;
};

} // namespace samples
