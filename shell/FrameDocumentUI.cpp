/*
 * Passes each of the document's questions on to an inner IDocumentUI. Each call that puts up a box
 * or dialog is wrapped in an OpenBoxScope, so the frame's counter is raised for as long as that
 * box is up. The scope also undoes the count if the call throws.
 */
#include "shell/FrameDocumentUI.h"
#include "shell/DocumentUI.h"

// Starts with the real dialogs, so a frame that never calls SetInner still asks the user.
FrameDocumentUI::FrameDocumentUI(int& openBoxes) : m_openBoxes(openBoxes), m_inner(&DocumentUI::Instance())
{
}

void FrameDocumentUI::SetInner(IDocumentUI* ui)
{
    // Null puts the real dialogs back, so m_inner is never null and the calls below need no check.
    m_inner = ui ? ui : &DocumentUI::Instance();
}

int FrameDocumentUI::ShowMessage(const EString& text, UINT style)
{
    // The scope lives until after the inner call returns, so the count stays raised while the box
    // waits for the user.
    OpenBoxScope box(m_openBoxes);
    return m_inner->ShowMessage(text, style);
}

bool FrameDocumentUI::ChooseOpenPath(const EString& filter, EString& path)
{
    OpenBoxScope box(m_openBoxes);
    return m_inner->ChooseOpenPath(filter, path);
}

bool FrameDocumentUI::ChooseSavePath(const EString& filter, const EString& defaultExtension, EString& path)
{
    OpenBoxScope box(m_openBoxes);
    return m_inner->ChooseSavePath(filter, defaultExtension, path);
}

bool FrameDocumentUI::ChooseNewDocumentTemplate(EString& path)
{
    OpenBoxScope box(m_openBoxes);
    return m_inner->ChooseNewDocumentTemplate(path);
}

bool FrameDocumentUI::AskCompleteCategory(const EString& question, bool& doNotAskAgain)
{
    OpenBoxScope box(m_openBoxes);
    return m_inner->AskCompleteCategory(question, doNotAskAgain);
}

bool FrameDocumentUI::RunArrangeDeadlinesDialog(double& startDate, float& hoursPerDay)
{
    OpenBoxScope box(m_openBoxes);
    return m_inner->RunArrangeDeadlinesDialog(startDate, hoursPerDay);
}

bool FrameDocumentUI::RunPropertiesDialog(DocProperties& properties)
{
    OpenBoxScope box(m_openBoxes);
    return m_inner->RunPropertiesDialog(properties);
}

bool FrameDocumentUI::RunLoginDialog(EString& userName, EString& password, int& remember)
{
    OpenBoxScope box(m_openBoxes);
    return m_inner->RunLoginDialog(userName, password, remember);
}

bool FrameDocumentUI::RunGoalsDialog(const std::vector<Goal>& offered, std::vector<Goal>& chosen)
{
    OpenBoxScope box(m_openBoxes);
    return m_inner->RunGoalsDialog(offered, chosen);
}
