// The rule that decides whether a day is free: every Saturday and Sunday while the option "IsAutoSatSun" is on,
// with the listed dates as exceptions either way (a listed weekday is free, a listed weekend day is worked).
#pragma once
#include <vector>

class Holidays {
public:
    Holidays() = default;
    virtual ~Holidays() = default;

    void SetDates(const std::vector<double>& dates) { m_dates = dates; }
    const std::vector<double>& GetDates() const { return m_dates; }
    // A listed date equals the value exactly (both are whole days).
    bool Contains(double date) const;
    bool IsHoliday(double date) const;

private:
    std::vector<double> m_dates;
};
