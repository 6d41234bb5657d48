// Resource identifiers shared by the resource script and the code: every command, menu, dialog, control, icon,
// string-table entry and timer is named here, and code and tests use the names. A command's language key (its
// string-table text) is given beside it.
//
// Each window has its own section below; new identifiers go into the section of their window.
#pragma once

// ---- The program ---------------------------------------------------------------------------------------------------
// The main window's menu, icon and accelerator table; also the product name in the string table.
#define IDR_MAINFRAME 128
#define IDS_PRODUCT_NAME 128
// The small program icon of the notification area.
#define IDI_TRAY 173
// The notification-area icon's menu, and the icon's id in its notification record.
#define IDR_TRAY_MENU 10113
// Texts whose widths size the status bar's summary and clock panes; never shown, never translated.
#define IDS_SUMMARY_PANE_WIDTH 472
#define IDS_CLOCK_PANE_WIDTH 59142
// The status bar's text while no menu item is highlighted.
#define IDS_IDLE_MESSAGE 57345
// Prompts of the window menu's commands (system commands mapped to 0xEF00 and up) and of the recent documents.
#define IDS_SC_SIZE 61184
#define IDS_SC_MOVE 61185
#define IDS_SC_MINIMIZE 61186
#define IDS_SC_MAXIMIZE 61187
#define IDS_SC_CLOSE 61190
#define IDS_SC_RESTORE 61202
#define IDS_RECENT_DOCUMENT 61402

// Built-in stylesheets (type RT_HTML): the search and the walk over a task's plan entries.
#define IDR_SEARCH_XSL 1000
#define IDR_PLANENTRIES_XSL 1001

