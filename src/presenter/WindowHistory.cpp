/*
 * Keeps the device history for the window. Read, Written and KeepBeforeWrite each first store the
 * header under its port in m_deviceWords and then add one entry to m_history, returning the text
 * of any failure. Stored has no header of its own: it reuses the words stored by an earlier call
 * for the same port on this object. Without such a call it adds nothing.
 */
#include "WindowHistory.h"

#include "Texts.h"

#include <utility>

TWindowHistory::TWindowHistory(std::filesystem::path in_folder, std::size_t in_limit)
    : m_history(std::move(in_folder), in_limit)
{
}

TWindowHistory::TWindowHistory(const TConfigPlaces& in_places)
    : TWindowHistory(HistoryFolder(in_places), HistoryLimit(LimitsFile(in_places)))
{
}

std::string TWindowHistory::Read(const std::string& in_port, const TSettingsHeader& in_header)
{
    // This is remembered before the add and even when the add fails, so a later Stored for this
    // port still finds these words.
    m_deviceWords[in_port] = in_header;
    return m_history.Add(THistoryKind::Read, in_port, in_header);
}

std::string TWindowHistory::Written(const std::string& in_port, const TSettingsHeader& in_header)
{
    m_deviceWords[in_port] = in_header;
    return m_history.Add(THistoryKind::Written, in_port, in_header);
}

std::string TWindowHistory::KeepBeforeWrite(const std::string& in_port, const TSettingsHeader& in_header)
{
    m_deviceWords[in_port] = in_header;
    // The entry is recorded as a Read, with the current time and flushed durability, so it is on
    // disk before the caller sends the write.
    return m_history.Add(THistoryKind::Read, in_port, in_header, std::chrono::system_clock::now(), TDurability::Flushed);
}

std::string TWindowHistory::Stored(const std::string& in_port)
{
    const auto known = m_deviceWords.find(in_port);
    // An unknown port gives an empty text, the same as success, although no entry was added.
    if (known == m_deviceWords.end()) return {};
    return m_history.Add(THistoryKind::Stored, in_port, known->second);
}

std::string TWindowHistory::StatusText(const std::string& in_outcome, const std::string& in_reason,
                                       TLanguage in_language)
{
    // For example, outcome "Written" with an empty reason stays "Written". With any reason, both
    // go into the HistoryNotKept text.
    return in_reason.empty() ? in_outcome : FormatText(TText::HistoryNotKept, {in_outcome, in_reason}, in_language);
}
