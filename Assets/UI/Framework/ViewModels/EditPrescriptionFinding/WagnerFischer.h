// The edit-sequence diff: a banded Wagner-Fischer edit distance over two lists with a caller's
// item comparer (unit costs for insert, remove and replace) and a back-trace giving the edits
// in ascending order, each index valid once the earlier edits are applied. Only the band of
// cells within `editsLimit` of the diagonal is computed and stored (2 bytes a cell); the fill
// gives up at the first layer whose smallest value exceeds the limit.
#pragma once

#include "UI/Framework/ViewModels/EditPrescriptionFinding/EditOperation.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/corlib/System/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Common::ViewModels::EditPrescriptionFinding {

using EditSequence = std::optional<std::vector<EditOperation>>;

// The largest list either side may have when the lengths are within the limit.
inline constexpr std::int32_t kMaxDiffItems = 32767;

// The algorithm over counts; `same(destIndex, sourceIndex, destFirst)` compares items, the
// dest item first when `destFirst` (the matrix) and the source item first otherwise (the
// equality pre-check), as the comparer may not be symmetric. Absent when the
// lists differ by more than the limit allows; raises ArgumentOutOfRangeException for a list of
// more than kMaxDiffItems items within the limit.
EditSequence FindEditSequence(std::int32_t sourceCount, std::int32_t destCount,
                              std::int32_t editsLimit,
                              const std::function<bool(std::int32_t, std::int32_t, bool)>& same);

// The cells of the band of a matrix with `rows` rows, and the bytes the finder's matrix takes
// for two lists (2 bytes a cell; at most 2 * (2k + 1) * dest count).
std::size_t EditMatrixCells(std::int32_t rows, std::int32_t band);
std::size_t EditMatrixBytes(std::int32_t sourceCount, std::int32_t destCount,
                            std::int32_t editsLimit);

template <class T> class IEditPrescriptionFinder {
public:
    virtual ~IEditPrescriptionFinder() = default;
    virtual EditSequence FindEditSequence(System::Collections::Generic::List<T>* source,
                                          System::Collections::Generic::List<T>* dest,
                                          std::int32_t editsLimit) = 0;
};

// The finder over a comparer callback (true: the same item).
template <class T> class WagnerFischer final : public IEditPrescriptionFinder<T> {
public:
    using Comparer = System::Func<bool, T, T>;
    explicit WagnerFischer(ferrox::Ref<Comparer> comparer) : _comparer(std::move(comparer)) {
        if (!_comparer)
            ferrox::corlib::ThrowArgumentNull("comparer");
    }
    const ferrox::Ref<Comparer>& comparer() const noexcept { return _comparer; }

    EditSequence FindEditSequence(System::Collections::Generic::List<T>* source,
                                  System::Collections::Generic::List<T>* dest,
                                  std::int32_t editsLimit) override {
        if (!source)
            ferrox::corlib::ThrowArgumentNull("source");
        if (!dest)
            ferrox::corlib::ThrowArgumentNull("dest");
        Comparer* comparer = _comparer.Get();
        return EditPrescriptionFinding::FindEditSequence(
            source->Count(), dest->Count(), editsLimit,
            [&](std::int32_t d, std::int32_t s, bool destFirst) {
                return destFirst ? comparer->Invoke((*dest)[d], (*source)[s])
                                 : comparer->Invoke((*source)[s], (*dest)[d]);
            });
    }

private:
    ferrox::Ref<Comparer> _comparer;
};

} // namespace Vorn::Tarnwick::UIIoC::Common::ViewModels::EditPrescriptionFinding
