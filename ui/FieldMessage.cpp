#include "ui/FieldMessage.h"
#include <commctrl.h>
#include <string>
#include "core/Locale.h"
#include "core/Resource.h"
#include "core/TranslatedFormat.h"
#include "kit/Window.h"
#include "resources/resource.h"
#include "ui/ExchangeText.h"

namespace {

// Used when a language file's text does not take the values the code passes.
const wchar_t kDefaultThisField[] = L"This field";
const wchar_t kDefaultText[] = L"%s: enter at most %d characters.";
const wchar_t kDefaultWholeNumber[] = L"%s: enter a whole number.";
const wchar_t kDefaultCount[] = L"%s: enter a whole number of 0 or more.";
const wchar_t kDefaultWholeNumberRange[] = L"%s: enter a whole number from %s to %s.";
const wchar_t kDefaultNumberRange[] = L"%s: enter a number from %s to %s.";
const wchar_t kDefaultDate[] = L"%s: choose a date.";
const wchar_t kDefaultTime[] = L"%s: enter a time of day, such as %s.";
const wchar_t kDefaultColour[] = L"%s: enter six hexadecimal digits for red, green and blue, such as %s.";

EString ClassOf(HWND window)
{
    wchar_t name[64] = L"";
    ::GetClassNameW(window, name, 64);
    return name;
}

// A control that shows the user's input rather than a text of the dialog.
bool IsInput(const EString& className)
{
    for (const wchar_t* input : {L"Edit", L"ComboBox", L"ListBox", L"SysDateTimePick32", L"SysMonthCal32",
                                 L"SysListView32", L"SysTreeView32", L"RichEdit20W", L"msctls_trackbar32"})
        if (className.CompareNoCase(input) == 0)
            return true;
    return false;
}

// A label's text as words: "&&" is "&", a single "&" marks the mnemonic; a closing ":" goes.
EString Words(const EString& text)
{
    EString words;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&') {
            if (i + 1 < text.size() && text[i + 1] == L'&')
                words += text[++i];
            continue;
        }
        words += text[i];
    }
    words.Trim(L" \t\r\n");
    while (!words.empty() && (words.back() == L':' || words.back() == L' '))
        words.pop_back();
    return words;
}

EString Number(double value)
{
    return ExchangeText::NumberToText(value);
}

EString WholeNumber(double value)
{
    return std::to_wstring(static_cast<long long>(value));
}

} // namespace

FieldMessage::~FieldMessage() = default;

namespace {

// A sibling that shows a text of the dialog (a label, a check box, a radio button, a group box's title, a button),
// and is shown; its words, or "" for any other.
EString ShownWords(HWND window)
{
    if (!(::GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE))
        return EString();
    EString className = ClassOf(window);
    if (className.CompareNoCase(L"Static") == 0) {
        LONG_PTR type = ::GetWindowLongPtrW(window, GWL_STYLE) & SS_TYPEMASK;
        if (type != SS_LEFT && type != SS_RIGHT && type != SS_CENTER && type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE)
            return EString();
    } else if (className.CompareNoCase(L"Button") != 0) {
        return EString();
    }
    return Words(kit::Window(window).Text());
}

bool IsButton(HWND window)
{
    return ClassOf(window).CompareNoCase(L"Button") == 0;
}

RECT ScreenRect(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect;
}

// Whether the two share a line: each one's middle lies within the other's height.
bool OnOneLine(const RECT& a, const RECT& b)
{
    long middleA = (a.top + a.bottom) / 2;
    long middleB = (b.top + b.bottom) / 2;
    return middleA >= b.top && middleA <= b.bottom && middleB >= a.top && middleB <= a.bottom;
}

// The nearest sibling with words on the control's line, to its left (or right); null when there is none.
HWND NearestOnTheLine(HWND control, bool left)
{
    const RECT own = ScreenRect(control);
    HWND nearest = nullptr;
    long best = 0;
    for (HWND sibling = ::GetWindow(control, GW_HWNDFIRST); sibling; sibling = ::GetWindow(sibling, GW_HWNDNEXT)) {
        if (sibling == control || ShownWords(sibling).empty())
            continue;
        RECT rect = ScreenRect(sibling);
        if (!OnOneLine(rect, own))
            continue;
        // A few pixels of overlap are allowed: the places come from dialog units.
        long gap = left ? own.left - rect.right : rect.left - own.right;
        if (gap < -3)
            continue;
        if (!nearest || gap < best) {
            nearest = sibling;
            best = gap;
        }
    }
    return nearest;
}

} // namespace

