// Data exchange between a dialog's controls and its members.
//
// A dialog keeps the values it edits in members and lists them in an exchange map; DoDataExchange(false)
// fills the controls, DoDataExchange(true) reads them back:
//
//     BEGIN_DDX_MAP(CPersonDialog)
//         DDX_TEXT_LEN(1017, name, 100)
//         DDX_CHECK(1020, isGroup)
//         DDX_INT_RANGE(1023, deadlinePeriod, -10, 100)
//     END_DDX_MAP()
//
//     if (!SaveControlsChecked()) explain(RefusedControl(), RefusedRule());   // OK: the user's last word
//
// Entries run in map order (only the entry of controlId when one is given). A nested exchange on the same
// dialog class answers false at once and touches nothing. Exchanges of the program's own kinds are member
// functions of a class derived from DataExchange<T>, put in the map with DDX_ENTRY(id, DDX_Something(id, member,
// save)); one that answers false ends the exchange there.
//
// Two kinds of save. SaveControlsChecked is the user's last word on the fields (OK, Apply, a button that acts
// on them): the first field that cannot take what it holds (a number out of its range, a text over its limit)
// ends the exchange with false, and RefusedControl and RefusedRule say which and what it takes, for the dialog
// to tell the user. A plain DoDataExchange(true) is the dialog's own re-reading while the user works (a field
// left, a box ticked): such a field keeps its member, nothing is said and the exchange goes on; the loads that
// follow leave what was typed in the field as long as its member is unchanged, so the last word still finds it.
// A load that fails calls the dialog's OnDataExchangeError (a beep and the focus on the control).
//
// A text's limit bounds what the user types, not what the dialog was given: a loaded text longer than the limit
// is shown whole, the edit takes the longer of the two as its limit, and saving it back does not fail.
#pragma once
#include <windows.h>
#include <limits>
#include <map>
#include <string>

namespace kit {

// What a field takes: the words a dialog uses when the field cannot take what it holds.
struct FieldRule {
    enum class Kind {
        kText,        // at most maxLength characters
        kWholeNumber, // ranged: min..max; else any (isSigned) or 0 and more
        kNumber,      // min..max, with decimals
        kDate,
        kTime,        // a time of day
        kColour,      // hexadecimal digits, red, green and blue
    };
    Kind kind = Kind::kText;
    bool ranged = false;
    bool isSigned = true;
    double min = 0;
    double max = 0;
    size_t maxLength = 0;

    static FieldRule Text(size_t maxLength);
    static FieldRule WholeNumber(bool isSigned);
    static FieldRule WholeNumber(double min, double max);
    static FieldRule Number(double min, double max);
    static FieldRule Of(Kind kind);
};

// Plain operations on one control of a dialog.
namespace ddx {
std::wstring GetText(HWND dialog, int id);
bool SetText(HWND dialog, int id, const std::wstring& text);
// Gives the control the focus, with an edit's text (a combo box's too) selected.
void FocusControl(HWND dialog, int id);
// Beeps and gives the control the focus.
void Complain(HWND dialog, int id);
// Whether the user can reach the control: it is enabled and not hidden itself.
bool IsReachable(HWND dialog, int id);
// The most characters the user may type into an edit or a combo box's edit.
void LimitText(HWND dialog, int id, size_t characters);
// Reads a whole number; false when the text holds none.
bool GetInt(HWND dialog, int id, long long& value, bool isSigned);
// The index of the checked button of the radio group that starts at id (-1 when none is checked), and
// checking button index of that group (every other one cleared).
int GetRadio(HWND dialog, int id);
void SetRadio(HWND dialog, int id, int index);
} // namespace ddx

// Re-entrancy guard of one exchange map.
class ExchangeGuard {
public:
    explicit ExchangeGuard(int& flag) : m_flag(flag) { m_flag = 1; }
    ~ExchangeGuard() { m_flag = 0; }
    ExchangeGuard(const ExchangeGuard&) = delete;
    ExchangeGuard& operator=(const ExchangeGuard&) = delete;

private:
    int& m_flag;
};

template <class T>
class DataExchange {
public:
    // A dialog without an exchange map exchanges nothing and succeeds.
    bool DoDataExchange(bool save = false, UINT controlId = static_cast<UINT>(-1))
    {
        (void)save;
        (void)controlId;
        return true;
    }

