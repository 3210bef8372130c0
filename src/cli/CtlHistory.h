#pragma once
// settingsctl's side of the device history: every successful read, write and store adds an
// entry, "@N" names the N-th newest entry wherever a header file is accepted, and a history
// that cannot be written warns once on standard error without changing the command's result.

#include "DeviceHistory.h"

#include <atomic>
#include <optional>
#include <string>

// Its calls may come from several threads at once (a station's units).
class TCtlHistory {
public:
    // in_enabled false (--no-history): nothing is added, "@N" still reads. in_folder empty:
    // the history's usual place. Its size is max_entries of the window's settings.ini.
    TCtlHistory(bool in_enabled, const std::string& in_folder);

    bool Enabled() const { return m_enabled; }
    // An entry left for the system to flush: a plain read, and what a write sent or a store
    // stored, which the device itself still holds.
    // in_unit: the unit's serial number and the operator, for a station's entries.
    void Add(THistoryKind in_kind, const std::string& in_port, const TSettingsHeader& in_header, const THistoryUnit& in_unit = {});
    // What the device holds before a write, on disk before the write is sent: an entry that
    // cannot be written refuses the write (ECtlFailure(ExitFile)), as the state it replaces
    // would be kept nowhere.
    void KeepBeforeWrite(const std::string& in_port, const TSettingsHeader& in_header, const THistoryUnit& in_unit = {});
    // One warning for the whole command, whatever failed first.
    void Warn(const std::string& in_reason);
    std::vector<THistoryEntry> List() const { return m_history.List(); }
    const std::filesystem::path& Folder() const { return m_history.Folder(); }

private:
    // Adds, and says on standard error how many old entries that dropped.
    std::string AddEntry(THistoryKind in_kind, const std::string& in_port, const TSettingsHeader& in_header,
                         TDurability in_durability, const THistoryUnit& in_unit);

    bool m_enabled;
    std::atomic<bool> m_warned{false};
    std::filesystem::path m_limitsFile;
    TDeviceHistory m_history;
};

// A header file named on the command line, or "@N": the history's N-th newest entry. Raises
// ECtlFailure(ExitFile) as LoadHeaderFile does; out_name (optional) names the file for messages,
// out_entry (optional) receives the entry when in_argument names one.
TSettingsHeader LoadHeaderArgument(const TCtlHistory& in_history, const std::string& in_argument, bool in_pad,
                                   std::string* out_name = nullptr, std::optional<THistoryEntry>* out_entry = nullptr);
