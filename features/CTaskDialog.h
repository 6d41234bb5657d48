// One task, new or stored: name, category, description, estimation, priority, deadline, status, recurrence and
// reminder. The caller fills the members, runs it and reads them back after OK; the dialog never changes the
// plan itself.
//
//     CTaskDialog dialog(0);                             // a new task (1: a stored one)
//     dialog.deadline = ...; dialog.estimation = 2; dialog.categoryId = current;
//     dialog.categoryName = [&](int id) { ...the category's name... };
//     if (dialog.DoModal(owner) == IDOK) store(dialog.name, ...);
//     // dialog.repeatNew: the user asked for one more new task
//
// A text it is given (a long description from a dropped mail) is shown and stored whole; only what the user adds
// is limited, and a text that reaches its limit beeps.
#pragma once
#include <windows.h>
#include <functional>
#include <optional>
#include <string>
#include "core/DateTime.h"
#include "core/EString.h"
#include "features/CDescriptionEdit.h"
#include "model/RecurrenceInfo.h"
#include "model/ReminderInfo.h"
#include "resources/resource.h"
#include "ui/CQuorDialogImpl.h"

class CTaskDialog : public CQuorDialogImpl<CTaskDialog> {
public:
    enum { IDD = IDD_TASK };
    static constexpr int kMaxName = 200;
    static constexpr int kMaxDescription = 9000;
    static constexpr double kMaxEstimation = 1000;
    // One step of the estimation's arrows, in hours.
    static constexpr double kEstimationStep = 0.5;

    // editing 1: a stored task; 0: a new one.
    explicit CTaskDialog(int editing);
    const wchar_t* GetDialogName() const override { return L"TaskCard"; }

    // ---- What the dialog edits ------------------------------------------------------------------------------
    const int editing;
    std::wstring name;
    std::wstring description;
    double estimation = 0;
    // 0 New, 1 In progress, 2 Completed.
    int status = 0;
    // 0 urgent and important .. 3 a future task.
    int importance = 0;
    DateTime deadline = DateTime::Now();
    int recurring = 0;
    // Kept while recurring is 0, so that checking the box again brings it back.
    RecurrenceInfo recurrence;
    int categoryId = 0;
    std::wstring categoryText;
    int reminderOn = 0;
    ReminderInfo reminder;
    // Set by the button for one more new task.
    int repeatNew = 0;

    // The name of a category (0: the whole plan) as the plan holds it; without it the category shows empty.
    std::function<EString(int categoryId)> categoryName;

    // ---- The estimation's arithmetic ------------------------------------------------------------------------
    // One step of the arrows (delta steps of half an hour); nothing below 0.
    static std::optional<double> StepEstimation(double current, int delta);

