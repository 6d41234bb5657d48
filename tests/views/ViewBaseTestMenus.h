// The context menus the view-base tests show (ViewBase_guitest.rc); numbered far from the program's own.
#pragma once

#define IDR_TEST_CONTEXT_MENU 9301
#define IDR_TEST_FLAT_MENU 9302
#define IDR_TEST_MISSING_MENU 9303
