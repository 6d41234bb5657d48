// The foundation of the plan-document store: the DOM of one plan document, the text form of every element and
// attribute of the plan format, the sections under ROOT, the look-up of elements by ID, the day elements and the
// ID counters' reset. DataManager builds every store operation on it.
//
// Errors: every failure is raised as a ComError. An element that is not there is E_POINTER (0x80004003); a
// numeric attribute whose text is not a number is the conversion status, DISP_E_TYPEMISMATCH (0x80020005).
//
// Look-ups by ID and day look-ups answer exactly what the XPath search of the document would (the first such
// element in document order, or null), but remember where elements stand so that repeated look-ups do not scan
// the document (see ElementIndex). To keep that right, the store writes ID, DATE and TASKID attributes through
// SetAttribute below (every Write...Element does), and calls InvalidateLookups after any edit that brings
// elements carrying IDs into the document in another way (an imported or cloned subtree). Replacing the content
// (New, Load, LoadXml) forgets everything by itself.
#pragma once
#include <functional>
#include <memory>
#include "core/XmlDoc.h"
#include <vector>
#include "model/ElementGroupIndex.h"
#include "model/ElementIndex.h"
#include "model/IDataManager.h"

class Category;
class DocProperties;
class Goal;
class MoodItem;
class MoodState;
class Person;
class RecurrenceInfo;
class ReminderInfo;
class TaskCard;
class TaskPlanEntry;

class XmlDataElements : public XmlDoc, public IDataManager {
public:
    XmlDataElements();
    ~XmlDataElements() override;

    // ---- Life cycle -------------------------------------------------------------------------------------------
    // Each replaces the document's content and forgets every remembered element.
    void New() override;
    void Load(const EString& path) override;
    void LoadXml(const EString& text) override;
    void SetDocument(const XmlDocument& document) override;
    // Called after every new document and every successful load: sets each ID counter (plan entry, task,
    // category, mood, mood state, goal, person) to the largest ID of its element in the document, 0 when there
    // is none. An ID that is not a number is logged and skipped, and the counters are set only once every
    // largest ID is known, so a reset never stops half-way. Each counter gets what GetMaxId answers for its
    // element, but all seven are found in one reading of the document.
    void OnLoaded() override;
    // OnLoaded for a plan file that is opened (a template too): the same one reading of every ID also checks
    // that the IDs are ones the program can use. An ID, or a reference to one, not written as the program writes
    // whole numbers, a category or person without an ID above 0 (0 stands for the top of its tree), or two
    // categories or two persons with the same ID (one holding the other would make its tree endless) raise a
    // ComError (DISP_E_TYPEMISMATCH for the form of an ID, else E_INVALIDARG) whose description names the
    // element and the reason; no counter is set then.
    void OnPlanOpened();
    // Makes a plan read from a file (ReadFile) the content, as OnPlanOpened would check and count it, but checks
    // it first, while the content is still the plan before: a plan the check refuses raises as OnPlanOpened does
    // and changes nothing of the store (its content, its counters, what it remembers). Once the check has
    // passed, beforeReplacing runs on the plan before (the views write their state into it), and only then does
    // the new plan become the content, with its counters and look-ups as the check found them.
    void OpenPlan(const XmlDocument& document, const std::function<void()>& beforeReplacing);
    // The most attributes a plan file's element may have (a recurrence has 25); a file with more is not read.
    static constexpr size_t kMaxPlanAttributes = 1000;
    // The largest value of the ID attributes of the elements of that name ("//NAME/@ID": anywhere, in no
    // namespace); 0 when there is none (IDs below 0 count as 0). IDs that are not numbers are logged and skipped.
    int GetMaxId(const wchar_t* elementName);

    // ---- IDataManager -----------------------------------------------------------------------------------------
    // Reads the PERSON with the ID (0 reads the PEOPLESECTION); E_POINTER when there is none.
    void GetPerson(int id, Person& person) override;

