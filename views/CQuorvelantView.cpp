#include "views/CQuorvelantView.h"
#include "core/Resource.h"

namespace {

struct ColumnInfo {
    int width;
    const wchar_t* headerKey;
};

const ColumnInfo kColumns[] = {
    {260, UI_KEY(L"TASK_NAME")},  {70, UI_KEY(L"ESTIMATION")},         {70, UI_KEY(L"REALY_SPENT")},
    {70, UI_KEY(L"PLANNED")},     {70, UI_KEY(L"ORIGINAL_ESTIMATION")}, {70, UI_KEY(L"Priority")},
    {100, UI_KEY(L"DEADLINE")},   {80, UI_KEY(L"COMPLETION_STATUS")},   {80, UI_KEY(L"CATEGORY_COLUMN")},
};

} // namespace

LRESULT CQuorvelantView::OnCreate(kit::Msg& m)
{
    Post(UM_INITIAL_UPDATE);
    m.handled = false;
    return 0;
}

LRESULT CQuorvelantView::OnInitialUpdate(kit::Msg&)
{
    int index = 0;
    for (const ColumnInfo& column : kColumns) {
        EString header = Resource::Translate(column.headerKey);
        LVCOLUMNW info{};
        info.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        info.fmt = LVCFMT_LEFT;
        info.cx = column.width;
        info.pszText = &header[0];
        info.iSubItem = index;
        Send(LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
        ++index;
    }
    return 0;
}

BOOL CQuorvelantView::PreTranslateMessage(MSG* /*msg*/)
{
    return FALSE;
}

void CQuorvelantView::OnUpdate(ISubject* subject, int hint)
{
    CViewBase::OnUpdate(subject, hint);
}
