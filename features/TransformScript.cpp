/*
 * Builds and runs the Script Host command line for a transform script. ScriptValue writes numbers
 * as decimal text; BuildScriptCommandLine quotes the host, the three paths and each value with
 * FileSystem::QuoteArgument. RunTransformScript starts a ScriptProcess, waits through
 * WaitForScript, and turns a start failure into ScriptStartError and a cancel into
 * ScriptCancelled. A host set with SetScriptHostPath replaces the system folder's host for every
 * later run, until it is set back to "".
 */
#include "features/TransformScript.h"

#include <windows.h>
#include <memory>
#include "core/FileSystem.h"
#include "features/ScriptProcess.h"

EString ScriptValue::ToText() const
{
    if (!isNumber)
        return text;
    EString decimal;
    // Signed decimal: -5 becomes "-5".
    decimal.Format(L"%d", number);
    return decimal;
}

namespace {

EString& HostOverride()
{
    static EString path;
    return path;
}

} // namespace

void SetScriptHostPath(const EString& path)
{
    HostOverride() = path;
}

EString GetScriptHostPath()
{
    if (!HostOverride().empty())
        return HostOverride();
    wchar_t folder[MAX_PATH] = {};
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // A result at or above MAX_PATH is the size the buffer would need, so the folder did not fit.
    if (length == 0 || length >= MAX_PATH)
        ThrowLastError(L"Cannot find the system folder of the Script Host");
    return FileSystem::JoinPath(folder, L"wscript.exe");
}

EString BuildScriptCommandLine(const EString& hostPath, const EString& scriptPath, const EString& inputPath,
                               const EString& outputPath, const ScriptParameters& parameters)
{
    EString commandLine = FileSystem::QuoteArgument(hostPath);
    // Always in this order: script, input, output.
    for (const EString* argument : {&scriptPath, &inputPath, &outputPath})
        commandLine += L" " + FileSystem::QuoteArgument(*argument);
    for (const auto& parameter : parameters)
        commandLine += L" /" + parameter.first + L":" + FileSystem::QuoteArgument(parameter.second.ToText());
    return commandLine;
}

DWORD RunTransformScript(const EString& scriptPath, const EString& inputPath, const EString& outputPath,
                         const ScriptParameters& parameters, const ScriptRunInfo& info)
{
    // The host's quoted full path leads the command line: the process is never looked up along the search path.
    EString host = GetScriptHostPath();
    // Held by a unique_ptr, so the destructor ends the script if WaitForScript throws or the run
    // is cancelled.
    std::unique_ptr<ScriptProcess> process;
    try {
        process = std::make_unique<ScriptProcess>(
            BuildScriptCommandLine(host, scriptPath, inputPath, outputPath, parameters));
    } catch (const ComError& error) {
        // Only a failure to start is wrapped with the host's path; errors from the wait pass
        // through unchanged.
        throw ScriptStartError(error, host);
    }
    if (WaitForScript(*process, info) == ScriptWaitResult::Cancelled)
        throw ScriptCancelled();
    // Read while the process object still owns its handle.
    return process->ExitCode();
}
