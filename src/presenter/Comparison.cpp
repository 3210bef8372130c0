/*
 * Builds the comparison table once, at construction. Each header word gets one row with its key,
 * its field label and both sides' values. A row is flagged as differing, and ticked, when the two
 * words are unequal. Tick changes only differing rows, and Taken copies the window's header and
 * puts the other side's word in each ticked row. TakeClick closes the view as taken only while
 * some row is ticked, and CloseClick closes it untaken.
 */
#include "Comparison.h"

#include "HeaderComparison.h"
#include "HeaderWordTexts.h"
#include "Texts.h"

#include <algorithm>
#include <utility>

TComparison::TComparison(TLanguage in_language, std::string in_title, const std::string& in_otherName,
                         const TSettingsHeader& in_window, const TSettingsHeader& in_other,
                         const std::string& in_otherSource)
    : m_title(std::move(in_title)), m_window(in_window), m_other(in_other),
      m_takeText(Text(TText::CompareTake, in_language)), m_closeText(Text(TText::CompareClose, in_language))
{
    // The count in the summary comes from CompareHeaders, not from the Differs flags set per word
    // below.
    const std::size_t differing = CompareHeaders(in_window, in_other).size();
    m_summary = ComparisonSummary(differing, in_language);
    if (!in_otherSource.empty()) m_summary = in_otherSource + ": " + m_summary;
    m_columns = {{Text(TText::TableKeyTitle, in_language), 78},
                 {Text(TText::CompareColumnField, in_language), 140},
                 {Text(TText::CompareColumnWindow, in_language), 190},
                 {in_otherName, 190}};
    // Words are numbered from 1, so word n lands in m_rows[n - 1]; Tick and Taken rely on that
    // mapping.
    for (int32_t index = 1; index <= TSettingsHeader::WordCount; ++index) {
        const bool differs = in_window.getHeaderWord(index) != in_other.getHeaderWord(index);
        // Differs is given twice, so every differing row starts ticked and TakeEnabled is true at
        // once when any word differs.
        m_rows.push_back({{HeaderWordKey(index, in_language), HeaderWordFieldLabel(index, in_language),
                           HeaderWordWithField(in_window, index), HeaderWordWithField(in_other, index)},
                          differs,
                          differs});
    }
}

TComparisonRowLook TComparison::RowLook(const TComparisonRow& in_row, bool in_highContrast)
{
    if (!in_row.Differs) return {false, false, std::nullopt, std::nullopt};
    // Both colours stay nullopt, which leaves them to the front end's system scheme.
    if (in_highContrast) return {true, true, std::nullopt, std::nullopt};
    return {true, true, ComparisonMarkedText, ComparisonMarkedBackground};
}

bool TComparison::TakeEnabled() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const TComparisonRow& in_row) { return in_row.Ticked; });
}

void TComparison::Tick(int in_row, bool in_ticked)
{
    if (in_row < 0 || in_row >= static_cast<int>(m_rows.size())) return;
    TComparisonRow& row = m_rows[static_cast<std::size_t>(in_row)];
    if (row.Differs) row.Ticked = in_ticked;
}

TSettingsHeader TComparison::Taken() const
{
    TSettingsHeader taken = m_window;
    for (int32_t index = 1; index <= TSettingsHeader::WordCount; ++index)
        if (m_rows[static_cast<std::size_t>(index - 1)].Ticked) taken.setHeaderWord(index, m_other.getHeaderWord(index));
    return taken;
}

void TComparison::TakeClick(TComparisonView& in_view) const
{
    // With nothing to take, taking is not offered, also not by a click the front end let through.
    if (TakeEnabled()) in_view.Close(true);
}

void TComparison::CloseClick(TComparisonView& in_view) const { in_view.Close(false); }
