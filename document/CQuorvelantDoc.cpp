#include "document/CQuorvelantDoc.h"
#include <algorithm>
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "core/XmlDoc.h"
#include "document/XmlLoadCause.h"
#include "kit/CommandUIState.h"
#include "kit/MessageLoop.h"
#include "kit/PrivateMessages.h"
#include "kit/TimingProbe.h"

namespace {

const wchar_t kAutoSaveExtension[] = L".auto";

// Used when a language file's text does not take the values the code passes.
const wchar_t kDefaultOpenFailed[] = L"Cannot open \"%s\".";

// The causes in the open's words, which name the file and say whether it can be a plan.
const XmlLoadCauseTexts kOpenCauses = {
    {UI_KEY(L"PLAN_OPEN_MISSING"), L"The file does not exist."},
    {UI_KEY(L"PLAN_OPEN_UNREADABLE"), L"The file cannot be read: %s"},
    {UI_KEY(L"PLAN_OPEN_EMPTY"), L"The file is empty: it is not a valid plan."},
    {UI_KEY(L"PLAN_OPEN_NOT_XML"), L"The file is not a valid plan: it is not well-formed XML."},
    {UI_KEY(L"PLAN_OPEN_INVALID"), L"The file is not a valid plan: %s"},
    {UI_KEY(L"PLAN_OPEN_INVALID_LINE"), L"The file is not a valid plan (line %d): %s"},
    {UI_KEY(L"PLAN_OPEN_DOCTYPE"),
     L"The file is not a valid plan: it holds a document type declaration (<!DOCTYPE ...>), which a plan never "
     L"has."},
    {UI_KEY(L"PLAN_OPEN_TOO_MANY_ATTRIBUTES"),
     L"The file is not a valid plan: an element on line %d has %d attributes; a plan's elements have at most %d."},
    {UI_KEY(L"PLAN_OPEN_TOO_DEEP"),
     L"The file cannot be read: its elements are nested %d levels deep, more than the XML reader can read."},
    {UI_KEY(L"PLAN_OPEN_NAME_TOO_LONG"),
     L"The file cannot be read: it holds a name of %d characters, longer than the XML reader can read."},
    {UI_KEY(L"PLAN_OPEN_VALUE_TOO_LONG"),
     L"The file cannot be read: it holds an attribute value of %d characters, longer than the XML reader can read."},
    {UI_KEY(L"PLAN_OPEN_COMMENT_TOO_LONG"),
     L"The file cannot be read: it holds a comment of %d characters, longer than the XML reader can read."},
    {UI_KEY(L"PLAN_OPEN_INSTRUCTION_TOO_LONG"),
     L"The file cannot be read: it holds a processing instruction of %d characters, longer than the XML reader "
     L"can read."},
    {UI_KEY(L"PLAN_OPEN_CDATA_TOO_LONG"),
     L"The file cannot be read: it holds a CDATA section of %d characters, longer than the XML reader can read."},
    {UI_KEY(L"PLAN_OPEN_DEVICE_NAME"),
     L"The name \"%s\" is reserved by Windows for a device: no file can be opened by that name."},
    {UI_KEY(L"PLAN_OPEN_FOLDER"), L"It is a folder, not a file."},
    {UI_KEY(L"PLAN_OPEN_PIPE"), L"The file cannot be read: it is a pipe, not a file on a disk."},
    {UI_KEY(L"PLAN_OPEN_DEVICE"), L"The file cannot be read: it is a device, not a file on a disk."},
    {UI_KEY(L"PLAN_OPEN_TOO_LARGE"),
     L"The file is too large to be a plan: it holds %s bytes, and a plan can have at most %d MB."},
    {UI_KEY(L"PLAN_OPEN_NOT_MARKUP"),
     L"The file is not a plan: XML begins with \"<\", and this file begins with the bytes %s."},
};

const wchar_t kDefaultSaveFailed[] = L"Cannot save \"%s\".";
const wchar_t kDefaultSaveNoFolder[] = L"The folder \"%s\" does not exist.";
const wchar_t kDefaultSaveDenied[] = L"Access is denied: the file or its folder is read-only, or you may not write there.";
const wchar_t kDefaultSaveInUse[] = L"Another program is using the file.";
const wchar_t kDefaultSaveDiskFull[] = L"There is not enough space on the disk.";
const wchar_t kDefaultSaveUnwritable[] = L"The file cannot be written: %s";

// The folder a file is in, as the user names it: without a closing backslash, unless it is a drive's root.
EString FolderOf(const EString& path)
{
    EString folder = FileSystem::GetDirectory(FileSystem::GetFullPath(path));
    while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    return folder;
}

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
    // The log keeps one line per error.
    EString line = error.Description();
    line.Replace(L"\r\n\r\n", L" ");
    line.Replace(L"\r\n", L" ");
    LogMessage(L"CATCH 0x%x: %s\n", static_cast<unsigned>(error.Error()), line.c_str());
    if (m_silentErrors)
        return;
    EString text = error.Description();
    if (std::find(m_errorBoxesUp.begin(), m_errorBoxesUp.end(), text) != m_errorBoxesUp.end())
        return;
    kit::MessageLoop* loop = kit::MessageLoop::Current();
    if (loop && text == m_lastErrorShown && loop->GetUserActionCount() == m_actionsAtLastError)
        return;
    m_errorBoxesUp.push_back(text);
    struct BoxClosed {
        CQuorvelantDoc& document;
        ~BoxClosed()
        {
            document.m_lastErrorShown = document.m_errorBoxesUp.back();
            document.m_errorBoxesUp.pop_back();
            kit::MessageLoop* loop = kit::MessageLoop::Current();
            document.m_actionsAtLastError = loop ? loop->GetUserActionCount() : 0;
        }
    } closed{*this};
    GetUserInterface().ShowMessage(text, MB_OK);
}

