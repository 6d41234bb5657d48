/*
 * Implements the document's questions to the user with real Windows dialogs and message boxes.
 * File choices go through the common open and save dialogs. Questions and settings run as modal
 * dialogs that are filled from the caller's values and copy them back only on OK, and status text
 * goes to the main window's status bar. The find window is the exception: it is modeless, kept in
 * the one instance between calls, and made again when the document changes or its window has gone.
 */
#include "shell/DocumentUI.h"
#include <commctrl.h>
#include <commdlg.h>
#include "core/MessageBox.h"
#include "features/CDocPropertiesDialog.h"
#include "features/CFindDialog.h"
#include "features/CGoalsDialog.h"
#include "features/CLoginDialog.h"
#include "features/CScheduleTasksDialog.h"
#include "features/Template.h"
#include "kit/StatusBar.h"
#include "model/DocProperties.h"
#include "document/CQuorvelantDoc.h"
#include "ui/ChooseFile.h"
#include "views/CCompleteCategoryDialog.h"
#include <vector>

namespace {

// The plan files are the second pair of every filter the document gives.
constexpr DWORD kPlanFilesFilterIndex = 2;

// Copies the starting path into a zeroed buffer, leaving the last slot as the terminator, so the
// dialog opens on that path; the dialog writes its choice into the same buffer.
bool RunFileDialog(bool save, const EString& filter, const EString& defaultExtension, EString& path)
{
    std::vector<wchar_t> buffer(kFileDialogPathLength, 0);
    path.copy(buffer.data(), buffer.size() - 1);
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = GetActiveWindow();
    ofn.lpstrFilter = filter.c_str();
    // The index counts from 1, so 2 preselects the plan files in both the open and the save
    // dialog.
    ofn.nFilterIndex = kPlanFilesFilterIndex;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    // An empty extension gives null, so nothing is added to a typed name that has no extension.
    ofn.lpstrDefExt = defaultExtension.IsEmpty() ? nullptr : defaultExtension.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER | OFN_PATHMUSTEXIST;
    // Only an open needs an existing file; a save may name a new one, and OFN_OVERWRITEPROMPT asks
    // before an existing one is replaced.
    if (!save)
        ofn.Flags |= OFN_FILEMUSTEXIST;
    BOOL ok = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
    // Cancel and a dialog failure both answer false and leave path as it was.
    if (!ok)
        return false;
    path = buffer.data();
    return true;
}

} // namespace

HWND DocumentUI::GetMainWindow()
{
    return ::GetMainWindow();
}

int DocumentUI::ShowMessage(const EString& text, UINT style)
{
    return ShowMessageBox(text.c_str(), style);
}

bool DocumentUI::ChooseOpenPath(const EString& filter, EString& path)
{
    return RunFileDialog(false, filter, EString(), path);
}

bool DocumentUI::ChooseSavePath(const EString& filter, const EString& defaultExtension, EString& path)
{
    return RunFileDialog(true, filter, defaultExtension, path);
}

bool DocumentUI::ChooseNewDocumentTemplate(EString& path)
{
    return ::ChooseNewDocumentTemplate(path) != 0;
}

void DocumentUI::SetStatusText(int pane, const EString& text)
{
    // The bar is found by its default control id among the main window's children; with no bar
    // there, the text is dropped.
    HWND bar = ::GetDlgItem(GetMainWindow(), kit::MultiPaneStatusBar::kDefaultId);
    if (bar)
        ::SendMessageW(bar, SB_SETTEXTW, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(text.c_str()));
}

bool DocumentUI::AskCompleteCategory(const EString& question, bool& doNotAskAgain)
{
    CCompleteCategoryDialog dialog;
    dialog.message = question;
    // The question sits over whatever window is active, such as another dialog, and over the main
    // window only when none is.
    HWND owner = ::GetActiveWindow();
    if (!owner)
        owner = GetMainWindow();
    bool yes = dialog.DoModal(owner) == IDOK;
    // The check box is read even on cancel, so a cancelled question can still stop the ones after
    // it.
    doNotAskAgain = dialog.doNotAskAgain != 0;
    return yes;
}

DocumentUI::DocumentUI() = default;

DocumentUI::~DocumentUI() = default;

void DocumentUI::ShowFindDialog(CQuorvelantDoc& document)
{
    // The window goes with its owner, the main window; the next main window has a document of its own.
    if (!m_find || &document != m_findDocument || !m_find->IsWindow())
        m_find = std::make_unique<CFindDialog>();
    m_findDocument = &document;
    m_find->SetDocument(&document);
    // A new find window, or one whose window was destroyed, is made and registered with the
    // document once; if Create fails, nothing is shown.
    if (!m_find->IsWindow()) {
        if (!m_find->Create(GetMainWindow()))
            return;
        document.SetFindDialog(*m_find, m_find.get());
    }
    m_find->Show(SW_SHOW);
    ::SetForegroundWindow(*m_find);
    ::SetFocus(::GetDlgItem(*m_find, IDC_FIND_WHAT));
}

bool DocumentUI::RunArrangeDeadlinesDialog(double& startDate, float& hoursPerDay)
{
    CScheduleTasksDialog dialog;
    dialog.startDate = DateTime(startDate);
    dialog.hoursPerDay = hoursPerDay;
    if (dialog.DoModal(::GetActiveWindow()) != IDOK)
        return false;
    startDate = dialog.startDate;
    hoursPerDay = static_cast<float>(dialog.hoursPerDay);
    return true;
}

bool DocumentUI::RunPropertiesDialog(DocProperties& properties)
{
    CDocPropertiesDialog dialog;
    dialog.author = properties.GetAuthor();
    dialog.company = properties.GetCompany();
    dialog.title = properties.GetTitle();
    dialog.manager = properties.GetManager();
    dialog.address = properties.GetAddress();
    if (dialog.DoModal(::GetActiveWindow()) != IDOK)
        return false;
    properties.SetAuthor(dialog.author);
    properties.SetCompany(dialog.company);
    properties.SetManager(dialog.manager);
    properties.SetAddress(dialog.address);
    properties.SetTitle(dialog.title);
    return true;
}

bool DocumentUI::RunLoginDialog(EString& userName, EString& password, int& remember)
{
    CLoginDialog dialog;
    dialog.userName = userName;
    dialog.password = password;
    dialog.remember = remember;
    if (dialog.DoModal(GetActiveWindow()) != IDOK)
        return false;
    userName = dialog.userName;
    password = dialog.password;
    remember = dialog.remember;
    return true;
}

bool DocumentUI::RunGoalsDialog(const std::vector<Goal>& offered, std::vector<Goal>& chosen)
{
    CGoalsDialog dialog;
    dialog.offered = offered;
    if (dialog.DoModal(GetActiveWindow()) != IDOK)
        return false;
    chosen = dialog.chosen;
    return true;
}

DocumentUI& DocumentUI::Instance()
{
    // Made on first use and kept until the program ends, together with the find window it holds.
    static DocumentUI instance;
    return instance;
}
