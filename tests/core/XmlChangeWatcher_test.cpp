// Every change made through the XML handles reaches the watchers of its document, told as the store's memory
// needs it: an attribute with the text it had, a moved child as taken from its old parent and then added, text
// replaced and children taken while they are still there. Changes of other documents never reach them.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "core/XmlChangeWatcher.h"

namespace {

// Turns each notice into one line of text: the kind, the node, the child with where it stands at
// that moment, the attribute with its old value, and, for replaced text, whether the node still
// has a child.
class Recorder : public XmlChangeWatcher {
public:
    // Registers for one document on construction and unregisters on destruction, so a Recorder's
    // lifetime bounds what it hears.
    explicit Recorder(const XmlDocument& document) { WatchXmlChanges(document, this); }
    ~Recorder() { UnwatchXmlChanges(this); }

    void OnXmlChange(Change change, const XmlNode& node, const XmlNode& child, const wchar_t* name,
                     const wchar_t* oldValue) override
    {
        // Indexed by the Change value, so this order has to match the enumeration's. TextReplaced
        // prints as text in the expected lines.
        static const wchar_t* const kinds[] = {L"attribute", L"text", L"value", L"added", L"removed", L"loaded"};
        std::wstring line = kinds[static_cast<int>(change)];
        line += L" " + NameOf(node);
        if (child) {
            // Where the child stands while it is told: a child taken is still under its parent.
            XmlNode parent = child.GetParentNode();
            line += L" " + NameOf(child) + L"(under " + (parent ? NameOf(parent) : std::wstring(L"nothing")) + L")";
        }
        if (name)
            line += std::wstring(L" ") + name + L" was " + (oldValue ? oldValue : L"(none)");
        // The child is counted at the moment of the notice, so children 1 shows that replaced text
        // is told before the old children go.
        if (change == Change::TextReplaced)
            line += L" children " + std::to_wstring(node.GetFirstChild() ? 1 : 0);
        lines.push_back(line);
    }

    std::vector<std::wstring> lines;

private:
    // An element is named with # and its ID when the ID is text, so TASK with ID 5 prints as
    // TASK#5. Other nodes print their node name, such as #text or #document.
    static std::wstring NameOf(const XmlNode& node)
    {
        if (node.GetNodeType() != NODE_ELEMENT)
            return node.GetNodeName();
        XmlElement element = node.AsElement();
        Variant id = element.GetAttribute(L"ID");
        return node.GetNodeName() + (id.vt == VT_BSTR ? std::wstring(L"#") + id.bstrVal : std::wstring());
    }
};

// The first A holds TASK 5, which has a NAME and a DESCRIPTION with text; the second A is empty,
// so a move has somewhere to go.
XmlDocument Sample()
{
    XmlDocument document = CreateXmlDocument(false);
    document.LoadXml(L"<ROOT><A ID=\"1\"><TASK ID=\"5\" NAME=\"x\"><DESCRIPTION>old</DESCRIPTION></TASK></A>"
                     L"<A ID=\"2\"/></ROOT>");
    return document;
}

XmlNode Select(const XmlDocument& document, const wchar_t* path)
{
    return document.SelectSingleNode(path);
}

} // namespace

