/*
 * Keeps recently used document paths, newest first, capped at m_maxEntries, and mirrors them into
 * a menu and the registry. Adding, moving, removing and reading entries rebuild the menu items,
 * whose command IDs run up from ID_FILE_MRU_FIRST in list order; GetFromList maps a command back
 * to its path by that offset. The list is stored under HKEY_CURRENT_USER, in a subkey of the
 * caller's key, as a DocumentCount value plus Document1, Document2 and so on, where Document1 is
 * the newest.
 */
#include "document/RecentDocumentList.h"
#include <shlwapi.h>
#include <algorithm>
#include "core/FileSystem.h"

const wchar_t* const RecentDocumentList::kRegistrySubKey = L"Recent Document List";

namespace {

// Paths longer than this are shortened for the menu only, while the full path stays in the list.
constexpr int kMenuPathLength = 60;

// Both bounds are inclusive. The "(empty)" placeholder also uses ID_FILE_MRU_FIRST, so it is found
// and removed like an entry.
bool IsListCommand(UINT id)
{
    return id >= static_cast<UINT>(ID_FILE_MRU_FIRST) &&
           id <= static_cast<UINT>(ID_FILE_MRU_LAST);
}

// The menu and the position of the first list item, searched through sub-menus too.
bool FindListItems(HMENU menu, HMENU& owner, int& position)
{
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (IsListCommand(GetMenuItemID(menu, i))) {
            owner = menu;
            position = i;
            return true;
        }
    }
    // Sub-menus are searched only when this level holds no list item, depth first and in item
    // order; GetSubMenu answers null for plain items.
    for (int i = 0; i < count; ++i) {
        HMENU sub = GetSubMenu(menu, i);
        if (sub && FindListItems(sub, owner, position))
            return true;
    }
    return false;
}

EString ListKeyPath(const EString& keyPath)
{
    return FileSystem::JoinPath(keyPath, RecentDocumentList::kRegistrySubKey);
}

// The numbering is 1-based: index 1 gives "Document1", the newest entry as written.
EString ValueName(int index)
{
    EString name;
    name.Format(L"Document%i", index);
    return name;
}

} // namespace

void RecentDocumentList::SetMaxEntries(int maxEntries)
{
    // The value is clamped into [kMinMaxEntries, kMaxMaxEntries], so a 0 read from the registry
    // becomes kMinMaxEntries. Shrinking drops the oldest entries from the end, and the menu is not
    // rebuilt here.
    m_maxEntries = std::min(std::max(maxEntries, static_cast<int>(kMinMaxEntries)), static_cast<int>(kMaxMaxEntries));
    if (static_cast<int>(m_entries.size()) > m_maxEntries)
        m_entries.resize(m_maxEntries);
}

void RecentDocumentList::SetMenuHandle(HMENU menu)
{
    m_menu = menu;
    UpdateMenu();
}

bool RecentDocumentList::AddToList(const EString& path)
{
    // An empty path or one longer than kMaxPathLength answers false and leaves the list and the
    // menu as they were.
    if (path.IsEmpty() || path.GetLength() > kMaxPathLength)
        return false;
    auto same = [&path](const EString& entry) { return entry.CompareNoCase(path) == 0; };
    // A path that is already listed, compared without regard to case, is removed first, so adding
    // it again moves it to the top with the new spelling instead of duplicating it.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), same), m_entries.end());
    m_entries.insert(m_entries.begin(), path);
    if (static_cast<int>(m_entries.size()) > m_maxEntries)
        m_entries.resize(m_maxEntries);
    UpdateMenu();
    return true;
}

bool RecentDocumentList::GetFromList(int commandId, EString& path) const
{
    // For example, ID_FILE_MRU_FIRST + 2 is the third entry. An ID past the end answers false, and
    // that includes the placeholder's ID when the list is empty.
    int index = commandId - ID_FILE_MRU_FIRST;
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return false;
    path = m_entries[index];
    return true;
}

bool RecentDocumentList::MoveToTop(int commandId)
{
    EString path;
    if (!GetFromList(commandId, path))
        return false;
    m_entries.erase(m_entries.begin() + (commandId - ID_FILE_MRU_FIRST));
    m_entries.insert(m_entries.begin(), path);
    UpdateMenu();
    return true;
}

bool RecentDocumentList::RemoveFromList(int commandId)
{
    EString path;
    if (!GetFromList(commandId, path))
        return false;
    m_entries.erase(m_entries.begin() + (commandId - ID_FILE_MRU_FIRST));
    UpdateMenu();
    return true;
}

