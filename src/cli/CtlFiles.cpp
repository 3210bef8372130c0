#include "CtlFiles.h"

#include "CtlFailure.h"
#include "FileAccess.h"

#include <filesystem>
#include <system_error>

namespace {

std::string SizeText(const std::filesystem::path& in_path, std::size_t in_bytesRead)
{
    if (in_bytesRead <= TSettingsHeader::FileSize) return std::to_string(in_bytesRead) + " bytes";
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(in_path, error);
    return error ? "more than 32 bytes" : std::to_string(size) + " bytes";
}

} // namespace

std::filesystem::path PathOfArgument(const std::string& in_fileName)
{
    try {
        return PathFromUtf8(in_fileName);
    } catch (const std::exception& error) {
        throw ECtlFailure(ExitFile, "file name \"" + in_fileName + "\" cannot be used: " + error.what());
    }
}

bool FileExists(const std::filesystem::path& in_path, const std::string& in_what)
{
    std::error_code error;
    const bool exists = std::filesystem::exists(in_path, error);
    if (error) throw ECtlFailure(ExitFile, in_what + " " + AbsolutePathText(in_path) + " cannot be read: " + EnglishErrorText(error));
    return exists;
}

TSettingsHeader LoadHeaderFile(const std::string& in_fileName, bool in_pad)
{
    const std::filesystem::path path = PathOfArgument(in_fileName);
    const std::string name = "file " + AbsolutePathText(path);
    std::string bytes;
    try {
        // One byte more than a header tells a longer file; a huge or endless one costs nothing more.
        bytes = ReadFileHead(path, TSettingsHeader::FileSize + 1);
    } catch (const std::system_error& error) {
        throw ECtlFailure(ExitFile, name + " cannot be read: " + EnglishErrorText(error.code()));
    }
    if (bytes.empty()) throw ECtlFailure(ExitFile, name + " is empty");
    if (bytes.size() != TSettingsHeader::FileSize && !in_pad)
        throw ECtlFailure(ExitFile, name + " holds " + SizeText(path, bytes.size()) +
                                        "; a header file holds exactly 32 (--pad takes it as the window does: zero "
                                        "bytes added to a short file, a long one cut at 32)");
    TSettingsHeader header;
    header.FromBytes(bytes);
    return header;
}

void SaveHeaderFile(const TSettingsHeader& in_header, const std::string& in_fileName)
{
    const std::filesystem::path path = PathOfArgument(in_fileName);
    try {
        SaveFile(path, in_header.ToBytes());
    } catch (const std::system_error& error) {
        throw ECtlFailure(ExitFile, "file " + AbsolutePathText(path) + " cannot be written: " + EnglishErrorText(error.code()));
    }
}
