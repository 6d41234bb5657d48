// The program's string type: UTF-16 text with the edge rules the rest of the program relies on.
#pragma once
#include <string>
#include <windows.h>

class EString : public std::wstring {
public:
    EString() = default;
    EString(const EString& other) = default;
    EString(EString&& other) noexcept = default;
    EString(const std::wstring& text) : std::wstring(text) {}
    EString(std::wstring&& text) noexcept : std::wstring(std::move(text)) {}
    EString(const wchar_t* text) : std::wstring(text ? text : L"") {}
    EString(const wchar_t* text, size_type count) : std::wstring(text, count) {}
    EString(size_type count, wchar_t ch) : std::wstring(count, ch) {}
    virtual ~EString() = default;

    EString& operator=(const EString& other) = default;
    EString& operator=(EString&& other) noexcept = default;
    EString& operator=(const wchar_t* text)
    {
        assign(text ? text : L"");
        return *this;
    }

    const wchar_t* GetString() const { return c_str(); }
    operator const wchar_t*() const { return c_str(); }
    int GetLength() const { return static_cast<int>(size()); }
    bool IsEmpty() const { return empty(); }

    // printf-style formatting with the wide C run time's rules (%s is a wide text); a null format changes nothing.
    void Format(const wchar_t* format, ...);
    void FormatV(const wchar_t* format, va_list args);

    // The first n characters; empty when n <= 0 or n > length.
    EString Left(int n) const;
    // The last n characters; empty when n <= 0 or n > length.
    EString Right(int n) const;
    // From index i to the end; empty unless 0 < i < length.
    EString Mid(int i) const;

    int CompareNoCase(const wchar_t* text) const;
    static bool IsInSet(wchar_t ch, const wchar_t* set);
    EString TrimRight(const wchar_t* set);
    EString Trim(const wchar_t* set);

    // Loads a string-table entry; false and the text unchanged when there is none.
    bool LoadString(UINT id);

    // Replaces every occurrence of old by replacement, left to right, never rescanning inserted text;
    // returns the number of replacements. An empty old text replaces nothing.
    int Replace(const wchar_t* old, const wchar_t* replacement);
};

// Guards a re-entrancy flag: sets it to 1 for the guard's lifetime and to 0 when the guard ends.
class BoolSwitch {
public:
    explicit BoolSwitch(int* flag) : m_flag(flag) { *m_flag = 1; }
    virtual ~BoolSwitch() { *m_flag = 0; }
    BoolSwitch(const BoolSwitch&) = delete;
    BoolSwitch& operator=(const BoolSwitch&) = delete;

private:
    int* m_flag;
};

class AdvMath {
public:
    virtual ~AdvMath() = 0;
    // x rounded to n decimals, halves towards positive infinity.
    static double Round(double x, int n);
    // Hours as the program shows and stores them: one decimal, halves away from zero (1.75 is 1.8, 0.05 is 0.1,
    // -0.25 is -0.3). The value is first taken to a millionth of an hour, so a length worked out from clock
    // times (105 minutes as 1.7499999999) rounds as the time it stands for. Every view, the status bar and the
    // plan file go through it; the report stylesheets apply the same rule (ReportCommon.xsl, "hours").
    static double RoundHours(double hours);
    // The sign of a - b: -1, 0 or 1, compared exactly.
    static int Compare(double a, double b);
    static double Power(double x, int n);
};

class CTimeGridCalc {
public:
    virtual ~CTimeGridCalc() = 0;
    // The time of day of an OLE date-time rounded to the nearest multiple of step minutes, as a pure time
    // (date part 0); halves round up and a time near midnight can become 1.0 (24:00).
    static double SnapToGrid(double time, int step);
    // A time of day (a fraction of a day, not a date) held within 00:00..23:59, then snapped; a snap that
    // reaches midnight gives the day's last step instead. A step of 0 or less counts as one minute.
    static double SnapWithinDay(double time, int step);
};
