// Drag and drop without windows: the auto-scroll strips and timer, the drag object as data object and drop
// source, and the drop target's effect through a pass.
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>
#include <string>
#include <utility>
#include <vector>
#include "model/IdList.h"
#include "ui/CAtlDropSource.h"
#include "ui/CTreeDropTarget.h"
#include "ui/NavigationHelper.h"

namespace {

// ---- Auto-scroll ---------------------------------------------------------------------------------------------------

class RecordingNavigation : public NavigationHelper {
public:
    // Records each callback by name instead of scrolling or running a real timer, so the tests can
    // read the order of timer starts and stops.
    void OnDragLeave() override { calls.push_back("leave"); }
    void OnDragOver(int, int) override { calls.push_back("over"); }
    void OnAutoScroll() override { calls.push_back("scroll"); }
    void StartTimer() override { calls.push_back("start"); }
    void StopTimer() override
    {
        calls.push_back("stop");
        // Clears the zone the way the trees do when they stop the timer, so the next point in a
        // strip counts as a change.
        if (clearZoneOnStop)
            zone = kNoZone;
    }
    std::vector<std::string> calls;
    bool clearZoneOnStop = false;
};

TEST(NavigationHelper, HitTestFindsTheStripOfAPoint)
{
    // A 200x150 rectangle at (10,20) with 14-pixel strips: the left strip spans x 10 to 23, the
    // right 196 to 209, as the right and bottom edges lie outside.
    const RECT rect{10, 20, 210, 170};
    struct Case {
        POINT point;
        int zone;
        const char* what;
    };
    // At the corners, where strips overlap, the left or right strip wins over the top or bottom
    // one.
    const Case cases[] = {
        {{15, 25}, NavigationHelper::kLeftZone, "5 pixels from left and top: left wins"},
        {{100, 25}, NavigationHelper::kTopZone, "5 pixels from the top only"},
        {{10, 100}, NavigationHelper::kLeftZone, "on the left edge"},
        {{23, 100}, NavigationHelper::kLeftZone, "last pixel of the left strip"},
        {{24, 100}, NavigationHelper::kNoZone, "first pixel past it"},
        {{196, 100}, NavigationHelper::kRightZone, "first pixel of the right strip"},
        {{209, 100}, NavigationHelper::kRightZone, "last pixel inside"},
        {{210, 100}, NavigationHelper::kNoZone, "the right edge is outside"},
        {{100, 20}, NavigationHelper::kTopZone, "on the top edge"},
        {{100, 33}, NavigationHelper::kTopZone, "last pixel of the top strip"},
        {{100, 34}, NavigationHelper::kNoZone, "below it"},
        {{100, 156}, NavigationHelper::kBottomZone, "first pixel of the bottom strip"},
        {{100, 169}, NavigationHelper::kBottomZone, "last pixel inside"},
        {{100, 170}, NavigationHelper::kNoZone, "the bottom edge is outside"},
        {{10, 20}, NavigationHelper::kLeftZone, "top-left corner"},
        {{209, 20}, NavigationHelper::kRightZone, "top-right corner"},
        {{10, 169}, NavigationHelper::kLeftZone, "bottom-left corner"},
        {{209, 169}, NavigationHelper::kRightZone, "bottom-right corner"},
        {{5, 100}, NavigationHelper::kNoZone, "left of the rectangle"},
        {{100, 100}, NavigationHelper::kNoZone, "the middle"},
    };
    RecordingNavigation helper;
    for (const Case& c : cases)
        EXPECT_EQ(helper.HitTest(rect, c.point), c.zone) << c.what;
    EXPECT_EQ(helper.GetZoneSize(), 14);
    // The four zone sizes add up to four strips of 14.
    EXPECT_EQ(helper.GetTopZone() + helper.GetBottomZone() + helper.GetLeftZone() + helper.GetRightZone(), 56);
}

TEST(NavigationHelper, TrackPointRunsTheTimerOnlyWhileThePointerIsInAStrip)
{
    const RECT rect{0, 0, 200, 150};
    RecordingNavigation helper;

    // (5,60) lies in the left strip; entering a strip from none starts the timer and TrackPoint
    // answers true.
    EXPECT_TRUE(helper.TrackPoint(rect, POINT{5, 60}));
    EXPECT_EQ(helper.calls, std::vector<std::string>{"start"});
    EXPECT_EQ(helper.GetZone(), NavigationHelper::kLeftZone);

    // Resting there: the timer keeps its pace (not restarted).
    EXPECT_TRUE(helper.TrackPoint(rect, POINT{5, 60}));
    EXPECT_TRUE(helper.TrackPoint(rect, POINT{5, 60}));
    EXPECT_EQ(helper.calls, std::vector<std::string>{"start"});

    // Moving on to another strip starts it again for that one; leaving the strips stops it.
    EXPECT_TRUE(helper.TrackPoint(rect, POINT{100, 145}));
    // Moving from one strip to another restarts the timer, a second "start" with no stop between.
    EXPECT_EQ(helper.GetZone(), NavigationHelper::kBottomZone);
    // (100,75) is in no strip: the timer stops once and TrackPoint answers false; staying there
    // adds no further stop.
    EXPECT_FALSE(helper.TrackPoint(rect, POINT{100, 75}));
    EXPECT_EQ(helper.GetZone(), NavigationHelper::kNoZone);
    EXPECT_FALSE(helper.TrackPoint(rect, POINT{100, 75}));
    EXPECT_EQ(helper.calls, (std::vector<std::string>{"start", "start", "stop"}));

    // UpdateTimer follows the zone.
    helper.calls.clear();
    // With the zone now none, UpdateTimer calls StopTimer again although the timer was already
    // stopped.
    helper.UpdateTimer();
    EXPECT_EQ(helper.calls, std::vector<std::string>{"stop"});
}

TEST(NavigationHelper, APointerBackAtTheSamePixelAfterTheTimerStoppedStartsItAgain)
{
    const RECT rect{0, 0, 200, 150};
    // The trees clear the zone when they stop the timer (the drag left); the first point of a pass may be
    // the pixel the last pass ended on, or the helper's starting point.
    RecordingNavigation tree;
    // With the zone cleared on stop, a point at the same pixel as before is a change again and
    // restarts the timer.
    tree.clearZoneOnStop = true;
    EXPECT_TRUE(tree.TrackPoint(rect, POINT{0, 0}));
    EXPECT_EQ(tree.calls, std::vector<std::string>{"start"});
    tree.StopTimer();
    EXPECT_TRUE(tree.TrackPoint(rect, POINT{0, 0}));
    EXPECT_EQ(tree.calls, (std::vector<std::string>{"start", "stop", "start"}));
}

// The scroll messages a window receives, by a message-only window of its own class.
std::vector<std::pair<UINT, WPARAM>> g_scrolls;

// Keeps only the scroll code, LOWORD of wParam, of each scroll message, then lets the default
// procedure handle it.
LRESULT CALLBACK RecordScrolls(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HSCROLL || message == WM_VSCROLL)
        g_scrolls.emplace_back(message, LOWORD(wParam));
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(NavigationHelper, EachStripScrollsOneLineItsWayAndNoStripScrollsNothing)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = RecordScrolls;
    windowClass.lpszClassName = L"QuorTestScrollRecorder";
    RegisterClassW(&windowClass);
    // HWND_MESSAGE gives a message-only window: it receives sent messages without ever being
    // shown.
    HWND window = CreateWindowW(windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);

