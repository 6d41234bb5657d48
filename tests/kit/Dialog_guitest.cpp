// Dialogs on the test display, from in-memory templates: modal and modeless runs, the exchange map, and
// controls that follow a resized dialog.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "kit/DataExchange.h"
#include "kit/Dialog.h"
#include "kit/DialogResize.h"

namespace {

// Builds a DLGTEMPLATE with its items in memory.
class TemplateBuilder {
public:
    TemplateBuilder(DWORD style, short cx, short cy, const wchar_t* title)
    {
        Add32(style | DS_SETFONT);
        Add32(0);
        m_countAt = m_words.size();
        Add16(0);
        Add16(10), Add16(10), Add16(static_cast<WORD>(cx)), Add16(static_cast<WORD>(cy));
        Add16(0);
        Add16(0);
        AddText(title);
        Add16(8);
        AddText(L"MS Shell Dlg");
    }
    // classAtom: 0x80 button, 0x81 edit, 0x82 static.
    void Item(WORD classAtom, WORD id, DWORD style, short x, short y, short cx, short cy, const wchar_t* text)
    {
        if (m_words.size() % 2)
            Add16(0);
        Add32(style | WS_CHILD | WS_VISIBLE);
        Add32(0);
        Add16(static_cast<WORD>(x)), Add16(static_cast<WORD>(y)), Add16(static_cast<WORD>(cx)),
            Add16(static_cast<WORD>(cy));
        Add16(id);
        Add16(0xFFFF);
        Add16(classAtom);
        AddText(text);
        Add16(0);
        ++m_words[m_countAt];
    }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

private:
    void Add16(WORD w) { m_words.push_back(w); }
    void Add32(DWORD d)
    {
        Add16(LOWORD(d));
        Add16(HIWORD(d));
    }
    void AddText(const wchar_t* text)
    {
        for (const wchar_t* p = text; *p; ++p)
            Add16(static_cast<WORD>(*p));
        Add16(0);
    }
    std::vector<WORD> m_words;
    size_t m_countAt = 0;
};

enum : WORD { kName = 100, kDone = 101, kRadio1 = 102, kRadio2 = 103, kRadio3 = 104, kDays = 105, kNotes = 106 };
constexpr UINT kDrive = WM_APP + 7;

TemplateBuilder MakeTemplate(DWORD extraStyle = 0)
{
    TemplateBuilder t(WS_POPUP | WS_CAPTION | WS_SYSMENU | extraStyle, 200, 140, L"Exchange");
    t.Item(0x81, kName, ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, 5, 5, 120, 12, L"");
    t.Item(0x80, kDone, BS_AUTO3STATE | WS_TABSTOP, 5, 20, 80, 10, L"Done");
    t.Item(0x80, kRadio1, BS_AUTORADIOBUTTON | WS_GROUP, 5, 35, 50, 10, L"One");
    t.Item(0x80, kRadio2, BS_AUTORADIOBUTTON, 60, 35, 50, 10, L"Two");
    t.Item(0x80, kRadio3, BS_AUTORADIOBUTTON, 115, 35, 50, 10, L"Three");
    t.Item(0x81, kDays, WS_TABSTOP | WS_BORDER | WS_GROUP, 5, 50, 40, 12, L"");
    t.Item(0x81, kNotes, ES_MULTILINE | WS_BORDER, 5, 65, 190, 50, L"");
    t.Item(0x80, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 90, 120, 50, 14, L"OK");
    t.Item(0x80, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 145, 120, 50, 14, L"Cancel");
    return t;
}

class ExchangeDialog : public kit::DialogImpl<ExchangeDialog>,
                       public kit::DataExchange<ExchangeDialog>,
                       public kit::DialogResize<ExchangeDialog> {
public:
    BEGIN_MSG_MAP(ExchangeDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        MESSAGE_HANDLER(kDrive, OnDrive)
        COMMAND_ID_HANDLER(IDOK, OnOK)
        COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
        CHAIN_MSG_MAP(kit::DialogResize<ExchangeDialog>)
    END_MSG_MAP()

    BEGIN_DDX_MAP(ExchangeDialog)
        DDX_TEXT_LEN(kName, name, 10)
        DDX_CHECK(kDone, done)
        DDX_RADIO(kRadio1, choice)
        DDX_INT_RANGE(kDays, days, -10, 100)
        DDX_ENTRY(kNotes, Nested())
    END_DDX_MAP()

    BEGIN_DLGRESIZE_MAP(ExchangeDialog)
        DLGRESIZE_CONTROL(kName, kit::kSizeX)
        DLGRESIZE_CONTROL(kNotes, kit::kSizeX | kit::kSizeY)
        DLGRESIZE_CONTROL(IDOK, kit::kMoveX | kit::kMoveY)
    END_DLGRESIZE_MAP()

    LRESULT OnInitDialog(kit::Msg& m)
    {
        initParam = m.lParam;
        loadResult = DoDataExchange(false);
        DlgResize_Init(false);
        if (drive)
            PostMessageW(m_hWnd, kDrive, 0, 0);
        return TRUE;
    }
    LRESULT OnDrive(kit::Msg&)
    {
        drive(*this);
        return 0;
    }
    void OnOK()
    {
        HWND focusBefore = GetFocus();
        saveResult = checked ? SaveControlsChecked() : DoDataExchange(true);
        focusKept = GetFocus() == focusBefore;
        refused = RefusedControl();
        rule = RefusedRule();
        // What a load after the save shows.
        DoDataExchange(false);
        daysShown = kit::ddx::GetText(m_hWnd, kDays);
        EndDialog(IDOK);
    }
    void OnCancel() { EndDialog(IDCANCEL); }
    bool Nested()
    {
        nestedResult = DoDataExchange(true);
        return true;
    }

    std::wstring name = L"Ann";
    int done = 5;
    int choice = 1;
    int days = 7;
    LPARAM initParam = 0;
    bool loadResult = false;
    bool saveResult = true;
    bool nestedResult = true;
    bool checked = false;
    bool focusKept = false;
    UINT refused = 0;
    kit::FieldRule rule;
    std::wstring daysShown;
    void (*drive)(ExchangeDialog&) = nullptr;
};

void SetItemText(HWND dialog, int id, const wchar_t* text)
{
    SetDlgItemTextW(dialog, id, text);
}

TEST(DialogGui, ModalRunLoadsTheControlsAndOkReadsThemBack)
{
    TemplateBuilder t = MakeTemplate();
    ExchangeDialog dialog;
    dialog.drive = [](ExchangeDialog& d) {
        EXPECT_EQ(kit::ddx::GetText(d, kName), L"Ann");
        EXPECT_EQ(SendDlgItemMessageW(d, kDone, BM_GETCHECK, 0, 0), BST_UNCHECKED) << "5 shows as clear";
        EXPECT_EQ(SendDlgItemMessageW(d, kRadio2, BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_EQ(kit::ddx::GetText(d, kDays), L"7");
        SetItemText(d, kName, L"Bob");
        SendDlgItemMessageW(d, kDone, BM_SETCHECK, BST_INDETERMINATE, 0);
        SendDlgItemMessageW(d, kRadio2, BM_SETCHECK, BST_UNCHECKED, 0);
        SendDlgItemMessageW(d, kRadio3, BM_SETCHECK, BST_CHECKED, 0);
        SetItemText(d, kDays, L"-3");
        SendMessageW(d, WM_COMMAND, IDOK, 0);
    };
    EXPECT_EQ(dialog.DoModalIndirect(t.Get(), nullptr, 1234), IDOK);
    EXPECT_EQ(dialog.initParam, 1234);
    EXPECT_TRUE(dialog.loadResult);
    EXPECT_TRUE(dialog.saveResult);
    EXPECT_FALSE(dialog.nestedResult) << "a nested exchange answers false";
    EXPECT_EQ(dialog.name, L"Bob");
    EXPECT_EQ(dialog.done, 2);
    EXPECT_EQ(dialog.choice, 2);
    EXPECT_EQ(dialog.days, -3);
    EXPECT_EQ(dialog.m_hWnd, nullptr) << "the window is gone after the modal run";
}

// What the fields cannot take: a checked save (the user's last word) stops at the first such field and names it
// with what it takes; a plain save (the dialog's own re-reading) goes on, and the load after it leaves the text
// the user typed where the member kept its value. Neither beeps or moves the focus: saying why is the dialog's.
TEST(DialogGui, ACheckedSaveNamesTheFirstRefusedFieldAPlainOneGoesOn)
{
    using Kind = kit::FieldRule::Kind;
    struct Case {
        const wchar_t* nameText;
        const wchar_t* daysText;
        std::wstring name;
        int daysChecked; // the member after a checked save (7: not read or not taken)
        int daysPlain;
        int doneChecked; // the check box as a checked save leaves it (5: not read)
        UINT refused;
        Kind kind;
        std::wstring daysShown; // after a plain save and a load
    } cases[] = {
        // A text over its limit is kept in full; the checked save stops there (the check box is not read).
        {L"Bartholomew", L"3", L"Bartholomew", 7, 3, 5, kName, Kind::kText, L"3"},
        // A number out of range is stored.
        {L"Cy", L"101", L"Cy", 101, 101, 1, kDays, Kind::kWholeNumber, L"101"},
        // No number at all, or one too large for the member: the member keeps its value, the field what was typed.
        {L"Di", L"abc", L"Di", 7, 7, 1, kDays, Kind::kWholeNumber, L"abc"},
        {L"Ed", L"3000000000", L"Ed", 7, 7, 1, kDays, Kind::kWholeNumber, L"3000000000"},
    };
    TemplateBuilder t = MakeTemplate();
    for (const Case& c : cases) {
        static const Case* current;
        current = &c;
        SCOPED_TRACE(c.nameText);
        for (bool checked : {true, false}) {
            ExchangeDialog dialog;
            dialog.checked = checked;
            dialog.drive = [](ExchangeDialog& d) {
                SetItemText(d, kName, current->nameText);
                SetItemText(d, kDays, current->daysText);
                SendDlgItemMessageW(d, kDone, BM_SETCHECK, BST_CHECKED, 0);
                SetFocus(GetDlgItem(d, kNotes));
                SendMessageW(d, WM_COMMAND, IDOK, 0);
            };
            ASSERT_EQ(dialog.DoModalIndirect(t.Get(), nullptr, 0), IDOK);
            EXPECT_TRUE(dialog.focusKept);
            EXPECT_EQ(dialog.name, c.name);
            EXPECT_EQ(dialog.days, checked ? c.daysChecked : c.daysPlain);
            if (checked) {
                EXPECT_FALSE(dialog.saveResult);
                EXPECT_EQ(dialog.done, c.doneChecked);
                EXPECT_EQ(dialog.refused, c.refused);
                EXPECT_EQ(dialog.rule.kind, c.kind);
            } else {
                EXPECT_TRUE(dialog.saveResult) << "a plain save goes on";
                EXPECT_EQ(dialog.done, 1);
                EXPECT_EQ(dialog.refused, 0u);
                EXPECT_EQ(dialog.daysShown, c.daysShown);
            }
        }
    }

    // What the refusal says: the limit of the text, the range of the number.
    ExchangeDialog dialog;
    dialog.checked = true;
    dialog.drive = [](ExchangeDialog& d) {
        SetItemText(d, kName, L"Bartholomew");
        SendMessageW(d, WM_COMMAND, IDOK, 0);
    };
    ASSERT_EQ(dialog.DoModalIndirect(t.Get(), nullptr, 0), IDOK);
    EXPECT_EQ(dialog.rule.maxLength, 10u);
    dialog.drive = [](ExchangeDialog& d) {
        SetItemText(d, kDays, L"-11");
        SendMessageW(d, WM_COMMAND, IDOK, 0);
    };
    ASSERT_EQ(dialog.DoModalIndirect(t.Get(), nullptr, 0), IDOK);
    EXPECT_TRUE(dialog.rule.ranged);
    EXPECT_EQ(dialog.rule.min, -10);
    EXPECT_EQ(dialog.rule.max, 100);
}

// The text a plain save could not take stays only while its member is as that save left it.
TEST(DialogGui, AnUntakenTextGivesWayToAMemberThatChanged)
{
    TemplateBuilder t = MakeTemplate();
    ExchangeDialog dialog;
    ASSERT_NE(dialog.CreateIndirect(t.Get(), nullptr, 0), nullptr);
    SetItemText(dialog, kDays, L"soon");
    EXPECT_TRUE(dialog.DoDataExchange(true));
    dialog.days = 12;
    dialog.DoDataExchange(false);
    EXPECT_EQ(kit::ddx::GetText(dialog, kDays), L"12");

    SetItemText(dialog, kDays, L"soon");
    EXPECT_TRUE(dialog.DoDataExchange(true));
    dialog.DoDataExchange(false);
    EXPECT_EQ(kit::ddx::GetText(dialog, kDays), L"soon");
    // Kept by one load: one that follows no save shows the member.
    dialog.DoDataExchange(false);
    EXPECT_EQ(kit::ddx::GetText(dialog, kDays), L"12");
    dialog.Destroy();
}

TEST(DialogGui, ResizedDialogMovesAndStretchesTheMappedControlsOnly)
{
    TemplateBuilder t = MakeTemplate(WS_THICKFRAME);
    ExchangeDialog dialog;
    ASSERT_NE(dialog.CreateIndirect(t.Get(), nullptr, 0), nullptr);
    auto rectOf = [&](int id) { return kit::Window(GetDlgItem(dialog, id)).RectInParent(); };
    RECT name0 = rectOf(kName), notes0 = rectOf(kNotes), ok0 = rectOf(IDOK), days0 = rectOf(kDays);
    RECT window = dialog.WindowRect();
    SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left + 60, window.bottom - window.top + 40,
                 SWP_NOMOVE | SWP_NOZORDER);
    RECT name1 = rectOf(kName), notes1 = rectOf(kNotes), ok1 = rectOf(IDOK), days1 = rectOf(kDays);
    EXPECT_EQ(name1.right - name0.right, 60);
    EXPECT_EQ(name1.left, name0.left);
    EXPECT_EQ(name1.bottom, name0.bottom);
    EXPECT_EQ(notes1.right - notes0.right, 60);
    EXPECT_EQ(notes1.bottom - notes0.bottom, 40);
    EXPECT_EQ(ok1.left - ok0.left, 60);
    EXPECT_EQ(ok1.top - ok0.top, 40);
    EXPECT_EQ(ok1.right - ok1.left, ok0.right - ok0.left);
    EXPECT_TRUE(EqualRect(&days1, &days0)) << "a control not in the map stays";

    // The starting size is the smallest the user can make it.
    MINMAXINFO info{};
    SendMessageW(dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, window.right - window.left);
    EXPECT_EQ(info.ptMinTrackSize.y, window.bottom - window.top);
    EXPECT_TRUE(dialog.Style() & WS_CLIPCHILDREN);

    // A modeless dialog handles its own keys through IsDialogMessage and goes with DestroyWindow.
    MSG tab{GetDlgItem(dialog, kName), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_TRUE(dialog.IsDialogMessage(&tab));
    HWND hwnd = dialog;
    dialog.Destroy();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

} // namespace
