// The program's own data exchanges, beside the text, number, check-box and radio exchanges of kit::DataExchange:
// a date-time picker, a number with decimals, a time typed as text, a colour as six hexadecimal digits, a combo
// box's selected index and its selected item's data. Every dialog and option page has them through its base
// (CQuorDialogImpl.h, CQuorPropertyPageImpl.h); list them in the exchange map:
//
//     BEGIN_DDX_MAP(CPlanOptionsPage)
//         DDX_TEXT_LEN(IDC_PLAN_SOUND, planSound, MAX_PATH)
//         DDX_DOUBLE(IDC_REGULAR_HOURS, regularHours, 0, 24)     // "abc" or 30: refused, the member kept
//         DDX_TIME_TEXT(IDC_DAY_BEGIN, dayBegin, false)          // DateTime; "abc": refused, "" is 00:00
//         DDX_DATETIME(IDC_DEADLINE, deadline)                   // DateTime; "no date": refused
//         DDX_COLOR(IDC_COLOR, color)                            // COLORREF <-> "FF0000"
//         DDX_COMBO_INDEX(IDC_PERIOD, period)                    // int, -1 for no selection
//         DDX_COMBO_ITEM_DATA(IDC_LANGUAGE, language)            // int, the selected item's data
//     END_DDX_MAP()
//
//     if (!CommitControls()) return;      // OK: a refused field is named in a box and gets the focus
//
// What a field refuses is refused by the checked save of OK (kit/DataExchange.h); CommitControls then tells the
// user which field (by its label) and what it takes, in a box over the dialog, and focuses it.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <optional>
#include <type_traits>
#include "core/DateTime.h"
#include "kit/ComboBox.h"
#include "kit/DataExchange.h"
#include "kit/DateTimePicker.h"
#include "model/DateHelpers.h"
#include "ui/ExchangeText.h"
#include "ui/FieldMessage.h"

template <class T>
class CWinDataExchangeEx : public kit::DataExchange<T> {
public:
    // Reads the controls as the user's last word on them (OK, Apply, a button that acts on what was typed):
    // when a field cannot take what it holds, a box says which field and what it takes, the field gets the
    // focus, and the answer is false.
    bool CommitControls(UINT controlId = static_cast<UINT>(-1))
    {
        if (this->SaveControlsChecked(controlId))
            return true;
        ExplainRefusal();
        return false;
    }
    // The box and the focus for the field the last checked save refused; nothing when none was refused.
    void ExplainRefusal()
    {
        if (UINT id = this->RefusedControl())
            ExplainRefusedField(this->Dialog(), static_cast<int>(id), this->RefusedRule());
    }

    // A date-time picker. Loading an invalid value shows "no date" in a picker that has one (DTS_SHOWNONE) and
    // fails in any other. Saving stores the picker's time; a picker showing no date stores an invalid value,
    // which a checked save refuses.
    bool DDX_DateTime(UINT id, DateTime& value, bool save)
    {
        kit::DateTimePicker picker(::GetDlgItem(this->Dialog(), static_cast<int>(id)));
        if (!save) {
            SYSTEMTIME time{};
            if (value.GetAsSystemTime(time) && picker.SetTime(time))
                return true;
            return !value.IsValid() && (picker.Style() & DTS_SHOWNONE) && picker.SetNone();
        }
        SYSTEMTIME time{};
        LRESULT state = picker ? picker.Send(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) : GDT_ERROR;
        value = DateTime(time);
        if (state != GDT_VALID)
            return this->Refuse(id, kit::FieldRule::Of(kit::FieldRule::Kind::kDate));
        return true;
    }

    // A number with at most one decimal in the locale's form (ExchangeText::ReadNumber; an empty field is 0). A
    // text that is no number, or a number outside min..max, leaves the member as it was and is refused by a
    // checked save.
    template <class Number>
    bool DDX_Double(UINT id, Number& value, bool save, double min, double max)
    {
        static_assert(std::is_floating_point<Number>::value, "DDX_Double exchanges a float or a double");
        double number = static_cast<double>(value);
        bool done = DDX_NumberText(id, number, save, min, max, ExchangeText::NumberToText(number));
        value = static_cast<Number>(number);
        return done;
    }
    // The same for a number the dialog shows in a form of its own (shown: the member's text).
    bool DDX_NumberText(UINT id, double& value, bool save, double min, double max, const std::wstring& shown)
    {
        if (!save) {
            if (this->KeepsUntakenText(id, value))
                return true;
            if (!kit::ddx::SetText(this->Dialog(), static_cast<int>(id), shown)) {
                this->Self()->OnDataExchangeError(id, save);
                return false;
            }
            return true;
        }
        if (ExchangeText::ReadNumber(kit::ddx::GetText(this->Dialog(), static_cast<int>(id)), value, min, max))
            return true;
        this->KeepUntakenText(id, value);
        return this->Refuse(id, kit::FieldRule::Number(min, max));
    }

