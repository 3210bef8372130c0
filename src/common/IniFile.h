#pragma once
// INI file access over SimpleIni: section and key names match without regard to case,
// blanks around values are dropped, and writing keeps every other section and key.

#include <filesystem>
#include <memory>
#include <string>

class TIniFile {
public:
    // Reads the file if it exists; a missing file reads as empty. An existing file that
    // cannot be read raises std::system_error with the system's error number.
    explicit TIniFile(std::filesystem::path in_fileName);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    // The value text of the key, or in_default when the section or the key is missing.
    std::string ReadString(const std::string& in_section, const std::string& in_key,
                           const std::string& in_default) const;

    // Sets a key in memory; a new key goes after the section's other keys, a new section
    // after the other sections. Nothing is written until UpdateFile.
    void WriteString(const std::string& in_section, const std::string& in_key, const std::string& in_value);

    // Writes the whole file, creating it when missing, replacing it atomically otherwise.
    // Raises std::system_error with the system's error number.
    void UpdateFile() const;

    const std::filesystem::path& FileName() const { return m_fileName; }

private:
    struct TImpl;
    std::filesystem::path m_fileName;
    std::unique_ptr<TImpl> m_impl;
};