    const RECT rect{0, 0, 200, 150};
    const struct {
        POINT point;
        UINT message;
        WPARAM code;
    } cases[] = {{{2, 70}, WM_HSCROLL, SB_LINELEFT},
                 {{195, 70}, WM_HSCROLL, SB_LINERIGHT},
                 {{100, 2}, WM_VSCROLL, SB_LINEUP},
                 {{100, 145}, WM_VSCROLL, SB_LINEDOWN}};
    for (const auto& c : cases) {
        // A fresh helper per case, so the zone comes only from this case's one TrackPoint.
        RecordingNavigation view;
        view.TrackPoint(rect, c.point);
        g_scrolls.clear();
        // One line-scroll message towards the zone's side, and true.
        EXPECT_TRUE(view.ScrollTowardsZone(window));
        EXPECT_EQ(g_scrolls, (std::vector<std::pair<UINT, WPARAM>>{{c.message, c.code}}))
            << c.point.x << "," << c.point.y;
    }
    RecordingNavigation inside;
    inside.TrackPoint(rect, POINT{100, 70});
    g_scrolls.clear();
    // In no strip nothing is sent and the answer is false.
    EXPECT_FALSE(inside.ScrollTowardsZone(window));
    EXPECT_TRUE(g_scrolls.empty());
    DestroyWindow(window);
}

