/*
 * Drives a Win32 rebar control through its messages. AddBand sizes each band from its child, using
 * a toolbar's buttons rather than its window. It gives the band an id counted up from kFirstBandId
 * by the current band count. CaptureBands and ApplyBands save and restore order, widths, rows and
 * visibility through those ids. BandMaximizer keeps a snapshot of the rebar's width and every
 * band's fields and rectangle, taken right after its last pass, and skips the next pass while a
 * fresh snapshot matches. BandInfo is the shared reader, and its callers test the fMask it
 * returns.
 */
#include "kit/ReBar.h"

namespace kit {
namespace rebar {

HWND Create(HWND parent, UINT id)
{
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | RBS_VARHEIGHT | RBS_BANDBORDERS |
                  RBS_AUTOSIZE | CCS_NODIVIDER | CCS_TOP;
    HWND rebar = ::CreateWindowExW(WS_EX_TOOLWINDOW, REBARCLASSNAMEW, nullptr, style, 0, 0, 100, 100, parent,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), ::GetModuleHandleW(nullptr),
                                   nullptr);
    if (rebar) {
        // With fMask left at 0 the bar gets no image list.
        REBARINFO info = {};
        info.cbSize = sizeof(info);
        ::SendMessageW(rebar, RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&info));
        ::SendMessageW(rebar, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    }
    return rebar;
}

int BandCount(HWND rebar)
{
    return static_cast<int>(::SendMessageW(rebar, RB_GETBANDCOUNT, 0, 0));
}

static REBARBANDINFOW BandInfo(HWND rebar, int index, UINT mask)
{
    REBARBANDINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = mask;
    // A failed query clears fMask, which is how IsBandVisible and CaptureBands tell a failed query
    // from a band with no style bits.
    if (!::SendMessageW(rebar, RB_GETBANDINFOW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info)))
        info.fMask = 0;
    return info;
}

int AddBand(HWND rebar, HWND child, const wchar_t* title, bool newRow)
{
    if (!rebar || !child)
        return -1;
    RECT rc{};
    ::GetWindowRect(child, &rc);
    int width = rc.right - rc.left, height = rc.bottom - rc.top;
    // A toolbar is measured by its buttons, not by the window it was created with.
    wchar_t className[32] = {};
    ::GetClassNameW(child, className, 32);
    if (lstrcmpiW(className, TOOLBARCLASSNAMEW) == 0) {
        int count = static_cast<int>(::SendMessageW(child, TB_BUTTONCOUNT, 0, 0));
        if (count > 0) {
            RECT last{};
            ::SendMessageW(child, TB_GETITEMRECT, count - 1, reinterpret_cast<LPARAM>(&last));
            // The item rectangle is in the toolbar's client coordinates, so the last button's
            // right and bottom give the extent measured from the origin.
            width = last.right;
            height = last.bottom;
        }
    }
    REBARBANDINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE | RBBIM_ID | RBBIM_SIZE | RBBIM_IDEALSIZE;
    info.fStyle = RBBS_CHILDEDGE | RBBS_GRIPPERALWAYS | (newRow ? RBBS_BREAK : 0);
    std::wstring text;
    if (title && *title) {
        text = title;
        info.fMask |= RBBIM_TEXT;
        // The rebar reads lpText during RB_INSERTBANDW, so text must stay alive until that message
        // returns.
        info.lpText = &text[0];
    }
    info.hwndChild = child;
    // With 3 bands already present the new band gets 0xEB03.
    info.wID = kFirstBandId + static_cast<UINT>(BandCount(rebar));
    info.cxMinChild = static_cast<UINT>(width);
    info.cyMinChild = static_cast<UINT>(height);
    // The band starts 20 pixels wider than its child's minimum; cxIdeal stays at the child's
    // width.
    info.cx = static_cast<UINT>(width) + 20;
    info.cxIdeal = static_cast<UINT>(width);
    if (!::SendMessageW(rebar, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&info)))
        return -1;
    // Index -1 inserts at the end, so the new band is the last one.
    return BandCount(rebar) - 1;
}

int FindBand(HWND rebar, HWND child)
{
    int count = BandCount(rebar);
    for (int i = 0; i < count; ++i)
        if (BandInfo(rebar, i, RBBIM_CHILD).hwndChild == child)
            return i;
    return -1;
}

