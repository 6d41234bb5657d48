/*
 * Reads a whole script file into text at construction, then finds script sources by plain text
 * search rather than by XML parsing.
 */
#include "features/WsfFile.h"

#include "core/CTFile.h"
#include "kit/ComError.h"

WsfFile::WsfFile(const EString& path)
{
    CTFile file;
    if (!file.Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING)) {
        DWORD error = GetLastError();
        EString text;
        text.Format(L"Cannot read %s", path.c_str());
        // A zero error code is replaced by ERROR_FILE_NOT_FOUND, so the raised error always
        // carries a code.
        ThrowWin32Error(error ? error : ERROR_FILE_NOT_FOUND, text.c_str());
    }
    file.DetectUnicodeBom();
    m_text = file.ReadText(0);
}

void WsfFile::GetScriptSources(std::vector<EString>& list) const
{
    size_t position = 0;
    for (;;) {
        // The search is case-sensitive and needs a space after "script", so "<SCRIPT" or a tag
        // followed by a line break is not found.
        size_t tag = m_text.find(L"<script ", position);
        if (tag == EString::npos)
            return;
        // The tag ends at the first '>', even when that character sits inside a quoted value.
        size_t end = m_text.find(L'>', tag);
        if (end == EString::npos)
            return;
        EString tagText = m_text.substr(tag, end - tag);
        // Only the first " src" in the tag counts. Its value is taken from the first pair of
        // double quotes after it, and an empty value is skipped.
        size_t src = tagText.find(L" src");
        if (src != EString::npos) {
            size_t open = tagText.find(L'"', src);
            size_t close = open == EString::npos ? EString::npos : tagText.find(L'"', open + 1);
            if (close != EString::npos && close > open + 1)
                list.push_back(EString(tagText.substr(open + 1, close - open - 1)));
        }
        position = end;
    }
}
