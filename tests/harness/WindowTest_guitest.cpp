// The window-test kit itself on the test display: pumping with a time-out, finding windows, driving modal
// dialogs from inside their loops (and ending one left open), rendering windows, and the PNG writer.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>
#include <windows.h>
#include <string>
#include <vector>
#include "support/Png.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"

using namespace testing_support;

namespace {

constexpr UINT kPing = WM_APP + 40;
// Control ids: the dialog's Ask button and the swatch child.
constexpr int kOpenBox = 200;
constexpr int kSwatch = 201;
// The swatch colour; the render tests compare pixels against exactly this COLORREF.
const COLORREF kRed = RGB(220, 20, 30);

// A dialog template in memory: a button that opens a message box, OK and Cancel.
std::vector<WORD> DialogTemplate(const wchar_t* title)
{
    // The template is built in WORDs: the DLGTEMPLATE header, then menu, class and title. Because
    // of DS_SETFONT a point size and face name follow, then one DLGITEMTEMPLATE per control.
    std::vector<WORD> t;
    auto add32 = [&](DWORD d) {
        t.push_back(LOWORD(d));
        t.push_back(HIWORD(d));
    };
    auto text = [&](const wchar_t* s) {
        for (; *s; ++s)
            t.push_back(static_cast<WORD>(*s));
        t.push_back(0);
    };
    // Each item must start on a DWORD boundary; in WORD units an odd size is two bytes short, so
    // one zero WORD pads it.
    auto item = [&](DWORD style, WORD x, WORD y, WORD cx, WORD cy, WORD id, const wchar_t* label) {
        if (t.size() % 2)
            t.push_back(0);
        add32(WS_CHILD | WS_VISIBLE | WS_TABSTOP | style);
        add32(0);
        for (WORD w : {x, y, cx, cy, id})
            t.push_back(w);
        // 0xFFFF followed by 0x0080 names the predefined button class by ordinal instead of by
        // string.
        t.push_back(0xFFFF);
        t.push_back(0x80);
        text(label);
        // No creation data follows the label.
        t.push_back(0);
    };
    add32(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_MODALFRAME);
    add32(0);
    // The item count must match the three item calls below.
    t.push_back(3);
    for (WORD w : {20, 20, 180, 70})
        t.push_back(w);
    // No menu, and the default dialog class.
    t.push_back(0);
    t.push_back(0);
    text(title);
    // Point size of the font named next, read because DS_SETFONT is set.
    t.push_back(8);
    text(L"MS Shell Dlg");
    item(BS_PUSHBUTTON, 10, 10, 80, 14, kOpenBox, L"Ask");
    item(BS_DEFPUSHBUTTON, 40, 45, 60, 14, IDOK, L"OK");
    item(BS_PUSHBUTTON, 110, 45, 60, 14, IDCANCEL, L"Cancel");
    return t;
}

// Shared between the test and DialogProc through the dialog's LPARAM; boxAnswer keeps the message
// box's result.
struct DialogRun {
    int boxAnswer = 0;
};

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // Stores the DialogRun pointer passed as LPARAM so later WM_COMMAND calls can reach it.
        // Returning TRUE lets the system set the default focus.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        return TRUE;
    }
    if (message == WM_COMMAND) {
        auto* run = reinterpret_cast<DialogRun*>(GetWindowLongPtrW(dialog, DWLP_USER));
        switch (LOWORD(wParam)) {
        case kOpenBox:
            // MessageBoxW runs its own modal loop owned by the dialog and returns only when the
            // box is answered. A driver step that sends this command therefore waits here.
            run->boxAnswer = MessageBoxW(dialog, L"Really?", L"Question", MB_YESNO);
            return TRUE;
        case IDOK:
        case IDCANCEL:
            // The command id becomes the dialog's result, which RunDialog returns.
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
    }
    return FALSE;
}

