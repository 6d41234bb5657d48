// The text forms of the plan format: attributes, text children and every record's element.
#include "model/XmlDataElements.h"

#include <cmath>
#include <cwchar>
#include "core/DateParser.h"
#include "core/Resource.h"
#include "core/TimeParser.h"
#include "core/TranslatedFormat.h"
#include "model/Category.h"
#include "model/DateHelpers.h"
#include "model/DocProperties.h"
#include "model/Goal.h"
#include "model/MoodItem.h"
#include "model/MoodState.h"
#include "model/Person.h"
#include "model/PlanLimits.h"
#include "model/RecurrenceInfo.h"
#include "model/ReminderInfo.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"
#include "model/StoredTimeText.h"

namespace {

// The key text an attribute value becomes in the document, for the look-ups; false when it cannot be told.
bool ValueText(const VARIANT& value, EString& text)
{
    // A BSTR is copied with its stored length, so embedded nulls survive and a null BSTR becomes
    // an empty key.
    if (value.vt == VT_BSTR) {
        text = value.bstrVal ? EString(value.bstrVal, SysStringLen(value.bstrVal)) : EString();
        return true;
    }
    // Other types are turned into text with the invariant locale, so a VT_I4 of 42 gives "42"
    // whatever the user's number format. A failed conversion leaves the text as it was and reports
    // false.
    Variant converted;
    if (FAILED(VariantChangeTypeEx(converted.Receive(), const_cast<VARIANT*>(&value), LOCALE_INVARIANT, 0,
                                   VT_BSTR)))
        return false;
    text = converted.bstrVal ? EString(converted.bstrVal) : EString();
    return true;
}

// Line ends as a parsed file has them: CR LF and lone CR become LF.
EString ToStoredLineEnds(const wchar_t* text)
{
    // A null pointer is stored as empty text. Text without a CR skips both replacements.
    EString stored(text ? text : L"");
    if (stored.find(L'\r') != EString::npos) {
        // CR LF must be replaced before lone CR, or each CR LF would become two LFs. For example,
        // "a\r\nb\rc" becomes "a\nb\nc".
        stored.Replace(L"\r\n", L"\n");
        stored.Replace(L"\r", L"\n");
    }
    return stored;
}

// The first child element of the element with the name and no namespace (the child the XPath of the bare name
// selects), made and appended when there is none. Walking the children asks the document a few questions per
// child; a search is compiled and run for every call, and the store asks for a description with every record.
XmlNode FindChild(const XmlNode& element, const wchar_t* name)
{
    // Only element children are compared by name, so text, comments and other nodes are skipped.
    // An element with the name but a namespace is passed over in favour of a later one.
    for (XmlNode child = element.GetFirstChild(); child; child = child.GetNextSibling()) {
        if (child.GetNodeType() != NODE_ELEMENT || child.GetNodeName() != name)
            continue;
        Bstr namespaceUri;
        xml_detail::Check(child->get_namespaceURI(namespaceUri.Receive()));
        if (namespaceUri.Length() == 0)
            return child;
    }
    // When no child matches, an empty node is returned, and callers test for it before use.
    return XmlNode();
}

// True when a child of the element would lie deeper than the XML reader reads (a plan written by hand may hold
// elements at the deepest level it reads, where the program's own never are).
bool ChildTooDeep(const XmlNode& element)
{
    // The count starts at 1 for the child and adds one for the element and each element ancestor.
    // The walk stops at the document node, which is not an element. For example, an element below
    // two element ancestors gives 1 + 3 = 4, the level its child would take.
    size_t depth = 1;
    for (XmlNode node = element; node && node.GetNodeType() == NODE_ELEMENT; node = node.GetParentNode())
        ++depth;
    return depth > xml_limits::kMaxNesting;
}

[[noreturn]] void RaiseTextTooDeep()
{
    EString description;
    // The level reported is kMaxNesting + 1, the shallowest level the check above refuses.
    description.Format(TranslatedFormat(UI_KEY(L"PLAN_LIMIT_TEXT_TOO_DEEP"), L"d",
                                        L"This text cannot be stored: its element would lie %d levels deep, deeper "
                                        L"than a plan can be opened with. Nothing was changed.")
                           .c_str(),
                       static_cast<int>(xml_limits::kMaxNesting + 1));
    throw PlanLimitError(description);
}

XmlNode FindOrAppendChild(const XmlNode& element, const wchar_t* name)
{
    // An existing child without namespace is reused, so repeated calls never add a second one.
    if (XmlNode child = FindChild(element, name))
        return child;
    XmlDocument owner = element.GetOwnerDocument();
    // The new element is made by the element's own document and goes after all existing children.
    return element.AppendChild(XmlNode(owner.CreateElement(name)));
}

// True when the element's one child is a text node holding exactly the text.
bool HoldsOnlyText(const XmlNode& element, const EString& text)
{
    // Exactly one text child is required. No child, a child of another node type, or a second
    // sibling all give false, and the caller then writes the text.
    XmlNode only = element.GetFirstChild();
    if (!only || only.GetNodeType() != NODE_TEXT || only.GetNextSibling())
        return false;
    Variant held = only.GetNodeValue();
    // Lengths are compared before contents. The empty case skips wmemcmp, so an empty held text is
    // never read through its buffer.
    return held.vt == VT_BSTR && SysStringLen(held.bstrVal) == text.size() &&
           (text.empty() || wmemcmp(held.bstrVal, text.c_str(), text.size()) == 0);
}

} // namespace

