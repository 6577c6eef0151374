/*
 * Computes the mean, percentile and maximum of the stored values, answering 0 while there are
 * none.
 */
#include "net/client/Samples.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace net {

double Samples::Mean() const {
    if (values_.empty())
        return 0.0;
    return std::accumulate(values_.begin(), values_.end(), 0.0) / static_cast<double>(values_.size());
}

double Samples::Percentile(double fraction) const {
    if (values_.empty())
        return 0.0;
    // Works on a copy because nth_element reorders its range, and At must keep the order of
    // adding. With 5 values and fraction 0.5 the rank is ceil(2.5) = 3, so index 2.
    std::vector<double> sorted = values_;
    const std::size_t rank = static_cast<std::size_t>(
        std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(sorted.size())));
    const std::size_t index = rank == 0 ? 0 : rank - 1;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(index), sorted.end());
    return sorted[index];
}

double Samples::Max() const {
    return values_.empty() ? 0.0 : *std::max_element(values_.begin(), values_.end());
}

}  // namespace net