INT_PTR RunDialog(const wchar_t* title, DialogRun& run, HWND owner = nullptr)
{
    std::vector<WORD> t = DialogTemplate(title);
    // t stays alive for the whole modal call, and DialogProc gets &run as its init parameter.
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<DLGTEMPLATE*>(t.data()), owner,
                                   DialogProc, reinterpret_cast<LPARAM>(&run));
}

// A child that paints a red square at its top-left corner, in WM_PAINT and when printed.
LRESULT CALLBACK SwatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The same drawing serves both paths, so RenderWindow and PrintClient see the 40 by 30 square
    // that an on-screen paint shows.
    auto paint = [](HDC dc) {
        HBRUSH brush = CreateSolidBrush(kRed);
        RECT square{0, 0, 40, 30};
        FillRect(dc, &square, brush);
        DeleteObject(brush);
    };
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        paint(dc);
        EndPaint(window, &ps);
        return 0;
    }
    if (message == WM_PRINTCLIENT) {
        // WM_PRINTCLIENT passes the target DC in wParam and has no paint structure to end.
        paint(reinterpret_cast<HDC>(wParam));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND AddSwatch(HostWindow& host)
{
    // The class is registered once per process; later hosts reuse the stored atom.
    static ATOM atom = 0;
    if (!atom) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = SwatchProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        // The COLOR_WINDOW background fills the part of the child outside the square, which the
        // render test checks.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = L"QuorTestSwatch";
        atom = RegisterClassW(&wc);
    }
    // The child covers client 50,60 to 150,120 of the host, so its red square spans x 50..89 and y
    // 60..89.
    return host.AddControl(L"QuorTestSwatch", 0, RECT{50, 60, 150, 120}, kSwatch);
}