// ---- Attributes ----------------------------------------------------------------------------------------------

void XmlDataElements::SetAttribute(const XmlNode& node, const wchar_t* name, const VARIANT& value)
{
    // A record is written whole, and most of its attributes keep their text: writing such a text again changes
    // nothing in the document (nor in what the look-ups know), and costs the parser more than reading it.
    if (value.vt == VT_BSTR) {
        // Only elements are checked. For a missing attribute, GetAttribute gives a value that is
        // not a BSTR, so even an empty text is still written.
        if (XmlElement element = node.AsElement()) {
            Variant held = element.GetAttribute(name);
            // A null BSTR counts as empty, so writing it over an attribute holding "" returns
            // here. Likewise, writing "Work" over NAME="Work" returns before any index or document
            // change.
            UINT length = value.bstrVal ? SysStringLen(value.bstrVal) : 0;
            if (held.vt == VT_BSTR && SysStringLen(held.bstrVal) == length &&
                (length == 0 || wmemcmp(held.bstrVal, value.bstrVal, length) == 0))
                return;
        }
    }
    // The key index for this attribute, where there is one, learns the new text before the
    // document changes. A value whose text cannot be told clears the index instead.
    if (ElementIndex* index = IndexForKey(node, name)) {
        EString key;
        if (ValueText(value, key))
            index->NoteKeyWritten(node, key);
        else
            index->Clear();
    }
    // The group index follows the same rule as the key index, and both may apply to one attribute.
    if (ElementGroupIndex* group = GroupIndexForKey(node, name)) {
        EString key;
        if (ValueText(value, key))
            group->NoteKeyWritten(node, key);
        else
            group->Clear();
    }
    // The document write comes last, once the unchanged-text case above has returned.
    XmlDoc::SetAttribute(node, name, value);
}

bool XmlDataElements::HasAttribute(const XmlNode& element, const wchar_t* name)
{
    // Any value other than VT_EMPTY counts as present, even an empty text.
    return GetAttribute(element, name).vt != VT_EMPTY;
}

EString XmlDataElements::ReadTextAttribute(const XmlNode& element, const wchar_t* name)
{
    // A BSTR keeps its full length, and a null value gives empty text. Any other type goes through
    // ValueText, and the text stays empty if it cannot be converted.
    Variant value = GetAttribute(element, name);
    if (value.vt == VT_BSTR)
        return value.bstrVal ? EString(value.bstrVal, SysStringLen(value.bstrVal)) : EString();
    EString text;
    if (!value.IsNull())
        ValueText(value, text);
    return text;
}

