// Vorn.Plexa.Collections.Generic.MatrixSize, Matrix (rows stored as a list of row lists) and
// MatrixOrigin (one row-major block). Both walk rows 0 .. rows-1 and, within a row, columns
// 0 .. cols-1 of their current size; CopyFrom with offsets replaces the size by the copied
// block's size. Access outside the storage raises ArgumentOutOfRangeException.
#pragma once

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Collections/Generic/LinqSequence.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Vorn::Plexa::Collections::Generic {

namespace detail {
[[noreturn]] void ThrowSizeIsZero();
[[noreturn]] void ThrowCell();
} // namespace detail

class MatrixSize {
public:
    // Raises ArgumentException "Size is zero" when rows + cols <= 0.
    MatrixSize(std::int32_t rows, std::int32_t cols) : _rows(rows), _cols(cols) {
        if (IsZero())
            detail::ThrowSizeIsZero();
    }
    bool IsZero() const { return static_cast<std::int64_t>(_rows) + _cols <= 0; }
    std::int32_t GetRowCount() const { return _rows; }
    std::int32_t GetColumnCount() const { return _cols; }

private:
    std::int32_t _rows;
    std::int32_t _cols;
};

// A two-dimensional array of T, rows by columns, row-major.
template <class T> class Array2D {
public:
    Array2D(std::int32_t rows, std::int32_t cols)
        : m_Rows(rows < 0 ? 0 : rows), m_Cols(cols < 0 ? 0 : cols),
          m_Cells(static_cast<std::size_t>(m_Rows) * static_cast<std::size_t>(m_Cols)) {}
    std::int32_t Rows() const { return m_Rows; }
    std::int32_t Cols() const { return m_Cols; }
    T& At(std::int32_t r, std::int32_t c) {
        if (r < 0 || c < 0 || r >= m_Rows || c >= m_Cols)
            detail::ThrowCell();
        return m_Cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(m_Cols) +
                       static_cast<std::size_t>(c)];
    }
    const T& At(std::int32_t r, std::int32_t c) const {
        return const_cast<Array2D*>(this)->At(r, c);
    }

private:
    std::int32_t m_Rows, m_Cols;
    std::vector<T> m_Cells;
};

// The operations both matrices share, over the storage's cell accessor.
template <class Self, class T> class MatrixOps {
public:
    MatrixSize GetSize() const { return _size; }
    T get_Item(std::int32_t row, std::int32_t col) { return Cell(row, col); }
    void set_Item(std::int32_t row, std::int32_t col, T value) {
        Cell(row, col) = std::move(value);
    }
    // Column col, top to bottom; read when walked.
    LinqSequence<T> GetRows(std::int32_t col) {
        Self* self = static_cast<Self*>(this);
        return LinqSequence<T>([self, col]() -> typename LinqSequence<T>::Step {
            return [self, col, r = std::int32_t(0)]() mutable -> std::optional<T> {
                if (r >= self->_size.GetRowCount())
                    return std::nullopt;
                return self->Cell(r++, col);
            };
        });
    }
    // Row `row`, left to right; read when walked.
    LinqSequence<T> GetColumns(std::int32_t row) {
        Self* self = static_cast<Self*>(this);
        return LinqSequence<T>([self, row]() -> typename LinqSequence<T>::Step {
            return [self, row, c = std::int32_t(0)]() mutable -> std::optional<T> {
                if (c >= self->_size.GetColumnCount())
                    return std::nullopt;
                return self->Cell(row, c++);
            };
        });
    }
    // A too small array fails before any of its cells is written.
    void CopyTo(Array2D<T>& array) {
        if (!Covers(array.Rows(), array.Cols(), _size.GetRowCount(), _size.GetColumnCount(), 0, 0))
            detail::ThrowCell();
        ForEach([&](std::int32_t r, std::int32_t c) { array.At(r, c) = Cell(r, c); });
    }
    // A block that the array or the storage cannot hold fails before the size or any cell
    // changes.
    void CopyFrom(const Array2D<T>& array, std::int32_t rows, std::int32_t cols,
                  std::int32_t rowsOffset = 0, std::int32_t colOffset = 0) {
        const MatrixSize size(rows, cols);
        Self* self = static_cast<Self*>(this);
        if (!Covers(array.Rows(), array.Cols(), rows, cols, 0, 0) ||
            !Covers(self->StorageRows(), self->StorageCols(), rows, cols, rowsOffset, colOffset))
            detail::ThrowCell();
        _size = size;
        ForEach([&](std::int32_t r, std::int32_t c) {
            Cell(rowsOffset + r, colOffset + c) = array.At(r, c);
        });
    }
    template <class F> void Fill(F filler) {
        ForEach([&](std::int32_t r, std::int32_t c) { Cell(r, c) = filler(r, c); });
    }
    ferrox::Ref<LinqList<T>> ToList() {
        auto list = LinqList<T>::New();
        ForEach([&](std::int32_t r, std::int32_t c) { list->Add(Cell(r, c)); });
        return list;
    }
    Array2D<T> ToArray() {
        Array2D<T> array(_size.GetRowCount(), _size.GetColumnCount());
        CopyTo(array);
        return array;
    }

protected:
    explicit MatrixOps(MatrixSize size) : _size(size) {}
    T& Cell(std::int32_t r, std::int32_t c) { return static_cast<Self*>(this)->CellAt(r, c); }
    // Whether a block of rows by cols at the offsets lies inside an area of the given counts
    // (an empty block always does: nothing is copied).
    static bool Covers(std::int32_t areaRows, std::int32_t areaCols, std::int32_t rows,
                       std::int32_t cols, std::int32_t rowsOffset, std::int32_t colOffset) {
        if (rows <= 0 || cols <= 0)
            return true;
        return rowsOffset >= 0 && colOffset >= 0 &&
               static_cast<std::int64_t>(rowsOffset) + rows <= areaRows &&
               static_cast<std::int64_t>(colOffset) + cols <= areaCols;
    }
    template <class F> void ForEach(F f) {
        for (std::int32_t r = 0; r < _size.GetRowCount(); ++r)
            for (std::int32_t c = 0; c < _size.GetColumnCount(); ++c)
                f(r, c);
    }
    MatrixSize _size;
};

