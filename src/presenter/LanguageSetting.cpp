/*
 * Reads and writes the window's language as one key in an INI file kept in the same folder as the
 * port settings file.
 */
#include "LanguageSetting.h"

#include "IniFile.h"

namespace {

const char* const Section = "window";
const char* const Key = "language";

} // namespace

std::filesystem::path WindowSettingsFile(const TConfigPlaces& in_places)
{
    return PortSettingsFile(in_places).parent_path() / WindowSettingsFileName;
}

TLanguage LoadLanguage(const TConfigPlaces& in_places)
{
    const TIniFile file(WindowSettingsFile(in_places));
    // Only the exact value "en" selects English; the default "de" and any other value give German.
    return file.ReadString(Section, Key, "de") == "en" ? TLanguage::English : TLanguage::German;
}

void StoreLanguage(const TConfigPlaces& in_places, TLanguage in_language)
{
    const std::filesystem::path fileName = WindowSettingsFile(in_places);
    CreateConfigFolderFor(fileName);
    TIniFile file(fileName);
    file.WriteString(Section, Key, in_language == TLanguage::English ? "en" : "de");
    file.UpdateFile();
}
