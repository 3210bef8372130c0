#pragma once
// Which words two settings headers differ in: one comparison for the window's dialogs and
// settingsctl's diff and read-back check alike.

#include "uSettingsHeader.h"

#include <cstdint>
#include <vector>

struct TWordDifference {
    int32_t WordNumber; // 1..16
    uint16_t A;
    uint16_t B;
};

// The words that differ, in word order, with both sides' values.
std::vector<TWordDifference> CompareHeaders(const TSettingsHeader& in_a, const TSettingsHeader& in_b);