    BEGIN_MSG_MAP(CTaskDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_HANDLER(IDC_TASK_NAME, EN_CHANGE, OnNameChanged)
        COMMAND_HANDLER(IDC_TASK_NAME, EN_MAXTEXT, OnTextFull)
        COMMAND_HANDLER(IDC_TASK_DESCRIPTION, EN_MAXTEXT, OnTextFull)
        COMMAND_HANDLER(IDC_TASK_ESTIMATION, EN_KILLFOCUS, OnEstimationLeft)
        NOTIFY_HANDLER(IDC_TASK_ESTIMATION_SPIN, UDN_DELTAPOS, OnEstimationStep)
        NOTIFY_HANDLER(IDC_TASK_DEADLINE, DTN_DROPDOWN, OnDateDropDown)
        COMMAND_HANDLER(IDC_TASK_PATTERN, BN_CLICKED, OnPattern)
        COMMAND_HANDLER(IDC_TASK_RECURRING, BN_CLICKED, OnRecurringClicked)
        COMMAND_HANDLER(IDC_TASK_NEW, BN_CLICKED, OnNewPressed)
        COMMAND_HANDLER(IDC_TASK_BROWSE_CATEGORY, BN_CLICKED, OnBrowseCategory)
        COMMAND_HANDLER(IDC_TASK_REMINDER, BN_CLICKED, OnReminder)
        CHAIN_MSG_MAP(CQuorDialogImpl<CTaskDialog>)
    END_MSG_MAP()

    BEGIN_DDX_MAP(CTaskDialog)
        DDX_DATETIME(IDC_TASK_DEADLINE, deadline)
        DDX_TEXT_LEN(IDC_TASK_DESCRIPTION, description, kMaxDescription)
        DDX_TEXT_LEN(IDC_TASK_NAME, name, kMaxName)
        DDX_DOUBLE(IDC_TASK_ESTIMATION, estimation, 0, kMaxEstimation)
        DDX_COMBO_INDEX(IDC_TASK_PRIORITY, importance)
        DDX_COMBO_INDEX(IDC_TASK_STATUS, status)
        DDX_CHECK(IDC_TASK_RECURRING, recurring)
        DDX_TEXT(IDC_TASK_CATEGORY, categoryText)
    END_DDX_MAP()

    BEGIN_DLGRESIZE_MAP(CTaskDialog)
        DLGRESIZE_CONTROL(IDC_TASK_NAME, kit::kSizeX)
        DLGRESIZE_CONTROL(IDC_TASK_CATEGORY, kit::kSizeX)
        DLGRESIZE_CONTROL(IDC_TASK_DESCRIPTION, kit::kSizeX | kit::kSizeY)
        DLGRESIZE_CONTROL(IDC_TASK_BROWSE_CATEGORY, kit::kMoveX)
        DLGRESIZE_CONTROL(IDC_TASK_NEW, kit::kMoveX)
        DLGRESIZE_CONTROL(IDC_TASK_REMINDER, kit::kMoveX)
        DLGRESIZE_CONTROL(IDOK, kit::kMoveX)
        DLGRESIZE_CONTROL(IDCANCEL, kit::kMoveX)
        DLGRESIZE_CONTROL(IDC_TASK_FIELDS_BOX, kit::kMoveY)
        DLGRESIZE_CONTROL(IDC_TASK_ESTIMATION_LABEL, kit::kMoveY)
        DLGRESIZE_CONTROL(IDC_TASK_ESTIMATION, kit::kMoveY)
        DLGRESIZE_CONTROL(IDC_TASK_ESTIMATION_SPIN, kit::kMoveY)
        DLGRESIZE_CONTROL(IDC_TASK_PRIORITY_LABEL, kit::kMoveY)
        DLGRESIZE_CONTROL(IDC_TASK_PRIORITY, kit::kMoveY)
        DLGRESIZE_CONTROL(IDC_TASK_DEADLINE_LABEL, kit::kMoveY)
        DLGRESIZE_CONTROL(IDC_TASK_DEADLINE, kit::kMoveY)
        DLGRESIZE_CONTROL(IDC_TASK_STATUS_LABEL, kit::kMoveY)
        DLGRESIZE_CONTROL(IDC_TASK_STATUS, kit::kMoveY)
        DLGRESIZE_CONTROL(IDC_TASK_RECURRING, kit::kMoveY)
        DLGRESIZE_CONTROL(IDC_TASK_PATTERN, kit::kMoveY)
    END_DLGRESIZE_MAP()

    LRESULT OnInitDialog(kit::Msg& m);
    void OnNameChanged();
    void OnTextFull();
    void OnEstimationLeft();
    LRESULT OnEstimationStep(kit::Msg& m);
    LRESULT OnDateDropDown(kit::Msg& m);
    void OnPattern();
    void OnRecurringClicked();
    void OnNewPressed();
    void OnBrowseCategory();
    void OnReminder();
    // OK with a name of blanks only keeps the dialog open; the name is stored as typed.
    bool OnOKSaved();

    // The category's name into its field.
    void RefreshCategoryText();

private:
    void EnableOK();

    CDescriptionEdit m_nameEdit;
    CDescriptionEdit m_descriptionEdit;
    // OK was accepted: the modal loop ends.
    bool m_ending = false;
};
