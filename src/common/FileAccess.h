#pragma once
// Small file helpers that keep the operating system's error number, so callers can build
// their own messages with the system's reason.

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

// Replaces in_path with in_bytes so that the file is always either the old one or the new
// one, whole: the bytes go to a temporary file in the same folder, which is then renamed
// over the target. A target that is not a regular file (a device, a FIFO) cannot be
// replaced that way and is written in place. Throws std::system_error carrying the
// system's error number; a failure leaves no temporary file behind.
void WriteFileAtomically(const std::filesystem::path& in_path, const std::string& in_bytes);

// Reads at most in_maxBytes from the start of an existing file, so an endless or huge file
// costs nothing beyond them. Other programs may read the file meanwhile but not write it
// (where the system supports that). Throws std::system_error carrying the error number.
std::string ReadFileHead(const std::filesystem::path& in_path, std::size_t in_maxBytes);

// The system's own description of an error number, with trailing blanks, control
// characters and full stops removed (messages append their own punctuation).
std::string SystemErrorText(int in_errorNumber);

// The path made absolute against the current folder, with "." and ".." resolved.
std::string AbsolutePathText(const std::filesystem::path& in_path);
