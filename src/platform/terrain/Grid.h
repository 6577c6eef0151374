/*
 * Holds a two-dimensional block in one flat vector. Both kinds of access compute their position
 * through Index; at first checks each axis through Checked.
 */
#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

// A rows × columns block of values, stored row-major; indexed (row, column).
template <class T>
class Grid {
public:
    Grid() = default;
    Grid(int rows, int columns, const T& fill = T{})
        : rows_(rows), columns_(columns), values_(Count(rows, columns), fill) {}

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    bool empty() const { return values_.empty(); }

    // No bounds check: the caller must keep row and column inside the grid.
    T& operator()(int row, int column) { return values_[Index(row, column)]; }
    const T& operator()(int row, int column) const { return values_[Index(row, column)]; }
    // Checked access.
    T& at(int row, int column) { return values_.at(Checked(row, column)); }
    const T& at(int row, int column) const { return values_.at(Checked(row, column)); }

    T* data() { return values_.data(); }
    const T* data() const { return values_.data(); }
    const std::vector<T>& values() const { return values_; }

    friend bool operator==(const Grid& a, const Grid& b) = default;

private:
    // Rejects negatives before the cast, which would turn -1 into a huge size. A zero side is
    // allowed and gives an empty grid.
    static std::size_t Count(int rows, int columns) {
        if (rows < 0 || columns < 0)
            throw std::invalid_argument("negative grid size");
        return static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    }
    std::size_t Index(int row, int column) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
               static_cast<std::size_t>(column);
    }
    // Each axis is checked because a bad column can still land inside the vector: in a 3 × 4 grid,
    // (0, 5) would read index 5, which is cell (1, 1).
    std::size_t Checked(int row, int column) const {
        if (row < 0 || row >= rows_ || column < 0 || column >= columns_)
            throw std::out_of_range("grid index");
        return Index(row, column);
    }

    int rows_ = 0;
    int columns_ = 0;
    std::vector<T> values_;
};
