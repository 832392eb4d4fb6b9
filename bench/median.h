// median.h - the middle of a benchmark's measured rounds (the upper middle of an even count); 0
// for none.
#pragma once

#include <algorithm>
#include <vector>

inline double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
