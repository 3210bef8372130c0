#include "ProcessLives.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <climits>
#include <unistd.h>
#endif

bool ProcessLives(int64_t in_processId)
{
#ifdef _WIN32
    if (in_processId <= 0 || in_processId > 0xFFFFFFFF) return false;
    const HANDLE process =
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(in_processId));
    // Access denied: it exists, but is not ours to look at.
    if (process == nullptr) return ::GetLastError() == ERROR_ACCESS_DENIED;
    DWORD exitCode = 0;
    const bool running = ::GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
#else
    if (in_processId <= 0 || in_processId > INT_MAX) return false;
    // EPERM: it exists but belongs to someone else.
    return ::kill(static_cast<pid_t>(in_processId), 0) == 0 || errno == EPERM;
#endif
}

int64_t ThisProcessId()
{
#ifdef _WIN32
    return static_cast<int64_t>(::GetCurrentProcessId());
#else
    return static_cast<int64_t>(::getpid());
#endif
}
