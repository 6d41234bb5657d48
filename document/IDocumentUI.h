// What the document asks of the user and of the main window. The document talks to the user only through this
// interface, so its file life cycle runs (and is tested) without any window; DocumentUI is the real one.
#pragma once
#include <windows.h>
#include <vector>
#include "core/EString.h"

class CQuorvelantDoc;
class DocProperties;
class Goal;

class IDocumentUI {
public:
    virtual ~IDocumentUI() = default;

    // The program's main window (owner of message boxes, shows the title, receives the document's
    // messages); null while there is none.
    virtual HWND GetMainWindow() = 0;
    // A message box owned by the main window with the product name as caption; answers the button pressed
    // (IDCANCEL when there is no main window).
    virtual int ShowMessage(const EString& text, UINT style) = 0;
    // The open-file dialog; false when cancelled. filter: description and pattern pairs, each ending in a zero.
    virtual bool ChooseOpenPath(const EString& filter, EString& path) = 0;
    // The save-file dialog, proposing the file name in path; false when cancelled.
    virtual bool ChooseSavePath(const EString& filter, const EString& defaultExtension, EString& path) = 0;
    // The template for a new document: false when the user cancelled; else path is the template file, empty
    // for a blank document.
    virtual bool ChooseNewDocumentTemplate(EString& path) = 0;
    // Sets the text of a pane of the main window's status bar.
    virtual void SetStatusText(int pane, const EString& text) = 0;
    // Asks whether to complete a category whose tasks are all done: true for yes. doNotAskAgain comes back
    // true when the user asked not to be asked again.
    virtual bool AskCompleteCategory(const EString& question, bool& doNotAskAgain) = 0;

    // The plan document's own dialogs. Until a dialog exists in the program its default answers as if the
    // user had cancelled it.
    //
    // The modeless find window: it is given the document to search, made on first use (owned by the main
    // window), shown and given the focus.
    virtual void ShowFindDialog(CQuorvelantDoc& /*document*/) {}
    // The deadline-arrangement settings: the starting date and the hours of work per day, filled by the caller
    // and read back after OK; false when cancelled.
    virtual bool RunArrangeDeadlinesDialog(double& /*startDate*/, float& /*hoursPerDay*/) { return false; }
    // The document's five properties, filled by the caller and read back after OK; false when cancelled.
    virtual bool RunPropertiesDialog(DocProperties& /*properties*/) { return false; }
    // The login to the online account: the user name, the password and the remember box, filled by the caller
    // and read back after OK; false when the user chose to work offline.
    virtual bool RunLoginDialog(EString& /*userName*/, EString& /*password*/, int& /*remember*/) { return false; }
    // The goal picker: the goals on offer; after OK chosen holds the picked ones, in list order. False when
    // cancelled.
    virtual bool RunGoalsDialog(const std::vector<Goal>& /*offered*/, std::vector<Goal>& /*chosen*/) { return false; }
};

// What a document answers before the program gives it its windows: no window, every question cancelled.
class NoDocumentUI : public IDocumentUI {
public:
    HWND GetMainWindow() override { return nullptr; }
    int ShowMessage(const EString&, UINT) override { return IDCANCEL; }
    bool ChooseOpenPath(const EString&, EString&) override { return false; }
    bool ChooseSavePath(const EString&, const EString&, EString&) override { return false; }
    bool ChooseNewDocumentTemplate(EString&) override { return false; }
    void SetStatusText(int, const EString&) override {}
    bool AskCompleteCategory(const EString&, bool& doNotAskAgain) override
    {
        doNotAskAgain = false;
        return false;
    }

    static NoDocumentUI& Instance();
};
