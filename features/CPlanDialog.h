// The plan-entry window: modeless, made once by the daily plan for its window and afterwards shown for each new or
// edited entry. The owner fills the members and calls Show; on OK the window reads its controls into the members
// and posts UM_PLAN_ENTRY_ADDED (a new entry) or UM_PLAN_ENTRY_EDITED (an edited one) to the owner, which reads
// them. Cancel, Esc and the close box only hide it.
//
//     CPlanDialog plan;                          // a member of the owner
//     plan.Create(ownerWindow);                  // once, hidden
//     plan.SetOwner(ownerWindow);
//     plan.SetTasks(tasks);
//     plan.SetEditing(0);                        // a new entry
//     plan.taskId = ...; plan.start = plan.finish = ...; plan.duration = -1;
//     plan.Show();
//
// The times follow each other: a finish comes from start and duration, a duration from start and finish. For a
// new entry, choosing the task gives its colour and the hours it has left.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>
#include "core/DateTime.h"
#include "features/CDescriptionEdit.h"
#include "model/TaskCard.h"
#include "resources/resource.h"
#include "ui/CQuorDialogImpl.h"

class CPlanDialog : public CQuorDialogImpl<CPlanDialog> {
public:
    enum { IDD = IDD_PLAN_ENTRY };
    static constexpr int kMaxComments = 9000;
    static constexpr int kDurationTextLimit = 5;
    static constexpr double kMaxDuration = 24.0;
    // One step of the duration's arrows, in hours.
    static constexpr double kDurationStep = 0.5;

    CPlanDialog() = default;
    ~CPlanDialog() override;
    CPlanDialog(const CPlanDialog&) = delete;
    CPlanDialog& operator=(const CPlanDialog&) = delete;

    const wchar_t* GetDialogName() const override { return L"PlanEntryDialog"; }

    void SetOwner(HWND window) { owner = window; }
    void SetTasks(const std::vector<TaskCard>& given) { tasks = given; }
    void SetEditing(int flag) { editing = flag; }
    // Fills the window from the members (see the steps in the source) and shows it with the comments focused.
    void Show();
    // Hides the window without a result.
    void Hide();

    // ---- What the window edits ------------------------------------------------------------------------------
    std::vector<TaskCard> tasks;
    // 1: an existing entry (entryId) is edited; 0: a new one is made.
    int editing = 1;
    HWND owner = nullptr;
    int taskId = 0;
    int entryId = 0;
    // Hours; -1 when Show is to take it from start and finish.
    double duration = 0;
    // Times of day.
    DateTime start = DateTime::Now();
    DateTime finish = DateTime::Now();
    std::wstring comments;
    int completed = 0;
    int fixedTime = 0;
    int daily = 0;
    COLORREF colour = 0xFFFFFF;

    BEGIN_MSG_MAP(CPlanDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        MESSAGE_HANDLER(WM_CTLCOLORSTATIC, OnCtlColorStatic)
        COMMAND_HANDLER(IDC_PLAN_TASK, CBN_SELCHANGE, OnTaskSelected)
        COMMAND_HANDLER(IDC_PLAN_START, EN_KILLFOCUS, OnStartLeft)
        COMMAND_HANDLER(IDC_PLAN_FINISH, EN_KILLFOCUS, OnFinishLeft)
        COMMAND_HANDLER(IDC_PLAN_DURATION, EN_KILLFOCUS, OnDurationLeft)
        COMMAND_HANDLER(IDC_PLAN_COLOR, EN_KILLFOCUS, OnColourLeft)
        COMMAND_HANDLER(IDC_PLAN_START_NOW, BN_CLICKED, OnStartNow)
        COMMAND_HANDLER(IDC_PLAN_FINISH_NOW, BN_CLICKED, OnFinishNow)
        COMMAND_HANDLER(IDC_PLAN_SWATCH, STN_CLICKED, OnSwatchClicked)
        NOTIFY_HANDLER(IDC_PLAN_DURATION_SPIN, UDN_DELTAPOS, OnDurationStep)
        COMMAND_HANDLER(IDOK, BN_CLICKED, OnOKPressed)
        CHAIN_MSG_MAP(CQuorDialogImpl<CPlanDialog>)
    END_MSG_MAP()

    BEGIN_DDX_MAP(CPlanDialog)
        DDX_COMBO_ITEM_DATA(IDC_PLAN_TASK, taskId)
        DDX_ENTRY(IDC_PLAN_DURATION, DDX_Duration(IDC_PLAN_DURATION, save))
        DDX_TIME_TEXT(IDC_PLAN_START, start, true)
        DDX_TIME_TEXT(IDC_PLAN_FINISH, finish, true)
        DDX_TEXT_LEN(IDC_PLAN_COMMENTS, comments, kMaxComments)
        DDX_CHECK(IDC_PLAN_COMPLETED, completed)
        DDX_CHECK(IDC_PLAN_DAILY, daily)
        DDX_CHECK(IDC_PLAN_FIXED_TIME, fixedTime)
        DDX_COLOR(IDC_PLAN_COLOR, colour)
    END_DDX_MAP()

    BEGIN_DLGRESIZE_MAP(CPlanDialog)
        DLGRESIZE_CONTROL(IDC_PLAN_TASK, kit::kSizeX)
        DLGRESIZE_CONTROL(IDC_PLAN_COMMENTS, kit::kSizeX | kit::kSizeY)
        DLGRESIZE_CONTROL(IDOK, kit::kMoveX | kit::kMoveY)
        DLGRESIZE_CONTROL(IDCANCEL, kit::kMoveX | kit::kMoveY)
    END_DLGRESIZE_MAP()

    LRESULT OnInitDialog(kit::Msg& m);
    LRESULT OnCtlColorStatic(kit::Msg& m);
    void OnTaskSelected() { OnTaskChanged(); }
    void OnStartLeft();
    void OnFinishLeft();
    void OnDurationLeft();
    void OnColourLeft();
    void OnStartNow() { PutNow(IDC_PLAN_START); }
    void OnFinishNow() { PutNow(IDC_PLAN_FINISH); }
    void OnSwatchClicked();
    LRESULT OnDurationStep(kit::Msg& m);
    LRESULT OnOKPressed(kit::Msg& m);
    // The controls were read: the owner learns of the entry.
    bool OnOKSaved();

    // The task chosen: its recurrence, and for a new entry its colour and the hours it has left; then the
    // controls show it.
    void OnTaskChanged();

    // The duration with up to two decimals (the precision of a duration taken from two times), 0..24; what it
    // cannot take is kept and refused as DDX_Double does.
    bool DDX_Duration(UINT id, bool save);

    // Runs when OK has read the controls, before the owner is told.
    std::function<void()> onAccepted;
    // The colour chooser; tests answer it. True when a colour was chosen.
    std::function<bool(HWND owner, COLORREF& colour)> chooseColour;

    HBRUSH GetSwatchBrush() const { return m_brush; }

private:
    // finish from start and duration; then duration from the two.
    void FinishFromDuration();
    void DurationFromTimes();
    void RebuildBrush();
    void PutNow(int editId);
    const TaskCard* FindTask(int id) const;

    HBRUSH m_brush = nullptr;
    CDescriptionEdit m_comments;
};
