#pragma once

#include <cstddef>
#include <vector>

namespace net {

// Measured values (milliseconds, microseconds, ...) kept whole, for their mean and percentiles.
class Samples {
public:
    void Add(double value) { values_.push_back(value); }
    std::size_t Count() const { return values_.size(); }
    double Mean() const;
    // The nearest-rank percentile, `fraction` in [0, 1]; 0 with no samples.
    double Percentile(double fraction) const;
    double Max() const;
    // The i-th value added.
    double At(std::size_t i) const { return values_[i]; }

private:
    std::vector<double> values_;
};

}  // namespace net
