#include "PlexaTestRuntime.h"

#include "Foundation/Plexa/Collections/Generic/Matrix.h"
#include "ferrox/runtime/Exception.h"

#include <string>
#include <utility>

namespace Vorn::Plexa::Tests {
namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using namespace Collections::Generic;

template <class Seq> std::vector<std::int32_t> Ints(Seq&& seq) {
    std::vector<std::int32_t> out;
    for (const auto& v : seq)
        out.push_back(v);
    return out;
}

class MatrixTest : public PlexaTest {};

template <class M> void CheckSharedOperations() {
    M m(2, 3);
    EXPECT_EQ(m.GetSize().GetColumnCount(), 3);
    EXPECT_EQ(Ints(m.GetColumns(1)).size(), 3u);
    auto column = m.GetRows(2);
    m.set_Item(1, 2, 7);
    EXPECT_EQ(Ints(column), (std::vector<std::int32_t>{0, 7}));
    EXPECT_EQ(Ints(m.GetColumns(1)), (std::vector<std::int32_t>{0, 0, 7}));
    m.Fill([](std::int32_t r, std::int32_t c) { return r * 10 + c; });
    const auto list = m.ToList();
    EXPECT_EQ(Ints(*list), (std::vector<std::int32_t>{0, 1, 2, 10, 11, 12}));
    EXPECT_THROW(m.get_Item(2, 0), ferrox::ScriptException);
    // CopyFrom at an offset sets that cell and shrinks the size to the block.
    Array2D<std::int32_t> one(1, 1);
    one.At(0, 0) = 99;
    m.CopyFrom(one, 1, 1, 1, 1);
    EXPECT_EQ(m.get_Item(1, 1), 99);
    EXPECT_EQ(m.GetSize().GetRowCount(), 1);
    EXPECT_EQ(m.GetSize().GetColumnCount(), 1);
    EXPECT_EQ(m.ToArray().At(0, 0), 0);
}

TEST_F(MatrixTest, BothStoragesShareTheOperations) {
    CheckSharedOperations<Matrix<std::int32_t>>();
    CheckSharedOperations<MatrixOrigin<std::int32_t>>();
}

TEST_F(MatrixTest, SizesAndCopies) {
    EXPECT_THROW(MatrixSize(0, 0), ferrox::ScriptException);
    EXPECT_EQ(MatrixSize(0, 3).GetRowCount(), 0);
    Array2D<std::int32_t> abcd(2, 2);
    abcd.At(0, 0) = 1;
    abcd.At(0, 1) = 2;
    abcd.At(1, 0) = 3;
    abcd.At(1, 1) = 4;
    MatrixOrigin<std::int32_t> a(abcd, 2, 2);
    EXPECT_EQ(Ints(*a.ToList()), (std::vector<std::int32_t>{1, 2, 3, 4}));
    MatrixOrigin<std::int32_t> b(a);
    b.set_Item(0, 0, 9);
    EXPECT_EQ(a.get_Item(0, 0), 1);
    Matrix<std::int32_t> m(abcd, 2, 2);
    m.CopyFrom(abcd, 1, 1);
    m.UpdateSize();
    EXPECT_EQ(m.GetSize().GetColumnCount(), 2);
    Array2D<std::int32_t> small(1, 1);
    EXPECT_THROW(m.CopyTo(small), ferrox::ScriptException);
    // A matrix without row lists has no size to take.
    Matrix<std::int32_t> noRows(0, 3);
    EXPECT_THROW(noRows.UpdateSize(), ferrox::ScriptException);
    EXPECT_EQ(noRows.GetSize().GetColumnCount(), 3);
}

// A row or column sequence starts again from the first element each time it is walked.
TEST_F(MatrixTest, SequencesCanBeWalkedAgain) {
    MatrixOrigin<std::int32_t> m(2, 2);
    auto column = m.GetRows(1);
    EXPECT_EQ(Ints(column), (std::vector<std::int32_t>{0, 0}));
    m.set_Item(0, 1, 5);
    EXPECT_EQ(Ints(column), (std::vector<std::int32_t>{5, 0}));
    auto row = m.GetColumns(0);
    EXPECT_EQ(Ints(row), (std::vector<std::int32_t>{0, 5}));
    EXPECT_EQ(Ints(row), (std::vector<std::int32_t>{0, 5}));
}

// A size with a negative count passes the size check (rows + cols > 0): the matrix has no cells,
// its whole-matrix operations do nothing and every access is an error, not a huge allocation.
template <class M> void CheckNegativeCounts(std::int32_t rows, std::int32_t cols) {
    M m(rows, cols);
    EXPECT_EQ(m.GetSize().GetRowCount(), rows);
    EXPECT_EQ(m.GetSize().GetColumnCount(), cols);
    EXPECT_TRUE(Ints(*m.ToList()).empty());
    EXPECT_THROW(m.get_Item(0, 0), ferrox::ScriptException);
    EXPECT_THROW(m.set_Item(0, 0, 1), ferrox::ScriptException);
}

// A copy that cannot be done whole fails before it changes anything: the matrix keeps its size
// and cells, and a too small target array keeps its cells.
template <class M> void CheckFailedCopiesChangeNothing() {
    struct Case {
        const char* name;
        std::int32_t arrayRows, arrayCols, rows, cols, rowsOffset, colOffset;
    };
    const Case cases[] = {
        {"block past the storage's rows", 2, 2, 2, 2, 1, 0},
        {"block past the storage's columns", 1, 3, 1, 3, 0, 1},
        {"negative offset", 1, 1, 1, 1, -1, 0},
        {"array smaller than the block", 1, 1, 2, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        M m(2, 3);
        m.Fill([](std::int32_t r, std::int32_t col) { return r * 10 + col + 1; });
        Array2D<std::int32_t> array(c.arrayRows, c.arrayCols);
        EXPECT_THROW(m.CopyFrom(array, c.rows, c.cols, c.rowsOffset, c.colOffset),
                     ferrox::ScriptException);
        EXPECT_EQ(m.GetSize().GetRowCount(), 2);
        EXPECT_EQ(m.GetSize().GetColumnCount(), 3);
        EXPECT_EQ(Ints(*m.ToList()), (std::vector<std::int32_t>{1, 2, 3, 11, 12, 13}));
    }
    M m(2, 3);
    Array2D<std::int32_t> small(2, 2);
    small.At(0, 0) = 7;
    small.At(1, 1) = 8;
    EXPECT_THROW(m.CopyTo(small), ferrox::ScriptException);
    EXPECT_EQ(small.At(0, 0), 7);
    EXPECT_EQ(small.At(1, 1), 8);
}

TEST_F(MatrixTest, FailedCopiesChangeNothing) {
    CheckFailedCopiesChangeNothing<Matrix<std::int32_t>>();
    CheckFailedCopiesChangeNothing<MatrixOrigin<std::int32_t>>();
}

TEST_F(MatrixTest, NegativeCountsMakeNoCells) {
    const std::pair<std::int32_t, std::int32_t> sizes[] = {{-1, 3}, {4, -2}, {-5, 2000000000}};
    for (const auto& [rows, cols] : sizes) {
        SCOPED_TRACE(std::to_string(rows) + " by " + std::to_string(cols));
        CheckNegativeCounts<Matrix<std::int32_t>>(rows, cols);
        CheckNegativeCounts<MatrixOrigin<std::int32_t>>(rows, cols);
    }
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Plexa::Tests
