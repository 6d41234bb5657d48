// Builds the plan text of copied tasks: their plan entries' XML, gathered by day and written as one DAILY
// element with one DAY per date in ascending date order.
#pragma once
#include <map>
#include "core/EString.h"

class PlanEntriesMixer {
public:
    PlanEntriesMixer() = default;
    virtual ~PlanEntriesMixer() = default;

    // Appends the text to the day's entry (day: the whole OLE date of the DAY).
    void Add(int day, const EString& text);
    // The DAY element of one day holding the text: <DAY DATE="%Y-%m-%d">text</DAY>.
    static EString GetDayXml(int day, const EString& text);
    // <DAILY>, every day's element in ascending date order, </DAILY>.
    EString GetXml() const;

private:
    std::map<int, EString> m_days;
};
