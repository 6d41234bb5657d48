#include "shell/FrameUI.h"
#include "core/FileSystem.h"
#include "features/CCustomizeDialog.h"
#include "features/COptionsSheet.h"
#include "features/Report.h"
#include "ui/CAboutDlg.h"
#include "ui/CTipDialog.h"

namespace {

// HTML Help's entry point and its "show a topic" command; the viewer is looked up when first asked for, so a
// system without it still runs the program.
using HtmlHelpFunction = HWND(WINAPI*)(HWND, const wchar_t*, UINT, DWORD_PTR);
constexpr UINT kDisplayTopic = 0;

HtmlHelpFunction FindHtmlHelp()
{
    // Kept loaded for the whole run: the help window lives in the viewer's library.
    static HMODULE viewer = ::LoadLibraryW(L"hhctrl.ocx");
    if (!viewer)
        return nullptr;
    return reinterpret_cast<HtmlHelpFunction>(reinterpret_cast<void*>(::GetProcAddress(viewer, "HtmlHelpW")));
}

} // namespace

void FrameUI::ShowAbout(HWND owner)
{
    CAboutDlg().DoModal(owner);
}

void FrameUI::ShowTipOfTheDay(HWND owner)
{
    // The tip opens where its resource puts it every time (its place is still written when it closes).
    CTipDialog tip;
    tip.restorePlacement = false;
    tip.DoModal(owner);
}

bool FrameUI::RunOptions(HWND owner)
{
    COptionsSheet sheet;
    return sheet.Run(owner);
}

void FrameUI::RunCustomize(Customize which, HWND owner)
{
    switch (which) {
    case Customize::Reports: CCustomizeReportsDialog().DoModal(owner); break;
    case Customize::Templates: CCustomizeTemplatesDialog().DoModal(owner); break;
    case Customize::Exports: CCustomizeExportDialog().DoModal(owner); break;
    case Customize::Imports: CCustomizeImportDialog().DoModal(owner); break;
    }
}

bool FrameUI::ShowHelp(HWND owner, const EString& target)
{
    // The viewer answers a missing file with nothing at all, so the file is checked here and reported by the
    // caller.
    EString file = target;
    size_t topic = file.find(L"::");
    if (topic != EString::npos)
        file.erase(topic);
    if (!FileSystem::Exists(file))
        return false;
    HtmlHelpFunction htmlHelp = FindHtmlHelp();
    return htmlHelp && htmlHelp(owner, target.c_str(), kDisplayTopic, 0) != nullptr;
}

bool FrameUI::OpenWebPage(const EString& address)
{
    return OpenFileOrUrl(address);
}

FrameUI& FrameUI::Instance()
{
    static FrameUI instance;
    return instance;
}
