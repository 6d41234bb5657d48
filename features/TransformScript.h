// Running an import or export script with the Script Host:
//   wscript.exe "<script>" "<input>" "<output>" /Name:"value" ...
// The host is started by its full path in the system folder; every path and value is quoted by the platform's
// command-line rules, so no name or path can end its argument early or add one. Named parameters follow in the
// ordinal order of their names. The program waits until the script ends.
#pragma once
#include <map>
#include "core/EString.h"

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
// Runs the script and waits for it to end; its exit code is not looked at. A host that cannot be started raises
// a ComError.
void RunTransformScript(const EString& scriptPath, const EString& inputPath, const EString& outputPath,
                        const ScriptParameters& parameters);