// ---- Commands ------------------------------------------------------------------------------------------------------
// File
#define ID_FILE_NEW 57600                   // "SNew"
#define ID_FILE_OPEN 57601                  // "SOpen"
#define ID_FILE_SAVE 57603                  // "SSave"
#define ID_FILE_SAVE_AS 57604               // "SSaveAs"
#define ID_FILE_PRINT 57607                 // Ctrl+P; nothing handles it
#define ID_FILE_MRU_FIRST 57616             // the recent documents, "SOpenThisDoc"
#define ID_FILE_MRU_LAST 57631
#define ID_FILE_IMPORT 32842                // "SImport"
#define ID_FILE_EXPORT 32843                // "SExport"
#define ID_FILE_PROPERTIES 32787            // "SProperties"
#define ID_FILE_PREPARE_REPORT 32783        // "SPrepareReport"
#define ID_APP_EXIT 57665                   // "SExit"
// Edit (57632 to 57644 are the edit commands the tab-order provider ends)
#define ID_EDIT_FIRST 57632
#define ID_EDIT_COPY 57634                  // "SCopy"
#define ID_EDIT_CUT 57635                   // "SCut"
#define ID_EDIT_PASTE 57637                 // "SPaste"
#define ID_EDIT_SELECT_ALL 57642            // "SSelectAll"
#define ID_EDIT_UNDO 57643
#define ID_EDIT_LAST 57644
#define ID_EDIT_FIND 32813                  // "SFind"
#define ID_EDIT_FIND_NEXT 32814             // "SFindNext"
#define ID_EDIT_LOCATE_SCHEDULE 32816       // "SLocateSchedule"
#define ID_EDIT_LOCATE_CATEGORY 32807       // "SLocateCategory"
#define ID_TAB_NEXT 32828                   // Tab
// View
#define ID_VIEW_TOOLBAR 59392               // "SStandardButtons"; also the rebar's id
#define ID_VIEW_STATUS_BAR 59393            // "SStatusBar"; also the status bar's id
#define ID_VIEW_VIEW_BUTTONS 32827          // "SViewButtons"
#define ID_VIEW_SEARCH_BUTTONS 32826        // "SSearchButtons"
#define ID_VIEW_MOOD_PICKER 32880           // "SViewMoodsButton"
#define ID_VIEW_STATUS_FILTER 32822         // "SFilteringOptions"
#define ID_VIEW_DEADLINE_FILTER 32861       // "SDateFilter"
#define ID_VIEW_PRIORITY_FILTER 32862       // "SPriorityFilter"
#define ID_VIEW_CALENDAR_PANE 32800         // "SCalendarPane"; 32800 + pane index toggles that pane
#define ID_VIEW_CATEGORIES_PANE 32801       // "SCategoriesPane"
#define ID_VIEW_DAILY_PLAN_PANE 32802       // "SDailyPlanPane"
#define ID_VIEW_PEOPLE_PANE 32803           // "SPeoplePane"
#define ID_NEXT_PANE 57680                  // "SNextPane"
#define ID_PREV_PANE 57681                  // "SPrevPane"
#define ID_VIEW_TRANSPARENT_CATEGORIES 32815 // "STransparentCategories"
#define ID_VIEW_BACK_TO_ALL_TASKS 32869     // "SBackToAllTasks"
// Task (what add, edit and delete act on follows the active view)
#define ID_TASK_ADD 32772                   // "SAddTask"
#define ID_TASK_ADD_SUBTASK 32873           // "SAddSubtask"
#define ID_TASK_ADD_GROUP 32881             // "SNewGroupButton"
#define ID_TASK_EDIT 32774                  // "SEdit"
#define ID_TASK_DELETE 32776                // "SDelete"
#define ID_TASK_COMPLETE 32806              // "SMarkCompleted"
#define ID_TASK_PRIORITY_A 32849            // "SUrgentAndImportant"
#define ID_TASK_PRIORITY_B 32850            // "SImportant"
#define ID_TASK_PRIORITY_C 32863            // "SUrgent"
#define ID_TASK_PRIORITY_D 32851            // "SFutureTask"
#define ID_TASK_SPLIT 32791                 // "SSplit"
#define ID_TASK_RECURRING 32866             // "SRecurring"
#define ID_TASK_REBASE_ESTIMATE 32854       // "SRebaseEstimate"
#define ID_TASK_TRACK_TIME 32860            // "STrackTime"
#define ID_TASK_TRACK_NOW_NAME_LATER 32875  // "STrackNowNameLater"
#define ID_TASK_ADJUST_START 32817          // "SAdjustStartTime"
#define ID_TASK_ADJUST_STOP 32819           // "SAdjustStopTime"
#define ID_TASK_ARRANGE_DEADLINES 32805     // "SArrangeDeadlines"
// Day
#define ID_DAY_PREVIOUS 32836               // "SDayPrev"
#define ID_DAY_TODAY 32838                  // "SToday"
#define ID_DAY_NEXT 32837                   // "SDayNext"
#define ID_DAY_RESCHEDULE_TOMORROW 32829    // "SRescheduleTomorrow"
#define ID_DAY_RECURRING_TASKS 32839        // "SRecurrenceButton"
#define ID_DAY_HOLIDAY 32830                // "SMarkHoliday"
#define ID_DAY_SHOW_LIST 711                // "SShowList"
#define ID_DAY_SHOW_GRID 710                // "SShowCalendar"
#define ID_DAY_ZOOM_IN 261                  // "SMaxLense"
#define ID_DAY_ZOOM_OUT 260                 // "SMinLense"
// Tools
#define ID_TOOLS_OPTIONS 32777              // "SOptions"
#define ID_TOOLS_CUSTOMIZE_REPORTS 32808    // "SCustomizeReports"
#define ID_TOOLS_CUSTOMIZE_TEMPLATES 32809  // "SCustomizeTemplates"
#define ID_TOOLS_CUSTOMIZE_EXPORTS 32844    // "SCustomizeExports"
#define ID_TOOLS_CUSTOMIZE_IMPORTS 32845    // "SCustomizeImports"
#define ID_TOOLS_LOGIN 32879                // "Login"
#define ID_TOOLS_FIND_GOALS 568             // "FindGoalsWizard"
// Help
#define ID_HELP_TOPICS 57667                // "SHelpTopics"
#define ID_HELP_HINTS_AND_TIPS 32833        // "SHintsAndTips"
#define ID_HELP_TUTORIAL 32841              // "STutorial"
#define ID_HELP_TIP_OF_THE_DAY 32832        // "STipOfTheDay"
#define ID_HELP_HOME_PAGE 32790             // "SHomePage"
#define ID_HELP_HOME_PAGE_MIRROR 32835      // "SHomePageMirror"
#define ID_HELP_BLOG 32834                  // "SBlog"
#define ID_APP_ABOUT 57664                  // "SAboutQuorvelant"
// The notification-area icon's menu
#define ID_TRAY_RESTORE 32810               // "SRestoreApp"
#define ID_TRAY_EXIT 32811
// The deadlines calendar's context menu
#define ID_CALENDAR_SHOW_TODAY 32864        // "ShowToday"
#define ID_CALENDAR_APPLY_DATE_FILTER 32865 // "SApplyDateFilter"
#define ID_CALENDAR_APPLY_STATUS_FILTER 32867 // "SApplyStatusFilter"

