#pragma once
// What a device held before each write: every successful read, write and store adds one
// header file (32 bytes, the header file's form) to a history folder, so a technician can
// put back the settings that a write or store replaced. The window and settingsctl both keep
// it here, in the same folder.
//
// Entry names sort by time and say what happened:
//   2026-12-13T10-42-07.123Z_COM5_read.hdr   (UTC; the port made safe for a file name)
// and, for an entry that names its unit (a commissioning station's), the unit's serial number
// and the operator, made safe the same way:
//   2026-12-13T10-42-07.123Z_COM5_written_A-0100_anna.hdr

#include "ConfigFiles.h"
#include "FileAccess.h"
#include "uSettingsHeader.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class THistoryKind { Read, Written, Stored };

// "read", "written", "stored": the kind's word in entry names and in settingsctl's output.
const char* HistoryKindName(THistoryKind in_kind);

struct THistoryEntry {
    std::filesystem::path file;
    std::chrono::system_clock::time_point time;
    std::string port; // as in the name: made safe, e.g. "dev-ttyUSB0" for /dev/ttyUSB0
    THistoryKind kind = THistoryKind::Read;
    std::string serial;       // the unit's serial number as the name carries it; empty when none
    std::string operatorName; // who made the entry, likewise
};

// The unit an entry is made for: both empty for an entry that names none.
struct THistoryUnit {
    std::string serial;
    std::string operatorName;
};

// How many entries a history keeps at most unless the user says otherwise; the oldest go
// first, a hundredth of the limit at once.
inline constexpr std::size_t DefaultHistoryLimit = 10000;

// The folder's names on disk, so that a new entry's name survives a power cut too. Throws
// std::system_error. Windows writes the name through with the file.
void FlushHistoryFolder(const std::filesystem::path& in_folder);

// Entries may be added from several threads at once (a station's units): each names its entry
// in turn, but writes and flushes its file at the same time as the others, and the folder's
// names are flushed once for all the entries then waiting.
class TDeviceHistory {
public:
    // in_flushFolder flushes the folder's names (FlushHistoryFolder; tests watch it).
    explicit TDeviceHistory(std::filesystem::path in_folder, std::size_t in_limit = DefaultHistoryLimit,
                            std::function<void(const std::filesystem::path&)> in_flushFolder = FlushHistoryFolder);

    const std::filesystem::path& Folder() const { return m_folder; }

    // Adds one entry and then, beyond the limit, removes the oldest down to 99 % of it, but
    // never a port's newest write nor the entry just before it (what its unit held before). A
    // history that cannot be written must never stop a read that feeds it, so nothing is
    // thrown: the result is empty on success, else the reason (naming the file or folder).
    // Flushed: the entry and its name are on disk when Add returns, as what a device held
    // before a write must be before the write is sent; Unflushed leaves that to the system,
    // as a plain read's entry may (a flush costs a read on a busy disk more than the read).
    // Flushed entries added at once share the flush of the folder's names: the first to be
    // written flushes the folder, those written meanwhile wait for it and then one of them
    // flushes the folder for all of them.
    std::string Add(THistoryKind in_kind, const std::string& in_port, const TSettingsHeader& in_header,
                    std::chrono::system_clock::time_point in_time = std::chrono::system_clock::now(),
                    TDurability in_durability = TDurability::Flushed, const THistoryUnit& in_unit = {}) const;
    // How many old entries the calling thread's last Add removed, for the user to be told.
    std::size_t Dropped() const;
    std::size_t Limit() const { return m_limit; }

    // The entries, newest first; files that are not entries are left out. A missing folder
    // is an empty history.
    std::vector<THistoryEntry> List() const;

    // The header an entry holds. Throws EHeaderFileError when the file is not 32 bytes.
    static TSettingsHeader Read(const THistoryEntry& in_entry);

private:
    struct TShared;
    // The entry's file is written, with its name; returns once a flush of the folder that
    // began after that has ended. Throws std::system_error.
    void AwaitFolderFlush() const;

    std::filesystem::path m_folder;
    std::size_t m_limit;
    std::shared_ptr<TShared> m_shared; // also shared by copies of the history
};

// The port's name as entry names carry it: letters, digits, '.' and '-'; every other byte
// becomes '-', leading ones are dropped ("/dev/ttyUSB0" -> "dev-ttyUSB0").
std::string HistoryPortName(const std::string& in_port);

// Entries of one port (the port's name as given by the user or its safe form), of one kind,
// from a time on; an empty filter field lets every entry through.
struct THistoryFilter {
    std::string port;
    std::optional<THistoryKind> kind;
    std::optional<std::chrono::system_clock::time_point> since;
};
std::vector<THistoryEntry> FilterHistory(const std::vector<THistoryEntry>& in_entries, const THistoryFilter& in_filter);

// "@N" names the N-th newest entry (1 the newest). nullopt when in_text is not of that form;
// throws std::out_of_range naming the count when there is no such entry.
std::optional<THistoryEntry> HistoryReference(const std::string& in_text, const std::vector<THistoryEntry>& in_entries);

// The entry's time in the local time zone, "2026-12-13 11:42:07".
std::string HistoryTimeText(std::chrono::system_clock::time_point in_time);

// Where the history lives: beside the program when the program keeps its INI files there
// (a build folder, a portable copy), else the user's data folder: on Windows
// %LOCALAPPDATA%\SettingsTool\history, else $XDG_DATA_HOME/SettingsTool/history (an absolute
// value only) or ~/.local/share/SettingsTool/history. Empty when no home folder is known.
std::filesystem::path HistoryFolder(const TConfigPlaces& in_places);

// The limit the user set as max_entries in section [history] of the limits file, else the
// default; 0 keeps no history.
std::size_t HistoryLimit(const std::filesystem::path& in_limitsFile);
