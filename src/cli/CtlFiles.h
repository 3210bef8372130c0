#pragma once
// settingsctl's files: names given as arguments, and header files of exactly 32 bytes unless
// the caller takes a file of another size all the same. English messages naming the file, exit
// code 4 for every file problem.

#include "uSettingsHeader.h"

#include <filesystem>
#include <string>

// The path of a file name given on the command line (UTF-8); a name the system cannot take
// raises ECtlFailure(ExitFile) instead of a crash.
std::filesystem::path PathOfArgument(const std::string& in_fileName);

// Whether the file is there; a path the system cannot look at (a name too long, a folder
// the user may not search) raises ECtlFailure(ExitFile) naming in_what ("limits file").
bool FileExists(const std::filesystem::path& in_path, const std::string& in_what);

// Raises ECtlFailure(ExitFile) when the file cannot be read, or holds other than 32 bytes
// and not in_pad. With in_pad a short file is filled up with zero bytes and a long one is
// cut at 32 bytes; an empty file is refused either way.
TSettingsHeader LoadHeaderFile(const std::string& in_fileName, bool in_pad);

// Raises ECtlFailure(ExitFile) when the file cannot be written; a failed save leaves the
// file as it was.
void SaveHeaderFile(const TSettingsHeader& in_header, const std::string& in_fileName);
