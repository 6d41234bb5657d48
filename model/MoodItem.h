// A mood the user can choose for a part of a day: a name and a colour.
#pragma once
#include "model/NamedEntry.h"

class MoodItem : public NamedEntry {
public:
    MoodItem() = default;
    // Takes the next mood ID (0 when none is left: the store refuses to add it); the description stays empty.
    MoodItem(const wchar_t* name, int color);

    // COLORREF (0x00BBGGRR).
    int GetColor() const { return m_color; }
    void SetColor(int color) { m_color = color; }
    // Six lower-case hexadecimal digits: red, green, blue.
    EString GetColorText() const;
    // Reads the digit pairs 1-2, 3-4 and 5-6 as red, green and blue; a missing or bad pair reads as 0.
    void SetColorText(const wchar_t* text);

    static int NextId();
    static void SetIdCounter(int value);
    // How many more IDs NextId can hand out before the last one a plan can hold.
    static int IdsLeft();

private:
    int m_color = 0;
};
