// The access keys of the program's dialogs at work. Each dialog is opened through the real main frame as a user
// opens it, and Alt with a letter is pressed in it through the loop that runs it (the dialog's own, the options
// sheet's, the system's file dialog's, or the program's own for a modeless window): a label's key puts the focus
// on the field after it, a button's clicks it (a check box toggles, a radio button is chosen). In every dialog as
// it shows, no two controls answer one key.
#include <gtest/gtest.h>
#include <windows.h>
#include <prsht.h>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "resources/resource.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/shell/WholeProgram.h"

namespace {

using testing_support::ModalDriver;
using testing_support::PressButton;
using testing_support::PumpUntil;
using testing_support::WindowText;

// The journey plan's (tests/fixtures/JourneyPlan.qrv): the category Work and two of its tasks.
constexpr int kWork = 1;
constexpr int kForms = 12;
constexpr int kReport = 13;

// How long the loop runs between two beats of a dialog's keys: the key's messages are all handled first anyway,
// since the loop hands out a timer only when no other message waits.
constexpr UINT kBeatMs = 60;

// The access key of a control's text as the dialog manager finds it: the character after the first '&' that is
// not part of "&&"; 0 for none.
wchar_t AccessKey(const std::wstring& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&')
            continue;
        if (text[i + 1] != L'&')
            return static_cast<wchar_t>(towupper(text[i + 1]));
        ++i;
    }
    return 0;
}

std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (wchar_t c : text)
        narrow += static_cast<char>(c < 128 ? c : '?');
    return narrow;
}

// No two controls that a window shows (at any depth: the pages of a sheet, the strip in a file dialog) answer one
// access key. As IsDialogMessage looks for them: shown controls that call themselves buttons or static texts.
void ExpectKeysUnique(HWND window, const std::string& where)
{
    std::map<wchar_t, std::wstring> owners;
    std::vector<std::string> shared;
    std::vector<HWND> controls;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&controls));
    for (HWND control : controls) {
        if (!IsWindowVisible(control))
            continue;
        LRESULT code = SendMessageW(control, WM_GETDLGCODE, 0, 0);
        if (!(code & (DLGC_BUTTON | DLGC_STATIC)))
            continue;
        std::wstring text = WindowText(control);
        wchar_t key = AccessKey(text);
        if (!key)
            continue;
        auto owner = owners.find(key);
        if (owner != owners.end())
            shared.push_back("\"" + Narrow(owner->second) + "\" and \"" + Narrow(text) + "\"");
        else
            owners[key] = text;
    }
    for (const std::string& pair : shared)
        ADD_FAILURE() << where << ": " << pair << " share one access key";
    EXPECT_GT(owners.size(), 0u) << where << " shows access keys";
}

// Alt and a key as the keyboard gives them to the window holding the focus: the system key's down and up, which
// the loop's dialog handling translates into the character and matches with the controls' texts.
void PostAltKey(wchar_t key)
{
    HWND target = GetFocus();
    ASSERT_NE(target, nullptr) << "a control holds the focus for Alt+" << static_cast<char>(key);
    UINT vk = static_cast<UINT>(VkKeyScanW(key) & 0xFF);
    UINT scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
    LPARAM alt = static_cast<LPARAM>(1u | (scan << 16) | KF_ALTDOWN << 16);
    PostMessageW(target, WM_SYSKEYDOWN, vk, alt);
    PostMessageW(target, WM_SYSKEYUP, vk, static_cast<LPARAM>(static_cast<UINT>(alt) | 0xC0000000u));
}

bool IsChecked(HWND button)
{
    return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Steps run one after another in a modal loop that the test does not own: each from a thread timer, which the
// loop dispatches only when the messages of the step before have all been handled. Made in a ModalDriver's step,
// then that step returns to the dialog's loop.
class Beats {
public:
    using Beat = std::function<void()>;

    explicit Beats(std::vector<Beat> beats) : m_beats(std::move(beats))
    {
        s_current = this;
        m_timer = SetTimer(nullptr, 0, kBeatMs, OnTimer);
    }
    ~Beats()
    {
        KillTimer(nullptr, m_timer);
        s_current = nullptr;
    }
    Beats(const Beats&) = delete;
    Beats& operator=(const Beats&) = delete;

    bool Finished() const { return m_next >= m_beats.size(); }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        if (s_current && !s_current->Finished())
            s_current->m_beats[s_current->m_next++]();
    }

    static Beats* s_current;
    std::vector<Beat> m_beats;
    size_t m_next = 0;
    UINT_PTR m_timer = 0;
};
Beats* Beats::s_current = nullptr;

