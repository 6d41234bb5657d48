// Path arithmetic, the program's folders, temporary files, safe whole-file replacement and starting programs.
#pragma once
#include <vector>
#include "core/EString.h"

class FileSystem {
public:
    virtual ~FileSystem() = 0;

    // folder + "\" + name, with exactly one backslash between them; an empty folder gives "\name".
    static EString JoinPath(const EString& folder, const EString& name);
    // Drive and directory of the path, with the trailing backslash.
    static EString GetDirectory(const EString& path);
    // The file name without directory and extension.
    static EString GetFileTitle(const EString& path);
    // The extension without its dot; "" when there is none.
    static EString GetExtension(const EString& path);
    // The path without its last extension (plan.qrv.auto gives plan.qrv).
    static EString RemoveExtension(const EString& path);
    static EString GetFullPath(const EString& path);
    // The full path of a file as the user names it: its folder resolved (".", ".." and the current folder), its
    // own name kept also where GetFullPath answers a device for it (C:\Plans\CON.qrv gives \\.\CON), so that
    // what is said of the file names the file the user gave. "" when the path cannot be resolved.
    static EString GetFullFilePath(const EString& path);
    // True when the system takes the path's name for a device, whatever the folder holds: a reserved name such as
    // CON, NUL, AUX, PRN, COM1 or LPT1, with or without an extension, as the system at hand reserves them.
    static bool NamesDevice(const EString& path);
    // The last part of the path: the file's name with its extension.
    static EString GetFileName(const EString& path);
    static bool IsFullPath(const EString& path);
    // A path that names the same file whatever the current folder: a drive letter, a colon and a separator
    // (C:\...), or a UNC path with its server and share (\\server\share...), also after the long-path prefix
    // \\?\. Drive-relative (C:plan.qrv), root-relative (\plan.qrv), relative and device (\\.\...) paths are not.
    static bool IsFullyQualified(const EString& path);
    // A file or folder matches the path (wildcards match too); false for an empty path.
    static bool Exists(const EString& path);
    static void CreateFolder(const EString& path);

    static EString GetModulePath();
    static EString GetProgramPath(const EString& relative);
    // The temporary folder, with its trailing backslash.
    static EString GetTempDirectory();
    // A new, empty, uniquely named file in the temporary folder.
    static EString GetTempFileName();
    // A shell folder by CSIDL; "" when it is unavailable.
    static EString GetFolderPath(int csidl);
    static EString GetDocumentsFolder();
    // The user's roaming application-data folder joined with "Quorvelant", created when missing.
    static EString GetAppDataFolder();

    static EString MakeNumberedName(const EString& path, int n);
    static EString MakeNumberedPath(const EString& folder, const EString& title, const EString& extension, int n);
    // The first of title.ext, title1.ext, title2.ext ... in the folder that does not exist.
    static EString GetUnusedNumberedPath(const EString& folder, const EString& title, const EString& extension);
    static bool CopyFileUnlessSame(const EString& target, const EString& source, bool overwrite);
    // Answers a when it was written strictly later than b, else b; a file that cannot be opened is oldest.
    static EString GetNewerFile(const EString& a, const EString& b);

    // Whole-file replacement: write a sibling temporary file, then ReplaceFileWith moves it over the target in
    // one step, so a failed or interrupted write leaves the previous file as it was. A read-only target is never
    // replaced.
    // The name is the target's title, "~", then the writing process's ID, the tick count and a counter in
    // hexadecimal, and ".tmp" (plan~1f4-2a3b-1.tmp beside plan.qrv).
    static EString MakeSiblingTempPath(const EString& target);
    // Moves tempPath over targetPath (replacing it, write-through), retrying briefly while another process holds
    // the target. On failure the temporary file is deleted, the target is untouched and a ComError is raised with
    // the system's error (ERROR_ACCESS_DENIED for a read-only target, ERROR_SHARING_VIOLATION for one another
    // process holds open).
    static void ReplaceFileWith(const EString& tempPath, const EString& targetPath);
    // Removes the temporary files MakeSiblingTempPath made for this target whose writing process is gone (a save
    // that was killed or lost its power half-way leaves one). Only names of exactly that form beside the target
    // are touched, and none whose process still runs. Answers how many were removed; never raises.
    static int RemoveStaleTempFiles(const EString& target);
    // Writes the file's data from the system's cache to the disk; 0, or the system's error code.
    static DWORD FlushToDisk(const EString& path);

    // One argument quoted by the platform's command-line rules: always in quotation marks, backslashes before a
    // quotation mark and at the end doubled, quotation marks escaped, so no text can split or add arguments.
    static EString QuoteArgument(const EString& argument);
    // Starts a process with a complete command line; with wait set, waits for it to end and answers its exit
    // code. A process that cannot be started raises a ComError.
    static DWORD RunCommand(const EString& commandLine, bool wait);
    // Starts the program at its full path with each argument quoted; see RunCommand.
    static DWORD RunProgram(const EString& program, const std::vector<EString>& arguments, bool wait);
    // The shell's "open" verb (a file, started in its own folder, or a web address); false when the shell cannot
    // open it.
    static bool ShellOpen(const EString& file, const EString& parameters, bool wait);
};
