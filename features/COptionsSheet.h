// The options sheet: the general, formats, plan and templates pages, titled "OPTIONS_TITLE", without help
// buttons. Made for one run and dropped:
//
//     COptionsSheet sheet;
//     bool ok = sheet.Run(frame);          // the settings are written by OK or Apply
//
// OK and Apply write the settings of every page the user has shown, in page order, and only once every one of
// them has read its controls cleanly; a page never shown writes nothing.
#pragma once
#include <windows.h>
#include "features/CFormatsPage.h"
#include "features/COptionsPage.h"
#include "features/CPlanOptionsPage.h"
#include "features/CTemplateOptionsPage.h"

class COptionsSheet : public IOptionsPageSet {
public:
    COptionsSheet();
    COptionsSheet(const COptionsSheet&) = delete;
    COptionsSheet& operator=(const COptionsSheet&) = delete;

    // Runs the sheet modally; true when the user closed it with OK.
    bool Run(HWND owner);

    bool EveryShownPageSaves() override;

    COptionsPage general;
    CFormatsPage formats;
    CPlanOptionsPage plan;
    CTemplateOptionsPage templates;

private:
    IOptionsPage* const m_pages[4];
};
