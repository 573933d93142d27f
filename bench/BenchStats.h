#pragma once

// Median, 99th percentile and worst of a set of measurements, as every timing
// benchmark reports them.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace ditmora::bench {

struct Stats {
    double median = 0;
    double p99 = 0;
    double worst = 0;
    std::size_t count = 0;
};

inline Stats stats(std::vector<double> v)
{
    Stats s;
    if (v.empty())
        return s;
    std::sort(v.begin(), v.end());
    s.count = v.size();
    s.median = v[v.size() / 2];
    s.p99 = v[std::min(v.size() - 1, std::size_t(double(v.size()) * 0.99))];
    s.worst = v.back();
    return s;
}

}  // namespace ditmora::bench
