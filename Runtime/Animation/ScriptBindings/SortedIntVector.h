#pragma once
// Insertion into a vector of 32-bit values kept in ascending order without repeats, as the
// engine's tables of small IDs (GPU program parameter lists among them) keep them.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct SortedIntVector {
    // Puts `value` at its ordered place and returns (that position, true); when the value is
    // already there the vector is left as it is and the result is (its position, false).
    static std::pair<std::size_t, bool> Insert(std::vector<std::int32_t>& values,
                                               std::int32_t value);
};
