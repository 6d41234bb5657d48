// Remembers where the elements of one name stand, keyed by the text of one attribute (an ID, a day's DATE), so
// that the store finds an element again without searching the document. The answer is always the one the XPath
// search would give: the first element of that name, in document order, whose attribute text equals the key,
// or null.
//
// How it stays right without being told about every edit:
// - Each remembered element is checked when it is used: it must still carry the key and still stand in the
//   searched scope (in the document, or as a child of the section). When the check fails, or the key is
//   remembered without a holder, the XPath search runs (counting the holders) and its answer is remembered.
// - A key that no element in scope carried when the scope was read, and that no element has been given since,
//   has no holder: such a look-up (a task without a rule, a day without entries) answers null at once.
// - A key found on more than one element is marked shared for good; shared keys are always searched, so the
//   document order of duplicates never has to be tracked.
// - Writing a key into an element (NoteKeyWritten, called by the store before each ID or DATE write) marks the
//   key shared when another element still carries it, and otherwise remembers the element as the key's only
//   holder. This keeps "the first in document order" right when an element is given a key already in use.
// So removals, moves (also through a moment outside the document), key changes and new elements need no
// notice. What the index cannot see, and its owner must report by Clear: replacing the document's content, and
// putting into the scope an element that carries a key without writing it (an imported or cloned subtree, an
// element that stood outside the scope when it was read, or an element put back after another element was
// given its key while it was out).
#pragma once
#include <unordered_map>
#include <vector>
#include "core/XmlNode.h"

class ElementIndex {
public:
    // Elements named elementName keyed by keyAttribute, either anywhere in the document (no section name) or as
    // children of the document element's child named sectionName.
    ElementIndex(const wchar_t* elementName, const wchar_t* keyAttribute, const wchar_t* sectionName = nullptr);
    ElementIndex(const ElementIndex&) = delete;
    ElementIndex& operator=(const ElementIndex&) = delete;
    virtual ~ElementIndex() = default;

    // The element with the key. For a whole-document index, context is any node of the document; for a section
    // index it is the section itself (the search then runs among its children only).
    XmlNode Find(const XmlNode& context, const EString& key);
    // To be called before the key attribute of an element of this index's name is set to key.
    void NoteKeyWritten(const XmlNode& element, const EString& key);
    // Forgets everything; the next look-up reads the scope again.
    void Clear();
    // Takes, in place of its own reading, what another reading of the whole scope finds: BeginSeed forgets
    // everything, SeedHolder is then called for every element of this name in scope, in document order, with its
    // key text (elements without the attribute left out), and EndSeed makes what was given the index's reading.
    // A reading that stops before EndSeed (an error, or BeginSeed again to start over) leaves the index to read
    // the scope itself at its next look-up. The holders go straight into the index, so a large plan's reading
    // makes no copy of them.
    void BeginSeed();
    void SeedHolder(const wchar_t* key, size_t length, const XmlNode& element);
    void EndSeed();

    const EString& ElementName() const { return m_elementName; }
    const EString& KeyAttribute() const { return m_keyAttribute; }
    const EString& SectionName() const { return m_sectionName; }

    // Counters for tests and benchmarks: look-ups answered from memory, and XPath searches run.
    long Hits() const { return m_hits; }
    long Searches() const { return m_searches; }

private:
    // Unique: the element is the key's only holder while it still carries the key in scope. Shared: more
    // than one element held the key at some time; always searched. Unknown: no holder was found at the last
    // search; searched again, counting holders.
    enum State { Unique, Shared, Unknown };
    struct Entry {
        XmlNode element;
        State state = Unique;
    };

    void Build(const XmlNode& context);
    // One holder of the key met in document order: the first is its holder, a second makes the key shared.
    void Remember(const std::wstring& key, const XmlNode& element);
    bool IsCurrent(const XmlNode& element, const EString& key) const;
    bool IsInScope(const XmlNode& element) const;
    EString SearchPath(const EString& key) const;

    EString m_elementName;
    EString m_keyAttribute;
    EString m_sectionName;
    bool m_built = false;
    std::unordered_map<std::wstring, Entry> m_entries;
    long m_hits = 0;
    long m_searches = 0;
};

// The text of an element's attribute exactly as stored; empty and false when the element has none.
bool ReadAttributeText(const XmlNode& element, const wchar_t* name, EString& text);