// What a key must do to the control it names, found by its ID in the window the controls are in (the dialog, or
// the page a sheet shows).
enum class Effect { kFocus, kToggles, kChosen };

class DialogAccessKeys : public whole_program::WholeProgram {
protected:
    void SetUp() override
    {
        WholeProgram::SetUp();
        Start(Fixture());
    }

    // Where the controls are: the dialog itself, unless a page of it is set.
    HWND Controls() const { return m_page ? m_page() : m_dialog; }

    // Alt+key pressed, then its effect checked on the control: two beats.
    void Press(std::vector<Beats::Beat>& beats, wchar_t key, int id, Effect effect)
    {
        auto before = std::make_shared<bool>(false);
        beats.push_back([=] {
            HWND control = testing_support::FindChildById(Controls(), id);
            *before = IsChecked(control);
            // The focus elsewhere first, so that it has to move.
            if (effect == Effect::kFocus && GetFocus() == control)
                SendMessageW(GetParent(control), WM_NEXTDLGCTL, 0, FALSE);
            PostAltKey(key);
        });
        beats.push_back([=] {
            HWND control = testing_support::FindChildById(Controls(), id);
            ASSERT_NE(control, nullptr) << "control " << id;
            std::string what = std::string("Alt+") + static_cast<char>(key) + " on \"" + Narrow(WindowText(control)) +
                               "\" (" + std::to_string(id) + ")";
            // A key that no control answers opens the window's menu, whose loop would take the next keys.
            GUITHREADINFO thread{};
            thread.cbSize = sizeof(thread);
            if (GetGUIThreadInfo(GetCurrentThreadId(), &thread) && (thread.flags & GUI_INMENUMODE)) {
                EndMenu();
                ADD_FAILURE() << what << ": no control answered the key, the window's menu opened";
            }
            switch (effect) {
            case Effect::kFocus:
                EXPECT_EQ(GetFocus(), control) << what << " puts the focus there; it is on id "
                                               << GetDlgCtrlID(GetFocus());
                break;
            case Effect::kToggles:
                EXPECT_NE(IsChecked(control), *before) << what << " toggles the box";
                break;
            case Effect::kChosen:
                EXPECT_TRUE(IsChecked(control)) << what << " chooses the button";
                break;
            }
        });
    }

    // Press for each row in turn: a dialog's keys as a table.
    struct KeyPress {
        wchar_t key;
        int id;
        Effect effect;
    };
    void Press(std::vector<Beats::Beat>& beats, std::initializer_list<KeyPress> presses)
    {
        for (const KeyPress& press : presses)
            Press(beats, press.key, press.id, press.effect);
    }

    // A check of the dialog as it shows now: its keys unique, and its picture saved as <test>-<name>.png.
    void Look(std::vector<Beats::Beat>& beats, const std::string& name)
    {
        beats.push_back([=] {
            ExpectKeysUnique(m_dialog, name);
            RECT rect{};
            GetWindowRect(m_dialog, &rect);
            testing_support::SavePng(testing_support::GrabScreen(rect),
                                     testing_support::ScreenshotFolder() + L"\\" +
                                         testing_support::CurrentTestName() + L"-" +
                                         std::wstring(name.begin(), name.end()) + L".png");
        });
    }

    // Opens a modal dialog by a command posted to a window, runs the beats in its loop, then cancels it.
    void InModalDialog(const std::string& name, HWND target, UINT command,
                       const std::function<void(std::vector<Beats::Beat>&)>& plan)
    {
        SCOPED_TRACE(name);
        std::vector<Beats::Beat> beats;
        plan(beats);
        beats.push_back([this] { PressButton(m_dialog, IDCANCEL); });
        std::optional<Beats> running;
        ModalDriver driver(
            [&](HWND dialog) {
                m_dialog = dialog;
                running.emplace(beats);
            },
            20000);
        PostMessageW(target, WM_COMMAND, MAKEWPARAM(command, 0), 0);
        EXPECT_TRUE(PumpUntil([&] { return driver.AllRan() && running && running->Finished(); }, 18000))
            << name << " opens and its keys are pressed";
        EXPECT_TRUE(PumpUntil([] { return testing_support::FindOpenDialog() == nullptr; }, 5000)) << name << " closes";
        m_dialog = nullptr;
        m_page = nullptr;
    }

