/*
 * Helpers for the clipboard's XML text: one wraps a fragment in a ROOT element, and one copies
 * UTF-16 text out of a global memory block.
 */
#include "model/ClipboardXml.h"

EString WrapInRootElement(const EString& text)
{
    return L"<ROOT>" + text + L"</ROOT>";
}

EString ReadGlobalText(HGLOBAL block)
{
    if (!block)
        return EString();
    SIZE_T bytes = ::GlobalSize(block);
    const wchar_t* text = static_cast<const wchar_t*>(::GlobalLock(block));
    if (!text)
        return EString();
    // The division counts whole characters only, so an odd trailing byte is ignored.
    size_t capacity = bytes / sizeof(wchar_t);
    size_t length = 0;
    while (length < capacity && text[length] != L'\0')
        ++length;
    EString result(text, length);
    ::GlobalUnlock(block);
    return result;
}
