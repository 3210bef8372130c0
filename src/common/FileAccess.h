#pragma once
// File helpers for the header files and the two INI files. They keep the operating system's
// error (number and category), never block on a FIFO or device, and save so that the file
// keeps what it was. Names travel through the program as UTF-8 in std::string and become a
// path only through PathFromUtf8, so that Windows opens the file the user named.

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>
#include <type_traits>

#ifndef _WIN32
#include <sys/types.h>
#endif

// The path of a UTF-8 file name, on every system (Windows would take a std::string in its
// ANSI code page).
std::filesystem::path PathFromUtf8(const std::string& in_utf8);
std::string PathToUtf8(const std::filesystem::path& in_path);

// Reasons of our own beside the system's error numbers; their texts are the user's.
enum class TFileProblem {
    TooLarge = 1, // more bytes than the caller takes
    HoldsNulByte, // a text file with a NUL byte in it
    NoDataInTime, // a FIFO or device that gave or took nothing within FileWaitLimitMs
    NotADiskFile, // Windows: a pipe or a device, which could block
};
const std::error_category& FileProblemCategory();
std::error_code make_error_code(TFileProblem in_problem);
namespace std {
template <>
struct is_error_code_enum<TFileProblem> : true_type {};
} // namespace std

// How long a FIFO or a device may take to give or take all bytes.
inline constexpr int FileWaitLimitMs = 1000;

// A file that cannot be read or written; the message names the file and the reason.
class EFileError : public std::system_error {
public:
    EFileError(std::error_code in_code, std::string in_message)
        : std::system_error(in_code), m_message(std::move(in_message))
    {
    }
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

// Saves in_bytes as the file in_path so that the file keeps what it was:
// - normally a temporary file in the same folder is written and renamed over the target, so
//   a failed save leaves the old file whole; the new file gets the old one's permission bits
//   and owner;
// - a file that the user may not write (no write permission bit that applies to him; for
//   root, none at all; on Windows the read-only attribute) is refused with "Permission
//   denied" (Windows: "Access denied");
// - a file with several hard links, a file in a folder the user may not write, and a file
//   whose owner the temporary file cannot take are written in place;
// - a symbolic link is followed, also to a target that does not exist yet;
// - a FIFO or device is written in place within FileWaitLimitMs (Windows refuses them);
// - temporary files that a killed save left in the folder (.save-PID-....tmp) are removed
//   once their process is gone.
// Throws std::system_error carrying the system's error; leaves no temporary file behind.
// Looking for left temporary files reads every name in the folder: a caller that adds many
// files to one big folder may skip it and look now and then.
// The new file is flushed to disk before it takes the target's name; a caller that saves
// often, and can bear losing the newest file to a power cut, may leave the flush to the
// system (Unflushed: it still never leaves a torn file, the rename comes after all bytes).
enum class TLeftoverSearch { Always, Skip };
enum class TDurability { Flushed, Unflushed };
void SaveFile(const std::filesystem::path& in_path, const std::string& in_bytes,
              TLeftoverSearch in_leftovers = TLeftoverSearch::Always, TDurability in_durability = TDurability::Flushed);

// Reads at most in_maxBytes from the start of an existing file, so an endless or huge file
// costs nothing beyond them. Other programs may read the file meanwhile but not write it
// (where the system supports that). A FIFO or device must give its bytes within
// FileWaitLimitMs. Throws std::system_error carrying the system's error.
std::string ReadFileHead(const std::filesystem::path& in_path, std::size_t in_maxBytes);

// Reads the whole file; one of more than in_maxBytes is TFileProblem::TooLarge.
std::string ReadWholeFile(const std::filesystem::path& in_path, std::size_t in_maxBytes);

// A std::string or a literal would be taken in the system's narrow encoding: say
// PathFromUtf8 instead.
void SaveFile(const std::string&, const std::string&) = delete;
void SaveFile(const char*, const std::string&) = delete;
std::string ReadFileHead(const std::string&, std::size_t) = delete;
std::string ReadFileHead(const char*, std::size_t) = delete;
std::string ReadWholeFile(const std::string&, std::size_t) = delete;
std::string ReadWholeFile(const char*, std::size_t) = delete;

// The system's own description of an error (Windows errors in Windows' words, as UTF-8),
// with trailing blanks, control characters and full stops removed (messages append their
// own punctuation).
std::string SystemErrorText(const std::error_code& in_code);
// The same for a number the system's own calls gave: errno on POSIX, GetLastError on Windows.
std::string SystemErrorText(int in_systemErrorNumber);
// As SystemErrorText, in English throughout (settingsctl's messages): our own reasons in
// English, and Windows' words in English where Windows has them.
std::string EnglishErrorText(const std::error_code& in_code);
std::string EnglishErrorText(int in_systemErrorNumber);

// The path made absolute against the current folder, with "." and ".." resolved, as UTF-8.
std::string AbsolutePathText(const std::filesystem::path& in_path);

#ifndef _WIN32
// Whether this process has in_group as its effective or one of its supplementary groups.
bool ProcessHasGroup(gid_t in_group);
#endif
