/*
 * Finds the slot by binary search, so the vector must already be ascending.
 */
#include "Animation/ScriptBindings/SortedIntVector.h"

#include <algorithm>

std::pair<std::size_t, bool> SortedIntVector::Insert(std::vector<std::int32_t>& values,
                                                     std::int32_t value) {
    const auto at = std::lower_bound(values.begin(), values.end(), value);
    // Taken before inserting, since growth can invalidate the iterator.
    const auto position = static_cast<std::size_t>(at - values.begin());
    if (at != values.end() && *at == value)
        return {position, false};
    if (at == values.end())
        values.push_back(value);
    else
        values.insert(at, value);
    return {position, true};
}
