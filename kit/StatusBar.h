// A status bar with a stretching first pane, fixed panes to its right, and a simple mode for menu prompts.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace kit {

// The right edges of the parts of a status bar clientWidth wide whose panes after the first have the given
// widths; the last pane also covers the size grip.
std::vector<int> StatusPaneEdges(int clientWidth, const std::vector<int>& widths, int gripWidth);

class MultiPaneStatusBar {
public:
    static constexpr UINT kDefaultId = 59393;

    HWND Create(HWND parent, const wchar_t* idleText, UINT id = kDefaultId, bool sizeGrip = true);
    // Panes after the first, by width in pixels, or by the texts they must hold (in the bar's font).
    void SetPaneWidths(const std::vector<int>& widths);
    void SetPaneWidthsFor(const std::vector<std::wstring>& texts);
    // Places the parts for the bar's current width; the frame calls it after moving the bar.
    void UpdatePanes();
    bool SetPaneText(int pane, const std::wstring& text);
    std::wstring PaneText(int pane) const;
    // Simple mode shows one text over the whole bar (a menu prompt); leaving it shows the panes again.
    void SetSimple(bool simple);
    bool IsSimple() const;
    void SetSimpleText(const std::wstring& text);
    const std::wstring& IdleText() const { return m_idleText; }

    operator HWND() const { return m_hWnd; }
    HWND m_hWnd = nullptr;

private:
    std::vector<int> m_widths;
    std::wstring m_idleText;
};

} // namespace kit
