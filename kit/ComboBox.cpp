/*
 * Pairs item data with strings, and finds, reads and selects items by that data through the box's
 * own messages; each answer maps the box's CB_ERR to -1, 0 or nullopt.
 */
#include "kit/ComboBox.h"

namespace kit {

int ComboBox::AddString(const std::wstring& text, LPARAM data) const
{
    // Data is set only when the string was added, so a failed add answers -1 and touches nothing.
    int index = AddString(text);
    if (index >= 0)
        SetItemData(index, data);
    return index;
}

int ComboBox::InsertString(int index, const std::wstring& text, LPARAM data) const
{
    int at = InsertString(index, text);
    if (at >= 0)
        SetItemData(at, data);
    return at;
}

std::wstring ComboBox::ItemText(int index) const
{
    LRESULT length = Send(CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
    if (length == CB_ERR || length <= 0)
        return std::wstring();
    // One extra character holds the terminating zero the box writes; the text is then cut to the
    // count the box reports copied.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    LRESULT copied = Send(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

LPARAM ComboBox::ItemData(int index) const
{
    LRESULT data = Send(CB_GETITEMDATA, static_cast<WPARAM>(index));
    // An index out of range answers 0 rather than CB_ERR.
    return index < 0 || index >= Count() ? 0 : data;
}

std::optional<int> ComboBox::FindItemData(LPARAM data) const
{
    // Scans from the top and stops at the first match, so duplicate data finds the lowest index.
    for (int i = 0, count = Count(); i < count; ++i)
        if (Send(CB_GETITEMDATA, static_cast<WPARAM>(i)) == data)
            return i;
    return std::nullopt;
}

bool ComboBox::SelectByData(LPARAM data) const
{
    std::optional<int> index = FindItemData(data);
    return index && SetSelection(*index);
}

std::optional<LPARAM> ComboBox::SelectedData() const
{
    std::optional<int> index = Selection();
    if (!index)
        return std::nullopt;
    return ItemData(*index);
}

} // namespace kit
