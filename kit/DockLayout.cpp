/*
 * Computes the docking area's rectangles and stores the main window layout in the registry.
 * ComputeDockLayout carves the area in two passes: first auto-hide strips along the edges (with a
 * tab per pinned-away pane), then each docked side with its splitter, leaving the rest as the
 * client. SlideOutRect and ExtentFromDrag both measure from the inner rectangle that this
 * produces. LoadSavedLayout and SaveSavedLayout keep flat DWORD values on one key plus numbered
 * sub-keys "Pane<i>" and "Band<i>", through a small wrapper that closes each key handle on scope
 * exit.
 */
#include "kit/DockLayout.h"
#include <algorithm>
#include <cwchar>

namespace kit {
namespace {

int Width(const RECT& rc) { return rc.right - rc.left; }
int Height(const RECT& rc) { return rc.bottom - rc.top; }

// Shrinks two opposite sides' extents together so the client keeps its minimum.
void FitExtents(int available, int splitter, int minClient, int& first, int& second)
{
    int need = (first ? first + splitter : 0) + (second ? second + splitter : 0);
    int room = std::max(0, available - minClient);
    // need == 0 means neither side has docked panes, and the check also keeps the division below
    // from dividing by zero.
    if (need <= room || need == 0)
        return;
    double scale = static_cast<double>(room) / need;
    if (first)
        first = std::max(0, static_cast<int>((first + splitter) * scale) - splitter);
    if (second)
        second = std::max(0, static_cast<int>((second + splitter) * scale) - splitter);
}

// Splits a side's area among its docked panes along the side's length, with splitter-wide gaps.
void StackPanes(const RECT& area, bool vertical, const std::vector<size_t>& members, int gap,
                std::vector<RECT>& out)
{
    if (members.empty())
        return;
    int length = vertical ? Height(area) : Width(area);
    int n = static_cast<int>(members.size());
    // Equal shares, with the last pane running to the far edge so it absorbs the division's
    // remainder. Example: length 301, gap 4, three panes: each 97; spans 0-97, 101-198, 202-301.
    int each = std::max(0, (length - gap * (n - 1)) / n);
    int at = vertical ? area.top : area.left;
    for (int i = 0; i < n; ++i) {
        int end = (i == n - 1) ? (vertical ? area.bottom : area.right) : at + each;
        out[members[i]] = vertical ? RECT{area.left, at, area.right, end} : RECT{at, area.top, end, area.bottom};
        at = end + gap;
    }
}

} // namespace

DockGeometry ComputeDockLayout(const RECT& area, const std::vector<PaneLayout>& panes,
                               const std::vector<int>& tabLengths, const DockMetrics& metrics)
{
    DockGeometry g;
    // One entry per pane in both vectors, left empty for panes in the other states.
    g.panes.assign(panes.size(), RECT{});
    g.tabs.assign(panes.size(), RECT{});
    RECT r = area;

    // Strips of pinned-away panes: left and right over the full height, then top and bottom between them.
    bool hidden[4] = {};
    // side & 3 keeps any stored side code inside the four array slots.
    for (const PaneLayout& p : panes)
        if (p.state == PaneState::AutoHidden)
            hidden[p.side & 3] = true;
    // Left and right come first so they span the full height and top and bottom fit between them;
    // the docked pass reuses this order.
    const int order[4] = {kDockLeft, kDockRight, kDockTop, kDockBottom};
    for (int side : order) {
        if (!hidden[side])
            continue;
        RECT& s = g.strips[side];
        // Strip thickness is capped by what remains, so a very small area cannot produce an
        // inverted strip.
        int t = std::min(metrics.strip, IsVerticalSide(side) ? Width(r) : Height(r));
        switch (side) {
        case kDockLeft: s = {r.left, r.top, r.left + t, r.bottom}; r.left += t; break;
        case kDockRight: s = {r.right - t, r.top, r.right, r.bottom}; r.right -= t; break;
        case kDockTop: s = {r.left, r.top, r.right, r.top + t}; r.top += t; break;
        default: s = {r.left, r.bottom - t, r.right, r.bottom}; r.bottom -= t; break;
        }
    }
    for (int side = 0; side < 4; ++side) {
        if (!hidden[side])
            continue;
        const RECT& s = g.strips[side];
        // Tabs start tabGap in from the strip's start and follow pane order, each separated by
        // tabGap.
        int at = (IsVerticalSide(side) ? s.top : s.left) + metrics.tabGap;
        for (size_t i = 0; i < panes.size(); ++i) {
            if (panes[i].state != PaneState::AutoHidden || (panes[i].side & 3) != side)
                continue;
            // A tab is at least 16 long; a pane with no entry in tabLengths gets 80.
            int length = i < tabLengths.size() ? std::max(tabLengths[i], 16) : 80;
            g.tabs[i] = IsVerticalSide(side) ? RECT{s.left + 1, at, s.right - 1, at + length}
                                             : RECT{at, s.top + 1, at + length, s.bottom - 1};
            at += length + metrics.tabGap;
        }
    }
    // inner is taken before docked sides are cut, so a slide-out measured from it lies over docked
    // sides as well as the client.
    g.inner = r;

    // Docked sides: one extent per side, the largest its panes ask for.
    int extent[4] = {};
    std::vector<size_t> members[4];
    for (size_t i = 0; i < panes.size(); ++i) {
        if (panes[i].state != PaneState::Docked)
            continue;
        int side = panes[i].side & 3;
        members[side].push_back(i);
        // A side's extent is the largest its panes ask for, never below minPane.
        extent[side] = std::max(extent[side], std::max(panes[i].extent, metrics.minPane));
    }
    // Left and right share the width; top and bottom share the height, both against what the
    // strips left.
    FitExtents(Width(r), metrics.splitter, metrics.minClient, extent[kDockLeft], extent[kDockRight]);
    FitExtents(Height(r), metrics.splitter, metrics.minClient, extent[kDockTop], extent[kDockBottom]);
    for (int side : order) {
        if (members[side].empty())
            continue;
        // Each side area sits on the outer edge, e thick, with its splitter between it and the
        // remaining rectangle.
        int e = extent[side], s = metrics.splitter;
        RECT sideArea{}, splitter{};
        switch (side) {
        case kDockLeft:
            sideArea = {r.left, r.top, r.left + e, r.bottom};
            splitter = {r.left + e, r.top, r.left + e + s, r.bottom};
            r.left += e + s;
            break;
        case kDockRight:
            sideArea = {r.right - e, r.top, r.right, r.bottom};
            splitter = {r.right - e - s, r.top, r.right - e, r.bottom};
            r.right -= e + s;
            break;
        case kDockTop:
            sideArea = {r.left, r.top, r.right, r.top + e};
            splitter = {r.left, r.top + e, r.right, r.top + e + s};
            r.top += e + s;
            break;
        default:
            sideArea = {r.left, r.bottom - e, r.right, r.bottom};
            splitter = {r.left, r.bottom - e - s, r.right, r.bottom - e};
            r.bottom -= e + s;
            break;
        }
        StackPanes(sideArea, IsVerticalSide(side), members[side], metrics.splitter, g.panes);
        // Only sides with docked panes get a splitter, recorded with its side code.
        g.splitters.push_back({splitter, side});
    }
    // If the sides consumed more than the area, the client collapses to zero size instead of
    // inverting.
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    g.client = r;
    return g;
}

RECT SlideOutRect(const DockGeometry& geometry, int side, int extent)
{
    const RECT& a = geometry.inner;
    // The extent is kept between 0 and the inner area's width (vertical side) or height.
    int e = std::max(0, std::min(extent, IsVerticalSide(side) ? Width(a) : Height(a)));
    switch (side & 3) {
    case kDockLeft: return {a.left, a.top, a.left + e, a.bottom};
    case kDockRight: return {a.right - e, a.top, a.right, a.bottom};
    case kDockTop: return {a.left, a.top, a.right, a.top + e};
    default: return {a.left, a.bottom - e, a.right, a.bottom};
    }
}

int ExtentFromDrag(const DockGeometry& geometry, int side, POINT point, const DockMetrics& metrics)
{
    const RECT& a = geometry.inner;
    int e = 0;
    switch (side & 3) {
    // The point marks the splitter's left or top edge, matching ComputeDockLayout. Example:
    // inner.right 800, x 600, splitter 4: extent 196, splitter 600-604, pane 604-800.
    case kDockLeft: e = point.x - a.left; break;
    case kDockRight: e = a.right - point.x - metrics.splitter; break;
    case kDockTop: e = point.y - a.top; break;
    default: e = a.bottom - point.y - metrics.splitter; break;
    }
    // Only the lower bound applies here; FitExtents shrinks oversized extents at layout time.
    return std::max(e, metrics.minPane);
}

namespace {

class Key {
public:
    // With create the key is opened or made for reading and writing; otherwise it is opened
    // read-only. On failure m_key stays null, and Read and Write then return false.
    Key(HKEY root, const std::wstring& path, bool create)
    {
        LONG status = create ? ::RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                                                 &m_key, nullptr)
                             : ::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &m_key);
        if (status != ERROR_SUCCESS)
            m_key = nullptr;
    }
    ~Key()
    {
        if (m_key)
            ::RegCloseKey(m_key);
    }
    // Not copyable, so each handle is closed exactly once.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    explicit operator bool() const { return m_key != nullptr; }
    HKEY Get() const { return m_key; }

