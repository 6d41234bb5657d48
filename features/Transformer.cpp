/*
 * Derives a converter's shown name, file extension and file-dialog filter entry from the last
 * underscore in its file title.
 */
#include "features/Transformer.h"

#include "core/FileSystem.h"

EString Transformer::GetDisplayName() const
{
    EString title = FileSystem::GetFileTitle(m_path);
    // The last underscore splits the title: "A_B_csv" is named "A_B" and handles csv.
    size_t underscore = title.rfind(L'_');
    return underscore == EString::npos ? title : EString(title.substr(0, underscore));
}

EString Transformer::GetExtension() const
{
    EString title = FileSystem::GetFileTitle(m_path);
    size_t underscore = title.rfind(L'_');
    // A trailing underscore, as in "CSV_", leaves no extension, so any file (*) is handled.
    if (underscore == EString::npos || underscore + 1 == title.size())
        return L"*";
    return EString(title.substr(underscore + 1));
}

EString Transformer::GetFilterPart() const
{
    EString extension = GetExtension();
    EString part;
    part.Format(L"%s (*.%s)|*.%s|", GetDisplayName().c_str(), extension.c_str(), extension.c_str());
    return part;
}