// ---- The drag object -----------------------------------------------------------------------------------------------

constexpr UINT kFormat = 0xC123;

// Copies the bytes into a new movable global block that the caller owns.
HGLOBAL BlockOf(const std::string& bytes)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

std::string BytesOf(HGLOBAL block)
{
    const char* p = static_cast<const char*>(GlobalLock(block));
    // GlobalSize may be larger than the size first allocated, so the string holds every byte the
    // block reports.
    std::string bytes(p, GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}

// Asks for the content as a whole (lindex -1) in the given format and media.
FORMATETC Request(UINT format, DWORD tymed)
{
    FORMATETC request{};
    request.cfFormat = static_cast<CLIPFORMAT>(format);
    request.dwAspect = DVASPECT_CONTENT;
    request.lindex = -1;
    request.tymed = tymed;
    return request;
}

// A drag object held by the test for the length of a scope.
struct HeldDragObject {
    // This AddRef is the object's only reference, so the destructor's Release frees it, as the
    // LiveCount checks show.
    explicit HeldDragObject(HGLOBAL block) : object(CAtlDropSource::Make(kFormat, block)) { object->AddRef(); }
    ~HeldDragObject() { object->Release(); }
    CAtlDropSource* object;
};

TEST(CAtlDropSource, GetDataGivesACopyInGlobalMemoryThatTheCallerOwns)
{
    // The count is compared with its value before, so drag objects left alive by other tests do
    // not matter.
    int before = CAtlDropSource::LiveCount();
    {
        HeldDragObject held(BlockOf(std::string("\x01\x00\x00\x00\x02\x00\x00\x00\x07\x00\x00\x00\x09\x00\x00\x00", 16)));
        CAtlDropSource* drag = held.object;
        EXPECT_EQ(CAtlDropSource::LiveCount(), before + 1);

        // Global memory or a stream is acceptable; the object answers with global memory.
        FORMATETC request = Request(kFormat, TYMED_HGLOBAL | TYMED_ISTREAM);
        STGMEDIUM medium{};
        // A non-null marker shows that GetData writes pUnkForRelease rather than leaving it.
        medium.pUnkForRelease = reinterpret_cast<IUnknown*>(1);
        ASSERT_EQ(drag->GetData(&request, &medium), S_OK);
        EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_HGLOBAL)) << "what it really gives, not what was asked";
        EXPECT_EQ(medium.pUnkForRelease, nullptr) << "the caller owns the copy";
        ASSERT_NE(medium.hGlobal, nullptr);
        EXPECT_NE(medium.hGlobal, drag->GetBlock()) << "a copy, not the object's own block";
        EXPECT_EQ(BytesOf(medium.hGlobal), BytesOf(drag->GetBlock()));
        // The copy parses as a task list holding 7 and 9.
        IdList read = ParseIdListBlob(GlobalLock(medium.hGlobal), GlobalSize(medium.hGlobal));
        GlobalUnlock(medium.hGlobal);
        EXPECT_EQ(read.kind, IdList::Tasks);
        EXPECT_EQ(read.ids, (std::vector<int>{7, 9}));
        // The caller frees its copy; the object's block stays whole.
        ReleaseStgMedium(&medium);
        STGMEDIUM again{};
        ASSERT_EQ(drag->GetData(&request, &again), S_OK);
        // A second GetData still gives all 16 bytes, so freeing the first copy left the object's
        // block intact.
        EXPECT_EQ(BytesOf(again.hGlobal).size(), 16u);
        ReleaseStgMedium(&again);

        // A reader through the model's IdList reader sees the same.
        IdList throughReader = ReadIdList(drag, kFormat);
        EXPECT_EQ(throughReader.ids, (std::vector<int>{7, 9}));
    }
    EXPECT_EQ(CAtlDropSource::LiveCount(), before) << "the object goes with its last reference";
}

