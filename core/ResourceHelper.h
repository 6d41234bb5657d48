// Icons from the program's own resources.
#pragma once
#include <windows.h>

class ResourceHelper {
public:
    virtual ~ResourceHelper() = 0;

    // The icon resource in the system's default icon size, from the module string resources come from (the
    // executable); null when there is no such icon.
    static HICON LoadIcon(UINT id);
    // The icon resource's small image (the caption and the task bar), shared: never destroyed by its user.
    static HICON LoadSmallIcon(UINT id);
};
