/*
 * Runs the plan-entry stylesheet over the plan XML with the task's ID as a parameter. It then
 * reads the ID and the date of each element it writes, and steps from the current entry to the
 * next. ParseEntries and PickNext are static and work on given data alone.
 */
#include "core/PlanEntryFinder.h"

#include "core/DateParser.h"
#include "core/HtmlResource.h"
#include "core/IdText.h"
#include "core/XSLProcessor.h"
#include "core/XmlDoc.h"
#include "resources/resource.h"

namespace {

EString AttributeText(const XmlElement& element, const wchar_t* name)
{
    Variant value = element.GetAttribute(name);
    // Anything but a non-null BSTR, a missing attribute for one, gives an empty text.
    if (value.vt != VT_BSTR || !value.bstrVal)
        return EString();
    // The length comes from SysStringLen, so embedded zeros are kept rather than ending the text.
    return EString(std::wstring(value.bstrVal, SysStringLen(value.bstrVal)));
}

} // namespace

void PlanEntryFinder::ParseEntries(const EString& output, EntryList& entries)
{
    XmlDoc document;
    document.LoadXml(output);
    XmlNode root = document.GetFirstChild();
    if (!root)
        return;
    for (XmlNode node = root.GetFirstChild(); node; node = node.GetNextSibling()) {
        XmlElement element = node.AsElement();
        if (!element)
            continue;
        int id = 0;
        // An unreadable ID becomes 0 rather than dropping the entry, so the positions still follow
        // the output's order.
        if (!ParseIdText(AttributeText(element, L"ID").c_str(), id))
            id = 0;
        double date = DateParser::ParseDate(AttributeText(element, L"DATE").c_str());
        entries.emplace_back(id, date);
    }
}

int PlanEntryFinder::PickNext(const EntryList& entries, int currentEntryId)
{
    if (entries.empty())
        return -1;
    if (currentEntryId <= 0)
        return 0;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].first == currentEntryId)
            return static_cast<int>((i + 1) % entries.size());
    return -1;
}

int PlanEntryFinder::Find()
{
    if (m_xml.empty())
        return 0;
    XSLProcessor processor;
    processor.SetXml(m_xml);
    processor.SetXsl(HtmlResource::Load(IDR_PLANENTRIES_XSL));
    processor.AddIntParameter(L"taskId", m_taskId);
    EString output = processor.Transform();
    // The stylesheet always writes its ROOT: no output at all means the processor did not run it.
    if (EString(output).Trim(L" \t\r\n").empty())
        throw ComError(E_FAIL, L"The plan-entry stylesheet gave no output");
    EntryList entries;
    ParseEntries(output, entries);
    int picked = PickNext(entries, m_currentEntryId);
    // A failed pick leaves the found fields as an earlier call set them.
    if (picked < 0)
        return 0;
    m_foundEntryId = entries[static_cast<size_t>(picked)].first;
    m_foundDate = entries[static_cast<size_t>(picked)].second;
    return 1;
}
