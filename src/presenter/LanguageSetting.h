#pragma once
// The window's language, remembered per user: "SettingsTool.ini" beside ComPort.ini (so
// beside a program run from its build folder or a portable copy, else in the user's
// configuration folder), section [window], key language, "de" or "en".

#include "ConfigFiles.h"
#include "Texts.h"

#include <filesystem>

inline constexpr const char* WindowSettingsFileName = "SettingsTool.ini";

std::filesystem::path WindowSettingsFile(const TConfigPlaces& in_places);

// German without a file or key, and for a value it does not know. A file that cannot be
// read raises EFileError.
TLanguage LoadLanguage(const TConfigPlaces& in_places);
// Changes only the language's line of the file. Raises EFileError (or std::system_error
// for a folder that cannot be created).
void StoreLanguage(const TConfigPlaces& in_places, TLanguage in_language);
