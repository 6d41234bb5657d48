#include "shell/HandOver.h"
#include "core/FileSystem.h"
#include <cwchar>

HandOver::HandOver(const EString& path) : m_text(path.begin(), path.end())
{
    m_text.push_back(L'\0');
    m_record.dwData = kDataId;
    m_record.cbData = static_cast<DWORD>(m_text.size() * sizeof(wchar_t));
    m_record.lpData = m_text.data();
}

bool HandOver::ReadPath(const COPYDATASTRUCT* record, EString& path)
{
    if (!record || record->dwData != kDataId || !record->lpData)
        return false;
    if (record->cbData % sizeof(wchar_t) != 0)
        return false;
    size_t units = record->cbData / sizeof(wchar_t);
    // At least one character and the zero, at most the longest path and the zero.
    if (units < 2 || units > kMaxPathLength + 1)
        return false;
    const auto* text = static_cast<const wchar_t*>(record->lpData);
    if (wmemchr(text, L'\0', units) != text + units - 1)
        return false;
    // The sender's current folders mean nothing here: only a fully qualified path names the file it meant.
    // Its "." and ".." are resolved, so the document keeps the path it will be saved to. A name the system keeps
    // for a device (CON.qrv) stays the name the user gave: the open refuses it with a box that names it.
    EString received(text, units - 1);
    if (!FileSystem::IsFullyQualified(received))
        return false;
    EString full = FileSystem::GetFullFilePath(received);
    if (full.empty() || !FileSystem::IsFullyQualified(full))
        return false;
    path = full;
    return true;
}