bool ShowBand(HWND rebar, int index, bool show)
{
    if (index < 0 || index >= BandCount(rebar))
        return false;
    return ::SendMessageW(rebar, RB_SHOWBAND, static_cast<WPARAM>(index), show) != 0;
}

bool IsBandVisible(HWND rebar, int index)
{
    REBARBANDINFOW info = BandInfo(rebar, index, RBBIM_STYLE);
    // A failed query answers false rather than visible.
    return info.fMask && !(info.fStyle & RBBS_HIDDEN);
}

void MaximizeBands(HWND rebar)
{
    int count = BandCount(rebar);
    for (int i = 0; i < count; ++i)
        ::SendMessageW(rebar, RB_MAXIMIZEBAND, static_cast<WPARAM>(i), FALSE);
}

std::vector<long> BandMaximizer::State(HWND rebar)
{
    std::vector<long> state;
    RECT client{};
    ::GetClientRect(rebar, &client);
    // The snapshot holds the client width, then 10 values per band: 3 bands give 31 entries.
    state.push_back(client.right - client.left);
    int count = BandCount(rebar);
    for (int i = 0; i < count; ++i) {
        REBARBANDINFOW info = BandInfo(rebar, i, RBBIM_ID | RBBIM_SIZE | RBBIM_STYLE | RBBIM_CHILDSIZE | RBBIM_CHILD);
        RECT band{};
        ::SendMessageW(rebar, RB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&band));
        // The band's rectangle is part of the snapshot, so a band the control moved on its own
        // also makes the next pass run.
        state.insert(state.end(), {static_cast<long>(info.wID), static_cast<long>(info.cx),
                                   static_cast<long>(info.fStyle), static_cast<long>(info.cxMinChild),
                                   static_cast<long>(info.cyMinChild),
                                   static_cast<long>(reinterpret_cast<INT_PTR>(info.hwndChild)), band.left,
                                   band.top, band.right, band.bottom});
    }
    return state;
}

bool BandMaximizer::Run(HWND rebar)
{
    if (!rebar)
        return false;
    // An empty snapshot means no pass yet or Forget, so the pass runs.
    if (!m_after.empty() && State(rebar) == m_after)
        return false;
    MaximizeBands(rebar);
    // Taken after the pass, because Run compares against the state the pass leaves.
    m_after = State(rebar);
    return true;
}

std::vector<BandLayout> CaptureBands(HWND rebar)
{
    std::vector<BandLayout> bands;
    int count = BandCount(rebar);
    for (int i = 0; i < count; ++i) {
        REBARBANDINFOW info = BandInfo(rebar, i, RBBIM_ID | RBBIM_SIZE | RBBIM_STYLE);
        // Bands whose query failed are left out of the saved layout.
        if (!info.fMask)
            continue;
        bands.push_back({info.wID, static_cast<int>(info.cx), (info.fStyle & RBBS_BREAK) != 0,
                         !(info.fStyle & RBBS_HIDDEN)});
    }
    return bands;
}

void ApplyBands(HWND rebar, const std::vector<BandLayout>& bands)
{
    int position = 0;
    for (const BandLayout& band : bands) {
        // A saved id the rebar no longer has gives -1 and does not advance position, so later
        // bands close the gap.
        int index = static_cast<int>(::SendMessageW(rebar, RB_IDTOINDEX, band.id, 0));
        if (index < 0)
            continue;
        // Each listed band is moved to the next slot, so bands not in the list end up after all
        // listed ones. Saving B, A on a rebar holding A, B, C gives B, A, C.
        if (index != position)
            ::SendMessageW(rebar, RB_MOVEBAND, static_cast<WPARAM>(index), static_cast<LPARAM>(position));
        // The current style is read so that only the RBBS_BREAK bit changes.
        REBARBANDINFOW info = BandInfo(rebar, position, RBBIM_STYLE);
        info.fMask = RBBIM_STYLE | RBBIM_SIZE;
        info.fStyle = (info.fStyle & ~RBBS_BREAK) | (band.newRow ? RBBS_BREAK : 0);
        info.cx = band.width > 0 ? static_cast<UINT>(band.width) : info.cx;
        ::SendMessageW(rebar, RB_SETBANDINFOW, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&info));
        ShowBand(rebar, position, band.visible);
        ++position;
    }
}

} // namespace rebar
} // namespace kit
