/*
 * Holds a three-dimensional block in one flat vector, keeping all layers of a cell side by side.
 * Plain indexing goes straight to Index, while at passes through Checked first.
 */
#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

// A rows × columns × layers block (texture weights: one weight per layer per cell);
// indexed (row, column, layer), stored with the layer fastest.
template <class T>
class Grid3 {
public:
    Grid3() = default;
    Grid3(int rows, int columns, int layers, const T& fill = T{})
        : rows_(rows), columns_(columns), layers_(layers), values_(Count(rows, columns, layers), fill) {}

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    int layers() const { return layers_; }
    bool empty() const { return values_.empty(); }

    // No bounds check: all three indices must already be in range.
    T& operator()(int row, int column, int layer) { return values_[Index(row, column, layer)]; }
    const T& operator()(int row, int column, int layer) const { return values_[Index(row, column, layer)]; }
    T& at(int row, int column, int layer) { return values_.at(Checked(row, column, layer)); }
    const T& at(int row, int column, int layer) const { return values_.at(Checked(row, column, layer)); }

    const std::vector<T>& values() const { return values_; }

    // Compares the dimensions as well as the values, so a 2 × 3 × 1 block never equals a 3 × 2 × 1
    // one.
    friend bool operator==(const Grid3& a, const Grid3& b) = default;

private:
    static std::size_t Count(int rows, int columns, int layers) {
        if (rows < 0 || columns < 0 || layers < 0)
            throw std::invalid_argument("negative grid size");
        return static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns) *
               static_cast<std::size_t>(layers);
    }
    // In a 2 × 3 × 4 block, (1, 2, 3) gives (1 × 3 + 2) × 4 + 3 = 23, the last of 24 values.
    std::size_t Index(int row, int column, int layer) const {
        return (static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                static_cast<std::size_t>(column)) *
                   static_cast<std::size_t>(layers_) +
               static_cast<std::size_t>(layer);
    }
    // Checks each axis by itself: with 4 layers, (0, 0, 4) would otherwise quietly read layer 0 of
    // the next column.
    std::size_t Checked(int row, int column, int layer) const {
        if (row < 0 || row >= rows_ || column < 0 || column >= columns_ || layer < 0 || layer >= layers_)
            throw std::out_of_range("grid index");
        return Index(row, column, layer);
    }

    int rows_ = 0;
    int columns_ = 0;
    int layers_ = 0;
    std::vector<T> values_;
};