void CQuorvelantDoc::ReportAnswer(const ComError& error)
{
    // The same words as the last box are news here: the user asked again (the same file handed over twice
    // from the file manager is no key or click in this program).
    m_lastErrorShown = EString();
    ReportError(error);
}

ComError CQuorvelantDoc::OpenFailure(const EString& path, const ComError& error)
{
    EString detail;
    if (const auto* load = dynamic_cast<const XmlLoadError*>(&error)) {
        detail = XmlLoadCause(*load, kOpenCauses);
    } else {
        // Well-formed XML that is no plan: the store refused its records, and its words say why.
        const XmlLoadCauseText& invalid = kOpenCauses.notWellFormedWhy;
        detail.Format(TranslatedFormat(invalid.key, L"s", invalid.english).c_str(), error.Description().c_str());
    }
    EString text;
    text.Format(TranslatedFormat(UI_KEY(L"PLAN_OPEN_FAILED"), L"s", kDefaultOpenFailed).c_str(), path.c_str());
    return ComError(error.Error(), text + L"\r\n\r\n" + detail.Trim(L" "));
}

ComError CQuorvelantDoc::SaveFailure(const EString& path, const ComError& error)
{
    // The store raises the system's error of the write that failed; its description names the file and the
    // system's reason.
    const HRESULT status = error.Error();
    const DWORD code = HRESULT_FACILITY(status) == FACILITY_WIN32 ? HRESULT_CODE(status) : 0;
    EString detail;
    switch (code) {
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DEV_NOT_EXIST:
        detail.Format(TranslatedFormat(UI_KEY(L"PLAN_SAVE_NO_FOLDER"), L"s", kDefaultSaveNoFolder).c_str(),
                      FolderOf(path).c_str());
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        detail.Format(TranslatedFormat(UI_KEY(L"PLAN_SAVE_DENIED"), L"", kDefaultSaveDenied).c_str());
        break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        detail.Format(TranslatedFormat(UI_KEY(L"PLAN_SAVE_IN_USE"), L"", kDefaultSaveInUse).c_str());
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        detail.Format(TranslatedFormat(UI_KEY(L"PLAN_SAVE_DISK_FULL"), L"", kDefaultSaveDiskFull).c_str());
        break;
    default: {
        EString reason = code ? EString(ComError::SystemMessage(status)) : EString(error.Description());
        if (reason.IsEmpty())
            reason = error.Description();
        detail.Format(TranslatedFormat(UI_KEY(L"PLAN_SAVE_UNWRITABLE"), L"s", kDefaultSaveUnwritable).c_str(),
                      reason.c_str());
        break;
    }
    }
    EString text;
    text.Format(TranslatedFormat(UI_KEY(L"PLAN_SAVE_FAILED"), L"s", kDefaultSaveFailed).c_str(), path.c_str());
    return ComError(status, text + L"\r\n\r\n" + detail.Trim(L" "));
}

void CQuorvelantDoc::LoadStoreFrom(const EString& path, const std::function<void()>& beforeReplacing)
{
    DataManager& store = GetDataManager();
    XmlDocument loaded;
    try {
        kit::TimingProbe probe(kit::kProbeOpenParse);
        loaded = store.ReadFile(path);
    } catch (const XmlLoadError& error) {
        throw OpenFailure(path, error);
    }
    // The new plan's IDs are checked (see OnPlanOpened) before anything is done to the plan that is open: a plan
    // refused for its IDs, like one that does not read, leaves it exactly as it was (its content, its stored tree
    // state, its counters, its tracking), and the store never holds a plan other than the one the path names.
    try {
        kit::TimingProbe probe(kit::kProbeOpenScan);
        store.OpenPlan(loaded, beforeReplacing);
    } catch (const ComError& error) {
        throw OpenFailure(path, error);
    }
}

