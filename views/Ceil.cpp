/*
 * Lays out a day cell's 3 x 3 boxes, finds which one holds a point and paints them. HitTest and
 * Paint both walk m_numbers in ascending number and pass each task's rank to GetBoxRect, which
 * gives the box for that rank.
 */
#include "views/Ceil.h"

#include <algorithm>
#include <cwchar>
#include "views/Color.h"

RECT Ceil::GetBoxRect(int position) const
{
    RECT area = m_rect;
    InflateRect(&area, 1, 1);
    // The cell {65, 42, 126, 103} grows to {64, 41, 127, 104}, so each box is 63 / 3 = 21 wide and
    // high. The middle box (position 4) becomes {84, 61, 107, 84} after the final grow.
    int width = (area.right - area.left) / 3;
    int height = (area.bottom - area.top) / 3;
    // Negative positions clamp to the first box, and positions past the eighth to the "..." box.
    int box = std::min(std::max(position, 0), kLastBox);
    int row = box / 3;
    int column = box % 3;
    RECT rect{area.left + column * width, area.top + row * height, area.left + (column + 1) * width,
              area.top + (row + 1) * height};
    InflateRect(&rect, 1, 1);
    return rect;
}

int Ceil::HitTest(POINT point) const
{
    int position = 0;
    for (const auto& [number, colour] : m_numbers) {
        // The walk stops after eight tasks, so the "..." box never answers a hit.
        if (position >= kNumberedBoxes)
            break;
        RECT box = GetBoxRect(position++);
        if (PtInRect(&box, point))
            return number;
    }
    return 0;
}

void Ceil::Paint(HDC dc, int selected) const
{
    int position = 0;
    int count = static_cast<int>(m_numbers.size());
    for (const auto& [number, colour] : m_numbers) {
        int at = position++;
        // The tasks past the eighth all fill the one "..." box; only the last of them stays visible, so the
        // others need not be drawn (a day can hold thousands of tasks).
        if (at >= kLastBox && at != count - 1)
            continue;
        COLORREF fill = number == selected ? Color::kSelectedBox : colour;
        RECT box = GetBoxRect(at);
        // Each box gets its own brush, which is deselected and deleted straight after its
        // rectangle is drawn.
        HBRUSH brush = CreateSolidBrush(fill);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        Rectangle(dc, box.left, box.top, box.right, box.bottom);
        SelectObject(dc, oldBrush);
        DeleteObject(brush);

        wchar_t text[16];
        if (at < kLastBox)
            swprintf(text, 16, L"%d", number);
        else
            wcscpy(text, L"...");
        RECT textRect = box;
        InflateRect(&textRect, 1, 1);
        // The previous text colour is put back so the caller's DC keeps its setting.
        COLORREF oldText = SetTextColor(dc, Color::TextOn(fill));
        DrawTextW(dc, text, -1, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SetTextColor(dc, oldText);
    }
}