int XmlDataElements::ReadIntAttribute(const XmlNode& element, const wchar_t* name, int missingValue)
{
    Variant value = GetAttribute(element, name);
    // A missing attribute and an empty one both give missingValue, so ID="" reads the same as no
    // ID at all.
    if (value.IsNull() || (value.vt == VT_BSTR && SysStringLen(value.bstrVal) == 0))
        return missingValue;
    Variant number;
    // The conversion uses the invariant locale, so "12" gives 12. Text that is not a whole number
    // in the range of a VT_I4 makes the conversion fail.
    HRESULT hr = VariantChangeTypeEx(number.Receive(), &value, LOCALE_INVARIANT, 0, VT_I4);
    if (FAILED(hr)) {
        EString text;
        // The message quotes the attribute's text, read again through ReadTextAttribute. For
        // example: The STATUS of a TASK element is "x", which is not a whole number.
        text.Format(L"The %s of a %s element is \"%s\", which is not a whole number.", name,
                    element.GetNodeName().c_str(), ReadTextAttribute(element, name).c_str());
        // ComError carries the conversion's HRESULT together with the text.
        throw ComError(hr, text);
    }
    return number.lVal;
}

double XmlDataElements::ReadNumberAttribute(const XmlNode& element, const wchar_t* name, double missingValue)
{
    Variant value = GetAttribute(element, name);
    // Only a null value gives missingValue. An empty text goes on to wcstod and reads as 0.
    if (value.IsNull())
        return missingValue;
    EString text;
    ValueText(value, text);
    // wcstod reads the longest number at the start of the text, and no error is raised. For
    // example, "7.5" gives 7.5, "3h" gives 3, and text without a leading number gives 0.
    return wcstod(text.c_str(), nullptr);
}

double XmlDataElements::ReadDateAttribute(const XmlNode& element, const wchar_t* name)
{
    // A missing attribute passes empty text on to ReadStoredDate, which decides what it means.
    return ReadStoredDate(ReadTextAttribute(element, name).c_str());
}

double XmlDataElements::ReadTimeAttribute(const XmlNode& element, const wchar_t* name)
{
    return ReadStoredTime(ReadTextAttribute(element, name).c_str());
}

void XmlDataElements::WriteTextAttribute(const XmlNode& element, const wchar_t* name, const wchar_t* text)
{
    // A null text is written as an empty attribute, which SetAttribute's equal-text check can then
    // skip.
    SetAttribute(element, name, Variant(text ? text : L""));
}

void XmlDataElements::WriteIntAttribute(const XmlNode& element, const wchar_t* name, int value)
{
    // Every whole-number attribute, flags included, gets its text from FormatIdText.
    SetAttribute(element, name, Variant(FormatIdText(value)));
}

void XmlDataElements::WriteColorAttribute(const XmlNode& element, const wchar_t* name, int color)
{
    EString text;
    // The colour is written as unsigned, so a value with the top bit set comes out as a large
    // positive number. For example, -1 becomes 4294967295 where unsigned int has 32 bits.
    text.Format(L"%u", static_cast<unsigned int>(color));
    SetAttribute(element, name, Variant(text));
}

void XmlDataElements::WriteHoursAttribute(const XmlNode& element, const wchar_t* name, double hours)
{
    SetAttribute(element, name, Variant(FormatHours(hours)));
}

void XmlDataElements::WriteDateAttribute(const XmlNode& element, const wchar_t* name, double date)
{
    // Dates are stored as ISO text from DateParser.
    SetAttribute(element, name, Variant(DateParser::FormatIsoDate(date)));
}

void XmlDataElements::WriteTimeAttribute(const XmlNode& element, const wchar_t* name, double time)
{
    // Times are stored as 24-hour text from TimeParser.
    SetAttribute(element, name, Variant(TimeParser::Format24Hour(time)));
}

// ---- Text children -------------------------------------------------------------------------------------------

