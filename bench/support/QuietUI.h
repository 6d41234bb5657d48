// What a benchmark running the real main frame gives it in place of the user: every question answered at once
// (with `answer`: no, unless a step wants its delete questions answered yes), nothing chosen, no dialog run, no
// help or web page shown.
#pragma once
#include <windows.h>
#include <vector>
#include "shell/FrameUI.h"
#include "shell/DocumentUI.h"

namespace bench {

class QuietUI : public DocumentUI {
public:
    int answer = IDNO;
    int ShowMessage(const EString&, UINT) override { return answer; }
    bool ChooseOpenPath(const EString&, EString&) override { return false; }
    bool ChooseSavePath(const EString&, const EString&, EString&) override { return false; }
    bool ChooseNewDocumentTemplate(EString&) override { return false; }
    bool AskCompleteCategory(const EString&, bool& doNotAskAgain) override
    {
        doNotAskAgain = false;
        return false;
    }
    void ShowFindDialog(CQuorvelantDoc&) override {}
    bool RunPropertiesDialog(DocProperties&) override { return false; }
    bool RunArrangeDeadlinesDialog(double&, float&) override { return false; }
    bool RunLoginDialog(EString&, EString&, int&) override { return false; }
    bool RunGoalsDialog(const std::vector<Goal>&, std::vector<Goal>&) override { return false; }
};

class QuietFrameUI : public IFrameUI {
public:
    bool ShowHelp(HWND, const EString&) override { return false; }
    bool OpenWebPage(const EString&) override { return false; }
};

} // namespace bench
