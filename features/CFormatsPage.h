// The formats page of the options sheet: the first day of the week, the date and time forms and the automatic
// weekend holidays. It keeps no members: the radio buttons are set from the settings when it opens and read
// when it applies.
#pragma once
#include "features/COptionsPageImpl.h"
#include "resources/resource.h"

class CFormatsPage : public COptionsPageImpl<CFormatsPage> {
public:
    enum { IDD = IDD_OPTIONS_FORMATS };

    BEGIN_MSG_MAP(CFormatsPage)
        COMMAND_RANGE_HANDLER(IDC_OPTIONS_DATE_LONG, IDC_OPTIONS_WEEK_MONDAY, OnRadioCommand)
        COMMAND_RANGE_HANDLER(IDC_OPTIONS_HOLIDAYS_SAT_SUN, IDC_OPTIONS_HOLIDAYS_NONE, OnRadioCommand)
        CHAIN_MSG_MAP(COptionsPageImpl<CFormatsPage>)
    END_MSG_MAP()

    void OnOpening();
    void WriteOptions();

private:
    LRESULT OnRadioCommand(kit::Msg& m);
    bool IsChecked(int id) const;
};
