// The general page of the options sheet: the user-interface language, what happens at start-up and on close,
// the completion question, and the automatic save.
#pragma once
#include "features/COptionsPageImpl.h"
#include "resources/resource.h"

class COptionsPage : public COptionsPageImpl<COptionsPage> {
public:
    enum { IDD = IDD_OPTIONS_GENERAL };

    BEGIN_MSG_MAP(COptionsPage)
        COMMAND_HANDLER(IDC_OPTIONS_RELOAD_RECENT, BN_CLICKED, OnChanged)
        COMMAND_HANDLER(IDC_OPTIONS_PROMPT_COMPLETING, BN_CLICKED, OnChanged)
        COMMAND_HANDLER(IDC_OPTIONS_MINIMIZE_TO_TRAY, BN_CLICKED, OnChanged)
        COMMAND_HANDLER(IDC_OPTIONS_SAVE_ON_FOCUS_LOST, BN_CLICKED, OnChanged)
        COMMAND_HANDLER(IDC_OPTIONS_AUTOSAVE, BN_CLICKED, OnAutoSaveClicked)
        COMMAND_HANDLER(IDC_OPTIONS_LANGUAGE, CBN_SELCHANGE, OnChanged)
        COMMAND_HANDLER(IDC_OPTIONS_AUTOSAVE_MINUTES, EN_CHANGE, OnChanged)
        COMMAND_HANDLER(IDC_OPTIONS_AUTOSAVE_MINUTES, EN_KILLFOCUS, OnMinutesLeft)
        CHAIN_MSG_MAP(COptionsPageImpl<COptionsPage>)
    END_MSG_MAP()

    BEGIN_DDX_MAP(COptionsPage)
        DDX_CHECK(IDC_OPTIONS_RELOAD_RECENT, openRecent)
        DDX_CHECK(IDC_OPTIONS_PROMPT_COMPLETING, promptCompleting)
        DDX_CHECK(IDC_OPTIONS_MINIMIZE_TO_TRAY, minimizeToTray)
        DDX_CHECK(IDC_OPTIONS_SAVE_ON_FOCUS_LOST, saveOnFocusLost)
        DDX_CHECK(IDC_OPTIONS_AUTOSAVE, autoSaveOn)
        DDX_DOUBLE(IDC_OPTIONS_AUTOSAVE_MINUTES, autoSaveMinutes, 1, 100)
        DDX_COMBO_ITEM_DATA(IDC_OPTIONS_LANGUAGE, uiLanguage)
    END_DDX_MAP()

    // The members from the settings; the controls' limits, range and language list.
    void OnOpening();
    void WriteOptions();

    int openRecent = 0;
    int promptCompleting = 0;
    int minimizeToTray = 0;
    int saveOnFocusLost = 0;
    int autoSaveOn = 0;
    double autoSaveMinutes = 0;
    // A primary language id; 0 follows the user's language.
    int uiLanguage = 0;

private:
    void OnAutoSaveClicked();
    void OnMinutesLeft() { TidyField(IDC_OPTIONS_AUTOSAVE_MINUTES); }
    void FillLanguages();
    void EnableMinutes();
};