TEST(CAtlDropSource, GetDataAndQueryGetDataRefuseWhatTheyCannotGive)
{
    HeldDragObject held(BlockOf("12345678"));
    CAtlDropSource* drag = held.object;
    STGMEDIUM medium{};
    FORMATETC good = Request(kFormat, TYMED_HGLOBAL);

    struct Case {
        FORMATETC request;
        HRESULT get;
        HRESULT query;
        const char* what;
    };
    // GetData needs TYMED_HGLOBAL among the media asked for; QueryGetData refuses other media but
    // accepts a request that names none.
    const Case cases[] = {
        {Request(kFormat, TYMED_HGLOBAL), S_OK, S_OK, "the format in global memory"},
        {Request(kFormat + 1, TYMED_HGLOBAL), DV_E_FORMATETC, DV_E_FORMATETC, "another format"},
        {Request(kFormat, TYMED_ISTREAM), DV_E_TYMED, DV_E_TYMED, "a stream only"},
        {Request(kFormat, TYMED_FILE | TYMED_ISTORAGE), DV_E_TYMED, DV_E_TYMED, "a file or a storage"},
        {Request(kFormat, 0), DV_E_TYMED, S_OK, "no medium named: the program's own format check"},
    };
    for (const Case& c : cases) {
        FORMATETC request = c.request;
        STGMEDIUM out{};
        HRESULT got = drag->GetData(&request, &out);
        EXPECT_EQ(got, c.get) << c.what;
        // Only a successful GetData fills the medium; a refusal leaves hGlobal null, so there is
        // nothing to release.
        if (got == S_OK)
            ReleaseStgMedium(&out);
        else
            EXPECT_EQ(out.hGlobal, nullptr) << c.what;
        EXPECT_EQ(drag->QueryGetData(&request), c.query) << c.what;
    }

    // Null request or medium pointers are refused before anything else is done.
    EXPECT_EQ(drag->GetData(nullptr, &medium), E_POINTER);
    EXPECT_EQ(drag->GetData(&good, nullptr), E_POINTER);
    EXPECT_EQ(drag->QueryGetData(nullptr), E_POINTER);

    // Not offered.
    EXPECT_EQ(drag->GetDataHere(&good, &medium), E_NOTIMPL);
    IEnumFORMATETC* formats = nullptr;
    EXPECT_EQ(drag->EnumFormatEtc(DATADIR_GET, &formats), E_NOTIMPL);
    EXPECT_EQ(drag->SetData(&good, &medium, FALSE), E_NOTIMPL);

    // An object without a block has nothing to give, though it names the format.
    CAtlDropSource* empty = new CAtlDropSource;
    empty->AddRef();
    // Made with new instead of Make; a null block names the format but holds no data.
    empty->SetData(kFormat, nullptr);
    STGMEDIUM none{};
    // GetData fails for lack of data while QueryGetData still accepts, as it looks only at format
    // and medium.
    EXPECT_EQ(empty->GetData(&good, &none), E_UNEXPECTED);
    EXPECT_EQ(none.hGlobal, nullptr);
    EXPECT_EQ(empty->QueryGetData(&good), S_OK);
    empty->Release();
}

