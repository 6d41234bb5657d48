#include "core/XmlChangeWatcher.h"

#include <algorithm>
#include <string>
#include <vector>

// Finding the document of a changed node: the node's owner document is asked for (one call, made only while a
// watcher listens). Where the DOM answers the document object itself, its identity tells which it is. Where it
// answers a new object for the same document every time (Wine's), identity cannot: there a watched document
// carries a mark among its selection namespaces (an unused prefix, so its queries do not change), which every
// object for the document shows.

namespace {

struct Watch {
    XmlChangeWatcher* watcher;
    // Held, so that a watched document cannot go away and another take its address.
    ComPtr<IUnknown> identity;
    ComPtr<IXMLDOMDocument2> document;
    // The namespace declaration that marks the document for this watch.
    std::wstring mark;
};

// The watches of the calling thread, made with its first watch and gone with its last. Held through a plain
// pointer: MinGW's runtime frees a thread's thread_local storage before it runs the destructors of the objects in
// it, so a thread_local with a destructor crashes a thread that ends after touching it (one that parsed a file).
thread_local std::vector<Watch>* t_watches = nullptr;

std::vector<Watch>& Watches()
{
    if (!t_watches)
        t_watches = new std::vector<Watch>();
    return *t_watches;
}
LONG g_lastMark = 0;

const wchar_t kMarkStart[] = L"xmlns:qvwatch";

const Bstr& NamespacesProperty()
{
    static const Bstr name(L"SelectionNamespaces");
    return name;
}

ComPtr<IUnknown> IdentityOf(IUnknown* object)
{
    ComPtr<IUnknown> identity;
    if (object && FAILED(object->QueryInterface(IID_IUnknown, identity.ReceiveVoid())))
        identity = ComPtr<IUnknown>();
    return identity;
}

std::wstring ReadNamespaces(IXMLDOMDocument2* document)
{
    Variant value;
    if (document && SUCCEEDED(document->getProperty(NamespacesProperty().Get(), value.Receive())) &&
        value.vt == VT_BSTR && value.bstrVal)
        return std::wstring(value.bstrVal, SysStringLen(value.bstrVal));
    return std::wstring();
}

// The text without the declaration (and the space before it).
std::wstring WithoutDeclaration(const std::wstring& text, const std::wstring& declaration)
{
    std::wstring rest = text;
    size_t at = rest.find(declaration);
    if (at == std::wstring::npos)
        return rest;
    size_t from = at > 0 && rest[at - 1] == L' ' ? at - 1 : at;
    rest.erase(from, at + declaration.size() - from);
    if (from == 0 && !rest.empty() && rest[0] == L' ')
        rest.erase(0, 1);
    return rest;
}

// A document whose namespaces cannot be set is still heard where its identity tells it.
void WriteNamespaces(IXMLDOMDocument2* document, const std::wstring& text)
{
    document->setProperty(NamespacesProperty().Get(), Variant(text));
}

} // namespace

void WatchXmlChanges(const XmlDocument& document, XmlChangeWatcher* watcher)
{
    if (!watcher)
        return;
    UnwatchXmlChanges(watcher);
    ComPtr<IUnknown> identity = IdentityOf(document.Get());
    if (!identity)
        return;
    Watch watch{watcher, identity, document, std::wstring()};
    watch.mark = kMarkStart + std::to_wstring(InterlockedIncrement(&g_lastMark)) + L"='urn:quorvelant:watch'";
    std::wstring namespaces = ReadNamespaces(document.Get());
    WriteNamespaces(document.Get(), namespaces.empty() ? watch.mark : namespaces + L" " + watch.mark);
    Watches().push_back(watch);
}

void UnwatchXmlChanges(XmlChangeWatcher* watcher)
{
    if (!t_watches)
        return;
    std::vector<Watch>& watches = *t_watches;
    for (auto watch = watches.begin(); watch != watches.end();) {
        if (watch->watcher != watcher) {
            ++watch;
            continue;
        }
        std::wstring namespaces = ReadNamespaces(watch->document.Get());
        if (namespaces.find(watch->mark) != std::wstring::npos)
            WriteNamespaces(watch->document.Get(), WithoutDeclaration(namespaces, watch->mark));
        watch = watches.erase(watch);
    }
    if (watches.empty()) {
        delete t_watches;
        t_watches = nullptr;
    }
}

namespace xml_detail {

bool AnyXmlWatcher()
{
    return t_watches && !t_watches->empty();
}

std::wstring WithoutWatchMarks(const std::wstring& namespaces)
{
    std::wstring rest = namespaces;
    for (size_t at; (at = rest.find(kMarkStart)) != std::wstring::npos;) {
        size_t end = rest.find(L' ', at);
        rest = WithoutDeclaration(rest, rest.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at));
    }
    return rest;
}

void NotifyXmlChange(XmlChangeWatcher::Change change, const XmlNode& node, const XmlNode& child,
                     const wchar_t* name, const wchar_t* oldValue)
{
    if (!node || !AnyXmlWatcher())
        return;
    const std::vector<Watch>& watches = *t_watches;
    // A document may answer no owner: it is its own.
    ComPtr<IXMLDOMDocument> owner;
    if (FAILED(node->get_ownerDocument(owner.Receive())) || !owner)
        owner = node.As<IXMLDOMDocument>(IID_IXMLDOMDocument);
    ComPtr<IUnknown> identity = IdentityOf(owner ? static_cast<IUnknown*>(owner.Get()) : node.Get());

    // Those of this document, taken first: a watcher may stop watching (or another start) while it is told.
    std::vector<Watch> told;
    bool allKnown = true;
    for (const Watch& watch : watches) {
        if (watch.identity == identity)
            told.push_back(watch);
        else
            allKnown = false;
    }
    if (!allKnown && owner) {
        std::wstring namespaces = ReadNamespaces(owner.As<IXMLDOMDocument2>(IID_IXMLDOMDocument2).Get());
        if (namespaces.find(kMarkStart) != std::wstring::npos) {
            for (const Watch& watch : watches) {
                if (watch.identity != identity && namespaces.find(watch.mark) != std::wstring::npos)
                    told.push_back(watch);
            }
        }
    }
    for (const Watch& watch : told) {
        // A watcher told before may have ended the thread's last watch.
        bool stillWatching =
            t_watches && std::any_of(t_watches->begin(), t_watches->end(), [&](const Watch& current) {
                return current.watcher == watch.watcher && current.mark == watch.mark;
            });
        if (stillWatching)
            watch.watcher->OnXmlChange(change, node, child, name, oldValue);
    }
}

} // namespace xml_detail
