// Making a report: the stylesheet, the category it covers, the week and the output file. The category and
// period controls are offered as the chosen stylesheet takes them; OK is enabled with a stylesheet and an output
// path. The weeks list the custom weeks of this run first (newest first), then this week, last week, two weeks
// ago and "Custom week...", which asks for a period; a custom week entered in a dialog the user cancels is
// forgotten again.
//
//     CReportsDialog dialog(names, features);
//     dialog.outputPath = GetDefaultReportPath();  dialog.categoryId = current;
//     dialog.categoryName = [&](int id) { return ...the category's name...; };
//     if (dialog.DoModal(owner) == IDOK) make(paths[dialog.GetChosen()], dialog.outputPath, dialog.categoryId,
//                                             dialog.periodStart, dialog.periodEnd);
#pragma once
#include <functional>
#include <vector>
#include "features/CTemplatesDialogBase.h"
#include "features/Feature.h"
#include "model/ReportWeekList.h"

class CReportsDialog : public CTemplatesDialogBase<CReportsDialog> {
public:
    enum { IDD = IDD_REPORTS };
    // Room of the output path.
    static constexpr size_t kOutputPathLength = 250;

    CReportsDialog(std::vector<EString> names, std::vector<Feature> features)
        : CTemplatesDialogBase(std::move(names)), m_features(std::move(features))
    {
    }

    BEGIN_MSG_MAP(CReportsDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_HANDLER(IDC_REPORT_OUTPUT, EN_CHANGE, OnOutputChanged)
        COMMAND_ID_HANDLER(IDC_REPORT_BROWSE_OUTPUT, OnBrowseOutput)
        COMMAND_ID_HANDLER(IDC_REPORT_BROWSE_CATEGORY, OnBrowseCategory)
        COMMAND_HANDLER(IDC_REPORT_PERIOD, CBN_SELCHANGE, OnPeriodChanged)
        CHAIN_MSG_MAP(CTemplatesDialogBase<CReportsDialog>)
    END_MSG_MAP()

    BEGIN_DDX_MAP(CReportsDialog)
        DDX_TEXT_LEN(IDC_REPORT_OUTPUT, outputPath, kOutputPathLength)
        DDX_TEXT(IDC_REPORT_CATEGORY, categoryText)
        DDX_COMBO_INDEX(IDC_REPORT_PERIOD, periodIndex)
    END_DDX_MAP()

    BEGIN_DLGRESIZE_MAP(CReportsDialog)
        DLGRESIZE_CONTROL(IDC_FILE_LIST, kit::kSizeX | kit::kSizeY)
        DLGRESIZE_CONTROL(IDC_REPORT_CATEGORY_LABEL, kit::kMoveY)
        DLGRESIZE_CONTROL(IDC_REPORT_CATEGORY, kit::kSizeX | kit::kMoveY)
        DLGRESIZE_CONTROL(IDC_REPORT_BROWSE_CATEGORY, kit::kMoveX | kit::kMoveY)
        DLGRESIZE_CONTROL(IDC_REPORT_PERIOD_LABEL, kit::kMoveY)
        DLGRESIZE_CONTROL(IDC_REPORT_PERIOD, kit::kMoveY)
        DLGRESIZE_CONTROL(IDC_REPORT_OUTPUT_LABEL, kit::kMoveY)
        DLGRESIZE_CONTROL(IDC_REPORT_OUTPUT, kit::kSizeX | kit::kMoveY)
        DLGRESIZE_CONTROL(IDC_REPORT_BROWSE_OUTPUT, kit::kMoveX | kit::kMoveY)
        DLGRESIZE_CONTROL(IDOK, kit::kMoveX | kit::kMoveY)
        DLGRESIZE_CONTROL(IDCANCEL, kit::kMoveX | kit::kMoveY)
    END_DLGRESIZE_MAP()

    int GetIconId() override { return IDI_REPORT_FILE; }
    // OK needs a stylesheet and an output path.
    void UpdateOkButton() override;
    void OnSelectionChanged(int row, bool selected);
    // The period of the chosen week; the weeks entered here stay for the rest of the run.
    bool OnOKSaved();

    // The name of a category of the open document; without it no category name is shown.
    std::function<EString(int categoryId)> categoryName;
    int categoryId = 0;
    EString categoryText;
    int periodIndex = 0;
    double periodStart = 0;
    double periodEnd = 0;
    EString outputPath;

private:
    LRESULT OnInitDialog(kit::Msg& m);
    void OnOutputChanged();
    void OnBrowseOutput();
    void OnBrowseCategory();
    void OnPeriodChanged();
    void RefreshCategoryText();
    void EnableFeatureControls(bool category, bool period);

    std::vector<Feature> m_features;
    ReportWeekList m_weeks;
    bool m_inPeriodChange = false;
};
