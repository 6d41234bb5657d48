// The real dialogs and message boxes of the program, which the main frame gives its document.
#pragma once
#include <memory>
#include "document/IDocumentUI.h"

class CFindDialog;

class DocumentUI : public IDocumentUI {
public:
    HWND GetMainWindow() override;
    int ShowMessage(const EString& text, UINT style) override;
    bool ChooseOpenPath(const EString& filter, EString& path) override;
    bool ChooseSavePath(const EString& filter, const EString& defaultExtension, EString& path) override;
    bool ChooseNewDocumentTemplate(EString& path) override;
    void SetStatusText(int pane, const EString& text) override;
    bool AskCompleteCategory(const EString& question, bool& doNotAskAgain) override;
    bool RunLoginDialog(EString& userName, EString& password, int& remember) override;
    bool RunGoalsDialog(const std::vector<Goal>& offered, std::vector<Goal>& chosen) override;
    // The find window of the document: made on the first find, owned by the main window and registered with
    // the document for its keys; afterwards shown again with what was typed. A document of its own (a new main
    // window) gets a new window.
    void ShowFindDialog(CQuorvelantDoc& document) override;
    bool RunPropertiesDialog(DocProperties& properties) override;
    // The deadline arrangement settings over the window that is active.
    bool RunArrangeDeadlinesDialog(double& startDate, float& hoursPerDay) override;

    // The find window, null before the first find (for tests).
    CFindDialog* GetFindDialog() const { return m_find.get(); }

    DocumentUI();
    ~DocumentUI() override;

    // The one instance: the main frame gives it to its document.
    static DocumentUI& Instance();

private:
    std::unique_ptr<CFindDialog> m_find;
    CQuorvelantDoc* m_findDocument = nullptr;
};
