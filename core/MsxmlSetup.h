// Start-up check that MSXML 4 is usable, registering its library when it is not.
#pragma once
#include <windows.h>

// True when both an apartment-threaded and a free-threaded MSXML 4 DOM document can be created.
bool IsMsxmlInstalled();
// Calls DllRegisterServer of "msxml4.dll"; its result, or 0 when the library or the function is missing.
HRESULT RegisterMsxml();
// Registers MSXML 4 when it is not usable. The outcome is not reported: a later XML call fails instead.
void EnsureMsxml();
