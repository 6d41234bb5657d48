// The module string and dialog resources are loaded from. Nothing sets it, so it is null: the executable.
#pragma once
#include <windows.h>

HMODULE GetResourceModule();
