#pragma once
// What the window's dialogs show in both front ends' keyboard tests: a comparison with a word
// that differs, and three earlier states of which the middle one differs from the window
// (newest first: rows 0 and 2 equal the window, row 1 does not).

#include "TemporaryFolder.h"
#include "presenter/Comparison.h"
#include "presenter/EarlierStates.h"

#include <chrono>
#include <optional>
#include <stdexcept>

struct TDialogSamples {
    TDialogSamples()
    {
        other.setIMax(1200);
        const auto monday = std::chrono::system_clock::from_time_t(1'800'000'000);
        for (int entry = 0; entry < 3; ++entry)
            if (!history.Add(THistoryKind::Read, "COM5", entry == 1 ? other : window, monday + std::chrono::minutes(entry))
                     .empty())
                throw std::runtime_error("the sample history could not be kept");
        comparison.emplace(TLanguage::German, "Vergleich mit Datei", "Datei", window, other);
        earlierStates.emplace(history, window,
                              TEarlierStatesWindow{[this](auto&&...) {
                                                       ++compared;
                                                       return std::optional<TSettingsHeader>();
                                                   },
                                                   [](auto&&...) {}, {}});
    }
    TDialogSamples(const TDialogSamples&) = delete;
    TDialogSamples& operator=(const TDialogSamples&) = delete;

    TSettingsHeader window, other;
    TTemporaryFolder folder;
    TDeviceHistory history{folder.Path()};
    std::optional<TComparison> comparison;
    std::optional<TEarlierStates> earlierStates;
    int compared = 0; // the comparisons the earlier states asked for
};
