// Every dialog of the program, made from its resource and translated as the dialog base translates it, shows
// each label, check box, radio button, push button and group box title whole: the translated text, in the
// control's font, fits the control (wrapping where the control is tall enough for more than one line).
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstdio>
#include <string>
#include <vector>
#include "core/Options.h"
#include "core/Resource.h"
#include "core/Translator.h"
#include "kit/Resources.h"
#include "resources/resource.h"
#include "support/WindowTest.h"

namespace {

// Only accepts WM_INITDIALOG, so each dialog shows its resource's controls with no program code
// changing them before the translation.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// 64 characters cover the class names compared here; GetClassNameW cuts longer names.
std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// What a control's text needs: the height of the text wrapped at the width the control leaves it, or more than
// any control is high when a single word is wider than that width.
struct Need {
    // Width of the widest line and height of all lines, as DrawText measured them.
    int width;
    int height;
};

// DT_CALCRECT makes DrawText draw nothing and only grow the rectangle to what the text needs. With
// word breaks the width stays at the given width unless one word is wider, which widens it and
// fails the width check.
Need MeasureText(HWND control, const std::wstring& text, int width, bool wraps)
{
    HDC dc = GetDC(control);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0));
    // WM_GETFONT answers null for a control left on the system font; the default GUI font is then
    // selected for measuring.
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    RECT rect{0, 0, width, 0};
    UINT flags = DT_CALCRECT | (wraps ? DT_WORDBREAK : DT_SINGLELINE);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, flags);
    // The old font goes back into the DC before the DC is released.
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return Need{rect.right - rect.left, rect.bottom - rect.top};
}

// The problems of one dialog's controls, one line each.
std::vector<std::string> CutTexts(HWND dialog)
{
    std::vector<std::string> cut;
    // Visits the dialog's direct children in z-order; controls nested inside other children are
    // not visited.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        std::wstring text = testing_support::WindowText(child);
        // Hidden controls and controls without text cannot be cut, so they are skipped.
        if (text.empty() || !(GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE))
            continue;
        std::wstring kind = ClassOf(child);
        LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        RECT client{};
        GetClientRect(child, &client);
        // The client rectangle already excludes borders, so its right and bottom are the usable
        // width and height.
        int width = client.right, height = client.bottom;
        bool wraps = false;
        if (_wcsicmp(kind.c_str(), L"Static") == 0) {
            DWORD type = static_cast<DWORD>(style & SS_TYPEMASK);
            // Only plain text statics are measured; icons, frames, bitmaps and owner-drawn statics
            // are skipped.
            if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP)
                continue;
            // Of the measured static types every one wraps except SS_LEFTNOWORDWRAP.
            wraps = type != SS_LEFTNOWORDWRAP;
        } else if (_wcsicmp(kind.c_str(), L"Button") == 0) {
            DWORD type = static_cast<DWORD>(style & BS_TYPEMASK);
            if (type == BS_GROUPBOX) {
                // A group box title runs along the top border; 16 pixels of the width are set
                // aside beside it.
                width -= 16;
            } else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                       type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE) {
                // The check mark or radio circle takes the menu-check width plus a 4-pixel gap.
                // With SM_CXMENUCHECK at 13, a check box 100 wide leaves 83 for its text.
                width -= GetSystemMetrics(SM_CXMENUCHECK) + 4;
                wraps = (style & BS_MULTILINE) != 0;
            } else if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
                // A push button's text gets its client width less 4 pixels.
                width -= 4;
                wraps = (style & BS_MULTILINE) != 0;
            } else {
                continue;
            }
        } else {
            continue;
        }
        Need need = MeasureText(child, text, width, wraps);
        // A wrapping text must fit in width and height; a single-line text only in width. A text
        // needing 90x32 in a check box with 83x26 for it is reported as cut.
        bool whole = need.width <= width && (!wraps || need.height <= height);
        if (!whole) {
            char line[512];
            std::snprintf(line, sizeof line, "control %d \"%ls\" needs %dx%d, has %dx%d",
                          GetDlgCtrlID(child), text.c_str(), need.width, need.height, width, height);
            cut.push_back(line);
        }
    }
    return cut;
}

TEST(DialogTexts, EveryDialogShowsItsTranslatedLabelsWhole)
{
    // Registers the common control classes, including the date controls, so dialogs that use them
    // can be created from their resources.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    // The language is set and loaded before any dialog is translated, and set back to 0 after the
    // loop.
    Options::SetUiLanguage(LANG_ENGLISH);
    LoadLanguage();
    testing_support::HostWindow owner(L"Dialog texts", RECT{0, 0, 200, 200}, false);
    const struct {
        int id;
        const char* name;
    } dialogs[] = {
        {IDD_ABOUT, "about"},
        {IDD_TASK, "task"},
        {IDD_PLAN_ENTRY, "plan entry"},
        {IDD_CATEGORY, "category"},
        {IDD_OPTIONS_GENERAL, "options: general"},
        {IDD_TEMPLATES, "templates"},
        {IDD_PROPERTIES, "properties"},
        {IDD_RECURRENCE, "recurrence"},
        {IDD_REMINDER_SETTINGS, "reminder settings"},
        {IDD_REPORTS, "reports"},
        {IDD_REMINDER, "reminder"},
        {IDD_ARRANGE_DEADLINES, "arrange deadlines"},
        {IDD_BROWSE_CATEGORY, "category picker"},
        {IDD_OPTIONS_FORMATS, "options: formats"},
        {IDD_OPTIONS_PLAN, "options: plan"},
        {IDD_COMPLETE_CATEGORY, "complete category"},
        {IDD_DATE_RANGE, "date range"},
        {IDD_OPTIONS_TEMPLATES, "options: templates"},
        {IDD_FIND, "find"},
        {IDD_TIP, "tip of the day"},
        {IDD_MANY_TASKS, "several tasks"},
        {IDD_MANY_PLAN_ENTRIES, "several plan entries"},
        {IDD_IMPORT_OPTIONS, "import options"},
        {IDD_TRACKING, "tracking"},
        {IDD_LOGIN, "login"},
        {IDD_PERSON, "person"},
        {IDD_GROUP, "group"},
        {IDD_CUSTOMIZE, "customise"},
        {IDD_GOALS, "goals"},
    };
    for (const auto& d : dialogs) {
        HWND dialog =
            CreateDialogParamW(kit::ResourceInstance(), MAKEINTRESOURCEW(d.id), owner, PlainDialogProc, 0);
        // A dialog that cannot be created from its resource ends the test here.
        ASSERT_NE(dialog, nullptr) << d.name;
        // The texts are measured after translation, so the check is against the texts the dialog
        // base shows.
        Translator::TranslateWindow(dialog);
        // Each cut control is its own failure, so one run lists every problem of every dialog.
        for (const std::string& problem : CutTexts(dialog))
            ADD_FAILURE() << d.name << ": " << problem;
        DestroyWindow(dialog);
    }
    Options::SetUiLanguage(0);
}

} // namespace
