#pragma once
// What settingsctl shows of a header: the sixteen words (hex and decimal) with the named
// fields beside them, and the differences between two headers; as text and as JSON.

#include "HeaderDifferences.h"
#include "uSettingsHeader.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

void PrintReport(std::ostream& ref_out, const TSettingsHeader& in_header);
// {"words": [16 numbers, word 1 first], "fields": {"input_mode": ..., ...}}
nlohmann::ordered_json ReportJson(const TSettingsHeader& in_header);

// One line per word that differs, with the field's values for people where it has a name.
void PrintDifferences(std::ostream& ref_out, const TSettingsHeader& in_a, const TSettingsHeader& in_b,
                      const std::vector<TWordDifference>& in_differences);
// {"equal": bool, "differences": [{"word", "field" (or null), "a", "b"[, "field_a", "field_b"]}]}
nlohmann::ordered_json DifferencesJson(const TSettingsHeader& in_a, const TSettingsHeader& in_b,
                                       const std::vector<TWordDifference>& in_differences);
