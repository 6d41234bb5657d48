// Tells the objects that keep what they read from a document about every change made through the handles of
// XmlNode.h, so that they can forget only what changed instead of reading the whole document again.
//
// A watcher hears the changes of the document it watches, made on its own thread; changes of other documents (a
// pasted text being parsed, a copy for a report) never reach it. A watcher must not change a document while it
// is told of a change; it may read.
#pragma once
#include <string>
#include "core/XmlNode.h"

class XmlChangeWatcher {
public:
    enum class Change {
        // An attribute of node (an element) named name was set to another value or removed. Told after the
        // change, with the text it had (null when it had none). Setting the value it has is not told.
        AttributeChanged,
        // The text of node was replaced, and with it every child node. Told before the change, so that the
        // watcher can still see what goes.
        TextReplaced,
        // The value of node (a text or an attribute node) was set. Told after the change.
        ValueChanged,
        // child was put under node, or taken from under node. Told after adding, before taking (a child that is
        // moved is told as taken from its old parent and then added).
        ChildAdded,
        ChildRemoved,
        // The whole content of a document was replaced (a load). node is the document.
        ContentReplaced,
    };

    virtual void OnXmlChange(Change change, const XmlNode& node, const XmlNode& child, const wchar_t* name,
                             const wchar_t* oldValue) = 0;

protected:
    ~XmlChangeWatcher() = default;
};

// Starts telling the watcher of the changes of the document, on the calling thread; a watcher watches one
// document at a time, so watching another stops watching the first. Watching holds the document.
void WatchXmlChanges(const XmlDocument& document, XmlChangeWatcher* watcher);
// Stops telling the watcher; nothing when it does not watch.
void UnwatchXmlChanges(XmlChangeWatcher* watcher);

// A watcher's watch of the document it answers for, ended with the watch itself so that a watcher that goes is
// never told again.
class XmlWatch {
public:
    explicit XmlWatch(XmlChangeWatcher* watcher) : m_watcher(watcher) {}
    XmlWatch(const XmlWatch&) = delete;
    XmlWatch& operator=(const XmlWatch&) = delete;
    ~XmlWatch() { Stop(); }

    // Watches the document unless it is the one already watched; true when the watch started anew, so that what
    // the watcher heard before no longer counts.
    bool Follow(const XmlDocument& document)
    {
        if (m_watching && m_document.Get() == document.Get())
            return false;
        WatchXmlChanges(document, m_watcher);
        m_document = document;
        m_watching = true;
        return true;
    }
    // Ends the watch; true when there was one.
    bool Stop()
    {
        if (!m_watching)
            return false;
        UnwatchXmlChanges(m_watcher);
        m_watching = false;
        m_document = XmlDocument();
        return true;
    }

private:
    XmlChangeWatcher* m_watcher;
    bool m_watching = false;
    XmlDocument m_document;
};

namespace xml_detail {
// True when a watcher listens on this thread; the handles ask first, so changes cost nothing more without one
// (not even finding the document a changed node belongs to).
bool AnyXmlWatcher();
// The selection namespaces of a watched document without the marks that tell it apart (see the .cpp), for a
// document made like it.
std::wstring WithoutWatchMarks(const std::wstring& namespaces);
// Tells the watchers of the document the node belongs to (the node itself when it is a document).
void NotifyXmlChange(XmlChangeWatcher::Change change, const XmlNode& node, const XmlNode& child,
                     const wchar_t* name = nullptr, const wchar_t* oldValue = nullptr);
} // namespace xml_detail
