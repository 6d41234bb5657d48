// The product's registry key and the one-time move of an old recent-file list.
#pragma once
#include "core/EString.h"

// "Software\Quorvelant\Quorvelant" joined with the sub-key.
EString GetAppKeyPath(const EString& subKey);
// The sub-key exists under HKEY_CURRENT_USER and can be opened for reading, creating sub-keys and setting values.
bool AppKeyExists(const EString& subKey);
// Carries the first entry of an old "Recent File List" over into a new "Recent Document List", once.
void MigrateRecentFileList();
