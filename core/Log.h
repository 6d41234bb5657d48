// The append-only log "QuorvelantLog.txt" in the user's documents folder.
#pragma once
#include "core/EString.h"

EString GetLogFilePath();
// Appends one printf-style formatted text (it carries its own line end). Opens, writes and closes the file on
// every call; a log that cannot be written drops the text silently.
void LogMessage(const wchar_t* format, ...);
