#include "FileAccessBackend.h"

#include "ProcessLives.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <thread>

namespace fs = std::filesystem;

fs::path PathFromUtf8(const std::string& in_utf8) { return fs::u8path(in_utf8); }

std::string PathToUtf8(const fs::path& in_path) { return in_path.u8string(); }

namespace FileAccessDetail {

void ThrowError(std::error_code in_code) { throw std::system_error(in_code); }
void ThrowErrno(int in_errorNumber) { ThrowError({in_errorNumber, std::generic_category()}); }

namespace {

constexpr const char* TemporaryPrefix = ".save-";
constexpr const char* TemporarySuffix = ".tmp";

// The process id in the name of a save's temporary file; 0 for any other name.
int64_t WritingProcess(const std::string& in_name)
{
    const std::string prefix = TemporaryPrefix, suffix = TemporarySuffix;
    const std::size_t hexDigits = 16;
    if (in_name.size() < prefix.size() + 2 + hexDigits + suffix.size() || in_name.rfind(prefix, 0) != 0 ||
        in_name.compare(in_name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string middle = in_name.substr(prefix.size(), in_name.size() - prefix.size() - suffix.size());
    const std::size_t dash = middle.size() - hexDigits - 1;
    if (middle[dash] != '-' || middle.find_first_not_of("0123456789abcdef", dash + 1) != std::string::npos ||
        dash == 0 || dash > 18 || middle.find_first_not_of("0123456789") != dash)
        return 0;
    return std::stoll(middle.substr(0, dash));
}

} // namespace

// ".save-PID-XXXXXXXXXXXXXXXX.tmp": the writer's process id tells a file that a killed
// process left from one that is still being written.
fs::path TemporaryNameBeside(const fs::path& in_target)
{
    // One generator per thread, so two saves at once never share its state.
    thread_local std::mt19937_64 generator{[] {
        std::random_device random;
        return (static_cast<std::uint64_t>(random()) << 32) ^ random()
               ^ std::hash<std::thread::id>()(std::this_thread::get_id());
    }()};
    char name[64];
    std::snprintf(name, sizeof name, "%s%lld-%016llx%s", TemporaryPrefix, static_cast<long long>(ThisProcessId()),
                  static_cast<unsigned long long>(generator()), TemporarySuffix);
    // A short name of its own, so a long target name cannot make it too long.
    return in_target.parent_path() / name;
}

// This process's own temporary files are being written, so they stay.
void RemoveLeftTemporaryFiles(const fs::path& in_folder)
{
    std::error_code error;
    for (fs::directory_iterator entry(in_folder.empty() ? fs::path(".") : in_folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const int64_t process = WritingProcess(PathToUtf8(entry->path().filename()));
        std::error_code ignored;
        if (process != 0 && process != ThisProcessId() && !ProcessLives(process)) fs::remove(entry->path(), ignored);
    }
}

} // namespace FileAccessDetail

using namespace FileAccessDetail;

std::string ReadFileHead(const fs::path& in_path, std::size_t in_maxBytes) { return ReadUpTo(in_path, in_maxBytes); }

std::string ReadWholeFile(const fs::path& in_path, std::size_t in_maxBytes)
{
    std::string bytes = ReadUpTo(in_path, in_maxBytes + 1);
    if (bytes.size() > in_maxBytes) ThrowError(TFileProblem::TooLarge);
    return bytes;
}

std::string AbsolutePathText(const fs::path& in_path)
{
    std::error_code ignored;
    return PathToUtf8(fs::absolute(in_path, ignored).lexically_normal());
}
