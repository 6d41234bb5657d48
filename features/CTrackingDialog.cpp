/*
 * Paints the elapsed time in a frame that takes a dialog placeholder's place, and runs the
 * tracking window. StartTracking shows the window and starts the clock and a 500 ms display timer;
 * StopTracking reads the controls, hides the window and stops both. The toggle and Close report to
 * the owner's ITrackingAction when one is set. The stay-on-top choice is written to the options on
 * each click and on destruction.
 */
#include "features/CTrackingDialog.h"
#include "core/DateTime.h"
#include "core/Options.h"
#include "core/Resource.h"

// ---- The timer frame --------------------------------------------------------------------------------------------

void CTimerFrame::SetText(const EString& text)
{
    m_text = text;
    if (!m_hWnd)
        return;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ::UpdateWindow(m_hWnd);
}

int CTimerFrame::FontHeight(int clientHeight, int pixelsPerInch)
{
    if (clientHeight <= 0)
        return 0;
    // The divisor adds a fifth to the height: for 100 pixels at 96 per inch, MulDiv(10, 96, 120)
    // gives 8, returned as -8 to ask for character height.
    return -::MulDiv(10, pixelsPerInch, clientHeight + clientHeight / 5);
}

LRESULT CTimerFrame::OnPaint(kit::Msg&)
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    Paint(dc);
    ::EndPaint(m_hWnd, &ps);
    return 0;
}

LRESULT CTimerFrame::OnPrintClient(kit::Msg& m)
{
    // WM_PRINTCLIENT passes the target device context in wParam, so no BeginPaint is needed.
    Paint(reinterpret_cast<HDC>(m.wParam));
    return 0;
}

void CTimerFrame::Paint(HDC dc)
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    int height = client.bottom - client.top;
    // A new font is made on each paint, sized from the current client height, and deleted at the
    // end.
    HFONT font = ::CreateFontW(FontHeight(height, ::GetDeviceCaps(dc, LOGPIXELSY)), 0, 0, 0, FW_NORMAL, FALSE,
                               FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial");
    HGDIOBJ previousFont = ::SelectObject(dc, font);
    int previousMode = ::SetBkMode(dc, TRANSPARENT);
    COLORREF previousColour = ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    // Centring a wrapped text upright takes its height first: the system centres only single lines.
    RECT measured = client;
    ::DrawTextW(dc, m_text.c_str(), -1, &measured, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    RECT target = client;
    // Example: a 60-pixel client with a 20-pixel text leaves 40 spare, so drawing starts 20 pixels
    // down; a text taller than the client starts at the top.
    int spare = height - (measured.bottom - measured.top);
    if (spare > 0)
        target.top += spare / 2;
    ::DrawTextW(dc, m_text.c_str(), -1, &target, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    ::SetTextColor(dc, previousColour);
    ::SetBkMode(dc, previousMode);
    ::SelectObject(dc, previousFont);
    ::DeleteObject(font);
}

// ---- The window ---------------------------------------------------------------------------------------------------

CTrackingDialog::CTrackingDialog() : stayOnTop(Options::GetTrackingStayOnTop() ? 1 : 0) {}

CTrackingDialog::~CTrackingDialog()
{
    Options::SetTrackingStayOnTop(stayOnTop);
}

LRESULT CTrackingDialog::OnInitDialog(kit::Msg& m)
{
    // The frame takes the placeholder's place and id; it keeps its size when the window is resized.
    RECT place{};
    if (HWND placeholder = ::GetDlgItem(m_hWnd, IDC_TRACKING_ELAPSED)) {
        ::GetWindowRect(placeholder, &place);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
        ::DestroyWindow(placeholder);
    }
    m_timerFrame.Create(m_hWnd, place, nullptr, 0, 0, IDC_TRACKING_ELAPSED);
    m_timerFrame.SetText(ElapsedText());
    m.handled = false;
    return TRUE;
}

void CTrackingDialog::StartTracking(bool continuing)
{
    if (!m_hWnd)
        return;
    // Members go into the controls first, so the window shows the name set by the caller before it
    // is selected.
    DoDataExchange(false);
    stopped = 0;
    ShowToggleText();
    // The clock is reset before Start unless continuing, so a resumed tracking keeps its count.
    if (!continuing)
        m_clock.Reset();
    ApplyStayOnTop();
    ::ShowWindow(m_hWnd, SW_RESTORE);
    HWND name = ::GetDlgItem(m_hWnd, IDC_TRACKING_NAME);
    ::SendMessageW(name, EM_SETSEL, 0, -1);
    ::SetFocus(name);
    m_clock.Start(DateTime::Now(), continuing);
    ShowElapsed();
    // The timer drives ShowElapsed through OnTimer until StopClock or Forget kills it.
    SetTimer(IDT_TRACKING_DISPLAY, kDisplayInterval);
}

void CTrackingDialog::StopTracking()
{
    if (!m_hWnd)
        return;
    SaveControls();
    stopped = 1;
    ::ShowWindow(m_hWnd, SW_HIDE);
    StopClock();
}

void CTrackingDialog::Forget()
{
    // The members are cleared even without a window, so a later creation starts empty.
    taskId = 0;
    text.clear();
    stopped = 1;
    m_clock.Reset();
    if (!m_hWnd)
        return;
    KillTimer(IDT_TRACKING_DISPLAY);
    ::ShowWindow(m_hWnd, SW_HIDE);
    DoDataExchange(false);
    ShowElapsed();
    ShowToggleText();
}

EString CTrackingDialog::ElapsedText() const
{
    return m_clock.Text(DateTime::Now());
}

LRESULT CTrackingDialog::OnTimer(kit::Msg& m)
{
    if (m.wParam != IDT_TRACKING_DISPLAY) {
        m.handled = false;
        return 0;
    }
    ShowElapsed();
    return 0;
}

LRESULT CTrackingDialog::OnCloseBox(kit::Msg&)
{
    // The close box closes as the Close button does (the dialog manager would make it Esc, which only hides).
    ::SendMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDOK)));
    return 0;
}

