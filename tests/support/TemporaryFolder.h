/*
 * Gives each test a scratch folder under the system temp directory, named from two random numbers
 * and created on construction. The destructor removes it with everything in it. Copying is
 * deleted, so only one object ever removes a folder. WriteTextFile and ReadTextFile pass bytes
 * through unchanged in binary mode.
 */
#pragma once
// A fresh folder for one test, removed with everything in it afterwards.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

class TTemporaryFolder {
public:
    TTemporaryFolder()
    {
        std::random_device random;
        m_path = std::filesystem::temp_directory_path()
                 / ("settingstool-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(m_path);
    }
    ~TTemporaryFolder()
    {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(m_path, ignored);
    }
    TTemporaryFolder(const TTemporaryFolder&) = delete;
    TTemporaryFolder& operator=(const TTemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline void WriteTextFile(const std::filesystem::path& in_path, const std::string& in_text)
{
    std::ofstream(in_path, std::ios::binary) << in_text;
}

inline std::string ReadTextFile(const std::filesystem::path& in_path)
{
    std::ifstream file(in_path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
