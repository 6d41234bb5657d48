/*
 * Owns the four option pages and runs them in one modal sheet. Each page is joined to the sheet so
 * its apply asks EveryShownPageSaves first, which reads every page the user has opened and stops
 * at the first refusal.
 */
#include "features/COptionsSheet.h"
#include <iterator>
#include "core/Resource.h"
#include "kit/PropertySheet.h"

// The order in m_pages must match the AddPage order in Run, because the index is used to select
// the page in the sheet.
COptionsSheet::COptionsSheet() : m_pages{&general, &formats, &plan, &templates}
{
    general.JoinSet(this);
    formats.JoinSet(this);
    plan.JoinSet(this);
    templates.JoinSet(this);
}

bool COptionsSheet::Run(HWND owner)
{
    kit::PropertySheetDialog sheet(Resource::Translate(L"OPTIONS_TITLE"));
    sheet.AddPage(general.Page());
    sheet.AddPage(formats.Page());
    sheet.AddPage(plan.Page());
    sheet.AddPage(templates.Page());
    return sheet.DoModal(owner) > 0;
}

bool COptionsSheet::EveryShownPageSaves()
{
    for (int index = 0; index < static_cast<int>(std::size(m_pages)); ++index) {
        IOptionsPage* page = m_pages[index];
        HWND window = page->PageWindow();
        // A page never shown has no window and nothing to read; it is skipped and counts as saved.
        if (!window || page->SaveControls())
            continue;
        // The refused field may be on a page that is hidden: the page comes forward before the field is named.
        HWND sheet = ::GetParent(window);
        // The page's parent is the sheet; it is asked for its current page, and the page is
        // switched only when a different one is in front.
        if (reinterpret_cast<HWND>(::SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)) != window)
            ::SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
        page->ExplainRefusal();
        return false;
    }
    return true;
}