// ---- Main window ---------------------------------------------------------------------------------------------------
// The filter boxes and the mood picker in the rebar.
#define IDC_STATUS_FILTER 1026
#define IDC_DEADLINE_FILTER 1195
#define IDC_PRIORITY_FILTER 1196
#define IDC_MOOD_PICKER 1211
// Toolbar and menu icons.
#define IDI_FILE_NEW 132
#define IDI_FILE_OPEN 133
#define IDI_FILE_SAVE 134
#define IDI_ADD 135
#define IDI_EDIT 136
#define IDI_TRANSPARENT_CATEGORIES 194
#define IDI_START_TIME 196
#define IDI_STOP_TIME 197
#define IDI_TRACK_TIME 198
#define IDI_CUT 203
#define IDI_COPY 204
#define IDI_PASTE 205
#define IDI_FIND 207
#define IDI_FIND_NEXT 208
#define IDI_LOCATE_SCHEDULE 209
#define IDI_LOCATE_CATEGORY 210
#define IDI_DAY_PREVIOUS 219
#define IDI_TODAY 220
#define IDI_DAY_NEXT 221
#define IDI_RECURRING 222
#define IDI_EXPORT 224
#define IDI_IMPORT 225
#define IDI_CATEGORIES_PANE 227
#define IDI_DAILY_PLAN_PANE 228
#define IDI_REBASE_ESTIMATE 229
#define IDI_RESCHEDULE_TOMORROW 230
#define IDI_PEOPLE_PANE 232
#define IDI_TRACK_NOW_NAME_LATER 263
#define IDI_NEW_GROUP 274
#define IDI_SPLIT 12901
#define IDI_ARRANGE_DEADLINES 12902
#define IDI_CALENDAR_PANE 12904
#define IDI_DELETE 12905
#define IDI_REPORT 12906
// Timers of the main window (the docking layer's own are 0xD0C0 and 0xD0C1).
#define IDT_AUTOSAVE 3
#define IDT_CLOCK 4
#define IDT_TRAY_TIP 5

// ---- Dialogs -------------------------------------------------------------------------------------------------------
#define IDD_ABOUT 100
#define IDD_TASK 132
#define IDD_PLAN_ENTRY 135
#define IDD_CATEGORY 141
#define IDD_OPTIONS_GENERAL 147
#define IDD_TEMPLATES 148
#define IDD_PROPERTIES 150
#define IDD_RECURRENCE 152
#define IDD_REMINDER_SETTINGS 153
#define IDD_REPORTS 154
#define IDD_REMINDER 155
#define IDD_ARRANGE_DEADLINES 166
#define IDD_BROWSE_CATEGORY 167
#define IDD_OPTIONS_FORMATS 168
#define IDD_OPTIONS_PLAN 176
#define IDD_COMPLETE_CATEGORY 177
#define IDD_DATE_RANGE 180
#define IDD_OPTIONS_TEMPLATES 182
#define IDD_FIND 193
#define IDD_TIP 211
#define IDD_MANY_TASKS 215
#define IDD_MANY_PLAN_ENTRIES 216
#define IDD_IMPORT_OPTIONS 226
#define IDD_TRACKING 241
#define IDD_LOGIN 242
#define IDD_PERSON 243
#define IDD_GROUP 244
#define IDD_CUSTOMIZE 256
#define IDD_GOALS 605

// ---- Context menus -------------------------------------------------------------------------------------------------
#define IDR_CATEGORY_MENU 130
#define IDR_TASK_MENU 131
#define IDR_DAILY_PLAN_MENU 133
#define IDR_CALENDAR_MENU 165
#define IDR_PEOPLE_MENU 272

// ---- Shared by the views -------------------------------------------------------------------------------------------
// Auto-scroll while dragging (trees and day views) and auto-expand (trees).
#define IDT_AUTO_SCROLL 0xFFFF0000
#define IDT_AUTO_EXPAND 0xFFFF0001

