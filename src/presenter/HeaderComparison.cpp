#include "HeaderComparison.h"

#include "Texts.h"

std::vector<int32_t> DifferingWords(const TSettingsHeader& in_window, const TSettingsHeader& in_other)
{
    std::vector<int32_t> differing;
    for (int32_t index = 1; index <= TSettingsHeader::WordCount; ++index)
        if (in_window.getHeaderWord(index) != in_other.getHeaderWord(index)) differing.push_back(index);
    return differing;
}

std::string ComparisonSummary(std::size_t in_differingCount)
{
    if (in_differingCount == 0) return Text(TText::CompareAllEqual);
    if (in_differingCount == 1) return Text(TText::CompareOneDiffers);
    return FormatText(TText::CompareSomeDiffer, {std::to_string(in_differingCount)});
}
