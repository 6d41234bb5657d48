// The program's own data exchanges, beside the text, number, check-box and radio exchanges of kit::DataExchange:
// a date-time picker, a number with decimals, a time typed as text, a colour as six hexadecimal digits, a combo
// box's selected index and its selected item's data. Every dialog and option page has them through its base
// (CQuorDialogImpl.h, CQuorPropertyPageImpl.h); list them in the exchange map:
//
//     BEGIN_DDX_MAP(CPlanOptionsPage)
//         DDX_TEXT_LEN(IDC_PLAN_SOUND, planSound, MAX_PATH)
//         DDX_DOUBLE(IDC_REGULAR_HOURS, regularHours, 0, 24)     // a number outside 0..24 keeps the member
//         DDX_TIME_TEXT(IDC_DAY_BEGIN, dayBegin, false)          // DateTime; an unreadable text is 00:00
//         DDX_DATETIME(IDC_DEADLINE, deadline)                   // DateTime; "no date" fails the save
//         DDX_COLOR(IDC_COLOR, color)                            // COLORREF <-> "FF0000"
//         DDX_COMBO_INDEX(IDC_PERIOD, period)                    // int, -1 for no selection
//         DDX_COMBO_ITEM_DATA(IDC_LANGUAGE, language)            // int, the selected item's data
//     END_DDX_MAP()
//
// A save that fails beeps and gives the control the focus (the dialog base then keeps the dialog open).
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

template <class T>
class CWinDataExchangeEx : public kit::DataExchange<T> {
public:
    // A date-time picker. Loading an invalid value shows "no date" in a picker that has one (DTS_SHOWNONE) and
    // fails in any other. Saving stores the picker's time; a picker showing no date stores an invalid value and
    // fails.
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
        if (state != GDT_VALID) {
            this->Self()->OnDataExchangeError(id, save);
            return false;
        }
        return true;
    }

    // A number with at most one decimal in the locale's form. Saving never fails: a text that holds no number
    // reads as 0, and a number outside min..max leaves the member as it was.
    template <class Number>
    bool DDX_Double(UINT id, Number& value, bool save, double min, double max)
    {
        static_assert(std::is_floating_point<Number>::value, "DDX_Double exchanges a float or a double");
        if (!save) {
            if (!kit::ddx::SetText(this->Dialog(), static_cast<int>(id),
                                   ExchangeText::NumberToText(static_cast<double>(value)))) {
                this->Self()->OnDataExchangeError(id, save);
                return false;
            }
            return true;
        }
        double read = static_cast<double>(value);
        if (ExchangeText::ReadNumber(kit::ddx::GetText(this->Dialog(), static_cast<int>(id)), read, min, max))
            value = static_cast<Number>(read);
        return true;
    }

    // A time of day typed as text (ExchangeText::TimeFromText); never fails.
    bool DDX_TimeText(UINT id, DateTime& value, bool save, bool completeDesignator)
    {
        HWND control = ::GetDlgItem(this->Dialog(), static_cast<int>(id));
        if (save)
            GetTimeText(control, value, completeDesignator);
        else
            SetTimeText(control, value);
        return true;
    }
    // The control's time as a valid value holding only the time of day; false when the text could not be read
    // (the value is then 00:00).
    static bool GetTimeText(HWND control, DateTime& value, bool completeDesignator)
    {
        bool readable = false;
        value = DateTime(ExchangeText::TimeFromText(kit::Window(control).Text(), completeDesignator, &readable));
        return readable;
    }
    // Shows the value's time of day in the user's clock format.
    static void SetTimeText(HWND control, const DateTime& value)
    {
        ::SetWindowTextW(control, FormatLocaleTime(value.GetTimeOfDay()).c_str());
    }

    // A colour as six hexadecimal digits, red first; never fails (a text that is no number is black).
    bool DDX_Color(UINT id, COLORREF& value, bool save)
    {
        if (save)
            value = ExchangeText::ColorFromText(kit::ddx::GetText(this->Dialog(), static_cast<int>(id)));
        else
            kit::ddx::SetText(this->Dialog(), static_cast<int>(id), ExchangeText::ColorToText(value));
        return true;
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
