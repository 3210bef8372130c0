#pragma once
// What a comparison of the window's header with another one shows, for every front end.

#include "HeaderDifferences.h"
#include "Texts.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// "Alle Werte gleich.", "1 Wort unterscheidet sich.", "3 Wörter unterscheiden sich." in
// in_language.
std::string ComparisonSummary(std::size_t in_differingCount, TLanguage in_language);
