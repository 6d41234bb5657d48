// The XML text that copied tasks and categories travel in, on the clipboard and through import and export.
#pragma once
#include <windows.h>
#include "core/EString.h"

// "<ROOT>" + text + "</ROOT>".
EString WrapInRootElement(const EString& text);

// The UTF-16 text in a global memory block that any process may have put on the clipboard: up to its first zero,
// and never past the end of the block, whether or not the block holds a zero. "" for a null block or one that
// cannot be locked.
EString ReadGlobalText(HGLOBAL block);