bool RecentDocumentList::ReadFromRegistry(const EString& keyPath)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, ListKeyPath(keyPath).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD count = 0;
    DWORD size = sizeof(count);
    DWORD type = 0;
    if (RegQueryValueExW(key, L"DocumentCount", nullptr, &type, reinterpret_cast<BYTE*>(&count), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD) {
        RegCloseKey(key);
        return false;
    }
    m_entries.clear();
    // DocumentCount holds the list's limit rather than how many paths were stored. It is capped
    // here before SetMaxEntries clamps it further.
    SetMaxEntries(static_cast<int>(std::min<DWORD>(count, kMaxMaxEntries)));
    // The values are read from the highest number down because each AddToList puts its path on
    // top; Document1, read last, therefore ends up first and the written order is restored.
    // Missing, non-string, duplicate or too long values are skipped.
    for (int n = m_maxEntries; n >= 1; --n) {
        wchar_t text[kMaxPathLength + 2] = {};
        // The registry is told one character less than the buffer holds, so the terminator written
        // at the returned length stays inside the buffer even for a value stored without one. A
        // longer value fails the query and is skipped.
        DWORD bytes = sizeof(text) - sizeof(wchar_t);
        if (RegQueryValueExW(key, ValueName(n).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes) !=
                ERROR_SUCCESS ||
            type != REG_SZ)
            continue;
        text[bytes / sizeof(wchar_t)] = 0;
        AddToList(EString(text));
    }
    RegCloseKey(key);
    UpdateMenu();
    return true;
}

bool RecentDocumentList::WriteToRegistry(const EString& keyPath) const
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, ListKeyPath(keyPath).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    // The limit is stored, not the number of entries, and ReadFromRegistry reads it back as the
    // limit.
    DWORD count = static_cast<DWORD>(m_maxEntries);
    bool ok = RegSetValueExW(key, L"DocumentCount", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count),
                             sizeof(count)) == ERROR_SUCCESS;
    int index = 1;
    for (const EString& entry : m_entries) {
        // Every entry is written even after a failure, and ok ends false if any write failed. The
        // size counts the terminating zero.
        ok = RegSetValueExW(key, ValueName(index).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(entry.c_str()),
                            static_cast<DWORD>((entry.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS &&
             ok;
        ++index;
    }
    // Up to the largest list there can be, so no entry of a once-longer list lingers.
    for (; index <= kMaxMaxEntries; ++index)
        RegDeleteValueW(key, ValueName(index).c_str());
    RegCloseKey(key);
    return ok;
}

void RecentDocumentList::UpdateMenu() const
{
    if (!m_menu || !IsMenu(m_menu))
        return;
    HMENU owner = nullptr;
    int position = 0;
    if (!FindListItems(m_menu, owner, position))
        return;
    // Each deletion shifts the following items down, so this removes the whole run of list items
    // and leaves position where the new ones go.
    while (position < GetMenuItemCount(owner) && IsListCommand(GetMenuItemID(owner, position)))
        DeleteMenu(owner, position, MF_BYPOSITION);
    if (m_entries.empty()) {
        InsertMenuW(owner, position, MF_BYPOSITION | MF_STRING | MF_GRAYED, ID_FILE_MRU_FIRST, L"(empty)");
        return;
    }
    // Entry i gets the ID ID_FILE_MRU_FIRST + i and shows the number i + 1.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        EString text = MakeMenuText(static_cast<int>(i) + 1, m_entries[i]);
        InsertMenuW(owner, position + static_cast<int>(i), MF_BYPOSITION | MF_STRING,
                    ID_FILE_MRU_FIRST + static_cast<UINT_PTR>(i), text.c_str());
    }
}

EString RecentDocumentList::MakeMenuText(int number, const EString& path)
{
    EString shown = path;
    if (shown.GetLength() > kMenuPathLength) {
        wchar_t compact[kMaxPathLength + 1] = {};
        // The size counts the terminating zero, so the compacted text has at most kMenuPathLength
        // characters. If compaction fails, the full path is shown.
        if (PathCompactPathExW(compact, path.c_str(), kMenuPathLength + 1, 0))
            shown = compact;
    }
    // A single "&" in a path would otherwise underline the next character as an access key.
    shown.Replace(L"&", L"&&");
    // The number is the entry's access key. Only ten keys are free (1 to 9, then 0 for the tenth): "&10" would
    // answer to 1 like the first entry, so the entries after the tenth show their number without a key.
    EString text;
    // For example, 3 gives "&3 path", 10 gives "1&0 path" with 0 as its key, and 12 gives "12
    // path".
    if (number < 10)
        text.Format(L"&%i %s", number, shown.c_str());
    else if (number == 10)
        text.Format(L"1&0 %s", shown.c_str());
    else
        text.Format(L"%i %s", number, shown.c_str());
    return text;
}
