#include "document/CDocument.h"
#include "core/Log.h"
#include "kit/ComError.h"
#include "kit/PrivateMessages.h"
#include "kit/TimingProbe.h"
#include "kit/Window.h"

namespace {

const wchar_t kUntitled[] = L"Untitled";

} // namespace

NoDocumentUI& NoDocumentUI::Instance()
{
    static NoDocumentUI ui;
    return ui;
}

void CDocument::Notify(IObserver* sender, int hint)
{
    ISubjectImpl::Notify(sender, hint);
    if (m_activeView)
        PostMessageW(m_activeView, UM_REFRESH_UI, 0, 0);
}

void CDocument::SetModified(int flag)
{
    m_modified = flag ? 1 : 0;
    UpdateTitle();
}

EString CDocument::MakeTitle() const
{
    EString title = GetPathName().IsEmpty() ? EString(kUntitled) : GetPathName();
    if (m_modified)
        title += L"*";
    EString product;
    product.LoadString(IDS_PRODUCT_NAME);
    title += L" - ";
    title += product;
    return title;
}

void CDocument::UpdateTitle()
{
    HWND main = GetMainWindow();
    if (!main)
        return;
    // Every change marks the document modified again: the caption is set (and redrawn) only when it changes.
    EString title = MakeTitle();
    int length = GetWindowTextLengthW(main);
    if (length == static_cast<int>(title.size())) {
        std::wstring shown(static_cast<size_t>(length) + 1, L'\0');
        GetWindowTextW(main, &shown[0], length + 1);
        shown.resize(static_cast<size_t>(length));
        if (shown == title.c_str())
            return;
    }
    SetWindowTextW(main, title.c_str());
}

void CDocument::RefreshFrameUI()
{
    HWND main = GetMainWindow();
    if (main)
        SendMessageW(main, UM_REFRESH_UI, 0, 0);
    UpdateCommandUI(1);
}

int CDocument::SaveModified()
{
    if (!m_modified)
        return 1;
    EString text;
    text.Format(L"Save changes to %s ?", GetPathName().IsEmpty() ? kUntitled : GetPathName().c_str());
    switch (m_ui->ShowMessage(text, MB_YESNOCANCEL | MB_ICONWARNING)) {
    case IDYES:
        return Save() ? 1 : 0;
    case IDNO:
        return 1;
    default:
        return 0;
    }
}

LRESULT CDocument::OnStartupOpen(kit::Msg& m)
{
    StartupOpen(reinterpret_cast<HMENU>(m.wParam));
    return 0;
}

LRESULT CDocument::OnClose(kit::Msg& m)
{
    m.handled = !QueryClose();
    return 0;
}

LRESULT CDocument::OnFileMru(kit::Msg& m)
{
    OpenRecent(static_cast<int>(m.Id()));
    return 0;
}

bool CDocument::QueryClose()
{
    if (!SaveModified())
        return false;
    OnCloseConfirmed();
    return true;
}

void CDocument::NewDocument()
{
    if (!SaveModified())
        return;
    if (!OnNewDocument())
        return;
    SetPathName(EString());
    m_file.OnNew();
    OnAfterNewOrOpen();
    Notify(nullptr, HintRefreshAll);
    UpdateTitle();
}

void CDocument::ReportFileError(const EString& path, const EString& reason)
{
    EString text;
    text.Format(L"%s: %s", path.c_str(), reason.c_str());
    if (m_silentErrors)
        LogMessage(L"%s\n", text.c_str());
    else
        m_ui->ShowMessage(text, MB_OK | MB_ICONERROR);
}

int CDocument::OpenPath(const EString& path)
{
    // The open of a large plan keeps the loop from running for seconds: what waits for a paint (the window the
    // start just showed, a pane it laid out, the part of the window a closed dialog uncovered) is painted first,
    // so that it does not stay black on the screen meanwhile.
    kit::PaintWaitingWindows();
    // The path becomes the document's only once its file is the one open: until then, and whenever the open
    // fails, the title and every later save name the document that stays.
    try {
        {
            OneChange change(*this);
            if (!OnOpenDocument(path))
                return 0;
            SetPathName(path);
            if (!m_file.OnOpened())
                return 0;
            OnAfterNewOrOpen();
            UpdateTitle();
            Notify(nullptr, HintRefreshAll);
        }
        SetModified(0);
        return 1;
    } catch (const ComError& error) {
        ReportFileError(path, ComError::SystemMessage(error.Error()));
        return 0;
    }
}

int CDocument::OpenDocument(const EString& path)
{
    if (!OpenPath(path))
        return 0;
    AddToRecentList();
    return 1;
}

void CDocument::OnFileOpen()
{
    EString path;
    if (!m_ui->ChooseOpenPath(GetFileFilter(), path))
        return;
    if (!SaveModified())
        return;
    OpenDocument(path);
}

void CDocument::OpenRecent(int commandId)
{
    if (!SaveModified())
        return;
    EString path;
    if (!m_recent.GetFromList(commandId, path))
        return;
    if (OpenPath(path))
        m_recent.MoveToTop(commandId);
    else
        m_recent.RemoveFromList(commandId);
    WriteRecentList();
}

int CDocument::Save()
{
    if (GetPathName().IsEmpty())
        return SaveAs();
    return DoSave();
}

int CDocument::SaveAs()
{
    EString path = L"untitled";
    if (!m_ui->ChooseSavePath(GetFileFilter(), GetDefaultExtension(), path))
        return 0;
    SetPathName(path);
    AddToRecentList();
    return DoSave();
}

int CDocument::DoSave()
{
    EString path = GetPathName();
    if (path.IsEmpty())
        return 0;
    if (!OnSaveDocument(path))
        return 0;
    try {
        if (!m_file.OnSaved())
            return 0;
        SetModified(0);
        UpdateTitle();
        return 1;
    } catch (const ComError& error) {
        ReportFileError(path, ComError::SystemMessage(error.Error()));
        return 0;
    }
}

void CDocument::AddToRecentList()
{
    if (m_recent.AddToList(GetPathName()))
        WriteRecentList();
}

void CDocument::WriteRecentList()
{
    m_recent.WriteToRegistry(GetRegistryKey());
}

EString CDocument::GetStartupReadPath() const
{
    if (!GetPathName().IsEmpty())
        return GetPathName();
    RecentDocumentList recent;
    EString first;
    if (recent.ReadFromRegistry(GetRegistryKey()) && recent.GetFromList(ID_FILE_MRU_FIRST, first))
        return first;
    return EString();
}

void CDocument::StartupOpen(HMENU recentMenu)
{
    {
        kit::TimingProbe probe(kit::kProbeRecentList);
        m_recent.SetMenuHandle(recentMenu);
        m_recent.ReadFromRegistry(GetRegistryKey());
    }
    if (!GetPathName().IsEmpty()) {
        // A preset document that cannot be opened is not replaced by another one, but the program must not
        // keep its path either: the store does not hold that file, and a later save would overwrite it.
        if (OpenStartupPath()) {
            AddToRecentList();
        } else {
            SetPathName(EString());
            SetModified(0);
        }
        return;
    }
    EString first;
    if (m_recent.GetFromList(ID_FILE_MRU_FIRST, first) && !first.IsEmpty() && OpenPath(first))
        return;
    NewDocument();
}
