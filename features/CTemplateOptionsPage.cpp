#include "features/CTemplateOptionsPage.h"
#include "core/Options.h"
#include "features/OptionsFileChoice.h"

void CTemplateOptionsPage::OnOpening()
{
    reportEditor = Options::GetReportEditor();
    scriptEditor = Options::GetScriptEditor();
}

void CTemplateOptionsPage::Browse(UINT field, EString& editor)
{
    EString chosen = ChooseOptionsFile(L"Executable Files (*.exe)\0*.exe\0", m_hWnd);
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