EString XmlDataElements::ReadChildText(const XmlNode& element, const wchar_t* childName)
{
    // RequireElement runs before any child is looked up or added.
    RequireElement(element, childName);
    // A missing child is added as it is read, except where the plan could then not be opened again.
    XmlNode child = FindChild(element, childName);
    // A missing child is not added when it would lie deeper than the reader reads. The text then
    // reads as empty, so a read never leaves a plan that cannot be opened.
    if (!child && ChildTooDeep(element))
        return EString();
    // Otherwise a missing child is appended empty, so a read can change the document and return
    // empty text.
    return GetText(child ? child : FindOrAppendChild(element, childName));
}

void XmlDataElements::WriteChildText(const XmlNode& element, const wchar_t* childName, const wchar_t* text)
{
    RequireElement(element, childName);
    // Line ends are normalised first, so the comparison below sees the text as a parsed file would
    // hold it. For example, "a\r\nb" is compared and stored as "a\nb".
    EString stored = ToStoredLineEnds(text);
    XmlNode child = FindChild(element, childName);
    if (!child) {
        // Where the child would lie deeper than the plan can be opened with, an empty text needs none and any
        // other is refused.
        if (ChildTooDeep(element)) {
            // Empty text needs no child, so this case is a no-op rather than an error.
            if (stored.empty())
                return;
            // Any other text is refused before this element gains a child.
            RaiseTextTooDeep();
        }
        // FindChild has just found none, so this call appends a new empty child.
        child = FindOrAppendChild(element, childName);
    }
    // A text that stands as the child's one text node already is left as it is (writing it again would replace
    // the node by an equal one). The handle of that node is let go before any writing: the writing frees the
    // node, and a handle outliving its node corrupts the parser's memory.
    if (HoldsOnlyText(child, stored))
        return;
    // This line is reached only when the child's content differs from the normalised text.
    // Example: stored "a\nb" replaces a child holding "a" or holding two nodes.
    SetText(child, stored.c_str());
}

// Reading a description can append an empty DESCRIPTION child, as ReadChildText does.
EString XmlDataElements::ReadDescription(const XmlNode& element)
{
    return ReadChildText(element, L"DESCRIPTION");
}

void XmlDataElements::WriteDescription(const XmlNode& element, const wchar_t* text)
{
    WriteChildText(element, L"DESCRIPTION", text);
}

// ---- Categories and tasks ------------------------------------------------------------------------------------

void XmlDataElements::RequireRoomForDescription(const XmlNode& element, const EString& description)
{
    // A new element (no ID yet) was added where the limits let it hold its description; one written before may
    // lie in a plan made by hand at the deepest level the reader reads, and is refused before any of it changes.
    if (description.empty() || !HasAttribute(element, L"ID") || FindChild(element, L"DESCRIPTION") ||
        !ChildTooDeep(element))
        return;
    // For example, a TASK that has an ID and no DESCRIPTION child, at the deepest level, fails
    // here when given the text "x". An empty description, an element with no ID, or an existing
    // child all pass.
    RaiseTextTooDeep();
}

void XmlDataElements::WriteCategoryElement(const XmlNode& element, const Category& category)
{
    RequireElement(element, L"CATEGORY");
    // The room check must run before the ID is written, because a missing ID is what lets a new
    // element pass. It also runs before every other attribute write, so a refused description
    // leaves the element as it was.
    RequireRoomForDescription(element, category.GetDescription());
    WriteIntAttribute(element, L"ID", category.GetId());
    WriteTextAttribute(element, L"NAME", category.GetName());
    WriteIntAttribute(element, L"STATUS", category.GetStatus());
    WriteTextAttribute(element, L"DEADLINE", category.GetDeadlineIsoText());
    WriteDescription(element, category.GetDescription());
}

void XmlDataElements::ReadCategoryElement(const XmlNode& element, Category& category)
{
    RequireElement(element, L"CATEGORY");
    category.SetId(ReadIntAttribute(element, L"ID"));
    category.SetName(ReadTextAttribute(element, L"NAME"));
    category.SetStatus(ReadIntAttribute(element, L"STATUS"));
    category.SetDeadlineIsoText(ReadTextAttribute(element, L"DEADLINE"));
    category.SetDescription(ReadDescription(element));
}

