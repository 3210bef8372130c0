// The header file: 32 raw bytes, the same form as on the serial line.

#include "uSettingsHeader.h"

#include "FileAccess.h"

#include <system_error>

namespace {

std::string CreateErrorText(const std::string& in_fileName, const std::string& in_reason)
{
    return "Datei \"" + AbsolutePathText(PathFromUtf8(in_fileName)) + "\" kann nicht erstellt werden. " + in_reason;
}

std::string OpenErrorText(const std::string& in_fileName, const std::string& in_reason)
{
    return "Datei " + AbsolutePathText(PathFromUtf8(in_fileName)) + " kann nicht geöffnet werden. " + in_reason;
}

} // namespace

void TSettingsHeader::SaveToFile(const std::string& in_sFileName) const
{
    // Normally written to a temporary file and renamed over the target, so a failed save
    // never destroys the file it would have replaced; SaveFile says when it writes in place.
    try {
        SaveFile(PathFromUtf8(in_sFileName), ToBytes());
    } catch (const std::system_error& error) {
        throw EHeaderFileError(CreateErrorText(in_sFileName, SystemErrorText(error.code())));
    }
}

void TSettingsHeader::LoadFromFile(const std::string& in_sFileName)
{
    // Only the first 32 bytes are read, so a huge or endless file costs nothing more.
    std::string bytes;
    try {
        bytes = ReadFileHead(PathFromUtf8(in_sFileName), FileSize);
    } catch (const std::system_error& error) {
        throw EHeaderFileError(OpenErrorText(in_sFileName, SystemErrorText(error.code())));
    }
    // An empty file holds no header; taking it as sixteen zeros would silently wipe the view.
    if (bytes.empty()) throw EHeaderFileError(OpenErrorText(in_sFileName, "Die Datei ist leer"));
    FromBytes(bytes);
}