    // ---- ROOT and sections ------------------------------------------------------------------------------------
    // The document element (ROOT), found as such: a declaration or comment before it changes nothing. A holder
    // without a document gets a new one with an empty ROOT.
    XmlNode GetRootElement();
    // The first child element of ROOT with the name; created empty and appended as ROOT's last child when there
    // is none.
    XmlNode GetSection(const wchar_t* name);
    // The same child, without creating it: null when there is none.
    XmlNode FindSection(const wchar_t* name);
    XmlNode GetDailySection() { return GetSection(L"DAILY"); }
    XmlNode GetMoodsDailySection() { return GetSection(L"MOODSDAILY"); }
    XmlNode GetMoodsSection() { return GetSection(L"AVAILABLEMOODS"); }
    XmlNode GetPeopleSection() { return GetSection(L"PEOPLESECTION"); }
    XmlNode GetPeopleStateSection() { return GetSection(L"PEOPLESTATE"); }
    XmlNode GetStateSection() { return GetSection(L"STATESECTION"); }
    XmlNode GetGoalsSection() { return GetSection(L"AVAILABLEGOALS"); }
    XmlNode GetRecurrenceSection() { return GetSection(L"RECURRENCESECTION"); }
    XmlNode GetReminderSection() { return GetSection(L"REMINDERSECTION"); }
    XmlNode GetHolidaysSection() { return GetSection(L"HOLIDAYS"); }
    // PROPERTIES, which only writing the properties creates; null when there is none.
    XmlNode FindPropertiesNode() { return FindSection(L"PROPERTIES"); }

    // ---- Look-up by ID (each answers the element or null) --------------------------------------------------
    // 0 answers ROOT; otherwise the first CATEGORY with that ID anywhere in the document.
    XmlNode FindCategoryNode(int id);
    // The first TASK with that ID anywhere in the document (none has ID 0).
    XmlNode FindTaskNode(int id);
    // 0 answers PEOPLESECTION; otherwise the first PERSON with that ID anywhere in the document. Makes
    // PEOPLESECTION when it is missing, whatever the ID.
    XmlNode FindPersonNode(int id);
    // The first PLANENTRY with that ID anywhere in the document. Makes DAILY when it is missing.
    XmlNode FindPlanEntryNode(int id);
    // Among the children of their sections, which are made when missing.
    XmlNode FindMoodNode(int id);
    XmlNode FindRecurrenceNode(int taskId);
    XmlNode FindReminderNode(int taskId);
    // The PLANENTRY elements whose TASKID is the task's ID, each once, in no particular order: the elements
    // "//PLANENTRY[@TASKID=id]" selects, remembered by task (see ElementGroupIndex), so a task's entries are
    // found without reading the whole document.
    std::vector<XmlNode> SelectTaskPlanNodes(int taskId);
    // The same for the records kept under a task's ID: "PLANENTRY" (by TASKID), "REMINDER" and "RECURRENCE"
    // (by ID), wherever they stand (callers check the place); nothing for any other name. IDs match by number.
    std::vector<XmlNode> FindTaskRecordNodes(const wchar_t* elementName, int taskId);
    // The COMPLETEDPLAN child of a RECURRENCE element for a plan entry.
    XmlNode FindCompletedPlanNode(const XmlNode& recurrence, int entryId);
    // Forgets where elements stand, after an edit the look-ups cannot see (see the top of this file).
    void InvalidateLookups();
    // The look-up memory of one element kind ("CATEGORY", "TASK", "PERSON", "PLANENTRY", "MOOD", "RECURRENCE",
    // "REMINDER", "DAILY" and "MOODSDAILY" for their days); null for any other name. For tests and benchmarks.
    const ElementIndex* GetLookupIndex(const wchar_t* kind) const;
    // The memory of SelectTaskPlanNodes. For tests and benchmarks.
    const ElementGroupIndex& GetTaskPlanEntryLookup() const;

