// Running an import or export script with the Script Host:
//   wscript.exe "<script>" "<input>" "<output>" /Name:"value" ...
// The host is started by its full path in the system folder; every path and value is quoted by the platform's
// command-line rules, so no name or path can end its argument early or add one. Named parameters follow in the
// ordinal order of their names. The program waits until the script ends, answering all the while: a window of
// the script's progress offers Cancel (CScriptProgressDialog.h).
#pragma once
#include <map>
#include "core/EString.h"
#include "features/CScriptProgressDialog.h"
#include "kit/ComError.h"

// A parameter's value: a number (passed in decimal) or a text.
struct ScriptValue {
    ScriptValue(int value) : isNumber(true), number(value) {}
    ScriptValue(const EString& value) : text(value) {}
    ScriptValue(const wchar_t* value) : text(value) {}

    EString ToText() const;

    bool isNumber = false;
    int number = 0;
    EString text;
};

// Ordered by the ordinal order of the names.
using ScriptParameters = std::map<EString, ScriptValue>;

// wscript.exe in the system folder (or the host set below); raises when the system folder cannot be found.
EString GetScriptHostPath();
// Runs scripts with another host program (tests use one that cannot be started); "" for the Script Host again.
void SetScriptHostPath(const EString& path);
// The whole command line, the host first.
EString BuildScriptCommandLine(const EString& hostPath, const EString& scriptPath, const EString& inputPath,
                               const EString& outputPath, const ScriptParameters& parameters);
// The user cancelled the script: it and every process it started have ended. Not a failure to report.
class ScriptCancelled : public ComError {
public:
    ScriptCancelled() : ComError(HRESULT_FROM_WIN32(ERROR_CANCELLED), L"The script was cancelled") {}
};

// The Script Host could not be started: the host's path and the system's reason (the status is the system's).
class ScriptStartError : public ComError {
public:
    ScriptStartError(const ComError& cause, const EString& hostPath)
        : ComError(cause.Error(), cause.Description()), m_hostPath(hostPath)
    {
    }
    const EString& HostPath() const { return m_hostPath; }

private:
    EString m_hostPath;
};

// Runs the script and waits for it to end (WaitForScript: the program keeps answering, and after a moment the
// progress window for info offers Cancel); answers the script's exit code. Raises ScriptStartError when the
// host cannot be started and ScriptCancelled when the user cancelled.
DWORD RunTransformScript(const EString& scriptPath, const EString& inputPath, const EString& outputPath,
                         const ScriptParameters& parameters, const ScriptRunInfo& info);
