// Resource identifiers shared by the resource script and the code.
#pragma once

#define IDR_MAINFRAME 128
#define IDS_PRODUCT_NAME 128
// The small program icon of the notification area.
#define IDI_TRAY 173
// Texts whose widths size the status bar's summary and clock panes; never shown, never translated.
#define IDS_SUMMARY_PANE_WIDTH 472
#define IDS_CLOCK_PANE_WIDTH 59142
// The status bar's text while no menu item is highlighted.
#define IDS_IDLE_MESSAGE 57345

// Built-in stylesheets (type RT_HTML): the search and the walk over a task's plan entries.
#define IDR_SEARCH_XSL 1000
#define IDR_PLANENTRIES_XSL 1001

// The strip the import file dialog adds below its controls, and its check box.
#define IDD_IMPORT_OPTIONS 226
#define IDC_INCLUDE_ACTIVITIES_HISTORY 1151