    // Reads the controls as the user's last word on them; false at the first field that cannot take what it
    // holds (RefusedControl names it; 0 when the exchange did not run, being nested).
    bool SaveControlsChecked(UINT controlId = static_cast<UINT>(-1))
    {
        struct Checking {
            bool& flag;
            bool was;
            ~Checking() { flag = was; }
        } checking{m_checking, m_checking};
        m_checking = true;
        m_refused = 0;
        return Self()->DoDataExchange(true, controlId);
    }
    UINT RefusedControl() const { return m_refused; }
    const FieldRule& RefusedRule() const { return m_refusedRule; }

    void OnDataExchangeError(UINT id, bool /*save*/) { ddx::Complain(Dialog(), static_cast<int>(id)); }

    // Text; with maxLength > 0 a typed text longer than the limit (and than the text last loaded) is still
    // stored in full, and refused by a checked save.
    template <class String>
    bool DDX_Text(UINT id, String& value, bool save, int maxLength = 0)
    {
        if (!save) {
            if (!ddx::SetText(Dialog(), static_cast<int>(id), value)) {
                Self()->OnDataExchangeError(id, save);
                return false;
            }
            m_givenTextLengths[id] = value.size();
            if (maxLength > 0)
                ddx::LimitText(Dialog(), static_cast<int>(id), AllowedTextLength(id, maxLength));
            return true;
        }
        value = String(ddx::GetText(Dialog(), static_cast<int>(id)));
        if (maxLength > 0 && value.size() > AllowedTextLength(id, maxLength))
            return Refuse(id, FieldRule::Text(static_cast<size_t>(maxLength)));
        return true;
    }

    // Whole numbers. A text that holds no number (or one too large for the member) keeps the member; with
    // validation, a number outside min..max is stored. Either is refused by a checked save.
    template <class Int>
    bool DDX_Int(UINT id, Int& value, bool save, bool validate = false, Int min = 0, Int max = 0)
    {
        const bool isSigned = static_cast<Int>(-1) < static_cast<Int>(0);
        if (!save) {
            if (KeepsUntakenText(id, static_cast<double>(value)))
                return true;
            std::wstring text = isSigned ? std::to_wstring(static_cast<long long>(value))
                                         : std::to_wstring(static_cast<unsigned long long>(value));
            if (!ddx::SetText(Dialog(), static_cast<int>(id), text)) {
                Self()->OnDataExchangeError(id, save);
                return false;
            }
            return true;
        }
        const FieldRule rule = validate ? FieldRule::WholeNumber(static_cast<double>(min), static_cast<double>(max))
                                        : FieldRule::WholeNumber(isSigned);
        long long read = 0;
        if (!ddx::GetInt(Dialog(), static_cast<int>(id), read, isSigned) ||
            read < static_cast<long long>(std::numeric_limits<Int>::min()) ||
            (read > 0 && static_cast<unsigned long long>(read) >
                             static_cast<unsigned long long>(std::numeric_limits<Int>::max()))) {
            KeepUntakenText(id, static_cast<double>(value));
            return Refuse(id, rule);
        }
        value = static_cast<Int>(read);
        if (validate && (value < min || value > max))
            return Refuse(id, rule);
        return true;
    }

    // Check box: 0 clear, 1 checked, 2 indeterminate; other values show as clear.
    bool DDX_Check(UINT id, int& value, bool save)
    {
        HWND control = ::GetDlgItem(Dialog(), static_cast<int>(id));
        if (!control) {
            Self()->OnDataExchangeError(id, save);
            return false;
        }
        if (save) {
            value = static_cast<int>(::SendMessageW(control, BM_GETCHECK, 0, 0));
        } else {
            int shown = (value >= 0 && value <= 2) ? value : 0;
            ::SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(shown), 0);
        }
        return true;
    }
    bool DDX_Check(UINT id, bool& value, bool save)
    {
        int state = value ? 1 : 0;
        bool done = DDX_Check(id, state, save);
        if (save && done)
            value = state == 1;
        return done;
    }

