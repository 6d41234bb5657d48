// Filling the list controls of the dialogs that show customisable files: one row per file, showing its name with
// the kind's icon (image 0), the row's item data being the file's position in the list of paths.
#pragma once
#include <windows.h>
#include <vector>
#include "core/EString.h"

// Inserts a row with the text, image 0 and the index as item data, at position index (at the end when index is
// below 0); answers the row's position, -1 when it could not be inserted.
int InsertFileListItem(HWND listView, const EString& text, int index);
// Inserts every name in order, each with its position as index, then selects and focuses the first row.
void FillFileListView(HWND listView, const std::vector<EString>& names);
