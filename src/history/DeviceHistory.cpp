#include "DeviceHistory.h"

#include "CalendarTime.h"
#include "FileAccess.h"
#include "IniFile.h"
#include "IntegerText.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <system_error>
#include <thread>

#ifndef _WIN32
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

namespace {

constexpr THistoryKind AllKinds[] = {THistoryKind::Read, THistoryKind::Written, THistoryKind::Stored};
constexpr const char* EntryExtension = ".hdr";
// "2026-12-13T10-42-07.123Z": fixed width, so names sort by time.
constexpr std::size_t StampLength = 24;
// The years an entry's name may carry; any other name is no entry.
constexpr int FirstEntryYear = 1970;
constexpr int LastEntryYear = 2200;

std::string StampText(Clock::time_point in_time)
{
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(in_time.time_since_epoch());
    const long long milliseconds = sinceEpoch.count();
    const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
    const std::tm parts = UtcCalendarTime(seconds);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d-%02d-%02d.%03dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, static_cast<int>(milliseconds % 1000));
    return text;
}

// The number of in_count digits at in_at, or -1. Entry names are read on every command that
// adds one, thousands of them, so without sscanf.
int Digits(const std::string& in_text, std::size_t in_at, std::size_t in_count)
{
    int value = 0;
    for (std::size_t index = in_at; index < in_at + in_count; ++index) {
        if (in_text[index] < '0' || in_text[index] > '9') return -1;
        value = value * 10 + (in_text[index] - '0');
    }
    return value;
}

std::optional<Clock::time_point> ParseStamp(const std::string& in_text)
{
    // "2026-12-13T10-42-07.123Z"
    if (in_text.size() < StampLength) return std::nullopt;
    for (const auto& [at, separator] : {std::pair<std::size_t, char>{4, '-'}, {7, '-'}, {10, 'T'}, {13, '-'}, {16, '-'},
                                        {19, '.'}, {23, 'Z'}})
        if (in_text[at] != separator) return std::nullopt;
    const int year = Digits(in_text, 0, 4), month = Digits(in_text, 5, 2), day = Digits(in_text, 8, 2),
              hour = Digits(in_text, 11, 2), minute = Digits(in_text, 14, 2), second = Digits(in_text, 17, 2),
              millisecond = Digits(in_text, 20, 3);
    // A clock of nanoseconds ends in 2262: a later name would overflow and sort wrongly.
    if (year < FirstEntryYear || year > LastEntryYear || millisecond < 0) return std::nullopt;
    const std::optional<int64_t> seconds = UtcSecondsOf(year, month, day, hour, minute, second);
    if (!seconds) return std::nullopt;
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(*seconds * 1000 + millisecond)));
}

std::optional<THistoryKind> KindFromName(const std::string& in_name)
{
    for (const THistoryKind kind : AllKinds)
        if (in_name == HistoryKindName(kind)) return kind;
    return std::nullopt;
}

// A serial number or operator as a part of an entry's name: as a port, but nothing at all
// becomes "-" and a long one is cut, so that a name stays within the system's limit.
std::string UnitNamePart(const std::string& in_text)
{
    return in_text.empty() ? std::string("-") : HistoryPortName(in_text).substr(0, 48);
}

