// Text resources of type RT_HTML built into the executable (the search and plan-entry stylesheets).
#pragma once
#include <windows.h>
#include "core/EString.h"

class HtmlResource {
public:
    virtual ~HtmlResource() = 0;

    // The resource's bytes as text; "" when the executable has no such resource.
    static EString Load(UINT id);
};
