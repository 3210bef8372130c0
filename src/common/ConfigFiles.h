#pragma once
// Where the program's two INI files live: "settings.ini" (the limits, only read) and
// "ComPort.ini" (the port settings, read at start and written back). The window and the
// command-line companion both ask here, so they use the same files.
//
// A program run from its build folder keeps both files beside it. A program built for
// installation (SETTINGSTOOL_INSTALLED_LAYOUT) still uses a file beside it when one is there
// (portable use), but never one in its installation folder: that folder is not the user's
// to write, also not when the program runs as root. A ComPort.ini beside it makes a portable
// copy only while that folder can be written, for the program writes its files there (the
// port settings, the language, the device history). Otherwise ComPort.ini lives in the
// user's configuration folder, and settings.ini is looked for there, then in the package's
// system configuration folder; without one the built-in defaults hold.

#include <filesystem>

inline constexpr const char* PortSettingsFileName = "ComPort.ini";
inline constexpr const char* LimitsFileName = "settings.ini";
// The name of the program's folder inside the user's configuration folder. It is the
// program file's name, which Qt also takes as the application's name by default.
inline constexpr const char* ConfigFolderName = "SettingsTool";

struct TConfigPlaces {
    std::filesystem::path programFolder;      // the folder of the program file
    bool installed = false;                   // the installed layout (see above)
    std::filesystem::path installationFolder; // the package's program folder; empty: none
    std::filesystem::path userFolder;         // the user's configuration folder for the program
    std::filesystem::path systemFolder;       // the package's system configuration folder; empty: none
};

// The places for a program in in_programFolder, with the layout this build was made for.
TConfigPlaces ConfigPlacesFor(const std::filesystem::path& in_programFolder);

// The same for the running program, whose folder the operating system tells.
TConfigPlaces ThisProgramConfigPlaces();

// The running program file, and its folder; empty when the system cannot tell.
std::filesystem::path ThisProgramFile();
std::filesystem::path ThisProgramFolder();

// The user's configuration folder for the program: on Windows %APPDATA%\SettingsTool; else
// by the XDG rule $XDG_CONFIG_HOME/SettingsTool, where a relative or empty value is ignored
// and ~/.config stands in (the home folder from $HOME, else from the user's account).
// Empty when no home folder can be found.
std::filesystem::path UserConfigFolder();

// Whether a file can be created in in_folder (tried with a file that goes again at once).
bool FolderWritable(const std::filesystem::path& in_folder);

// The user's documents folder (Windows: the shell's "Documents"); empty where the system
// names none.
std::filesystem::path UserDocumentsFolder();

// Where the file prompts of a program that keeps its files in the user's folder (an
// installed one) open: the user's documents; empty for a program that keeps them beside
// itself, whose prompts open where the system chooses.
std::filesystem::path FilePromptFolder(const TConfigPlaces& in_places);

// "ComPort.ini": the one file that is read at start and written by the port settings.
std::filesystem::path PortSettingsFile(const TConfigPlaces& in_places);

// "settings.ini": the first of the places that holds one; when none does, the first place
// where one would be looked for (it does not exist, so the defaults hold).
std::filesystem::path LimitsFile(const TConfigPlaces& in_places);

// Creates the folder of a configuration file that is about to be written, when missing;
// folders it creates are open to their owner only. Throws std::system_error.
void CreateConfigFolderFor(const std::filesystem::path& in_file);