// STAMP_PORT_KIND.hdr or STAMP_PORT_KIND_SERIAL_OPERATOR.hdr, where no part holds a '_'.
// Anything else is not an entry. The entry a file name stands for; entry.file is left empty.
std::optional<THistoryEntry> ParseEntryName(const std::string& name)
{
    const std::size_t extensionLength = std::char_traits<char>::length(EntryExtension);
    if (name.size() <= extensionLength || name.compare(name.size() - extensionLength, extensionLength, EntryExtension) != 0)
        return std::nullopt;
    const std::string stem = name.substr(0, name.size() - extensionLength);
    const std::size_t portStart = StampLength + 1;
    if (stem.size() <= portStart || stem[StampLength] != '_') return std::nullopt;
    std::vector<std::string> parts;
    for (std::size_t start = portStart;;) {
        const std::size_t end = stem.find('_', start);
        parts.push_back(stem.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if ((parts.size() != 2 && parts.size() != 4) || parts[0].empty()) return std::nullopt;
    const std::optional<Clock::time_point> time = ParseStamp(stem.substr(0, StampLength));
    const std::optional<THistoryKind> kind = KindFromName(parts[1]);
    if (!time || !kind) return std::nullopt;
    THistoryEntry entry;
    entry.time = *time;
    entry.port = parts[0];
    entry.kind = *kind;
    if (parts.size() == 4) {
        entry.serial = parts[2] == "-" ? std::string() : parts[2];
        entry.operatorName = parts[3] == "-" ? std::string() : parts[3];
    }
    return entry;
}

// Reads at most in_maxBytes of a regular file in the history folder: a FIFO or a device
// there would hold the command (and the port it has open) or the window, and a link would
// lead elsewhere. Throws std::system_error, NotADiskFile for a link or any other file that is
// not regular.
std::string ReadRegularFileHead(const fs::path& in_path, std::size_t in_maxBytes)
{
#ifndef _WIN32
    const int file = ::open(in_path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0 && errno == ELOOP) throw std::system_error(make_error_code(TFileProblem::NotADiskFile));
    if (file < 0) throw std::system_error(errno, std::generic_category());
    struct stat status {};
    std::string bytes;
    int error = ::fstat(file, &status) == 0 ? 0 : errno;
    if (error == 0 && !S_ISREG(status.st_mode)) {
        ::close(file);
        throw std::system_error(make_error_code(TFileProblem::NotADiskFile));
    }
    while (error == 0 && bytes.size() < in_maxBytes) {
        char buffer[512];
        const ssize_t count = ::read(file, buffer, std::min(sizeof buffer, in_maxBytes - bytes.size()));
        if (count > 0) bytes.append(buffer, static_cast<std::size_t>(count));
        else if (count == 0) break;
        else if (errno != EINTR) error = errno;
    }
    ::close(file);
    if (error != 0) throw std::system_error(error, std::generic_category());
    return bytes;
#else
    // Windows refuses pipes and devices by itself.
    std::error_code unknown;
    if (fs::is_symlink(in_path, unknown)) throw std::system_error(make_error_code(TFileProblem::NotADiskFile));
    return ReadFileHead(in_path, in_maxBytes);
#endif
}

// The names of the entries in in_folder, newest first, as plain strings: Add reads them on
// every command, thousands of them, and a path per name would cost more than the read itself.
// Entry names sort by time as strings, their time stamps being of fixed width.
std::vector<std::string> EntryNames(const fs::path& in_folder)
{
    std::vector<std::string> names;
#ifdef _WIN32
    std::error_code error;
    for (fs::directory_iterator it(in_folder, error), end; !error && it != end; it.increment(error))
        names.push_back(PathToUtf8(it->path().filename()));
#else
    if (DIR* folder = ::opendir(in_folder.c_str())) {
        while (const dirent* entry = ::readdir(folder)) names.emplace_back(entry->d_name);
        ::closedir(folder);
    }
#endif
    names.erase(std::remove_if(names.begin(), names.end(), [](const std::string& in_name) { return !ParseEntryName(in_name); }),
                names.end());
    std::sort(names.begin(), names.end(), std::greater<>());
    return names;
}

// Beside the entries, Add keeps how many there are and the newest one's name, so that an entry
// added to a full history does not read ten thousand names: reading a folder's names costs
// a command milliseconds per thousand. It is only a hint, written without fsync or rename:
// when it is missing or cannot be read the folder is read instead, and every hundredth entry
// reads it anyway, which corrects a count that went wrong (two programs adding at once, a
// user's own deletions) and removes temporary files that a killed save left.
constexpr const char* SummaryName = ".summary";
constexpr std::size_t FolderReadEvery = 100;
// Over the limit, the oldest hundredth of it goes at once, so that the next entries do not
// each read the whole folder to remove one.
constexpr std::size_t PruneShare = 100;

struct TSummary {
    std::size_t count = 0;
    std::string newest; // the newest entry's name; empty when there is none
};

// in_pending: names given to entries whose files are still being written; the summary may
// already name one as the newest.
std::optional<TSummary> ReadSummary(const fs::path& in_folder, const std::set<std::string>& in_pending)
{
    std::string text;
    try {
        text = ReadRegularFileHead(in_folder / SummaryName, 256);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    // "COUNT\nNEWEST\n": a torn write lacks the last line break.
    const std::size_t countEnd = text.find('\n');
    if (countEnd == std::string::npos || text.back() != '\n') return std::nullopt;
    const std::string countText = text.substr(0, countEnd);
    if (countText.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const std::optional<int32_t> count = TryStrToInt(countText);
    TSummary summary;
    summary.newest = text.substr(countEnd + 1, text.size() - countEnd - 2);
    if (!count || *count < 1 || summary.newest.empty()) return std::nullopt;
    // An entry removed by hand would otherwise still hold new entries back after its time.
    std::error_code unknown;
    if (!ParseEntryName(summary.newest) ||
        (in_pending.count(summary.newest) == 0 && !fs::exists(in_folder / PathFromUtf8(summary.newest), unknown)))
        return std::nullopt;
    summary.count = static_cast<std::size_t>(*count);
    return summary;
}

// A failed write removes the hint, so the next entry reads the folder; so does one that is no
// regular file (a FIFO would hang the command, a link lead the write elsewhere): removing
// it removes the name, never a link's target.
void WriteSummary(const fs::path& in_folder, const TSummary& in_summary)
{
    const fs::path path = in_folder / SummaryName;
    const std::string text = std::to_string(in_summary.count) + "\n" + in_summary.newest + "\n";
#ifndef _WIN32
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (file >= 0) {
        struct stat status {};
        // Written over in place, cut only when it shrank: truncating to nothing first makes the
        // file system push the new text to the disk at close, which on a busy disk costs a read
        // more than the rest of its history entry.
        bool written = ::fstat(file, &status) == 0 && S_ISREG(status.st_mode) &&
                       ::pwrite(file, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()) &&
                       (status.st_size <= static_cast<off_t>(text.size()) ||
                        ::ftruncate(file, static_cast<off_t>(text.size())) == 0);
        written = ::close(file) == 0 && written;
        if (written) return;
    }
#else
    std::error_code unknown;
    if (!fs::is_symlink(path, unknown)) {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << text;
        file.close();
        if (file) return;
    }
#endif
    std::error_code ignored;
    fs::remove(path, ignored);
}

// Of in_names (newest first), for each port its newest write and the entry just before it:
// what that port's unit held before the write, which "@N" puts back. Pruning keeps these
// (the write too, which tells which entry that is).
std::vector<bool> LastWritesAndTheStatesBefore(const std::vector<std::string>& in_names)
{
    std::vector<bool> kept(in_names.size(), false);
    std::map<std::string, bool> writeMet; // port -> its newest write was met; true: and the entry before it
    for (std::size_t index = 0; index < in_names.size(); ++index) {
        const THistoryEntry entry = *ParseEntryName(in_names[index]);
        const auto port = writeMet.find(entry.port);
        if (port == writeMet.end()) {
            if (entry.kind == THistoryKind::Written) kept[index] = writeMet.emplace(entry.port, false).second;
        } else if (!port->second) {
            kept[index] = port->second = true;
        }
    }
    return kept;
}

// Reads every entry name: the count and the newest, after removing the oldest beyond in_keep
// but each port's last write and the state before it. out_dropped: how many were removed.
TSummary ReadFolder(const fs::path& in_folder, std::size_t in_keep, std::size_t* out_dropped = nullptr)
{
    const std::vector<std::string> names = EntryNames(in_folder);
    TSummary summary;
    summary.count = names.size();
    if (!names.empty()) summary.newest = names.front();
    if (names.size() <= in_keep) return summary;
    const std::vector<bool> lastWrites = LastWritesAndTheStatesBefore(names);
    std::error_code failed;
    for (std::size_t index = in_keep; index < names.size(); ++index) {
        if (lastWrites[index] || !fs::remove(in_folder / PathFromUtf8(names[index]), failed)) continue;
        --summary.count;
        if (out_dropped) ++*out_dropped;
    }
    return summary;
}

std::string FailureText(const fs::path& in_path, const std::error_code& in_code)
{
    return AbsolutePathText(in_path) + ": " + SystemErrorText(in_code);
}

#ifndef _WIN32
fs::path UserDataFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && fs::path(dataHome).is_absolute()) return fs::path(dataHome) / ConfigFolderName;
    const char* home = std::getenv("HOME");
    fs::path homeFolder = home && *home ? fs::path(home) : fs::path();
    if (homeFolder.empty()) {
        const passwd* account = ::getpwuid(::getuid());
        if (account && account->pw_dir) homeFolder = account->pw_dir;
    }
    return homeFolder.empty() ? fs::path() : homeFolder / ".local" / "share" / ConfigFolderName;
}
#else
fs::path UserDataFolder()
{
    const wchar_t* localAppData = ::_wgetenv(L"LOCALAPPDATA");
    if (!localAppData || !*localAppData) return {};
    return fs::path(localAppData) / ConfigFolderName;
}
#endif

} // namespace

void FlushHistoryFolder(const fs::path& in_folder)
{
#ifndef _WIN32
    const int folder = ::open(in_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) throw std::system_error(errno, std::generic_category());
    const int error = ::fsync(folder) == 0 ? 0 : errno;
    ::close(folder);
    if (error != 0) throw std::system_error(error, std::generic_category());
#else
    (void)in_folder;
#endif
}

const char* HistoryKindName(THistoryKind in_kind)
{
    switch (in_kind) {
    case THistoryKind::Read: return "read";
    case THistoryKind::Written: return "written";
    case THistoryKind::Stored: return "stored";
    }
    return "read";
}

std::string HistoryPortName(const std::string& in_port)
{
    std::string name;
    for (const char byte : in_port) {
        const bool safe = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                          (byte >= '0' && byte <= '9') || byte == '.' || byte == '-';
        if (safe || !name.empty()) name += safe ? byte : '-';
    }
    // "." and ".." alone, or nothing at all, would not name a port in a file name.
    if (name.empty() || name.find_first_not_of('.') == std::string::npos) name = "port";
    return name;
}

struct TDeviceHistory::TShared {
    std::function<void(const fs::path&)> flushFolder;
    // Naming an entry, the summary and pruning take turns.
    std::mutex naming;
    std::set<std::string> pending; // names given whose files are still being written
    std::map<std::thread::id, std::size_t> dropped;
    // The folder's flushes: each entry written takes a ticket; an entry is on disk once a
    // flush that began after its ticket has ended.
    std::mutex flushing;
    std::condition_variable flushed;
    uint64_t written = 0;
    uint64_t durable = 0;
    bool busy = false;
};

TDeviceHistory::TDeviceHistory(fs::path in_folder, std::size_t in_limit,
                               std::function<void(const fs::path&)> in_flushFolder)
    : m_folder(std::move(in_folder)), m_limit(in_limit), m_shared(std::make_shared<TShared>())
{
    m_shared->flushFolder = std::move(in_flushFolder);
}

std::size_t TDeviceHistory::Dropped() const
{
    const std::lock_guard<std::mutex> lock(m_shared->naming);
    const auto found = m_shared->dropped.find(std::this_thread::get_id());
    return found == m_shared->dropped.end() ? 0 : found->second;
}

void TDeviceHistory::AwaitFolderFlush() const
{
    TShared& shared = *m_shared;
    std::unique_lock<std::mutex> lock(shared.flushing);
    const uint64_t ticket = ++shared.written;
    while (shared.durable < ticket) {
        if (shared.busy) {
            shared.flushed.wait(lock);
            continue;
        }
        // The first to find no flush running flushes for every entry written so far.
        shared.busy = true;
        const uint64_t covered = shared.written;
        lock.unlock();
        std::exception_ptr failure;
        try {
            shared.flushFolder(m_folder);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        shared.busy = false;
        if (!failure) shared.durable = std::max(shared.durable, covered);
        shared.flushed.notify_all();
        // Those it would have covered try again themselves, and fail alike or succeed.
        if (failure) std::rethrow_exception(failure);
    }
}

std::string TDeviceHistory::Add(THistoryKind in_kind, const std::string& in_port, const TSettingsHeader& in_header,
                                Clock::time_point in_time, TDurability in_durability, const THistoryUnit& in_unit) const
{
    TShared& shared = *m_shared;
    {
        const std::lock_guard<std::mutex> lock(shared.naming);
        shared.dropped[std::this_thread::get_id()] = 0;
    }
    if (m_limit == 0) return {};
    if (m_folder.empty()) return "no folder for the device history (no home folder)";
    try {
        CreateConfigFolderFor(m_folder / EntryExtension);
    } catch (const std::system_error& error) {
        return FailureText(m_folder, error.code());
    }
    std::string name;
    bool readFolder = false, prune = false;
    {
        // Entries sort by their names' time, so a new one must come after the newest: two in
        // one millisecond (a write and its store, of any port) or a clock set back would
        // otherwise sort by port and kind, and "@1" would not be the last thing done. The name
        // is given, and counted, before the file is written, so that other threads go on.
        const std::lock_guard<std::mutex> lock(shared.naming);
        std::optional<TSummary> summary = ReadSummary(m_folder, shared.pending);
        // Half-way between a full history's prunes, which read the folder anyway.
        readFolder = !summary || summary->count % FolderReadEvery == FolderReadEvery / 2;
        if (readFolder) summary = ReadFolder(m_folder, std::numeric_limits<std::size_t>::max());
        Clock::time_point time = in_time;
        // Names given to files still being written sort last.
        const std::string& newestName =
            shared.pending.empty() ? summary->newest : std::max(summary->newest, *shared.pending.rbegin());
        if (!newestName.empty()) {
            const Clock::time_point newest = ParseEntryName(newestName)->time;
            if (std::chrono::floor<std::chrono::milliseconds>(time) <= newest) time = newest + std::chrono::milliseconds(1);
        }
        const std::string unit = in_unit.serial.empty() && in_unit.operatorName.empty()
                                     ? std::string()
                                     : "_" + UnitNamePart(in_unit.serial) + "_" + UnitNamePart(in_unit.operatorName);
        name = StampText(time) + "_" + HistoryPortName(in_port) + "_" + HistoryKindName(in_kind) + unit + EntryExtension;
        shared.pending.insert(name);
        ++summary->count;
        summary->newest = name;
        prune = summary->count > m_limit;
        WriteSummary(m_folder, *summary);
    }
    const fs::path file = m_folder / PathFromUtf8(name);
    std::string failure;
    try {
        SaveFile(file, in_header.ToBytes(), readFolder ? TLeftoverSearch::Always : TLeftoverSearch::Skip, in_durability);
    } catch (const std::system_error& error) {
        failure = FailureText(file, error.code());
    }
    {
        // A summary naming an entry that was never written is read as missing: the folder
        // is read instead.
        const std::lock_guard<std::mutex> lock(shared.naming);
        shared.pending.erase(name);
        if (prune) {
            TSummary pruned =
                ReadFolder(m_folder, m_limit - m_limit / PruneShare, &shared.dropped[std::this_thread::get_id()]);
            // Entries still being written count, and the newest of them stays the newest.
            pruned.count += shared.pending.size();
            if (!shared.pending.empty()) pruned.newest = std::max(pruned.newest, *shared.pending.rbegin());
            WriteSummary(m_folder, pruned);
        }
    }
    if (!failure.empty() || in_durability != TDurability::Flushed) return failure;
    try {
        AwaitFolderFlush();
    } catch (const std::system_error& error) {
        return FailureText(m_folder, error.code());
    }
    return {};
}

std::vector<THistoryEntry> TDeviceHistory::List() const
{
    std::vector<THistoryEntry> entries;
    for (const std::string& name : EntryNames(m_folder)) {
        THistoryEntry entry = *ParseEntryName(name);
        entry.file = m_folder / PathFromUtf8(name);
        entries.push_back(std::move(entry));
    }
    return entries;
}

TSettingsHeader TDeviceHistory::Read(const THistoryEntry& in_entry)
{
    std::string bytes;
    try {
        bytes = ReadRegularFileHead(in_entry.file, TSettingsHeader::FileSize + 1);
    } catch (const std::system_error& error) {
        throw EHeaderFileError(FailureText(in_entry.file, error.code()));
    }
    if (bytes.size() != TSettingsHeader::FileSize)
        throw EHeaderFileError(AbsolutePathText(in_entry.file) + ": a history entry holds 32 bytes, this file " +
                               (bytes.size() > TSettingsHeader::FileSize ? "more" : std::to_string(bytes.size())));
    TSettingsHeader header;
    header.FromBytes(bytes);
    return header;
}

std::vector<THistoryEntry> FilterHistory(const std::vector<THistoryEntry>& in_entries, const THistoryFilter& in_filter)
{
    const std::string port = in_filter.port.empty() ? std::string() : HistoryPortName(in_filter.port);
    std::vector<THistoryEntry> kept;
    for (const THistoryEntry& entry : in_entries) {
        if (!port.empty() && entry.port != port) continue;
        if (in_filter.kind && entry.kind != *in_filter.kind) continue;
        if (in_filter.since && entry.time < *in_filter.since) continue;
        kept.push_back(entry);
    }
    return kept;
}

std::optional<THistoryEntry> HistoryReference(const std::string& in_text, const std::vector<THistoryEntry>& in_entries)
{
    if (in_text.size() < 2 || in_text[0] != '@') return std::nullopt;
    const std::string digits = in_text.substr(1);
    if (digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const std::optional<int32_t> number = TryStrToInt(digits);
    if (!number || *number < 1 || static_cast<std::size_t>(*number) > in_entries.size())
        throw std::out_of_range("no history entry " + in_text + ": the history holds " +
                                std::to_string(in_entries.size()) + " entr" + (in_entries.size() == 1 ? "y" : "ies"));
    return in_entries[static_cast<std::size_t>(*number) - 1];
}

std::string HistoryTimeText(Clock::time_point in_time)
{
    const std::tm parts = LocalCalendarTime(Clock::to_time_t(in_time));
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

fs::path HistoryFolder(const TConfigPlaces& in_places)
{
    const fs::path portSettings = PortSettingsFile(in_places);
    if (!in_places.installed || (!portSettings.empty() && portSettings.parent_path() == in_places.programFolder))
        return in_places.programFolder / "history";
    const fs::path data = UserDataFolder();
    return data.empty() ? fs::path() : data / "history";
}

std::size_t HistoryLimit(const fs::path& in_limitsFile)
{
    try {
        const TIniFile file(in_limitsFile);
        const std::optional<int32_t> limit =
            TryStrToInt(file.ReadString("history", "max_entries", std::to_string(DefaultHistoryLimit)));
        if (limit && *limit >= 0) return static_cast<std::size_t>(*limit);
    } catch (const std::exception&) {
        // The limits file's own reader reports its errors; the history keeps its default.
    }
    return DefaultHistoryLimit;
}
