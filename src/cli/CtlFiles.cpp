/*
 * Turns file names given on the command line into paths and reads or writes header files, raising
 * every file problem as ECtlFailure with ExitFile and an English message. The message names the
 * absolute path once a path exists, and the name as given when it does not. LoadHeaderFile and
 * SaveHeaderFile both go through PathOfArgument first, so a name the system cannot take fails
 * before any read or write is tried.
 */
#include "CtlFiles.h"

#include "CtlFailure.h"
#include "FileAccess.h"

#include <filesystem>
#include <system_error>

std::filesystem::path PathOfArgument(const std::string& in_fileName)
{
    // Any std::exception from the conversion is caught, so the message can show only the name as
    // typed.
    try {
        return PathFromUtf8(in_fileName);
    } catch (const std::exception& error) {
        throw ECtlFailure(ExitFile, "file name \"" + in_fileName + "\" cannot be used: " + error.what());
    }
}

bool FileExists(const std::filesystem::path& in_path, const std::string& in_what)
{
    // The error_code overload keeps "not there" (false, no error) apart from "cannot be looked at"
    // (an error), which becomes an ExitFile failure instead of a filesystem_error.
    std::error_code error;
    const bool exists = std::filesystem::exists(in_path, error);
    if (error) throw ECtlFailure(ExitFile, in_what + " " + AbsolutePathText(in_path) + " cannot be read: " + EnglishErrorText(error));
    return exists;
}

TSettingsHeader LoadHeaderFile(const std::string& in_fileName, bool in_pad)
{
    const std::filesystem::path path = PathOfArgument(in_fileName);
    const std::string name = "file " + AbsolutePathText(path);
    THeaderFileHead head;
    try {
        head = ReadHeaderFileHead(in_fileName);
    } catch (const std::system_error& error) {
        throw ECtlFailure(ExitFile, name + " cannot be read: " + EnglishErrorText(error.code()));
    }
    // This check comes before the size check, so an empty file is refused even with in_pad.
    if (head.Bytes.empty()) throw ECtlFailure(ExitFile, name + " is empty");
    if (!head.IsHeader() && !in_pad)
        throw ECtlFailure(ExitFile, name + " holds " + (head.Size ? std::to_string(*head.Size) : "more than 32") +
                                        " bytes; a header file holds exactly 32 (--pad takes it all the same: zero "
                                        "bytes added to a short file, a long one cut at 32)");
    TSettingsHeader header;
    header.FromBytes(head.Bytes);
    return header;
}

void SaveHeaderFile(const TSettingsHeader& in_header, const std::string& in_fileName)
{
    const std::filesystem::path path = PathOfArgument(in_fileName);
    try {
        // Only std::system_error is turned into ECtlFailure here; any other exception passes up
        // unchanged.
        SaveFile(path, in_header.ToBytes());
    } catch (const std::system_error& error) {
        throw ECtlFailure(ExitFile, "file " + AbsolutePathText(path) + " cannot be written: " + EnglishErrorText(error.code()));
    }
}
