#pragma once

// Median, p99 and maximum of a set of timings, and their markdown table row, for the benchmarks that print
// tables of their own.

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tavrin::bench {

struct Summary {
    size_t count = 0;
    double median = 0;
    double p99 = 0;
    double max = 0;
};

inline Summary summarise(std::vector<double> ms) {
    if (ms.empty()) {
        return {};
    }
    std::sort(ms.begin(), ms.end());
    const auto at = [&ms](double q) {
        return ms[size_t(q * double(ms.size() - 1) + 0.5)];
    };
    return {ms.size(), at(0.5), at(0.99), ms.back()};
}

// "| label | count | median | p99 | max |"
inline void printRow(const char* label, const Summary& s) {
    std::printf("| %s | %zu | %.2f ms | %.2f ms | %.2f ms |\n", label, s.count, s.median, s.p99, s.max);
}

} // namespace tavrin::bench
