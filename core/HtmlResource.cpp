#include "core/HtmlResource.h"

#include "core/ResourceModule.h"

HtmlResource::~HtmlResource() = default;

EString HtmlResource::Load(UINT id)
{
    HMODULE module = GetResourceModule();
    if (!module)
        module = GetModuleHandleW(nullptr);
    HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(id), RT_HTML);
    if (!info)
        return EString();
    DWORD size = SizeofResource(module, info);
    HGLOBAL handle = LoadResource(module, info);
    const char* bytes = handle ? static_cast<const char*>(LockResource(handle)) : nullptr;
    if (!bytes || size == 0)
        return EString();
    // The built-in stylesheets are written in UTF-8 (plain ASCII so far), which reads the same on every system
    // whatever its ANSI code page.
    if (size >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF && static_cast<unsigned char>(bytes[1]) == 0xBB &&
        static_cast<unsigned char>(bytes[2]) == 0xBF) {
        bytes += 3;
        size -= 3;
    }
    int length = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(size), nullptr, 0);
    if (length <= 0)
        return EString();
    std::wstring text(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(size), &text[0], length);
    return EString(std::move(text));
}