EString FieldMessage::Label(HWND control)
{
    // The words before the field on its line; with a button there ("Remind me in", "Save a copy every") the
    // line reads as a sentence, whose words after the field ("minutes") belong to the name.
    if (HWND before = NearestOnTheLine(control, true)) {
        EString label = ShownWords(before);
        if (IsButton(before)) {
            HWND after = NearestOnTheLine(control, false);
            if (after && !IsButton(after))
                label += L" \u2026 " + ShownWords(after);
        }
        return label;
    }
    // Else the label the dialog puts before it, as the dialog manager pairs a label with its field.
    for (HWND before = ::GetWindow(control, GW_HWNDPREV); before; before = ::GetWindow(before, GW_HWNDPREV)) {
        if (IsInput(ClassOf(before)))
            return EString();
        EString words = ShownWords(before);
        if (!words.empty())
            return words;
    }
    return EString();
}

EString FieldMessage::Text(const EString& label, const kit::FieldRule& rule)
{
    using Kind = kit::FieldRule::Kind;
    EString name = label.empty() ? TranslatedFormat(UI_KEY(L"FIELD_THIS"), L"", kDefaultThisField) : label;
    EString text;
    switch (rule.kind) {
    case Kind::kText:
        text.Format(TranslatedFormat(UI_KEY(L"FIELD_TAKES_TEXT"), L"sd", kDefaultText).c_str(), name.c_str(),
                    static_cast<int>(rule.maxLength));
        break;
    case Kind::kWholeNumber:
        if (rule.ranged) {
            text.Format(TranslatedFormat(UI_KEY(L"FIELD_TAKES_WHOLE_NUMBER_RANGE"), L"sss", kDefaultWholeNumberRange)
                            .c_str(),
                        name.c_str(), WholeNumber(rule.min).c_str(), WholeNumber(rule.max).c_str());
        } else if (rule.isSigned) {
            text.Format(TranslatedFormat(UI_KEY(L"FIELD_TAKES_WHOLE_NUMBER"), L"s", kDefaultWholeNumber).c_str(),
                        name.c_str());
        } else {
            text.Format(TranslatedFormat(UI_KEY(L"FIELD_TAKES_COUNT"), L"s", kDefaultCount).c_str(), name.c_str());
        }
        break;
    case Kind::kNumber:
        text.Format(TranslatedFormat(UI_KEY(L"FIELD_TAKES_NUMBER_RANGE"), L"sss", kDefaultNumberRange).c_str(),
                    name.c_str(), Number(rule.min).c_str(), Number(rule.max).c_str());
        break;
    case Kind::kDate:
        text.Format(TranslatedFormat(UI_KEY(L"FIELD_TAKES_DATE"), L"s", kDefaultDate).c_str(), name.c_str());
        break;
    case Kind::kTime:
        // An example in the user's own clock format.
        text.Format(TranslatedFormat(UI_KEY(L"FIELD_TAKES_TIME"), L"ss", kDefaultTime).c_str(), name.c_str(),
                    Locale::FormatTimeOfDay(9.5 / 24).c_str());
        break;
    case Kind::kColour:
        text.Format(TranslatedFormat(UI_KEY(L"FIELD_TAKES_COLOUR"), L"ss", kDefaultColour).c_str(), name.c_str(),
                    ExchangeText::ColorToText(RGB(0xFF, 0x80, 0x00)).c_str());
        break;
    }
    return text;
}

void ExplainRefusedField(HWND dialog, int id, const kit::FieldRule& rule)
{
    HWND control = ::GetDlgItem(dialog, id);
    EString caption;
    caption.LoadString(IDS_PRODUCT_NAME);
    HWND owner = ::GetAncestor(dialog, GA_ROOT);
    ::MessageBoxW(owner ? owner : dialog, FieldMessage::Text(control ? FieldMessage::Label(control) : EString(), rule).c_str(),
                  caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
    kit::ddx::FocusControl(dialog, id);
}
