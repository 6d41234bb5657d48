// The document without a window, for the benchmarks that drive it: nothing to ask, no message box.
#pragma once
#include "shell/DocumentUI.h"

namespace bench {

class QuietUI : public IDocumentUI {
public:
    HWND GetMainWindow() override { return nullptr; }
    int ShowMessage(const EString&, UINT) override { return IDCANCEL; }
    bool ChooseOpenPath(const EString&, EString&) override { return false; }
    bool ChooseSavePath(const EString&, const EString&, EString&) override { return false; }
    bool ChooseNewDocumentTemplate(EString&) override { return false; }
    void SetStatusText(int, const EString&) override {}
    bool AskCompleteCategory(const EString&, bool&) override { return false; }
};

} // namespace bench
