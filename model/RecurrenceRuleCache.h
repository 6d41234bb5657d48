// The store's memory of every recurrence rule of the plan, read and in document order: what GetRecurrences gives.
// Reading a rule takes some 25 attribute reads through the DOM (about 30 microseconds), so reading every rule
// for each day's occurrences would cost more than the day's own work on a large plan; with this memory only the
// rules that changed since the last question are read again. The document's holidays, which every rule carries
// for its working-day tests, are read at every question.
//
// It holds one slot per RECURRENCE child of the rule section, in document order, each with its element and the
// text of the element's ID. It watches every change made to the store's document through the XML handles
// (XmlChangeWatcher), and:
// - an attribute of a rule changed (its times and dates too, which layouts rewrite): that rule is read again at
//   the next question; the rule is found by its ID text (the old text when the ID itself changed);
// - a rule appended to the section: a new last slot, read at the next question;
// - a rule taken out of the section (deleted, or moved elsewhere): its slot goes;
// - children of a rule (its completed plan entries), and anything outside the section: nothing;
// - anything else that can touch the section (a rule put before another, the section or the document element
//   added, taken or its text replaced, an attribute node set through the attribute map, a load of the document,
//   a change it cannot place): everything is read again at the next question.
// While two rules share an ID text, a rule has no ID, or the document element holds more than one section of
// that name, a change to a rule cannot be told apart from a change to another, so every such change has
// everything read again.
// Changes of other documents never reach it; changes made around the handles (through the raw interfaces) are
// not seen, and the program makes none to a plan.
#pragma once
#include <list>
#include <string>
#include <unordered_map>
#include <vector>
#include "core/XmlChangeWatcher.h"
#include "model/RecurrenceInfo.h"

class DataManager;

class RecurrenceRuleCache : public XmlChangeWatcher {
public:
    explicit RecurrenceRuleCache(DataManager& store);
    RecurrenceRuleCache(const RecurrenceRuleCache&) = delete;
    RecurrenceRuleCache& operator=(const RecurrenceRuleCache&) = delete;
    virtual ~RecurrenceRuleCache();

    // Off: forgets everything, stops watching and serves nothing (the store then reads the document every time).
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }
    // Forgets everything; the next question reads every rule again.
    void Forget();

    // Gives every rule of the section, in document order, as ReadRecurrence reads it (the document's holidays
    // included), to the visitor, which must not change the document. False, with nothing given, when the memory
    // is off. A rule that cannot be read raises its error, as reading it directly would.
    template <class Visitor>
    bool VisitRules(Visitor&& visit)
    {
        if (!Update())
            return false;
        for (const Slot& slot : m_slots)
            visit(slot.rule);
        return true;
    }

    // For tests and benchmarks: how often every rule was read, and how many rules were read in all.
    long FullReads() const { return m_fullReads; }
    long RuleReads() const { return m_ruleReads; }

    void OnXmlChange(Change change, const XmlNode& node, const XmlNode& child, const wchar_t* name,
                     const wchar_t* oldValue) override;

private:
    struct Slot {
        XmlNode element;
        std::wstring id;
        bool hasId = false;
        bool stale = true;
        RecurrenceInfo rule;
    };
    using SlotRef = std::list<Slot>::iterator;

    bool Update();
    void Watch();
    void ReadAll();
    void ReadStale();
    void ReadSlot(Slot& slot);
    void UpdateHolidays();
    void MarkStale(const std::wstring& id, bool idChanged);
    void RuleAdded(const XmlNode& element);
    void RuleRemoved(const XmlNode& element);
    bool IsRuleSection(const XmlNode& node);
    bool IsRootElement(const XmlNode& node);

    DataManager& m_store;
    bool m_enabled = true;
    XmlWatch m_watch{this};

    bool m_known = false;
    // Every rule can be told by its ID text, and there is one section: changes are followed rule by rule.
    bool m_followed = false;
    std::list<Slot> m_slots;
    // The slot of each ID text. Holds every slot that is not stale (a stale one may have lost its entry).
    std::unordered_map<std::wstring, SlotRef> m_byId;
    // The slots to be read again at the next question.
    std::vector<SlotRef> m_stale;
    std::vector<double> m_holidays;

    long m_fullReads = 0;
    long m_ruleReads = 0;
};
