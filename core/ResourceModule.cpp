/*
 * Answers a null module handle on every call, from no stored state.
 */
#include "core/ResourceModule.h"

HMODULE GetResourceModule()
{
    return nullptr;
}
