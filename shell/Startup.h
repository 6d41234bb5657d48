// The program's start: one instance per user session, the start-up document, the main window and the loop.
#pragma once
#include <windows.h>
#include "core/CommandLine.h"

// The whole start after the platform is set up: answers the exit code (0 when another instance took the
// argument or the main window could not be made; else the loop's, 1 after a normal close). Starts at the same
// time take turns until the first one's main window exists, so only one of them runs.
int Run(const wchar_t* commandLineText);

// When the program already runs: brings its window forward and hands it the argument ("exit" ends it, a path
// is opened there). Answers 1 when another instance was found, 0 otherwise.
int ActivatePreviousInstance(const CommandLine& commandLine);
