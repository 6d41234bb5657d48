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
