#include "features/CustomFiles.h"

#include <algorithm>
#include <set>
#include "core/FileSystem.h"
#include "core/Locale.h"

namespace {

bool IsSeparator(wchar_t ch)
{
    return ch == L'\\' || ch == L'/';
}

// A dependant named by a path that stays inside the folder it is resolved against: no root, drive, share or
// URL scheme, and no ".." step. Forward slashes (as in xsl:include) become backslashes.
bool MakeContainedRelativePath(const EString& reference, EString& relative)
{
    relative = reference;
    std::replace(relative.begin(), relative.end(), L'/', L'\\');
    if (relative.empty() || relative.front() == L'\\' || relative.find(L':') != EString::npos)
        return false;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find(L'\\', start);
        if (end == EString::npos)
            end = relative.size();
        EString step = relative.substr(start, end - start);
        if (step == L"..")
            return false;
        start = end + 1;
    }
    return relative.back() != L'\\';
}

bool LessIgnoringCase(const EString& a, const EString& b)
{
    return CompareStringOrdinal(a.c_str(), a.GetLength(), b.c_str(), b.GetLength(), TRUE) == CSTR_LESS_THAN;
}

} // namespace

void CustomFiles::GetDependentFiles(const EString&, std::vector<EString>&)
{
}

EString CustomFiles::GetSharedFolder()
{
    EString folder = FileSystem::GetProgramPath(GetFolderName());
    FileSystem::CreateFolder(folder);
    return folder;
}

EString CustomFiles::GetUserFolder()
{
    // Without an application-data folder there is no user folder; joining "" would name a folder at the root
    // of the current drive.
    EString appData = FileSystem::GetAppDataFolder();
    if (appData.empty())
        return EString();
    EString folder = FileSystem::JoinPath(appData, GetFolderName());
    FileSystem::CreateFolder(folder);
    return folder;
}

EString CustomFiles::GetLanguageFolder(const EString& folder, bool create)
{
    return Locale::GetLocalizedFolder(folder, create);
}

bool CustomFiles::IsDotEntry(const wchar_t* name)
{
    return name && (wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0);
}

void CustomFiles::GetPatterns(std::vector<EString>& list)
{
    list.push_back(L"*.*");
}

