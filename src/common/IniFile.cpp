#include "IniFile.h"

#include "FileAccess.h"

#include <SimpleIni.h>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// SimpleIni hands out names and values as pointers into its own copy of the text, but not
// where that copy starts. A first section line of our own, whose name it hands out as such a
// pointer too, marks the start, so every value's pointer becomes its place in the file. The
// small line editor below rests on that: SimpleIni's own rewrite would drop comments, blank
// lines, repeated keys and the file's line ends, and a second parser of our own could
// disagree with SimpleIni about which line a key is on.
const char MarkerSection[] = "\x01";
const std::string MarkerLine = std::string("[") + MarkerSection + "]\n";
const std::string Utf8Signature = "\xEF\xBB\xBF";

#ifdef _WIN32
const char* const SystemLineBreak = "\r\n";
#else
const char* const SystemLineBreak = "\n";
#endif

std::string ReadErrorText(const fs::path& in_fileName, const std::error_code& in_code)
{
    return "Datei " + AbsolutePathText(in_fileName) + " kann nicht gelesen werden. " + SystemErrorText(in_code);
}

std::string WriteErrorText(const fs::path& in_fileName, const std::error_code& in_code)
{
    return "Datei \"" + AbsolutePathText(in_fileName) + "\" kann nicht gespeichert werden. " + SystemErrorText(in_code);
}

bool IsLineBreak(char in_char) { return in_char == '\n' || in_char == '\r'; }

// The line break that the file's first line ends with; a file without one gets the system's.
std::string LineBreakOf(const std::string& in_text)
{
    const std::size_t position = in_text.find_first_of("\r\n");
    if (position == std::string::npos) return SystemLineBreak;
    if (in_text.compare(position, 2, "\r\n") == 0) return "\r\n";
    return std::string(1, in_text[position]);
}

bool SameName(const char* in_left, const char* in_right)
{
    const SI_NoCase<char> less;
    return !less(in_left, in_right) && !less(in_right, in_left);
}

} // namespace

struct TIniFile::TParsed {
    CSimpleIniA ini{true, false, false}; // UTF-8, one value per key, no multi-line values
    std::size_t bodyStart = 0;           // where in the text SimpleIni's part begins
    const char* copyStart = nullptr;     // SimpleIni's copy of MarkerLine and that part

    std::size_t OffsetOf(const char* in_pointer) const
    {
        return bodyStart + static_cast<std::size_t>(in_pointer - copyStart) - MarkerLine.size();
    }

    // A place on the line where new keys of the section go after: the value of the key that
    // comes last in the text, or the section's name when it has no keys; null when the
    // section is missing.
    const char* LastLineOf(const std::string& in_section) const
    {
        const CSimpleIniA::TKeyVal* keys = ini.GetSection(in_section.c_str());
        if (!keys) return nullptr;
        const char* last = nullptr;
        for (const auto& [key, value] : *keys)
            if (!last || std::less<const char*>()(last, value)) last = value;
        if (last) return last;
        CSimpleIniA::TNamesDepend sections;
        ini.GetAllSections(sections);
        for (const CSimpleIniA::Entry& section : sections)
            if (SameName(section.pItem, in_section.c_str())) return section.pItem;
        return nullptr;
    }
};

TIniFile::TIniFile(fs::path in_fileName) : m_fileName(std::move(in_fileName))
{
    std::error_code error;
    const fs::file_type type = fs::status(m_fileName, error).type();
    // A folder where the file should be is no file, as a missing one is.
    if (type != fs::file_type::not_found && type != fs::file_type::directory) {
        try {
            m_text = ReadWholeFile(m_fileName, MaxFileSize);
        } catch (const std::system_error& failure) {
            throw EFileError(failure.code(), ReadErrorText(m_fileName, failure.code()));
        }
        // SimpleIni would silently end the file at a NUL byte, and a store would drop the rest.
        if (m_text.find('\0') != std::string::npos)
            throw EFileError(TFileProblem::HoldsNulByte, ReadErrorText(m_fileName, TFileProblem::HoldsNulByte));
    }
    Parse();
}

TIniFile::~TIniFile() = default;

void TIniFile::Parse()
{
    auto parsed = std::make_unique<TParsed>();
    // SimpleIni skips a UTF-8 signature only at the start of what it is given.
    parsed->bodyStart = m_text.compare(0, Utf8Signature.size(), Utf8Signature) == 0 ? Utf8Signature.size() : 0;
    const std::string data = MarkerLine + m_text.substr(parsed->bodyStart);
    if (parsed->ini.LoadData(data) < 0) throw std::bad_alloc();
    CSimpleIniA::TNamesDepend sections;
    parsed->ini.GetAllSections(sections);
    // The first section of a name keeps its first line's pointer: the marker's comes first.
    for (const CSimpleIniA::Entry& section : sections)
        if (std::strcmp(section.pItem, MarkerSection) == 0) parsed->copyStart = section.pItem - 1;
    m_parsed = std::move(parsed);
}

std::string TIniFile::ReadString(const std::string& in_section, const std::string& in_key,
                                 const std::string& in_default) const
{
    const char* value = m_parsed->ini.GetValue(in_section.c_str(), in_key.c_str(), nullptr);
    return value ? std::string(value) : in_default;
}

void TIniFile::WriteString(const std::string& in_section, const std::string& in_key, const std::string& in_value)
{
    if (in_value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        throw std::invalid_argument("an INI value cannot hold a line break or a NUL byte");
    const std::string lineBreak = LineBreakOf(m_text);
    const std::string line = in_key + "=" + in_value;
    const std::string previous = m_text;

    if (const char* value = m_parsed->ini.GetValue(in_section.c_str(), in_key.c_str(), nullptr)) {
        m_text.replace(m_parsed->OffsetOf(value), std::strlen(value), in_value);
    } else if (const char* last = m_parsed->LastLineOf(in_section)) {
        std::size_t end = m_text.find_first_of("\r\n", m_parsed->OffsetOf(last));
        if (end == std::string::npos) {
            m_text += lineBreak + line + lineBreak;
        } else {
            end += m_text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
            m_text.insert(end, line + lineBreak);
        }
    } else {
        if (!m_text.empty() && !IsLineBreak(m_text.back())) m_text += lineBreak;
        m_text += "[" + in_section + "]" + lineBreak + line + lineBreak;
    }
    Parse();
    // A line SimpleIni reads otherwise than it looks (an unclosed "[" swallows the section
    // line after it) would leave a file that says something else than was written: refuse.
    const char* written = m_parsed->ini.GetValue(in_section.c_str(), in_key.c_str(), nullptr);
    const std::size_t first = in_value.find_first_not_of(" \t");
    const std::string trimmed =
        first == std::string::npos ? std::string() : in_value.substr(first, in_value.find_last_not_of(" \t") - first + 1);
    if (!written || trimmed != written) {
        m_text = previous;
        Parse();
        throw std::runtime_error("the key " + in_key + " would not read back as written");
    }
}

void TIniFile::UpdateFile() const
{
    // A file this reader would refuse next time must not be written: it would lose every key.
    if (m_text.size() > MaxFileSize) {
        const std::error_code tooLarge = TFileProblem::TooLarge;
        throw EFileError(tooLarge, WriteErrorText(m_fileName, tooLarge));
    }
    try {
        SaveFile(m_fileName, m_text);
    } catch (const std::system_error& failure) {
        throw EFileError(failure.code(), WriteErrorText(m_fileName, failure.code()));
    }
}
