/*
 * Wraps the device history for settingsctl: it opens the history in the given folder or the
 * configured one, adds entries, and decides how a failure to keep one affects the command. Add
 * treats a failure as a warning that is printed at most once, while KeepBeforeWrite raises it as
 * an ExitFile failure, so that a write is not sent unless what the device held was kept first.
 * When the history is disabled, it is opened with a limit of 0 and both adding methods return at
 * once. LoadHeaderArgument resolves an argument beginning with '@' to a history entry and anything
 * else to a header file.
 */
#include "CtlHistory.h"

#include "ConfigFiles.h"
#include "CtlFailure.h"
#include "CtlFiles.h"
#include "FileAccess.h"

#include <iostream>
#include <stdexcept>

namespace {

// An empty folder argument means the history folder from the program's config places.
std::filesystem::path FolderOf(const std::string& in_folder)
{
    return in_folder.empty() ? HistoryFolder(ThisProgramConfigPlaces()) : PathOfArgument(in_folder);
}

} // namespace

// The history's size is the user's own setting: a --limits file given for one command's
// values does not prune what every command keeps.
TCtlHistory::TCtlHistory(bool in_enabled, const std::string& in_folder)
    : m_enabled(in_enabled),
      m_limitsFile(LimitsFile(ThisProgramConfigPlaces())),
      m_history(FolderOf(in_folder), in_enabled ? HistoryLimit(m_limitsFile) : 0)
{
}

// Stamps the entry with the current time and reports whenever oldest entries were dropped to stay
// within the limit. It returns the history's failure text, which the callers treat as success when
// empty, so each caller chooses between a warning and a refusal.
std::string TCtlHistory::AddEntry(THistoryKind in_kind, const std::string& in_port, const TSettingsHeader& in_header,
                                  TDurability in_durability, const THistoryUnit& in_unit)
{
    const std::string failure =
        m_history.Add(in_kind, in_port, in_header, std::chrono::system_clock::now(), in_durability, in_unit);
    if (m_history.Dropped() > 0)
        std::cerr << "settingsctl: the device history keeps at most " << m_history.Limit() << " entries (max_entries in [history] of "
                  << AbsolutePathText(m_limitsFile) << ", else " << DefaultHistoryLimit << "): dropped the "
                  << m_history.Dropped() << " oldest\n";
    return failure;
}

void TCtlHistory::Add(THistoryKind in_kind, const std::string& in_port, const TSettingsHeader& in_header,
                      const THistoryUnit& in_unit)
{
    if (!m_enabled) return;
    // Unflushed, unlike the entry before a write, since losing it does not lose the only record of
    // a state.
    const std::string failure = AddEntry(in_kind, in_port, in_header, TDurability::Unflushed, in_unit);
    if (!failure.empty()) Warn(failure);
}

void TCtlHistory::KeepBeforeWrite(const std::string& in_port, const TSettingsHeader& in_header, const THistoryUnit& in_unit)
{
    if (!m_enabled) return;
    // Kept as a Read entry and Flushed, because it is the only record of the settings the write is
    // about to replace.
    const std::string failure = AddEntry(THistoryKind::Read, in_port, in_header, TDurability::Flushed, in_unit);
    if (!failure.empty())
        throw ECtlFailure(ExitFile, "the device history cannot keep what the device holds before the write (" + failure +
                                        "); nothing was sent (--no-history writes without keeping it)");
}

void TCtlHistory::Warn(const std::string& in_reason)
{
    // exchange returns the earlier flag, so only the first failure in the process is printed, and
    // later ones stay silent.
    if (m_warned.exchange(true)) return;
    std::cerr << "settingsctl: warning: the device history is incomplete (" << in_reason
              << "); the command itself is not affected (--no-history keeps none)\n";
}

TSettingsHeader LoadHeaderArgument(const TCtlHistory& in_history, const std::string& in_argument, bool in_pad,
                                   std::string* out_name, std::optional<THistoryEntry>* out_entry)
{
    std::optional<THistoryEntry> entry;
    try {
        // Listing a long history costs milliseconds; a file name needs none of it.
        if (!in_argument.empty() && in_argument.front() == '@') entry = HistoryReference(in_argument, in_history.List());
    } catch (const std::out_of_range& error) {
        throw ECtlFailure(ExitFile, error.what());
    }
    // An argument that does not start with '@', an empty one included, is read as a header file;
    // in_pad applies only on this path.
    if (!entry) {
        if (out_name) *out_name = "file " + AbsolutePathText(PathOfArgument(in_argument));
        return LoadHeaderFile(in_argument, in_pad);
    }
    if (out_name) *out_name = "history entry " + in_argument + " (" + AbsolutePathText(entry->file) + ")";
    // out_entry is filled only for history arguments, which lets RunWrite compare the entry's port
    // with the port it writes to.
    if (out_entry) *out_entry = entry;
    try {
        return TDeviceHistory::Read(*entry);
    } catch (const EHeaderFileError& error) {
        throw ECtlFailure(ExitFile, error.what());
    }
}
