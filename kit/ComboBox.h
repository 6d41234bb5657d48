// A combo box: strings with their item data, finding, the selection, the count, emptying it.
//
//     kit::ComboBox box(GetDlgItem(dialog, IDC_PRIORITY));
//     for (const Priority& p : priorities)
//         box.AddString(p.name, p.value);
//     box.SelectByData(current);
//     if (std::optional<int> chosen = box.Selection()) value = box.ItemData(*chosen);
#pragma once
#include <windows.h>
#include <optional>
#include <string>
#include "kit/Window.h"

namespace kit {

class ComboBox : public Window {
public:
    ComboBox() = default;
    ComboBox(HWND hwnd) : Window(hwnd) {}

    int Count() const { return static_cast<int>(Send(CB_GETCOUNT)); }
    // Add (in order, or sorted with CBS_SORT) and insert (at index, -1 at the end) answer the new string's index,
    // -1 when it was not added.
    int AddString(const std::wstring& text) const
    {
        return Answer(Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    }
    int AddString(const std::wstring& text, LPARAM data) const;
    int InsertString(int index, const std::wstring& text) const
    {
        return Answer(Send(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str())));
    }
    int InsertString(int index, const std::wstring& text, LPARAM data) const;
    // Answers the count left, -1 when there is no such string.
    int DeleteString(int index) const { return Answer(Send(CB_DELETESTRING, static_cast<WPARAM>(index))); }
    void ResetContent() const { Send(CB_RESETCONTENT); }

    // The string's whole text; empty when there is no such string.
    std::wstring ItemText(int index) const;
    // 0 when there is no such string.
    LPARAM ItemData(int index) const;
    bool SetItemData(int index, LPARAM data) const
    {
        return Send(CB_SETITEMDATA, static_cast<WPARAM>(index), data) != CB_ERR;
    }

    // The first string after start (-1: from the top, wrapping round) that begins with the text, or that is
    // the text (case ignored in both); nullopt when none is.
    std::optional<int> FindString(const std::wstring& prefix, int start = -1) const
    {
        return Found(Send(CB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(prefix.c_str())));
    }
    std::optional<int> FindStringExact(const std::wstring& text, int start = -1) const
    {
        return Found(Send(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text.c_str())));
    }
    // The first string holding the data; nullopt when none does.
    std::optional<int> FindItemData(LPARAM data) const;

    // The selected string, nullopt when none is.
    std::optional<int> Selection() const { return Found(Send(CB_GETCURSEL)); }
    // Selects a string (-1: none); false when there is no such string. The box does not notify its parent.
    bool SetSelection(int index) const
    {
        return Send(CB_SETCURSEL, static_cast<WPARAM>(index)) != CB_ERR || index == -1;
    }
    bool SelectByData(LPARAM data) const;
    // The data of the selected string, nullopt when none is selected.
    std::optional<LPARAM> SelectedData() const;

    bool ShowDropDown(bool show = true) const { return Send(CB_SHOWDROPDOWN, show) != FALSE; }
    bool IsDroppedDown() const { return Send(CB_GETDROPPEDSTATE) != FALSE; }
    // The most characters the edit part takes (0: as many as fit in memory).
    void LimitText(int characters) const { Send(CB_LIMITTEXT, static_cast<WPARAM>(characters)); }

private:
    static int Answer(LRESULT result) { return result < 0 ? -1 : static_cast<int>(result); }
    static std::optional<int> Found(LRESULT result)
    {
        if (result < 0)
            return std::nullopt;
        return static_cast<int>(result);
    }
};

} // namespace kit