bool CQuorvelantDoc::WriteStoreTo(const EString& path, bool asked)
{
    try {
        DataManager& store = GetDataManager();
        // A store that never made its document would write nothing and still answer success.
        store.GetDocument(true);
        store.Save(path);
        return true;
    } catch (const ComError& error) {
        if (asked)
            ReportAnswer(SaveFailure(path, error));
        else
            ReportError(SaveFailure(path, error));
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
        // The tracked entry's ID means another entry, or none, in the plan that follows.
        StopTracking();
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
        // Only a file that reads as XML and holds IDs the program can use replaces the plan; before it does, the
        // plan being left stops its tracking (while the tracked entry is still its own) and the views write their
        // state into it. A file refused for any reason leaves the plan as it was: its content and stored tree
        // state, its tracking, its counters and its modified flag.
        {
            kit::TimingProbe probe(kit::kProbeOpen);
            LoadStoreFrom(path, [&] {
                StopTracking();
                int modified = IsModified();
                Notify(nullptr, HintSaveViewState);
                SetModified(modified);
            });
        }
        SetModified(0);
        OnDocumentLoaded(true);
        return 1;
    } catch (const ComError& error) {
        ReportAnswer(error);
    } catch (...) {
        LogCaughtException(L"opening a plan");
    }
    return 0;
}

int CQuorvelantDoc::OnSaveDocument(const EString& path)
{
    // The tracked entry grows only on the list's tick; a save between two ticks would keep it shorter than the
    // time tracked so far (and a save before opening another plan would keep it so for good).
    UpdateTrackedEntry();
    if (!WriteStoreTo(path))
        return 0;
    SetModified(0);
    return 1;
}

void CQuorvelantDoc::OnDocumentLoaded(bool countersReset)
{
    m_currentCategory = 0;
    // The current mood is the loaded plan's, not the one chosen in the plan before.
    m_currentMood = 0;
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
    auto report = [&](UINT id, bool enabled, int check) {
        CommandUIState state(static_cast<int>(id));
        state.SetEnabled(flag && enabled ? 1 : 0);
        state.SetCheck(flag ? check : 0);
        SendMessageW(main, UM_COMMAND_STATE, 0, reinterpret_cast<LPARAM>(&state));
    };
    report(ID_VIEW_TRANSPARENT_CATEGORIES, true, m_transparentCategories ? 1 : 0);
    report(ID_FILE_IMPORT, true, 0);
    report(ID_FILE_EXPORT, m_currentCategory != 0, 0);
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
        if (WriteStoreTo(target, false))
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

EString CQuorvelantDoc::GetStartupReadPath() const
{
    if (m_recoveryCopy.IsEmpty())
        return CDocument::GetStartupReadPath();
    const EString order[2] = {m_recoveryCopyFirst ? m_recoveryCopy : m_recoveryDocument,
                              m_recoveryCopyFirst ? m_recoveryDocument : m_recoveryCopy};
    for (const EString& candidate : order) {
        if (FileSystem::Exists(candidate))
            return candidate;
    }
    return EString();
}

void CQuorvelantDoc::ReadStartupPlanAhead()
{
    GetDataManager().ReadAhead(GetStartupReadPath());
}

bool CQuorvelantDoc::DoIdleWork()
{
    // A slice well under what a user notices as a window that does not answer.
    constexpr double kSliceSeconds = 0.015;
    try {
        return GetDataManager().GetTaskListMemory().Prefetch(kSliceSeconds);
    } catch (...) {
        LogCaughtException(L"reading the task list ahead");
        return false;
    }
}

int CQuorvelantDoc::RecoverFrom(const EString& copy, const EString& document)
{
    // The copy's content belongs to the document it was made from: a later save must go there, never into
    // the copy. Without a document file (gone, or not to be written over) the recovered content is untitled.
    EString target = !document.IsEmpty() && FileSystem::Exists(document) ? document : EString();
    {
        OneChange change(*this);
        if (!OnOpenDocument(copy))
            return 0;
        SetPathName(target);
        OnAfterNewOrOpen();
        Notify(nullptr, HintRefreshAll);
    }
    SetModified(1);
    return 1;
}

int CQuorvelantDoc::OpenStartupPath()
{
    if (m_recoveryCopy.IsEmpty())
        return OpenPath(GetPathName());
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
            if (OpenPath(document))
                return 1;
            documentFailed = true;
        }
    }
    if (tried)
        return 0;
    // Neither file is there: opening the document reports that it is missing.
    return OpenPath(document);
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

