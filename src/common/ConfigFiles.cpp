/*
 * Decides where the two INI files are read and written, from a TConfigPlaces that ConfigPlacesFor
 * fills from the program's folder, the build's layout macros and the user's configuration folder.
 * PortSettingsFile and LimitsFile walk the same candidate list and take the first folder holding
 * the file, else a fallback place. A writer calls CreateConfigFolderFor on the chosen path before
 * saving.
 */
#include "ConfigFiles.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include "SystemFunction.h"

#include <shlobj.h>
#else
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// The build decides the layout; the package build names its folders.
#ifndef SETTINGSTOOL_INSTALLED_LAYOUT
#define SETTINGSTOOL_INSTALLED_LAYOUT 0
#endif
#ifndef SETTINGSTOOL_INSTALLATION_FOLDER
// An empty installation or system folder means none: IsInstallationFolder and CandidateFolders
// skip empty paths.
#define SETTINGSTOOL_INSTALLATION_FOLDER ""
#endif
#ifndef SETTINGSTOOL_SYSTEM_CONFIG_FOLDER
#define SETTINGSTOOL_SYSTEM_CONFIG_FOLDER ""
#endif

namespace fs = std::filesystem;

namespace {

#ifndef _WIN32
std::string Environment(const char* in_name)
{
    const char* value = std::getenv(in_name);
    return value ? value : "";
}

fs::path HomeFolder()
{
    const std::string home = Environment("HOME");
    // HOME wins over the account database; only an unset or empty HOME falls back to getpwuid.
    if (!home.empty()) return home;
    const passwd* account = ::getpwuid(::getuid());
    return account && account->pw_dir ? fs::path(account->pw_dir) : fs::path();
}
#endif

bool IsInstallationFolder(const TConfigPlaces& in_places)
{
    if (in_places.installationFolder.empty()) return false;
    std::error_code error;
    // With an error code, a missing or incomparable folder gives false instead of throwing, so the
    // program folder stays a candidate.
    return fs::equivalent(in_places.programFolder, in_places.installationFolder, error) && !error;
}

// The folders that may hold a file, in the order they are tried.
std::vector<fs::path> CandidateFolders(const TConfigPlaces& in_places, bool in_withSystemFolder)
{
    // A build-folder run has one candidate, so FirstExisting ends at programFolder/name even when
    // the file is absent.
    if (!in_places.installed) return {in_places.programFolder};
    std::vector<fs::path> folders;
    if (!in_places.programFolder.empty() && !IsInstallationFolder(in_places))
        folders.push_back(in_places.programFolder);
    if (!in_places.userFolder.empty()) folders.push_back(in_places.userFolder);
    if (in_withSystemFolder && !in_places.systemFolder.empty()) folders.push_back(in_places.systemFolder);
    return folders;
}

bool Exists(const fs::path& in_path)
{
    std::error_code error;
    return fs::exists(in_path, error);
}

// The first existing file of that name, else the place of the first folder that would be
// used (the user's folder when the program folder is only taken while it holds the file).
fs::path FirstExisting(const TConfigPlaces& in_places, const char* in_fileName, bool in_withSystemFolder)
{
    const std::vector<fs::path> folders = CandidateFolders(in_places, in_withSystemFolder);
    for (const fs::path& folder : folders)
        if (Exists(folder / in_fileName)) return folder / in_fileName;
    // In the installed layout an absent file goes to the user's folder even when the program
    // folder came first: folders {program, user}, neither holding it, give user/name.
    if (in_places.installed && !in_places.userFolder.empty()) return in_places.userFolder / in_fileName;
    return folders.empty() ? fs::path() : folders.front() / in_fileName;
}

} // namespace

TConfigPlaces ConfigPlacesFor(const fs::path& in_programFolder)
{
    TConfigPlaces places;
    places.programFolder = in_programFolder;
    places.installed = SETTINGSTOOL_INSTALLED_LAYOUT != 0;
    places.installationFolder = SETTINGSTOOL_INSTALLATION_FOLDER;
    places.userFolder = UserConfigFolder();
    places.systemFolder = SETTINGSTOOL_SYSTEM_CONFIG_FOLDER;
    return places;
}

