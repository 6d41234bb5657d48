/*
 * Builds the file-dialog types for script-based import and export. The list holds the built-in
 * entry followed by each script of the file set. GetFilter joins their filter parts, and
 * GetScriptPath maps a 1-based type index back to a script.
 */
#include "features/Flow.h"

#include "core/Options.h"
#include "core/Resource.h"
#include "features/WsfFile.h"
#include "kit/ComError.h"

void Flow::GetDependentFiles(const EString& path, std::vector<EString>& list)
{
    // A .wsf that raises ComError adds nothing more, and no error reaches the caller.
    try {
        WsfFile(path).GetScriptSources(list);
    } catch (const ComError&) {
    }
}

void Flow::GetPatterns(std::vector<EString>& list)
{
    list.push_back(L"*.wsf");
    list.push_back(L"*.vbs");
    list.push_back(L"*.js");
}

void Flow::RebuildTransformers()
{
    m_transformers.clear();
    // Entry 0 is always the built-in one, so type n maps to m_transformers[n - 1].
    m_transformers.emplace_back(Transformer::kBuiltInPath);
    std::vector<EString> files;
    ListFiles(files);
    for (const EString& file : files)
        m_transformers.emplace_back(file);
}

EString Flow::GetFilter()
{
    RebuildTransformers();
    EString filter;
    for (const Transformer& transformer : m_transformers)
        filter += transformer.GetFilterPart();
    // The extra bar stands for the zero that ends the whole filter.
    filter += L"|";
    return filter;
}

EString Flow::GetScriptPath(int filterIndex)
{
    // The list is built lazily only when it is empty; otherwise the list from the last GetFilter
    // is kept, so indexes match the dialog.
    if (m_transformers.empty())
        RebuildTransformers();
    // With two scripts the list has 3 entries: index 3 answers the second script, while index 1 or
    // 4 answers "".
    if (filterIndex < 2 || filterIndex > static_cast<int>(m_transformers.size()))
        return EString();
    return m_transformers[static_cast<size_t>(filterIndex - 1)].GetPath();
}

EString Flow::GetDialogTitle()
{
    return Resource::Translate(GetTitleKey());
}

int Flow::GetRecentType()
{
    return Options::GetDword(GetRecentTypeKey(), 1);
}

void Flow::SetRecentType(int index)
{
    Options::SetDword(GetRecentTypeKey(), index);
}

EString Flow::OnTypeChanged(int index)
{
    SetRecentType(index);
    return L"xml";
}

const wchar_t* Export::GetTitleKey()
{
    return UI_KEY(L"EXPORT_DIALOG");
}

const wchar_t* Import::GetTitleKey()
{
    return UI_KEY(L"IMPORT_DIALOG");
}

std::unique_ptr<Flow> CreateFlow(int isImport)
{
    // Only exactly 1 gives Import; any other value gives Export.
    if (isImport == 1)
        return std::make_unique<Import>();
    return std::make_unique<Export>();
}
