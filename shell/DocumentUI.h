// The real dialogs and message boxes of the program, which the main frame gives its document.
#pragma once
#include "shell/document/IDocumentUI.h"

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

    // The one instance: the main frame gives it to its document.
    static DocumentUI& Instance();
};