void XmlDataElements::WriteTaskElement(const XmlNode& element, TaskCard& task)
{
    RequireElement(element, L"TASK");
    RequireRoomForDescription(element, task.GetDescription());
    WriteIntAttribute(element, L"ID", task.GetId());
    WriteTextAttribute(element, L"NAME", task.GetName());
    WriteIntAttribute(element, L"STATUS", task.GetStatus());
    WriteIntAttribute(element, L"IMPORTANCE", task.GetImportance());
    WriteTextAttribute(element, L"DEADLINE", task.GetDeadlineIsoText());
    WriteHoursAttribute(element, L"ESTIMATION", task.GetEstimation());
    WriteColorAttribute(element, L"COLORDEF", task.GetColor());
    // A negative original estimation is not written, and an ORIGINALESTIMATION already on the
    // element stays as it was.
    if (task.GetOriginalEstimation() >= 0)
        WriteHoursAttribute(element, L"ORIGINALESTIMATION", task.GetOriginalEstimation());
    WriteDescription(element, task.GetDescription());
}

void XmlDataElements::ReadTaskElement(const XmlNode& element, TaskCard& task)
{
    RequireElement(element, L"TASK");
    task.SetId(ReadIntAttribute(element, L"ID"));
    // ID is read first and on its own; every other attribute goes through ReadTaskAttribute, which
    // holds each one's default.
    for (const wchar_t* name :
         {L"NAME", L"STATUS", L"IMPORTANCE", L"DEADLINE", L"ESTIMATION", L"ORIGINALESTIMATION", L"COLORDEF"})
        ReadTaskAttribute(element, name, task);
    task.SetDescription(ReadDescription(element));
}

bool XmlDataElements::ReadTaskAttribute(const XmlNode& element, const wchar_t* name, TaskCard& task)
{
    // Returns false for a name it does not handle, and for COLORDEF when the element has none, in
    // which case the task's colour is left unchanged. It returns true once a setter has run.
    if (wcscmp(name, L"NAME") == 0)
        task.SetName(ReadTextAttribute(element, L"NAME"));
    else if (wcscmp(name, L"STATUS") == 0)
        task.SetStatus(ReadIntAttribute(element, L"STATUS"));
    else if (wcscmp(name, L"IMPORTANCE") == 0)
        task.SetImportance(ReadIntAttribute(element, L"IMPORTANCE", TaskCard::Important));
    else if (wcscmp(name, L"DEADLINE") == 0)
        task.SetDeadlineIsoText(ReadTextAttribute(element, L"DEADLINE"));
    else if (wcscmp(name, L"ESTIMATION") == 0)
        task.SetEstimation(ReadNumberAttribute(element, L"ESTIMATION"));
    else if (wcscmp(name, L"ORIGINALESTIMATION") == 0)
        task.SetOriginalEstimation(ReadNumberAttribute(element, L"ORIGINALESTIMATION", TaskCard::NoEstimation()));
    else if (wcscmp(name, L"COLORDEF") == 0 && HasAttribute(element, L"COLORDEF"))
        task.SetColor(ReadIntAttribute(element, L"COLORDEF"));
    else
        return false;
    return true;
}

// ---- Plan entries --------------------------------------------------------------------------------------------

void XmlDataElements::WritePlanEntryElement(const XmlNode& element, const TaskPlanEntry& entry)
{
    RequireElement(element, L"PLANENTRY");
    WriteIntAttribute(element, L"ID", entry.GetId());
    WriteIntAttribute(element, L"TASKID", entry.GetTaskId());
    WriteTextAttribute(element, L"STARTTIME", entry.GetStartIsoText());
    WriteTextAttribute(element, L"ENDTIME", entry.GetEndIsoText());
    // The fixed-time flag is stored as a whole number through WriteIntAttribute and read back with
    // ReadIntAttribute.
    WriteIntAttribute(element, L"FIXEDTIME", entry.IsFixedTime());
    WriteDescription(element, entry.GetDescription());
}

