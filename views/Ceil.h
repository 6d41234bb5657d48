// One day cell of the deadlines calendar: a rectangle of the image and the tasks (by number, with their colours)
// that stand on that day in one row. The cell is divided into 3 x 3 boxes; the tasks take them in number order,
// the first eight showing their number and every further task sharing the ninth box, which shows "..." in the
// colour of the last of them and cannot be hit.
//
//     Ceil cell(RECT{65, 42, 126, 103});
//     cell.Add(3, RGB(255, 221, 221));
//     int number = cell.HitTest(point);             // 0 when no numbered box holds the point
//     cell.Paint(dc, selectedNumber);               // the caller selects the pen, font and text mode
#pragma once
#include <windows.h>
#include <map>

class Ceil {
public:
    // Boxes that show their task's number; the one after them is the shared "..." box.
    static constexpr int kNumberedBoxes = 8;
    static constexpr int kLastBox = 8;

    Ceil() = default;
    explicit Ceil(const RECT& rect) : m_rect(rect) {}
    virtual ~Ceil() = default;

    const RECT& GetRect() const { return m_rect; }
    void SetRect(const RECT& rect) { m_rect = rect; }

    // Adds the task, or gives it a new colour.
    void Add(int number, COLORREF colour) { m_numbers[number] = colour; }
    void Remove(int number) { m_numbers.erase(number); }
    bool IsEmpty() const { return m_numbers.empty(); }
    // The tasks by ascending number.
    const std::map<int, COLORREF>& GetNumbers() const { return m_numbers; }

    // The drawn rectangle of the box at a position (0 is the first task): the cell grown by a pixel is cut into
    // 3 x 3 equal boxes (rows first), and each is grown by a pixel, so neighbours share their outlines. Every
    // position from the ninth on is the ninth box.
    RECT GetBoxRect(int position) const;
    // The number of the first task (by number) among the eight numbered boxes whose box holds the point; 0 when
    // none does.
    int HitTest(POINT point) const;
    // Outlines and fills each box with the selected-box colour for the selected number, else the task's colour,
    // and writes its number (or "...") in the text colour that suits the fill. Uses the pen, font and
    // background mode selected into the DC.
    void Paint(HDC dc, int selected) const;

private:
    RECT m_rect{0, 0, 0, 0};
    std::map<int, COLORREF> m_numbers;
};
