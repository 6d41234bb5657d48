// The recent-document list: paths, most recent first, kept in the registry and shown as numbered items of a
// menu (commands ID_FILE_MRU_FIRST and up).
#pragma once
#include <windows.h>
#include <vector>
#include "core/EString.h"
#include "resources/resource.h"

class RecentDocumentList {
public:
    static constexpr int kDefaultMaxEntries = 4;
    static constexpr int kMinMaxEntries = 2;
    static constexpr int kMaxMaxEntries = 16;
    static constexpr int kMaxPathLength = 260;
    // Sub-key of the product key that holds the list.
    static const wchar_t* const kRegistrySubKey;

    virtual ~RecentDocumentList() = default;

    const std::vector<EString>& GetEntries() const { return m_entries; }
    int GetMaxEntries() const { return m_maxEntries; }
    // Held within 2 and 16; entries beyond the new maximum are dropped.
    void SetMaxEntries(int maxEntries);

    // The menu that shows the list: the items with the list's command ids are replaced wherever they are in it
    // (also in a sub-menu). Null: no menu.
    void SetMenuHandle(HMENU menu);
    HMENU GetMenuHandle() const { return m_menu; }

    // Puts the path at the top, removing an equal entry (letter case ignored) first and dropping the last one
    // beyond the maximum. An empty path, or one longer than 260 characters, is not added (answer false).
    bool AddToList(const EString& path);
    // The entry of a command id; false when there is none.
    bool GetFromList(int commandId, EString& path) const;
    bool MoveToTop(int commandId);
    bool RemoveFromList(int commandId);

    // Reads the list from HKCU\keyPath\Recent Document List. When the key or "DocumentCount" cannot be read the
    // list stays as it was (answer false).
    bool ReadFromRegistry(const EString& keyPath);
    // Writes "DocumentCount" and "Document1".. and deletes the values of entries that no longer exist.
    bool WriteToRegistry(const EString& keyPath) const;

    // Rebuilds the menu items: "&1 path", "&2 path" ..., or one disabled "(empty)".
    void UpdateMenu() const;
    // The text of one menu item: the number, a blank and the path, shortened in its middle when long; an
    // ampersand in the path is doubled so it shows as itself.
    static EString MakeMenuText(int number, const EString& path);

private:
    std::vector<EString> m_entries;
    int m_maxEntries = kDefaultMaxEntries;
    HMENU m_menu = nullptr;
};