// ---- Task list -----------------------------------------------------------------------------------------------------
// The rows' images in the order of the list's image list: new, in progress, completed, recurring, and two that no
// row shows.
#define IDI_TASK_NEW 140
#define IDI_TASK_IN_PROGRESS 141
#define IDI_TASK_COMPLETED 142
#define IDI_TASK_RECURRING 262
// The tracking tick: the tracked plan entry grows every 15 s while a task is tracked.
#define IDT_TRACKING_TICK 2
// The task list's reminder check, every minute from the first load on.
#define IDT_REMINDER_CHECK 3

// ---- Category tree and the category dialogs ------------------------------------------------------------------------
// The images of a category item: closed, and open while selected.
#define IDI_CATEGORY 144
#define IDI_CATEGORY_OPEN 145
// The category dialog (IDD_CATEGORY).
#define IDC_CATEGORY_DEADLINE 1005
#define IDC_CATEGORY_COMPLETED 1016
#define IDC_CATEGORY_NAME 1017
#define IDC_CATEGORY_DESCRIPTION 1018
#define IDC_CATEGORY_DEADLINE_LABEL 1130
// The category picker (IDD_BROWSE_CATEGORY).
#define IDC_BROWSE_CATEGORY_TREE 1044
// The completion question (IDD_COMPLETE_CATEGORY).
#define IDC_COMPLETE_CATEGORY_TEXT 1070
#define IDC_COMPLETE_CATEGORY_DO_NOT_ASK 1071

// ---- Daily plan and its presentations ------------------------------------------------------------------------------
// The band above the presentations: the date picker, the day toolbar, the layout toolbar (it has no id of its
// own), the number of days the grid shows and the minutes it aligns to.
#define IDC_DAY_PICKER 10114
#define IDC_DAY_TOOLBAR 122
#define IDC_LAYOUT_TOOLBAR 0
#define IDC_LAYOUT_DAYS 715
#define IDC_ALIGN_MINUTES 718
// The controls of the time grid and of the list.
#define IDC_DAY_PLANNER 1210
#define IDC_DAY_LIST 10115
// Icons of the day toolbar and the layout toolbar.
#define IDI_ZOOM_OUT 260
#define IDI_ZOOM_IN 261
#define IDI_DAY_AS_LIST 716
#define IDI_DAY_AS_GRID 717
// The check of the plan entry that holds the current time (every 120 s, through the pane's window).
#define IDT_CURRENT_ENTRY 0xFFFF0002
// The list's row icons (not started, running, over; the tracked entry shows IDI_TRACK_TIME), its check boxes
// and the sort arrows of its header.
#define IDI_ENTRY_NOT_STARTED 137
#define IDI_ENTRY_RUNNING 138
#define IDI_ENTRY_OVER 139
#define IDI_CHECK_CLEAR 171
#define IDI_CHECK_TICKED 172
#define IDI_SORT_ASCENDING 187
#define IDI_SORT_DESCENDING 188

// ---- Deadlines calendar --------------------------------------------------------------------------------------------

// ---- People tree and the person and group dialogs ------------------------------------------------------------------
// The tree's images: a group (closed, and shown selected), a person.
#define IDI_PEOPLE_GROUP 270
#define IDI_PEOPLE_GROUP_SELECTED 271
#define IDI_PERSON 273
// The person dialog (IDD_PERSON) and the group dialog (IDD_GROUP, name and comments only).
#define IDC_PERSON_NAME 1017
#define IDC_PERSON_COMMENTS 1018
#define IDC_PERSON_FULL_NAME 1019
#define IDC_PERSON_EMAIL 1020
#define IDC_PERSON_REQUIRE_INVITATION 1213

