// The plan document: the document base filled in with the plan store. It makes, opens and saves plan files,
// autosaves a copy beside the file, recovers from that copy after a crash, saves when Windows ends the session,
// routes keyboard messages to its modeless windows and reports store errors in one way (log and message box).
#pragma once
#include <memory>
#include "core/CommandLine.h"
#include "kit/ComError.h"
#include "kit/MessageLoop.h"
#include "model/DataManager.h"
#include "shell/CDocument.h"

class CQuorvelantDoc : public CDocument {
public:
    static constexpr UINT kCommandTransparentCategories = 32815;

    CQuorvelantDoc();
    ~CQuorvelantDoc() override;

    BEGIN_MSG_MAP(CQuorvelantDoc)
        CHAIN_MSG_MAP(CDocument)
    END_MSG_MAP()

    int OnNewDocument() override;
    int OnOpenDocument(const EString& path) override;
    int OnSaveDocument(const EString& path) override;
    // Reports the transparent-categories command (32815) to the frame: with flag 1 enabled, and checked when
    // the flag is set; with flag 0 disabled and unchecked.
    void UpdateCommandUI(int flag) override;
    EString GetRegistryKey() const override { return L"Software\\Quorvelant\\Quorvelant"; }
    EString GetFileFilter() const override;
    EString GetDefaultExtension() const override { return L"qrv"; }

    // The plan store, made on first use.
    DataManager& GetDataManager();

    // Chooses the document the program starts with, before the main window exists: the command-line path,
    // else the file an interrupted run left in "RestorePath" (the autosave copy or its document, whichever
    // was written last; the other one is tried when it cannot be opened). Only the path is set here.
    void ChooseStartupDocument(const CommandLine& commandLine);

    // Writes a copy to GetAutoSavePath() without touching the document's path, title or modified flag;
    // "RestorePath" names the copy once it is written.
    void AutoSave();
    // The document path, or the default document path when untitled, followed by ".auto".
    EString GetAutoSavePath();
    // The first of plan.qrv, plan1.qrv, plan2.qrv ... in the user's documents folder that does not exist.
    EString GetDefaultDocumentPath();
    // The end of a Windows session: saves to the document's file, else (untitled, or the save failed) to the
    // default document path, which then enters the recent list. Never shows a message box.
    void SaveToDefaultPath();
    // A plan file that holds the current data: the document's file when saved and unchanged, else a copy in
    // the temporary folder ("temp.qrv"); "" when that copy cannot be written.
    EString GetReportSourcePath();

    // The after-load step: current category, transparent flag, summary, ID counters, notification.
    void OnDocumentLoaded();

    // The modeless windows that views own register here, with the filter that handles their keyboard.
    void SetFindDialog(HWND window, kit::MessageFilter* filter) { m_find = {window, filter}; }
    void SetPlanDialog(HWND window, kit::MessageFilter* filter) { m_plan = {window, filter}; }
    void SetTrackingDialog(HWND window, kit::MessageFilter* filter) { m_tracking = {window, filter}; }
    void SetReminderDialog(HWND window, kit::MessageFilter* filter) { m_reminder = {window, filter}; }
    // For keyboard messages: offers the message to the find, plan-entry, tracking and reminder windows, each
    // only while it is visible and holds the focus; 1 when one of them took it.
    int PreTranslateMessage(MSG* msg);

    // The error pattern: "CATCH 0x%x: %s\n" in the log and the text in a message box.
    void ReportError(const ComError& error);

    int GetCurrentCategory() const { return m_currentCategory; }
    void SetCurrentCategory(int id) { m_currentCategory = id; }
    int IsTransparentCategories() const { return m_transparentCategories; }
    void SetTransparentCategories(int flag) { m_transparentCategories = flag; }
    int GetStatusFilter() const { return m_statusFilter; }
    int GetDeadlineFilter() const { return m_deadlineFilter; }
    int GetPriorityFilter() const { return m_priorityFilter; }
    // A filter box's choice: kept in the document (the frame stores the option), the summary recounted and
    // every view told to reload.
    void SetStatusFilter(int value) { SetFilter(m_statusFilter, value); }
    void SetDeadlineFilter(int value) { SetFilter(m_deadlineFilter, value); }
    void SetPriorityFilter(int value) { SetFilter(m_priorityFilter, value); }
    int IsShowLowPriority() const { return m_showLowPriority; }

protected:
    int OpenStartupPath() override;
    // A close goes ahead: the run ends normally, so the next start need not recover anything.
    void OnCloseConfirmed() override;
    // Makes the store; tests give one of their own.
    virtual std::unique_ptr<DataManager> CreateDataManager();
    // Shows the summary of the filtered tasks in the status bar.
    virtual void ShowSummary() {}

private:
    struct ModelessWindow {
        HWND window = nullptr;
        kit::MessageFilter* filter = nullptr;
    };

    // Loads the file into the store and resets the ID counters; on any failure the store holds what it held
    // before and the error is raised.
    void LoadStoreFrom(const EString& path);
    // Writes the store to the path (safely: a temporary file replaces the target when complete); false
    // after reporting the error.
    bool WriteStoreTo(const EString& path);
    // Loads an autosave copy as the document of its own path (untitled when that file is gone), modified.
    int RecoverFrom(const EString& copy, const EString& document);
    void SetFilter(int& filter, int value);

    ModelessWindow m_tracking;
    ModelessWindow m_reminder;
    ModelessWindow m_plan;
    ModelessWindow m_find;
    int m_transparentCategories = 0;
    int m_showLowPriority = 1;
    int m_statusFilter = 0;
    int m_deadlineFilter = 0;
    int m_priorityFilter = 0;
    int m_currentCategory = 0;
    std::unique_ptr<DataManager> m_dataManager;

    // Start-up recovery from an autosave copy: the copy, its document, and which one to try first.
    EString m_recoveryCopy;
    EString m_recoveryDocument;
    bool m_recoveryCopyFirst = false;
    // Guards the end-of-session save against re-entry.
    int m_endingSession = 0;
};
