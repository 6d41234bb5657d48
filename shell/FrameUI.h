// What the main frame asks of its dialogs and of the system: the About box, the tip of the day, the options
// sheet, the customise dialogs, the help file and the web pages. The frame talks to them only through this
// interface, so its commands run (and are tested) without any of them opening; FrameUI is the real one.
//
//     void FrameUI::ShowAbout(HWND owner) { CAboutDlg().DoModal(owner); }   // a dialog, once it exists
//     frame.SetFrameUI(&recordingUI);                  // a test records what the commands asked for
//
// The frame counts every call as a box of the program being up: while one runs, a close only brings it to the
// front and the window losing the focus saves nothing.
#pragma once
#include <windows.h>
#include "core/EString.h"

class IFrameUI {
public:
    enum class Customize { Reports, Templates, Exports, Imports };

    virtual ~IFrameUI() = default;

    // The dialogs of the frame's commands, each modal. Until a dialog exists in the program it does nothing,
    // which counts as cancelled.
    virtual void ShowAbout(HWND /*owner*/) {}
    virtual void ShowTipOfTheDay(HWND /*owner*/) {}
    // The options sheet; true when closed with OK. The frame does what follows its close either way.
    virtual bool RunOptions(HWND /*owner*/) { return false; }
    virtual void RunCustomize(Customize /*which*/, HWND /*owner*/) {}

    // The help file at a place: the file's path, or the path followed by "::/" and a topic. False when the
    // help cannot be shown (the file is missing, or there is no help viewer).
    virtual bool ShowHelp(HWND owner, const EString& target) = 0;
    // A web address (http or https) in the user's browser; false when the shell cannot open it.
    virtual bool OpenWebPage(const EString& address) = 0;
};

// The program's own: the options sheet, the About box and the tip of the day, HTML Help for the help file (looked
// up at run time, so the program starts where it is missing), the shell for web pages; the other dialogs as the
// interface has them until they exist.
class FrameUI : public IFrameUI {
public:
    void ShowAbout(HWND owner) override;
    void ShowTipOfTheDay(HWND owner) override;
    bool RunOptions(HWND owner) override;
    bool ShowHelp(HWND owner, const EString& target) override;
    bool OpenWebPage(const EString& address) override;

    // The one instance: the main frame starts with it.
    static FrameUI& Instance();
};
