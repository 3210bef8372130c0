/*
 * Turns error codes from the file helpers into message texts. The file's own problems (the "file"
 * category) get fixed German or English wording, and every other code gets the system's text from
 * the backend. Either text is then trimmed at its end, so a caller can append it after its own
 * sentence.
 */
#include "FileAccessBackend.h"

// The texts of the file helpers' errors: our own reasons in German and English, and the
// system's words (from the backend) trimmed for a message to go on.

namespace {

// The window's texts are German, settingsctl's English.
std::string FileProblemText(int in_value, bool in_english)
{
    // A value outside the four listed problems falls through to the "unknown error" text.
    switch (static_cast<TFileProblem>(in_value)) {
    case TFileProblem::TooLarge: return in_english ? "The file is too large" : "Die Datei ist zu groß";
    case TFileProblem::HoldsNulByte: return in_english ? "The file holds a NUL byte" : "Die Datei enthält ein NUL-Byte";
    case TFileProblem::NoDataInTime: return in_english ? "Time-out after one second" : "Zeitüberschreitung nach einer Sekunde";
    case TFileProblem::NotADiskFile:
        return in_english ? "The file is not a regular file" : "Die Datei ist keine gewöhnliche Datei";
    }
    return in_english ? "Unknown error" : "Unbekannter Fehler";
}

// The category's message() always gives the German text; English is only reached through
// ErrorText.
class TFileProblemCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "file"; }
    std::string message(int in_value) const override { return FileProblemText(in_value, false); }
};

std::string ErrorText(const std::error_code& in_code, bool in_english)
{
    std::string text;
    // The comparison works by category identity, so it relies on FileProblemCategory handing out
    // its single static object.
    if (in_code.category() == FileProblemCategory()) {
        text = FileProblemText(in_code.value(), in_english);
    } else {
        text = FileAccessDetail::SystemMessage(in_code, in_english);
    }
    while (!text.empty()) {
        const unsigned char last = static_cast<unsigned char>(text.back());
        // Trailing blanks, line breaks, other control bytes, DEL and dots are cut. The unsigned
        // cast keeps UTF-8 bytes (0x80 and up) from being cut. For example, "Zugriff
        // verweigert.\r\n" becomes "Zugriff verweigert".
        if (last > ' ' && last != '.' && last != 127) break;
        text.pop_back();
    }
    return text;
}

} // namespace

const std::error_category& FileProblemCategory()
{
    // A function-local static gives one object for the whole program, which identity comparison of
    // categories needs.
    static const TFileProblemCategory category;
    return category;
}

std::error_code make_error_code(TFileProblem in_problem)
{
    // Lets a TFileProblem become a std::error_code in the file category, as IniFile's assignments
    // of TFileProblem values do.
    return {static_cast<int>(in_problem), FileProblemCategory()};
}

std::string SystemErrorText(const std::error_code& in_code) { return ErrorText(in_code, false); }

std::string SystemErrorText(int in_systemErrorNumber)
{
    // The number is taken in the system category, so it reads as the platform's own error number.
    return SystemErrorText(std::error_code(in_systemErrorNumber, std::system_category()));
}

std::string EnglishErrorText(const std::error_code& in_code) { return ErrorText(in_code, true); }

std::string EnglishErrorText(int in_systemErrorNumber)
{
    return EnglishErrorText(std::error_code(in_systemErrorNumber, std::system_category()));
}

