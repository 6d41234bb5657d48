// The append-only log "QuorvelantLog.txt" in the user's documents folder.
#pragma once
#include "core/EString.h"

EString GetLogFilePath();
// Appends one printf-style formatted text (it carries its own line end). Opens, writes and closes the file on
// every call; a log that cannot be written drops the text silently.
void LogMessage(const wchar_t* format, ...);
// Inside a catch block: appends what the exception being handled says, and where it was caught, as one line
// "UNEXPECTED in <where>: 0x<status> <text>". For errors that no one else reports, so they leave a trace.
void LogCaughtException(const wchar_t* where) noexcept;
