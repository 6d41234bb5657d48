/*
 * Captures windows and screen areas as WindowImage pictures of 0x00RRGGBB pixels and saves them as
 * PNG files. MemoryCanvas is a memory DC over a 32-bit top-down DIB section whose bits are read
 * directly, optionally shifted so a given logical x lands in column 0. RenderWindow picks a path:
 * a hidden window is printed client by client through PrintClient and PrintInto, a shown one is
 * repainted and copied from its window DC by CaptureAsShown. SaveScreenshot joins these with
 * ScreenshotFolder, CurrentTestName and SavePng, which encodes through EncodePng.
 */
#include "support/Screenshot.h"

#include <gtest/gtest.h>
#include <algorithm>
#include "support/Png.h"
#include "support/Sandbox.h"

namespace testing_support {

// MemoryCanvas

MemoryCanvas::MemoryCanvas(int width, int height, COLORREF fill, int originX)
    : m_originX(originX), m_width(width), m_height(height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so row 0 of m_bits is the top row, as EncodePng
    // expects.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    m_dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
    if (m_bitmap) {
        m_old = SelectObject(m_dc, m_bitmap);
        // COLORREF keeps red in its low byte while the DIB holds 0x00RRGGBB, so the channels are
        // swapped.
        uint32_t pixel = (GetRValue(fill) << 16) | (GetGValue(fill) << 8) | GetBValue(fill);
        std::fill(m_bits, m_bits + static_cast<size_t>(width) * static_cast<size_t>(height), pixel);
    }
    // Logical x = originX lands in column 0; At and ClipTo subtract originX. With originX 100,
    // At(105, 0) reads column 5.
    SetViewportOrgEx(m_dc, -originX, 0, nullptr);
}

MemoryCanvas::~MemoryCanvas()
{
    // The old bitmap goes back before the section is deleted, since a bitmap still selected into a
    // DC cannot be deleted.
    if (m_old)
        SelectObject(m_dc, m_old);
    if (m_bitmap)
        DeleteObject(m_bitmap);
    DeleteDC(m_dc);
}

COLORREF MemoryCanvas::At(int x, int y) const
{
    // Flushes batched GDI drawing so the bits read below include it.
    GdiFlush();
    int cx = x - m_originX;
    // Outside the canvas, or without a section, the answer is CLR_INVALID, which no RGB colour
    // equals.
    if (!m_bits || cx < 0 || cx >= m_width || y < 0 || y >= m_height)
        return CLR_INVALID;
    uint32_t pixel = m_bits[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(cx)];
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

int MemoryCanvas::Count(const RECT& rect, COLORREF colour) const
{
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            count += At(x, y) == colour ? 1 : 0;
    return count;
}

void MemoryCanvas::ClipTo(const RECT& rect)
{
    // Regions are in device units, hence the shift; SelectClipRgn takes a copy, so the region can
    // be deleted at once.
    HRGN region = CreateRectRgn(rect.left - m_originX, rect.top, rect.right - m_originX, rect.bottom);
    SelectClipRgn(m_dc, region);
    DeleteObject(region);
}

WindowImage MemoryCanvas::Image() const
{
    WindowImage image(m_width, m_height, POINT{0, 0});
    CopyTo(image, 0, 0);
    return image;
}

void MemoryCanvas::CopyTo(WindowImage& image, int atX, int atY) const
{
    GdiFlush();
    if (!m_bits)
        return;
    for (int y = 0; y < m_height; ++y) {
        int ty = atY + y;
        if (ty < 0 || ty >= image.Height())
            continue;
        for (int x = 0; x < m_width; ++x) {
            int tx = atX + x;
            // Pixels outside the target are skipped, so a canvas may overhang the image; the top
            // byte is masked off.
            if (tx >= 0 && tx < image.Width())
                image.Pixels()[static_cast<size_t>(ty) * static_cast<size_t>(image.Width()) + static_cast<size_t>(tx)] =
                    m_bits[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] & 0xFFFFFF;
        }
    }
}

namespace {

// Prints the window's client area into the picture at its offset, then its shown children over it, the
// lowest in the z-order first.
void PrintInto(HWND window, WindowImage& image, POINT origin, bool children)
{
    RECT client{};
    GetClientRect(window, &client);
    if (client.right > 0 && client.bottom > 0) {
        MemoryCanvas canvas(client.right, client.bottom, GetSysColor(COLOR_WINDOW));
        if (canvas.Ok()) {
            // As WM_PRINT would: the background first, then the painting.
            SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.Dc()), 0);
            SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
            // The client area lands at origin; children printed after it cover it.
            canvas.CopyTo(image, origin.x, origin.y);
        }
    }
    if (!children)
        return;
    // The last child in the z-order is the bottom one; walking GW_HWNDPREV from it moves upward,
    // so higher children paint over lower ones.
    for (HWND child = GetWindow(window, GW_CHILD) ? GetWindow(GetWindow(window, GW_CHILD), GW_HWNDLAST) : nullptr;
         child; child = GetWindow(child, GW_HWNDPREV)) {
        // Only the child's own WS_VISIBLE flag is tested, so a shown child of a hidden parent is
        // still printed.
        if (!(GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE))
            continue;
        POINT at{0, 0};
        ClientToScreen(child, &at);
        POINT parentAt{0, 0};
        ClientToScreen(window, &parentAt);
        // The offset is the difference of the two client origins on screen: parent client at
        // (200,100), child at (210,130) adds (10,30). Grandchildren follow the same way.
        PrintInto(child, image, POINT{origin.x + at.x - parentAt.x, origin.y + at.y - parentAt.y}, true);
    }
}

std::wstring Widen(const std::string& text)
{
    // With length -1 the count includes the terminating null, trimmed below; a failed conversion
    // gives 0 and an empty string.
    int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(size > 0 ? size : 1), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &wide[0], size);
    wide.resize(wcslen(wide.c_str()));
    return wide;
}

} // namespace

