// The document's questions on their way from the document to the user, through the main frame: every box and
// dialog is counted while it is up, whoever answers it (the real dialogs, or a test), so the frame knows when one
// is open: a close then only brings it to the front, and the focus-lost save stays away.
//
//     FrameDocumentUI documentUI{openBoxes};           // a member of the frame
//     document.SetUserInterface(&documentUI);
//     documentUI.SetInner(&scriptedUI);                // a test's answers; null: the real dialogs
#pragma once
#include "document/IDocumentUI.h"

// Counts a box or dialog of the program as up for its lifetime.
class OpenBoxScope {
public:
    explicit OpenBoxScope(int& count) : m_count(count) { ++m_count; }
    ~OpenBoxScope() { --m_count; }
    OpenBoxScope(const OpenBoxScope&) = delete;
    OpenBoxScope& operator=(const OpenBoxScope&) = delete;

private:
    int& m_count;
};

class FrameDocumentUI : public IDocumentUI {
public:
    explicit FrameDocumentUI(int& openBoxes);

    // Who answers; null gives the real dialogs (DocumentUI).
    void SetInner(IDocumentUI* ui);
    IDocumentUI& GetInner() const { return *m_inner; }

    HWND GetMainWindow() override { return m_inner->GetMainWindow(); }
    int ShowMessage(const EString& text, UINT style) override;
    bool ChooseOpenPath(const EString& filter, EString& path) override;
    bool ChooseSavePath(const EString& filter, const EString& defaultExtension, EString& path) override;
    bool ChooseNewDocumentTemplate(EString& path) override;
    void SetStatusText(int pane, const EString& text) override { m_inner->SetStatusText(pane, text); }
    bool AskCompleteCategory(const EString& question, bool& doNotAskAgain) override;
    // The find window is modeless: it stays up while the user works, so it is not counted.
    void ShowFindDialog(CQuorvelantDoc& document) override { m_inner->ShowFindDialog(document); }
    bool RunArrangeDeadlinesDialog(double& startDate, float& hoursPerDay) override;
    bool RunPropertiesDialog(DocProperties& properties) override;
    bool RunLoginDialog(EString& userName, EString& password, int& remember) override;
    bool RunGoalsDialog(const std::vector<Goal>& offered, std::vector<Goal>& chosen) override;

private:
    int& m_openBoxes;
    IDocumentUI* m_inner;
};
