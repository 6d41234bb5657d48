// The small dialogs the tests of the dialog base run (TestDialogs_guitest.rc); numbered far from the program's own.
#pragma once

#define IDD_TEST_EXCHANGE 9101
#define IDD_TEST_PLACEMENT 9102
#define IDD_TEST_PAGE 9103

#define IDC_TEST_NAME 9201
#define IDC_TEST_COUNT 9202
#define IDC_TEST_DUE 9203
#define IDC_TEST_HOURS 9204
#define IDC_TEST_START 9205
#define IDC_TEST_COLOR 9206
#define IDC_TEST_PERIOD 9207
#define IDC_TEST_LANGUAGE 9208
#define IDC_TEST_LABEL 9209
#define IDC_TEST_DONE 9210
