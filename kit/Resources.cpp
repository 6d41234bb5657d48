#include "kit/Resources.h"

namespace kit {

HINSTANCE ResourceInstance()
{
    // The program keeps its resources in the executable (the program's resource module is null).
    return ::GetModuleHandleW(nullptr);
}

HICON LoadIconResource(int id, int cx, int cy)
{
    return static_cast<HICON>(
        ::LoadImageW(ResourceInstance(), MAKEINTRESOURCEW(id), IMAGE_ICON, cx, cy, LR_DEFAULTCOLOR));
}

namespace {

// A template field that is absent (0), a number (0xFFFF and the number) or a text ending with a zero; answers the
// position after it, or npos when the field runs past the end.
size_t SkipNameOrNumber(const WORD* words, size_t at, size_t count)
{
    if (at >= count)
        return std::wstring::npos;
    if (words[at] == 0)
        return at + 1;
    if (words[at] == 0xFFFF)
        return at + 2 <= count ? at + 2 : std::wstring::npos;
    while (at < count && words[at] != 0)
        ++at;
    return at < count ? at + 1 : std::wstring::npos;
}

} // namespace

std::wstring DialogCaption(LPCWSTR resource)
{
    HINSTANCE instance = ResourceInstance();
    HRSRC found = ::FindResourceW(instance, resource, MAKEINTRESOURCEW(5) /* RT_DIALOG */);
    HGLOBAL loaded = found ? ::LoadResource(instance, found) : nullptr;
    const WORD* words = loaded ? static_cast<const WORD*>(::LockResource(loaded)) : nullptr;
    if (!words)
        return std::wstring();
    size_t count = ::SizeofResource(instance, found) / sizeof(WORD);
    // The extended template starts with version 1 and the signature 0xFFFF, and its fixed part is 13 words;
    // the plain one has 9.
    bool extended = count >= 2 && words[0] == 1 && words[1] == 0xFFFF;
    size_t at = extended ? 13 : 9;
    at = SkipNameOrNumber(words, at, count);                       // menu
    if (at != std::wstring::npos)
        at = SkipNameOrNumber(words, at, count);                   // window class
    if (at == std::wstring::npos)
        return std::wstring();
    std::wstring caption;
    for (; at < count && words[at] != 0; ++at)
        caption += static_cast<wchar_t>(words[at]);
    return caption;
}

} // namespace kit