// ---- Task, batch, recurrence and reminder-settings dialogs ---------------------------------------------------------
// The task dialog (IDD_TASK): the fields, their labels (the resize map moves them), the buttons.
#define IDC_TASK_NAME 1000
#define IDC_TASK_DESCRIPTION 1001
#define IDC_TASK_ESTIMATION 1003
#define IDC_TASK_DEADLINE 1005
#define IDC_TASK_PRIORITY 1007
#define IDC_TASK_ESTIMATION_SPIN 1008
#define IDC_TASK_STATUS 1009
#define IDC_TASK_STATUS_LABEL 1010
#define IDC_TASK_CATEGORY 1029
#define IDC_TASK_BROWSE_CATEGORY 1031
#define IDC_TASK_CATEGORY_LABEL 1074
#define IDC_TASK_FIELDS_BOX 1127
#define IDC_TASK_ESTIMATION_LABEL 1128
#define IDC_TASK_PRIORITY_LABEL 1129
#define IDC_TASK_DEADLINE_LABEL 1130
#define IDC_TASK_RECURRING 1151
#define IDC_TASK_NEW 1156
#define IDC_TASK_PATTERN 1158
#define IDC_TASK_REMINDER 1159
// The batch edit of several tasks (IDD_MANY_TASKS).
#define IDC_MANY_TASKS_DEADLINE 1005
#define IDC_MANY_TASKS_PRIORITY 1007
// The recurrence dialog (IDD_RECURRENCE): the task, the pattern and its three pages, the range, the time.
#define IDC_RECUR_NAME 1000
#define IDC_RECUR_DAILY 1166
#define IDC_RECUR_WEEKLY 1167
#define IDC_RECUR_MONTHLY 1168
#define IDC_RECUR_IRREGULARLY 1195
#define IDC_RECUR_EVERY_DAY 1178
#define IDC_RECUR_ANY_DAY 1170
#define IDC_RECUR_WORKDAY 1171
#define IDC_RECUR_WEEKEND 1194
#define IDC_RECUR_EVERY_WEEK 1169
#define IDC_RECUR_WEEK_ON 1183
#define IDC_RECUR_SUNDAY 1151
#define IDC_RECUR_MONDAY 1172
#define IDC_RECUR_TUESDAY 1173
#define IDC_RECUR_WEDNESDAY 1174
#define IDC_RECUR_THURSDAY 1175
#define IDC_RECUR_FRIDAY 1176
#define IDC_RECUR_SATURDAY 1177
#define IDC_RECUR_ON_MONTH_DAY 1163
#define IDC_RECUR_ON_WEEKDAY 1164
#define IDC_RECUR_MONTH_DAY 1032
#define IDC_RECUR_MONTH_DAY_SPIN 1138
#define IDC_RECUR_DAY_OF 1184
#define IDC_RECUR_EVERY_DAY_OF_MONTH 1185
#define IDC_RECUR_DAY_MONTHS 1186
#define IDC_RECUR_WEEK_NO 1188
#define IDC_RECUR_WEEKDAY 1189
#define IDC_RECUR_WEEKDAY_OF 1192
#define IDC_RECUR_EVERY_WEEKDAY_OF_MONTH 1190
#define IDC_RECUR_WEEKDAY_MONTHS 1191
#define IDC_RECUR_START_DATE 1162
#define IDC_RECUR_NO_END 1193
#define IDC_RECUR_END_AFTER 1179
#define IDC_RECUR_END_BY 1180
#define IDC_RECUR_OCCURRENCES 1181
#define IDC_RECUR_OCCURRENCES_SPIN 1182
#define IDC_RECUR_END_DATE 1165
#define IDC_RECUR_START 1013
#define IDC_RECUR_FINISH 1014
#define IDC_RECUR_DURATION 1031
#define IDC_RECUR_DURATION_SPIN 1137
#define IDC_RECUR_TAKEN 1187
// The reminder settings of a task (IDD_REMINDER_SETTINGS).
#define IDC_REMIND_ON 1151
#define IDC_REMIND_DATE 1199
#define IDC_REMIND_DATE_LABEL 1201
#define IDC_REMIND_TIME_LABEL 1202
#define IDC_REMIND_TIME 1209

// ---- Plan-entry dialogs and the deadline-arrangement settings ------------------------------------------------------
// The plan-entry window (IDD_PLAN_ENTRY).
#define IDC_PLAN_TASK 1011
#define IDC_PLAN_START 1013
#define IDC_PLAN_FINISH 1014
#define IDC_PLAN_DURATION 1031
#define IDC_PLAN_DURATION_SPIN 1137
#define IDC_PLAN_START_NOW 1123
#define IDC_PLAN_FINISH_NOW 1125
#define IDC_PLAN_DAILY 1135
#define IDC_PLAN_FIXED_TIME 1136
#define IDC_PLAN_COMPLETED 1016
#define IDC_PLAN_COLOR 1001
#define IDC_PLAN_SWATCH 1002
#define IDC_PLAN_COMMENTS 1124
// Several tasks scheduled at once (IDD_MANY_PLAN_ENTRIES).
#define IDC_MANY_START 1131
#define IDC_MANY_NOW 1133
#define IDC_MANY_MIN_DURATION 1032
#define IDC_MANY_MAX_DURATION 1031
// The deadline arrangement settings (IDD_ARRANGE_DEADLINES).
#define IDC_ARRANGE_START 1042
#define IDC_ARRANGE_PRESENCE 1043
#define IDC_ARRANGE_PRESENCE_SPIN 1146
#define IDC_ARRANGE_HOURS 1076
#define IDC_ARRANGE_HOURS_SPIN 1145