    bool Read(const wchar_t* name, int& value) const
    {
        DWORD data = 0, size = sizeof(data), type = 0;
        // A value of another type, or larger than a DWORD, counts as absent and leaves value
        // unchanged.
        if (!m_key || ::RegQueryValueExW(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) !=
                          ERROR_SUCCESS ||
            type != REG_DWORD)
            return false;
        // The DWORD is reinterpreted as signed, so negative coordinates written through Write come
        // back intact.
        value = static_cast<int>(data);
        return true;
    }
    bool Write(const wchar_t* name, int value) const
    {
        DWORD data = static_cast<DWORD>(value);
        return m_key && ::RegSetValueExW(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                                         sizeof(data)) == ERROR_SUCCESS;
    }

private:
    HKEY m_key = nullptr;
};

std::wstring Numbered(const wchar_t* prefix, size_t i)
{
    wchar_t name[32];
    // Example: prefix "Pane" and i 3 give "Pane3".
    std::swprintf(name, 32, L"%ls%u", prefix, static_cast<unsigned>(i));
    return name;
}

int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

PaneState StateFrom(int value)
{
    // Any code outside the three states falls back to Docked.
    return (value >= 0 && value <= 2) ? static_cast<PaneState>(value) : PaneState::Docked;
}

constexpr int kMaxCount = 64;
constexpr int kMaxExtent = 8000;
constexpr int kMaxCoordinate = 100000;

} // namespace

