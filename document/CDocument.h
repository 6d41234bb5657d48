// The document base: the file path and the modified flag, the file commands (New, Open, Save, Save As, recent
// documents), the save prompt, the main window's title, the recent-document list and the change notification.
// It knows nothing of plans; the plan document fills in how a file is loaded, saved and made new.
#pragma once
#include <windows.h>
#include "core/EString.h"
#include "kit/MessageMap.h"
#include "kit/PrivateMessages.h"
#include "resources/resource.h"
#include "document/IDocumentUI.h"
#include "document/Observer.h"
#include "document/RecentDocumentList.h"

// The path of the document's file (empty: untitled), with hooks for the steps of its life cycle.
class DocumentFile {
public:
    virtual ~DocumentFile() = default;
    const EString& GetPathName() const { return m_path; }
    void SetPathName(const EString& path) { m_path = path; }
    virtual void OnNew() {}
    virtual int OnOpened() { return 1; }
    virtual int OnSaved() { return 1; }

private:
    EString m_path;
};

class CDocument : public ISubjectImpl, public kit::MessageMap {
public:
    CDocument() = default;

    // Calls the observers (ISubjectImpl) and then asks the active view to refresh its command states.
    void Notify(IObserver* sender, int hint) override;
    ~CDocument() override = default;

    // Stores the flag and refreshes the title.
    virtual void SetModified(int flag);
    // Steps the plan document fills in; each answers 1 when it succeeded.
    virtual int OnNewDocument() { return 1; }
    virtual int OnOpenDocument(const EString& /*path*/) { return 1; }
    virtual int OnSaveDocument(const EString& /*path*/) { return 1; }
    // Reports the document's own command states to the frame.
    virtual void UpdateCommandUI(int /*flag*/) {}
    // Runs after every successful New or Open.
    virtual void OnAfterNewOrOpen() {}
    // The product's registry key below HKEY_CURRENT_USER.
    virtual EString GetRegistryKey() const = 0;
    // The file dialogs' filter: description and pattern pairs, each followed by a zero character.
    virtual EString GetFileFilter() const = 0;
    virtual EString GetDefaultExtension() const = 0;

    // The messages and commands the frame passes to the document.
    BEGIN_MSG_MAP(CDocument)
        MESSAGE_HANDLER(UM_STARTUP_OPEN, OnStartupOpen)
        MESSAGE_HANDLER(WM_CLOSE, OnClose)
        COMMAND_ID_HANDLER(ID_FILE_NEW, OnFileNew)
        COMMAND_ID_HANDLER(ID_FILE_OPEN, OnFileOpen)
        COMMAND_ID_HANDLER(ID_FILE_SAVE, OnFileSave)
        COMMAND_ID_HANDLER(ID_FILE_SAVE_AS, OnFileSaveAs)
        COMMAND_RANGE_HANDLER(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, OnFileMru)
    END_MSG_MAP()

    // WM_USER+25, once the main window is made; wParam is the menu that shows the recent documents.
    LRESULT OnStartupOpen(kit::Msg& m);
    // WM_CLOSE: kept (which stops the close) when the user cancels or the save does not complete.
    LRESULT OnClose(kit::Msg& m);
    void OnFileNew() { NewDocument(); }
    void OnFileOpen();
    void OnFileSave() { Save(); }
    void OnFileSaveAs() { SaveAs(); }
    LRESULT OnFileMru(kit::Msg& m);

    // The start-up open: the preset path, else the first recent document, else a new document.
    void StartupOpen(HMENU recentMenu);
    // The file the start-up open reads first; empty when it opens none (a new document).
    virtual EString GetStartupReadPath() const;
    // The save prompt of a close: false when the close must stop.
    bool QueryClose();
    // Opens the recent document of a command (ID_FILE_MRU_FIRST..ID_FILE_MRU_LAST), after the save prompt.
    void OpenRecent(int commandId);

    int IsModified() const { return m_modified; }
    // Asks whether to save a modified document: 1 to go on, 0 to stop.
    int SaveModified();
    void NewDocument();
    // Opens the file in place of the current document without asking about unsaved changes; on failure the
    // previous path stays. 1 when opened.
    int OpenDocument(const EString& path);
    // Save: Save As for an untitled document, else DoSave. Each answers 1 when the document was saved.
    int Save();
    int SaveAs();
    int DoSave();
    // Puts the current path at the top of the recent list and writes the list to the registry.
    void AddToRecentList();

    // Sets the path without any other step (start-up presets it before the main window exists).
    void SetPathName(const EString& path) { m_file.SetPathName(path); }
    const EString& GetPathName() const { return m_file.GetPathName(); }
    DocumentFile& GetDocumentFile() { return m_file; }
    // The main window's text: the path or "Untitled", "*" when modified, " - " and the product name.
    void UpdateTitle();
    EString MakeTitle() const;
    // Asks the frame to refresh its command states, then reports the document's own.
    void RefreshFrameUI();

    // The window of the view that last got the focus; it hears about every notification.
    void SetActiveView(HWND view) { m_activeView = view; }
    HWND GetActiveView() const { return m_activeView; }

    RecentDocumentList& GetRecentList() { return m_recent; }

    // Where the document asks the user and finds the main window: nothing (every question cancelled) until the
    // main frame gives it the real dialogs.
    void SetUserInterface(IDocumentUI* ui) { m_ui = ui ? ui : &NoDocumentUI::Instance(); }
    IDocumentUI& GetUserInterface() const { return *m_ui; }
    HWND GetMainWindow() const { return m_ui->GetMainWindow(); }

protected:
    // Opens the file as the document: 1 when it was opened, and only then does its path become the document's.
    int OpenPath(const EString& path);
    // Opens the path preset at start-up; the plan document overrides it to recover an autosave copy.
    virtual int OpenStartupPath() { return OpenPath(GetPathName()); }
    // Runs once the save prompt let a close go ahead.
    virtual void OnCloseConfirmed() {}
    // Shows "path: reason" for a file error that reached the document base (only logs it while errors are
    // silenced).
    void ReportFileError(const EString& path, const EString& reason);
    void WriteRecentList();

    // Set while no message box may be shown (the end of a Windows session): errors go to the log only.
    bool m_silentErrors = false;

private:
    int m_modified = 0;
    RecentDocumentList m_recent;
    DocumentFile m_file;
    HWND m_activeView = nullptr;
    IDocumentUI* m_ui = &NoDocumentUI::Instance();
};
