// The templates page of the options sheet: the programs that edit report stylesheets and scripts.
#pragma once
#include "core/EString.h"
#include "features/COptionsPageImpl.h"
#include "resources/resource.h"

class CTemplateOptionsPage : public COptionsPageImpl<CTemplateOptionsPage> {
public:
    enum { IDD = IDD_OPTIONS_TEMPLATES };

    BEGIN_MSG_MAP(CTemplateOptionsPage)
        COMMAND_HANDLER(IDC_OPTIONS_REPORT_EDITOR, EN_CHANGE, OnChanged)
        COMMAND_HANDLER(IDC_OPTIONS_SCRIPT_EDITOR, EN_CHANGE, OnChanged)
        COMMAND_HANDLER(IDC_OPTIONS_BROWSE_REPORT_EDITOR, BN_CLICKED, OnBrowseReportEditor)
        COMMAND_HANDLER(IDC_OPTIONS_BROWSE_SCRIPT_EDITOR, BN_CLICKED, OnBrowseScriptEditor)
        CHAIN_MSG_MAP(COptionsPageImpl<CTemplateOptionsPage>)
    END_MSG_MAP()

    BEGIN_DDX_MAP(CTemplateOptionsPage)
        DDX_TEXT_LEN(IDC_OPTIONS_REPORT_EDITOR, reportEditor, MAX_PATH)
        DDX_TEXT_LEN(IDC_OPTIONS_SCRIPT_EDITOR, scriptEditor, MAX_PATH)
    END_DDX_MAP()

    void OnOpening();
    void WriteOptions();

    EString reportEditor;
    EString scriptEditor;

private:
    void OnBrowseReportEditor() { Browse(IDC_OPTIONS_REPORT_EDITOR, reportEditor); }
    void OnBrowseScriptEditor() { Browse(IDC_OPTIONS_SCRIPT_EDITOR, scriptEditor); }
    // A chosen program goes into its own field only; the other keeps what the user typed.
    void Browse(UINT field, EString& editor);
};