void XmlDataElements::ReadPlanEntryElement(const XmlNode& element, TaskPlanEntry& entry)
{
    RequireElement(element, L"PLANENTRY");
    entry.SetId(ReadIntAttribute(element, L"ID"));
    entry.SetTaskId(ReadIntAttribute(element, L"TASKID"));
    entry.SetFixedTime(ReadIntAttribute(element, L"FIXEDTIME"));
    entry.SetStartText(ReadTextAttribute(element, L"STARTTIME"));
    entry.SetEndText(ReadTextAttribute(element, L"ENDTIME"));
    entry.SetDescription(ReadDescription(element));
}

// ---- Moods ---------------------------------------------------------------------------------------------------

void XmlDataElements::WriteMoodElement(const XmlNode& element, const MoodItem& mood)
{
    RequireElement(element, L"MOOD");
    WriteIntAttribute(element, L"ID", mood.GetId());
    WriteTextAttribute(element, L"NAME", mood.GetName());
    WriteTextAttribute(element, L"COLOR", mood.GetColorText());
}

void XmlDataElements::ReadMoodElement(const XmlNode& element, MoodItem& mood)
{
    RequireElement(element, L"MOOD");
    mood.SetId(ReadIntAttribute(element, L"ID"));
    mood.SetName(ReadTextAttribute(element, L"NAME"));
    // A MOOD without COLOR gets colour 0. One with COLOR, even an empty one, goes through
    // SetColorText.
    if (HasAttribute(element, L"COLOR"))
        mood.SetColorText(ReadTextAttribute(element, L"COLOR"));
    else
        mood.SetColor(0);
}

void XmlDataElements::WriteMoodStateElement(const XmlNode& element, const MoodState& state)
{
    RequireElement(element, L"MOODSTATE");
    WriteIntAttribute(element, L"ID", state.GetId());
    WriteTextAttribute(element, L"STARTTIME", state.GetStartTimeText());
    WriteIntAttribute(element, L"MOODID", state.GetMoodId());
}

void XmlDataElements::ReadMoodStateElement(const XmlNode& element, MoodState& state)
{
    RequireElement(element, L"MOODSTATE");
    state.SetId(ReadIntAttribute(element, L"ID"));
    state.SetStartTimeText(ReadTextAttribute(element, L"STARTTIME"));
    state.SetMoodId(ReadIntAttribute(element, L"MOODID"));
}

// ---- People and goals ----------------------------------------------------------------------------------------

void XmlDataElements::WritePersonElement(const XmlNode& element, const Person& person)
{
    RequireElement(element, L"PERSON");
    WriteIntAttribute(element, L"ID", person.GetId());
    WriteTextAttribute(element, L"NAME", person.GetName());
    // A person's description is an attribute, unlike the DESCRIPTION child of categories, tasks,
    // plan entries and goals. The depth checks therefore do not apply to it.
    WriteTextAttribute(element, L"DESCRIPTION", person.GetDescription());
    WriteTextAttribute(element, L"EMAIL", person.GetEmail());
    WriteTextAttribute(element, L"FULLNAME", person.GetFullName());
    WriteIntAttribute(element, L"ISGROUP", person.IsGroup());
}

void XmlDataElements::ReadPersonElement(const XmlNode& element, Person& person)
{
    RequireElement(element, L"PERSON");
    person.SetId(ReadIntAttribute(element, L"ID"));
    person.SetName(ReadTextAttribute(element, L"NAME"));
    person.SetDescription(ReadTextAttribute(element, L"DESCRIPTION"));
    person.SetEmail(ReadTextAttribute(element, L"EMAIL"));
    person.SetFullName(ReadTextAttribute(element, L"FULLNAME"));
    person.SetGroup(ReadIntAttribute(element, L"ISGROUP"));
}

void XmlDataElements::WriteGoalElement(const XmlNode& element, const Goal& goal)
{
    RequireElement(element, L"GOAL");
    WriteIntAttribute(element, L"ID", goal.GetId());
    WriteTextAttribute(element, L"NAME", goal.GetName());
    WriteTextAttribute(element, L"DEADLINE", goal.GetDeadlineIsoText());
    WriteDescription(element, goal.GetDescription());
}

