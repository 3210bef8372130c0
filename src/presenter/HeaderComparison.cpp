#include "HeaderComparison.h"

#include "Texts.h"

std::string ComparisonSummary(std::size_t in_differingCount)
{
    if (in_differingCount == 0) return Text(TText::CompareAllEqual);
    if (in_differingCount == 1) return Text(TText::CompareOneDiffers);
    return FormatText(TText::CompareSomeDiffer, {std::to_string(in_differingCount)});
}