// ---- Reminder and tracking windows, the tray popup -----------------------------------------------------------------
// The time-tracking window (IDD_TRACKING): the task's name, the elapsed time (a placeholder the timer frame
// takes the place of), the Stop/Start toggle, stay on top; and its display timer (every 500 ms while running).
#define IDC_TRACKING_NAME 1000
#define IDC_TRACKING_ELAPSED 1198
#define IDC_TRACKING_TOGGLE 1199
#define IDC_TRACKING_STAY_ON_TOP 1200
#define IDT_TRACKING_DISPLAY 2
// The reminder window (IDD_REMINDER): the task's name, its buttons, and the minutes to remind again in.
#define IDC_REMINDER_TEXT 1000
#define IDC_REMINDER_LOCATE 1203
#define IDC_REMINDER_PROPERTIES 1204
#define IDC_REMINDER_REMIND_IN 1206
#define IDC_REMINDER_MINUTES 1208
// Timers of the tray popup: show it half a second after the last request, hide it ten seconds later.
#define IDT_TRAY_POPUP_SHOW 1
#define IDT_TRAY_POPUP_HIDE 2

// ---- Options pages -------------------------------------------------------------------------------------------------
// General (IDD_OPTIONS_GENERAL)
#define IDC_OPTIONS_RELOAD_RECENT 1027
#define IDC_OPTIONS_LANGUAGE 1067
#define IDC_OPTIONS_PROMPT_COMPLETING 1069
#define IDC_OPTIONS_MINIMIZE_TO_TRAY 1086
#define IDC_OPTIONS_AUTOSAVE 1139
#define IDC_OPTIONS_AUTOSAVE_MINUTES 1140
#define IDC_OPTIONS_AUTOSAVE_SPIN 1141
#define IDC_OPTIONS_AUTOSAVE_UNIT 1143
#define IDC_OPTIONS_SAVE_ON_FOCUS_LOST 1151
// Formats (IDD_OPTIONS_FORMATS): four radio groups
#define IDC_OPTIONS_DATE_LONG 1056
#define IDC_OPTIONS_DATE_SHORT 1057
#define IDC_OPTIONS_TIME_SYSTEM 1061
#define IDC_OPTIONS_TIME_AMPM 1062
#define IDC_OPTIONS_TIME_24_HOUR 1063
#define IDC_OPTIONS_WEEK_SYSTEM 1064
#define IDC_OPTIONS_WEEK_SUNDAY 1065
#define IDC_OPTIONS_WEEK_MONDAY 1066
#define IDC_OPTIONS_HOLIDAYS_SAT_SUN 1195
#define IDC_OPTIONS_HOLIDAYS_NONE 1197
// Plan (IDD_OPTIONS_PLAN)
#define IDC_OPTIONS_PLAN_SOUND 1019
#define IDC_OPTIONS_BROWSE_PLAN_SOUND 1020
#define IDC_OPTIONS_DEADLINE_PERIOD 1023
#define IDC_OPTIONS_REGULAR_HOURS 1024
#define IDC_OPTIONS_PROLONG_PREVIOUS 1125
#define IDC_OPTIONS_ALLOW_SIMULTANEOUS 1134
#define IDC_OPTIONS_DEADLINE_PERIOD_SPIN 1144
#define IDC_OPTIONS_REGULAR_HOURS_SPIN 1145
#define IDC_OPTIONS_DAY_BEGIN 1153
// Templates (IDD_OPTIONS_TEMPLATES): the external editors
#define IDC_OPTIONS_REPORT_EDITOR 1084
#define IDC_OPTIONS_BROWSE_REPORT_EDITOR 1085
#define IDC_OPTIONS_SCRIPT_EDITOR 1086
#define IDC_OPTIONS_BROWSE_SCRIPT_EDITOR 1087

