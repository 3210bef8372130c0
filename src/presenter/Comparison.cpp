#include "Comparison.h"

#include "HeaderComparison.h"
#include "HeaderWordTexts.h"
#include "Texts.h"

#include <utility>

TComparison::TComparison(std::string in_title, const std::string& in_otherName, const TSettingsHeader& in_window,
                         const TSettingsHeader& in_other, const std::string& in_otherSource)
    : m_title(std::move(in_title))
{
    const std::size_t differing = CompareHeaders(in_window, in_other).size();
    m_summary = ComparisonSummary(differing);
    if (!in_otherSource.empty()) m_summary = in_otherSource + ": " + m_summary;
    m_columns = {{Text(TText::TableKeyTitle), 78},
                 {Text(TText::CompareColumnField), 140},
                 {Text(TText::CompareColumnWindow), 190},
                 {in_otherName, 190}};
    for (int32_t index = 1; index <= TSettingsHeader::WordCount; ++index)
        m_rows.push_back({{HeaderWordKey(index), HeaderWordFieldLabel(index), HeaderWordWithField(in_window, index),
                           HeaderWordWithField(in_other, index)},
                          in_window.getHeaderWord(index) != in_other.getHeaderWord(index)});
    m_takeEnabled = differing > 0;
}

const std::string& TComparison::TakeText() const { return Text(TText::CompareTake); }

const std::string& TComparison::CloseText() const { return Text(TText::CompareClose); }

void TComparison::TakeClick(TComparisonView& in_view) const
{
    // With nothing to take, taking is not offered, also not by a click the front end let through.
    if (m_takeEnabled) in_view.Close(true);
}

void TComparison::CloseClick(TComparisonView& in_view) const { in_view.Close(false); }
