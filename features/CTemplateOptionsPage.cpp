/*
 * Loads both editor paths from the options on opening and writes both back in WriteOptions.
 */
#include "features/CTemplateOptionsPage.h"
#include <iterator>
#include "core/Options.h"
#include "ui/ChooseFile.h"

void CTemplateOptionsPage::OnOpening()
{
    reportEditor = Options::GetReportEditor();
    scriptEditor = Options::GetScriptEditor();
}

void CTemplateOptionsPage::Browse(UINT field, EString& editor)
{
    static const wchar_t filter[] = L"Executable Files (*.exe)\0*.exe\0";
    // std::size counts the literal's own terminator; dropping it leaves the filter ending in its
    // explicit null.
    EString chosen = ChooseFile(EString(filter, std::size(filter) - 1), m_hWnd);
    // An empty choice changes nothing.
    if (chosen.IsEmpty())
        return;
    editor = chosen;
    LoadControls(field);
    OnChanged();
}

void CTemplateOptionsPage::WriteOptions()
{
    Options::SetReportEditor(reportEditor.c_str());
    Options::SetScriptEditor(scriptEditor.c_str());
}