bool LoadSavedLayout(HKEY root, const std::wstring& keyPath, SavedLayout& layout)
{
    Key key(root, keyPath, false);
    // Everything is built in this copy and assigned only at the end, so a false return leaves
    // layout untouched.
    SavedLayout read;
    int left, top, right, bottom;
    // The four rectangle values are required; every other value is optional and keeps its default
    // when absent.
    if (!key || !key.Read(L"Left", left) || !key.Read(L"Top", top) || !key.Read(L"Right", right) ||
        !key.Read(L"Bottom", bottom))
        return false;
    left = Clamp(left, -kMaxCoordinate, kMaxCoordinate);
    top = Clamp(top, -kMaxCoordinate, kMaxCoordinate);
    // Right and bottom are clamped no lower than left and top, so the rectangle never inverts.
    right = Clamp(right, left, kMaxCoordinate);
    bottom = Clamp(bottom, top, kMaxCoordinate);
    read.normal = RECT{left, top, right, bottom};
    int show = SW_SHOWNORMAL, status = 1, paneCount = 0, bandCount = 0;
    key.Read(L"ShowCmd", show);
    // Any stored show command other than maximized, minimized included, becomes normal.
    read.showCmd = show == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    key.Read(L"StatusBar", status);
    read.statusBarVisible = status != 0;
    key.Read(L"PaneCount", paneCount);
    // The count is clamped to 0..64; a missing pane sub-key yields a default PaneLayout, since
    // every read fails.
    for (int i = 0; i < Clamp(paneCount, 0, kMaxCount); ++i) {
        Key pane(key.Get(), Numbered(L"Pane", static_cast<size_t>(i)), false);
        PaneLayout p;
        // side and extent start from PaneLayout's defaults, so missing values keep left and 200.
        int side = p.side, state = 0, extent = p.extent, reopen = 0;
        pane.Read(L"Side", side);
        pane.Read(L"State", state);
        pane.Read(L"Extent", extent);
        pane.Read(L"ReopenAs", reopen);
        p.side = side & 3;
        p.state = StateFrom(state);
        p.extent = Clamp(extent, 0, kMaxExtent);
        // A pane is never set to reopen as Closed; that value turns into Docked.
        p.reopenAs = StateFrom(reopen) == PaneState::Closed ? PaneState::Docked : StateFrom(reopen);
        read.panes.push_back(p);
    }
    key.Read(L"BandCount", bandCount);
    for (int i = 0; i < Clamp(bandCount, 0, kMaxCount); ++i) {
        Key band(key.Get(), Numbered(L"Band", static_cast<size_t>(i)), false);
        int id = 0, width = 0, newRow = 0, visible = 1;
        // A band without an Id is dropped, so bands can end up shorter than BandCount.
        if (!band.Read(L"Id", id))
            continue;
        band.Read(L"Width", width);
        band.Read(L"NewRow", newRow);
        band.Read(L"Visible", visible);
        read.bands.push_back({static_cast<UINT>(id), Clamp(width, 0, kMaxCoordinate), newRow != 0, visible != 0});
    }
    layout = read;
    return true;
}

