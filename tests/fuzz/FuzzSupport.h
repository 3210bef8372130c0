#pragma once
// What the fuzz targets share: a property check that stops the run with a reason (libFuzzer
// then keeps the input), and a scratch folder for the file readers.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

[[noreturn]] inline void BrokenProperty(const std::string& in_what, const char* in_condition, const char* in_file,
                                        int in_line);

// Stops the run when a property does not hold; libFuzzer keeps the input.
#define FUZZ_CHECK(condition, what)                                                  \
    do {                                                                             \
        if (!(condition)) BrokenProperty((what), #condition, __FILE__, __LINE__);    \
    } while (0)

// A folder of the process's own, removed at its end; in memory where the system has such a
// folder, so that the saves' flush to disk costs nothing.
class TScratchFolder {
public:
    TScratchFolder()
    {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "settingstool-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        m_path = pattern;
    }
    ~TScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    std::string File(const std::string& in_name) const { return (m_path / in_name).string(); }

    // Writes the bytes as the whole file in_name and returns its path.
    std::string Write(const std::string& in_name, const uint8_t* in_data, size_t in_size) const
    {
        const std::string path = File(in_name);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        size_t written = 0;
        while (fd >= 0 && written < in_size) {
            const ssize_t n = ::write(fd, in_data + written, in_size - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            written += static_cast<size_t>(n);
        }
        if (fd < 0 || written != in_size || ::close(fd) != 0) {
            std::perror(path.c_str());
            std::abort();
        }
        return path;
    }

private:
    std::filesystem::path m_path;
};

inline const TScratchFolder& Scratch()
{
    static const TScratchFolder folder;
    return folder;
}

inline void BrokenProperty(const std::string& in_what, const char* in_condition, const char* in_file, int in_line)
{
    std::fprintf(stderr, "property broken: %s\n  (%s at %s:%d)\n", in_what.c_str(), in_condition, in_file, in_line);
    // The abort skips the destructors: the scratch folder goes now.
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(Scratch().File("")), ignored);
    std::abort();
}
