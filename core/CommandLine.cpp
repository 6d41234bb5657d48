/*
 * Strips surrounding quotation marks and records any remaining text as the path.
 */
#include "core/CommandLine.h"

int CommandLine::Parse(const EString& text)
{
    EString trimmed = text;
    trimmed.Trim(L"\"");
    if (trimmed.IsEmpty())
        return 0;
    path = trimmed;
    hasPath = 1;
    return 1;
}