void XmlDataElements::ReadGoalElement(const XmlNode& element, Goal& goal)
{
    RequireElement(element, L"GOAL");
    goal.SetId(ReadIntAttribute(element, L"ID"));
    goal.SetName(ReadTextAttribute(element, L"NAME"));
    goal.SetDeadlineIsoText(ReadTextAttribute(element, L"DEADLINE"));
    goal.SetDescription(ReadDescription(element));
}

// ---- Recurrence, reminders, holidays, properties ------------------------------------------------------------

namespace {

// The whole-number rule values of a RECURRENCE between its ID and its dates, in the order they are written.
struct RuleValue {
    const wchar_t* attribute;
    // The getter is called as (rule.*get)() when writing; the setter is called as
    // (rule.*set)(value) when reading.
    int (RecurrenceInfo::*get)() const;
    void (RecurrenceInfo::*set)(int);
};

// Reading and writing walk this one table. A row added here is therefore both written and read,
// placed between ID and STARTDATE.
const RuleValue kRuleValues[] = {
    {L"PATTERNPERIOD", &RecurrenceInfo::GetPatternPeriod, &RecurrenceInfo::SetPatternPeriod},
    {L"EVERYDAYINDEX", &RecurrenceInfo::GetEveryDayIndex, &RecurrenceInfo::SetEveryDayIndex},
    {L"DAYWORKDAY", &RecurrenceInfo::GetDayWorkDay, &RecurrenceInfo::SetDayWorkDay},
    {L"EVERYWEEKINDEX", &RecurrenceInfo::GetEveryWeekIndex, &RecurrenceInfo::SetEveryWeekIndex},
    {L"SUNDAY", &RecurrenceInfo::GetSunday, &RecurrenceInfo::SetSunday},
    {L"MONDAY", &RecurrenceInfo::GetMonday, &RecurrenceInfo::SetMonday},
    {L"TUESDAY", &RecurrenceInfo::GetTuesday, &RecurrenceInfo::SetTuesday},
    {L"WEDNESDAY", &RecurrenceInfo::GetWednesday, &RecurrenceInfo::SetWednesday},
    {L"THURSDAY", &RecurrenceInfo::GetThursday, &RecurrenceInfo::SetThursday},
    {L"FRIDAY", &RecurrenceInfo::GetFriday, &RecurrenceInfo::SetFriday},
    {L"SATURDAY", &RecurrenceInfo::GetSaturday, &RecurrenceInfo::SetSaturday},
    {L"MONTHPATTERN", &RecurrenceInfo::GetMonthPattern, &RecurrenceInfo::SetMonthPattern},
    {L"MONTHDAY", &RecurrenceInfo::GetMonthDay, &RecurrenceInfo::SetMonthDay},
    {L"EVERYDAYOFMONTH", &RecurrenceInfo::GetEveryDayOfMonth, &RecurrenceInfo::SetEveryDayOfMonth},
    {L"EVERYWEEKDAYOFMONTH", &RecurrenceInfo::GetEveryWeekDayOfMonth, &RecurrenceInfo::SetEveryWeekDayOfMonth},
    {L"WEEKNOMONTH", &RecurrenceInfo::GetWeekNoMonth, &RecurrenceInfo::SetWeekNoMonth},
    {L"WEEKDAYMONTH", &RecurrenceInfo::GetWeekDayMonth, &RecurrenceInfo::SetWeekDayMonth},
};

} // namespace

void XmlDataElements::WriteRecurrenceElement(const XmlNode& element, const RecurrenceInfo& rule)
{
    RequireElement(element, L"RECURRENCE");
    WriteIntAttribute(element, L"ID", rule.GetId());
    // Table order sets the order of these attributes in a newly made element; an existing
    // attribute keeps its place.
    for (const RuleValue& value : kRuleValues)
        WriteIntAttribute(element, value.attribute, (rule.*value.get)());
    WriteTextAttribute(element, L"STARTDATE", rule.GetStartDateText());
    WriteTextAttribute(element, L"ENDDATE", rule.GetEndDateText());
    WriteIntAttribute(element, L"ENDTYPE", rule.GetEndType());
    WriteIntAttribute(element, L"OCCURRENCESNUMBER", rule.GetOccurrencesNumber());
    WriteTextAttribute(element, L"STARTTIME", rule.GetStartIsoText());
    WriteTextAttribute(element, L"ENDTIME", rule.GetEndIsoText());
    WriteIntAttribute(element, L"FIXEDTIME", rule.IsFixedTime());
}