void CTrackingDialog::OnToggle()
{
    SaveControls();
    if (action) {
        if (stopped) {
            action->ResumeTracking();
        } else {
            action->StopTrackingAction();
            // Stopped is set here, since stopping keeps the window shown with the time frozen.
            stopped = 1;
            StopClock();
        }
    }
    // With no action set, the click only reads the controls and relabels the button.
    ShowToggleText();
}

void CTrackingDialog::OnStayOnTopClicked()
{
    SaveControls();
    ApplyStayOnTop();
    // Kept at once as well, so a program that never gets to end normally still remembers it.
    Options::SetTrackingStayOnTop(stayOnTop);
}

bool CTrackingDialog::OnOKSaved()
{
    // StopTracking saves the controls and hides the window first; the owner is then told, and the
    // count is zeroed after that.
    StopTracking();
    if (action)
        action->StopTrackingAction();
    ResetClock();
    return true;
}

void CTrackingDialog::StopClock()
{
    KillTimer(IDT_TRACKING_DISPLAY);
    m_clock.Stop(DateTime::Now());
    ShowElapsed();
}

void CTrackingDialog::ResetClock()
{
    m_clock.Reset();
    ShowElapsed();
}

void CTrackingDialog::ShowElapsed()
{
    if (m_timerFrame.m_hWnd)
        m_timerFrame.SetText(ElapsedText());
}

void CTrackingDialog::ShowToggleText()
{
    ::SetDlgItemTextW(m_hWnd, IDC_TRACKING_TOGGLE,
                      Resource::Translate(stopped ? L"StartTracking" : L"Stop").c_str());
}

void CTrackingDialog::ApplyStayOnTop()
{
    ::SetWindowPos(m_hWnd, stayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
