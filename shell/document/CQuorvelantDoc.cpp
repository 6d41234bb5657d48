#include "shell/document/CQuorvelantDoc.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/Options.h"
#include "kit/CommandUIState.h"
#include "kit/PrivateMessages.h"

namespace {

const wchar_t kAutoSaveExtension[] = L".auto";

} // namespace

CQuorvelantDoc::CQuorvelantDoc()
    : m_showLowPriority(Options::GetLowPriorityTasks()),
      m_statusFilter(Options::GetFilterField()),
      m_deadlineFilter(Options::GetDeadlineFilterField()),
      m_priorityFilter(Options::GetPriorityFilterField())
{
}

CQuorvelantDoc::~CQuorvelantDoc() = default;

EString CQuorvelantDoc::GetFileFilter() const
{
    static const wchar_t filter[] = L"All Files (*.*)\0*.*\0Quorvelant Files (*.qrv)\0*.qrv\0";
    return EString(filter, sizeof(filter) / sizeof(filter[0]) - 1);
}

std::unique_ptr<DataManager> CQuorvelantDoc::CreateDataManager()
{
    return std::make_unique<DataManager>();
}

DataManager& CQuorvelantDoc::GetDataManager()
{
    if (!m_dataManager)
        m_dataManager = CreateDataManager();
    return *m_dataManager;
}

void CQuorvelantDoc::ReportError(const ComError& error)
{
    LogMessage(L"CATCH 0x%x: %s\n", static_cast<unsigned>(error.Error()), error.Description().c_str());
    if (!m_silentErrors)
        GetUserInterface().ShowMessage(error.Description(), MB_OK);
}

void CQuorvelantDoc::LoadStoreFrom(const EString& path)
{
    DataManager& store = GetDataManager();
    // The file may parse and still be unusable (an ID that is not a number fails the counter reset); then the
    // document that was open must come back whole, counters included. A load never changes the open document
    // object, so keeping it is enough (a copy of a large plan as text would take seconds).
    XmlDocument previous = store.GetDocument(true);
    store.Load(path);
    try {
        store.OnLoaded();
    } catch (...) {
        try {
            store.SetDocument(previous);
            store.OnLoaded();
        } catch (...) {
            // The first failure is the one the caller reports; this one is only logged.
            LogCaughtException(L"restoring the open plan after a failed load");
        }
        throw;
    }
}

bool CQuorvelantDoc::WriteStoreTo(const EString& path)
{
    try {
        DataManager& store = GetDataManager();
        // A store that never made its document would write nothing and still answer success.
        store.GetDocument(true);
        store.Save(path);
        return true;
    } catch (const ComError& error) {
        ReportError(error);
    } catch (...) {
        LogCaughtException(L"writing the plan");
    }
    return false;
}

int CQuorvelantDoc::OnNewDocument()
{
    EString templatePath;
    bool countersReset = false;
    if (GetUserInterface().ChooseNewDocumentTemplate(templatePath)) {
        Notify(nullptr, HintSaveViewState);
        try {
            if (templatePath.IsEmpty()) {
                GetDataManager().New();
            } else {
                try {
                    LoadStoreFrom(templatePath);
                    countersReset = true;
                } catch (const ComError& error) {
                    // A template that cannot be read gives a blank document rather than a copy of the one
                    // the user just left.
                    ReportError(error);
                    GetDataManager().New();
                }
            }
            SetModified(0);
        } catch (const ComError& error) {
            ReportError(error);
        } catch (...) {
            LogCaughtException(L"making a new document");
        }
    }
    try {
        OnDocumentLoaded(countersReset);
    } catch (const ComError& error) {
        ReportError(error);
    } catch (...) {
        LogCaughtException(L"making a new document");
    }
    return 1;
}

int CQuorvelantDoc::OnOpenDocument(const EString& path)
{
    try {
        Notify(nullptr, HintSaveViewState);
        LoadStoreFrom(path);
        SetModified(0);
        OnDocumentLoaded(true);
        return 1;
    } catch (const ComError& error) {
        ReportError(error);
    } catch (...) {
        LogCaughtException(L"opening a plan");
    }
    return 0;
}

int CQuorvelantDoc::OnSaveDocument(const EString& path)
{
    if (!WriteStoreTo(path))
        return 0;
    SetModified(0);
    return 1;
}

void CQuorvelantDoc::OnDocumentLoaded(bool countersReset)
{
    m_currentCategory = 0;
    m_transparentCategories = Options::GetTransparentCategories();
    ShowSummary();
    // The reset reads the whole plan; after a load it has just been done, and nothing since has made an ID.
    if (!countersReset)
        GetDataManager().OnLoaded();
    Notify(nullptr, HintDocumentLoaded);
    if (HWND main = GetMainWindow())
        SendMessageW(main, UM_DOCUMENT_LOADED, 0, 0);
}

