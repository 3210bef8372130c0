#pragma once
// What a comparison of the window's header with another one shows, for every front end.

#include "uSettingsHeader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The numbers (1..16) of the words that differ.
std::vector<int32_t> DifferingWords(const TSettingsHeader& in_window, const TSettingsHeader& in_other);
// "Alle Werte gleich.", "1 Wort unterscheidet sich.", "3 Wörter unterscheiden sich." in the
// current language.
std::string ComparisonSummary(std::size_t in_differingCount);
