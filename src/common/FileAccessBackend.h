#pragma once
// What the shared file helpers (FileAccess.cpp, FileAccessTexts.cpp) and each system's backend
// (FileAccessPosix.cpp, FileAccessWin32.cpp) give each other; no other caller's business.

#include "FileAccess.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

namespace FileAccessDetail {

[[noreturn]] void ThrowError(std::error_code in_code);
[[noreturn]] void ThrowErrno(int in_errorNumber);

// A fresh name for a save's temporary file in in_target's folder.
std::filesystem::path TemporaryNameBeside(const std::filesystem::path& in_target);
// Removes the temporary files of saves that a killed process left in in_folder, once their
// process is gone. Never fails.
void RemoveLeftTemporaryFiles(const std::filesystem::path& in_folder);

// Each backend's: reads at most in_maxBytes from the start of an existing file (ReadFileHead).
std::string ReadUpTo(const std::filesystem::path& in_path, std::size_t in_maxBytes);
// Each backend's: the system's own words for an error that is not one of ours; in English
// where the system has them and in_english asks for it.
std::string SystemMessage(const std::error_code& in_code, bool in_english);

} // namespace FileAccessDetail