// Negative sizes give an empty picture; pixels start at 0, black.
WindowImage::WindowImage(int width, int height, POINT clientOrigin)
    : m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0), m_clientOrigin(clientOrigin),
      m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0)
{
}

COLORREF WindowImage::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    uint32_t p = m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

int WindowImage::CountInClient(const RECT& rect, COLORREF colour) const
{
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (AtClient(x, y) == colour)
                ++count;
    return count;
}

int WindowImage::CountDarkInClient(const RECT& rect) const
{
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) {
            COLORREF colour = AtClient(x, y);
            // The channel sum out of 765: (100,100,99) counts as dark, (100,100,100) does not;
            // points outside never count.
            if (colour != CLR_INVALID && GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < 300)
                ++count;
        }
    return count;
}

WindowImage PrintClient(HWND window, bool children)
{
    RECT client{};
    // No window or no client rect gives an empty picture.
    if (!IsWindow(window) || !GetClientRect(window, &client))
        return WindowImage();
    // Without a frame the client area starts at the picture's corner.
    WindowImage image(client.right, client.bottom, POINT{0, 0});
    PrintInto(window, image, POINT{0, 0}, children);
    return image;
}

// Measured under Wine: PrintWindow and WM_PRINT draw neither the frame nor the children (and put the client
// area at the picture's corner); BitBlt from the window's own DC gives frame, children and painting, even where
// another window covers it, but only while the window is shown; WM_PRINTCLIENT works for hidden windows and
// for the common controls.
WindowImage RenderWindow(HWND window)
{
    if (!IsWindow(window))
        return WindowImage();
    if (!IsWindowVisible(window))
        return PrintClient(window, true);
    // Paints frame, background and all children now, so the window DC holds current pixels when
    // CaptureAsShown copies it.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return CaptureAsShown(window);
}

WindowImage CaptureAsShown(HWND window)
{
    if (!IsWindow(window) || !IsWindowVisible(window))
        return WindowImage();
    RECT rect{};
    GetWindowRect(window, &rect);
    POINT client{0, 0};
    ClientToScreen(window, &client);
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return WindowImage();
    // The picture covers the whole window rect, frame included; a window at (100,50) with its
    // client at screen (108,81) gives client origin (8,31).
    WindowImage image(width, height, POINT{client.x - rect.left, client.y - rect.top});
    MemoryCanvas canvas(width, height);
    if (!canvas.Ok())
        return WindowImage();
    HDC source = GetWindowDC(window);
    // The window DC's origin is the window's top-left corner, frame included.
    BitBlt(canvas.Dc(), 0, 0, width, height, source, 0, 0, SRCCOPY);
    ReleaseDC(window, source);
    canvas.CopyTo(image, 0, 0);
    return image;
}

// Measured under Wine: a BitBlt from the desktop's DC reads the X server's screen, as one GetImage of the root
// window does (scripts/screenshot.py): a part of a window that was never painted comes out black in both.
WindowImage GrabScreen(const RECT& rect)
{
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return WindowImage();
    MemoryCanvas canvas(width, height);
    if (!canvas.Ok())
        return WindowImage();
    HDC screen = GetDC(nullptr);
    // rect is in screen coordinates; its top-left becomes the picture's corner.
    BitBlt(canvas.Dc(), 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    return canvas.Image();
}

std::wstring ScreenshotFolder()
{
    // GetFullPathNameW resolves the ".."; the unresolved path is kept when that fails or does not
    // fit.
    std::wstring relative = ExecutableFolder() + L"\\..\\screenshots";
    wchar_t full[MAX_PATH] = {};
    DWORD length = GetFullPathNameW(relative.c_str(), MAX_PATH, full, nullptr);
    std::wstring folder = length > 0 && length < MAX_PATH ? std::wstring(full) : relative;
    // Made on each call; when it already exists the call just fails.
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

std::wstring CurrentTestName()
{
    // Outside a running test there is no test info, and the fixed name is used.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (!test)
        return L"screenshot";
    std::wstring name = Widen(std::string(test->test_suite_name()) + "." + test->name());
    // Characters forbidden in file names become '_': "Suite/Case.Name/0" gives
    // "Suite_Case.Name_0".
    for (wchar_t& c : name)
        if (c == L'/' || c == L'\\' || c == L':' || c == L'*' || c == L'?' || c == L'"' || c == L'<' || c == L'>' ||
            c == L'|')
            c = L'_';
    return name;
}

bool SavePng(const WindowImage& image, const std::wstring& path)
{
    std::string bytes = EncodePng(image.Width(), image.Height(), image.Pixels());
    if (bytes.empty())
        return false;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    // Success only when the write succeeded and every byte was written.
    return ok && written == bytes.size();
}

std::wstring SaveScreenshot(HWND window, const std::wstring& suffix)
{
    WindowImage image = RenderWindow(window);
    // Suffix "after" gives "Suite.Test-after.png"; an empty suffix adds nothing.
    std::wstring path = ScreenshotFolder() + L"\\" + CurrentTestName() + (suffix.empty() ? L"" : L"-" + suffix) + L".png";
    bool saved = !image.Empty() && SavePng(image, path);
    // A failed capture or write is a non-fatal failure; the test goes on with an empty path.
    EXPECT_TRUE(saved) << "screenshot " << path;
    return saved ? path : std::wstring();
}

} // namespace testing_support