    HWND m_dialog = nullptr;
    std::function<HWND()> m_page;
};

TEST_F(DialogAccessKeys, TheTaskDialogsAnswerTheirKeys)
{
    HWND list = TaskList();
    ClickCategory(kWork);
    ClickRow(kReport);
    InModalDialog("task", list, ID_TASK_EDIT, [&](std::vector<Beats::Beat>& beats) {
        Press(beats, L'I', IDC_TASK_PRIORITY, Effect::kFocus);
        Press(beats, L'N', IDC_TASK_NAME, Effect::kFocus);
        Look(beats, "task");
    });
    InModalDialog("recurrence", list, ID_TASK_RECURRING, [&](std::vector<Beats::Beat>& beats) {
        // The weekly page: its day boxes share keys with the daily page's buttons, hidden now, which must not
        // answer them (the pattern stays weekly).
        Press(beats, {{L'L', IDC_RECUR_WEEKLY, Effect::kChosen},
                      {L'D', IDC_RECUR_SUNDAY, Effect::kToggles},
                      {L'O', IDC_RECUR_MONDAY, Effect::kToggles},
                      {L'E', IDC_RECUR_TUESDAY, Effect::kToggles},
                      {L'W', IDC_RECUR_WEDNESDAY, Effect::kToggles},
                      {L'H', IDC_RECUR_THURSDAY, Effect::kToggles},
                      {L'I', IDC_RECUR_FRIDAY, Effect::kToggles},
                      {L'R', IDC_RECUR_SATURDAY, Effect::kToggles},
                      {L'L', IDC_RECUR_WEEKLY, Effect::kChosen}});
        Look(beats, "recurrence-weekly");
        // The labels before the fields.
        Press(beats, {{L'K', IDC_RECUR_NAME, Effect::kFocus},
                      {L'F', IDC_RECUR_FINISH, Effect::kFocus},
                      {L'T', IDC_RECUR_START_DATE, Effect::kFocus}});
        // The monthly page: its two buttons "The".
        Press(beats, {{L'M', IDC_RECUR_MONTHLY, Effect::kChosen},
                      {L'E', IDC_RECUR_ON_WEEKDAY, Effect::kChosen},
                      {L'H', IDC_RECUR_ON_MONTH_DAY, Effect::kChosen}});
        Look(beats, "recurrence-monthly");
        // The daily page, and the pattern without a page.
        Press(beats, {{L'Y', IDC_RECUR_DAILY, Effect::kChosen},
                      {L'E', IDC_RECUR_WEEKEND, Effect::kChosen},
                      {L'O', IDC_RECUR_WORKDAY, Effect::kChosen}});
        Look(beats, "recurrence-daily");
        Press(beats, {{L'G', IDC_RECUR_IRREGULARLY, Effect::kChosen}, {L'A', IDC_RECUR_END_AFTER, Effect::kChosen}});
        Look(beats, "recurrence-irregularly");
    });
    ClickRow(kForms, true);
    InModalDialog("batch", list, ID_TASK_EDIT, [&](std::vector<Beats::Beat>& beats) {
        Press(beats, L'L', IDC_MANY_TASKS_DEADLINE, Effect::kFocus);
        Press(beats, L'I', IDC_MANY_TASKS_PRIORITY, Effect::kFocus);
        Look(beats, "batch");
    });
}

TEST_F(DialogAccessKeys, TheTrackingWindowAnswersItsKeysInTheProgramsLoop)
{
    ClickCategory(kWork);
    ClickRow(kReport);
    Command(ID_TASK_TRACK_TIME);
    ASSERT_TRUE(Doc().IsTracking());
    HWND window = Frame().GetTaskList().GetTrackingDialog().m_hWnd;
    ASSERT_TRUE(IsWindowVisible(window));
    HWND toggle = GetDlgItem(window, IDC_TRACKING_TOGGLE);
    HWND name = GetDlgItem(window, IDC_TRACKING_NAME);
    EXPECT_EQ(WindowText(toggle), L"&Stop");
    ExpectKeysUnique(window, "tracking, running");

    // The modeless window gets its keys through the program's own loop, which hands them to the window.
    SetFocus(GetDlgItem(window, IDC_TRACKING_STAY_ON_TOP));
    PostAltKey(L'S');
    testing_support::PumpPending();
    EXPECT_FALSE(Doc().IsTracking()) << "Alt+S stops the tracking";
    EXPECT_EQ(WindowText(toggle), L"&Start");
    ExpectKeysUnique(window, "tracking, stopped");
    PostAltKey(L'T');
    testing_support::PumpPending();
    EXPECT_EQ(GetFocus(), name) << "Alt+T puts the focus on the task's name";
    bool onTop = IsChecked(GetDlgItem(window, IDC_TRACKING_STAY_ON_TOP));
    PostAltKey(L'O');
    testing_support::PumpPending();
    EXPECT_NE(IsChecked(GetDlgItem(window, IDC_TRACKING_STAY_ON_TOP)), onTop) << "Alt+O toggles Stay on top";
    PostAltKey(L'S');
    testing_support::PumpPending();
    EXPECT_TRUE(Doc().IsTracking()) << "Alt+S starts it again";
    testing_support::SaveScreenshot(window, L"tracking");
    PressButton(window, IDOK);
    testing_support::PumpPending();
}