uint32_t ReadBigEndian(const std::string& bytes, size_t at)
{
    // PNG stores chunk lengths, CRCs and the Adler-32 with the most significant byte first.
    return (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

// Reads back a PNG the writer made (its chunks and stored blocks): the pixels as 0x00RRGGBB.
std::vector<uint32_t> DecodeStoredPng(const std::string& png, int& width, int& height)
{
    std::vector<uint32_t> pixels;
    // Not a PNG: the empty result makes the caller's pixel comparison fail.
    if (png.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0)
        return pixels;
    std::string zlib;
    // Each chunk is a 4-byte length, a 4-byte type, the data and a CRC over type and data: 12
    // bytes besides the data.
    for (size_t at = 8; at + 12 <= png.size();) {
        uint32_t length = ReadBigEndian(png, at);
        std::string type = png.substr(at + 4, 4);
        std::string data = png.substr(at + 8, length);
        uint32_t crc = ReadBigEndian(png, at + 8 + length);
        // The CRC covers the type and data, length + 4 bytes starting at the type.
        EXPECT_EQ(crc, Crc32(reinterpret_cast<const unsigned char*>(png.data() + at + 4), length + 4)) << type;
        if (type == "IHDR") {
            width = static_cast<int>(ReadBigEndian(data, 0));
            height = static_cast<int>(ReadBigEndian(data, 4));
        } else if (type == "IDAT") {
            zlib += data;
        }
        at += 12 + length;
    }
    std::string raw;
    // Skips the 2-byte zlib header. Each stored block is one header byte whose low bit marks the
    // last block, a little-endian length, its one's complement, then the bytes: 5 + length per
    // block.
    size_t at = 2;
    for (bool last = false; !last && at + 5 <= zlib.size();) {
        last = zlib[at] & 1;
        size_t length = static_cast<unsigned char>(zlib[at + 1]) | (static_cast<unsigned char>(zlib[at + 2]) << 8);
        raw += zlib.substr(at + 5, length);
        at += 5 + length;
    }
    // The Adler-32 of the joined raw bytes follows the last block, big-endian.
    EXPECT_EQ(ReadBigEndian(zlib, at), Adler32(reinterpret_cast<const unsigned char*>(raw.data()), raw.size()));
    for (int y = 0; y < height; ++y) {
        // Each row is a filter byte followed by three bytes a pixel. At width 7 a row is 22 bytes,
        // and pixel (2, 1) starts at 22 + 1 + 6 = 29.
        size_t row = static_cast<size_t>(y) * (1 + static_cast<size_t>(width) * 3);
        for (int x = 0; x < width; ++x) {
            size_t p = row + 1 + static_cast<size_t>(x) * 3;
            // Bytes are taken as red, green, blue and packed as 0x00RRGGBB, matching the writer's
            // input.
            pixels.push_back((static_cast<uint32_t>(static_cast<unsigned char>(raw[p])) << 16) |
                             (static_cast<uint32_t>(static_cast<unsigned char>(raw[p + 1])) << 8) |
                             static_cast<uint32_t>(static_cast<unsigned char>(raw[p + 2])));
        }
    }
    return pixels;
}

} // namespace

// PumpPending runs what is already queued. PumpUntil pumps until its condition holds and returns
// false once its time-out passes.
TEST(WindowTestKit, PumpingRunsPostedMessagesAndTimersAndGivesUpAtItsTimeOut)
{
    HostWindow first(L"Closed by a posted message"), second(L"Closed while pumping");
    PostMessageW(first, WM_CLOSE, 0, 0);
    PumpPending();
    EXPECT_FALSE(IsWindow(first));
    PostMessageW(second, WM_CLOSE, 0, 0);
    HWND secondWindow = second;
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(secondWindow); }));

    static int ticks;
    ticks = 0;
    // A thread timer with no window calls a TIMERPROC. A lambda converts to one only without
    // captures, so the count lives in a static, reset before each run.
    UINT_PTR timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) { ++ticks; });
    EXPECT_TRUE(PumpUntil([] { return ticks >= 3; }, 3000));
    KillTimer(nullptr, timer);

    DWORD start = GetTickCount();
    // A condition that never holds must give false after no less than 150 ms and well before 2 s.
    EXPECT_FALSE(PumpUntil([] { return false; }, 150));
    DWORD took = GetTickCount() - start;
    EXPECT_GE(took, 150u);
    EXPECT_LT(took, 2000u);
    start = GetTickCount();
    PumpFor(100);
    EXPECT_GE(GetTickCount() - start, 100u);
}

// FindThreadWindow, FindTopLevel and FindTopLevels match top-level windows by class and title.
// FindChild and FindChildById search all descendants.
TEST(WindowTestKit, FindsTopLevelAndChildWindowsByClassTitleAndId)
{
    HostWindow host(L"Finder host");
    HWND label = host.AddControl(L"STATIC", 0, RECT{10, 10, 110, 30}, 31, L"Label text");
    HWND button = host.AddControl(L"BUTTON", BS_PUSHBUTTON, RECT{10, 40, 110, 70}, 32, L"Press");
    HWND nested = CreateWindowExW(0, L"BUTTON", L"Inner", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, label,
                                  reinterpret_cast<HMENU>(33), nullptr, nullptr);
    ASSERT_TRUE(label && button && nested);

    EXPECT_EQ(FindThreadWindow(L"QuorTestHostWindow", L"Finder host"), static_cast<HWND>(host));
    EXPECT_EQ(FindTopLevel(nullptr, L"Finder host"), static_cast<HWND>(host));
    // Class names match without regard to case.
    EXPECT_EQ(FindTopLevels(L"quortesthostwindow", L"Finder host").size(), 1u) << "the class without case";
    EXPECT_EQ(FindThreadWindow(nullptr, L"No such title"), nullptr);
    // Asking for a thread id other than the one that made the host finds no host.
    EXPECT_EQ(FindThreadWindow(L"QuorTestHostWindow", nullptr, GetCurrentThreadId() + 1000), nullptr);

    EXPECT_EQ(FindChild(host, L"Button", L"Press"), button);
    EXPECT_EQ(FindChild(host, L"BUTTON", L"Inner"), nested) << "grandchildren too";
    EXPECT_EQ(FindChild(host, L"STATIC"), label);
    EXPECT_EQ(FindChild(host, L"Edit"), nullptr);
    EXPECT_EQ(FindChildById(host, 33), nested);
    EXPECT_EQ(FindChildById(host, 99), nullptr);
    EXPECT_EQ(WindowText(button), L"Press");
    // The class name reads back as Button, not in the spelling used at creation.
    EXPECT_EQ(ClassNameOf(button), L"Button");
    EXPECT_EQ(FindOpenDialog(), nullptr);
}

