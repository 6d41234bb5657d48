// The category picker of the dialogs that take a category (the reports dialog): the category tree's own picker,
// which knows the open document. The window that holds the document installs it; until one is installed no
// picker is offered.
//
//     SetCategoryPicker([&document](HWND owner, int& id) { ...run the picker on document...; return picked; });
//     int id = current;
//     if (PickCategory(owner, id)) use(id);
#pragma once
#include <windows.h>
#include <functional>

// Runs the picker modally, owned by owner, with categoryId selected first (0: the whole plan); true after OK,
// with categoryId the chosen category.
using CategoryPicker = std::function<bool(HWND owner, int& categoryId)>;

// Installs the picker (none: nullptr); answers the previous one.
CategoryPicker SetCategoryPicker(CategoryPicker picker);
bool HasCategoryPicker();
// False, leaving categoryId, when no picker is installed or the user cancelled.
bool PickCategory(HWND owner, int& categoryId);
