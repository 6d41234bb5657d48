// The files a user can add to the program: report templates, new-document templates, export and import
// scripts. Each kind is a file set: a folder named after the kind beside the executable (installed with the
// program) and a folder of the same name in the user's application-data folder (the user's own copies), each
// replaced by its sub-folder named after the user-interface language when there is one. CustomFiles says where a
// kind's files are, which names they match, how a file is shown and renamed and which files it needs.
#pragma once
#include <vector>
#include "core/EString.h"
#include "features/Feature.h"

class CustomFiles {
public:
    CustomFiles() = default;
    CustomFiles(const CustomFiles&) = delete;
    CustomFiles& operator=(const CustomFiles&) = delete;
    virtual ~CustomFiles() = default;

    // Adds the paths of the files the file needs (none here).
    virtual void GetDependentFiles(const EString& path, std::vector<EString>& list);
    // Adds the full paths of every file of the kind: the shared ones first, then the user's; within a folder in
    // pattern order, and within a pattern by name.
    virtual void ListFiles(std::vector<EString>& list);
    // The user's folder of the kind, created when missing; "" when the user has no application-data folder.
    virtual EString GetUserFolder();
    // The name shown for a file: its title here.
    virtual EString GetDisplayName(const EString& path);
    // Renames the file in its folder, keeping its extension; answers the new path, or "" when the name is not a
    // plain file name or the file cannot be moved (an existing file is never replaced). Never raises.
    virtual EString Rename(const EString& path, const EString& newName);
    virtual Feature GetFeature(const EString& path);
    // The kind's folder name ("Reports", "Templates", ...).
    virtual EString GetFolderName() = 0;
    // The file name patterns of the kind.
    virtual void GetPatterns(std::vector<EString>& list);
    // The path lies in the user's folder of the kind (letter case counts).
    virtual bool IsUserFile(const EString& path);

    // The kind's folder beside the executable, created when missing.
    EString GetSharedFolder();
    // The folder's sub-folder of the user-interface language, when it exists or create is set (then made);
    // otherwise the folder itself.
    static EString GetLanguageFolder(const EString& folder, bool create);
    static bool IsDotEntry(const wchar_t* name);

    // The display names and features of the paths, in the same order.
    void GetDisplayNames(const std::vector<EString>& paths, std::vector<EString>& names);
    void GetFeatures(const std::vector<EString>& paths, std::vector<Feature>& features);

    // Copies the files the source needs (GetDependentFiles, followed through their own dependants) into the
    // target folder at the same relative places, replacing what is there. Only relative paths inside the source's
    // folder are followed: rooted paths, drive or URL prefixes and paths through ".." are skipped, and each file
    // is copied once, so include cycles end. Answers the paths written.
    std::vector<EString> CopyDependentFiles(const EString& sourcePath, const EString& targetFolder);

    // A name that can only name a file in the folder it is used in: not empty, no path separators, drive or
    // stream colons, wildcards or other characters files cannot carry, no "..", not a reserved device name
    // (CON, NUL, COM1, ...), and no trailing blank or full stop the platform would silently drop.
    static bool IsPlainFileName(const EString& name);

private:
    void AddFolderFiles(const EString& folder, std::vector<EString>& list);
};

// The common base of the two template kinds, reports and new-document templates.
class TemplateBase : public CustomFiles {
};
