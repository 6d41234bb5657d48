/*
 * Gives moods their IDs from a counter private to this file. It converts the COLORREF colour to
 * and from six hexadecimal digits in red, green, blue order.
 */
#include "model/MoodItem.h"
#include "model/IdCounter.h"

#include <cwchar>
#include <string>

namespace {

IdCounter g_moodIds;

// Characters [first, first + 2) of the text as a base-16 number, the way strtol reads them.
int ReadHexPair(const std::wstring& text, size_t first)
{
    // With one character left, substr takes just that one: in "abcde" the blue pair reads "e",
    // which is 14.
    if (first >= text.size())
        return 0;
    std::wstring pair = text.substr(first, 2);
    // The mask keeps 0 to 255. wcstol stops at the first bad digit, so "1g" reads as 1 and "zz" as
    // 0.
    return static_cast<int>(wcstol(pair.c_str(), nullptr, 16)) & 0xFF;
}

} // namespace

MoodItem::MoodItem(const wchar_t* name, int color) : NamedEntry(name, L""), m_color(color)
{
    SetId(NextId());
}

EString MoodItem::GetColorText() const
{
    EString text;
    // The order is the reverse of the COLORREF bytes: 0x00FF8000 gives "0080ff".
    text.Format(L"%02x%02x%02x", m_color & 0xFF, (m_color >> 8) & 0xFF, (m_color >> 16) & 0xFF);
    return text;
}

void MoodItem::SetColorText(const wchar_t* text)
{
    std::wstring value = text ? text : L"";
    int red = ReadHexPair(value, 0);
    int green = ReadHexPair(value, 2);
    int blue = ReadHexPair(value, 4);
    m_color = red | green << 8 | blue << 16;
}

int MoodItem::NextId()
{
    return g_moodIds.Next();
}

void MoodItem::SetIdCounter(int value)
{
    g_moodIds.Set(value);
}

int MoodItem::IdsLeft()
{
    return g_moodIds.Left();
}