// ModalDriver runs its steps one per modal window as each appears, from inside that window's own
// message loop. Then queues the step for the next window.
TEST(WindowTestKit, StepsRunInsideMessageBoxesDialogsAndADialogOpenedFromADialog)
{
    // A message box: read and answered from inside its loop.
    std::wstring caption, text;
    {
        ModalDriver driver([&](HWND box) {
            caption = WindowText(box);
            text = MessageBoxText(box);
            EXPECT_EQ(FindOpenDialog(), box);
            PressButton(box, IDNO);
        });
        EXPECT_EQ(MessageBoxW(nullptr, L"Keep it?", L"Box", MB_YESNO), IDNO);
        EXPECT_TRUE(driver.AllRan());
        EXPECT_FALSE(driver.TimedOut());
    }
    EXPECT_EQ(caption, L"Box");
    EXPECT_EQ(text, L"Keep it?");

    // A dialog whose button opens a box: the second step runs in the box's loop while the first waits on it.
    HostWindow owner(L"Owner");
    DialogRun run;
    std::vector<HWND> owners;
    int answerSeenByFirstStep = 0;
    ModalDriver driver([&](HWND dialog) {
        owners.push_back(GetWindow(dialog, GW_OWNER));
        EXPECT_EQ(FindOpenDialog(owner), dialog);
        // SendMessageW does not return until DialogProc's message box is answered. The second
        // step, running in the box's loop, presses Yes before the first step reads run.boxAnswer.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kOpenBox, BN_CLICKED), 0);
        answerSeenByFirstStep = run.boxAnswer;
        PressButton(dialog, IDOK);
    });
    driver.Then([&](HWND box) {
        owners.push_back(GetWindow(box, GW_OWNER));
        EXPECT_EQ(MessageBoxText(box), L"Really?");
        // Dialogs() lists the driven windows in the order they appeared, so index 0 is the dialog.
        EXPECT_FALSE(IsWindowEnabled(driver.Dialogs()[0])) << "the box disables the dialog";
        PressButton(box, IDYES);
    });
    EXPECT_EQ(RunDialog(L"Nested", run, owner), IDOK);
    EXPECT_TRUE(driver.AllRan());
    EXPECT_EQ(answerSeenByFirstStep, IDYES);
    ASSERT_EQ(driver.Dialogs().size(), 2u);
    EXPECT_EQ(owners[0], static_cast<HWND>(owner));
    EXPECT_EQ(owners[1], driver.Dialogs()[0]) << "the box belongs to the dialog";
}