TEST(CAtlDropSource, QueryContinueDragCancelsOnEscAndDropsWhenTheButtonIsReleased)
{
    HeldDragObject held(BlockOf("12345678"));
    IDropSource* source = held.object;
    struct Case {
        BOOL escape;
        DWORD keys;
        HRESULT result;
        const char* what;
    };
    const Case cases[] = {
        {TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL, "Esc while dragging"},
        {TRUE, 0, DRAGDROP_S_CANCEL, "Esc with the button up"},
        {FALSE, MK_LBUTTON, S_OK, "button down: go on"},
        {FALSE, MK_LBUTTON | MK_CONTROL, S_OK, "button and Ctrl down"},
        {FALSE, 0, DRAGDROP_S_DROP, "released"},
        {FALSE, MK_CONTROL, DRAGDROP_S_DROP, "released with Ctrl held"},
    };
    // Escape cancels whatever the buttons are; otherwise releasing the left button drops, and Ctrl
    // plays no part.
    for (const Case& c : cases)
        EXPECT_EQ(source->QueryContinueDrag(c.escape, c.keys), c.result) << c.what;
    // The cursor is left to the platform's defaults for a move.
    EXPECT_EQ(source->GiveFeedback(DROPEFFECT_MOVE), DRAGDROP_S_USEDEFAULTCURSORS);
}

TEST(CAtlDropSource, TheDragLoopRunsOnlyForAnObjectMadeHereAndFreesItAfterwards)
{
    int before = CAtlDropSource::LiveCount();
    std::vector<IDataObject*> seen;
    bool runningInside = false;
    // The hook stands in for the platform's drag loop; it records the object, checks it is the
    // running drag through both interfaces, and ends with a copy dropped.
    auto previous = CAtlDropSource::SetDragLoopFunction(
        [&](IDataObject* data, IDropSource* source, DWORD allowed, DWORD* effect) {
            seen.push_back(data);
            runningInside = CAtlDropSource::IsRunningDrag(data) && CAtlDropSource::IsRunningDrag(source);
            // RunPosted always offers both move and copy.
            EXPECT_EQ(allowed, static_cast<DWORD>(DROPEFFECT_MOVE | DROPEFFECT_COPY));
            *effect = DROPEFFECT_COPY;
            return DRAGDROP_S_DROP;
        });

    CAtlDropSource* drag = CAtlDropSource::Make(kFormat, IdList(IdList::Categories, {4}).ToGlobal());
    // RunPosted answers the effect the hook wrote.
    EXPECT_EQ(CAtlDropSource::RunPosted(reinterpret_cast<WPARAM>(drag)), static_cast<DWORD>(DROPEFFECT_COPY));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(runningInside) << "the object is the running drag while its loop runs";
    EXPECT_EQ(CAtlDropSource::GetRunningDrag(), nullptr) << "and no longer after";
    EXPECT_EQ(CAtlDropSource::LiveCount(), before) << "the object and its block went with the loop";

    // The same number again, 0, and a number that is no drag object: no loop.
    EXPECT_EQ(CAtlDropSource::RunPosted(reinterpret_cast<WPARAM>(drag)), static_cast<DWORD>(DROPEFFECT_NONE));
    // A zero WPARAM runs no loop.
    EXPECT_EQ(CAtlDropSource::RunPosted(0), static_cast<DWORD>(DROPEFFECT_NONE));
    int notADragObject = 0;
    // An address that never came from Make is refused: no loop runs.
    EXPECT_EQ(CAtlDropSource::RunPosted(reinterpret_cast<WPARAM>(&notADragObject)),
              static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(seen.size(), 1u);

    // A loop that fails reports no effect, and the object still goes.
    CAtlDropSource::SetDragLoopFunction([](IDataObject*, IDropSource*, DWORD, DWORD* effect) {
        *effect = DROPEFFECT_MOVE;
        // The failing HRESULT wins over the MOVE the hook wrote into the effect.
        return E_OUTOFMEMORY;
    });
    drag = CAtlDropSource::Make(kFormat, IdList(IdList::Tasks, {1}).ToGlobal());
    EXPECT_EQ(CAtlDropSource::RunPosted(reinterpret_cast<WPARAM>(drag)), static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(CAtlDropSource::LiveCount(), before);
    // Restores the previous hook so later tests use the drag loop they expect.
    CAtlDropSource::SetDragLoopFunction(std::move(previous));
}

// ---- The drop target -----------------------------------------------------------------------------------------------

class RecordingCallback : public ISimpleDropCallback {
public:
    // Stands in for a view: answers acceptance and drop success from its fields and records every
    // call.
    bool CanAccept(IDataObject*) override
    {
        ++asked;
        return accept;
    }
    void OnDragLeave() override { ++leaves; }
    void OnDragOver(int x, int y) override { overs.push_back(POINT{x, y}); }
    bool OnDrop(IDataObject*, int x, int y, DWORD effect) override
    {
        drops.push_back(effect);
        dropPoint = POINT{x, y};
        return dropAnswer;
    }
    bool accept = true;
    bool dropAnswer = true;
    int asked = 0;
    int leaves = 0;
    std::vector<POINT> overs;
    std::vector<DWORD> drops;
    POINT dropPoint{};
};

class DropTargetPass : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No window, so drop points are passed on unconverted; the test's AddRef is released in
        // TearDown.
        target = new XDropTarget(nullptr, &callback);
        target->AddRef();
        data = CAtlDropSource::Make(kFormat, IdList(IdList::Tasks, {3}).ToGlobal());
        data->AddRef();
    }
    void TearDown() override
    {
        data->Release();
        target->Release();
    }
    // Each helper offers copy and move and returns the single effect the target leaves in it.
    DWORD Enter(DWORD keys)
    {
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        EXPECT_EQ(target->DragEnter(data, keys, POINTL{10, 10}, &effect), S_OK);
        return effect;
    }
    DWORD Over(DWORD keys)
    {
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        EXPECT_EQ(target->DragOver(keys, POINTL{12, 14}, &effect), S_OK);
        return effect;
    }
    DWORD DropWith(DWORD keys)
    {
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        EXPECT_EQ(target->Drop(data, keys, POINTL{20, 30}, &effect), S_OK);
        return effect;
    }

    RecordingCallback callback;
    XDropTarget* target = nullptr;
    CAtlDropSource* data = nullptr;
};

