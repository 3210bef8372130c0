/*
 * Picks the summary by count: zero and one get fixed texts, and any larger count fills the plural
 * text's placeholder.
 */
#include "HeaderComparison.h"

#include "Texts.h"

std::string ComparisonSummary(std::size_t in_differingCount, TLanguage in_language)
{
    if (in_differingCount == 0) return Text(TText::CompareAllEqual, in_language);
    if (in_differingCount == 1) return Text(TText::CompareOneDiffers, in_language);
    return FormatText(TText::CompareSomeDiffer, {std::to_string(in_differingCount)}, in_language);
}
