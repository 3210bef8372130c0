/*
 * Walks words 1 to TSettingsHeader::WordCount of both headers and keeps each word whose values
 * differ, with both values, in word order.
 */
#include "HeaderDifferences.h"

std::vector<TWordDifference> CompareHeaders(const TSettingsHeader& in_a, const TSettingsHeader& in_b)
{
    std::vector<TWordDifference> differences;
    for (int32_t number = 1; number <= TSettingsHeader::WordCount; ++number) {
        const uint16_t a = in_a.getHeaderWord(number), b = in_b.getHeaderWord(number);
        if (a != b) differences.push_back({number, a, b});
    }
    return differences;
}