template <class T> class Matrix : public MatrixOps<Matrix<T>, T> {
public:
    // A negative count (a size such as -1 by 3 passes the size check) makes no rows or no
    // columns rather than a storage of a wrapped-round, enormous count.
    Matrix(std::int32_t rows, std::int32_t cols) : MatrixOps<Matrix<T>, T>(MatrixSize(rows, cols)) {
        _matrix.resize(static_cast<std::size_t>(rows < 0 ? 0 : rows));
        for (std::vector<T>& row : _matrix)
            row.resize(static_cast<std::size_t>(cols < 0 ? 0 : cols));
    }
    Matrix(const Array2D<T>& array, std::int32_t rows, std::int32_t cols) : Matrix(rows, cols) {
        this->CopyFrom(array, rows, cols);
    }
    // Size = (number of row lists, items in row list 0).
    void UpdateSize() {
        if (_matrix.empty())
            detail::ThrowCell();
        this->_size = MatrixSize(static_cast<std::int32_t>(_matrix.size()),
                                 static_cast<std::int32_t>(_matrix[0].size()));
    }
    std::int32_t StorageRows() const { return static_cast<std::int32_t>(_matrix.size()); }
    std::int32_t StorageCols() const {
        return _matrix.empty() ? 0 : static_cast<std::int32_t>(_matrix[0].size());
    }
    T& CellAt(std::int32_t r, std::int32_t c) {
        if (r < 0 || c < 0 || static_cast<std::size_t>(r) >= _matrix.size() ||
            static_cast<std::size_t>(c) >= _matrix[static_cast<std::size_t>(r)].size())
            detail::ThrowCell();
        return _matrix[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    }

private:
    std::vector<std::vector<T>> _matrix;
};

template <class T> class MatrixOrigin : public MatrixOps<MatrixOrigin<T>, T> {
public:
    MatrixOrigin(std::int32_t rows, std::int32_t cols)
        : MatrixOps<MatrixOrigin<T>, T>(MatrixSize(rows, cols)), _matrix(rows, cols) {}
    MatrixOrigin(const Array2D<T>& array, std::int32_t rows, std::int32_t cols)
        : MatrixOrigin(rows, cols) {
        this->CopyFrom(array, rows, cols);
    }
    // A copy: the other's size and elements.
    MatrixOrigin(const MatrixOrigin& other)
        : MatrixOps<MatrixOrigin<T>, T>(other._size),
          _matrix(other._size.GetRowCount(), other._size.GetColumnCount()) {
        this->CopyFrom(other._matrix, other._size.GetRowCount(), other._size.GetColumnCount());
    }
    std::int32_t StorageRows() const { return _matrix.Rows(); }
    std::int32_t StorageCols() const { return _matrix.Cols(); }
    T& CellAt(std::int32_t r, std::int32_t c) { return _matrix.At(r, c); }

private:
    Array2D<T> _matrix;
};

} // namespace Vorn::Plexa::Collections::Generic
