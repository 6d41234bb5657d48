/*
 * Builds the FieldRule values that describe what a refused field accepts, and implements the ddx
 * operations that read and write one dialog control through Win32 calls. GetText and GetInt turn a
 * control's text into a string or a whole number. FocusControl, LimitText and IsReachable look up
 * the control by id and act on it or check it. GetRadio and SetRadio share ForEachRadio, which
 * walks one radio group in window order.
 */
#include "kit/DataExchange.h"
#include <cwctype>

namespace kit {

FieldRule FieldRule::Text(size_t maxLength)
{
    FieldRule rule;
    rule.kind = Kind::kText;
    rule.maxLength = maxLength;
    return rule;
}

FieldRule FieldRule::WholeNumber(bool isSigned)
{
    FieldRule rule;
    rule.kind = Kind::kWholeNumber;
    rule.isSigned = isSigned;
    return rule;
}

FieldRule FieldRule::WholeNumber(double min, double max)
{
    FieldRule rule;
    rule.kind = Kind::kWholeNumber;
    rule.ranged = true;
    rule.min = min;
    rule.max = max;
    return rule;
}

FieldRule FieldRule::Number(double min, double max)
{
    FieldRule rule;
    rule.kind = Kind::kNumber;
    rule.ranged = true;
    rule.min = min;
    rule.max = max;
    return rule;
}

FieldRule FieldRule::Of(Kind kind)
{
    FieldRule rule;
    rule.kind = kind;
    return rule;
}

namespace ddx {

std::wstring GetText(HWND dialog, int id)
{
    HWND control = ::GetDlgItem(dialog, id);
    if (!control)
        return std::wstring();
    int length = ::GetWindowTextLengthW(control);
    // The buffer has one extra character for the terminator. A length of 0, which the call also
    // returns on failure, still gives a one-character buffer.
    std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
    int copied = ::GetWindowTextW(control, &text[0], length + 1);
    // The copy can be shorter than the length reported, so the string is cut to what was copied.
    // For example, a length of 5 with 5 copied leaves 5 characters.
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

bool SetText(HWND dialog, int id, const std::wstring& text)
{
    return ::SetDlgItemTextW(dialog, id, text.c_str()) != FALSE;
}

void FocusControl(HWND dialog, int id)
{
    HWND control = ::GetDlgItem(dialog, id);
    if (!control)
        return;
    ::SetFocus(control);
    // Class names longer than 15 characters are cut off, so they never match either name below.
    WCHAR className[16] = {};
    ::GetClassNameW(control, className, 16);
    if (::lstrcmpiW(className, L"Edit") == 0)
        ::SendMessageW(control, EM_SETSEL, 0, -1);
    else if (::lstrcmpiW(className, L"ComboBox") == 0)
        ::SendMessageW(control, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

void Complain(HWND dialog, int id)
{
    ::MessageBeep(static_cast<UINT>(-1));
    FocusControl(dialog, id);
}

bool IsReachable(HWND dialog, int id)
{
    HWND control = ::GetDlgItem(dialog, id);
    // Only the control's own WS_VISIBLE bit is tested, so a control inside a hidden parent still
    // counts as reachable.
    return control && ::IsWindowEnabled(control) && (::GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE);
}

void LimitText(HWND dialog, int id, size_t characters)
{
    HWND control = ::GetDlgItem(dialog, id);
    if (!control)
        return;
    WCHAR className[16] = {};
    ::GetClassNameW(control, className, 16);
    // Any control that is not a combo box is sent the edit message.
    UINT message = ::lstrcmpiW(className, L"ComboBox") == 0 ? CB_LIMITTEXT : EM_LIMITTEXT;
    ::SendMessageW(control, message, static_cast<WPARAM>(characters), 0);
}

bool GetInt(HWND dialog, int id, long long& value, bool isSigned)
{
    std::wstring text = GetText(dialog, id);
    size_t i = 0;
    // Leading and trailing white space are skipped, and one sign is allowed. A '+' is always
    // taken, but a '-' is refused when the number must be unsigned.
    while (i < text.size() && std::iswspace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) {
        if (text[i] == L'-') {
            if (!isSigned)
                return false;
            negative = true;
        }
        ++i;
    }
    size_t digits = 0;
    long long result = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i, ++digits) {
        result = result * 10 + (text[i] - L'0');
        // Parsing stops as soon as the value passes 0xFFFFFFFF, so result can never overflow. For
        // example, "4294967296" is refused while "4294967295" is accepted.
        if (result > 0xFFFFFFFFLL)
            return false;
    }
    while (i < text.size() && std::iswspace(text[i]))
        ++i;
    // Text that is empty, only white space, or a lone sign has no digits. Any other character left
    // after the digits also refuses the text.
    if (digits == 0 || i != text.size())
        return false;
    value = negative ? -result : result;
    return true;
}

// The buttons of the group that starts at id, in tab order, up to the next control with WS_GROUP.
template <class Visit>
static void ForEachRadio(HWND dialog, int id, Visit visit)
{
    HWND control = ::GetDlgItem(dialog, id);
    int index = 0;
    while (control) {
        LONG_PTR style = ::GetWindowLongPtrW(control, GWL_STYLE);
        // The group's first button usually carries WS_GROUP itself, so the stop test starts only
        // after one radio button has been visited. Controls that are not radio buttons are skipped
        // and do not take an index.
        if (index > 0 && (style & WS_GROUP))
            break;
        LRESULT code = ::SendMessageW(control, WM_GETDLGCODE, 0, 0);
        if (code & DLGC_RADIOBUTTON)
            visit(control, index++);
        control = ::GetWindow(control, GW_HWNDNEXT);
    }
}

int GetRadio(HWND dialog, int id)
{
    int checked = -1;
    ForEachRadio(dialog, id, [&](HWND button, int index) {
        // If several buttons are checked, the first one in group order wins.
        if (checked < 0 && ::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED)
            checked = index;
    });
    return checked;
}

void SetRadio(HWND dialog, int id, int value)
{
    // A value that matches no index, such as -1, clears every button in the group.
    ForEachRadio(dialog, id, [&](HWND button, int index) {
        ::SendMessageW(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    });
}

} // namespace ddx
} // namespace kit