void CustomFiles::AddFolderFiles(const EString& folder, std::vector<EString>& list)
{
    if (folder.empty())
        return;
    std::vector<EString> patterns;
    GetPatterns(patterns);
    for (const EString& pattern : patterns) {
        std::vector<EString> names;
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW(FileSystem::JoinPath(folder, pattern).c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            continue;
        do {
            // Folders match the patterns too (a language sub-folder matches "*.*"); they are not files of the set.
            if (!IsDotEntry(data.cFileName) && !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                names.push_back(data.cFileName);
        } while (FindNextFileW(find, &data));
        FindClose(find);
        // The platform's listing order differs between file systems; by name it is the same everywhere.
        std::sort(names.begin(), names.end(), LessIgnoringCase);
        for (const EString& name : names)
            list.push_back(FileSystem::JoinPath(folder, name));
    }
}

void CustomFiles::ListFiles(std::vector<EString>& list)
{
    AddFolderFiles(GetLanguageFolder(GetSharedFolder(), false), list);
    EString userFolder = GetUserFolder();
    // A folder that could not be made yields no files rather than a search of some other place.
    if (!userFolder.empty() && FileSystem::Exists(userFolder))
        AddFolderFiles(GetLanguageFolder(userFolder, true), list);
}

EString CustomFiles::GetDisplayName(const EString& path)
{
    return FileSystem::GetFileTitle(path);
}

bool CustomFiles::IsPlainFileName(const EString& name)
{
    if (name.empty() || name.find(L"..") != EString::npos)
        return false;
    for (wchar_t ch : name)
        if (ch < 32 || wcschr(L"\\/:*?\"<>|", ch))
            return false;
    if (name.back() == L'.' || name.back() == L' ')
        return false;
    // Device names stay devices with any extension and with blanks before it: "nul.txt", "COM1 .vbs".
    EString base = name.substr(0, name.find(L'.'));
    base = base.TrimRight(L" ");
    static const wchar_t* const devices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$",
                                             L"COM1", L"COM2", L"COM3", L"COM4", L"COM5", L"COM6", L"COM7",
                                             L"COM8", L"COM9", L"LPT1", L"LPT2", L"LPT3", L"LPT4", L"LPT5",
                                             L"LPT6", L"LPT7", L"LPT8", L"LPT9"};
    for (const wchar_t* device : devices)
        if (base.CompareNoCase(device) == 0)
            return false;
    return true;
}

EString CustomFiles::Rename(const EString& path, const EString& newName)
{
    try {
        if (!IsPlainFileName(newName))
            return EString();
        EString extension = FileSystem::GetExtension(path);
        EString target = FileSystem::JoinPath(FileSystem::GetDirectory(path),
                                              extension.empty() ? newName : EString(newName + L"." + extension));
        if (target == path)
            return path;
        // Without MOVEFILE_REPLACE_EXISTING: a rename never replaces another file.
        if (!MoveFileExW(path.c_str(), target.c_str(), 0))
            return EString();
        return target;
    } catch (...) {
        return EString();
    }
}

bool CustomFiles::IsUserFile(const EString& path)
{
    EString folder = GetUserFolder();
    if (folder.empty() || path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0)
        return false;
    // A sibling folder whose name only begins with the kind's name ("Reports old") is not the user folder.
    return folder.back() == L'\\' || path[folder.size()] == L'\\';
}

Feature CustomFiles::GetFeature(const EString& path)
{
    return Feature(0, 0, IsUserFile(path) ? 1 : 0);
}

void CustomFiles::GetDisplayNames(const std::vector<EString>& paths, std::vector<EString>& names)
{
    for (const EString& path : paths)
        names.push_back(GetDisplayName(path));
}

void CustomFiles::GetFeatures(const std::vector<EString>& paths, std::vector<Feature>& features)
{
    for (const EString& path : paths)
        features.push_back(GetFeature(path));
}

std::vector<EString> CustomFiles::CopyDependentFiles(const EString& sourcePath, const EString& targetFolder)
{
    std::vector<EString> written;
    std::set<EString> visited;
    // Work list of (source file, folder its copy goes to); each source is expanded once.
    std::vector<std::pair<EString, EString>> pending = {{FileSystem::GetFullPath(sourcePath), targetFolder}};
    EString key = pending.front().first;
    std::transform(key.begin(), key.end(), key.begin(), towupper);
    visited.insert(key);
    while (!pending.empty()) {
        std::pair<EString, EString> item = pending.back();
        pending.pop_back();
        std::vector<EString> dependants;
        GetDependentFiles(item.first, dependants);
        EString sourceFolder = FileSystem::GetDirectory(item.first);
        for (const EString& reference : dependants) {
            EString relative;
            if (!MakeContainedRelativePath(reference, relative))
                continue;
            EString source = FileSystem::GetFullPath(FileSystem::JoinPath(sourceFolder, relative));
            EString target = FileSystem::JoinPath(item.second, relative);
            key = source;
            std::transform(key.begin(), key.end(), key.begin(), towupper);
            if (source.empty() || !visited.insert(key).second)
                continue;
            // Every folder on the way to the copy, for includes in nested sub-folders.
            for (size_t i = item.second.size() + 1; i < target.size(); ++i)
                if (IsSeparator(target[i]))
                    FileSystem::CreateFolder(target.substr(0, i));
            if (FileSystem::CopyFileUnlessSame(target, source, true))
                written.push_back(target);
            pending.push_back({source, FileSystem::GetDirectory(target)});
        }
    }
    return written;
}