void CQuorvelantDoc::UpdateCommandUI(int flag)
{
    HWND main = GetMainWindow();
    if (!main)
        return;
    CommandUIState state(ID_VIEW_TRANSPARENT_CATEGORIES);
    state.SetEnabled(flag ? 1 : 0);
    state.SetCheck(flag && m_transparentCategories ? 1 : 0);
    SendMessageW(main, UM_COMMAND_STATE, 0, reinterpret_cast<LPARAM>(&state));
}

EString CQuorvelantDoc::GetDefaultDocumentPath()
{
    EString folder = FileSystem::GetDocumentsFolder();
    FileSystem::CreateFolder(folder);
    return FileSystem::GetUnusedNumberedPath(folder, L"plan", GetDefaultExtension());
}

EString CQuorvelantDoc::GetAutoSavePath()
{
    EString path = GetPathName().IsEmpty() ? GetDefaultDocumentPath() : GetPathName();
    return path + kAutoSaveExtension;
}

void CQuorvelantDoc::AutoSave()
{
    try {
        EString target = GetAutoSavePath();
        if (WriteStoreTo(target))
            Options::SetRestorePath(target.c_str());
    } catch (...) {
        LogCaughtException(L"the autosave copy");
    }
}

void CQuorvelantDoc::SaveToDefaultPath()
{
    if (m_endingSession)
        return;
    BoolSwitch guard(&m_endingSession);
    bool silent = m_silentErrors;
    m_silentErrors = true;
    try {
        if (GetPathName().IsEmpty() || !DoSave()) {
            EString previous = GetPathName();
            SetPathName(GetDefaultDocumentPath());
            if (DoSave()) {
                AddToRecentList();
            } else {
                SetPathName(previous);
                UpdateTitle();
            }
        }
    } catch (...) {
        LogCaughtException(L"the save at the end of the session");
    }
    m_silentErrors = silent;
}

EString CQuorvelantDoc::GetReportSourcePath()
{
    if (!IsModified() && !GetPathName().IsEmpty())
        return GetPathName();
    EString temp = FileSystem::JoinPath(FileSystem::GetTempDirectory(), L"temp.qrv");
    return WriteStoreTo(temp) ? temp : EString();
}

void CQuorvelantDoc::OnCloseConfirmed()
{
    Options::SetRestorePath(L"");
}

void CQuorvelantDoc::ChooseStartupDocument(const CommandLine& commandLine)
{
    m_recoveryCopy.clear();
    m_recoveryDocument.clear();
    if (commandLine.hasPath) {
        SetPathName(commandLine.path);
        return;
    }
    EString copy = Options::GetRestorePath();
    if (copy.IsEmpty() || FileSystem::GetExtension(copy).CompareNoCase(kAutoSaveExtension + 1) != 0)
        return;
    m_recoveryCopy = copy;
    m_recoveryDocument = FileSystem::RemoveExtension(copy);
    // The copy wins only when written strictly later; a file that cannot be opened counts as oldest.
    m_recoveryCopyFirst = FileSystem::GetNewerFile(copy, m_recoveryDocument) == copy;
    SetPathName(m_recoveryDocument);
}

int CQuorvelantDoc::RecoverFrom(const EString& copy, const EString& document)
{
    // The copy's content belongs to the document it was made from: a later save must go there, never into
    // the copy. Without a document file (gone, or not to be written over) the recovered content is untitled.
    SetPathName(!document.IsEmpty() && FileSystem::Exists(document) ? document : EString());
    if (!OnOpenDocument(copy))
        return 0;
    OnAfterNewOrOpen();
    Notify(nullptr, HintRefreshAll);
    SetModified(1);
    return 1;
}

int CQuorvelantDoc::OpenStartupPath()
{
    if (m_recoveryCopy.IsEmpty())
        return OpenCurrentPath();
    EString copy = m_recoveryCopy;
    EString document = m_recoveryDocument;
    bool copyFirst = m_recoveryCopyFirst;
    m_recoveryCopy.clear();
    m_recoveryDocument.clear();

    const EString order[2] = {copyFirst ? copy : document, copyFirst ? document : copy};
    bool tried = false;
    bool documentFailed = false;
    for (const EString& candidate : order) {
        if (!FileSystem::Exists(candidate))
            continue;
        tried = true;
        if (candidate == copy) {
            // A document file that exists but failed to load must not be saved over by the recovered copy.
            if (RecoverFrom(copy, documentFailed ? EString() : document))
                return 1;
        } else {
            SetPathName(document);
            if (OpenCurrentPath())
                return 1;
            documentFailed = true;
        }
    }
    if (tried)
        return 0;
    // Neither file is there: opening the document reports that it is missing.
    SetPathName(document);
    return OpenCurrentPath();
}

int CQuorvelantDoc::PreTranslateMessage(MSG* msg)
{
    HWND focus = GetFocus();
    if (!focus)
        return 0;
    for (const ModelessWindow* w : {&m_find, &m_plan, &m_tracking, &m_reminder}) {
        if (!w->window || !w->filter || !IsWindow(w->window) || !IsWindowVisible(w->window))
            continue;
        if (focus != w->window && !IsChild(w->window, focus))
            continue;
        if (w->filter->PreTranslateMessage(msg))
            return 1;
    }
    return 0;
}