    // ---- Day elements -----------------------------------------------------------------------------------------
    // The DAY child of the section whose DATE is the date as "%Y-%m-%d" (its time is ignored); when there is
    // none, a DAY is appended as the section's last child and then given the DATE.
    XmlNode GetOrCreateDayNode(const XmlNode& section, double date);
    XmlNode GetOrCreatePlanDay(double date);
    XmlNode GetOrCreateMoodDay(double date);
    // The DATE of the node's parent as a whole day; 0 for a null node or a missing or empty DATE.
    double GetParentDayDate(const XmlNode& node);

    // ---- Elements ---------------------------------------------------------------------------------------------
    // A new element made by the parent's document and appended as the parent's last child.
    XmlNode AppendElement(const XmlNode& parent, const wchar_t* name);
    // A new element of this store's document, not yet placed anywhere.
    XmlNode CreateElement(const wchar_t* name);
    // Raises E_POINTER, naming the element kind and ID, when the element is null.
    static void RequireElement(const XmlNode& element, const wchar_t* elementName, int id);
    static void RequireElement(const XmlNode& element, const wchar_t* elementName);

    // ---- Attributes in the plan's text forms ------------------------------------------------------------------
    // Sets an attribute (see XmlDoc::SetAttribute), first telling the look-ups when it is the ID of an element
    // they find, or the DATE of a day. Every attribute write of the store goes through here.
    void SetAttribute(const XmlNode& node, const wchar_t* name, const VARIANT& value);
    // True when the element has the attribute (even with an empty value).
    bool HasAttribute(const XmlNode& element, const wchar_t* name);
    // Raises PlanLimitError when writing the description into the element (written before) would add a child
    // deeper than the plan can be opened with.
    void RequireRoomForDescription(const XmlNode& element, const EString& description);
    // The attribute's text; "" when it is missing.
    EString ReadTextAttribute(const XmlNode& element, const wchar_t* name);
    // A whole number. A missing or empty attribute reads missingValue; text that is not a number raises the
    // conversion status (DISP_E_TYPEMISMATCH).
    int ReadIntAttribute(const XmlNode& element, const wchar_t* name, int missingValue = 0);
    // A C number with a period (hours, holiday day numbers); missingValue when the attribute is missing, 0 when
    // its text holds no number.
    double ReadNumberAttribute(const XmlNode& element, const wchar_t* name, double missingValue = 0);
    // A "%Y-%m-%d" date; 0 when missing, empty or not a date.
    double ReadDateAttribute(const XmlNode& element, const wchar_t* name);
    // A "%H:%M" time of day; 0 (00:00) when missing, empty or unreadable.
    double ReadTimeAttribute(const XmlNode& element, const wchar_t* name);
    void WriteTextAttribute(const XmlNode& element, const wchar_t* name, const wchar_t* text);
    void WriteIntAttribute(const XmlNode& element, const wchar_t* name, int value);
    // A COLORREF as its unsigned decimal.
    void WriteColorAttribute(const XmlNode& element, const wchar_t* name, int color);
    // Hours as "%.1f" with a period.
    void WriteHoursAttribute(const XmlNode& element, const wchar_t* name, double hours);
    void WriteDateAttribute(const XmlNode& element, const wchar_t* name, double date);
    void WriteTimeAttribute(const XmlNode& element, const wchar_t* name, double time);

    // The text of the element's DESCRIPTION child with CR LF line ends; the child is appended empty when it is
    // missing (reading and writing use the same find-or-create step).
    EString ReadDescription(const XmlNode& element);
    // Replaces the whole text of the DESCRIPTION child (made when missing). Line ends are kept as LF, the form a
    // saved and reloaded file has, so the live document and a reloaded one read the same.
    void WriteDescription(const XmlNode& element, const wchar_t* text);
    // The same two for another text child (the ADDRESS of PROPERTIES).
    EString ReadChildText(const XmlNode& element, const wchar_t* childName);
    void WriteChildText(const XmlNode& element, const wchar_t* childName, const wchar_t* text);

