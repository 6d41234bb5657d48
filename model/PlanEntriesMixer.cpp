/*
 * Add appends text under its date key, so several calls for one date end up in one DAY; GetXml
 * walks the map in key order and wraps each day through GetDayXml.
 */
#include "model/PlanEntriesMixer.h"
#include "model/DateHelpers.h"

void PlanEntriesMixer::Add(int day, const EString& text)
{
    m_days[day] += text;
}

EString PlanEntriesMixer::GetDayXml(int day, const EString& text)
{
    EString date = FormatIsoDate(day);
    EString xml;
    xml.Format(L"<%s %s=\"%s\">%s</%s>", L"DAY", L"DATE", date.c_str(), text.c_str(), L"DAY");
    return xml;
}

EString PlanEntriesMixer::GetXml() const
{
    EString xml = L"<DAILY>";
    for (const auto& day : m_days)
        xml += GetDayXml(day.first, day.second);
    xml += L"</DAILY>";
    return xml;
}