    // A time of day typed as text (ExchangeText::TimeFromText); an empty field is midnight. A text that is no
    // time leaves the member as it was and is refused by a checked save.
    bool DDX_TimeText(UINT id, DateTime& value, bool save, bool completeDesignator)
    {
        HWND control = ::GetDlgItem(this->Dialog(), static_cast<int>(id));
        if (!save) {
            if (!this->KeepsUntakenText(id, value.GetValue()))
                SetTimeText(control, value);
            return true;
        }
        if (GetTimeText(control, value, completeDesignator))
            return true;
        this->KeepUntakenText(id, value.GetValue());
        return this->Refuse(id, kit::FieldRule::Of(kit::FieldRule::Kind::kTime));
    }
    // The control's time as a valid value holding only the time of day; an empty text is midnight. False when
    // the text is no time (value is left as it was).
    static bool GetTimeText(HWND control, DateTime& value, bool completeDesignator)
    {
        std::wstring text = kit::Window(control).Text();
        if (text.find_first_not_of(L" \t") == std::wstring::npos) {
            value = DateTime(0.0);
            return true;
        }
        bool readable = false;
        double time = ExchangeText::TimeFromText(text, completeDesignator, &readable);
        if (!readable)
            return false;
        value = DateTime(time);
        return true;
    }
    // Shows the value's time of day in the user's clock format.
    static void SetTimeText(HWND control, const DateTime& value)
    {
        ::SetWindowTextW(control, FormatLocaleTime(value.GetTimeOfDay()).c_str());
    }

    // A colour as six hexadecimal digits, red first (ExchangeText::ReadColor). Any other text leaves the member
    // as it was and is refused by a checked save.
    bool DDX_Color(UINT id, COLORREF& value, bool save)
    {
        if (!save) {
            if (!this->KeepsUntakenText(id, static_cast<double>(value)))
                kit::ddx::SetText(this->Dialog(), static_cast<int>(id), ExchangeText::ColorToText(value));
            return true;
        }
        if (ExchangeText::ReadColor(kit::ddx::GetText(this->Dialog(), static_cast<int>(id)), value))
            return true;
        this->KeepUntakenText(id, static_cast<double>(value));
        return this->Refuse(id, kit::FieldRule::Of(kit::FieldRule::Kind::kColour));
    }

    // The selected index of a combo box, -1 for none; never fails.
    bool DDX_ComboIndex(UINT id, int& value, bool save)
    {
        kit::ComboBox box(::GetDlgItem(this->Dialog(), static_cast<int>(id)));
        if (save)
            value = box.Selection().value_or(-1);
        else
            box.SetSelection(value);
        return true;
    }

    // The data of the selected item. Loading selects the first item holding the value and changes nothing when
    // none does; saving with nothing selected keeps the member. Never fails.
    bool DDX_ComboItemData(UINT id, int& value, bool save)
    {
        kit::ComboBox box(::GetDlgItem(this->Dialog(), static_cast<int>(id)));
        if (!save) {
            if (std::optional<int> index = box.FindItemData(static_cast<LPARAM>(value)))
                box.SetSelection(*index);
            return true;
        }
        if (std::optional<LPARAM> data = box.SelectedData())
            value = static_cast<int>(*data);
        return true;
    }
};

#define DDX_DATETIME(id, member) DDX_ENTRY(id, DDX_DateTime(id, member, save))
#define DDX_DOUBLE(id, member, min, max) DDX_ENTRY(id, DDX_Double(id, member, save, min, max))
#define DDX_TIME_TEXT(id, member, completeDesignator)                                                       \
    DDX_ENTRY(id, DDX_TimeText(id, member, save, completeDesignator))
#define DDX_COLOR(id, member) DDX_ENTRY(id, DDX_Color(id, member, save))
#define DDX_COMBO_INDEX(id, member) DDX_ENTRY(id, DDX_ComboIndex(id, member, save))
#define DDX_COMBO_ITEM_DATA(id, member) DDX_ENTRY(id, DDX_ComboItemData(id, member, save))