TEST_F(DropTargetPass, TheEffectIsFixedWhenTheDragEnters)
{
    // Ctrl held at entry and released before the drop: a copy throughout.
    EXPECT_EQ(Enter(MK_LBUTTON | MK_CONTROL), static_cast<DWORD>(DROPEFFECT_COPY));
    // Ctrl released after entry changes nothing.
    EXPECT_EQ(Over(MK_LBUTTON), static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_EQ(DropWith(0), static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_EQ(callback.drops, std::vector<DWORD>{DROPEFFECT_COPY});
    EXPECT_EQ(callback.dropPoint.x, 20) << "without a window the point stays as given";

    // Ctrl pressed only during the pass and at the drop: a move.
    callback.drops.clear();
    EXPECT_EQ(Enter(MK_LBUTTON), static_cast<DWORD>(DROPEFFECT_MOVE));
    EXPECT_EQ(Over(MK_LBUTTON | MK_CONTROL), static_cast<DWORD>(DROPEFFECT_MOVE));
    EXPECT_EQ(DropWith(MK_CONTROL), static_cast<DWORD>(DROPEFFECT_MOVE));
    EXPECT_EQ(callback.drops, std::vector<DWORD>{DROPEFFECT_MOVE});
    // One Over in each of the two passes: DragEnter and Drop do not call OnDragOver.
    EXPECT_EQ(callback.overs.size(), 2u) << "every move over the window is passed on";

    // A drop the view did not do reports none.
    callback.dropAnswer = false;
    Enter(MK_LBUTTON);
    // The drop still reaches the view, as drops grows to 2, but its false answer turns the
    // reported effect into none.
    EXPECT_EQ(DropWith(0), static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(callback.drops.size(), 2u);
}

TEST_F(DropTargetPass, ARefusalHoldsForThePassAndReenteringAsksAgain)
{
    callback.accept = false;
    EXPECT_EQ(Enter(MK_LBUTTON | MK_CONTROL), static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(callback.asked, 1);
    callback.accept = true;
    // The refusal at DragEnter is kept: CanAccept is not asked again on Over, although it would
    // now accept.
    EXPECT_EQ(Over(MK_LBUTTON), static_cast<DWORD>(DROPEFFECT_NONE)) << "asked once per pass";
    EXPECT_EQ(Over(MK_LBUTTON | MK_CONTROL), static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(callback.asked, 1);
    EXPECT_EQ(callback.overs.size(), 2u) << "the view still follows the pointer (auto-scroll)";
    EXPECT_EQ(DropWith(0), static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_TRUE(callback.drops.empty()) << "a refused pass never reaches the view's drop";

    EXPECT_EQ(target->DragLeave(), S_OK);
    EXPECT_EQ(callback.leaves, 2) << "the refused drop ended the pass, and so does leaving";
    EXPECT_EQ(Enter(MK_LBUTTON), static_cast<DWORD>(DROPEFFECT_MOVE)) << "re-entering asks again";
    EXPECT_EQ(callback.asked, 2);
}

TEST_F(DropTargetPass, ADropWithoutAnEntryDoesNothing)
{
    // A caller that goes straight to Drop (no loop of the platform does) finds no pass to finish, also after
    // an earlier pass that was accepted.
    EXPECT_EQ(DropWith(0), static_cast<DWORD>(DROPEFFECT_NONE));
    // An accepted drop ends its pass, so a second drop right after finds no pass.
    Enter(MK_LBUTTON);
    EXPECT_EQ(DropWith(0), static_cast<DWORD>(DROPEFFECT_MOVE));
    EXPECT_EQ(DropWith(0), static_cast<DWORD>(DROPEFFECT_NONE));
    Enter(MK_LBUTTON);
    // Leaving ends the pass as well, so the drop after it is refused.
    target->DragLeave();
    EXPECT_EQ(DropWith(0), static_cast<DWORD>(DROPEFFECT_NONE));
    // Only the one drop that followed an entry reached the view.
    EXPECT_EQ(callback.drops.size(), 1u);
}

TEST_F(DropTargetPass, NullPointersAreRefused)
{
    DWORD effect = DROPEFFECT_MOVE;
    // A null effect or data pointer is refused before the view is asked.
    EXPECT_EQ(target->DragEnter(data, 0, POINTL{0, 0}, nullptr), E_POINTER);
    EXPECT_EQ(target->DragEnter(nullptr, 0, POINTL{0, 0}, &effect), E_POINTER);
    EXPECT_EQ(callback.asked, 0);
    EXPECT_EQ(target->DragOver(0, POINTL{0, 0}, nullptr), E_POINTER);
    EXPECT_EQ(target->Drop(data, 0, POINTL{0, 0}, nullptr), E_POINTER);
    Enter(MK_LBUTTON);
    effect = DROPEFFECT_MOVE;
    EXPECT_EQ(target->Drop(nullptr, 0, POINTL{0, 0}, &effect), E_POINTER);
    // A refused drop with a valid effect pointer still writes none into it.
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_TRUE(callback.drops.empty());

    IUnknown* unknown = nullptr;
    EXPECT_EQ(target->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    unknown->Release();
    IDataObject* notOffered = nullptr;
    // The target gives IUnknown but not IDataObject; a refused query sets the out pointer to null.
    EXPECT_EQ(target->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&notOffered)), E_NOINTERFACE);
    EXPECT_EQ(notOffered, nullptr);
}

} // namespace
