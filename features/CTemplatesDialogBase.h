// The base of the two dialogs that pick one file of a set by its name: the reports dialog and the new-document
// templates dialog. The names are shown sorted, each row holding the name's position in the given list as its
// item data; OK, enabled while a row is selected, answers that position. A double click acts as OK.
//
//     class CTemplatesDialog : public CTemplatesDialogBase<CTemplatesDialog> { ... };
//     CTemplatesDialog dialog(names);
//     if (dialog.DoModal(owner) == IDOK) use(dialog.GetChosen());
//
// Neither dialog goes back to a stored place when it opens; both write theirs when they close, under the
// reports dialog's name.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <vector>
#include "core/EString.h"
#include "features/FileListView.h"
#include "kit/ListView.h"
#include "kit/Resources.h"
#include "resources/resource.h"
#include "ui/CQuorDialogImpl.h"

template <class T>
class CTemplatesDialogBase : public CQuorDialogImpl<T> {
public:
    explicit CTemplatesDialogBase(std::vector<EString> names) : m_names(std::move(names)) {}
    virtual ~CTemplatesDialogBase() = default;

    BEGIN_MSG_MAP(CTemplatesDialogBase)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        NOTIFY_HANDLER(IDC_FILE_LIST, LVN_ITEMCHANGED, OnItemChanged)
        NOTIFY_HANDLER(IDC_FILE_LIST, NM_DBLCLK, OnDoubleClick)
        CHAIN_MSG_MAP(CQuorDialogImpl<T>)
    END_MSG_MAP()

    const wchar_t* GetDialogName() const override { return L"ReportsDialog"; }
    bool IsRestorePlacementEnabled() const override { return false; }
    virtual int GetIconId() = 0;
    // OK is enabled while a row is selected.
    virtual void UpdateOkButton() { ::EnableWindow(::GetDlgItem(this->m_hWnd, IDOK), m_selectedRow >= 0); }

    // After OK: the chosen name's position in the given list; -1 before.
    int GetChosen() const { return m_chosen; }
    int GetSelectedRow() const { return m_selectedRow; }

    bool OnOKSaved()
    {
        if (m_selectedRow < 0)
            return false;
        LPARAM data = kit::ListView(::GetDlgItem(this->m_hWnd, IDC_FILE_LIST)).ItemData(m_selectedRow);
        if (data < 0 || data >= static_cast<LPARAM>(m_names.size()))
            return false;
        m_chosen = static_cast<int>(data);
        return true;
    }

protected:
    LRESULT OnInitDialog(kit::Msg& m)
    {
        kit::ListView list(::GetDlgItem(this->m_hWnd, IDC_FILE_LIST));
        // The list owns its image list (it is not shared), so it goes with the control.
        HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR8 | ILC_MASK, 1, 4);
        if (images) {
            ImageList_SetBkColor(images, CLR_NONE);
            // The list keeps a copy of the icon.
            if (HICON icon = kit::LoadIconResource(GetIconId())) {
                ImageList_ReplaceIcon(images, -1, icon);
                ::DestroyIcon(icon);
            }
            list.SetImageList(images, LVSIL_SMALL);
        }
        list.SetColumnWidth(0, 1000);
        FillFileListView(list, m_names);
        m_selectedRow = list.FirstSelected().value_or(-1);
        static_cast<T*>(this)->UpdateOkButton();
        m.handled = false;
        return TRUE;
    }

    LRESULT OnItemChanged(kit::Msg& m)
    {
        const auto* change = m.Notify<NMLISTVIEW>();
        if (!(change->uChanged & LVIF_STATE) || !((change->uOldState ^ change->uNewState) & LVIS_SELECTED))
            return 0;
        if (change->uNewState & LVIS_SELECTED)
            m_selectedRow = change->iItem;
        else if (change->iItem == m_selectedRow || change->iItem < 0)
            m_selectedRow = -1;
        static_cast<T*>(this)->OnSelectionChanged(change->iItem, (change->uNewState & LVIS_SELECTED) != 0);
        static_cast<T*>(this)->UpdateOkButton();
        return 0;
    }

    // What a dialog does when a row gains or loses the selection, before OK is enabled anew.
    void OnSelectionChanged(int /*row*/, bool /*selected*/) {}

    LRESULT OnDoubleClick(kit::Msg&)
    {
        HWND ok = ::GetDlgItem(this->m_hWnd, IDOK);
        if (::IsWindowEnabled(ok))
            ::PostMessageW(this->m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
        return 0;
    }

    std::vector<EString> m_names;
    int m_selectedRow = -1;
    int m_chosen = -1;
};
