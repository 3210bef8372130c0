#pragma once
// The standard output of a shell command (poppler's pdfinfo and pdftotext, for the sheets).

#include <cstdio>
#include <optional>
#include <string>

// Nothing when the command could not run or failed.
inline std::optional<std::string> CommandOutput(const std::string& in_command)
{
    FILE* pipe = ::popen((in_command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string output;
    char buffer[4096];
    while (const size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, count);
    if (::pclose(pipe) != 0) return std::nullopt;
    return output;
}
