#pragma once
// INI file access: SimpleIni reads (section and key names match without regard to case,
// blanks around values are dropped, a repeated key counts with its last value), and writing
// changes only the lines of the keys written, so every other byte of the file stays.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

class TIniFile {
public:
    // Larger files are no settings files; reading one is an error, not a silent cut.
    static constexpr std::size_t MaxFileSize = 1024 * 1024;

    // Reads the whole file if it exists; a missing file, and a folder where the file should
    // be, read as empty. A file that cannot be read, one over MaxFileSize and one holding a
    // NUL byte raise EFileError, whose message names the file and the reason.
    explicit TIniFile(std::filesystem::path in_fileName);
    // A std::string would be taken in the system's narrow encoding: say PathFromUtf8.
    explicit TIniFile(const std::string&) = delete;
    explicit TIniFile(const char*) = delete;
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    // The value text of the key, or in_default when the section or the key is missing.
    std::string ReadString(const std::string& in_section, const std::string& in_key,
                           const std::string& in_default) const;

    // Sets a key in the file's text: the value of the line that ReadString reads is
    // replaced; a missing key gets a line after the section's last key, a missing section
    // goes at the end. New lines end as the file's lines do. A value holding a line break
    // or a NUL byte raises std::invalid_argument. Nothing is written until UpdateFile.
    void WriteString(const std::string& in_section, const std::string& in_key, const std::string& in_value);

    // Saves the text (SaveFile: creating the file when missing, keeping what the file was).
    // Raises EFileError naming the file and the system's reason.
    void UpdateFile() const;

    const std::filesystem::path& FileName() const { return m_fileName; }
    // The file's bytes as read and changed so far.
    const std::string& Text() const { return m_text; }

private:
    struct TParsed;
    void Parse();

    std::filesystem::path m_fileName;
    std::string m_text;
    std::unique_ptr<TParsed> m_parsed;
};
