/*
 * Loads every tip line from the language's tips file when the reader is made. GetNextTip then
 * walks through them in turn, keeping its position in the options.
 */
#include "ui/TipReader.h"
#include "core/CTFile.h"
#include "core/FileSystem.h"
#include "core/Language.h"
#include "core/Locale.h"
#include "core/Options.h"

// Delegates to the path constructor with the tips file of the user-interface language.
TipReader::TipReader() : TipReader(GetTipsFilePath())
{
}

TipReader::TipReader(const EString& path) : tips(SplitTips(ReadTipsFile(path)))
{
}

EString TipReader::GetTipsFilePath()
{
    Language language(Language::Resolve(Locale::GetUiLanguage()));
    EString relative;
    relative.Format(L"Tips\\Tips%s.txt", language.GetName().c_str());
    return FileSystem::GetProgramPath(relative);
}

EString TipReader::ReadTipsFile(const EString& path)
{
    try {
        CTFile file(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
        if (!file.IsOpen())
            return EString();
        return file.ReadUtf8();
    } catch (...) {
        // A file that cannot be read shows no tips; the dialog stays usable.
        return EString();
    }
}

std::vector<EString> TipReader::SplitTips(const EString& text)
{
    std::vector<EString> lines;
    EString line;
    // Each line break ends a line, and empty lines are skipped. For example, "a\r\n\r\nb" gives
    // {"a", "b"}, because the runs of \r and \n add nothing.
    for (wchar_t c : text) {
        if (c == L'\r' || c == L'\n') {
            if (!line.empty())
                lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

EString TipReader::GetNextTip()
{
    if (tips.empty())
        return EString();
    int index = Options::GetTipIndex();
    // Wraps around: with 3 tips and a stored index of 3, tip 0 is shown and 1 is stored.
    if (index < 0 || index >= static_cast<int>(tips.size()))
        index = 0;
    Options::SetTipIndex(index + 1);
    return tips[static_cast<size_t>(index)];
}
