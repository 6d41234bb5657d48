// The list presentation of the daily plan. Until its rows are built it shows an empty report list and selects
// nothing.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "kit/WindowImpl.h"
#include "resources/resource.h"
#include "views/CDayManagerBase.h"
#include "views/DayControlEvents.h"

class CDayListCtrl : public kit::WindowImpl<CDayListCtrl> {
public:
    DECLARE_WND_SUPERCLASS(L"QuorDayList", WC_LISTVIEWW)
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LVS_REPORT | LVS_SHOWSELALWAYS;
    static constexpr DWORD kExStyle = 0;

    BEGIN_MSG_MAP(CDayListCtrl)
        CHAIN_MSG_MAP_MEMBER(events)
    END_MSG_MAP()

    DayControlEvents events;
};

class CListViewDay : public CDayManagerBase {
public:
    explicit CListViewDay(IDateSelector* selector = nullptr) { SetDateSelector(selector); }

    // The list (id IDC_DAY_LIST) in the owner's window.
    bool Create(ICreatableWindow* owner, const RECT& rect) override;
    HWND GetControlWindow() const override { return m_list.m_hWnd; }
    void GetSelectionRect(RECT& /*rect*/) override {}
    // The first check of the current entry follows a reload after the check's period.
    void Reload() override { StartCurrentEntryTimer(); }
    int GetSelectedCount() override { return 0; }
    void SelectEntry(int /*entryId*/) override {}
    int GetSelectedEntryId() override { return 0; }
    void GetSelectedEntryIds(std::vector<int>& /*ids*/) override {}
    int GetSelectedIndex() override { return -1; }
    void SelectIndex(int /*index*/) override {}
    void SelectAll() override {}
    void TrackDropPoint(int /*x*/, int /*y*/) override {}

private:
    CDayListCtrl m_list;
};
