#include "IniFile.h"

#include "FileAccess.h"

#include <SimpleIni.h>
#include <cerrno>

struct TIniFile::TImpl {
    // UTF-8 texts, one value per key, no multi-line values.
    CSimpleIniA ini{true, false, false};
};

TIniFile::TIniFile(std::filesystem::path in_fileName)
    : m_fileName(std::move(in_fileName)), m_impl(std::make_unique<TImpl>())
{
    m_impl->ini.SetSpaces(false); // "key=value", as the files have always been written
    std::error_code error;
    if (!std::filesystem::exists(m_fileName, error)) return;
    // An INI file is small; the cap only guards against a device or a huge file by mistake.
    const std::string text = ReadFileHead(m_fileName, 16u * 1024u * 1024u);
    if (m_impl->ini.LoadData(text) < 0) throw std::system_error(EILSEQ, std::generic_category());
}

TIniFile::~TIniFile() = default;

std::string TIniFile::ReadString(const std::string& in_section, const std::string& in_key,
                                 const std::string& in_default) const
{
    const char* value = m_impl->ini.GetValue(in_section.c_str(), in_key.c_str(), nullptr);
    return value ? std::string(value) : in_default;
}

void TIniFile::WriteString(const std::string& in_section, const std::string& in_key, const std::string& in_value)
{
    if (m_impl->ini.SetValue(in_section.c_str(), in_key.c_str(), in_value.c_str()) < 0)
        throw std::system_error(ENOMEM, std::generic_category());
}

void TIniFile::UpdateFile() const
{
    std::string text;
    if (m_impl->ini.Save(text) < 0) throw std::system_error(ENOMEM, std::generic_category());
    WriteFileAtomically(m_fileName, text);
}