bool SaveSavedLayout(HKEY root, const std::wstring& keyPath, const SavedLayout& layout)
{
    Key key(root, keyPath, true);
    if (!key)
        return false;
    // These writes stop at the first failure through the && chain.
    bool ok = key.Write(L"Left", layout.normal.left) && key.Write(L"Top", layout.normal.top) &&
              key.Write(L"Right", layout.normal.right) && key.Write(L"Bottom", layout.normal.bottom) &&
              key.Write(L"ShowCmd", layout.showCmd) && key.Write(L"StatusBar", layout.statusBarVisible ? 1 : 0) &&
              key.Write(L"PaneCount", static_cast<int>(layout.panes.size())) &&
              key.Write(L"BandCount", static_cast<int>(layout.bands.size()));
    // Sub-keys beyond the counts written are left in place; loading reads only up to the stored
    // counts.
    for (size_t i = 0; i < layout.panes.size(); ++i) {
        Key pane(key.Get(), Numbered(L"Pane", i), true);
        const PaneLayout& p = layout.panes[i];
        // ok comes last so every pane is still written after an earlier failure, while the result
        // remembers that failure.
        ok = pane.Write(L"Side", p.side) && pane.Write(L"State", static_cast<int>(p.state)) &&
             pane.Write(L"Extent", p.extent) && pane.Write(L"ReopenAs", static_cast<int>(p.reopenAs)) && ok;
    }
    for (size_t i = 0; i < layout.bands.size(); ++i) {
        Key band(key.Get(), Numbered(L"Band", i), true);
        const rebar::BandLayout& b = layout.bands[i];
        ok = band.Write(L"Id", static_cast<int>(b.id)) && band.Write(L"Width", b.width) &&
             band.Write(L"NewRow", b.newRow ? 1 : 0) && band.Write(L"Visible", b.visible ? 1 : 0) && ok;
    }
    return ok;
}

} // namespace kit
