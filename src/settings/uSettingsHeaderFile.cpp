// The header file: 32 raw bytes, the same form as on the serial line.

#include "uSettingsHeader.h"

#include "FileAccess.h"

#include <filesystem>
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

bool THeaderFileHead::IsHeader() const { return Size && *Size == TSettingsHeader::FileSize; }

THeaderFileHead ReadHeaderFileHead(const std::string& in_fileName)
{
    const std::filesystem::path path = PathFromUtf8(in_fileName);
    // One byte more than a header tells a longer file.
    THeaderFileHead head;
    head.Bytes = ReadFileHead(path, TSettingsHeader::FileSize + 1);
    if (head.Bytes.size() <= TSettingsHeader::FileSize) {
        head.Size = head.Bytes.size();
        return head;
    }
    head.Bytes.resize(TSettingsHeader::FileSize);
    std::error_code notTold;
    const std::uintmax_t size = std::filesystem::file_size(path, notTold);
    if (!notTold) head.Size = size;
    return head;
}

EHeaderFileSize::EHeaderFileSize(const std::string& in_fileName, std::optional<std::uintmax_t> in_size)
    : EHeaderFileError("Datei " + AbsolutePathText(PathFromUtf8(in_fileName)) + " ist keine Header-Datei: sie hält " +
                       (in_size ? std::to_string(*in_size) : std::string("mehr als 32")) +
                       " Bytes, eine Header-Datei genau 32"),
      m_fileName(AbsolutePathText(PathFromUtf8(in_fileName))),
      m_size(in_size)
{
}

void TSettingsHeader::LoadFromFile(const std::string& in_sFileName)
{
    THeaderFileHead head;
    try {
        head = ReadHeaderFileHead(in_sFileName);
    } catch (const std::system_error& error) {
        throw EHeaderFileError(OpenErrorText(in_sFileName, SystemErrorText(error.code())));
    }
    // An empty file holds no header; taking it as sixteen zeros would silently wipe the view.
    if (head.Bytes.empty()) throw EHeaderFileError(OpenErrorText(in_sFileName, "Die Datei ist leer"));
    if (!head.IsHeader()) throw EHeaderFileSize(in_sFileName, head.Size);
    FromBytes(head.Bytes);
}
