// The time-tracking window: modeless, made once by the task list (its owner) on the first start of tracking
// and afterwards shown and hidden. It shows the tracked task's name in an edit box (the task list renames the
// task to what is typed there when the tracking stops), the time counted so far in a timer frame, a Stop/Start
// toggle, "Stay on top" and Close.
//
//     tracking.Create(listWindow);                        // once, hidden
//     tracking.SetAction(this);                            // the owner's ITrackingAction
//     tracking.text = name; tracking.taskId = id;
//     tracking.StartTracking(false);                       // shown, counting from 00:00:00
//     ...
//     tracking.StopTracking();                             // the typed name is read into text; hidden
//
// The toggle stops (the owner's StopTrackingAction; the window stays with the time frozen) and resumes (the
// owner's ResumeTracking, which starts the window again keeping the count). Close and the close box stop the
// tracking, tell the owner and set the count back to zero. Esc only hides the window; the tracking and the count
// go on. The time shown is read from the program's clock (DateTime::Now) every 500 ms.
#pragma once
#include <windows.h>
#include "core/EString.h"
#include "features/ITrackingAction.h"
#include "features/TrackingClock.h"
#include "kit/WindowImpl.h"
#include "resources/resource.h"
#include "ui/CQuorDialogImpl.h"

// A bordered child window showing one text (the elapsed time) large and centred.
class CTimerFrame : public kit::WindowImpl<CTimerFrame> {
public:
    DECLARE_WND_CLASS_EX(L"QuorTimerFrame", CS_HREDRAW | CS_VREDRAW, -1)
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;

    // Stores the text and repaints at once.
    void SetText(const EString& text);
    const EString& GetText() const { return m_text; }

    // The height (negative: of the characters) of the frame's font for a client height in pixels at a vertical
    // resolution in pixels per inch; 0 (the default size) when the frame has no height.
    static int FontHeight(int clientHeight, int pixelsPerInch);

    BEGIN_MSG_MAP(CTimerFrame)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_PRINTCLIENT, OnPrintClient)
    END_MSG_MAP()

    // The paint fills the whole client area, so nothing is erased apart.
    LRESULT OnEraseBackground(kit::Msg&) { return 1; }
    LRESULT OnPaint(kit::Msg& m);
    LRESULT OnPrintClient(kit::Msg& m);
    void Paint(HDC dc);

private:
    EString m_text;
};

class CTrackingDialog : public CQuorDialogImpl<CTrackingDialog> {
public:
    enum { IDD = IDD_TRACKING };
    static constexpr UINT kDisplayInterval = 500;

    // Stay on top as the option "TrackingStayOnTop" last had it.
    CTrackingDialog();
    // Keeps stay on top in the option "TrackingStayOnTop".
    ~CTrackingDialog() override;
    CTrackingDialog(const CTrackingDialog&) = delete;
    CTrackingDialog& operator=(const CTrackingDialog&) = delete;

    const wchar_t* GetDialogName() const override { return L"TrackingDialog"; }

    void SetAction(ITrackingAction* given) { action = given; }

    // Shows the window (restored, the name selected and focused) with the clock running: from 00:00:00, or with
    // continuing from the time counted so far.
    void StartTracking(bool continuing);
    // Reads the controls into the members, stops the clock (the count stays) and hides the window.
    void StopTracking();
    // The tracking ended elsewhere (another plan was opened): hidden, stopped at zero, no task and no name, so a
    // later Close or toggle cannot act on a task of another plan.
    void Forget();
    // The controls into the members; false when one of them failed.
    bool SaveControls() { return DoDataExchange(true); }
    // The count, from the clock, at the moment the program's clock gives.
    EString ElapsedText() const;
    CTimerFrame& GetTimerFrame() { return m_timerFrame; }

    // ---- What the window holds ------------------------------------------------------------------------------
    // The task's name as shown and typed (read by SaveControls).
    EString text;
    int stayOnTop = 1;
    // The tracked task; 0 for none.
    int taskId = 0;
    // 1 while the clock does not run.
    int stopped = 1;
    ITrackingAction* action = nullptr;

    BEGIN_MSG_MAP(CTrackingDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        MESSAGE_HANDLER(WM_CLOSE, OnCloseBox)
        COMMAND_HANDLER(IDC_TRACKING_TOGGLE, BN_CLICKED, OnToggle)
        COMMAND_HANDLER(IDC_TRACKING_STAY_ON_TOP, BN_CLICKED, OnStayOnTopClicked)
        CHAIN_MSG_MAP(CQuorDialogImpl<CTrackingDialog>)
    END_MSG_MAP()

    BEGIN_DDX_MAP(CTrackingDialog)
        DDX_TEXT(IDC_TRACKING_NAME, text)
        DDX_CHECK(IDC_TRACKING_STAY_ON_TOP, stayOnTop)
    END_DDX_MAP()

    BEGIN_DLGRESIZE_MAP(CTrackingDialog)
        DLGRESIZE_CONTROL(IDC_TRACKING_NAME, kit::kSizeX)
        DLGRESIZE_CONTROL(IDC_TRACKING_STAY_ON_TOP, kit::kMoveY)
        DLGRESIZE_CONTROL(IDC_TRACKING_TOGGLE, kit::kMoveX | kit::kMoveY)
        DLGRESIZE_CONTROL(IDOK, kit::kMoveX | kit::kMoveY)
    END_DLGRESIZE_MAP()

    LRESULT OnInitDialog(kit::Msg& m);
    LRESULT OnTimer(kit::Msg& m);
    LRESULT OnCloseBox(kit::Msg& m);
    void OnToggle();
    void OnStayOnTopClicked();
    // Close: the tracking stops, the owner hears of it and the count goes back to zero; the base then hides the
    // window and keeps its place.
    bool OnOKSaved();

private:
    void StopClock();
    void ResetClock();
    void ShowElapsed();
    void ShowToggleText();
    void ApplyStayOnTop();

    TrackingClock m_clock;
    CTimerFrame m_timerFrame;
};