TEST_F(DialogAccessKeys, TheOptionsPagesAndTheLoginAnswerTheirKeys)
{
    HWND frame = Frame();
    auto showPage = [&](std::vector<Beats::Beat>& beats, int page) {
        // As a click on the page's tab does: the page shown, the focus on the tabs.
        beats.push_back([=] {
            PropSheet_SetCurSel(m_dialog, nullptr, page);
            SetFocus(PropSheet_GetTabControl(m_dialog));
        });
    };
    InModalDialog("options", frame, ID_TOOLS_OPTIONS, [&](std::vector<Beats::Beat>& beats) {
        m_page = [this] { return PropSheet_GetCurrentPageHwnd(m_dialog); };
        Press(beats, L'L', IDC_OPTIONS_LANGUAGE, Effect::kFocus);
        Press(beats, L'K', IDC_OPTIONS_MINIMIZE_TO_TRAY, Effect::kToggles);
        Press(beats, L'D', IDC_OPTIONS_SAVE_ON_FOCUS_LOST, Effect::kToggles);
        Press(beats, L'O', IDC_OPTIONS_RELOAD_RECENT, Effect::kToggles);
        Look(beats, "options-general");
        showPage(beats, 1);
        Press(beats, L'1', IDC_OPTIONS_TIME_AMPM, Effect::kChosen);
        Press(beats, L'U', IDC_OPTIONS_WEEK_SUNDAY, Effect::kChosen);
        Press(beats, L'D', IDC_OPTIONS_TIME_SYSTEM, Effect::kChosen);
        Press(beats, L'N', IDC_OPTIONS_HOLIDAYS_NONE, Effect::kChosen);
        Look(beats, "options-formats");
        showPage(beats, 2);
        Press(beats, L'R', IDC_OPTIONS_REGULAR_HOURS, Effect::kFocus);
        Press(beats, L'S', IDC_OPTIONS_PLAN_SOUND, Effect::kFocus);
        Press(beats, L'P', IDC_OPTIONS_PROLONG_PREVIOUS, Effect::kToggles);
        Look(beats, "options-plan");
        showPage(beats, 3);
        Press(beats, L'S', IDC_OPTIONS_SCRIPT_EDITOR, Effect::kFocus);
        Press(beats, L'R', IDC_OPTIONS_REPORT_EDITOR, Effect::kFocus);
        Look(beats, "options-templates");
    });
    InModalDialog("login", frame, ID_TOOLS_LOGIN, [&](std::vector<Beats::Beat>& beats) {
        Press(beats, L'P', IDC_LOGIN_PASSWORD, Effect::kFocus);
        Press(beats, L'U', IDC_LOGIN_USER_NAME, Effect::kFocus);
        Press(beats, L'R', IDC_LOGIN_SAVE_PASSWORD, Effect::kToggles);
        Look(beats, "login");
    });
}

TEST_F(DialogAccessKeys, TheImportStripAnswersItsKeyInTheFileDialog)
{
    ClickCategory(kWork);
    InModalDialog("import", Tree(), ID_FILE_IMPORT, [&](std::vector<Beats::Beat>& beats) {
        // The strip is a dialog of its own inside the system's: its key must not be one of the system's.
        Look(beats, "import");
        Press(beats, L'P', IDC_INCLUDE_ACTIVITIES_HISTORY, Effect::kToggles);
        Press(beats, L'P', IDC_INCLUDE_ACTIVITIES_HISTORY, Effect::kToggles);
    });
}

} // namespace
