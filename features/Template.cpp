/*
 * Template lists plan documents as new-document templates and names each one by the title in its
 * properties, read through DataManager. ChooseNewDocumentTemplate passes their names to the runner
 * installed by SetTemplatesDialogRunner and maps the chosen position back to a path.
 */
#include "features/Template.h"

#include "model/DataManager.h"
#include "model/DocProperties.h"

void Template::GetPatterns(std::vector<EString>& list)
{
    list.push_back(L"*.qrv");
}

EString Template::GetDisplayName(const EString& path)
{
    try {
        DataManager store;
        // A load or read error leaves the try, so the template is shown by its file title.
        store.Load(path);
        DocProperties properties;
        store.GetProperties(properties);
        if (!properties.GetTitle().empty())
            return properties.GetTitle();
    } catch (const ComError&) {
    }
    return CustomFiles::GetDisplayName(path);
}

EString Template::Rename(const EString& path, const EString& newName)
{
    if (newName.empty())
        return EString();
    // Unlike GetDisplayName, nothing is caught here: a load or save error reaches the caller.
    DataManager store;
    store.Load(path);
    DocProperties properties;
    store.GetProperties(properties);
    properties.SetTitle(newName.c_str());
    store.SetProperties(properties);
    store.Save(path);
    return path;
}

namespace {

TemplatesDialogRunner& CurrentTemplatesDialog()
{
    static TemplatesDialogRunner runner;
    return runner;
}

} // namespace

TemplatesDialogRunner SetTemplatesDialogRunner(TemplatesDialogRunner runner)
{
    TemplatesDialogRunner previous = CurrentTemplatesDialog();
    CurrentTemplatesDialog() = std::move(runner);
    return previous;
}

int ChooseNewDocumentTemplate(EString& path)
{
    // Cleared first, so path is empty on every return that does not set it.
    path.clear();
    TemplatesDialogRunner runner = CurrentTemplatesDialog();
    // Without a runner, no files are listed; the answer is 1 with an empty path, meaning a blank
    // document.
    if (!runner)
        return 1;
    Template templates;
    std::vector<EString> paths;
    templates.ListFiles(paths);
    TemplateChoice choice;
    templates.GetDisplayNames(paths, choice.names);
    if (runner(GetActiveWindow(), choice) != IDOK)
        return 0;
    // A position of -1, or one out of range, still answers 1 with a blank document, whereas
    // ShowReportsDialog answers 0 for such a case.
    if (choice.selected >= 0 && choice.selected < static_cast<int>(paths.size()))
        path = paths[static_cast<size_t>(choice.selected)];
    return 1;
}
