// Pictures of windows: rendered into memory to sample pixels, and saved as PNG files named after the running
// test under <build>/screenshots (the folder beside the test executables' folder).
//
//     testing_support::WindowImage image = testing_support::RenderWindow(view);
//     EXPECT_EQ(image.AtClient(10, 10), RGB(255, 0, 0));
//     testing_support::SaveScreenshot(*frame);            // screenshots/MainFrame.CreationBuilds....png
//     testing_support::SaveScreenshot(dialog, L"filled"); // screenshots/Suite.Test-filled.png
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

class WindowImage;

// A 32-bit top-down DIB selected into a memory DC, filled with one colour, for painting code to draw into and
// tests to sample. With originX the canvas holds the part of a wider picture from that x on: the viewport is
// shifted so the code paints in the picture's coordinates, and At and Count take them too.
//
//     testing_support::MemoryCanvas canvas(200, 100, RGB(10, 200, 30));
//     painter.Paint(canvas.Dc(), ...);
//     EXPECT_EQ(canvas.At(5, 5), RGB(255, 255, 255));
class MemoryCanvas {
public:
    MemoryCanvas(int width, int height, COLORREF fill = RGB(0, 0, 0), int originX = 0);
    ~MemoryCanvas();
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    bool Ok() const { return m_bits != nullptr; }
    HDC Dc() const { return m_dc; }
    // The colour at a picture point; CLR_INVALID outside the canvas.
    COLORREF At(int x, int y) const;
    // How many pixels of a picture rectangle have the colour.
    int Count(const RECT& rect, COLORREF colour) const;
    // Limits the painting to a picture rectangle, as the update region of a paint DC does.
    void ClipTo(const RECT& rect);
    // The canvas as a picture of its own size.
    WindowImage Image() const;
    // Puts the canvas into a picture with its top left corner at the point.
    void CopyTo(WindowImage& image, int atX, int atY) const;

private:
    int m_originX;
    int m_width;
    int m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    uint32_t* m_bits = nullptr;
};

class WindowImage {
public:
    WindowImage() = default;
    WindowImage(int width, int height, POINT clientOrigin);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Empty() const { return m_pixels.empty(); }
    // Where the window's client area starts in the picture ({0, 0} when only the client area was rendered).
    POINT ClientOrigin() const { return m_clientOrigin; }

    // The colour at a point of the picture, or of the client area; CLR_INVALID outside the picture.
    COLORREF At(int x, int y) const;
    COLORREF AtClient(int x, int y) const { return At(x + m_clientOrigin.x, y + m_clientOrigin.y); }
    // How many pixels of a rectangle of the client area have the colour.
    int CountInClient(const RECT& rect, COLORREF colour) const;
    // How many pixels of a rectangle of the client area are dark enough to be text or lines, not a background.
    int CountDarkInClient(const RECT& rect) const;

    // 0x00RRGGBB, the top row first.
    const std::vector<uint32_t>& Pixels() const { return m_pixels; }
    std::vector<uint32_t>& Pixels() { return m_pixels; }

private:
    int m_width = 0;
    int m_height = 0;
    POINT m_clientOrigin{0, 0};
    std::vector<uint32_t> m_pixels;
};

// The window as the user sees it. A shown window is repainted (frame and children) and read from its own
// drawing surface, which keeps its pixels even where another window covers it; a hidden one is printed as by
// PrintClient, without the frame.
WindowImage RenderWindow(HWND window);
// A shown window as it stands now, read from its drawing surface without painting anything again: what the
// user sees after the program's own painting, stale or covered parts included. Empty for a hidden window.
WindowImage CaptureAsShown(HWND window);
// The screen's own pixels of a rectangle in screen coordinates, read from the display: what the user sees there,
// whichever window painted it or failed to. Nothing is painted for the picture, so a part that no window ever
// painted comes out as the display holds it (black on the test display), where RenderWindow would paint it
// afresh and show it whole.
WindowImage GrabScreen(const RECT& rect);
// The client area as the window paints it (WM_PRINTCLIENT), with its shown children painted over it when
// children is true; works for hidden and covered windows alike.
WindowImage PrintClient(HWND window, bool children = true);

// The folder screenshots go to, made when missing: <folder of the test executable>\..\screenshots.
std::wstring ScreenshotFolder();
// "Suite.Test" of the running test ('/' of parameterised names becomes '_'), "screenshot" outside a test.
std::wstring CurrentTestName();
// Renders the window and saves it as <ScreenshotFolder>\<CurrentTestName>[-suffix].png; answers the path, or
// an empty text (and a failed expectation) when nothing could be saved.
std::wstring SaveScreenshot(HWND window, const std::wstring& suffix = L"");
bool SavePng(const WindowImage& image, const std::wstring& path);

} // namespace testing_support