// ---- Customise, reports and templates dialogs ----------------------------------------------------------------------
// The file list of the three dialogs (IDD_CUSTOMIZE, IDD_REPORTS, IDD_TEMPLATES).
#define IDC_FILE_LIST 1021
// The customise dialog's buttons (IDD_CUSTOMIZE).
#define IDC_CUSTOMIZE_ADD 1079
#define IDC_CUSTOMIZE_REMOVE 1080
#define IDC_CUSTOMIZE_COPY 1081
#define IDC_CUSTOMIZE_EDIT 1082
// The reports dialog (IDD_REPORTS): the category, the period and the output file.
#define IDC_REPORT_OUTPUT 1028
#define IDC_REPORT_CATEGORY 1029
#define IDC_REPORT_BROWSE_OUTPUT 1030
#define IDC_REPORT_BROWSE_CATEGORY 1031
#define IDC_REPORT_PERIOD 1072
#define IDC_REPORT_CATEGORY_LABEL 1074
#define IDC_REPORT_PERIOD_LABEL 1075
#define IDC_REPORT_OUTPUT_LABEL 1156
// The icons of the listed files: a report stylesheet, a new-document template (scripts use IDI_EXPORT and
// IDI_IMPORT).
#define IDI_REPORT_FILE 150
#define IDI_TEMPLATE_FILE 149

// ---- Find, date range, properties ----------------------------------------------------------------------------------
// The find window (IDD_FIND).
#define IDC_FIND_NEXT 1115
#define IDC_FIND_WHAT 1116
#define IDC_FIND_UP 1117
#define IDC_FIND_DOWN 1118
#define IDC_FIND_WHOLE_WORD 1119
#define IDC_FIND_MATCH_CASE 1120
#define IDC_FIND_REGULAR_EXPRESSION 1121
// The date range (IDD_DATE_RANGE).
#define IDC_RANGE_SINCE 1073
#define IDC_RANGE_TO 1074
// The document's properties (IDD_PROPERTIES).
#define IDC_PROPERTIES_AUTHOR 1023
#define IDC_PROPERTIES_COMPANY 1024
#define IDC_PROPERTIES_TITLE 1068
#define IDC_PROPERTIES_MANAGER 1148
#define IDC_PROPERTIES_ADDRESS 1149

// ---- Colour picker, tip of the day, About box ----------------------------------------------------------------------
// The tip of the day (IDD_TIP): the placeholder the painted panel replaces, "Next", "show at start-up"; the
// panel's icon beside the tip.
#define IDC_TIP_PANEL 1000
#define IDC_TIP_NEXT 1003
#define IDC_TIP_SHOW_ON_STARTUP 1004
#define IDI_TIP 131
// The About box (IDD_ABOUT): the product line the version is appended to.
#define IDC_ABOUT_VERSION 106

// ---- Online login and goals ----------------------------------------------------------------------------------------
// Labels that nothing addresses.
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
// The login dialog (IDD_LOGIN).
#define IDC_LOGIN_USER_NAME 1159
#define IDC_LOGIN_PASSWORD 1203
#define IDC_LOGIN_SAVE_PASSWORD 1151
#define IDC_LOGIN_FORGOT_PASSWORD 1205
#define IDC_LOGIN_REGISTER 1207
// The goal picker (IDD_GOALS).
#define IDC_GOALS_LIST 569
#define IDC_GOALS_ADD_YOURS 1079

// ---- Import and export file dialog ---------------------------------------------------------------------------------
// The check box of the strip the import file dialog adds below its controls (IDD_IMPORT_OPTIONS).
#define IDC_INCLUDE_ACTIVITIES_HISTORY 1151
// The progress window of an import or export script (IDD_SCRIPT_PROGRESS): the user's file, the script, the moving
// bar and the line on what Cancel does.
#define IDD_SCRIPT_PROGRESS 280
#define IDC_SCRIPT_PROGRESS_FILE 1280
#define IDC_SCRIPT_PROGRESS_SCRIPT 1281
#define IDC_SCRIPT_PROGRESS_BAR 1282
#define IDC_SCRIPT_PROGRESS_NOTE 1283
