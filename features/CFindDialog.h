// The modeless find window: the text to find, whole word, match case, regular expression and the direction.
// "Find Next" asks the document to search (IFindTarget); Cancel hides the window and keeps what was typed for
// the next time it is shown.
//
//     CFindDialog find;                      // lives as long as its document
//     find.SetDocument(&document);
//     if (!find.IsWindow()) {
//         find.Create(mainWindow);           // once; afterwards only shown and hidden
//         document.SetFindDialog(find, &find);   // its keys (Tab, Enter, Esc) come through the document
//     }
//     find.ShowWindow(SW_SHOW); find.SetFocus();
#pragma once
#include <windows.h>
#include "core/EString.h"
#include "features/IFindTarget.h"
#include "resources/resource.h"
#include "ui/CQuorDialogImpl.h"

class CFindDialog : public CQuorDialogImpl<CFindDialog> {
public:
    enum { IDD = IDD_FIND };
    static constexpr int kMaxSearchText = 200;

    const wchar_t* GetDialogName() const override { return L"FindDialog"; }

    void SetDocument(IFindTarget* target) { document = target; }
    IFindTarget* GetDocument() const { return document; }

    BEGIN_MSG_MAP(CFindDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_HANDLER(IDC_FIND_WHAT, EN_CHANGE, OnTextChanged)
        COMMAND_HANDLER(IDC_FIND_NEXT, BN_CLICKED, OnFindNext)
        CHAIN_MSG_MAP(CQuorDialogImpl<CFindDialog>)
    END_MSG_MAP()

    BEGIN_DDX_MAP(CFindDialog)
        DDX_TEXT_LEN(IDC_FIND_WHAT, searchText, kMaxSearchText)
        DDX_CHECK(IDC_FIND_MATCH_CASE, matchCase)
        DDX_CHECK(IDC_FIND_WHOLE_WORD, wholeWord)
        DDX_CHECK(IDC_FIND_REGULAR_EXPRESSION, regularExpression)
        DDX_CHECK(IDC_FIND_DOWN, down)
        DDX_CHECK(IDC_FIND_UP, up)
    END_DDX_MAP()

    LRESULT OnInitDialog(kit::Msg& m);
    void OnTextChanged();
    void OnFindNext();
    // Enter with nothing to find (the default button disabled) reaches the dialog as OK: the window stays.
    bool OnOKSaved() { return false; }

    EString searchText;
    int matchCase = 0;
    int wholeWord = 0;
    int regularExpression = 0;
    int down = 1;
    int up = 0;

private:
    void EnableFindNext();

    IFindTarget* document = nullptr;
};