// With no step left to run, or a step that leaves the window open, the driver ends the window
// after its 400 ms time-out. It records a non-fatal failure, which EXPECT_NONFATAL_FAILURE catches
// and checks for that text.
TEST(WindowTestKit, ADialogLeftOpenIsEndedAtTheTimeOutAndFailsTheTest)
{
    struct Case {
        const char* what;
        int kind; // 0 message box without cancel, 1 dialog, 2 a dialog whose step does not end it
    };
    for (const Case& c : {Case{"yes/no box", 0}, Case{"dialog", 1}, Case{"step leaves it open", 2}}) {
        SCOPED_TRACE(c.what);
        INT_PTR result = -1;
        DWORD took = 0;
        EXPECT_NONFATAL_FAILURE(
            {
                ModalDriver driver(400);
                if (c.kind == 2)
                    driver.Then([](HWND) {});
                DWORD start = GetTickCount();
                DialogRun run;
                result = c.kind == 0 ? MessageBoxW(nullptr, L"Nobody answers", L"Left", MB_YESNO)
                                     : RunDialog(L"Left open", run);
                took = GetTickCount() - start;
                EXPECT_TRUE(driver.TimedOut());
            },
            "still open after 400 ms");
        // A window ended by the driver does not return IDOK, and the time taken is at least the
        // time-out.
        EXPECT_NE(result, IDOK);
        EXPECT_GE(took, 400u);
        EXPECT_LT(took, 5000u);
        EXPECT_EQ(FindOpenDialog(), nullptr);
    }
}

// A modeless dialog created before the driver is left alone: no step runs and it is not ended.
TEST(WindowTestKit, ADriverWithoutADialogNeitherStepsNorFails)
{
    HostWindow host(L"Modeless holder");
    DialogRun run;
    std::vector<WORD> t = DialogTemplate(L"Modeless");
    HWND modeless = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<DLGTEMPLATE*>(t.data()),
                                               host, DialogProc, reinterpret_cast<LPARAM>(&run));
    ASSERT_NE(modeless, nullptr);
    ShowWindow(modeless, SW_SHOW);
    int steps = 0;
    {
        ModalDriver driver([&](HWND) { ++steps; }, 200);
        PumpFor(400);
        EXPECT_EQ(driver.StepsRun(), 0) << "a dialog open before the driver is not driven";
        EXPECT_FALSE(driver.TimedOut()) << "nor ended";
    }
    EXPECT_TRUE(IsWindowVisible(modeless));
    EXPECT_EQ(steps, 0);
    DestroyWindow(modeless);
}

TEST(WindowTestKit, RenderingShowsFrameChildrenAndPaintEvenWhenCoveredOrHidden)
{
    HostWindow host(L"Render", RECT{60, 60, 360, 300});
    HWND swatch = AddSwatch(host);
    ASSERT_NE(swatch, nullptr);
    PumpPending();

    WindowImage shown = RenderWindow(host);
    ASSERT_FALSE(shown.Empty());
    RECT window{};
    GetWindowRect(host, &window);
    EXPECT_EQ(shown.Width(), window.right - window.left);
    // AtClient measures from ClientOrigin, which lies further down than right because of the
    // caption.
    EXPECT_GT(shown.ClientOrigin().y, shown.ClientOrigin().x) << "the caption is above the client area";
    EXPECT_EQ(shown.AtClient(55, 65), kRed) << "the child's painting";
    // Client point 95,65 is 45,5 inside the child, past the 40-pixel-wide square, so it shows the
    // child's class background.
    EXPECT_EQ(shown.AtClient(50 + 45, 60 + 5), GetSysColor(COLOR_WINDOW)) << "the child's background";
    EXPECT_EQ(shown.AtClient(20, 20), GetSysColor(COLOR_BTNFACE)) << "the host's background";
    // Over the child's rectangle exactly the 40 by 30 square, 1,200 pixels, is red.
    EXPECT_EQ(shown.CountInClient(RECT{50, 60, 150, 120}, kRed), 40 * 30);
    // Outside the image At gives CLR_INVALID.
    EXPECT_EQ(shown.At(-1, 0), CLR_INVALID);

    // Covered by another window, the host still renders as it painted itself.
    HostWindow cover(L"Cover", RECT{100, 120, 300, 280});
    PumpPending();
    EXPECT_EQ(RenderWindow(host).AtClient(55, 65), kRed);

    // Printed: the client area only, with the children.
    WindowImage printed = PrintClient(host);
    RECT client{};
    GetClientRect(host, &client);
    EXPECT_EQ(printed.Width(), client.right);
    EXPECT_EQ(printed.ClientOrigin().x, 0);
    EXPECT_EQ(printed.AtClient(55, 65), kRed);
    // Passing false prints without children, so the same point shows the host's background.
    EXPECT_EQ(PrintClient(host, false).AtClient(55, 65), GetSysColor(COLOR_BTNFACE)) << "without the children";

    ShowWindow(host, SW_HIDE);
    WindowImage hidden = RenderWindow(host);
    // A hidden window is rendered as its client area, the same width as the printed image.
    EXPECT_EQ(hidden.Width(), client.right);
    EXPECT_EQ(hidden.AtClient(55, 65), kRed);
}