TConfigPlaces ThisProgramConfigPlaces() { return ConfigPlacesFor(ThisProgramFolder()); }

fs::path ThisProgramFile()
{
#ifdef _WIN32
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        // A length equal to the buffer size means the name was cut short, so the buffer doubles:
        // 260, 520, 1040 characters until it fits.
        const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        if (length < name.size()) {
            name.resize(length);
            return fs::path(name);
        }
        name.resize(name.size() * 2);
    }
#else
    std::error_code error;
    // A system without the /proc/self/exe link gives an error and so an empty path.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : program;
#endif
}

fs::path ThisProgramFolder() { return ThisProgramFile().parent_path(); }

fs::path UserConfigFolder()
{
#ifdef _WIN32
    const wchar_t* appData = ::_wgetenv(L"APPDATA");
    if (!appData || !*appData) return {};
    return fs::path(appData) / ConfigFolderName;
#else
    const fs::path configHome = Environment("XDG_CONFIG_HOME");
    if (configHome.is_absolute()) return configHome / ConfigFolderName;
    const fs::path home = HomeFolder();
    if (home.empty()) return {};
    return home / ".config" / ConfigFolderName;
#endif
}

bool FolderWritable(const fs::path& in_folder)
{
#ifdef _WIN32
    // Windows' access check does not read the folder's permissions: a file is made to see.
    const fs::path probe = in_folder / (L".settingstool-" + std::to_wstring(::GetCurrentProcessId()));
    // CREATE_NEW refuses an existing file, and FILE_FLAG_DELETE_ON_CLOSE removes the probe on
    // closing, so a success leaves nothing behind.
    const HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(file);
    return true;
#else
    return ::access(in_folder.c_str(), W_OK) == 0;
#endif
}

fs::path UserDocumentsFolder()
{
#ifdef _WIN32
    // Loaded when first asked: settingsctl never needs the shell.
    using TGetFolderPath = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);
    wchar_t folder[MAX_PATH] = {};
    try {
        // The function is looked up once per process. A failed lookup throws, returns empty and is
        // tried again on the next call, since the static stays uninitialized.
        static const auto getFolderPath = SystemFunction<TGetFolderPath>(L"shell32.dll", "SHGetFolderPathW");
        if (FAILED(getFolderPath(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder))) return {};
    } catch (const std::runtime_error&) {
        return {};
    }
    return fs::path(folder);
#else
    return {};
#endif
}

fs::path FilePromptFolder(const TConfigPlaces& in_places)
{
    // Prompts start in Documents only when the port file resolves into the user's folder; a
    // portable or build-folder copy gives empty.
    if (!in_places.installed || PortSettingsFile(in_places).parent_path() != in_places.userFolder) return {};
    return UserDocumentsFolder();
}

fs::path PortSettingsFile(const TConfigPlaces& in_places)
{
    // A copy beside the program whose folder cannot be written is no portable one: what the
    // program writes goes to the user's folder.
    if (in_places.installed && !in_places.userFolder.empty() && !in_places.programFolder.empty()
        && Exists(in_places.programFolder / PortSettingsFileName) && !FolderWritable(in_places.programFolder))
        return in_places.userFolder / PortSettingsFileName;
    // The system folder holds no port: the port is the user's own choice.
    return FirstExisting(in_places, PortSettingsFileName, false);
}

fs::path LimitsFile(const TConfigPlaces& in_places) { return FirstExisting(in_places, LimitsFileName, true); }

void CreateConfigFolderFor(const fs::path& in_file)
{
    const fs::path folder = in_file.parent_path();
    if (folder.empty()) return;
    std::error_code error;
    if (fs::is_directory(folder, error)) return;
    // Recursing first creates missing ancestors from the top down: for a/b/c/file with only a
    // present, b is made before c.
    CreateConfigFolderFor(folder);
#ifdef _WIN32
    // A folder that already exists, such as one another process made after the check, is no error.
    if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), folder.u8string());
#else
    // 0700 keeps created folders to their owner; the process umask can only narrow it.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::system_error(errno, std::generic_category(), folder.u8string());
#endif
}
