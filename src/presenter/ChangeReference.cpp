/*
 * Keeps the last header read, written, loaded or saved together with its origin, and compares the
 * window's current header against it: word by word for the table and the controls, and as a whole
 * for the sheet's origin text. Until Set is first called, no word is marked and the sheet text
 * gets no origin.
 */
#include "ChangeReference.h"

#include "HeaderWordTexts.h"
#include "Texts.h"

#include <algorithm>

// Forward slashes become backslashes only on Windows; elsewhere the path comes back as given.
std::string NativePath(std::string in_path)
{
#ifdef _WIN32
    std::replace(in_path.begin(), in_path.end(), '/', '\\');
#endif
    return in_path;
}

void TChangeReference::Set(const TSettingsHeader& in_header, const TValuesOrigin& in_origin)
{
    m_reference = in_header;
    m_origin = in_origin;
}

void TChangeReference::MarkChangedWords(TValueListModel& ref_table, const TSettingsHeader& in_header,
                                        TLanguage in_language) const
{
    for (int row = 0; row < ref_table.RowCount(); ++row) {
        // Row r shows header word r + 1. A row that no longer differs gets an empty text, which
        // clears an earlier mark.
        const int32_t index = row + 1;
        const bool changed = m_reference && m_reference->getHeaderWord(index) != in_header.getHeaderWord(index);
        ref_table.SetRowMarked(
            row, changed,
            changed ? FormatText(TText::ReferenceValue, {HeaderWordText(m_reference->getHeaderWord(index))}, in_language)
                    : std::string());
    }
}

std::vector<std::pair<const char*, bool>> TChangeReference::ChangedControls(const TSettingsHeader& in_header) const
{
    // The words the window shows in controls of their own, word 1 first.
    static const char* const controls[] = {"rgInputMode", "seIMax", "seOffset", "seGain", "seDitherAmp", "seDitherFreq",
                                           "cbLVDT", "seLVDTOffset", "seP", "seI", "seD"};
    std::vector<std::pair<const char*, bool>> changed;
    // The controls are listed in word order, so word 1 goes with rgInputMode and word 11 with seD.
    int32_t index = 1;
    for (const char* control : controls) {
        changed.emplace_back(control, m_reference && m_reference->getHeaderWord(index) != in_header.getHeaderWord(index));
        ++index;
    }
    return changed;
}

std::string TChangeReference::ValuesOrigin(const TSettingsHeader& in_header, TLanguage in_language) const
{
    // The whole header is compared byte for byte: if any byte differs, no origin is passed and the
    // text no longer names the reference's source.
    const bool unchanged = m_reference && m_reference->ToBytes() == in_header.ToBytes();
    return ValuesOriginText(unchanged ? std::optional<TValuesOrigin>(m_origin) : std::nullopt, in_language);
}

TValuesOrigin TChangeReference::DeviceOrigin(TValuesOrigin::TKind in_kind, const std::string& in_port)
{
    return {in_kind, in_port, TLocalTime::Now()};
}

TValuesOrigin TChangeReference::FileOrigin(TValuesOrigin::TKind in_kind, const std::string& in_fileName)
{
    return {in_kind, NativePath(in_fileName), TLocalTime::Now()};
}
