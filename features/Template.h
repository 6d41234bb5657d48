// New-document templates: plan documents a new document can start from. Their folder is "Templates", their
// pattern "*.qrv", and a template is shown by the title of its document properties.
#pragma once
#include <functional>
#include <vector>
#include "features/CustomFiles.h"

class Template : public TemplateBase {
public:
    // The title in the template's document properties; the file title when it has none or cannot be read.
    EString GetDisplayName(const EString& path) override;
    // Writes the name as the title of the template's properties and saves the template; answers the unchanged
    // path ("" for an empty name). Load and save errors are raised to the caller.
    EString Rename(const EString& path, const EString& newName) override;
    EString GetFolderName() override { return L"Templates"; }
    void GetPatterns(std::vector<EString>& list) override;
};

// What the new-document templates dialog is given and, after OK, answers.
struct TemplateChoice {
    std::vector<EString> names;  // display names of the listed templates
    int selected = -1;           // out: the chosen position; -1 for a blank document
};
// Runs the templates dialog modally, owned by owner; answers IDOK or IDCANCEL.
using TemplatesDialogRunner = std::function<INT_PTR(HWND owner, TemplateChoice& choice)>;
// The dialog ChooseNewDocumentTemplate runs. Without one every new document starts blank (as if OK was pressed
// with nothing selected). Answers the previous one.
TemplatesDialogRunner SetTemplatesDialogRunner(TemplatesDialogRunner runner);

// Lets the user pick the template of a new document. 1 after OK, with path the chosen template, or empty for a
// blank document; 0 when the user cancelled (path empty).
int ChooseNewDocumentTemplate(EString& path);
