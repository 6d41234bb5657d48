#include "core/XmlChangeWatcher.h"

#include <algorithm>
#include <vector>

namespace {

thread_local std::vector<XmlChangeWatcher*> t_watchers;

} // namespace

void WatchXmlChanges(XmlChangeWatcher* watcher)
{
    if (watcher && std::find(t_watchers.begin(), t_watchers.end(), watcher) == t_watchers.end())
        t_watchers.push_back(watcher);
}

void UnwatchXmlChanges(XmlChangeWatcher* watcher)
{
    t_watchers.erase(std::remove(t_watchers.begin(), t_watchers.end(), watcher), t_watchers.end());
}

namespace xml_detail {

bool AnyXmlWatcher()
{
    return !t_watchers.empty();
}

void NotifyXmlChange(XmlChangeWatcher::Change change, const XmlNode& node, const XmlNode& child,
                     const wchar_t* name, const wchar_t* oldValue)
{
    // A copy: a watcher may stop watching (or another start) while it is told.
    std::vector<XmlChangeWatcher*> watchers = t_watchers;
    for (XmlChangeWatcher* watcher : watchers) {
        if (std::find(t_watchers.begin(), t_watchers.end(), watcher) != t_watchers.end())
            watcher->OnXmlChange(change, node, child, name, oldValue);
    }
}

} // namespace xml_detail
