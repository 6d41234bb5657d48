// Import and export through scripts. The scripts of each direction form a file set (folder "Export" or "Import"
// beside the program and in the user's application-data folder; "*.wsf", "*.vbs", "*.js"), and the types of the
// file dialog are built from them: type 1 is the program's own XML, type n the (n - 1)th script. The type last
// chosen is remembered in the options.
#pragma once
#include <memory>
#include <vector>
#include "features/CustomFiles.h"
#include "features/Transformer.h"

class Flow : public CustomFiles {
public:
    // The scripts a .wsf file loads (any script is read; nothing for one that cannot be read).
    void GetDependentFiles(const EString& path, std::vector<EString>& list) override;
    // "*.wsf", "*.vbs", "*.js".
    void GetPatterns(std::vector<EString>& list) override;

    // The script of the 1-based type index; "" for type 1 (the program's XML) and for an index that names no
    // type.
    virtual EString GetScriptPath(int filterIndex);
    // Rebuilds the list of types and answers the file dialog's filter, with "|" in place of its zeros.
    virtual EString GetFilter();
    virtual EString GetDialogTitle();
    // The type chosen last (1 when none was stored).
    virtual int GetRecentType();
    virtual const wchar_t* GetRecentTypeKey() = 0;
    virtual const wchar_t* GetTitleKey() = 0;

    void SetRecentType(int index);
    // The user chose another type: it is remembered at once; answers the default extension, "xml" for every type
    // (the file dialog adds the type's own extension to a name typed without one).
    EString OnTypeChanged(int index);

    // The built-in entry followed by every script of the set, in listing order.
    void RebuildTransformers();
    const std::vector<Transformer>& GetTransformers() const { return m_transformers; }

protected:
    std::vector<Transformer> m_transformers;
};

class Export : public Flow {
public:
    EString GetFolderName() override { return L"Export"; }
    const wchar_t* GetRecentTypeKey() override { return L"RecentExportType"; }
    const wchar_t* GetTitleKey() override;
};

class Import : public Flow {
public:
    EString GetFolderName() override { return L"Import"; }
    const wchar_t* GetRecentTypeKey() override { return L"RecentImportType"; }
    const wchar_t* GetTitleKey() override;
};

// A new Import when isImport is 1, else a new Export.
std::unique_ptr<Flow> CreateFlow(int isImport);
