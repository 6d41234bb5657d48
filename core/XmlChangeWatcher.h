// Tells the objects that keep what they read from a document about every change made through the handles of
// XmlNode.h, so that they can forget only what changed instead of reading the whole document again.
//
// Watchers hear the changes of every document (a handle does not know which document it belongs to), made on
// their own thread. A watcher must not change a document while it is told of a change; it may read.
#pragma once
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

// Starts and stops telling the watcher, on the calling thread. Adding a watcher twice tells it once.
void WatchXmlChanges(XmlChangeWatcher* watcher);
void UnwatchXmlChanges(XmlChangeWatcher* watcher);

namespace xml_detail {
// True when a watcher listens on this thread; the handles ask first, so changes cost nothing more without one.
bool AnyXmlWatcher();
void NotifyXmlChange(XmlChangeWatcher::Change change, const XmlNode& node, const XmlNode& child,
                     const wchar_t* name = nullptr, const wchar_t* oldValue = nullptr);
} // namespace xml_detail
