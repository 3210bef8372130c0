#pragma once
// Timing helpers of the serial benchmarks: the median of samples and the time an action took.

#include <algorithm>
#include <chrono>
#include <vector>

inline double Median(std::vector<double> in_samples)
{
    if (in_samples.empty()) return 0;
    std::nth_element(in_samples.begin(), in_samples.begin() + static_cast<long>(in_samples.size() / 2), in_samples.end());
    return in_samples[in_samples.size() / 2];
}

// The time in_action took, in µs.
template <typename Action>
double MicrosecondsOf(Action&& in_action)
{
    const auto start = std::chrono::steady_clock::now();
    in_action();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}