void XmlDataElements::ReadRecurrenceElement(const XmlNode& element, RecurrenceInfo& rule)
{
    RequireElement(element, L"RECURRENCE");
    rule.SetId(ReadIntAttribute(element, L"ID"));
    for (const RuleValue& value : kRuleValues)
        (rule.*value.set)(ReadIntAttribute(element, value.attribute));
    rule.SetStartDateText(ReadTextAttribute(element, L"STARTDATE"));
    rule.SetEndDateText(ReadTextAttribute(element, L"ENDDATE"));
    rule.SetEndType(ReadIntAttribute(element, L"ENDTYPE"));
    rule.SetOccurrencesNumber(ReadIntAttribute(element, L"OCCURRENCESNUMBER"));
    rule.SetStartText(ReadTextAttribute(element, L"STARTTIME"));
    rule.SetEndText(ReadTextAttribute(element, L"ENDTIME"));
    rule.SetFixedTime(ReadIntAttribute(element, L"FIXEDTIME"));
}

void XmlDataElements::WriteReminderElement(const XmlNode& element, const ReminderInfo& reminder)
{
    RequireElement(element, L"REMINDER");
    WriteIntAttribute(element, L"ID", reminder.GetId());
    WriteTextAttribute(element, L"ALARMDATE", reminder.GetAlarmDateText());
    WriteTextAttribute(element, L"ALARMTIME", reminder.GetAlarmTimeText());
}

void XmlDataElements::ReadReminderElement(const XmlNode& element, ReminderInfo& reminder)
{
    RequireElement(element, L"REMINDER");
    reminder.SetId(ReadIntAttribute(element, L"ID"));
    reminder.SetAlarmDateText(ReadTextAttribute(element, L"ALARMDATE"));
    reminder.SetAlarmTimeText(ReadTextAttribute(element, L"ALARMTIME"));
}

void XmlDataElements::WriteHolidayElement(const XmlNode& element, double day)
{
    RequireElement(element, L"HOLIDAY");
    EString text;
    // The day is floored before printing, so no decimal point reaches the file. For example,
    // 45123.75 is written as "45123" and -0.5 as "-1".
    text.Format(L"%.0f", std::floor(day));
    WriteTextAttribute(element, L"DATE", text);
}

double XmlDataElements::ReadHolidayElement(const XmlNode& element)
{
    RequireElement(element, L"HOLIDAY");
    // The value is read back through wcstod, so any fraction in a hand-edited file is kept.
    return ReadNumberAttribute(element, L"DATE");
}

void XmlDataElements::WritePropertiesElement(const XmlNode& element, const DocProperties& properties)
{
    RequireElement(element, L"PROPERTIES");
    WriteTextAttribute(element, L"AUTHOR", properties.GetAuthor());
    WriteTextAttribute(element, L"COMPANY", properties.GetCompany());
    WriteTextAttribute(element, L"MANAGER", properties.GetManager());
    WriteTextAttribute(element, L"TITLE", properties.GetTitle());
    // ADDRESS is the one property kept as child text, so its line ends are normalised and the
    // depth rule applies.
    WriteChildText(element, L"ADDRESS", properties.GetAddress());
}

void XmlDataElements::ReadPropertiesElement(const XmlNode& element, DocProperties& properties)
{
    RequireElement(element, L"PROPERTIES");
    properties.SetAuthor(ReadTextAttribute(element, L"AUTHOR"));
    properties.SetManager(ReadTextAttribute(element, L"MANAGER"));
    properties.SetCompany(ReadTextAttribute(element, L"COMPANY"));
    properties.SetTitle(ReadTextAttribute(element, L"TITLE"));
    // Reading ADDRESS may append an empty ADDRESS child when the file has none.
    properties.SetAddress(ReadChildText(element, L"ADDRESS"));
}
