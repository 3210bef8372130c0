/*
 * Finds the folder of the running program from the system's record of its file: GetModuleFileNameW
 * on Windows, the /proc/self/exe link elsewhere; if either fails, it uses the current directory.
 */
#include "ProgramFolder.h"

#ifdef _WIN32
#include <windows.h>
#include <vector>
#else
#include <unistd.h>
#endif

std::filesystem::path ProgramFolder()
{
#ifdef _WIN32
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::filesystem::current_path();
        if (length < buffer.size()) return std::filesystem::path(std::wstring(buffer.data(), length)).parent_path();
        // A length equal to the buffer size means the name was cut off, so the buffer doubles and
        // the call repeats.
        buffer.resize(buffer.size() * 2);
    }
#else
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::filesystem::current_path();
    return program.parent_path();
#endif
}
