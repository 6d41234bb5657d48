// Remembers which elements of one name carry each value of one attribute (the plan entries of each task, by
// their TASKID), so that the store finds all elements of a value without searching the document. The answer is
// what the XPath search of the whole document would select, though not in document order. A value that reads as
// a whole number matches by number, the way every reader of the plan takes it and an XPath comparison with a
// number selects: "7", "07" and " 7" are all 7.
//
// How it stays right:
// - The first look-up reads every element of the name once. Later, each remembered element is checked when it
//   is used: it must still carry the value and still be part of the document; elements that fail are dropped.
// - Writing the attribute (NoteKeyWritten, called by the store before each write) adds the element to the
//   value's group, unless it already carries that value.
// So removals and changes of the value need no notice. What the index cannot see, and its owner must report by
// Clear: replacing the document's content, putting into the document an element that carries the attribute
// without writing it (an imported or cloned subtree), and putting back an element that was taken out while a
// look-up ran (an element is dropped when it is found outside the document).
#pragma once
#include <unordered_map>
#include <vector>
#include "core/XmlNode.h"

// The text as a whole number, read the way an XPath comparison with a number reads it (blanks around it and a
// zero fraction allowed); false for anything else.
bool ParseWholeNumber(const EString& text, int& value);

class ElementGroupIndex {
public:
    ElementGroupIndex(const wchar_t* elementName, const wchar_t* keyAttribute);
    ElementGroupIndex(const ElementGroupIndex&) = delete;
    ElementGroupIndex& operator=(const ElementGroupIndex&) = delete;
    virtual ~ElementGroupIndex() = default;

    // The elements of the document that carry the key, each once. Context is any node of the document.
    std::vector<XmlNode> Find(const XmlNode& context, const EString& key);
    // The key of an attribute's text: a whole number in its plain decimal form, any other text as it stands.
    static EString NormalKey(const EString& text);
    // To be called before the key attribute of an element of this index's name is set to key.
    void NoteKeyWritten(const XmlNode& element, const EString& key);
    // Forgets everything; the next look-up reads the document again.
    void Clear();

    const EString& ElementName() const { return m_elementName; }
    const EString& KeyAttribute() const { return m_keyAttribute; }

    // Counters for tests and benchmarks: look-ups, and reads of the whole document.
    long Lookups() const { return m_lookups; }
    long Builds() const { return m_builds; }

private:
    void Build(const XmlNode& context);
    bool Carries(const XmlNode& element, const EString& key) const;

    EString m_elementName;
    EString m_keyAttribute;
    bool m_built = false;
    std::unordered_map<std::wstring, std::vector<XmlNode>> m_groups;
    long m_lookups = 0;
    long m_builds = 0;
};
