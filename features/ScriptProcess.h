// The Script Host's process for one import or export script, together with every process the script starts: they
// run in a job of their own, so that cancelling ends them all and nothing keeps writing after the program has
// moved on.
//
//     ScriptProcess process(commandLine);        // raises a ComError with the system's reason when it cannot start
//     ... wait on process.Handle() ...
//     if (userCancelled) process.End();           // the script and all it started are gone
//     else exitCode = process.ExitCode();
#pragma once
#include <windows.h>
#include "core/EString.h"

class ScriptProcess {
public:
    // Starts the complete command line. The process is put into the job before it runs a single instruction, so
    // no process it starts escapes the job. A job cannot be made where the program itself runs in one that
    // allows no other; then ending ends the host process alone.
    explicit ScriptProcess(const EString& commandLine);
    // Ends whatever still runs: a run its caller left (by an error) never goes on behind the program's back.
    ~ScriptProcess();
    ScriptProcess(const ScriptProcess&) = delete;
    ScriptProcess& operator=(const ScriptProcess&) = delete;

    // Signalled when the host process has ended.
    HANDLE Handle() const { return m_process; }
    bool HasEnded() const;
    // The host's exit code once it has ended.
    DWORD ExitCode() const;
    // Ends the host and every process of the job, and waits (at most timeoutMs) until they are gone, so their
    // files are closed when it returns.
    void End(DWORD timeoutMs = 5000);

private:
    HANDLE m_process = nullptr;
    HANDLE m_job = nullptr;
};
