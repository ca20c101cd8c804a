#pragma once

#include <algorithm>
#include <vector>

namespace lumet::bench {

// The middle of the samples: one slow round on a shared machine does not move it.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace lumet::bench
