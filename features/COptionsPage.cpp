/*
 * Loads the general settings into members before the controls are filled, and writes them back on
 * apply. The automatic save is stored as one number, minutes or 0 for off, and split here into a
 * check box and a minutes field. The minutes controls follow the check box.
 */
#include "features/COptionsPage.h"
#include <map>
#include "core/Language.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "kit/ComboBox.h"
#include "kit/UpDown.h"

namespace {
constexpr int kMinutesMost = 100;
constexpr int kMinutesTextMost = 3;
} // namespace

void COptionsPage::OnOpening()
{
    int minutes = Options::GetAutoSave();
    autoSaveOn = minutes > 0 ? 1 : 0;
    // Switched off, the minutes offered when it is switched on again are the usual ones.
    autoSaveMinutes = minutes > 0 ? minutes : Options::GetDefaultAutoSave();
    openRecent = Options::GetOpenRecentOnStartup();
    promptCompleting = Options::GetPromptForCompletingCategory();
    minimizeToTray = Options::GetMinimizeToTrayIcon();
    saveOnFocusLost = Options::GetSaveOnFocusLost();
    uiLanguage = Options::GetUiLanguage();

    ::SendDlgItemMessageW(m_hWnd, IDC_OPTIONS_AUTOSAVE_MINUTES, EM_SETLIMITTEXT, kMinutesTextMost, 0);
    kit::UpDown(Item(IDC_OPTIONS_AUTOSAVE_SPIN)).SetRange(1, kMinutesMost);
    EnableMinutes();
    FillLanguages();
}

void COptionsPage::FillLanguages()
{
    kit::ComboBox box(Item(IDC_OPTIONS_LANGUAGE));
    box.ResetContent();
    std::map<WORD, EString> languages;
    Language::GetAvailableLanguages(languages);
    // The box sorts the languages by name; the automatic choice goes above them all.
    for (const auto& language : languages)
        box.AddString(language.second, language.first);
    // Item data 0 matches a uiLanguage of 0, so a stored 0 selects this entry.
    box.InsertString(0, Resource::Translate(L"AUTOMATIC"), 0);
}

void COptionsPage::EnableMinutes()
{
    for (int id : {IDC_OPTIONS_AUTOSAVE_MINUTES, IDC_OPTIONS_AUTOSAVE_UNIT, IDC_OPTIONS_AUTOSAVE_SPIN})
        ::EnableWindow(Item(id), autoSaveOn ? TRUE : FALSE);
}

void COptionsPage::OnAutoSaveClicked()
{
    // Marked changed first; the read that follows only updates autoSaveOn so the minutes controls
    // can follow it.
    OnChanged();
    // Nothing on this page can fail to be read.
    DoDataExchange(true);
    EnableMinutes();
}

void COptionsPage::WriteOptions()
{
    Options::SetOpenRecentOnStartup(openRecent);
    Options::SetPromptForCompletingCategory(promptCompleting);
    Options::SetUiLanguage(uiLanguage);
    Options::SetMinimizeToTrayIcon(minimizeToTray);
    Options::SetSaveOnFocusLost(saveOnFocusLost);
    // The minutes are kept as a double and cut to an int here: 7.5 is stored as 7, and an
    // unchecked box stores 0 whatever the field holds.
    Options::SetAutoSave(autoSaveOn ? static_cast<int>(autoSaveMinutes) : 0);
}
