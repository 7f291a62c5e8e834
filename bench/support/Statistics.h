// SPDX-License-Identifier: GPL-3.0-or-later
// The summaries of timings the benchmarks print.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The middle value of Values (the mean of the two middle ones for an even count); 0 for none.
inline double Median(std::vector<double> Values) {
    std::sort(Values.begin(), Values.end());
    const std::size_t n = Values.size();
    return n == 0 ? 0 : n % 2 ? Values[n / 2] : (Values[n / 2 - 1] + Values[n / 2]) / 2;
}

// The mean of Values; 0 for none.
inline double Mean(const std::vector<double>& Values) {
    double sum = 0;
    for (const double v : Values) sum += v;
    return Values.empty() ? 0 : sum / double(Values.size());
}
