/*
 * Keeps one process-wide picker in a function-local static, which SetCategoryPicker swaps and
 * PickCategory copies before running it.
 */
#include "features/CategoryPicker.h"

namespace {

CategoryPicker& CurrentPicker()
{
    static CategoryPicker picker;
    return picker;
}

} // namespace

CategoryPicker SetCategoryPicker(CategoryPicker picker)
{
    CategoryPicker previous = CurrentPicker();
    CurrentPicker() = std::move(picker);
    return previous;
}

bool HasCategoryPicker()
{
    return static_cast<bool>(CurrentPicker());
}

bool PickCategory(HWND owner, int& categoryId)
{
    CategoryPicker picker = CurrentPicker();
    if (!picker)
        return false;
    // The picker works on a copy, so a cancelled pick leaves categoryId as it was.
    int picked = categoryId;
    if (!picker(owner, picked))
        return false;
    categoryId = picked;
    return true;
}
