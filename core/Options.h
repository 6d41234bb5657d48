// The user's settings in the per-user registry. Every value is read afresh on each use and answers its built-in
// default when it is missing or unreadable; nothing is cached. This is the one place that knows the key path,
// the value names, their types, defaults and special encodings.
#pragma once
#include <windows.h>
#include "core/EString.h"

class Options {
public:
    virtual ~Options() = 0;

    // "Software\Quorvelant\Quorvelant" joined with subKey.
    static EString GetKeyPath(const wchar_t* subKey);

    // Values of the "Options" sub-key. Reads answer the default when the key, the value or the right type is
    // missing; writes that cannot open or create the key are dropped silently.
    static int GetDword(const wchar_t* name, int defaultValue);
    static void SetDword(const wchar_t* name, int value);
    static EString GetString(const wchar_t* name, const wchar_t* defaultValue);
    static void SetString(const wchar_t* name, const wchar_t* text);

    // Numbers under any sub-key of the program's key (window placements, column widths).
    static int GetKeyDword(const wchar_t* subKey, const wchar_t* name, int defaultValue);
    static void SetKeyDword(const wchar_t* subKey, const wchar_t* name, int value);

    // name followed by index in decimal ("SortField1").
    static EString MakeIndexedName(const wchar_t* name, int index);

    static int GetDefaultAutoSave() { return 10; }
    static int GetRegularHoursScale() { return 1000; }

    // Minutes between automatic saves; 0 or less: none.
    static int GetAutoSave();
    static void SetAutoSave(int minutes);
    static int GetAllowSimultaneous();
    static void SetAllowSimultaneous(int value);
    static int GetAlignToGridMinutes();
    static void SetAlignToGridMinutes(int minutes);
    // The remembered password of the online login, in its protected stored form.
    static EString GetCustomToolBarButtons();
    static void SetCustomToolBarButtons(const wchar_t* text);
    static int GetDateFilterOnCalendar();
    static void SetDateFilterOnCalendar(int value);
    static EString GetDayBegin();
    static void SetDayBegin(const wchar_t* time);
    static int GetDayLayoutInterval();
    static void SetDayLayoutInterval(int value);
    static int GetDeadlinePeriod();
    static void SetDeadlinePeriod(int days);
    static int GetDeadlineFilterField();
    static void SetDeadlineFilterField(int value);
    static int GetFilterField();
    static void SetFilterField(int value);
    static int GetImportSchedules();
    static void SetImportSchedules(int value);
    static int GetIsAutoSatSun();
    static void SetIsAutoSatSun(int value);
    static int GetIsLongDateFormat();
    static void SetIsLongDateFormat(int value);
    static int GetLayoutDays();
    static void SetLayoutDays(int days);
    // Hours of task work per day; stored as the bits of a 32-bit float.
    static float GetLoadFactor();
    static void SetLoadFactor(float hours);
    // Always 1; the stored value is never read.
    static int GetLowPriorityTasks();
    static void SetLowPriorityTasks(int value);
    static int GetMinimizeToTrayIcon();
    static void SetMinimizeToTrayIcon(int value);
    static int GetOpenRecentOnStartup();
    static void SetOpenRecentOnStartup(int value);
    static EString GetPlanSound();
    static void SetPlanSound(const wchar_t* path);
    static int GetPriorityFilterField();
    static void SetPriorityFilterField(int value);
    static int GetProlongPrevious();
    static void SetProlongPrevious(int value);
    static int GetPromptForCompletingCategory();
    static void SetPromptForCompletingCategory(int value);
    // Regular working hours per day; stored as hours times 1000.
    static double GetRegularHours();
    static void SetRegularHours(double hours);
    static int GetRemindMinutes();
    static void SetRemindMinutes(int minutes);
    static EString GetReportEditor();
    static void SetReportEditor(const wchar_t* program);
    static int GetResetCookie();
    static void SetResetCookie(int value);
    static EString GetRestorePath();
    static void SetRestorePath(const wchar_t* path);
    static int GetSaveOnFocusLost();
    static void SetSaveOnFocusLost(int value);
    static EString GetScriptEditor();
    static void SetScriptEditor(const wchar_t* program);
    static int GetShowAsLayoutDays();
    static void SetShowAsLayoutDays(int value);
    static int GetShowTipOnSturtup();
    static void SetShowTipOnSturtup(int value);
    static int GetShowTrayNotifications();
    static void SetShowTrayNotifications(int value);
    // index 0: the task list, 1: the daily plan's list.
    static int GetSortDirection(int index);
    static void SetSortDirection(int value, int index);
    static int GetSortField(int index, int defaultValue);
    static void SetSortField(int value, int index);
    static int GetStartOfWeek();
    static void SetStartOfWeek(int value);
    static int GetStatusFilterOnCalendar();
    static void SetStatusFilterOnCalendar(int value);
    static int GetTimeFormat();
    static void SetTimeFormat(int value);
    static int GetTipIndex();
    static void SetTipIndex(int value);
    static int GetTrackingStayOnTop();
    static void SetTrackingStayOnTop(int value);
    static int GetTransparentCategories();
    static void SetTransparentCategories(int value);
    static int GetUiLanguage();
    static void SetUiLanguage(int languageId);
    static EString GetUserName();
    static void SetUserName(const wchar_t* name);
    // The online service: its address (scheme, host and port; the login endpoint and the account pages lie
    // below it) and the text of the program's own that the login's check value mixes in.
    static EString GetServiceAddress();
    static void SetServiceAddress(const wchar_t* address);
    static EString GetLoginCheckText();
    static void SetLoginCheckText(const wchar_t* text);
    // 1-based index of the file type last chosen in the export and the import dialog.
    static int GetRecentExportType();
    static void SetRecentExportType(int value);
    static int GetRecentImportType();
    static void SetRecentImportType(int value);

    // The program's web pages of the Help menu. A stored address counts only when IsWebAddress accepts it; any
    // other text gives the built-in address, so no setting can make the shell start a program or open a file.
    static EString GetHomePageAddress();
    static void SetHomePageAddress(const wchar_t* address);
    static EString GetHomePageMirrorAddress();
    static void SetHomePageMirrorAddress(const wchar_t* address);
    static EString GetBlogAddress();
    static void SetBlogAddress(const wchar_t* address);
    // An http or https address with something after the scheme and no blank, control character or quotation
    // mark in it.
    static bool IsWebAddress(const EString& text);
};
