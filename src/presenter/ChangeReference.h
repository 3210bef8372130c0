#pragma once
// What the window's words are measured against: the header last read, written, loaded or
// saved, and where it came from. The word table marks each word that differs from it, and the
// commissioning sheet says where its values come from.

#include "FieldModels.h"
#include "SheetContent.h"
#include "uSettingsHeader.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class TChangeReference {
public:
    // in_header becomes the reference; in_origin says where it came from.
    void Set(const TSettingsHeader& in_header, const TValuesOrigin& in_origin);

    // Marks each row of ref_table (word 1 first) whose word in in_header differs from the
    // reference, with the reference's word as the tooltip (in in_language); before any
    // reference, none.
    void MarkChangedWords(TValueListModel& ref_table, const TSettingsHeader& in_header, TLanguage in_language) const;
    // Each control that shows a word (by its design name: the fields, the input mode, LVDT)
    // and whether its word in in_header differs from the reference; before any reference,
    // none differs.
    std::vector<std::pair<const char*, bool>> ChangedControls(const TSettingsHeader& in_header) const;

    // Where in_header's values come from, for the sheet: the reference's origin, or, when
    // any word was edited since (the view's own re-stores included), the window's.
    std::string ValuesOrigin(const TSettingsHeader& in_header, TLanguage in_language) const;

    // Where the reference came from; none before the first read, write, load or save.
    std::optional<TValuesOrigin> Origin() const
    {
        return m_reference ? std::optional<TValuesOrigin>(m_origin) : std::nullopt;
    }

    // in_kind's origin on the port in_port, now (a read or write).
    static TValuesOrigin DeviceOrigin(TValuesOrigin::TKind in_kind, const std::string& in_port);
    // in_kind's origin in the file in_fileName (a load or save), named as the system writes it.
    static TValuesOrigin FileOrigin(TValuesOrigin::TKind in_kind, const std::string& in_fileName);

private:
    std::optional<TSettingsHeader> m_reference; // none before the first read, write, load or save
    TValuesOrigin m_origin;                     // where m_reference came from
};

// A path as the system writes it (backslashes on Windows), for people.
std::string NativePath(std::string in_path);
