// The list presentation of the daily plan: one report row per plan entry of the shown day, with an icon of its
// progress, a check box for its completed flag and six columns (name, start, end, hours, priority, comments),
// sorted by a column the user chooses by clicking its header (kept in "SortField1" and "SortDirection1").
//
// Ticking or unticking a row's check box completes or reopens its entry. The list reloads when the entry
// changes, so the toggle is posted to the list and runs after the notification that asked for it.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <map>
#include <vector>
#include "kit/ImageList.h"
#include "kit/PrivateMessages.h"
#include "kit/WindowImpl.h"
#include "resources/resource.h"
#include "ui/CYellowTip.h"
#include "views/CDayManagerBase.h"
#include "views/DayControlEvents.h"
#include "views/DayListRules.h"

class CListViewDay;

class CDayListCtrl : public kit::WindowImpl<CDayListCtrl> {
public:
    DECLARE_WND_SUPERCLASS(L"QuorDayList", WC_LISTVIEWW)
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LVS_REPORT | LVS_SHOWSELALWAYS;
    static constexpr DWORD kExStyle = 0;
    // Posted to the list by its presentation: toggle the completed flag of the entry in wParam.
    static constexpr UINT kToggleEntry = WM_APP + 1;

    BEGIN_MSG_MAP(CDayListCtrl)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(UM_TIP_TEXT, OnTipText)
        MESSAGE_HANDLER(kToggleEntry, OnToggleEntry)
        CHAIN_MSG_MAP_MEMBER(events)
    END_MSG_MAP()

    LRESULT OnMouseMove(kit::Msg& m);
    LRESULT OnTipText(kit::Msg& m);
    LRESULT OnToggleEntry(kit::Msg& m);

    DayControlEvents events;
    CYellowTip tip{true, false, false};
    CListViewDay* presentation = nullptr;
};

class CListViewDay : public CDayManagerBase {
public:
    // The widths of the six columns, in pixels, and their header keys.
    struct ColumnInfo {
        int width;
        const wchar_t* key;
    };
    static const ColumnInfo kColumns[DayListRules::ColumnCount];
    // The registry name of the column widths.
    static constexpr const wchar_t* kWidthsName = L"PlanEntriesList";
    // The option index of the sort column and direction.
    static constexpr int kSortOptionIndex = 1;

    explicit CListViewDay(IDateSelector* selector = nullptr);
    ~CListViewDay() override;

    // The list (id IDC_DAY_LIST) in the owner's window, with its images, columns and stored widths.
    bool Create(ICreatableWindow* owner, const RECT& rect) override;
    HWND GetControlWindow() const override { return m_list.m_hWnd; }
    void GetSelectionRect(RECT& rect) override;
    // The rows of the shown day, sorted; the row selected before (or the entry waiting to be selected) is selected
    // again.
    void Reload() override;
    // The row icons follow the time of day.
    void Refresh() override;
    int GetSelectedCount() override;
    void SelectEntry(int entryId) override;
    int GetSelectedEntryId() override;
    void GetSelectedEntryIds(std::vector<int>& ids) override;
    int GetSelectedIndex() override;
    void SelectIndex(int index) override;
    void SelectAll() override;
    void TrackDropPoint(int x, int y) override;

    // Sorts by the column (a click on the sort column turns the direction) and stores the choice.
    void OnColumnClicked(int column);
    void Sort();
    int GetSortColumn() const { return m_sortColumn; }
    int GetSortDirection() const { return m_sortDirection; }
    bool IsFilling() const { return m_filling != 0; }
    // The image lists: 0 row icons, 1 check boxes, 2 header arrows.
    HIMAGELIST GetImageList(int which) const { return m_images[which]; }
    CDayListCtrl& GetList() { return m_list; }

    // The tip asks for its text: the description of the task of the row under its anchor.
    void UpdateTipText();

    BEGIN_MSG_MAP(CListViewDay)
        NOTIFY_HANDLER(IDC_DAY_LIST, NM_DBLCLK, OnDoubleClick)
        NOTIFY_HANDLER(IDC_DAY_LIST, LVN_ITEMCHANGED, OnItemChanged)
        NOTIFY_HANDLER(IDC_DAY_LIST, LVN_COLUMNCLICK, OnColumnClick)
        NOTIFY_HANDLER(IDC_DAY_LIST, LVN_KEYDOWN, OnKeyDown)
        NOTIFY_HANDLER(IDC_DAY_LIST, LVN_BEGINDRAG, OnBeginDrag)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        MESSAGE_HANDLER(UM_TIP_TEXT, OnTipText)
    END_MSG_MAP()

    LRESULT OnDoubleClick(kit::Msg& m);
    LRESULT OnItemChanged(kit::Msg& m);
    LRESULT OnColumnClick(kit::Msg& m);
    LRESULT OnKeyDown(kit::Msg& m);
    LRESULT OnBeginDrag(kit::Msg& m);
    LRESULT OnDestroy(kit::Msg& m);
    LRESULT OnTipText(kit::Msg& m);

private:
    void AddRow(const TaskPlanEntry& entry, double day);
    void ShowSortArrow();
    // The entries of the shown day by ID; empty without a document.
    std::map<int, TaskPlanEntry> ReadDay();
    void SelectRow(int row);

    kit::ImageList m_images[3];
    CDayListCtrl m_list;
    // 1 ascending, 0 descending.
    int m_sortDirection = 1;
    int m_sortColumn = DayListRules::Start;
    int m_filling = 0;
};
