#pragma once
// The window's side of the device history: every successful read (a comparison's read too),
// write and store adds an entry. A history that cannot be written never stops the command:
// the command's outcome text in the status line carries one warning instead.

#include "ConfigFiles.h"
#include "DeviceHistory.h"
#include "Texts.h"
#include "uSettingsHeader.h"

#include <map>
#include <string>

class TWindowHistory {
public:
    // A limit of 0 keeps no history.
    TWindowHistory(std::filesystem::path in_folder, std::size_t in_limit);
    // The history in its usual place with the user's limit from the limits file.
    explicit TWindowHistory(const TConfigPlaces& in_places);

    const TDeviceHistory& History() const { return m_history; }

    // Each adds one entry and returns why it could not (empty on success).
    std::string Read(const std::string& in_port, const TSettingsHeader& in_header);
    std::string Written(const std::string& in_port, const TSettingsHeader& in_header);
    // What the device held just before a write, on disk (flushed) when this returns: the
    // write is sent only after it, so the state it replaces is kept.
    std::string KeepBeforeWrite(const std::string& in_port, const TSettingsHeader& in_header);
    // The window's store sends the store command alone (it reads nothing first), so what the
    // EEPROM now holds is what the window last read from or wrote to that port in this run;
    // before either, the window cannot know it and adds nothing.
    std::string Stored(const std::string& in_port);

    // The command's outcome text for the status line, with the warning when in_reason says
    // that the history was not kept, in in_language.
    static std::string StatusText(const std::string& in_outcome, const std::string& in_reason, TLanguage in_language);

private:
    TDeviceHistory m_history;
    std::map<std::string, TSettingsHeader> m_deviceWords; // per port: the words last read or written
};