TEST(WindowTestKit, PngFilesHoldThePixelsAndGoToTheScreenshotFolderUnderTheTestName)
{
    // Checksums of the format, from its reference values.
    const std::string digits = "123456789";
    EXPECT_EQ(Crc32(reinterpret_cast<const unsigned char*>(digits.data()), digits.size()), 0xCBF43926u);
    const std::string word = "Wikipedia";
    EXPECT_EQ(Adler32(reinterpret_cast<const unsigned char*>(word.data()), word.size()), 0x11E60398u);

    // Sizes table: one pixel, an odd row, and rows past one stored block (65,535 bytes).
    struct Size {
        int width, height;
    };
    // 300 by 100 needs 100 rows of 1 + 900 bytes, 90,100 bytes, so the reader must join two stored
    // blocks. Width 7 gives 22-byte rows.
    for (Size size : {Size{1, 1}, Size{7, 3}, Size{300, 100}}) {
        std::vector<uint32_t> pixels;
        for (int i = 0; i < size.width * size.height; ++i)
            pixels.push_back(static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF);
        std::string png = EncodePng(size.width, size.height, pixels);
        int width = 0, height = 0;
        EXPECT_EQ(DecodeStoredPng(png, width, height), pixels) << size.width << "x" << size.height;
        EXPECT_EQ(width, size.width);
        EXPECT_EQ(height, size.height);
    }
    // The writer returns an empty string when the pixels are fewer than width times height, or the
    // size is zero.
    EXPECT_TRUE(EncodePng(2, 2, std::vector<uint32_t>(3)).empty()) << "too few pixels";
    EXPECT_TRUE(EncodePng(0, 0, {}).empty());

    HostWindow host(L"Screenshot", RECT{80, 80, 400, 300});
    AddSwatch(host);
    host.AddControl(L"BUTTON", BS_PUSHBUTTON, RECT{170, 60, 270, 90}, 40, L"A button");
    PumpPending();
    EXPECT_EQ(CurrentTestName(),
              L"WindowTestKit.PngFilesHoldThePixelsAndGoToTheScreenshotFolderUnderTheTestName");
    std::wstring path = SaveScreenshot(host);
    // Screenshots go to a screenshots folder beside the executable's folder, named after the
    // current test. A suffix adds -suffix before .png.
    EXPECT_EQ(path, ScreenshotFolder() + L"\\" + CurrentTestName() + L".png");
    std::wstring expectedFolder = ExecutableFolder();
    expectedFolder = expectedFolder.substr(0, expectedFolder.find_last_of(L'\\')) + L"\\screenshots";
    EXPECT_EQ(ScreenshotFolder(), expectedFolder);
    std::string bytes = ReadFileBytes(path);
    int width = 0, height = 0;
    std::vector<uint32_t> pixels = DecodeStoredPng(bytes, width, height);
    WindowImage image = RenderWindow(host);
    EXPECT_EQ(width, image.Width());
    EXPECT_EQ(height, image.Height());
    // The saved file must hold exactly the pixels that RenderWindow gives.
    EXPECT_EQ(pixels, image.Pixels());
    EXPECT_EQ(SaveScreenshot(host, L"again"), ScreenshotFolder() + L"\\" + CurrentTestName() + L"-again.png");
}
