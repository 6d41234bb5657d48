/*
 * Starts a command line suspended, puts it into a new job object and only then resumes it, so that
 * ending the job covers the process and every process it starts. m_job is null when the job cannot
 * be made or assigned; End and the destructor check it and then deal with the single process. The
 * destructor ends a process that is still running and closes both handles.
 */
#include "features/ScriptProcess.h"

#include <string>
#include "kit/ComError.h"

namespace {

// The processes of the job still running; 0 when the job cannot say.
DWORD ActiveProcesses(HANDLE job)
{
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting = {};
    // A failed query answers 0, so the wait loop in End stops instead of running to its timeout.
    if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting, sizeof(accounting),
                                   nullptr))
        return 0;
    return accounting.ActiveProcesses;
}

} // namespace

ScriptProcess::ScriptProcess(const EString& commandLine)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into its command line, so it is given a writable copy of its own.
    std::wstring buffer = commandLine;
    buffer.push_back(L'\0');
    if (!CreateProcessW(nullptr, &buffer[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &startup,
                        &process))
        ThrowLastError();
    m_process = process.hProcess;
    m_job = CreateJobObjectW(nullptr, nullptr);
    // When the assignment fails, the job is dropped and the process still runs, outside any job.
    if (m_job && !AssignProcessToJobObject(m_job, m_process)) {
        CloseHandle(m_job);
        m_job = nullptr;
    }
    ResumeThread(process.hThread);
    // Only the process handle is kept; the thread handle is not needed after the resume.
    CloseHandle(process.hThread);
}

ScriptProcess::~ScriptProcess()
{
    if (!HasEnded())
        End();
    CloseHandle(m_process);
    if (m_job)
        CloseHandle(m_job);
}

bool ScriptProcess::HasEnded() const
{
    // A zero timeout only polls and never blocks.
    return WaitForSingleObject(m_process, 0) == WAIT_OBJECT_0;
}

DWORD ScriptProcess::ExitCode() const
{
    DWORD code = 0;
    // Before the process ends, the system reports STILL_ACTIVE here; when the call fails, the code
    // stays 0.
    GetExitCodeProcess(m_process, &code);
    return code;
}

void ScriptProcess::End(DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    // When the job cannot be terminated, the host process is terminated alone.
    if (!m_job || !TerminateJobObject(m_job, ERROR_CANCELLED))
        TerminateProcess(m_process, ERROR_CANCELLED);
    WaitForSingleObject(m_process, timeoutMs);
    // The processes the script started end with it; their handles on the script's files close as they go.
    while (m_job && ActiveProcesses(m_job) > 0 && GetTickCount() - start < timeoutMs)
        Sleep(10);
}