    // Radio group starting at id: the member is the index of the checked button, -1 for none.
    bool DDX_Radio(UINT id, int& value, bool save)
    {
        if (!::GetDlgItem(Dialog(), static_cast<int>(id))) {
            Self()->OnDataExchangeError(id, save);
            return false;
        }
        if (save)
            value = ddx::GetRadio(Dialog(), static_cast<int>(id));
        else
            ddx::SetRadio(Dialog(), static_cast<int>(id), value);
        return true;
    }

protected:
    T* Self() { return static_cast<T*>(this); }
    HWND Dialog() { return Self()->m_hWnd; }

    // A field that cannot take what it holds. A checked save ends there (false) and remembers the field and
    // its rule; a plain save goes on (true). A field the user cannot reach (disabled or hidden) is not held
    // against the checked save either: it keeps what its member holds.
    bool Refuse(UINT id, const FieldRule& rule)
    {
        if (!m_checking || !ddx::IsReachable(Dialog(), static_cast<int>(id)))
            return true;
        m_refused = id;
        m_refusedRule = rule;
        return false;
    }
    // A plain save left the member as it was (member) because the field's text could not be taken: the loads
    // that follow leave that text in the field, while the member stays so.
    void KeepUntakenText(UINT id, double member)
    {
        if (m_checking || !ddx::IsReachable(Dialog(), static_cast<int>(id)))
            return;
        m_untaken[id] = Untaken{ddx::GetText(Dialog(), static_cast<int>(id)), member};
    }
    // For a load: true when the field is to keep the text a plain save could not take (the member and the
    // text are as that save left them). Each such text is kept by one load at most.
    bool KeepsUntakenText(UINT id, double member)
    {
        auto found = m_untaken.find(id);
        if (found == m_untaken.end())
            return false;
        Untaken untaken = found->second;
        m_untaken.erase(found);
        return untaken.member == member && ddx::GetText(Dialog(), static_cast<int>(id)) == untaken.text;
    }

private:
    size_t AllowedTextLength(UINT id, int maxLength) const
    {
        auto given = m_givenTextLengths.find(id);
        size_t limit = static_cast<size_t>(maxLength);
        return given != m_givenTextLengths.end() && given->second > limit ? given->second : limit;
    }

    struct Untaken {
        std::wstring text;
        double member;
    };

    // The length of the text each control was last loaded with.
    std::map<UINT, size_t> m_givenTextLengths;
    // The texts plain saves could not take, by control.
    std::map<UINT, Untaken> m_untaken;
    bool m_checking = false;
    UINT m_refused = 0;
    FieldRule m_refusedRule;
};

} // namespace kit

#define BEGIN_DDX_MAP(theClass)                                                                            \
public:                                                                                                    \
    bool DoDataExchange(bool save = false, UINT controlId = static_cast<UINT>(-1))                         \
    {                                                                                                      \
        static int exchanging_ = 0;                                                                        \
        if (exchanging_)                                                                                   \
            return false;                                                                                  \
        ::kit::ExchangeGuard guard_(exchanging_);                                                          \
        (void)save;                                                                                        \
        (void)controlId;

// One exchange: `call` is any expression answering success, and may use `save`.
#define DDX_ENTRY(id, call)                                                                                \
        if (controlId == static_cast<UINT>(-1) || controlId == static_cast<UINT>(id)) {                   \
            if (!(call))                                                                                   \
                return false;                                                                              \
        }

#define DDX_TEXT(id, member) DDX_ENTRY(id, DDX_Text(id, member, save))
#define DDX_TEXT_LEN(id, member, maxLength) DDX_ENTRY(id, DDX_Text(id, member, save, maxLength))
#define DDX_INT(id, member) DDX_ENTRY(id, DDX_Int(id, member, save))
#define DDX_INT_RANGE(id, member, min, max)                                                                \
    DDX_ENTRY(id, DDX_Int(id, member, save, true, static_cast<decltype(member)>(min),                     \
                          static_cast<decltype(member)>(max)))
#define DDX_UINT(id, member) DDX_ENTRY(id, DDX_Int(id, member, save))
#define DDX_UINT_RANGE(id, member, min, max) DDX_INT_RANGE(id, member, min, max)
#define DDX_CHECK(id, member) DDX_ENTRY(id, DDX_Check(id, member, save))
#define DDX_RADIO(id, member) DDX_ENTRY(id, DDX_Radio(id, member, save))

#define END_DDX_MAP()                                                                                      \
        return true;                                                                                       \
    }
