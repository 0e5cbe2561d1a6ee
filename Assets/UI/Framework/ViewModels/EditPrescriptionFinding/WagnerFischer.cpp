#include "UI/Framework/ViewModels/EditPrescriptionFinding/WagnerFischer.h"

#include "ferrox/runtime/Exception.h"

#include <algorithm>
#include <cstdlib>

namespace Vorn::Tarnwick::UIIoC::Common::ViewModels::EditPrescriptionFinding {

const char* OperationTypeName(OperationType type) noexcept {
    switch (type) {
    case OperationType::Replace:
        return "Replace";
    case OperationType::Insert:
        return "Insert";
    case OperationType::Remove:
        return "Remove";
    }
    return "";
}

std::string EditOperation::ToString() const {
    return std::string(OperationTypeName(Type)) + " " + std::to_string(SourceIndex) + " " +
           std::to_string(DestIndex);
}

std::size_t EditMatrixCells(std::int32_t rows, std::int32_t band) {
    return static_cast<std::size_t>(rows > 0 ? rows - 1 : 0) *
           (2 * static_cast<std::size_t>(band) + 1);
}

std::size_t EditMatrixBytes(std::int32_t sourceCount, std::int32_t destCount,
                            std::int32_t editsLimit) {
    const std::int32_t band = std::min(editsLimit, std::max(sourceCount, destCount));
    return band < 0 ? 0 : EditMatrixCells(destCount + 1, band) * sizeof(std::int16_t);
}

namespace {

constexpr std::int16_t kWall = 32767;

// The work matrix of R rows (dest count + 1) and C columns (source count + 1), stored as its
// band only: rows 1..R-1, columns c with |r - c| <= k and c >= 1. Row 0 and column 0 are the
// distances to the empty list (c and r); every cell just outside the band is the wall.
class BandMatrix {
public:
    BandMatrix(std::int32_t rows, std::int32_t k)
        : m_K(k), m_Width(2 * static_cast<std::size_t>(k) + 1),
          m_Cells(EditMatrixCells(rows, k), 0) {}

    std::int16_t Get(std::int32_t r, std::int32_t c) const {
        if (r == 0)
            return static_cast<std::int16_t>(c);
        if (c == 0)
            return static_cast<std::int16_t>(r);
        if (std::abs(r - c) > m_K)
            return kWall;
        return m_Cells[Index(r, c)];
    }
    void Set(std::int32_t r, std::int32_t c, std::int16_t value) { m_Cells[Index(r, c)] = value; }

private:
    std::size_t Index(std::int32_t r, std::int32_t c) const {
        return static_cast<std::size_t>(r - 1) * m_Width + static_cast<std::size_t>(c - r + m_K);
    }
    std::int32_t m_K;
    std::size_t m_Width;
    std::vector<std::int16_t> m_Cells;
};

using Same = std::function<bool(std::int32_t, std::int32_t, bool)>;

// Equal counts and every item the same as the item at its position (source item first).
bool AreEqual(std::int32_t sourceCount, std::int32_t destCount, const Same& same) {
    if (sourceCount != destCount)
        return false;
    for (std::int32_t i = 0; i < sourceCount; ++i)
        if (!same(i, i, false))
            return false;
    return true;
}

// The matrix of dest count + 1 rows; the band is at most the longer list's length (a wider
// band holds every cell).
BandMatrix InitMatrix(std::int32_t sourceCount, std::int32_t destCount, std::int32_t k) {
    return BandMatrix(destCount + 1, std::min(k, std::max(sourceCount, destCount)));
}

// Fills the band in L-shaped layers (row i + 1 up to the diagonal, column i + 1 up to it, then
// the corner); false at the first layer whose smallest value exceeds the limit.
bool BuildMatrix(BandMatrix& matrix, std::int32_t sourceCount, std::int32_t destCount,
                 std::int32_t k, const Same& same) {
    const std::int32_t band = std::min(k, std::max(sourceCount, destCount));
    auto compute = [&](std::int32_t r, std::int32_t c, std::int16_t& layerMin) {
        std::int16_t value;
        if (same(r - 1, c - 1, true)) {
            value = matrix.Get(r - 1, c - 1);
        } else {
            const std::int16_t best =
                std::min({matrix.Get(r - 1, c - 1), matrix.Get(r - 1, c), matrix.Get(r, c - 1)});
            value = static_cast<std::int16_t>(best + 1);
        }
        matrix.Set(r, c, value);
        layerMin = std::min(layerMin, value);
    };
    for (std::int32_t i = 0; i < std::max(sourceCount, destCount); ++i) {
        std::int16_t layerMin = static_cast<std::int16_t>(std::min(i + 1, 32767));
        if (i < destCount)
            for (std::int32_t j = std::max(0, i - band); j < std::min(i, sourceCount); ++j)
                compute(i + 1, j + 1, layerMin);
        if (i < sourceCount)
            for (std::int32_t j = std::max(0, i - band); j < std::min(i, destCount); ++j)
                compute(j + 1, i + 1, layerMin);
        if (i < sourceCount && i < destCount)
            compute(i + 1, i + 1, layerMin);
        if (layerMin > k)
            return false;
    }
    return true;
}

// The edits from the bottom-right corner back to the origin, returned in ascending order.
std::vector<EditOperation> BackTraceEditSequence(const BandMatrix& matrix, std::int32_t sourceCount,
                                                 std::int32_t destCount) {
    std::int32_t r = destCount;
    std::int32_t c = sourceCount;
    std::vector<EditOperation> operations;
    operations.reserve(static_cast<std::size_t>(std::max<std::int16_t>(0, matrix.Get(r, c))));
    while (r > 0 || c > 0) {
        const std::int16_t cur = matrix.Get(r, c);
        const auto less = static_cast<std::int16_t>(cur - 1);
        if (r > 0 && c > 0 && matrix.Get(r - 1, c - 1) == less) {
            operations.emplace_back(OperationType::Replace, r - 1, r - 1);
            --r;
            --c;
        } else if (c > 0 && matrix.Get(r, c - 1) == less) {
            operations.emplace_back(OperationType::Remove, r, r - 1);
            --c;
        } else if (r > 0 && matrix.Get(r - 1, c) == less) {
            operations.emplace_back(OperationType::Insert, r - 1, r - 1);
            --r;
        } else if (r > 0 && c > 0 && matrix.Get(r - 1, c - 1) == cur) {
            --r;
            --c;
        } else {
            ferrox::Throw<System::Exception>("There's an error in the algorithm.");
        }
    }
    std::reverse(operations.begin(), operations.end());
    return operations;
}

} // namespace

EditSequence FindEditSequence(std::int32_t sourceCount, std::int32_t destCount,
                              std::int32_t editsLimit, const Same& same) {
    const std::int32_t k = editsLimit;
    if (k < std::abs(sourceCount - destCount))
        return std::nullopt;
    if (sourceCount > kMaxDiffItems || destCount > kMaxDiffItems)
        ferrox::corlib::ThrowArgumentOutOfRange(
            "", "Collections are too large. Must not exceed Int16.Max");
    if (AreEqual(sourceCount, destCount, same))
        return std::vector<EditOperation>();
    // k is at least the length difference here, so it is not negative.
    BandMatrix matrix = InitMatrix(sourceCount, destCount, k);
    if (!BuildMatrix(matrix, sourceCount, destCount, k, same))
        return std::nullopt;
    return BackTraceEditSequence(matrix, sourceCount, destCount);
}

} // namespace Vorn::Tarnwick::UIIoC::Common::ViewModels::EditPrescriptionFinding