TEST(XmlChangeWatcher, EachChangeIsToldAsItHappens)
{
    struct Case {
        const char* name;
        std::function<void(const XmlDocument&)> change;
        std::vector<std::wstring> told;
    };
    // Each case expects the exact lines its change is told as, in order; an empty list means
    // nothing may be told.
    const Case cases[] = {
        {"a new attribute", [](const XmlDocument& d) {
             Select(d, L"//TASK").AsElement().SetAttribute(L"STATUS", Variant(L"1"));
         }, {L"attribute TASK#5 STATUS was (none)"}},
        {"an attribute changed", [](const XmlDocument& d) {
             // The node is named after the change, so it prints as TASK#7 while the old value 5 is
             // reported.
             Select(d, L"//TASK").AsElement().SetAttribute(L"ID", Variant(7));
         }, {L"attribute TASK#7 ID was 5"}},
        {"an attribute set to the value it has, as text or as a number", [](const XmlDocument& d) {
             // Setting the value an attribute already has tells nothing, even when the number 5
             // stands for the text 5.
             Select(d, L"//TASK").AsElement().SetAttribute(L"NAME", Variant(L"x"));
             Select(d, L"//TASK").AsElement().SetAttribute(L"ID", Variant(5));
         }, {}},
        {"an attribute removed", [](const XmlDocument& d) {
             Select(d, L"//TASK").AsElement().RemoveAttribute(L"NAME");
             // Removing an attribute that is not there tells nothing.
             Select(d, L"//TASK").AsElement().RemoveAttribute(L"NOTTHERE");
         }, {L"attribute TASK#5 NAME was x"}},
        {"a child moved to another parent", [](const XmlDocument& d) {
             // A move is told twice: as a removal while TASK still stands under A#1, then as an
             // addition once it stands under A#2.
             Select(d, L"//A[@ID='2']").AppendChild(Select(d, L"//TASK"));
         }, {L"removed A#1 TASK#5(under A#1)", L"added A#2 TASK#5(under A#2)"}},
        {"a new child put before another", [](const XmlDocument& d) {
             XmlNode task = Select(d, L"//TASK");
             // Inserting before a sibling is told as one addition under the parent.
             task.GetParentNode().InsertBefore(XmlNode(d.CreateElement(L"NEW")), task);
         }, {L"added A#1 NEW(under A#1)"}},
        {"a child taken out", [](const XmlDocument& d) {
             XmlNode task = Select(d, L"//TASK");
             task.GetParentNode().RemoveChild(task);
         }, {L"removed A#1 TASK#5(under A#1)"}},
        {"text replacing the children", [](const XmlDocument& d) {
             // SetText is told once as text replacement, while the DESCRIPTION child is still in
             // place.
             Select(d, L"//TASK").SetText(L"flat");
         }, {L"text TASK#5 children 1"}},
        {"a text node's value", [](const XmlDocument& d) {
             // A text node's value change carries no attribute name or old value, so the line ends
             // after the node's name.
             Select(d, L"//DESCRIPTION").GetFirstChild().SetNodeValue(Variant(L"new"));
         }, {L"value #text"}},
        {"a load", [](const XmlDocument& d) { d.LoadXml(L"<ROOT/>"); }, {L"loaded #document"}},
    };
    // Every case starts from a fresh sample and a fresh recorder, so the lines it collects belong
    // to that change alone.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        XmlDocument document = Sample();
        Recorder recorder(document);
        test.change(document);
        EXPECT_EQ(test.told, recorder.lines);
    }
}

TEST(XmlChangeWatcher, NothingIsToldOnceTheWatcherStops)
{
    XmlDocument document = Sample();
    std::vector<std::wstring> lines;
    {
        Recorder recorder(document);
        Select(document, L"//TASK").AsElement().SetAttribute(L"NAME", Variant(L"y"));
        // The lines are copied out while the recorder still lives, since it is destroyed at the
        // end of this block.
        lines = recorder.lines;
    }
    EXPECT_EQ(1u, lines.size());
    // With the only recorder gone, no watcher is registered anywhere, and the change that follows
    // has no one to reach.
    EXPECT_FALSE(xml_detail::AnyXmlWatcher());
    Select(document, L"//TASK").AsElement().SetAttribute(L"NAME", Variant(L"z"));  // nobody to tell
}

TEST(XmlChangeWatcher, ChangesOfAnotherDocumentAreNotTold)
{
    XmlDocument watched = Sample();
    XmlDocument other = Sample();
    Recorder recorder(watched);
    // Every kind of change, made to the other document on the same thread.
    Select(other, L"//TASK").AsElement().SetAttribute(L"NAME", Variant(L"y"));
    Select(other, L"//TASK").AsElement().RemoveAttribute(L"NAME");
    Select(other, L"//A[@ID='2']").AppendChild(Select(other, L"//TASK"));
    Select(other, L"//A[@ID='2']").AppendChild(XmlNode(other.CreateElement(L"NEW")));
    Select(other, L"//DESCRIPTION").GetFirstChild().SetNodeValue(Variant(L"new"));
    Select(other, L"//DESCRIPTION").SetText(L"flat");
    Select(other, L"//A[@ID='2']").RemoveChild(Select(other, L"//TASK"));
    // An element made by the other document but not yet placed still belongs to it, so setting its
    // attribute is not told either.
    XmlElement loose = other.CreateElement(L"LOOSE");
    loose.SetAttribute(L"ID", Variant(L"3"));
    other.LoadXml(L"<ROOT/>");
    EXPECT_TRUE(recorder.lines.empty());

    // The watched one is still heard, also for an element it made that stands nowhere yet.
    Select(watched, L"//TASK").AsElement().SetAttribute(L"NAME", Variant(L"z"));
    // An element made by the watched document is told under that document before it is placed
    // anywhere.
    watched.CreateElement(L"LOOSE").SetAttribute(L"ID", Variant(L"4"));
    EXPECT_EQ((std::vector<std::wstring>{L"attribute TASK#5 NAME was x", L"attribute LOOSE#4 ID was (none)"}),
              recorder.lines);

    // Watching another document stops watching the first.
    recorder.lines.clear();
    // A watcher follows one document at a time: this second registration replaces the first, so
    // the watched document's next change is no longer heard.
    WatchXmlChanges(other, &recorder);
    Select(watched, L"//TASK").AsElement().SetAttribute(L"NAME", Variant(L"w"));
    other.GetDocumentElement().SetAttribute(L"ID", Variant(L"9"));
    EXPECT_EQ(std::vector<std::wstring>{L"attribute ROOT#9 ID was (none)"}, recorder.lines);
}