    // ---- Records in their elements ----------------------------------------------------------------------------
    // A writer sets the attributes in the format's order (existing ones keep their place, new ones go last, none
    // is removed) and then the description. A reader reads every attribute in the same order; a missing one reads
    // the format's default. Both raise E_POINTER for a null element. These are the element forms only: the store
    // operations add what goes with them (reopening categories, the category path, the task of a plan entry).
    void WriteCategoryElement(const XmlNode& element, const Category& category);
    void ReadCategoryElement(const XmlNode& element, Category& category);
    // A colour of -1 is written as the importance's default colour, which the card then keeps. A deadline of 0 is
    // written as today. ORIGINALESTIMATION is written only when it is 0 or more.
    void WriteTaskElement(const XmlNode& element, TaskCard& task);
    // IMPORTANCE missing reads 1, ORIGINALESTIMATION missing -1.0; a missing COLORDEF leaves the card's colour.
    void ReadTaskElement(const XmlNode& element, TaskCard& task);
    // One attribute of the card (NAME, STATUS, IMPORTANCE, DEADLINE, ESTIMATION, ORIGINALESTIMATION, COLORDEF)
    // read into it as ReadTaskElement reads it. False, and nothing read, for any other name and for a COLORDEF
    // that is missing (which leaves the colour the card had, where a card read anew has the default one).
    bool ReadTaskAttribute(const XmlNode& element, const wchar_t* name, TaskCard& task);
    void WritePlanEntryElement(const XmlNode& element, const TaskPlanEntry& entry);
    // ID, TASKID, FIXEDTIME, start, end (an end before the start reads as the start) and the description.
    void ReadPlanEntryElement(const XmlNode& element, TaskPlanEntry& entry);
    void WriteMoodElement(const XmlNode& element, const MoodItem& mood);
    // COLOR missing reads black.
    void ReadMoodElement(const XmlNode& element, MoodItem& mood);
    void WriteMoodStateElement(const XmlNode& element, const MoodState& state);
    void ReadMoodStateElement(const XmlNode& element, MoodState& state);
    void WritePersonElement(const XmlNode& element, const Person& person);
    void ReadPersonElement(const XmlNode& element, Person& person);
    void WriteGoalElement(const XmlNode& element, const Goal& goal);
    void ReadGoalElement(const XmlNode& element, Goal& goal);
    // Every one of the 25 attributes, every time.
    void WriteRecurrenceElement(const XmlNode& element, const RecurrenceInfo& rule);
    // Every missing attribute reads 0 (MONTHDAY, WEEKDAYMONTH and OCCURRENCESNUMBER too). The holiday list is
    // not touched.
    void ReadRecurrenceElement(const XmlNode& element, RecurrenceInfo& rule);
    void WriteReminderElement(const XmlNode& element, const ReminderInfo& reminder);
    void ReadReminderElement(const XmlNode& element, ReminderInfo& reminder);
    // AUTHOR, COMPANY, MANAGER, TITLE, then the ADDRESS child's text.
    void WritePropertiesElement(const XmlNode& element, const DocProperties& properties);
    // AUTHOR, MANAGER, COMPANY, TITLE, then ADDRESS (made empty when missing).
    void ReadPropertiesElement(const XmlNode& element, DocProperties& properties);
    // A HOLIDAY's DATE: a whole OLE day number.
    void WriteHolidayElement(const XmlNode& element, double day);
    double ReadHolidayElement(const XmlNode& element);

private:
    void ResetCounters(bool checkPlan);
    struct Lookups;
    // The one reading of every ID of the document: the largest of each counted kind into largest, the look-ups
    // of tasks, categories and people seeded into lookups; with checkPlan, what the open refuses raises.
    void ScanIds(const XmlDocument& document, Lookups& lookups, bool checkPlan, int* largest);
    ElementIndex* IndexForKey(const XmlNode& element, const wchar_t* attribute);
    ElementGroupIndex* GroupIndexForKey(const XmlNode& element, const wchar_t* attribute);
    XmlNode FindInDocument(ElementIndex& index, int id);
    XmlNode FindInSection(ElementIndex& index, int id);
    XmlNode GetOrCreateDayIn(ElementIndex& index, double date);

    std::unique_ptr<Lookups> m_lookups;
};

// The text of an integer attribute as the store writes it.
EString FormatIdText(int id);
